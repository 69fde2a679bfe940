#pragma once
// Elastic subgrade: code 12. p = ES u, limited to ST b when a maximum stress transfer
// ST > 0 is given.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct ElasticSubgradeCurve {
  double modulus = 0.0;         // ES
  double stress_transfer = 0.0; // ST (0: no limit)
  double limit = 0.0;           // ST b when ST > 0
  double es0 = 0.0;             // = ES
  double depth = 0.0;
  double depth_below_ground = 0.0;
  double diameter = 0.0;
};

ElasticSubgradeCurve PrepareElasticSubgrade(const CriterionInput& in, ErrorCode& status);
double ElasticSubgradeReaction(const ElasticSubgradeCurve& curve, double u);
// ST b, or 0 when the subgrade has no limit.
double ElasticSubgradeCumulativeResistance(const ElasticSubgradeCurve& curve);
// Header depth, diameter, ST, ES; the 17 fractions of 0.003125 b, or with a limit of
// 1.25 ST b / ES when that is larger (the limit at the fraction 0.8).
PrintedCurveData ElasticSubgradePrintedCurve(const ElasticSubgradeCurve& curve);

}  // namespace quarl
