#include "soil/elastic_subgrade.h"

#include <algorithm>

namespace quarl {

ElasticSubgradeCurve PrepareElasticSubgrade(const CriterionInput& in, ErrorCode& status) {
  ElasticSubgradeCurve curve;
  if (status != error::kNone) return curve;
  curve.modulus = in.subgrade_modulus;
  curve.stress_transfer = in.strength;
  curve.limit = in.strength > 0.0 ? in.strength * in.diameter : 0.0;
  curve.es0 = curve.modulus;
  curve.depth = in.equivalent_depth;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = in.diameter;
  return curve;
}

double ElasticSubgradeReaction(const ElasticSubgradeCurve& curve, double u) {
  const double p = curve.modulus * u;
  return curve.stress_transfer > 0.0 ? std::min(p, curve.limit) : p;
}

double ElasticSubgradeCumulativeResistance(const ElasticSubgradeCurve& curve) {
  return curve.limit;
}

PrintedCurveData ElasticSubgradePrintedCurve(const ElasticSubgradeCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("ST                         =", curve.stress_transfer);
  data.AddHeader("ES                         =", curve.modulus);
  data.equivalent_depth = curve.depth;
  double y_ref = 0.003125 * curve.diameter;
  if (curve.stress_transfer > 0.0 && curve.modulus > 0.0) {
    y_ref = std::max(y_ref, 1.25 * curve.limit / curve.modulus);
  }
  AddPrintedFractions(data, y_ref);
  return data;
}

}  // namespace quarl
