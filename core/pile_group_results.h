#pragma once
// What the output passes of the pile analysis store for one pile group, and what the
// result writers read: the pile-top displacements and forces, the node results along
// the pile and the equivalent stiffnesses.

#include <array>

#include "core/pile_results.h"

namespace quarl {

// Pile-top displacements and forces of one pile group, internal units. Global
// components: along X, Y, Z, then rotations (moments) about X, Y, Z. Local components:
// along the pile axis x, lateral y, lateral z, then about x, y, z (forces: axial,
// lateral y, lateral z, moments about x, y, z). Forces are the reactions of the pile at
// its head, in the sign the reports print.
struct PileTopResults {
  std::array<double, 6> global_displacement{};
  std::array<double, 6> local_displacement{};
  std::array<double, 6> global_force{};
  std::array<double, 6> local_force{};
};

// One pile group's slot of the results table. The results pass fills `top` and
// `nodes` (the pile-top stress the reports print is nodes.max_stress); the
// equivalent-stiffness pass fills `equivalent`.
struct PileGroupResults {
  PileTopResults top;
  PileNodeResults nodes;
  PileEquivalentStiffness equivalent;
};

}  // namespace quarl
