#pragma once
// The walk along the pile segments from the tip to the head, by the assumed tip movement
// method: given the force (torque) and movement (rotation) at the tip, each segment
// takes side transfer from the t-z curves at its midpoint movement, shortens (twists)
// elastically, and hands its top force and movement to the segment above.
//
// For a segment of length ds with bottom force Q_b and bottom movement w_b, starting from
// the midpoint movement w_m = w_b:
//   t      = side transfer of the nodes bracketing the midpoint, read at scale x w_m
//   dQ     = t x transfer_factor
//   w_top  = w_b + (Q_b + dQ / 2) ds / R
//   w_m'   = w_b + (0.5 (Q_b + Q_top) + Q_b) x 0.25 ds / R
// repeated with w_m = w_m' while |w_m' - w_m| exceeds the tolerance. R is the rigidity
// (AE axially, GJ in torsion). Axially scale = 1 and transfer_factor = pi b ds; in
// torsion the walk variable is the twist, scale = r and transfer_factor = pi b ds r.
//
// Pure functions; no I/O and no allocation.

#include <span>

#include "core/error_code.h"
#include "core/pile_results.h"
#include "soil/tz_curves.h"

namespace quarl {

// Node capacity of a pile: at most kMaxPileIncrements segments and one node more.
inline constexpr int kMaxPileSegments = kMaxPileIncrements;
inline constexpr int kMaxPileCurveNodes = kMaxPileSegments + 1;
// Passes of one segment before the walk gives up with error::kAxialForceConvergence.
inline constexpr int kSegmentPassLimit = 200;
// A rigidity at or below this value cannot carry force (torque) along the pile.
inline constexpr double kMinSegmentRigidity = 1.0e-6;
// The circle constant of the side area of a segment.
inline constexpr double kPerimeterPi = 3.1416;

// The side-transfer curves of a pile: one per node, at increasing depths.
struct SideTransferNodes {
  std::span<const double> depth;     // node depth, node 1 (head) first, increasing
  std::span<const TzCurve> curves;   // same length as depth
};

// t at a depth for a movement: each of the two nodes bracketing the depth read at the
// movement, interpolated linearly in depth; 0 above the first node; the last node's
// curve below the last node.
double SideTransferAt(const SideTransferNodes& nodes, double depth, double movement);

// The segments of a pile, top segment first (segment i lies between nodes i and i + 1).
struct WalkSegments {
  double length = 0.0;                       // ds, along the pile
  std::span<const double> midpoint;          // midpoint depth of each segment
  std::span<const double> transfer_factor;   // force (torque) per unit side transfer
  std::span<const double> rigidity;          // AE (GJ) at the midpoint
  double movement_scale = 1.0;               // soil movement per unit walk variable
  double tolerance = 1.0e-4;                 // on the midpoint movement (walk variable)
};

// Force (torque) and movement (rotation) at a node.
struct WalkState {
  double value = 0.0;
  double movement = 0.0;
};

struct WalkResult {
  double top_value = 0.0;
  double top_movement = 0.0;
  // False when a segment's rigidity is at or below kMinSegmentRigidity: the pile then
  // carries nothing to the head (top value 0, top movement = tip movement).
  bool carried = true;
};

// Walks the segments from the tip up. `profile`, when not empty, receives the state of
// every node (size = segments + 1, head first). A segment that does not settle within
// kSegmentPassLimit passes sets status to error::kAxialForceConvergence and ends the
// walk. Returns at once when status is non-zero on entry.
WalkResult WalkPileSegments(const SideTransferNodes& nodes, const WalkSegments& segments,
                            WalkState tip, std::span<WalkState> profile, ErrorCode& status);

}  // namespace quarl
