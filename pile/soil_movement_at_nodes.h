#pragma once
// Free-field soil movement of a pile at its nodes.

#include <span>

#include "core/soil_movement.h"

namespace quarl {

// Table rows whose depths differ by less than this are treated as one depth.
inline constexpr double kCoincidentMovementDepth = 1.0e-5;

// Free-field movement in the two bending planes at every node, times `scale`.
//   points: the soil movement profile, rows in increasing depth (X coordinates,
//     internal length, X positive downward).
//   node_x: X of each node; ground_x: X of the ground surface at the pile (head X plus
//     the group's ground depth).
//   movement_y, movement_z: same count as node_x; 0 for a node above the ground or
//     outside the depth range of the table, otherwise interpolated linearly between
//     the two rows around the node's X (the mean of the two when their depths
//     coincide).
void SoilMovementAtNodes(std::span<const SoilMovementPoint> points, double scale,
                         std::span<const double> node_x, double ground_x,
                         std::span<double> movement_y, std::span<double> movement_z);

}  // namespace quarl
