#pragma once
// Silt p-y criterion (soil with cohesion and friction): code 7. The frictional part is
// the sand resistance, the cohesive part the soft-clay resistance with J = 0.5; the
// curve has the sand shape with both parts added at the characteristic points:
//   pu = A ps + Puc at yu = 3b/80,  pm = B ps + Puc at ym = b/60,
// initial slope k x. The cohesive part is thus fully mobilised at ym.

#include "core/error_code.h"
#include "soil/criterion_input.h"
#include "soil/sand.h"

namespace quarl {

struct SiltCurve {
  SandShapeCurve shape;
  double es0 = 0.0;       // k x
  double a = 0.0;
  double b_coefficient = 0.0;
  double puf = 0.0;       // frictional ultimate part A ps
  double puc = 0.0;       // cohesive part min(3 + gamma' L / c + 0.5 x / b, 9) c b
  // A_static ps + puc whatever the loading: the node's share of the cumulative
  // resistance of the layers below.
  double static_pu = 0.0;
  double depth = 0.0;
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double strength = 0.0;
  double friction_degrees = 0.0;
  double unit_weight = 0.0;
  double subgrade_modulus = 0.0;
  double strain = 0.0;
};

// Error 28 for phi = 0, 29 for a ground slope steeper than phi. k defaults to the
// stiff-clay k of c plus the sand term by phi.
SiltCurve PrepareSilt(const CriterionInput& in, ErrorCode& status);
double SiltReaction(const SiltCurve& curve, double u);
double SiltCumulativeResistance(const SiltCurve& curve);
// Header with A, B, Puc and Puf; the 17 fractions of 3b/80.
PrintedCurveData SiltPrintedCurve(const SiltCurve& curve);

}  // namespace quarl
