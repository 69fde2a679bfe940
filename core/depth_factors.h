#pragma once
// Reduction factors along depth (TABLE J1): sets of (depth, p-factor, y-factor) points.
// A pile group selects its set in the R-F-L SET column of TABLE D.

#include <cstdint>
#include <vector>

namespace quarl {

struct DepthFactorPoint {
  double depth = 0.0;     // long length as read, internal after conversion
  double p_factor = 1.0;  // dimensionless
  double y_factor = 1.0;
};

struct ReductionFactorSet {
  static constexpr int kMaxPoints = 50;
  std::int32_t identifier = 0;  // read and not used
  std::vector<DepthFactorPoint> points;
};

struct DepthFactorTable {
  static constexpr int kMaxSets = 100;
  std::vector<ReductionFactorSet> sets;  // set n at index n - 1
};

}  // namespace quarl
