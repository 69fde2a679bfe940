#include "soil/printed_py_curve.h"

#include <algorithm>
#include <cstddef>
#include <variant>

#include "soil/soil_profile_eval.h"
#include "soil/user_py_curves.h"

namespace quarl {
namespace {

// The largest deflection of the input curves around a node: the scale of their default
// abscissae.
double LargestDeflection(const UserCurvesAtNode& at) {
  double y = 0.0;
  for (const UserPyCurve* curve : {at.upper, at.lower}) {
    if (curve == nullptr) continue;
    for (const PyPoint& point : curve->points) y = std::max(y, point.y);
  }
  return y;
}

// The abscissae of a curve: the requested ones, else the defaults of the curve.
void Evaluate(const PrintedNodeCurve& node, std::span<const double> deflections,
              const SoilReactionSettings& settings, const WarningSink& sink, PrintedPyCurve& out) {
  std::array<double, kMaxPrintedCurvePoints> defaults{};
  std::span<const double> ys = deflections;
  if (ys.empty()) {
    int n = 0;
    if (const auto* user = std::get_if<UserCurvesAtNode>(&node.curve)) {
      const double y_ref = LargestDeflection(*user);
      for (double r : kPrintedFractions) defaults[static_cast<std::size_t>(n++)] = r * y_ref;
    } else {
      for (int k = 0; k < out.data.point_count; ++k) {
        defaults[static_cast<std::size_t>(n++)] = out.data.deflections[static_cast<std::size_t>(k)];
      }
    }
    ys = std::span<const double>(defaults.data(), static_cast<std::size_t>(n));
  }
  out.point_count = static_cast<int>(std::min<std::size_t>(ys.size(), kMaxPrintedCurvePoints));
  for (int k = 0; k < out.point_count; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    out.points[kk] = EvaluatePrintedPoint(node, ys[kk], settings, sink);
  }
}

}  // namespace

void ComputePrintedPyCurve(const ModelStore& store, int group, double x,
                           std::span<const double> deflections,
                           const SoilReactionSettings& settings, const PileSoilState& state,
                           const WarningSink& sink, PrintedPyCurve& out, ErrorCode& status) {
  out = PrintedPyCurve{};
  if (status != error::kNone) return;
  const SoilProfile& profile = store.soil_profile;
  const int layer = LayerIndexAt(profile, x);
  if (layer >= 0) {
    out.layer = layer + 1;
    out.code = profile.layer_criterion[static_cast<std::size_t>(layer)];
  }
  const PileGroup& g = store.piles.group(group);
  const int set = g.py_curve_set;
  const auto& sets = store.user_curves.py_sets;
  if (!settings.cap_mode && set >= 1 && set <= static_cast<int>(sets.size())) {
    // A pile group on its own input p-y curve set: the set at x, with the
    // reduction factors along depth of the group.
    PrintedNodeCurve node;
    const UserCurvesAtNode at = LocateUserPyCurves(sets[static_cast<std::size_t>(set - 1)], x);
    if (at.status != 0) return;
    node.valid = true;
    node.curve = at;
    if (store.control.depth_factor_option == 1 && g.rfl_set >= 1 &&
        g.rfl_set <= static_cast<int>(store.depth_factors.sets.size())) {
      const DepthFactors f =
          DepthFactorsAt(store.depth_factors.sets[static_cast<std::size_t>(g.rfl_set - 1)], x);
      node.p_factor = f.p;
      node.y_factor = f.y;
    }
    out.source = CurveSource::kGroupCurves;
    Evaluate(node, deflections, settings, sink, out);
    return;
  }

  const PrintedNodeCurve node = PreparePrintedCurve(store, group, x, settings, state, sink, status);
  if (status != error::kNone || !node.valid) return;
  if (const auto* user = std::get_if<UserCurvesAtNode>(&node.curve)) {
    if (user->status != 0) return;
    out.source = CurveSource::kLayerCurves;
  } else {
    out.source = CurveSource::kCriterion;
    out.data = PrintedCurve(node.curve);
  }
  Evaluate(node, deflections, settings, sink, out);
}

}  // namespace quarl
