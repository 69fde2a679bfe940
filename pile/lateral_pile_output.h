#pragma once
// The output passes of the laterally loaded pile solver: stresses along the pile, the
// node results of the results pass and the equivalent stiffnesses of the
// equivalent-stiffness pass, stored into the pile group's result records.

#include <array>
#include <cstdint>

#include "core/pile_results.h"
#include "pile/lateral_node_slots.h"
#include "pile/lateral_pile_solver.h"

namespace quarl {

// Below this magnitude a deflection, displacement or area counts as zero.
inline constexpr double kZeroMagnitude = 1.0e-14;

// The section at a node slot, as the stresses and demand/capacity ratios need it.
struct SlotSection {
  double area = 0.0;
  double diameter = 0.0;     // round sections: the equivalent diameter
  double width = 0.0;        // other shapes: external width, extent along local z
  double depth = 0.0;        // other shapes: external depth, extent along local y
  double inertia_z = 0.0;    // bending in plane y
  double inertia_y = 0.0;    // bending in plane z
  // Design capacities: the nominal capacity times the strength reduction factor of the
  // case (1 for a load case, the combination's bending and shear factors).
  double moment_capacity = 0.0;  // phi_b Mn
  double shear_capacity = 0.0;   // phi_v Vn
  std::int32_t shape_code = 0;   // below 2: round
  bool nonlinear = false;        // nonlinear section: no elastic bending stress
};

using SlotSections = std::array<SlotSection, kPileNodeSlots + 1>;

struct NodeStress {
  double total = 0.0;  // |Q| / area + bending term, force per area
};

// Stresses at one node. moment_y: plane y (about local z); moment_z: plane z. A round
// section (shape code below 2) combines M d / 2I of the two planes as a vector; other
// shapes add |My depth / 2Iz| and |Mz width / 2Iy| with the section's external depth
// and width; a nonlinear section has no bending term. (No shear stress is formed: the
// sections carry no shear area and no report prints one.)
NodeStress StressAtNode(const SlotSection& section, double axial_force, double moment_y,
                        double moment_z);

// Results pass: the 25 quantities at slots 4 .. N + 4 of the closed solution.
//   axial_displacement: local x displacement per slot (from the axial analysis).
//   local_to_global: rows = global X, Y, Z; columns = local x, y, z.
// Deflections, slopes, moments, shears and reactions are stored in the solver's local
// sign convention; the secant soil modulus is the one of the last solution.
void StoreNodeResults(const LateralPileInput& input, const LateralPileProfile& profile,
                      const SlotSections& sections, const SlotArray& axial_displacement,
                      const std::array<std::array<double, 3>, 3>& local_to_global,
                      PileNodeResults& out);

// Equivalent-stiffness pass. Axial stiffness = axial force / axial displacement, or
// `initial_ls_slope` when |axial displacement| <= kZeroMagnitude; torsional stiffness
// likewise with the twist and `initial_tr_slope`. Along the pile the distance from the
// head and the secant soil modulus of the last solution, which both bending planes
// share (it is read at the resultant deflection of the node).
void StoreEquivalentStiffness(int increments, double increment_length,
                              const LateralPileProfile& profile, double axial_force,
                              double axial_displacement, double initial_ls_slope, double torque,
                              double twist, double initial_tr_slope,
                              PileEquivalentStiffness& out);

}  // namespace quarl
