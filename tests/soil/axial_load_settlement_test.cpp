// The segment walk and the load-settlement curve against closed forms: an elastic
// end-bearing pile, a rigid pile with saturated side friction, the pass limit of the
// segment iteration and a pile that cannot carry axial force.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/error_code.h"
#include "soil/load_settlement_curve.h"
#include "soil/qw_curve.h"
#include "soil/segment_walk.h"
#include "soil/tz_curves.h"

namespace quarl {
namespace {

// The walks add n terms of similar size in double precision.
constexpr double kSumTol = 1.0e-12;

constexpr int kEnglish = 1;
constexpr int kSI = 2;

// A pile of n segments of length L / n with its t-z curves and segment data.
struct TestPile {
  int n;
  double length;
  std::vector<double> node_depth;
  std::vector<TzCurve> curves;
  std::vector<double> midpoint;
  std::vector<double> factor;
  std::vector<double> rigidity;

  TestPile(int segments, double pile_length, const TzCurve& curve, double side_factor,
           double ae)
      : n(segments), length(pile_length) {
    const double ds = length / n;
    for (int i = 0; i <= n; ++i) {
      node_depth.push_back(i * ds);
      curves.push_back(curve);
    }
    for (int i = 0; i < n; ++i) {
      midpoint.push_back((i + 0.5) * ds);
      factor.push_back(side_factor);
      rigidity.push_back(ae);
    }
  }
  SideTransferNodes nodes() const { return {node_depth, curves}; }
  WalkSegments segments() const { return {length / n, midpoint, factor, rigidity}; }
};

// A Q-w curve Q = k w through the origin (the last segment extends it).
QwCurve LinearTip(double k) {
  QwCurve c;
  for (int j = 0; j < kQwPointCount; ++j) {
    c.movement[static_cast<std::size_t>(j)] = 0.5 * j;
    c.load[static_cast<std::size_t>(j)] = k * 0.5 * j;
  }
  return c;
}

TEST(AxialLoadSettlementTest, ElasticEndBearingPileShortensByPLOverAE) {
  const double length = 600.0;
  const double ae = 2.0e8;
  const double k = 5.0e4;
  const TestPile pile(20, length, TzCurve{}, 3.1416 * 24.0 * 30.0, ae);
  const QwCurve tip = LinearTip(k);
  const RunMovements w = LoadSettlementTipMovements(kEnglish, 24.0);
  ErrorCode status = 0;
  const RunPoints push = RunLoadSettlement(pile.nodes(), pile.segments(), tip, w, {}, status);
  ASSERT_EQ(0, status);
  for (std::size_t i = 0; i < push.size(); ++i) {
    const double p = k * w[i];
    EXPECT_DOUBLE_EQ(w[i], push[i].tip_movement);
    EXPECT_DOUBLE_EQ(p, push[i].tip_value);
    EXPECT_NEAR(p, push[i].top_value, kSumTol * p);
    const double expected = w[i] + p * length / ae;
    EXPECT_NEAR(expected, push[i].top_movement, kSumTol * expected) << "point " << i;
  }
}

TEST(AxialLoadSettlementTest, RigidPileWithSaturatedFrictionCarriesPerimeterTimesLength) {
  // Every movement lies beyond the curve's last point, so t = 0.93 fmax everywhere.
  TzNodeSoil soil{1, 2.0, 24.0, 0.0};
  const TzCurve curve = BuildTzCurve(soil, 1, kEnglish);
  const double side = 3.1416 * 24.0 * 30.0;  // pi b ds with ds = 30
  const TestPile pile(10, 300.0, curve, side, 1.0e30);
  RunMovements w{};
  w.fill(20.0);
  RunMovements tip_load{};
  tip_load.fill(1000.0);
  ErrorCode status = 0;
  const RunPoints pts = RunHeadCurve(pile.nodes(), pile.segments(), w, tip_load, {}, status);
  ASSERT_EQ(0, status);
  const double expected = 1000.0 + 0.93 * 2.0 * 3.1416 * 24.0 * 300.0;
  EXPECT_NEAR(expected, pts[0].top_value, kSumTol * expected);
  EXPECT_NEAR(20.0, pts[0].top_movement, 1.0e-9);
}

TEST(AxialLoadSettlementTest, ProfileHoldsEveryNodeFromHeadToTip) {
  const TestPile pile(4, 100.0, TzCurve{}, 1.0, 1.0e6);
  const QwCurve tip = LinearTip(100.0);
  const RunMovements w = LoadSettlementTipMovements(kEnglish, 12.0);
  std::vector<WalkState> profiles(9 * 5);
  ErrorCode status = 0;
  const RunPoints pts = RunLoadSettlement(pile.nodes(), pile.segments(), tip, w, profiles, status);
  ASSERT_EQ(0, status);
  for (std::size_t k = 0; k < 9; ++k) {
    const WalkState* block = &profiles[k * 5];
    EXPECT_DOUBLE_EQ(w[k], block[4].movement);           // tip node
    EXPECT_DOUBLE_EQ(pts[k].top_movement, block[0].movement);  // head node
    // Each segment of 25 shortens by P x 25 / AE.
    EXPECT_NEAR(block[4].movement + 100.0 * w[k] * 25.0 / 1.0e6, block[3].movement, 1.0e-12);
  }
}

TEST(AxialLoadSettlementTest, TipMovementsOfTheRuns) {
  const RunMovements english = LoadSettlementTipMovements(kEnglish, 24.0);
  EXPECT_DOUBLE_EQ(0.0001, english[0]);
  EXPECT_DOUBLE_EQ(1.0, english[7]);
  EXPECT_DOUBLE_EQ(2.0, english[8]);                                   // 0.05 x 24 < 2
  EXPECT_DOUBLE_EQ(3.0, LoadSettlementTipMovements(kEnglish, 60.0)[8]);  // 0.05 x 60
  const RunMovements si = LoadSettlementTipMovements(kSI, 0.6);
  EXPECT_DOUBLE_EQ(0.001 * 0.0254, si[1]);
  EXPECT_DOUBLE_EQ(2.0 * 0.0254, si[8]);                               // 0.0508 m
  EXPECT_DOUBLE_EQ(0.1, LoadSettlementTipMovements(kSI, 2.0)[8]);
}

TEST(AxialLoadSettlementTest, AssembledCurveHasPullOutReversedOriginAndPush) {
  RunPoints pull{}, push{};
  for (int k = 0; k < 9; ++k) {
    pull[static_cast<std::size_t>(k)] = {1.0 + k, 10.0 + k, 20.0 + k, 0.5 + k};
    push[static_cast<std::size_t>(k)] = {100.0 + k, 110.0 + k, 120.0 + k, 130.0 + k};
  }
  const GeneratedHeadCurve c = AssembleHeadCurve(pull, push);
  ASSERT_EQ(19u, c.head.points.size());
  ASSERT_EQ(19u, c.tip.size());
  EXPECT_DOUBLE_EQ(-9.0, c.head.points[0].value);          // last pull-out point first
  EXPECT_DOUBLE_EQ(-18.0, c.head.points[0].displacement);
  EXPECT_DOUBLE_EQ(-28.0, c.tip[0].displacement);
  EXPECT_DOUBLE_EQ(-8.5, c.tip[0].value);
  EXPECT_DOUBLE_EQ(-1.0, c.head.points[8].value);
  EXPECT_DOUBLE_EQ(0.0, c.head.points[9].value);
  EXPECT_DOUBLE_EQ(0.0, c.head.points[9].displacement);
  EXPECT_DOUBLE_EQ(100.0, c.head.points[10].value);
  EXPECT_DOUBLE_EQ(118.0, c.head.points[18].displacement);
  EXPECT_DOUBLE_EQ(138.0, c.tip[18].value);
  EXPECT_TRUE(c.built);
}

TEST(AxialLoadSettlementTest, SegmentThatNeverSettlesStopsAtThePassLimit) {
  // t rises to 1 at w = 1 and falls back to 0 at w = 2. With no tip load the midpoint
  // update is w_m' = w_b + 0.125 t(w_m) x factor x ds / AE = 0.5 + 3 t(w_m): from 0.5 it
  // jumps to 2.0 and back to 0.5 for ever.
  TzCurve curve;
  curve.movement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  curve.transfer = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  const TestPile pile(1, 1.0, curve, 24.0, 1.0);
  ErrorCode status = 0;
  const WalkResult r = WalkPileSegments(pile.nodes(), pile.segments(), {0.0, 0.5}, {}, status);
  EXPECT_EQ(error::kAxialForceConvergence, status);
  EXPECT_DOUBLE_EQ(0.0, r.top_value);

  // The same walk through a whole run reports the code and stops.
  status = 0;
  RunMovements w{};
  w.fill(0.5);
  RunHeadCurve(pile.nodes(), pile.segments(), w, RunMovements{}, {}, status);
  EXPECT_EQ(error::kAxialForceConvergence, status);
}

TEST(AxialLoadSettlementTest, ZeroRigidityCarriesNothingAndStaysFinite) {
  TzNodeSoil soil{1, 2.0, 24.0, 0.0};
  TestPile pile(5, 100.0, BuildTzCurve(soil, 1, kEnglish), 100.0, 1.0e6);
  pile.rigidity[2] = 0.0;
  std::vector<WalkState> profile(6);
  ErrorCode status = 0;
  const WalkResult r =
      WalkPileSegments(pile.nodes(), pile.segments(), {500.0, 0.2}, profile, status);
  EXPECT_EQ(0, status);
  EXPECT_FALSE(r.carried);
  EXPECT_DOUBLE_EQ(0.0, r.top_value);
  EXPECT_DOUBLE_EQ(0.2, r.top_movement);
  for (const WalkState& s : profile) {
    EXPECT_TRUE(std::isfinite(s.value) && std::isfinite(s.movement));
  }
}

TEST(AxialLoadSettlementTest, SideTransferInterpolatesInDepthAndIsZeroAboveTheHead) {
  TzCurve a, b;
  a.movement = b.movement = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  a.transfer.fill(1.0);
  b.transfer.fill(3.0);
  a.transfer[0] = b.transfer[0] = 0.0;
  const std::array<double, 2> depth = {10.0, 20.0};
  const std::array<TzCurve, 2> curves = {a, b};
  const SideTransferNodes nodes{depth, curves};
  EXPECT_DOUBLE_EQ(0.0, SideTransferAt(nodes, 9.999, 5.0));
  EXPECT_DOUBLE_EQ(1.0, SideTransferAt(nodes, 10.0, 5.0));
  EXPECT_DOUBLE_EQ(1.5, SideTransferAt(nodes, 12.5, 5.0));
  EXPECT_DOUBLE_EQ(3.0, SideTransferAt(nodes, 20.0, 5.0));
  EXPECT_DOUBLE_EQ(3.0, SideTransferAt(nodes, 25.0, 5.0));
}

}  // namespace
}  // namespace quarl
