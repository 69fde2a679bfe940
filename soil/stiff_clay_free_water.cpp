#include "soil/stiff_clay_free_water.h"

#include <algorithm>
#include <cmath>

#include "soil/soil_defaults.h"
#include "soil/stiff_clay_coefficients.h"

namespace quarl {

StiffClayFreeWaterCurve PrepareStiffClayFreeWater(const CriterionInput& in, ErrorCode& status) {
  StiffClayFreeWaterCurve curve;
  if (status != error::kNone) return curve;
  const double b = in.diameter;
  const double c = in.strength;
  const double ca = in.average_strength;
  const double x = in.equivalent_depth;

  const double wedge = (in.unit_weight * in.depth_below_ground + 2.0 * ca) * b + 2.83 * ca * x;
  const double flow = 11.0 * c * b;
  curve.pc = std::min(wedge, flow);

  double e50 = in.strain;
  if (e50 <= 0.0) e50 = StiffClayStrainDefault(in.units_system, c).value_or(e50);
  curve.y50 = std::max(e50 * b, kSmallDeflection);

  const double ratio = x / b;
  curve.a_static = StiffClayCoefficientStatic(ratio);
  curve.a = in.cyclic ? StiffClayCoefficientCyclic(ratio) : curve.a_static;
  curve.yp = 4.1 * curve.a * curve.y50;

  const double k = in.subgrade_modulus > 0.0
                       ? in.subgrade_modulus
                       : StiffClayModulusDefault(in.units_system, c, in.cyclic);
  curve.initial_k = k * x;
  curve.es0 = curve.initial_k;
  curve.cyclic = in.cyclic;
  curve.depth = x;

  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.strength = c;
  curve.average_strength = ca;
  curve.unit_weight = in.unit_weight;
  curve.strain = e50;
  curve.subgrade_modulus = k;
  return curve;
}

double StiffClayFreeWaterReaction(const StiffClayFreeWaterCurve& curve, double u) {
  const double pc = curve.pc;
  const double y50 = curve.y50;
  const double a = curve.a;
  double p;
  if (!curve.cyclic) {
    const double ay50 = a * y50;
    if (u <= ay50) {
      p = 0.5 * pc * std::sqrt(u / y50);
    } else if (u <= 6.0 * ay50) {
      p = 0.5 * pc * std::sqrt(u / y50) - 0.055 * pc * std::pow((u - ay50) / ay50, 1.25);
    } else {
      const double at_6a = 0.5 * pc * std::sqrt(6.0 * a) - 0.411 * pc;
      p = u <= 18.0 * ay50 ? at_6a - 0.0625 * (pc / y50) * (u - 6.0 * ay50)
                           : at_6a - 0.75 * a * pc;
    }
  } else {
    const double yp = curve.yp;
    if (u <= 0.6 * yp) {
      p = a * pc * (1.0 - std::pow(std::fabs((u - 0.45 * yp) / (0.45 * yp)), 2.5));
    } else if (u <= 1.8 * yp) {
      p = 0.936 * a * pc - 0.085 * (pc / y50) * (u - 0.6 * yp);
    } else {
      p = 0.936 * a * pc - 0.102 * (pc / y50) * yp;
    }
  }
  return std::max(0.0, std::min(p, curve.initial_k * u));
}

double StiffClayFreeWaterResidualRatio(const StiffClayFreeWaterCurve& curve) {
  const double a = curve.a;
  return curve.cyclic ? 0.936 * a - 0.418 * curve.a_static
                      : 1.225 * std::sqrt(a) - 0.411 - 0.75 * a;
}

double StiffClayFreeWaterCumulativeResistance(const StiffClayFreeWaterCurve& curve) {
  return StiffClayFreeWaterResidualRatio(curve) * curve.pc;
}

PrintedCurveData StiffClayFreeWaterPrintedCurve(const StiffClayFreeWaterCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.strength);
  data.AddHeader("C AVG                      =", curve.average_strength);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("E50                        =", curve.strain);
  data.AddHeader("K                          =", curve.subgrade_modulus);
  data.AddHeader("A                          =", curve.a);
  data.equivalent_depth = curve.depth;
  data.AddDeflection(0.0);
  if (!curve.cyclic) {
    const double ay50 = curve.a * curve.y50;
    for (int i = 1; i <= 12; ++i) data.AddDeflection(0.5 * i * ay50);
    for (double m : {10.0, 14.0, 18.0, 26.0}) data.AddDeflection(m * ay50);
  } else {
    for (int i = 1; i <= 12; ++i) data.AddDeflection(0.05 * i * curve.yp);
    for (double m : {1.0, 1.4, 1.8, 2.6}) data.AddDeflection(m * curve.yp);
  }
  return data;
}

}  // namespace quarl
