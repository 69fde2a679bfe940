#include "group/invert_matrix.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace quarl {
namespace {

// Gauss-Jordan on a well-conditioned matrix of order <= 12 loses a few ulps.
constexpr double kInverseTol = 1.0e-12;

struct InverseCase {
  const char* name;
  int n;
  std::vector<double> matrix;
  std::vector<double> inverse;  // worked by hand
};

// Failure messages name the row, not its bytes.
void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

class InvertMatrixCases : public ::testing::TestWithParam<InverseCase> {};

TEST_P(InvertMatrixCases, MatchesHandWorkedInverse) {
  const auto& c = GetParam();
  std::vector<double> a = c.matrix;
  ASSERT_FALSE(InvertMatrix(a, c.n));
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.inverse[i], kInverseTol) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Small, InvertMatrixCases,
    ::testing::Values(
        InverseCase{"General2", 2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}},
        InverseCase{"ZeroDiagonal2", 2, {0, 2, 3, 0}, {0, 1.0 / 3.0, 0.5, 0}},
        InverseCase{"Permutation3", 3, {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 1, 0}},
        InverseCase{"Diagonal3", 3, {2, 0, 0, 0, -4, 0, 0, 0, 0.5}, {0.5, 0, 0, 0, -0.25, 0, 0, 0, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(InvertMatrix, OrderTwelveTimesItsInverseIsTheIdentity) {
  constexpr int n = 12;
  std::vector<double> a(n * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i * n + j] = 1.0 / (1.0 + std::abs(i - j)) + (i == j ? 3.0 : 0.0) + 0.01 * j;
  }
  std::vector<double> inv = a;
  ASSERT_FALSE(InvertMatrix(inv, n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += a[i * n + k] * inv[k * n + j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, kInverseTol) << i << "," << j;
    }
  }
}

struct SingularCase {
  const char* name;
  int n;
  std::vector<double> matrix;
};

// Failure messages name the row, not its bytes.
void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class SingularMatrixCases : public ::testing::TestWithParam<SingularCase> {};

TEST_P(SingularMatrixCases, ReportsSingularWithoutDividingByZero) {
  std::vector<double> a = GetParam().matrix;
  EXPECT_TRUE(InvertMatrix(a, GetParam().n));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, SingularMatrixCases,
    ::testing::Values(
        SingularCase{"AllZero", 2, {0, 0, 0, 0}},
        // Translations stiff, rotations without stiffness: one pinned pile at the origin.
        SingularCase{"ZeroRotationBlock", 4, {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        SingularCase{"DependentRows", 3, {1, 2, 3, 2, 4, 6, 1, 0, 1}},
        SingularCase{"NotFinite", 2, {NAN, 1, 1, 1}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quarl
