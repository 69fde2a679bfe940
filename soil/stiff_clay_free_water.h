#pragma once
// Stiff clay with free water p-y criterion (Reese, Cox and Koop): code 2, static and
// cyclic loading.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct StiffClayFreeWaterCurve {
  bool cyclic = false;
  double pc = 0.0;          // min(wedge, flow) resistance
  double y50 = 0.0;         // e50 b
  double a = 0.0;           // A of the loading kind at x / b
  double a_static = 0.0;    // static A at x / b (cyclic residual ratio)
  double yp = 0.0;          // 4.1 A y50 (cyclic)
  double initial_k = 0.0;   // Ki = k x; the curve never exceeds Ki u
  double es0 = 0.0;         // = Ki
  double depth = 0.0;       // equivalent depth x
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double strength = 0.0;
  double average_strength = 0.0;
  double unit_weight = 0.0;
  double strain = 0.0;
  double subgrade_modulus = 0.0;
};

// pc = min((gamma' L + 2 c_a) b + 2.83 c_a x, 11 c b); e50 and k default by the
// stiff-clay classes of c.
StiffClayFreeWaterCurve PrepareStiffClayFreeWater(const CriterionInput& in, ErrorCode& status);

double StiffClayFreeWaterReaction(const StiffClayFreeWaterCurve& curve, double u);

// Residual resistance added up for the equivalent depth of the layer below:
// static (1.225 sqrt(A) - 0.411 - 0.75 A) pc, cyclic (0.936 A - 0.418 A_static) pc.
double StiffClayFreeWaterResidualRatio(const StiffClayFreeWaterCurve& curve);
double StiffClayFreeWaterCumulativeResistance(const StiffClayFreeWaterCurve& curve);

// Static: 0, twelve steps of 0.5 A y50, then 10, 14, 18 and 26 A y50. Cyclic: 0,
// twelve steps of 0.05 yp (to the end of the parabola at 0.6 yp), then 1.0, 1.4, 1.8
// and 2.6 yp.
PrintedCurveData StiffClayFreeWaterPrintedCurve(const StiffClayFreeWaterCurve& curve);

}  // namespace quarl
