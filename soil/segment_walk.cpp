#include "soil/segment_walk.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace quarl {

double SideTransferAt(const SideTransferNodes& nodes, double depth, double movement) {
  assert(nodes.depth.size() == nodes.curves.size());
  const std::size_t count = nodes.depth.size();
  if (count == 0 || depth < nodes.depth[0]) return 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    if (depth > nodes.depth[k]) continue;
    const double t_k = TzTransferAt(nodes.curves[k], movement);
    if (k == 0) return t_k;
    const double span = nodes.depth[k] - nodes.depth[k - 1];
    const double t_above = TzTransferAt(nodes.curves[k - 1], movement);
    if (span <= 0.0) return t_k;
    return t_above + (depth - nodes.depth[k - 1]) * (t_k - t_above) / span;
  }
  return TzTransferAt(nodes.curves[count - 1], movement);
}

WalkResult WalkPileSegments(const SideTransferNodes& nodes, const WalkSegments& segments,
                            WalkState tip, std::span<WalkState> profile, ErrorCode& status) {
  if (status != 0) return {};
  const std::size_t n = segments.midpoint.size();
  assert(segments.transfer_factor.size() == n && segments.rigidity.size() == n);
  assert(profile.empty() || profile.size() == n + 1);

  for (std::size_t i = 0; i < n; ++i) {
    if (!(segments.rigidity[i] > kMinSegmentRigidity)) {
      for (WalkState& s : profile) s = {0.0, tip.movement};
      if (!profile.empty()) profile[n] = tip;
      return {0.0, tip.movement, false};
    }
  }

  const double ds = segments.length;
  double q_b = tip.value;
  double w_b = tip.movement;
  if (!profile.empty()) profile[n] = tip;
  for (std::size_t i = n; i-- > 0;) {
    const double compliance = ds / segments.rigidity[i];
    double w_m = w_b;
    double q_top = q_b;
    double w_top = w_b;
    bool settled = false;
    for (int pass = 0; pass < kSegmentPassLimit; ++pass) {
      const double t =
          SideTransferAt(nodes, segments.midpoint[i], segments.movement_scale * w_m);
      const double dq = t * segments.transfer_factor[i];
      q_top = q_b + dq;
      w_top = w_b + (q_b + 0.5 * dq) * compliance;
      const double w_next = w_b + (0.5 * (q_b + q_top) + q_b) * 0.25 * compliance;
      // A NaN difference never settles and ends at the pass limit.
      if (std::abs(w_next - w_m) <= segments.tolerance) {
        settled = true;
        break;
      }
      w_m = w_next;
    }
    if (!settled) {
      status = error::kAxialForceConvergence;
      return {};
    }
    q_b = q_top;
    w_b = w_top;
    if (!profile.empty()) profile[i] = {q_b, w_b};
  }
  return {q_b, w_b, true};
}

}  // namespace quarl
