#pragma once
// Distributed loads on the piles: the per-case references and the sets of
// distributed load they name.

#include <cstdint>
#include <vector>

namespace quarl {

inline constexpr int kMaxDistributedLoadSets = 2500;
inline constexpr int kMaxPointsPerSet = 100;

// One distributed load of a load case: which piles, and the sets along local y and z.
struct DistributedLoad {
  std::int32_t leading = 0;  // read and not used
  std::int32_t axis = 1;     // 1 global, otherwise local
  std::int32_t first_pile = 0;
  std::int32_t last_pile = 0;
  std::int32_t pile_step = 0;
  std::int32_t set_y = 0;  // number of a DistributedLoadSet
  double factor_y = 0.0;
  std::int32_t set_z = 0;
  double factor_z = 0.0;
  std::int32_t input_line = 0;  // line of the input data file that holds the record (messages)

  bool is_global() const { return axis == 1; }
};

struct DistributedLoadPoint {
  double depth = 0.0;  // long length: input ft or m, internal after conversion
  double load = 0.0;   // as read
};

struct DistributedLoadSet {
  std::vector<DistributedLoadPoint> points;
};

}  // namespace quarl
