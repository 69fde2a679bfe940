#include "soil/stiff_clay_no_free_water.h"

#include <algorithm>
#include <cmath>

#include "core/soil_layer.h"
#include "soil/soil_defaults.h"

namespace quarl {

StiffClayNoFreeWaterCurve PrepareStiffClayNoFreeWater(const CriterionInput& in,
                                                      ErrorCode& status) {
  StiffClayNoFreeWaterCurve curve;
  if (status != error::kNone) return curve;
  const double b = in.diameter;
  const double c = in.strength;
  const double ca = in.average_strength;
  const double x = in.equivalent_depth;

  curve.pu = std::min((in.unit_weight * in.depth_below_ground + 3.0 * ca) * b + 0.5 * ca * x,
                      9.0 * c * b);

  double e50 = in.strain;
  if (e50 <= 0.0) e50 = StiffClayStrainDefault(in.units_system, c).value_or(e50);
  curve.y50 = std::max(2.5 * e50 * b, kSmallDeflection);

  const double log_n = in.cyclic && in.cycles > 1.0 ? std::log10(in.cycles) : 0.0;
  curve.y_scale = curve.y50 * (1.0 + 0.6 * log_n);
  curve.yu = (16.0 + 9.6 * log_n) * curve.y50;

  curve.es0 = 0.5 * (curve.pu / curve.y50) * std::pow(curve.y50 / kSmallDeflection, 0.75);
  if (in.code == criterion::kStiffClayInitialK) {
    const double k = in.subgrade_modulus > 0.0
                         ? in.subgrade_modulus
                         : StiffClayModulusDefault(in.units_system, c, in.cyclic);
    curve.uses_initial_k = true;
    curve.initial_k = k * x;
    curve.es0 = curve.initial_k;
  }
  curve.depth = x;

  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.strength = c;
  curve.average_strength = ca;
  curve.unit_weight = in.unit_weight;
  curve.strain = e50;
  return curve;
}

double StiffClayNoFreeWaterReaction(const StiffClayNoFreeWaterCurve& curve, double u) {
  double p = std::min(curve.pu, 0.5 * curve.pu * std::pow(u / curve.y_scale, 0.25));
  if (curve.uses_initial_k) p = std::min(p, curve.initial_k * u);
  return p;
}

double StiffClayNoFreeWaterCumulativeResistance(const StiffClayNoFreeWaterCurve& curve) {
  return curve.pu;
}

PrintedCurveData StiffClayNoFreeWaterPrintedCurve(const StiffClayNoFreeWaterCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.strength);
  data.AddHeader("C AVG                      =", curve.average_strength);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("E50                        =", curve.strain);
  data.AddHeader("PU                         =", curve.pu);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, curve.yu);
  return data;
}

}  // namespace quarl
