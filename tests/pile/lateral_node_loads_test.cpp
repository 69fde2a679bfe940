#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pile/distributed_load_at_nodes.h"
#include "pile/soil_movement_at_nodes.h"

namespace quarl {
namespace {

// Interpolated values of these tables are exact to a few ulps.
constexpr double kTol = 1.0e-12;

TEST(LateralNodeLoadsTest, DistributedLoadInterpolatesInsideTheSet) {
  DistributedLoadSet set;
  set.points = {{10.0, 2.0}, {30.0, 6.0}, {30.0, 10.0}, {50.0, 0.0}};
  const std::array<double, 7> depth = {0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  std::array<double, 7> load{};
  load.fill(-9.0);
  DistributedLoadAtNodes(set, 0.5, depth, load);
  // Above the first depth and below the last: 0. Between rows: linear. A node on the
  // depth shared by two rows takes the first of them (at 30: 6), just below it the
  // second row starts the next interval (at 40: halfway from 10 to 0).
  const std::array<double, 7> expected = {0.0, 1.0, 2.0, 3.0, 2.5, 0.0, 0.0};
  for (std::size_t i = 0; i < depth.size(); ++i) {
    EXPECT_NEAR(load[i], expected[i], kTol) << "depth " << depth[i];
  }
}

TEST(LateralNodeLoadsTest, DistributedLoadCoincidentRowsGiveTheMean) {
  DistributedLoadSet set;
  set.points = {{10.0, 4.0}, {10.0 + 1.0e-7, 8.0}};
  const std::array<double, 1> depth = {10.0 + 0.5e-7};
  std::array<double, 1> load{};
  DistributedLoadAtNodes(set, 1.0, depth, load);
  EXPECT_NEAR(load[0], 6.0, kTol);
}

TEST(LateralNodeLoadsTest, SoilMovementBelowGroundInsideTheTable) {
  const std::vector<SoilMovementPoint> table = {{100.0, 2.0, -1.0}, {200.0, 0.0, 1.0}};
  const std::array<double, 6> x = {90.0, 100.0, 120.0, 150.0, 200.0, 210.0};
  std::array<double, 6> my{};
  std::array<double, 6> mz{};
  // Ground at 110: the node at 100 lies above it.
  SoilMovementAtNodes(table, 2.0, x, 110.0, my, mz);
  const std::array<double, 6> ey = {0.0, 0.0, 3.2, 2.0, 0.0, 0.0};
  const std::array<double, 6> ez = {0.0, 0.0, -1.2, 0.0, 2.0, 0.0};
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(my[i], ey[i], kTol) << "x " << x[i];
    EXPECT_NEAR(mz[i], ez[i], kTol) << "x " << x[i];
  }
}

TEST(LateralNodeLoadsTest, SoilMovementCoincidentRowsGiveTheMeanTimesTheScale) {
  const std::vector<SoilMovementPoint> table = {{100.0, 1.0, 3.0}, {100.0 + 1.0e-6, 3.0, 5.0}};
  const std::array<double, 1> x = {100.0 + 0.5e-6};
  std::array<double, 1> my{};
  std::array<double, 1> mz{};
  SoilMovementAtNodes(table, 0.5, x, 0.0, my, mz);
  EXPECT_NEAR(my[0], 1.0, kTol);
  EXPECT_NEAR(mz[0], 2.0, kTol);
}

}  // namespace
}  // namespace quarl
