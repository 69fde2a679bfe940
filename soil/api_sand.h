#pragma once
// Sand p-y criterion of the API recommended practice: code 8, the hyperbolic-tangent
// curve p = A pu tanh(k x u / (A pu)).

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct ApiSandCurve {
  double pu = 0.0;     // min((C1 x + C2 b) gamma' x, C3 b gamma' x)
  double a = 0.0;      // max(3 - 0.8 x/b, 0.9) static, 0.9 cyclic
  // max(3 - 0.8 x/b, 0.9) pu whatever the loading: the node's share of the cumulative
  // resistance of the layers below.
  double static_pu = 0.0;
  double kx = 0.0;     // initial slope k x
  double es0 = 0.0;    // = k x
  double depth = 0.0;  // equivalent depth x
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double friction_degrees = 0.0;
  double unit_weight = 0.0;
  double subgrade_modulus = 0.0;
};

// Error 30 for phi = 0, 31 for a ground slope steeper than phi; k defaults as for sand.
ApiSandCurve PrepareApiSand(const CriterionInput& in, ErrorCode& status);
double ApiSandReaction(const ApiSandCurve& curve, double u);
// A pu, the plateau of the curve.
double ApiSandCumulativeResistance(const ApiSandCurve& curve);
// The 17 fractions of 3b/80.
PrintedCurveData ApiSandPrintedCurve(const ApiSandCurve& curve);

}  // namespace quarl
