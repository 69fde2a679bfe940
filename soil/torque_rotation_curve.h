#pragma once
// The pile-head torque-rotation curve, generated like the load-settlement curve.
//
// The side-transfer curves are the nodes' t-z curves read at the movement of the pile
// surface r theta (r = b / 2); each segment passes the torque t x pi b ds x r to the one
// above and twists by (T_b + dT / 2) ds / GJ. The tip carries no torque. Nine tip
// rotations per run, two runs (pull-out side and push side, which mirror each other),
// assembled into 19 points as in soil/load_settlement_curve.h.
//
// A section whose GJ is 1.0e-6 or less cannot carry torque: the walk then gives a head
// torque of 0 and a head rotation equal to the tip rotation (see WalkPileSegments), so
// the curve stays finite. Pure functions; no I/O.

#include <span>

#include "core/error_code.h"
#include "soil/load_settlement_curve.h"
#include "soil/qw_curve.h"
#include "soil/segment_walk.h"

namespace quarl {

// A GJ the generation reports as zero.
inline constexpr double kZeroTorsionalRigidity = 1.0e-6;

// The nine tip rotations in radians: w / r for w = 0.0001, 0.001, 0.005, 0.01, 0.05,
// 0.1, 0.5, 1.0 and 2.0 in (in metres, x 0.0254, in SI); r = b / 2.
RunMovements TorqueRotationTipRotations(int units_system, double b);

// The tip check: a driven pile on a cohesive or rock tip (criteria 1, 2, 3, 6, 10, 13,
// 14 after the stiff-clay rule of TipCriterion) needs e50 and a tip load (9 c A; for
// criterion 6 the tip resistance x A, or 9 c A when that is below 1.0e-10). Sets status
// 34 (error::kTorqueE50Zero) when |e50| < 1.0e-14, else 35 (error::kTorqueCohesionZero)
// when |tip load| < 1.0e-14. Other tips pass. Returns at once when status is non-zero.
void CheckTorsionTip(const QwTipSoil& tip, ErrorCode& status);

// One torque-rotation run: the walk at each tip rotation with no tip torque.
RunPoints RunTorqueRotation(const SideTransferNodes& nodes, const WalkSegments& segments,
                            const RunMovements& tip_rotations, std::span<WalkState> profiles,
                            ErrorCode& status);

}  // namespace quarl
