// The criterion table and the depth-ratio coefficient tables.

#include "soil/py_criterion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "soil/initial_subgrade_modulus.h"
#include "soil/ratio_table.h"
#include "soil/stiff_clay_coefficients.h"

namespace quarl {
namespace {

// Table values are decimal literals; interpolation adds only rounding.
constexpr double kTableTol = 1.0e-12;

// One depth ratio with the stiff-clay coefficient expected under static and under cyclic loading.
struct RatioCase {
  double ratio;
  double expected_static;
  double expected_cyclic;
};

class StiffClayCoefficients : public ::testing::TestWithParam<RatioCase> {};

// Both tables are read linearly between their entries; a ratio of 0.5 falls half way between the
// values at 0 and 1.
TEST_P(StiffClayCoefficients, LinearInTheTable) {
  const RatioCase& c = GetParam();
  EXPECT_NEAR(StiffClayCoefficientStatic(c.ratio), c.expected_static, kTableTol);
  EXPECT_NEAR(StiffClayCoefficientCyclic(c.ratio), c.expected_cyclic, kTableTol);
}

// Past ratio 4 both tables are flat, so 4.0 and 7.0 give the same 0.60 and 0.30.
INSTANTIATE_TEST_SUITE_P(Ratios, StiffClayCoefficients,
                         ::testing::Values(RatioCase{0.0, 0.223, 0.2},
                                           RatioCase{0.5, (0.223 + 0.46) / 2, 0.245},
                                           RatioCase{1.0, 0.46, 0.29},
                                           RatioCase{1.5, 0.505, 0.295},
                                           RatioCase{2.5, 0.57, 0.30},
                                           RatioCase{4.0, 0.60, 0.30},
                                           RatioCase{7.0, 0.60, 0.30}));

// 0.25 lies half way between the first two sand ratios, so the static A is the mean of 2.83 and
// 2.48; at ratio 7, past the last ratio, the expected values are 0.88, 0.50 and 0.55.
TEST(RatioTableLookup, SandTablesAndExtrapolation) {
  EXPECT_NEAR(RatioTableLookup(0.25, kSandRatios, kSandAStatic), (2.83 + 2.48) / 2, kTableTol);
  EXPECT_NEAR(RatioTableLookup(0.5, kSandRatios, kSandAStatic), 2.48, kTableTol);
  EXPECT_NEAR(RatioTableLookup(3.5, kSandRatios, kSandAStatic), 0.98, kTableTol);
  EXPECT_NEAR(RatioTableLookup(7.0, kSandRatios, kSandAStatic), 0.88, kTableTol);
  EXPECT_NEAR(RatioTableLookup(7.0, kSandRatios, kSandBStatic), 0.50, kTableTol);
  EXPECT_NEAR(RatioTableLookup(7.0, kSandRatios, kSandBCyclic), 0.55, kTableTol);
  // A rising last segment is extended: values 2 r, at r = 12 the value 24.
  const RatioTable ratios = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The last segment runs from (8, 16) to (9, 18) with slope 2, so extending it to 12 gives 18 + 2
  // x 3 = 24.
  const RatioTable doubled = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
  EXPECT_NEAR(RatioTableLookup(12.0, ratios, doubled), 24.0, kTableTol);
}

// A first argument with magnitude above 1e-4 is returned unchanged. Otherwise the strength picks a
// class. With the third argument 2, the strength 50 is divided by 6.895 to 7.25 before the class
// is chosen, and the class value is multiplied by 271.5.
TEST(InitialSubgradeModulus, ClassesOfStrength) {
  EXPECT_EQ(InitialSubgradeModulus(0.0, 0.0, 1), 50.0);          // sand without k
  EXPECT_EQ(InitialSubgradeModulus(0.0, 0.0, 2), 50.0 * 271.5);  // 13575 kN/m^3
  EXPECT_EQ(InitialSubgradeModulus(0.0, 5.0, 1), 100.0);
  EXPECT_EQ(InitialSubgradeModulus(0.0, 10.0, 1), 500.0);
  EXPECT_EQ(InitialSubgradeModulus(0.0, 20.0, 1), 1000.0);
  EXPECT_EQ(InitialSubgradeModulus(0.0, 40.0, 3), 2000.0);
  EXPECT_EQ(InitialSubgradeModulus(0.0, 50.0, 2), 500.0 * 271.5);  // 50 / 6.895 = 7.25
  EXPECT_EQ(InitialSubgradeModulus(300.0, 50.0, 1), 300.0);
  EXPECT_EQ(InitialSubgradeModulus(5.0e-5, 50.0, 1), 2000.0);     // |k| <= 1e-4 counts as none
}

struct NameCase {
  int code;
  std::string_view name;
};

// Failure messages name the row, not its bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Each code is checked against the exact printed text. Codes 0 and 99 fall back to the soft clay
// name.
class CriterionNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CriterionNames, PrintedName) {
  EXPECT_EQ(CriterionPrintedName(GetParam().code), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CriterionNames,
    ::testing::Values(NameCase{1, "SOFT CLAY CRITERIA"},
                      NameCase{2, "STIFF CLAY WITH FREE WATER CRITERIA"},
                      NameCase{3, "STIFF CLAY WITHOUT FREE WATER CRITERIA"},
                      NameCase{4, "SAND CRITERIA"}, NameCase{6, "VUGGY LIMESTONE CRITERIA"},
                      NameCase{7, "SILT CRITERIA"}, NameCase{8, "API SAND CRITERIA"},
                      NameCase{9, "WEAK ROCK CRITERIA"},
                      NameCase{10, "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE"},
                      NameCase{11, "LIQUEFIED SAND CRITERIA"},
                      NameCase{12, "ELASTIC SUBGRADE CRITERIA"},
                      NameCase{13, "SOFT CLAY WITH USER DEFINED J CRITERIA"},
                      NameCase{14, "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA"},
                      NameCase{0, "SOFT CLAY CRITERIA"}, NameCase{99, "SOFT CLAY CRITERIA"}));

// With b = 12, x = 60, gamma = 0.03, c = 5 and J = 0.5, the soft clay factor is 3 + 0.03 x 60 / 5
// + 0.5 x 60 / 12 = 5.86. It stays below 9, so pu = 5.86 c b. With an eps50 of 0.01, y50 = 2.5 x
// 0.01 x 12 = 0.3.
CriterionInput Clay(int code) {
  CriterionInput in;
  in.code = code;
  in.diameter = 12.0;
  in.depth_below_ground = in.equivalent_depth = 60.0;
  in.unit_weight = 0.03;
  in.strength = 5.0;
  in.strain = 0.01;
  in.j_factor = 0.5;
  return in;
}

// Codes outside the table are all prepared as soft clay. At y50 = 0.3 the reaction is half of pu:
// 0.5 x 351.6 = 175.8.
TEST(CriterionTable, UnknownCodesAreSoftClay) {
  for (int code : {0, 15, -3, 99}) {
    ErrorCode status = error::kNone;
    const PreparedCurve curve = PrepareCriterion(Clay(code), status);
    ASSERT_TRUE(std::holds_alternative<SoftClayCurve>(curve)) << code;
    // pu = 5.86 c b, y50 = 0.3: p(y50) = pu / 2.
    EXPECT_NEAR(EvaluateCriterion(curve, 0.3).p, 0.5 * 5.86 * 5 * 12, 1e-10);
  }
}

// Clay sets J to 0.5, so code 13 reproduces code 1 at any deflection. One status is shared by both
// calls.
TEST(CriterionTable, CodeThirteenWithJHalfIsSoftClay) {
  ErrorCode status = error::kNone;
  EXPECT_NEAR(CriterionReaction(Clay(13), 0.2, status).p, CriterionReaction(Clay(1), 0.2, status).p,
              1e-12);
}

// Far below y50 the curve still follows p = 0.5 pu (y / y50)^(1/3), with pu = 5.86 x 60 = 351.6.
// The returned es is the secant p / y.
TEST(CriterionTable, SecantModulusAboveTheSmallDeflection) {
  ErrorCode status = error::kNone;
  const PreparedCurve curve = PrepareCriterion(Clay(1), status);
  const CriterionResult r = EvaluateCriterion(curve, 2.0e-14);
  EXPECT_NEAR(r.es * 2.0e-14, r.p, 1e-12 * r.p);
  EXPECT_NEAR(r.p, 0.5 * 5.86 * 60 * std::cbrt(2.0e-14 / 0.3), 1e-14);
}

// A status that is already set on entry is kept as it is, and the reaction is not computed, so p
// stays 0.
TEST(CriterionTable, ANonZeroStatusSkipsTheCriterion) {
  ErrorCode status = error::kExtentCohesion;
  const CriterionResult r = CriterionReaction(Clay(1), 0.3, status);
  EXPECT_EQ(status, error::kExtentCohesion);
  EXPECT_EQ(r.p, 0.0);
}

// A default input has no user curve set, so the node reports the short-curves status instead of
// failing.
TEST(CriterionTable, CodeFiveWithoutCurvesReportsShortCurves) {
  CriterionInput in;
  in.code = 5;
  ErrorCode status = error::kNone;
  const PreparedCurve curve = PrepareCriterion(in, status);
  EXPECT_EQ(std::get<UserCurvesAtNode>(curve).status, kUserCurvesShortStatus);
}

// Codes 5 and 11 are left out. Each remaining criterion gets the friction angle, subgrade modulus,
// average strength, rock modulus and strain it reads, so no status is set.
TEST(CriterionTable, PrintedCurvesHaveSeventeenPointsFromZero) {
  for (int code : {1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14}) {
    CriterionInput in = Clay(code);
    in.friction_angle = 0.6;
    in.subgrade_modulus = 100.0;
    in.average_strength = 5.0;
    in.rock_modulus = 1.0e5;
    in.strain = 0.0005;
    ErrorCode status = error::kNone;
    const PrintedCurveData data = PrintedCurve(PrepareCriterion(in, status));
    ASSERT_EQ(status, error::kNone) << code;
    EXPECT_EQ(data.point_count, 17) << code;
    EXPECT_EQ(data.deflections[0], 0.0) << code;
    // The deflections must rise strictly after the leading zero.
    for (int i = 1; i < data.point_count; ++i) {
      EXPECT_GT(data.deflections[i], data.deflections[i - 1]) << code << " point " << i;
    }
    EXPECT_GT(data.header_count, 0) << code;
    // The equivalent depth from the input is carried unchanged into the printed data.
    EXPECT_EQ(data.equivalent_depth, 60.0) << code;
  }
}

}  // namespace
}  // namespace quarl
