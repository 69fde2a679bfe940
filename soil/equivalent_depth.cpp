#include "soil/equivalent_depth.h"

#include <algorithm>
#include <cmath>

#include "core/soil_layer.h"
#include "soil/py_criterion.h"
#include "soil/sand.h"

namespace quarl {
namespace {

constexpr double kCyclicSoftClayFactor = 0.72;
constexpr int kStiffClayFreeWaterSteps = 40;
constexpr int kSandSteps = 50;

bool IsSoftClayCode(int code) {
  const int resolved = ResolvedCriterionCode(code);
  return resolved == criterion::kSoftClay || resolved == criterion::kSoftClayUserJ ||
         resolved == criterion::kModSoftClayInitialK;
}

double SoftClayJ(const CriterionInput& in) {
  const int code = ResolvedCriterionCode(in.code);
  return code == criterion::kSoftClayUserJ || code == criterion::kModSoftClayInitialK
             ? in.j_factor
             : 0.5;
}

// Closed form of a pu that grows linearly, B + 2A z, up to xr and stays at B + 2A xr
// beyond: the h with integral F.
double LinearThenConstant(double a, double b_term, double xr, double f) {
  const double shallow = b_term * xr + a * xr * xr;
  if (f <= shallow) {
    if (a <= 0.0) return b_term > 0.0 ? f / b_term : 0.0;
    return (std::sqrt(b_term * b_term + 4.0 * a * f) - b_term) / (2.0 * a);
  }
  const double deep = b_term + 2.0 * a * xr;
  return xr + (f - shallow) / deep;
}

double StiffClayFreeWaterReferenceDepth(const CriterionInput& in) {
  const double b = in.diameter;
  const double ca = in.average_strength;
  const double denominator = in.unit_weight * b + 2.83 * ca;
  if (denominator <= 0.0) return 0.0;
  return std::max((11.0 * in.strength - 2.0 * ca) * b / denominator, 0.0);
}

double SandReferenceDepth(const CriterionInput& in) {
  const SandWedge w = SandWedgeCoefficients(in.friction_angle);
  const double depth = w.c1 > 0.0 ? (w.c3 - w.c2) * in.diameter / w.c1 : 0.0;
  return depth > 1.0e-6 ? depth : 5.0 * in.diameter;
}

// pu of the lower soil alone at depth z below its surface.
double UltimateAt(const CriterionInput& lower, double z, ErrorCode& status) {
  CriterionInput in = lower;
  in.depth_below_ground = z;
  in.equivalent_depth = z;
  const PreparedCurve curve = PrepareCriterion(in, status);
  return CumulativeResistance(curve);
}

double Stepwise(const CriterionInput& lower, double f, double true_depth, ErrorCode& status) {
  const bool free_water = ResolvedCriterionCode(lower.code) == criterion::kStiffClayFreeWater;
  const int steps = free_water ? kStiffClayFreeWaterSteps : kSandSteps;
  const double reference =
      free_water ? StiffClayFreeWaterReferenceDepth(lower) : SandReferenceDepth(lower);
  if (reference <= 0.0) {
    const double deep = UltimateAt(lower, 0.0, status);
    return status == error::kNone && deep > 0.0 ? f / deep : true_depth;
  }
  const double step = reference / steps;
  double integral = 0.0;
  double pu = 0.0;
  for (int l = 1; l <= steps; ++l) {
    pu = UltimateAt(lower, l * step, status);
    if (status != error::kNone) return true_depth;
    const double increment = step * pu;
    if (integral + increment > f) return (l - 1) * step + step * (f - integral) / increment;
    integral += increment;
  }
  const double rest = f - integral;
  if (free_water) return pu > 0.0 ? reference + rest / pu : true_depth;
  // Beyond the reference depth pu lies on its deep branch, which grows linearly with
  // depth: pu + s t with s through pu at the reference depth and at twice it; the
  // integral pu t + s t^2 / 2 = rest.
  const double slope = (UltimateAt(lower, 2.0 * reference, status) - pu) / reference;
  if (status != error::kNone) return true_depth;
  if (std::fabs(slope) <= 1.0e-12 * pu) return pu > 0.0 ? reference + rest / pu : true_depth;
  const double disc = pu * pu + 2.0 * slope * rest;
  if (disc < 0.0) return true_depth;
  return reference + (std::sqrt(disc) - pu) / slope;
}

}  // namespace

EquivalentDepthForm EquivalentDepthFormOf(int code) {
  switch (ResolvedCriterionCode(code)) {
    case criterion::kSoftClay:
    case criterion::kSoftClayUserJ:
    case criterion::kModSoftClayInitialK:
      return EquivalentDepthForm::kSoftClay;
    case criterion::kStiffClayNoFreeWater:
    case criterion::kStiffClayInitialK:
      return EquivalentDepthForm::kStiffClayNoFreeWater;
    case criterion::kWeakRock:
      return EquivalentDepthForm::kWeakRock;
    case criterion::kStiffClayFreeWater:
    case criterion::kSand:
    case criterion::kSilt:
    case criterion::kApiSand:
      return EquivalentDepthForm::kStepwise;
    default:
      return EquivalentDepthForm::kNone;
  }
}

double TransitionDepth(const CriterionInput& in) {
  const double b = in.diameter;
  const double c = in.strength;
  switch (EquivalentDepthFormOf(in.code)) {
    case EquivalentDepthForm::kSoftClay: {
      const double denominator = in.unit_weight * b + SoftClayJ(in) * c;
      return denominator > 0.0 ? 6.0 * c * b / denominator : 0.0;
    }
    case EquivalentDepthForm::kStiffClayNoFreeWater: {
      const double ca = in.average_strength;
      const double slope = in.unit_weight * b + 0.5 * ca;
      return slope > 0.0 ? std::max((9.0 * c - 3.0 * ca) * b / slope, 0.0) : 0.0;
    }
    case EquivalentDepthForm::kWeakRock:
      return 3.0 * b;
    case EquivalentDepthForm::kStepwise:
      return ResolvedCriterionCode(in.code) == criterion::kStiffClayFreeWater
                 ? StiffClayFreeWaterReferenceDepth(in)
                 : SandReferenceDepth(in);
    case EquivalentDepthForm::kNone:
      return 0.0;
  }
  return 0.0;
}

bool OnDeepBranch(const CriterionInput& lower, double depth) {
  if (EquivalentDepthFormOf(lower.code) == EquivalentDepthForm::kNone) return true;
  return depth > TransitionDepth(lower);
}

double EquivalentDepth(const CriterionInput& lower, double f, double true_depth,
                       ErrorCode& status) {
  if (status != error::kNone) return true_depth;
  if (f <= 0.0) return 0.0;
  const double b = lower.diameter;
  const double c = lower.strength;
  switch (EquivalentDepthFormOf(lower.code)) {
    case EquivalentDepthForm::kSoftClay: {
      if (c <= 0.0) return true_depth;
      const double factor = lower.cyclic && IsSoftClayCode(lower.code) ? kCyclicSoftClayFactor : 1.0;
      const double a = factor * 0.5 * (lower.unit_weight * b + SoftClayJ(lower) * c);
      const double b_term = factor * 3.0 * c * b;
      return LinearThenConstant(a, b_term, TransitionDepth(lower), f);
    }
    case EquivalentDepthForm::kStiffClayNoFreeWater: {
      const double ca = lower.average_strength;
      if (c <= 0.0) return true_depth;
      const double xr = TransitionDepth(lower);
      if (xr <= 0.0) return f / (9.0 * c * b);
      const double a = 0.5 * (lower.unit_weight * b + 0.5 * ca);
      return LinearThenConstant(a, 3.0 * ca * b, xr, f);
    }
    case EquivalentDepthForm::kWeakRock: {
      // M = ar qu with qu = 2 q-bar, ar = 1 - RQD/150.
      const double m = (1.0 - 0.006666667 * lower.j_factor) * 2.0 * lower.average_strength;
      if (m <= 0.0 || b <= 0.0) return true_depth;
      const double mb = m * b;
      if (f <= 9.3 * m * b * b) return (std::sqrt(mb * mb + 2.8 * m * f) - mb) / (1.4 * m);
      return 3.0 * b + (f - 9.3 * m * b * b) / (5.2 * mb);
    }
    case EquivalentDepthForm::kStepwise:
      return Stepwise(lower, f, true_depth, status);
    case EquivalentDepthForm::kNone:
      return true_depth;
  }
  return true_depth;
}

}  // namespace quarl
