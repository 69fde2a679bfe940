#include "pile/distributed_load_at_nodes.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace quarl {

void DistributedLoadAtNodes(const DistributedLoadSet& set, double factor,
                            std::span<const double> node_depth, std::span<double> load) {
  assert(load.size() == node_depth.size());
  const auto& pts = set.points;
  for (std::size_t n = 0; n < node_depth.size(); ++n) {
    load[n] = 0.0;
    if (pts.empty()) continue;
    const double d = node_depth[n];
    if (d < pts.front().depth || d > pts.back().depth) continue;
    if (pts.size() == 1) {
      load[n] = pts.front().load * factor;
      continue;
    }
    std::size_t k = 1;
    while (k + 1 < pts.size() && d > pts[k].depth) ++k;
    const DistributedLoadPoint& a = pts[k - 1];
    const DistributedLoadPoint& b = pts[k];
    const double span = b.depth - a.depth;
    const double w = std::abs(span) < kCoincidentDepth
                         ? 0.5 * (a.load + b.load)
                         : a.load + (b.load - a.load) * (d - a.depth) / span;
    load[n] = w * factor;
  }
}

}  // namespace quarl
