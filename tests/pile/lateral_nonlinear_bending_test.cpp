#include "pile/nonlinear_bending_stiffness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "pile/lateral_pile_solver.h"
#include "tests/pile/lateral_test_springs.h"

namespace quarl {
namespace {

using testing_lateral::ConstantSprings;
using testing_lateral::ElasticPile;

// Bilinear moment-curvature curve: EI1 up to the break curvature, EI2 beyond, with an
// origin point in front (skipped as a first point of zero curvature).
constexpr double kEi1 = 2.5e10;
constexpr double kEi2 = 0.1 * kEi1;
constexpr double kBreak = 1.0e-5;
constexpr double kLast = 1.0e-2;
// Rounding of M / phi against the stiffness it was formed from.
constexpr double kRatioTol = 1.0e-12;

MomentCurvatureCurve Bilinear(double axial, double ei1, double ei2, double phi_break) {
  MomentCurvatureCurve c;
  c.axial_force = axial;
  c.points = {{0.0, 0.0},
              {ei1 * phi_break, phi_break},
              {ei1 * phi_break + ei2 * (kLast - phi_break), kLast}};
  return c;
}

// Secant of the bilinear curve, from its closed form.
double BilinearSecant(double phi, double ei1, double ei2, double phi_break) {
  if (phi <= phi_break) return ei1;
  return (ei1 * phi_break + ei2 * (phi - phi_break)) / phi;
}

TEST(LateralNonlinearBendingTest, CurveSecantOnEachBranch) {
  const MomentCurvatureCurve c = Bilinear(0.0, kEi1, kEi2, kBreak);
  EXPECT_NEAR(SecantBendingStiffness(c, 0.0), kEi1, kRatioTol * kEi1);
  EXPECT_NEAR(SecantBendingStiffness(c, 0.5 * kBreak), kEi1, kRatioTol * kEi1);
  EXPECT_NEAR(SecantBendingStiffness(c, 3.0 * kBreak), BilinearSecant(3.0 * kBreak, kEi1, kEi2, kBreak),
              kRatioTol * kEi1);
  // Past the last point the moment stays at its last value.
  const double m_last = kEi1 * kBreak + kEi2 * (kLast - kBreak);
  EXPECT_NEAR(SecantBendingStiffness(c, 2.0 * kLast), m_last / (2.0 * kLast), kRatioTol * kEi1);
}

TEST(LateralNonlinearBendingTest, AxialForceInterpolatesBetweenCurves) {
  MomentCurvatureSet set;
  set.curves = {Bilinear(0.0, 2.0e10, 2.0e9, kBreak), Bilinear(100.0, 3.0e10, 3.0e9, kBreak)};
  const double phi = 0.5 * kBreak;  // first segment of both curves
  EXPECT_NEAR(SecantBendingStiffness(set, 25.0, phi), 0.75 * 2.0e10 + 0.25 * 3.0e10, 1.0);
  // Outside the axial range: the nearest curve.
  EXPECT_NEAR(SecantBendingStiffness(set, -50.0, phi), 2.0e10, 1.0);
  EXPECT_NEAR(SecantBendingStiffness(set, 500.0, phi), 3.0e10, 1.0);
  EXPECT_EQ(SecantBendingStiffness(MomentCurvatureSet{}, 0.0, phi), 0.0);
}

// y = a i^3 gives the centred curvature |y(i-1) - 2y(i) + y(i+1)| / h^2 = 6 a i / h^2 at
// slot i; with 6a / h^2 = break / 8 the curvature passes the break after slot 8. Slot 2,
// below the head's fictitious slot, is never part of a solution and must not be read.
TEST(LateralNonlinearBendingTest, BilinearSoftensExactlyPastTheBreak) {
  constexpr int kN = 10;
  constexpr double kH = 10.0;
  const double a = kBreak / 8.0 * kH * kH / 6.0;
  SlotArray y{};
  for (int i = kPileHeadSlot - 1; i <= TipSlot(kN) + 1; ++i) y[i] = a * i * i * i;
  y[kPileHeadSlot - 2] = 1.0e6;
  SlotArray elastic{};
  elastic.fill(7.0);
  SlotIndexArray set_number{};
  for (int i = kPileHeadSlot; i <= TipSlot(kN); ++i) set_number[i] = 1;
  set_number[TipSlot(kN)] = 0;  // an elastic section keeps its EI
  const SlotArray axial{};
  std::vector<MomentCurvatureSet> sets(1);
  sets[0].curves = {Bilinear(0.0, kEi1, kEi2, kBreak)};
  SlotArray ei{};
  ei.fill(-1.0);
  NonlinearBendingStiffness(kN, kH, y, elastic, set_number, axial, sets, ei);
  for (int i = kPileHeadSlot; i < TipSlot(kN); ++i) {
    const double phi = kBreak * i / 8.0;
    EXPECT_NEAR(ei[i], BilinearSecant(phi, kEi1, kEi2, kBreak), kRatioTol * kEi1) << "slot " << i;
    if (i <= 8) {
      EXPECT_NEAR(ei[i], kEi1, kRatioTol * kEi1) << "slot " << i;
    } else {
      EXPECT_LT(ei[i], kEi1 * (1.0 - 1.0e-3)) << "slot " << i;
    }
  }
  EXPECT_EQ(ei[TipSlot(kN)], 7.0);
  EXPECT_EQ(ei[kPileHeadSlot - 1], -1.0);  // outside the real slots: untouched
  EXPECT_EQ(ei[TipSlot(kN) + 1], -1.0);
}

struct McSolve {
  LateralPileResult result;
  std::unique_ptr<LateralPileProfile> profile = std::make_unique<LateralPileProfile>();
};

McSolve SolveWithBreak(double phi_break, bool from_previous, std::vector<MomentCurvatureSet>& sets) {
  constexpr int kN = 100;
  LateralPileInput in = ElasticPile(kN, 1000.0, kEi1);
  sets.assign(1, MomentCurvatureSet{});
  sets[0].curves = {Bilinear(0.0, kEi1, kEi2, phi_break)};
  in.mc_sets = sets;
  in.ei_from_previous_iteration = from_previous;
  for (int i = kPileHeadSlot; i <= TipSlot(kN); ++i) in.plane_y.mc_set[i] = 1;
  in.plane_y.head = {kConnectionFixed, 1.0, 0.0, 0.0};
  ConstantSprings springs(1000.0);
  McSolve out;
  ErrorCode status = error::kNone;
  out.result = SolveLaterallyLoadedPile(in, springs, *out.profile, status);
  EXPECT_EQ(status, error::kNone);
  return out;
}

TEST(LateralNonlinearBendingTest, SolverSoftensOnlyWhereCurvaturePassesTheBreak) {
  std::vector<MomentCurvatureSet> sets_elastic;
  std::vector<MomentCurvatureSet> sets_soft;
  // Head curvature of this pile is 2 beta^2 y0 = 2e-4: a break of 1 never softens.
  const McSolve elastic = SolveWithBreak(1.0, false, sets_elastic);
  const McSolve soft = SolveWithBreak(1.0e-4, false, sets_soft);
  ASSERT_EQ(elastic.result.pile_status, 0);
  ASSERT_EQ(soft.result.pile_status, 0);
  EXPECT_LT(soft.result.lateral_force_y, elastic.result.lateral_force_y);

  const SlotArray& y = soft.profile->y.deflection;
  const SlotArray& ei = soft.profile->y.bending_stiffness;
  const double h2 = 10.0 * 10.0;
  int softened = 0;
  int elastic_slots = 0;
  for (int i = kPileHeadSlot; i <= TipSlot(100); ++i) {
    const double phi = std::abs(y[i - 1] - 2.0 * y[i] + y[i + 1]) / h2;
    EXPECT_NEAR(ei[i], BilinearSecant(phi, kEi1, kEi2, 1.0e-4), kRatioTol * kEi1) << "slot " << i;
    (phi > 1.0e-4 ? softened : elastic_slots) += 1;
  }
  EXPECT_GT(softened, 0);
  EXPECT_GT(elastic_slots, 0);
}

// Moment of the bilinear curve at curvature phi (closed form).
double BilinearMoment(double phi, double ei1, double ei2, double phi_break) {
  return phi <= phi_break ? ei1 * phi : ei1 * phi_break + ei2 * (phi - phi_break);
}

// The head of a fixed-head pile turned past the break: the moment there is the moment of
// the curve at the head's own curvature, M = M(phi), so M / EI is that curvature. (A
// curvature taken one slot up reaches below the head's fictitious slot and lags.)
TEST(LateralNonlinearBendingTest, HeadMomentIsTheCurveMomentAtTheHeadCurvature) {
  constexpr int kN = 100;
  constexpr double kPhiBreak = 1.0e-4;
  LateralPileInput in = ElasticPile(kN, 1000.0, kEi1);
  std::vector<MomentCurvatureSet> sets(1);
  sets[0].curves = {Bilinear(0.0, kEi1, kEi2, kPhiBreak)};
  in.mc_sets = sets;
  for (int i = kPileHeadSlot; i <= TipSlot(kN); ++i) in.plane_y.mc_set[i] = 1;
  in.plane_y.head = {kConnectionFixed, 0.0, 1.0e-2, 0.0};  // rotation only
  ConstantSprings springs(1000.0);
  auto profile = std::make_unique<LateralPileProfile>();
  ErrorCode status = error::kNone;
  const LateralPileResult r = SolveLaterallyLoadedPile(in, springs, *profile, status);
  ASSERT_EQ(status, error::kNone);
  ASSERT_EQ(r.pile_status, 0);
  const SlotArray& y = profile->y.deflection;
  const int head = kPileHeadSlot;
  const double h2 = 10.0 * 10.0;
  const double phi = std::abs(y[head - 1] - 2.0 * y[head] + y[head + 1]) / h2;
  ASSERT_GT(phi, kPhiBreak);  // the head section has softened
  const double m = std::abs(profile->y.moment[head]);
  EXPECT_NEAR(m, BilinearMoment(phi, kEi1, kEi2, kPhiBreak), kRatioTol * 1.0e3 * m);
  EXPECT_NEAR(m / profile->y.bending_stiffness[head], phi, 1.0e-9 * phi);
}

TEST(LateralNonlinearBendingTest, EiFromPreviousIterationReachesTheSameSolution) {
  std::vector<MomentCurvatureSet> s1;
  std::vector<MomentCurvatureSet> s2;
  const McSolve after = SolveWithBreak(1.0e-4, false, s1);
  const McSolve before = SolveWithBreak(1.0e-4, true, s2);
  ASSERT_EQ(before.result.pile_status, 0);
  // Both iterations stop within TOL = 1e-9 of the fixed point.
  EXPECT_NEAR(after.profile->y.deflection[10], before.profile->y.deflection[10], 1.0e-7);
  EXPECT_NEAR(after.result.lateral_force_y, before.result.lateral_force_y,
              1.0e-6 * after.result.lateral_force_y);
}

}  // namespace
}  // namespace quarl
