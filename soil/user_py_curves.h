#pragma once
// User-defined p-y curves: a soil layer of code 5, or the P-Y CURVE set that a pile
// group names. The curves of a set are ordered by X (downward); a node between two
// curves interpolates linearly by X between their reactions at the same deflection.

#include <string_view>

#include "core/user_curves.h"

namespace quarl {

// The analysis status recorded when the curves of a set end above a node.
inline constexpr int kUserCurvesShortStatus = 5;
// Its report line, followed by ", PILE GROUP = " and the group number (width 5).
inline constexpr std::string_view kUserCurvesShortText =
    "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE";

// The two curves around a node. `upper` is the curve above the node (null when the
// node is at or above the first curve, or exactly at a curve's X); `lower` the first
// curve at or below it (null when none: status kUserCurvesShortStatus).
struct UserCurvesAtNode {
  const UserPyCurve* upper = nullptr;
  const UserPyCurve* lower = nullptr;
  double weight = 0.0;  // (X_lower - X_node) / (X_lower - X_upper): share of the upper curve
  double es0 = 0.0;     // initial slope of the first segments, interpolated the same way
  int status = 0;       // 0, or kUserCurvesShortStatus
};

// p on one curve at deflection u >= 0: linear between the points around u, the last p
// beyond the last point, a point's own p at that point. Below a first point with
// y > 0 the curve runs straight from the origin.
double UserPyCurveReaction(const UserPyCurve& curve, double u);

// Slope of the curve's first segment: from the origin to the first point when that
// point is not at y = 0, else from the first point to the second.
double UserPyCurveInitialSlope(const UserPyCurve& curve);

// Finds the curves around X coordinate node_x. The set is only read.
UserCurvesAtNode LocateUserPyCurves(const UserPyCurveSet& set, double node_x);

// p at the node at deflection u >= 0 (0 when the curves do not reach the node).
double UserCurvesReaction(const UserCurvesAtNode& node, double u);

}  // namespace quarl
