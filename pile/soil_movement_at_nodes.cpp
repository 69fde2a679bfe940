#include "pile/soil_movement_at_nodes.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace quarl {

void SoilMovementAtNodes(std::span<const SoilMovementPoint> points, double scale,
                         std::span<const double> node_x, double ground_x,
                         std::span<double> movement_y, std::span<double> movement_z) {
  assert(movement_y.size() == node_x.size() && movement_z.size() == node_x.size());
  for (std::size_t n = 0; n < node_x.size(); ++n) {
    movement_y[n] = 0.0;
    movement_z[n] = 0.0;
    const double x = node_x[n];
    if (points.empty() || x < ground_x) continue;
    if (x < points.front().depth || x > points.back().depth) continue;
    if (points.size() == 1) {
      movement_y[n] = points.front().movement_y * scale;
      movement_z[n] = points.front().movement_z * scale;
      continue;
    }
    std::size_t k = 1;
    while (k + 1 < points.size() && x > points[k].depth) ++k;
    const SoilMovementPoint& a = points[k - 1];
    const SoilMovementPoint& b = points[k];
    const double span = b.depth - a.depth;
    if (std::abs(span) < kCoincidentMovementDepth) {
      movement_y[n] = 0.5 * (a.movement_y + b.movement_y) * scale;
      movement_z[n] = 0.5 * (a.movement_z + b.movement_z) * scale;
    } else {
      const double t = (x - a.depth) / span;
      movement_y[n] = (a.movement_y + (b.movement_y - a.movement_y) * t) * scale;
      movement_z[n] = (a.movement_z + (b.movement_z - a.movement_z) * t) * scale;
    }
  }
}

}  // namespace quarl
