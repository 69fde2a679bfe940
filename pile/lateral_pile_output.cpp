#include "pile/lateral_pile_output.h"

#include <algorithm>
#include <cmath>

namespace quarl {

NodeStress StressAtNode(const SlotSection& section, double axial_force, double moment_y,
                        double moment_z) {
  NodeStress s;
  double bending = 0.0;
  if (!section.nonlinear) {
    if (section.shape_code < 2) {
      const double sy = section.inertia_z != 0.0
                            ? moment_y * section.diameter / (2.0 * section.inertia_z) : 0.0;
      const double sz = section.inertia_y != 0.0
                            ? moment_z * section.diameter / (2.0 * section.inertia_y) : 0.0;
      bending = std::hypot(sy, sz);
    } else {
      const double sy = section.inertia_z != 0.0
                            ? moment_y * section.depth / (2.0 * section.inertia_z) : 0.0;
      const double sz = section.inertia_y != 0.0
                            ? moment_z * section.width / (2.0 * section.inertia_y) : 0.0;
      bending = std::abs(sy) + std::abs(sz);
    }
  }
  const double axial = section.area != 0.0 ? std::abs(axial_force) / section.area : 0.0;
  s.total = axial + bending;
  return s;
}

void StoreNodeResults(const LateralPileInput& input, const LateralPileProfile& profile,
                      const SlotSections& sections, const SlotArray& axial_displacement,
                      const std::array<std::array<double, 3>, 3>& local_to_global,
                      PileNodeResults& out) {
  namespace q = pile_quantity;
  const int n = input.increments;
  out.increments = n;
  out.increment_length = input.increment_length;
  out.max_stress = 0.0;
  for (auto& column : out.quantity) column.fill(0.0);
  out.slope_y.fill(0.0);
  out.slope_z.fill(0.0);
  out.secant_modulus.fill(0.0);
  const LateralPlaneProfile& py = profile.y;
  const LateralPlaneProfile& pz = profile.z;
  for (int i = kPileHeadSlot; i <= TipSlot(n); ++i) {
    auto set = [&](int column, double value) { out.quantity[column][i] = value; };
    const std::array<double, 3> local = {axial_displacement[i], py.deflection[i],
                                         pz.deflection[i]};
    std::array<double, 3> global{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) global[r] += local_to_global[r][c] * local[c];
    }
    const double axial_force = input.plane_y.axial_force[i];
    const NodeStress stress = StressAtNode(sections[i], axial_force, py.moment[i], pz.moment[i]);
    const double moment = std::hypot(py.moment[i], pz.moment[i]);
    const double shear = std::hypot(py.shear[i], pz.shear[i]);
    set(q::kAxialDisplacement, local[0]);
    set(q::kDeflectionY, local[1]);
    set(q::kDeflectionZ, local[2]);
    set(q::kDeflectionYZ, std::hypot(local[1], local[2]));
    set(q::kGlobalX, global[0]);
    set(q::kGlobalY, global[1]);
    set(q::kGlobalZ, global[2]);
    set(q::kGlobalYZ, std::hypot(global[1], global[2]));
    set(q::kMomentZ, py.moment[i]);
    set(q::kMomentY, pz.moment[i]);
    set(q::kMomentYZ, moment);
    set(q::kShearY, py.shear[i]);
    set(q::kShearZ, pz.shear[i]);
    set(q::kShearYZ, shear);
    set(q::kReactionY, py.reaction[i]);
    set(q::kReactionZ, pz.reaction[i]);
    set(q::kReactionYZ, std::hypot(py.reaction[i], pz.reaction[i]));
    set(q::kAxialForce, axial_force);
    set(q::kTotalStress, stress.total);
    set(q::kStiffnessZ, py.bending_stiffness[i]);
    set(q::kStiffnessY, pz.bending_stiffness[i]);
    set(q::kDistributedLoadY, input.plane_y.distributed_load[i]);
    set(q::kDistributedLoadZ, input.plane_z.distributed_load[i]);
    const SlotSection& sec = sections[i];
    set(q::kMomentRatio, sec.moment_capacity > kZeroMagnitude ? moment / sec.moment_capacity : 0.0);
    set(q::kShearRatio, sec.shear_capacity > kZeroMagnitude ? shear / sec.shear_capacity : 0.0);
    out.slope_y[i] = py.slope[i];
    out.slope_z[i] = pz.slope[i];
    out.secant_modulus[i] = profile.secant_modulus[i];
    out.max_stress = std::max(out.max_stress, stress.total);
  }
}

void StoreEquivalentStiffness(int increments, double increment_length,
                              const LateralPileProfile& profile, double axial_force,
                              double axial_displacement, double initial_ls_slope, double torque,
                              double twist, double initial_tr_slope,
                              PileEquivalentStiffness& out) {
  out.increments = increments;
  out.increment_length = increment_length;
  out.axial_force = axial_force;
  out.axial_stiffness = std::abs(axial_displacement) <= kZeroMagnitude
                            ? initial_ls_slope : axial_force / axial_displacement;
  out.torsional_stiffness = std::abs(twist) <= kZeroMagnitude ? initial_tr_slope : torque / twist;
  out.distance.fill(0.0);
  out.secant_modulus.fill(0.0);
  for (int i = kPileHeadSlot; i <= TipSlot(increments); ++i) {
    out.distance[i] = (i - kPileHeadSlot) * increment_length;
    // The modulus both bending planes share (read at the resultant deflection), so a
    // node that does not deflect in plane y still has its lateral stiffness.
    out.secant_modulus[i] = profile.secant_modulus[i];
  }
}

}  // namespace quarl
