#pragma once
// The soil profile: the soil layers turned into a depth table of points (two per layer,
// top and bottom) that the soil evaluators read. Built once after input.
//
// Point 2m-1 (index 2m-2) is the top and point 2m (index 2m-1) the bottom of layer m.
// X increases downward, internal length unit. Friction angles are in radians.

#include <cstdint>
#include <vector>

namespace quarl {

struct SoilProfile {
  // Per layer (index m - 1).
  std::vector<double> layer_top;
  std::vector<double> layer_bottom;
  std::vector<std::int32_t> layer_criterion;

  // Per point (index 0 .. point_count() - 1).
  std::vector<double> x;
  std::vector<double> unit_weight;
  std::vector<double> strength;
  std::vector<double> friction_angle;  // radians
  std::vector<double> subgrade_modulus;
  std::vector<double> rock_modulus;
  std::vector<double> strain;          // e50; krm for weak rock
  std::vector<double> j_factor;        // J; RQD for weak rock
  std::vector<double> side_friction;
  std::vector<double> tip_resistance;
  // The unit-weight table's own copy of the coordinates.
  std::vector<double> unit_weight_x;

  int layer_count() const { return static_cast<int>(layer_top.size()); }
  int point_count() const { return static_cast<int>(x.size()); }
  // X of the top of the soil (top of layer 1); 0 without layers.
  double soil_top() const { return x.empty() ? 0.0 : x.front(); }
};

}  // namespace quarl
