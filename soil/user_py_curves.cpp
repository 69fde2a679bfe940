#include "soil/user_py_curves.h"

#include <cstddef>

namespace quarl {

double UserPyCurveReaction(const UserPyCurve& curve, double u) {
  const auto& pts = curve.points;
  if (pts.empty()) return 0.0;
  for (std::size_t j = 0; j < pts.size(); ++j) {
    if (pts[j].y < u) continue;
    if (pts[j].y == u) return pts[j].p;
    const double y0 = j == 0 ? 0.0 : pts[j - 1].y;
    const double p0 = j == 0 ? 0.0 : pts[j - 1].p;
    if (pts[j].y == y0) return pts[j].p;
    return pts[j].p - (pts[j].p - p0) * (pts[j].y - u) / (pts[j].y - y0);
  }
  return pts.back().p;
}

double UserPyCurveInitialSlope(const UserPyCurve& curve) {
  const auto& pts = curve.points;
  if (pts.empty()) return 0.0;
  // A first point away from y = 0: the curve starts with the line from the origin to
  // it, and so does its initial modulus.
  if (pts[0].y != 0.0) return pts[0].p / pts[0].y;
  if (pts.size() == 1) return 0.0;
  const double dy = pts[1].y - pts[0].y;
  return dy != 0.0 ? (pts[1].p - pts[0].p) / dy : 0.0;
}

UserCurvesAtNode LocateUserPyCurves(const UserPyCurveSet& set, double node_x) {
  UserCurvesAtNode node;
  const auto& curves = set.curves;
  for (std::size_t k = 0; k < curves.size(); ++k) {
    if (curves[k].x < node_x) continue;
    node.lower = &curves[k];
    if (k > 0 && curves[k].x != node_x && curves[k].x != curves[k - 1].x) {
      node.upper = &curves[k - 1];
      node.weight = (curves[k].x - node_x) / (curves[k].x - curves[k - 1].x);
    }
    const double lower_slope = UserPyCurveInitialSlope(*node.lower);
    node.es0 = node.upper == nullptr
                   ? lower_slope
                   : lower_slope - (lower_slope - UserPyCurveInitialSlope(*node.upper)) * node.weight;
    return node;
  }
  node.status = kUserCurvesShortStatus;
  return node;
}

double UserCurvesReaction(const UserCurvesAtNode& node, double u) {
  if (node.lower == nullptr) return 0.0;
  const double p_lower = UserPyCurveReaction(*node.lower, u);
  if (node.upper == nullptr) return p_lower;
  return p_lower - (p_lower - UserPyCurveReaction(*node.upper, u)) * node.weight;
}

}  // namespace quarl
