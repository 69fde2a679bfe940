// Torque-rotation curves: tip rotations, the tip check, the mirrored pull-out side, a
// pile without side friction, a rigid pile with saturated friction and a zero GJ.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/error_code.h"
#include "soil/load_settlement_curve.h"
#include "soil/qw_curve.h"
#include "soil/segment_walk.h"
#include "soil/torque_rotation_curve.h"
#include "soil/tz_curves.h"

namespace quarl {
namespace {

// The walks add n terms of similar size in double precision.
constexpr double kSumTol = 1.0e-12;

constexpr int kEnglish = 1;
constexpr int kSI = 2;

// A pile of n segments for the torsional walk: movement scale r, factor pi b ds r.
struct TorsionPile {
  double length;
  double b;
  std::vector<double> node_depth;
  std::vector<TzCurve> curves;
  std::vector<double> midpoint;
  std::vector<double> factor;
  std::vector<double> rigidity;

  TorsionPile(int n, double pile_length, double width, const TzCurve& curve, double gj)
      : length(pile_length), b(width) {
    const double ds = length / n;
    for (int i = 0; i <= n; ++i) {
      node_depth.push_back(i * ds);
      curves.push_back(curve);
    }
    for (int i = 0; i < n; ++i) {
      midpoint.push_back((i + 0.5) * ds);
      factor.push_back(kPerimeterPi * b * ds * 0.5 * b);
      rigidity.push_back(gj);
    }
  }
  SideTransferNodes nodes() const { return {node_depth, curves}; }
  WalkSegments segments() const {
    return {length / static_cast<double>(midpoint.size()), midpoint, factor, rigidity, 0.5 * b};
  }
};

TzCurve ClayCurve() { return BuildTzCurve(TzNodeSoil{1, 2.0, 24.0, 0.0}, 1, kEnglish); }

TEST(TorqueRotationTest, NinthTipRotationInSI) {
  // b = 0.6 m: r = 0.3 m, w = 2 in = 0.0508 m, theta = 0.0508 / 0.3 = 0.1693 rad.
  const RunMovements theta = TorqueRotationTipRotations(kSI, 0.6);
  EXPECT_NEAR(0.1693, theta[8], 1.0e-4);
  EXPECT_DOUBLE_EQ(2.0 * 0.0254 / 0.3, theta[8]);
  EXPECT_DOUBLE_EQ(0.0001 * 0.0254 / 0.3, theta[0]);
  // English, b = 24 in: the ninth is 2 / 12 whatever the width.
  EXPECT_DOUBLE_EQ(2.0 / 12.0, TorqueRotationTipRotations(kEnglish, 24.0)[8]);
}

TEST(TorqueRotationTest, ZeroSideFrictionGivesZeroTorqueAndTheTipRotation) {
  const TorsionPile pile(10, 400.0, 24.0, TzCurve{}, 1.0e9);
  const RunMovements theta = TorqueRotationTipRotations(kEnglish, 24.0);
  ErrorCode status = 0;
  const RunPoints pts = RunTorqueRotation(pile.nodes(), pile.segments(), theta, {}, status);
  ASSERT_EQ(0, status);
  for (std::size_t k = 0; k < pts.size(); ++k) {
    EXPECT_DOUBLE_EQ(0.0, pts[k].top_value);
    EXPECT_DOUBLE_EQ(theta[k], pts[k].top_movement);
    EXPECT_DOUBLE_EQ(0.0, pts[k].tip_value);
  }
}

TEST(TorqueRotationTest, PullOutHalfMirrorsThePushHalf) {
  const TorsionPile pile(8, 320.0, 24.0, ClayCurve(), 5.0e10);
  const RunMovements theta = TorqueRotationTipRotations(kEnglish, 24.0);
  ErrorCode status = 0;
  const RunPoints pull = RunTorqueRotation(pile.nodes(), pile.segments(), theta, {}, status);
  const RunPoints push = RunTorqueRotation(pile.nodes(), pile.segments(), theta, {}, status);
  ASSERT_EQ(0, status);
  const GeneratedHeadCurve c = AssembleHeadCurve(pull, push);
  for (int k = 0; k < 9; ++k) {
    const auto lo = static_cast<std::size_t>(8 - k);
    const auto hi = static_cast<std::size_t>(10 + k);
    EXPECT_DOUBLE_EQ(-c.head.points[hi].value, c.head.points[lo].value) << k;
    EXPECT_DOUBLE_EQ(-c.head.points[hi].displacement, c.head.points[lo].displacement) << k;
    EXPECT_DOUBLE_EQ(-c.tip[hi].displacement, c.tip[lo].displacement) << k;
    EXPECT_GT(c.head.points[hi].value, 0.0);
  }
  EXPECT_DOUBLE_EQ(0.0, c.head.points[9].value);
}

TEST(TorqueRotationTest, RigidPileWithSaturatedFrictionCarriesTheSurfaceShear) {
  // A rotation of 10 rad moves the surface 120 in, beyond the curve: t = 0.93 fmax.
  const TorsionPile pile(10, 300.0, 24.0, ClayCurve(), 1.0e30);
  RunMovements theta{};
  theta.fill(10.0);
  ErrorCode status = 0;
  const RunPoints pts = RunTorqueRotation(pile.nodes(), pile.segments(), theta, {}, status);
  ASSERT_EQ(0, status);
  const double expected = 0.93 * 2.0 * 3.1416 * 24.0 * 300.0 * 12.0;  // t pi b L r
  EXPECT_NEAR(expected, pts[0].top_value, kSumTol * expected);
  EXPECT_NEAR(10.0, pts[0].top_movement, 1.0e-9);
}

TEST(TorqueRotationTest, ZeroGjGivesAFiniteCurveWithoutTorque) {
  const TorsionPile pile(10, 300.0, 24.0, ClayCurve(), 0.0);
  const RunMovements theta = TorqueRotationTipRotations(kEnglish, 24.0);
  std::vector<WalkState> profiles(9 * 11);
  ErrorCode status = 0;
  const RunPoints pts = RunTorqueRotation(pile.nodes(), pile.segments(), theta, profiles, status);
  ASSERT_EQ(0, status);
  const GeneratedHeadCurve c = AssembleHeadCurve(pts, pts);
  for (std::size_t i = 0; i < c.head.points.size(); ++i) {
    EXPECT_TRUE(std::isfinite(c.head.points[i].value));
    EXPECT_TRUE(std::isfinite(c.head.points[i].displacement));
    EXPECT_DOUBLE_EQ(0.0, c.head.points[i].value);
    EXPECT_DOUBLE_EQ(c.tip[i].displacement, c.head.points[i].displacement);
  }
  for (const WalkState& s : profiles) EXPECT_TRUE(std::isfinite(s.value + s.movement));
}

QwTipSoil DrivenClayTip() {
  QwTipSoil tip;
  tip.criterion = 2;
  tip.pile_type = 1;
  tip.c = 10.0;
  tip.strain = 0.005;
  tip.diameter = 24.0;
  tip.area = 452.0;
  return tip;
}

TEST(TorqueRotationTest, TipCheckCodes) {
  ErrorCode status = 0;
  CheckTorsionTip(DrivenClayTip(), status);
  EXPECT_EQ(0, status);

  QwTipSoil tip = DrivenClayTip();
  tip.strain = 0.0;
  CheckTorsionTip(tip, status);
  EXPECT_EQ(error::kTorqueE50Zero, status);

  tip = DrivenClayTip();
  tip.c = 0.0;
  status = 0;
  CheckTorsionTip(tip, status);
  EXPECT_EQ(error::kTorqueCohesionZero, status);

  // Vuggy limestone: the entered tip resistance carries the tip load.
  tip.criterion = 6;
  tip.tip_resistance = 100.0;
  status = 0;
  CheckTorsionTip(tip, status);
  EXPECT_EQ(0, status);

  // Drilled shafts and sand tips are not checked.
  tip = DrivenClayTip();
  tip.c = 0.0;
  tip.pile_type = 2;
  status = 0;
  CheckTorsionTip(tip, status);
  EXPECT_EQ(0, status);
  tip.pile_type = 1;
  tip.criterion = 4;
  tip.phi_radians = 0.6;
  CheckTorsionTip(tip, status);
  EXPECT_EQ(0, status);
}

}  // namespace
}  // namespace quarl
