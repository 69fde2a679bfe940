#pragma once
// The pile-head load-settlement curve by the assumed tip movement method.
//
// For each of nine tip movements the tip load is read from the Q-w curve and the pile
// is walked from the tip to the head (soil/segment_walk.h); the head load and head
// movement make one point. The generation runs twice: the pull-out side with the tip
// area 1.0e-4 (the tip carries practically nothing) and the push side with the tip
// section's area. The 19-point curve holds the pull-out points negated in reverse order
// (points 1 to 9), the origin (point 10) and the push points (11 to 19).
//
// The same assembly serves the torque-rotation curve (soil/torque_rotation_curve.h).
// Pure functions; no I/O.

#include <array>
#include <span>

#include "core/error_code.h"
#include "core/generated_head_curves.h"
#include "soil/qw_curve.h"
#include "soil/segment_walk.h"

namespace quarl {

inline constexpr int kHeadCurveRunPoints = GeneratedHeadCurve::kRunPoints;

using RunMovements = std::array<double, kHeadCurveRunPoints>;

// One generated point: head and tip values (force or torque) and movements (or rotations).
struct HeadCurvePoint {
  double top_value = 0.0;
  double top_movement = 0.0;
  double tip_movement = 0.0;
  double tip_value = 0.0;
};

using RunPoints = std::array<HeadCurvePoint, kHeadCurveRunPoints>;

// The nine tip movements, internal length: 0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5,
// 1.0 in and max(0.05 b, 2.0 in); in SI each converted to metres (the ninth is
// max(0.05 b, 0.0508 m)). b: pile width, internal length.
RunMovements LoadSettlementTipMovements(int units_system, double b);

// One run: for each tip movement w_t (with its tip value v_t) the walk from the tip up.
// `profiles`, when not empty, receives the node states of every walk: 9 blocks of
// segments + 1 states, head first within a block. Status as WalkPileSegments.
RunPoints RunHeadCurve(const SideTransferNodes& nodes, const WalkSegments& segments,
                       const RunMovements& tip_movements, const RunMovements& tip_values,
                       std::span<WalkState> profiles, ErrorCode& status);

// One load-settlement run: the tip loads from the Q-w curve at the tip movements.
RunPoints RunLoadSettlement(const SideTransferNodes& nodes, const WalkSegments& segments,
                            const QwCurve& qw, const RunMovements& tip_movements,
                            std::span<WalkState> profiles, ErrorCode& status);

// The 19-point curve from the pull-out run and the push run.
GeneratedHeadCurve AssembleHeadCurve(const RunPoints& pull_out, const RunPoints& push);

}  // namespace quarl
