#pragma once
// Stiff clay without free water p-y criterion (Welch and Reese): code 3, and code 10
// with an initial modulus k that bounds the curve.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct StiffClayNoFreeWaterCurve {
  double pu = 0.0;          // min((gamma' L + 3 c_a) b + 0.5 c_a x, 9 c b)
  double y50 = 0.0;         // 2.5 e50 b
  double y_scale = 0.0;     // y50 (1 + 0.6 log10 N): deflection scale of the cyclic curve
  double yu = 0.0;          // (16 + 9.6 log10 N) y50, where the curve reaches pu
  bool uses_initial_k = false;  // code 10
  double initial_k = 0.0;       // Ki = k x (code 10)
  double es0 = 0.0;
  double depth = 0.0;       // equivalent depth x
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double strength = 0.0;
  double average_strength = 0.0;
  double unit_weight = 0.0;
  double strain = 0.0;
};

// e50 (and k for code 10) default by the stiff-clay classes of c. N = 1 under static
// loading.
StiffClayNoFreeWaterCurve PrepareStiffClayNoFreeWater(const CriterionInput& in,
                                                      ErrorCode& status);

// p = min(pu, 0.5 pu (u / y_scale)^0.25), for code 10 also at most Ki u.
double StiffClayNoFreeWaterReaction(const StiffClayNoFreeWaterCurve& curve, double u);

double StiffClayNoFreeWaterCumulativeResistance(const StiffClayNoFreeWaterCurve& curve);

// The 17 fractions of yu.
PrintedCurveData StiffClayNoFreeWaterPrintedCurve(const StiffClayNoFreeWaterCurve& curve);

}  // namespace quarl
