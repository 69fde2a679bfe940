// The axial load transfer of a pile without side friction on a linear tip: every walk
// gives head movement = tip movement + Q L / (AE), so the answer is known in closed
// form.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pile/axial_load_transfer.h"

namespace quarl {
namespace {

constexpr int kIncrements = 10;
constexpr double kLength = 100.0;         // in
constexpr double kAxialRigidity = 1.0e6;  // AE, lb
constexpr double kTipStiffness = 2.0e4;   // Q / w, lb / in
// Head movement per unit tip movement: 1 + k L / AE = 3.
constexpr double kHeadPerTip = 1.0 + kTipStiffness * kLength / kAxialRigidity;
constexpr double kWalkTol = 1.0e-3;  // the walk settles its midpoints to 1.0e-4 in

struct ElasticPile {
  std::array<double, kIncrements + 1> depth{};
  std::array<TzCurve, kIncrements + 1> tz{};  // all zero: no side friction
  std::array<double, kIncrements> midpoint{};
  std::array<double, kIncrements> factor{};
  std::array<double, kIncrements> rigidity{};
  QwCurve tip;
  std::vector<UserHeadCurvePoint> head;
  std::vector<UserHeadCurvePoint> tip_points;

  // The head curve's K is `head_scale` x the tip movement R: 3 is the exact relation,
  // anything else makes the iteration correct its start.
  explicit ElasticPile(double head_scale) {
    const double ds = kLength / kIncrements;
    for (int i = 0; i <= kIncrements; ++i) {
      depth[i] = i * ds;
      for (int k = 0; k < kTzPointCount; ++k) tz[i].movement[k] = 0.1 * k;
    }
    for (int i = 0; i < kIncrements; ++i) {
      midpoint[i] = (i + 0.5) * ds;
      rigidity[i] = kAxialRigidity;
    }
    for (int k = 0; k < kQwPointCount; ++k) {
      tip.movement[k] = 0.5 * k;
      tip.load[k] = kTipStiffness * tip.movement[k];
    }
    for (int k = 0; k <= 4; ++k) {
      const double r = 0.25 * k;
      head.push_back({0.0, head_scale * r});
      tip_points.push_back({0.0, r});
    }
  }
  AxialTransferInput input() const {
    AxialTransferInput in;
    in.increments = kIncrements;
    in.nodes = {depth, tz};
    in.segments.length = kLength / kIncrements;
    in.segments.midpoint = midpoint;
    in.segments.transfer_factor = factor;
    in.segments.rigidity = rigidity;
    in.tip_curve = &tip;
    in.head = head;
    in.tip = tip_points;
    return in;
  }
};

struct TransferCase {
  double head_scale;
  double d;
  bool converged;
  bool gave_up;
  int corrections;
  double tip_movement;
};

class AxialLoadTransferElastic : public ::testing::TestWithParam<TransferCase> {};

TEST_P(AxialLoadTransferElastic, HeadAndNodesFollowTheElasticPile) {
  const TransferCase& c = GetParam();
  const ElasticPile pile(c.head_scale);
  SlotArray displacement{}, force{};
  std::array<WalkState, kIncrements + 1> walk{};
  ErrorCode status = 0;
  const AxialTransferResult r =
      AxialLoadTransfer(pile.input(), c.d, displacement, force, walk, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.converged, c.converged);
  EXPECT_EQ(r.gave_up, c.gave_up);
  EXPECT_EQ(r.corrections, c.corrections);
  EXPECT_NEAR(r.tip_movement, c.tip_movement, kWalkTol);
  const double q = kTipStiffness * c.tip_movement;
  EXPECT_NEAR(displacement[kPileHeadSlot], c.tip_movement * kHeadPerTip, kWalkTol);
  EXPECT_NEAR(displacement[TipSlot(kIncrements)], c.tip_movement, kWalkTol);
  for (int i = kPileHeadSlot; i <= TipSlot(kIncrements); ++i) {
    EXPECT_NEAR(force[i], q, kWalkTol * kTipStiffness) << "slot " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxialLoadTransferElastic,
    ::testing::Values(
        // The curve is exact: the start is the answer.
        TransferCase{kHeadPerTip, 1.5, true, false, 0, 0.5},
        // The curve is a little off: one secant correction finds the elastic answer
        // (start 0.375, head 1.125, w' = 0.375 + 0.075 / 3 = 0.4, inside the bracket
        // [0.375, 0.5]).
        TransferCase{3.2, 1.2, true, false, 1, 0.4},
        // The curve brackets the wrong tip movements: every correction falls outside the
        // bracket [0.75, 0.75] and the transfer gives up after 25 corrections, the
        // arrays holding the last walk.
        TransferCase{2.0, 1.5, false, true, kMaxAxialTransferCorrections + 1, 0.75},
        // Beyond the last top movement: one evaluation at the last tip movement.
        TransferCase{kHeadPerTip, 5.0, false, false, 0, 1.0}));

}  // namespace
}  // namespace quarl
