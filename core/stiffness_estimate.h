#pragma once
// The foundation stiffness that the estimation of the current load case found, kept as
// data for the writers of results (the text reports print the same numbers). Reset by
// the load case driver before every case and combination; filled by the estimation of a
// load case with a stiffness option.
//
// Matrices hold ndof x ndof entries in their leading block (row-major, stride 6), in
// internal units: force (moment) on the cap per unit displacement (rotation) of the cap
// at the origin. ndof is 6 in a space analysis (X, Y, Z, rotations about X, Y, Z) and 3
// in a plane one (vertical, horizontal, rotation about Z).

#include <array>
#include <cstdint>
#include <vector>

namespace quarl {

struct EstimatedStiffnessLevel {
  std::int32_t level = 0;     // 1-based
  double factor = 0.0;        // the level's value
  // false: no matrix (the level's analyses failed in the level method, or its
  // flexibility matrix is singular in the flexibility method)
  bool estimated = false;
  std::array<double, 36> stiffness{};
  // Flexibility method: the DOFs without an estimate (no applied force or no
  // convergence), whose diagonal is printed as 1.0.
  std::array<bool, 6> not_estimated{};
  // Level method: the load of the accepted analysis and the cap displacement it gave.
  std::array<double, 6> load{};
  std::array<double, 6> displacement{};
};

struct StiffnessEstimate {
  // 0 none; 1 flexibility method; 2 level method by total load; 3 level method by
  // target deflection.
  std::int32_t method = 0;
  std::int32_t ndof = 0;
  bool diagonal_only = false;  // flexibility method with the diagonal coefficients only
  std::vector<EstimatedStiffnessLevel> levels;
};

}  // namespace quarl
