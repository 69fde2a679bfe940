#include "soil/silt.h"

#include <algorithm>
#include <cmath>

#include "soil/soil_defaults.h"

namespace quarl {

SiltCurve PrepareSilt(const CriterionInput& in, ErrorCode& status) {
  SiltCurve curve;
  if (status != error::kNone) return curve;
  if (!CheckFrictionAngle(in, error::kSiltZeroFriction, error::kSiltSlopeAngle, status)) {
    return curve;
  }
  const double b = in.diameter;
  const double x = in.equivalent_depth;
  const double gamma = in.unit_weight;
  const double c = in.strength;

  const SandWedge w = SandWedgeCoefficients(in.friction_angle);
  const double ps = std::min(gamma * x * (w.c1 * x + w.c2 * b), w.c3 * b * gamma * x);
  const double ratio = x / b;
  curve.a = RatioTableLookup(ratio, kSandRatios, in.cyclic ? kSandACyclic : kSandAStatic);
  curve.b_coefficient =
      RatioTableLookup(ratio, kSandRatios, in.cyclic ? kSandBCyclic : kSandBStatic);
  curve.puf = curve.a * ps;

  const double np = c > 0.0 ? 3.0 + gamma * in.depth_below_ground / c + 0.5 * x / b : 0.0;
  curve.puc = std::min(np, 9.0) * c * b;
  curve.static_pu = RatioTableLookup(ratio, kSandRatios, kSandAStatic) * ps + curve.puc;

  const double degrees = FrictionAngleDegrees(in.friction_angle);
  const double k = in.subgrade_modulus > 0.0
                       ? in.subgrade_modulus
                       : SiltModulusDefault(in.units_system, c, degrees, gamma, in.cyclic);

  curve.shape =
      MakeSandShape(k * x, b, curve.b_coefficient * ps + curve.puc, curve.puf + curve.puc);
  curve.es0 = k * x;
  curve.depth = x;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.strength = c;
  curve.friction_degrees = degrees;
  curve.unit_weight = gamma;
  curve.subgrade_modulus = k;
  curve.strain = in.strain;
  return curve;
}

double SiltReaction(const SiltCurve& curve, double u) { return SandShapeReaction(curve.shape, u); }

double SiltCumulativeResistance(const SiltCurve& curve) { return curve.static_pu; }

PrintedCurveData SiltPrintedCurve(const SiltCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.strength);
  data.AddHeader("PHI (DEGREES)              =", curve.friction_degrees);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("A                          =", curve.a);
  data.AddHeader("B                          =", curve.b_coefficient);
  data.AddHeader("K                          =", curve.subgrade_modulus);
  data.AddHeader("PUC                        =", curve.puc);
  data.AddHeader("PUF                        =", curve.puf);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, curve.shape.yu);
  return data;
}

}  // namespace quarl
