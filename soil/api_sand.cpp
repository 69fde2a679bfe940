#include "soil/api_sand.h"

#include <algorithm>
#include <cmath>

#include "soil/sand.h"
#include "soil/soil_defaults.h"

namespace quarl {

ApiSandCurve PrepareApiSand(const CriterionInput& in, ErrorCode& status) {
  ApiSandCurve curve;
  if (status != error::kNone) return curve;
  if (!CheckFrictionAngle(in, error::kSandZeroFriction, error::kSandSlopeAngle, status)) {
    return curve;
  }
  const double b = in.diameter;
  const double x = in.equivalent_depth;
  const double gamma = in.unit_weight;
  const SandWedge w = SandWedgeCoefficients(in.friction_angle);
  curve.pu = std::min((w.c1 * x + w.c2 * b) * gamma * x, w.c3 * b * gamma * x);
  const double a_static = std::max(3.0 - 0.8 * x / b, 0.9);
  curve.a = in.cyclic ? 0.9 : a_static;
  curve.static_pu = a_static * curve.pu;

  const double degrees = FrictionAngleDegrees(in.friction_angle);
  double k = in.subgrade_modulus;
  if (k <= 0.0) k = SandModulusDefault(in.units_system, degrees, gamma).value_or(k);
  curve.kx = k * x;
  curve.es0 = curve.kx;
  curve.depth = x;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.friction_degrees = degrees;
  curve.unit_weight = gamma;
  curve.subgrade_modulus = k;
  return curve;
}

double ApiSandReaction(const ApiSandCurve& curve, double u) {
  const double plateau = curve.a * curve.pu;
  if (plateau <= 0.0) return 0.0;
  return plateau * std::tanh(curve.kx * u / plateau);
}

double ApiSandCumulativeResistance(const ApiSandCurve& curve) { return curve.static_pu; }

PrintedCurveData ApiSandPrintedCurve(const ApiSandCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("PHI (DEGREES)              =", curve.friction_degrees);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("K                          =", curve.subgrade_modulus);
  data.AddHeader("A                          =", curve.a);
  data.AddHeader("PU                         =", curve.pu);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, 3.0 * curve.diameter / 80.0);
  return data;
}

}  // namespace quarl
