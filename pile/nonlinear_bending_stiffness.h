#pragma once
// Bending stiffness of a pile from moment-curvature curves.
//
// A nonlinear section carries a moment-curvature set per bending plane: curves of
// (curvature, moment) points, each holding at one axial force. The secant stiffness
// EI = M(phi) / phi is read at the current curvature of each node and interpolated
// linearly in the axial force between the two curves that bracket the node's force.

#include <span>

#include "core/moment_curvature.h"
#include "pile/lateral_node_slots.h"

namespace quarl {

// Curvatures below this count as zero (the secant of the first segment is used).
inline constexpr double kZeroCurvature = 1.0e-15;

// Secant EI of one curve at curvature phi >= 0: the first-segment value M1 / phi1 up
// to the first point, M(phi) / phi with M interpolated linearly between the bracketing
// points beyond it, and M_last / phi past the last point (the moment stays at its last
// value). Points with zero curvature at the start of the curve (an origin point) are
// skipped. A curve without a point of positive curvature gives 0.
double SecantBendingStiffness(const MomentCurvatureCurve& curve, double phi);

// Secant EI of a set at curvature phi and axial force q. Between the axial forces of
// two consecutive curves the EI is interpolated linearly in q; outside every such
// interval the curve whose axial force is nearest to q is used. An empty set gives 0.
double SecantBendingStiffness(const MomentCurvatureSet& set, double axial_force, double phi);

// One bending plane. For every real slot i = 4 .. N + 4 the curvature
// phi = |y(i-1) - 2 y(i) + y(i+1)| / h^2 is formed (centred at the slot, as the moment
// M(i) = -R(i) (y(i-1) - 2 y(i) + y(i+1)) / h^2 is, so that phi = |M| / EI), and when
// set_number(i) > 0 the EI of that merged set (sets[set_number - 1]) at phi and at the
// slot's axial force replaces ei(i); slots without a set take elastic_ei(i). Slots
// outside 4 .. N + 4 are left as they are.
//   y: deflections of the plane (slots 3 .. N + 5 are read: the fictitious slots next
//     to the head and the tip are part of the solution).
//   axial_force: axial force per slot, compression positive.
void NonlinearBendingStiffness(int increments, double increment_length, const SlotArray& y,
                               const SlotArray& elastic_ei, const SlotIndexArray& set_number,
                               const SlotArray& axial_force,
                               std::span<const MomentCurvatureSet> sets, SlotArray& ei);

}  // namespace quarl
