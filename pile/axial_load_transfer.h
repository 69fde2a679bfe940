#pragma once
// The axial response of a pile along its length for a prescribed head displacement, by
// the assumed tip movement method on the pile's generated load-settlement curve.
//
// The generated curve gives, for each of its points, the head movement K_k and the tip
// movement R_k it was made from (K increasing). For a head displacement d the tip
// movement w is sought whose segment walk (soil/segment_walk.h) ends at the head with
// movement d:
//   - d outside the curve (d < K_1 or d > K_N): one evaluation at R_1 (R_N), no iteration;
//   - otherwise w starts on the bracketing segment of the curve; each evaluation makes
//     three walks at |w| - delta, |w| + delta and |w| (delta = 1.0e-6, or |w| / 2 for
//     smaller |w|), the first two giving the slope of head movement over tip movement
//     for a secant correction of w; a correction outside the current bracket is
//     replaced by linear interpolation between the bracket's ends; the bracket shrinks
//     with every evaluation;
//   - convergence: |d - h| / |d| <= 1.0e-4 (1.0e-3 from the 11th correction on), or
//     |d - h| <= 1.0e-4 when |d| < 1.0e-14; more than 25 corrections give up.
// The node arrays receive the movement and the axial force of every node of the last
// walk at slots 4 (head) to N + 4 (tip); for a tip movement w <= 0 (pull-out) the walk
// runs on |w| and every stored value and the head movement are negated. Nothing is
// allocated.

#include <cstdint>
#include <span>

#include "core/error_code.h"
#include "core/user_curves.h"
#include "pile/lateral_node_slots.h"
#include "soil/qw_curve.h"
#include "soil/segment_walk.h"

namespace quarl {

// pile_status of a pile whose axial load transfer did not converge.
inline constexpr std::int32_t kPileStatusAxialTransfer = 4;
inline constexpr int kMaxAxialTransferCorrections = 25;

struct AxialTransferInput {
  int increments = 0;                           // N segments, N + 1 nodes
  SideTransferNodes nodes;                      // t-z curves of the nodes
  WalkSegments segments;                        // the axial segments
  const QwCurve* tip_curve = nullptr;           // Q-w curve of the tip (pull-out area for d < 0)
  std::span<const UserHeadCurvePoint> head;     // (top load, K_k), K increasing
  std::span<const UserHeadCurvePoint> tip;      // (tip load, R_k), same count
};

struct AxialTransferResult {
  double head_movement = 0.0;  // h of the last walk (signed)
  double tip_movement = 0.0;   // w of the last walk (signed)
  int corrections = 0;
  bool converged = false;
  // More than kMaxAxialTransferCorrections corrections: the pile's status becomes
  // kPileStatusAxialTransfer; the arrays hold the last walk.
  bool gave_up = false;
};

// `walk` is the caller's scratch for the walk profile, at least N + 1 entries.
// A segment walk that does not settle sets status (error::kAxialForceConvergence).
// Returns at once when status is non-zero on entry.
AxialTransferResult AxialLoadTransfer(const AxialTransferInput& in, double d,
                                      SlotArray& displacement, SlotArray& force,
                                      std::span<WalkState> walk, ErrorCode& status);

}  // namespace quarl
