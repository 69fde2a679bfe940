#include "pile/lateral_pile_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <complex>
#include <memory>
#include <string>

#include "tests/pile/lateral_test_springs.h"

namespace quarl {
namespace {

using testing_lateral::ConstantSprings;
using testing_lateral::ElasticPile;

// Pile and subgrade of the beam-on-elastic-foundation cases: beta = (k / 4EI)^(1/4)
// = 0.01 per length exactly, and beta L = 10, so the tip lies far enough down that the
// semi-infinite closed form holds to about e^-10.
constexpr double kEi = 2.5e10;
constexpr double kModulus = 1000.0;
constexpr double kBeta = 0.01;
constexpr double kLength = 1000.0;
// Finite-difference error allowed at N = 100 increments (beta h = 0.1).
constexpr double kFiniteDifferenceTol = 1.0e-2;
// Rounding of a direct solve of about 100 unknowns with EI / (k h^4) near 2.5e3.
constexpr double kRoundingTol = 1.0e-9;

struct SolveOutcome {
  LateralPileResult result;
  std::unique_ptr<LateralPileProfile> profile = std::make_unique<LateralPileProfile>();
};

SolveOutcome Solve(const LateralPileInput& in, SoilSprings& springs) {
  SolveOutcome out;
  ErrorCode status = error::kNone;
  out.result = SolveLaterallyLoadedPile(in, springs, *out.profile, status);
  EXPECT_EQ(status, error::kNone);
  return out;
}

// ---- Beam on elastic foundation --------------------------------------------------

struct BefCase {
  const char* name;
  int connection;
  // Closed form for a unit head deflection: head shear and head moment.
  double shear;
  double moment;
};

// Failure messages name the row, not its bytes.
void PrintTo(const BefCase& c, std::ostream* os) { *os << c.name; }

// Free head: y0 = 2 H beta / k, M0 = 0. Fixed head: y0 = H beta / k, M0 = H / (2 beta).
const BefCase kBefCases[] = {
    {"PIN", kConnectionPinned, kModulus / (2.0 * kBeta), 0.0},
    {"FIX", kConnectionFixed, kModulus / kBeta, kModulus / kBeta / (2.0 * kBeta)},
};

class LateralBefTest : public ::testing::TestWithParam<BefCase> {};

double RelativeShearError(const BefCase& c, int increments) {
  LateralPileInput in = ElasticPile(increments, kLength, kEi);
  in.plane_y.head = {c.connection, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  EXPECT_EQ(out.result.pile_status, 0);
  return std::abs(out.result.lateral_force_y - c.shear) / c.shear;
}

TEST_P(LateralBefTest, HeadShearAndMomentWithinOnePercentAtHundredIncrements) {
  const BefCase& c = GetParam();
  LateralPileInput in = ElasticPile(100, kLength, kEi);
  in.plane_y.head = {c.connection, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  ASSERT_EQ(out.result.pile_status, 0);
  EXPECT_NEAR(out.result.lateral_force_y, c.shear, kFiniteDifferenceTol * c.shear) << c.name;
  // The shear reported at the head is the head's lateral force, whatever the head condition.
  EXPECT_NEAR(out.profile->y.shear[kPileHeadSlot], c.shear, kFiniteDifferenceTol * c.shear) << c.name;
  if (c.moment == 0.0) {
    EXPECT_NEAR(out.result.head_moment_y, 0.0, kRoundingTol * c.shear / kBeta) << c.name;
  } else {
    EXPECT_NEAR(out.result.head_moment_y, c.moment, kFiniteDifferenceTol * c.moment) << c.name;
  }
  // The unloaded plane stays straight.
  EXPECT_EQ(out.result.lateral_force_z, 0.0);
  EXPECT_EQ(out.result.head_moment_z, 0.0);
}

// Central differences are second order: halving h cuts the error about four times.
TEST_P(LateralBefTest, ErrorFallsFourfoldWhenIncrementsDouble) {
  const BefCase& c = GetParam();
  const double e25 = RelativeShearError(c, 25);
  const double e50 = RelativeShearError(c, 50);
  const double e100 = RelativeShearError(c, 100);
  EXPECT_GT(e25 / e50, 3.5) << c.name;
  EXPECT_LT(e25 / e50, 4.5) << c.name;
  EXPECT_GT(e50 / e100, 3.5) << c.name;
  EXPECT_LT(e50 / e100, 4.5) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Heads, LateralBefTest, ::testing::ValuesIn(kBefCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both planes loaded at once on a linear subgrade: each plane carries its own share.
TEST(LateralPileSolverTest, TwoPlanesOnLinearSubgradeAreIndependent) {
  LateralPileInput in = ElasticPile(100, kLength, kEi);
  in.plane_y.head = {kConnectionPinned, 0.6, 0.0, 0.0};
  in.plane_z.head = {kConnectionPinned, 0.8, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  const double h = kModulus / (2.0 * kBeta);
  EXPECT_NEAR(out.result.lateral_force_y, 0.6 * h, kFiniteDifferenceTol * h);
  EXPECT_NEAR(out.result.lateral_force_z, 0.8 * h, kFiniteDifferenceTol * h);
  EXPECT_NEAR(out.result.lateral_force_z / out.result.lateral_force_y, 0.8 / 0.6, kRoundingTol);
  // A linear subgrade closes on the second solution; the springs see the real nodes.
  EXPECT_EQ(out.result.iterations, 2);
  EXPECT_EQ(springs.calls, 1);
  EXPECT_EQ(springs.last_deflection_count, 101u);
}

// ---- Cantilever: no soil, fixed head, uniform load --------------------------------

TEST(LateralPileSolverTest, ZeroSoilFixedHeadFollowsCantilever) {
  constexpr double kLoad = 2.0;   // force per length along +y
  constexpr double kHead = 0.25;  // prescribed head deflection
  constexpr double kL = 500.0;
  LateralPileInput in = ElasticPile(100, kL, kEi);
  for (int i = kPileHeadSlot; i <= TipSlot(100); ++i) in.plane_y.distributed_load[i] = kLoad;
  in.plane_y.head = {kConnectionFixed, kHead, 0.0, 0.0};
  ConstantSprings springs(0.0);
  const SolveOutcome out = Solve(in, springs);
  ASSERT_EQ(out.result.pile_status, 0);
  // y(x) = X + w x^2 (6L^2 - 4Lx + x^2) / 24EI, clamped at the head, free at the tip.
  const double tip_bending = kLoad * std::pow(kL, 4) / (8.0 * kEi);
  for (int i = kPileHeadSlot; i <= TipSlot(100); ++i) {
    const double x = (i - kPileHeadSlot) * in.increment_length;
    const double expected =
        kHead + kLoad * x * x * (6.0 * kL * kL - 4.0 * kL * x + x * x) / (24.0 * kEi);
    EXPECT_NEAR(out.profile->y.deflection[i], expected, kFiniteDifferenceTol * tip_bending)
        << "slot " << i;
  }
  // Head moment -EI y''(0) = -w L^2 / 2; lateral force = integral of -W = -w L exactly.
  EXPECT_NEAR(out.result.head_moment_y, -kLoad * kL * kL / 2.0,
              kFiniteDifferenceTol * kLoad * kL * kL / 2.0);
  EXPECT_NEAR(out.result.lateral_force_y, -kLoad * kL, kRoundingTol * kLoad * kL);
}

// ---- Rotational restraint ---------------------------------------------------------

void ExpectSameSolution(const SolveOutcome& a, const SolveOutcome& b, double tol) {
  const double scale = std::abs(a.result.lateral_force_y);
  EXPECT_NEAR(a.result.lateral_force_y, b.result.lateral_force_y, tol * scale);
  EXPECT_NEAR(a.result.head_moment_y, b.result.head_moment_y,
              tol * (std::abs(a.result.head_moment_y) + scale / kBeta));
  for (int i = kPileHeadSlot; i <= TipSlot(100); ++i) {
    EXPECT_NEAR(a.profile->y.deflection[i], b.profile->y.deflection[i], tol) << "slot " << i;
  }
}

TEST(LateralPileSolverTest, HugeRestraintEqualsFixedHead) {
  // Relative difference of order 4 EI / (h k_r) = 1e-9 for k_r = 1e20.
  constexpr double kRestraintTol = 1.0e-7;
  LateralPileInput fixed = ElasticPile(100, kLength, kEi);
  fixed.plane_y.head = {kConnectionFixed, 1.0, 0.002, 0.0};
  LateralPileInput restrained = fixed;
  restrained.plane_y.head = {kConnectionRestrained, 1.0, 0.002, 1.0e20};
  ConstantSprings s1(kModulus);
  ConstantSprings s2(kModulus);
  ExpectSameSolution(Solve(fixed, s1), Solve(restrained, s2), kRestraintTol);
}

TEST(LateralPileSolverTest, ZeroRestraintEqualsPinnedHead) {
  LateralPileInput pinned = ElasticPile(100, kLength, kEi);
  pinned.plane_y.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  LateralPileInput restrained = pinned;
  restrained.plane_y.head = {kConnectionRestrained, 1.0, 0.002, 0.0};
  ConstantSprings s1(kModulus);
  ConstantSprings s2(kModulus);
  ExpectSameSolution(Solve(pinned, s1), Solve(restrained, s2), kRoundingTol);
}

// ---- P-delta ------------------------------------------------------------------------

// Semi-infinite beam-column EI y'''' + P y'' + k y = 0 with y(0) = y0, y''(0) = 0:
// y = Re(c e^{sx}), s = -a + ib, a^2 = beta^2 - P/4EI, b^2 = beta^2 + P/4EI; the head
// shear equals the soil resistance k integral of y = -k Re(c / s).
double BeamColumnHeadShear(double y0, double p) {
  const double a = std::sqrt(kBeta * kBeta - p / (4.0 * kEi));
  const double b = std::sqrt(kBeta * kBeta + p / (4.0 * kEi));
  const std::complex<double> s(-a, b);
  const std::complex<double> s2 = s * s;
  // Re(c s^2) = y0 Re(s^2) + c2 Im(s^2) = 0 with c = y0 - i c2.
  const double c2 = -y0 * s2.real() / s2.imag();
  const std::complex<double> c(y0, -c2);
  return -kModulus * (c / s).real();
}

TEST(LateralPileSolverTest, CompressionFollowsBeamColumnClosedForm) {
  constexpr double kAxial = 3.0e6;  // 0.3 of the buckling load 2 sqrt(k EI) on the subgrade
  LateralPileInput in = ElasticPile(100, kLength, kEi);
  FillAxialForce(100, kAxial, {}, in.plane_y.axial_force, in.plane_z.axial_force);
  in.plane_y.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome with_axial = Solve(in, springs);
  const double expected = BeamColumnHeadShear(1.0, kAxial);
  EXPECT_NEAR(with_axial.result.lateral_force_y, expected, kFiniteDifferenceTol * expected);

  // Compression softens the pile: the same head deflection needs less head shear, so
  // a given shear deflects the head more.
  LateralPileInput no_axial = ElasticPile(100, kLength, kEi);
  no_axial.plane_y.head = in.plane_y.head;
  ConstantSprings springs2(kModulus);
  const SolveOutcome without = Solve(no_axial, springs2);
  EXPECT_LT(with_axial.result.lateral_force_y, 0.95 * without.result.lateral_force_y);
  EXPECT_LT(expected, BeamColumnHeadShear(1.0, 0.0));
}

TEST(LateralPileSolverTest, AxialForceAlongThePileFillsTheSlots) {
  constexpr int kN = 4;
  // Slots 4 .. N + 6 of the axial analysis.
  const double along[] = {10.0, 9.0, 8.0, 7.0, 6.0, 5.5, 5.0};
  SlotArray qy{};
  SlotArray qz{};
  qy[3] = qz[3] = -1.0;
  FillAxialForce(kN, 99.0, along, qy, qz);
  EXPECT_EQ(qy[3], 0.0);
  EXPECT_EQ(qz[3], 10.0);
  for (int i = 4; i <= 8; ++i) {
    EXPECT_EQ(qy[i], along[i - 4]);
    EXPECT_EQ(qz[i], along[i - 4]);
  }
  EXPECT_EQ(qy[9], 5.5);
  EXPECT_EQ(qy[10], 5.0);
  EXPECT_EQ(qz[9], 6.0);
  EXPECT_EQ(qz[10], 6.0);

  FillAxialForce(kN, 99.0, {}, qy, qz);
  for (int i = 3; i <= 10; ++i) {
    EXPECT_EQ(qy[i], 99.0);
    EXPECT_EQ(qz[i], 99.0);
  }
}

// ---- Soil movement ------------------------------------------------------------------

// A pile whose head follows a uniform soil movement moves with the soil: no relative
// deflection, no force.
TEST(LateralPileSolverTest, PileMovingWithTheSoilCarriesNoForce) {
  constexpr double kMove = 0.3;
  LateralPileInput in = ElasticPile(50, kLength, kEi);
  in.soil_movement = true;
  for (int i = kPileHeadSlot; i <= TipSlot(50); ++i) in.plane_z.soil_movement[i] = kMove;
  in.plane_z.head = {kConnectionPinned, kMove, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  ASSERT_EQ(out.result.pile_status, 0);
  for (int i = kPileHeadSlot; i <= TipSlot(50); ++i) {
    EXPECT_NEAR(out.profile->z.deflection[i], kMove, 1.0e-8) << "slot " << i;
  }
  EXPECT_NEAR(out.result.lateral_force_z, 0.0, kRoundingTol * kModulus * kMove * kLength);
}

// ---- Non-closure, limits ------------------------------------------------------------

TEST(LateralPileSolverTest, OneIterationNeverCloses) {
  LateralPileInput in = ElasticPile(20, kLength, kEi);
  in.max_iterations = 1;
  in.plane_y.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  EXPECT_EQ(out.result.pile_status, kPileStatusNoClosure);
  EXPECT_EQ(out.result.iterations, 1);
  EXPECT_EQ(out.result.lateral_force_y, 0.0);
  EXPECT_EQ(out.result.head_moment_y, 0.0);
  EXPECT_EQ(springs.calls, 0);
}

TEST(LateralPileSolverTest, NoClosureWarningText) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteNoClosureWarning(ch, 1, 7);
  EXPECT_EQ(ch.memory(),
            "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS"
            "          PILE GROUP    7\n");
}

TEST(LateralPileSolverTest, NoClosureWarningFormattedIntoABuffer) {
  std::array<char, 128> buffer{};
  EXPECT_EQ(FormatNoClosureWarning(25, 2500, buffer),
            "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER    25  ITERATIONS"
            "          PILE GROUP 2500\n");
}

TEST(LateralPileSolverTest, StatusSetOnEntryReturnsAtOnce) {
  LateralPileInput in = ElasticPile(10, kLength, kEi);
  in.plane_y.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  LateralPileProfile profile;
  ErrorCode status = error::kInternal;
  const LateralPileResult r = SolveLaterallyLoadedPile(in, springs, profile, status);
  EXPECT_EQ(status, error::kInternal);
  EXPECT_EQ(r.iterations, 0);
}

TEST(LateralPileSolverTest, HundredIncrementsFillAllSlots) {
  static_assert(kPileNodeSlots == 107);
  LateralPileInput in = ElasticPile(kMaxPileIncrements, kLength, kEi);
  in.plane_y.head = {kConnectionFixed, 1.0, 0.0, 0.0};
  ConstantSprings springs(kModulus);
  const SolveOutcome out = Solve(in, springs);
  ASSERT_EQ(out.result.pile_status, 0);
  EXPECT_EQ(out.profile->y.deflection[ClosingSlot(kMaxPileIncrements)], 0.0);
  // Zero moment at the tip: the fictitious slot mirrors the curvature.
  const auto& y = out.profile->y.deflection;
  const int tip = TipSlot(kMaxPileIncrements);
  EXPECT_NEAR(y[tip - 1] - 2.0 * y[tip] + y[tip + 1], 0.0, 1.0e-12);
  EXPECT_TRUE(std::isfinite(y[tip + 2]));
}

}  // namespace
}  // namespace quarl
