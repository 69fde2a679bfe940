#include "soil/soft_clay.h"

#include <algorithm>
#include <cmath>

#include "core/soil_layer.h"
#include "soil/soil_defaults.h"

namespace quarl {

SoftClayCurve PrepareSoftClay(const CriterionInput& in, ErrorCode& status) {
  SoftClayCurve curve;
  if (status != error::kNone) return curve;
  const double b = in.diameter;
  const double c = in.strength;
  const double gamma = in.unit_weight;
  const double x = in.equivalent_depth;
  const bool user_j =
      in.code == criterion::kSoftClayUserJ || in.code == criterion::kModSoftClayInitialK;
  const double j = user_j ? in.j_factor : 0.5;

  const double np = c > 0.0 ? 3.0 + gamma * in.depth_below_ground / c + j * x / b : 0.0;
  curve.pu = std::min(np, 9.0) * c * b;

  const double e50 = in.strain > 0.0 ? in.strain : SoftClayStrainDefault(in.units_system, c);
  // A strain of zero (generic units never get one) would make the curve rigid-plastic;
  // the small-deflection threshold keeps y50 finite.
  curve.y50 = std::max(2.5 * e50 * b, kSmallDeflection);

  const double denominator = gamma * b + j * c;
  curve.xr = denominator != 0.0 ? 6.0 * c * b / denominator : 0.0;
  if (curve.xr < 1.0e-6) curve.xr = b;

  curve.cyclic = in.cyclic;
  curve.depth = x;
  curve.es0 = 0.5 * (curve.pu / curve.y50) * std::pow(curve.y50 / kSmallDeflection, 2.0 / 3.0);
  if (in.code == criterion::kModSoftClayInitialK) {
    const double k = in.subgrade_modulus > 0.0
                         ? in.subgrade_modulus
                         : StiffClayModulusDefault(in.units_system, c, in.cyclic);
    curve.uses_initial_k = true;
    curve.initial_k = k * x;
    curve.es0 = curve.initial_k;
  }

  curve.strength = c;
  curve.unit_weight = gamma;
  curve.strain = e50;
  curve.j_factor = j;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  return curve;
}

double SoftClayReaction(const SoftClayCurve& curve, double u) {
  const double pu = curve.pu;
  const double y50 = curve.y50;
  double p;
  if (!curve.cyclic) {
    p = u <= 8.0 * y50 ? 0.5 * pu * std::cbrt(u / y50) : pu;
  } else if (u <= 3.0 * y50) {
    p = 0.5 * pu * std::cbrt(u / y50);
  } else if (curve.depth >= curve.xr) {
    p = 0.72 * pu;
  } else {
    const double residual = 0.72 * pu * curve.depth / curve.xr;
    p = u <= 15.0 * y50 ? 0.72 * pu + (u - 3.0 * y50) * (residual - 0.72 * pu) / (12.0 * y50)
                        : residual;
  }
  if (curve.uses_initial_k) p = std::min(p, curve.initial_k * u);
  return p;
}

double SoftClayCumulativeResistance(const SoftClayCurve& curve) {
  return curve.cyclic ? 0.72 * curve.pu : curve.pu;
}

PrintedCurveData SoftClayPrintedCurve(const SoftClayCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.strength);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("E50                        =", curve.strain);
  data.AddHeader("J                          =", curve.j_factor);
  data.AddHeader("PU                         =", curve.pu);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, 8.0 * curve.y50);
  return data;
}

}  // namespace quarl
