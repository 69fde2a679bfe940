#include "soil/load_settlement_curve.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace quarl {

namespace {
constexpr int kSI = 2;
constexpr double kMetresPerInch = 0.0254;
constexpr RunMovements kTipMovementsInches = {0.0001, 0.001, 0.005, 0.01, 0.05,
                                              0.1,    0.5,   1.0,   2.0};
}  // namespace

RunMovements LoadSettlementTipMovements(int units_system, double b) {
  RunMovements w = kTipMovementsInches;
  if (units_system == kSI) {
    for (double& v : w) v *= kMetresPerInch;
  }
  w.back() = std::max(0.05 * b, w.back());
  return w;
}

RunPoints RunHeadCurve(const SideTransferNodes& nodes, const WalkSegments& segments,
                       const RunMovements& tip_movements, const RunMovements& tip_values,
                       std::span<WalkState> profiles, ErrorCode& status) {
  RunPoints points{};
  if (status != 0) return points;
  const std::size_t block = segments.midpoint.size() + 1;
  assert(profiles.empty() || profiles.size() == block * kHeadCurveRunPoints);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const WalkState tip{tip_values[k], tip_movements[k]};
    std::span<WalkState> profile =
        profiles.empty() ? profiles : profiles.subspan(k * block, block);
    const WalkResult top = WalkPileSegments(nodes, segments, tip, profile, status);
    if (status != 0) return points;
    points[k] = {top.top_value, top.top_movement, tip.movement, tip.value};
  }
  return points;
}

RunPoints RunLoadSettlement(const SideTransferNodes& nodes, const WalkSegments& segments,
                            const QwCurve& qw, const RunMovements& tip_movements,
                            std::span<WalkState> profiles, ErrorCode& status) {
  RunMovements tip_loads{};
  for (std::size_t k = 0; k < tip_loads.size(); ++k) {
    tip_loads[k] = QwLoadAt(qw, tip_movements[k]);
  }
  return RunHeadCurve(nodes, segments, tip_movements, tip_loads, profiles, status);
}

GeneratedHeadCurve AssembleHeadCurve(const RunPoints& pull_out, const RunPoints& push) {
  GeneratedHeadCurve c;
  c.built = true;
  c.head.points.resize(GeneratedHeadCurve::kPointCount);
  c.tip.resize(GeneratedHeadCurve::kPointCount);
  auto put = [&c](std::size_t i, const HeadCurvePoint& p, double sign) {
    c.head.points[i] = {sign * p.top_value, sign * p.top_movement};
    c.tip[i] = {sign * p.tip_value, sign * p.tip_movement};
  };
  const std::size_t n = pull_out.size();
  for (std::size_t k = 0; k < n; ++k) {
    put(n - 1 - k, pull_out[k], -1.0);
    put(n + 1 + k, push[k], 1.0);
  }
  put(n, HeadCurvePoint{}, 1.0);
  return c;
}

}  // namespace quarl
