#include "soil/weak_rock.h"

#include <algorithm>
#include <cmath>

namespace quarl {

WeakRockCurve PrepareWeakRock(const CriterionInput& in, ErrorCode& status) {
  WeakRockCurve curve;
  if (status != error::kNone) return curve;
  if (in.strength < 1.0e-10) {
    status = error::kWeakRockZeroStrength;
    return curve;
  }
  const double b = in.diameter;
  const double q = 2.0 * in.average_strength;
  curve.alpha_r = 1.0 - 0.006666667 * in.j_factor;
  const double xr = in.equivalent_depth + 1.0e-8;
  double kir;
  if (xr <= 3.0 * b) {
    curve.pur = curve.alpha_r * q * b * (1.0 + 1.4 * xr / b);
    kir = 100.0 + 400.0 * xr / (3.0 * b);
  } else {
    curve.pur = 5.2 * curve.alpha_r * q * b;
    kir = 500.0;
  }
  curve.kir = kir * in.rock_modulus;
  curve.yrm = in.strain * b;
  if (curve.yrm > 0.0 && curve.kir > 0.0) {
    curve.ya = std::pow(curve.pur / (2.0 * std::pow(curve.yrm, 0.25) * curve.kir), 4.0 / 3.0);
  }
  curve.es0 = curve.kir;
  curve.depth = in.equivalent_depth;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.strength = in.average_strength;
  curve.unit_weight = in.unit_weight;
  curve.krm = in.strain;
  return curve;
}

double WeakRockReaction(const WeakRockCurve& curve, double u) {
  double p;
  if (curve.yrm <= 0.0 || u <= curve.ya) {
    p = curve.kir * u;
  } else if (u <= 16.0 * curve.yrm) {
    p = 0.5 * curve.pur * std::pow(u / curve.yrm, 0.25);
  } else {
    p = curve.pur;
  }
  return std::min(p, curve.pur);
}

double WeakRockCumulativeResistance(const WeakRockCurve& curve) { return curve.pur; }

PrintedCurveData WeakRockPrintedCurve(const WeakRockCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.strength);
  data.AddHeader("PU                         =", curve.pur);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("KRM                        =", curve.krm);
  data.equivalent_depth = curve.depth;
  const double y_ref = std::max(curve.diameter, 160.0 * curve.yrm);
  for (double r : {0.0, 0.0005, 0.001, 0.003, 0.006, 0.009, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12,
                   0.14, 0.16, 0.18, 0.20, 0.25}) {
    data.AddDeflection(r * y_ref);
  }
  return data;
}

}  // namespace quarl
