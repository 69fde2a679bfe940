#pragma once
// Distributed lateral load of a pile at its nodes.

#include <span>

#include "core/distributed_load.h"

namespace quarl {

// Rows of a set whose depths differ by less than this are treated as one depth.
inline constexpr double kCoincidentDepth = 1.0e-5;

// Load per unit length at every node from one set of distributed load, times `factor`.
//   node_depth: depth of each node below the pile head (internal length), any count.
//   load: same count; 0 where the depth lies above the set's first depth or below its
//     last depth, otherwise linear interpolation between the bracketing rows (the mean
//     of the two when their depths coincide).
// The set's rows are in increasing depth.
void DistributedLoadAtNodes(const DistributedLoadSet& set, double factor,
                            std::span<const double> node_depth, std::span<double> load);

}  // namespace quarl
