#pragma once
// Soft clay p-y criterion (Matlock): code 1, soft clay with the user's J (13), and
// modified soft clay with an initial modulus k (14). Code 1 is also the criterion of
// any unknown code.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

// Constants of the soft clay curve at one node.
struct SoftClayCurve {
  bool cyclic = false;
  double pu = 0.0;         // ultimate resistance min(Np, 9) c b
  double y50 = 0.0;        // 2.5 e50 b
  double xr = 0.0;         // transition depth 6cb / (gamma' b + J c), b when below 1.0e-6
  double depth = 0.0;      // equivalent depth x of the node
  bool uses_initial_k = false;  // code 14: the line Ki u bounds the curve
  double initial_k = 0.0;       // Ki = k x (code 14)
  double es0 = 0.0;        // small-deflection modulus
  // Header values of the printed curve.
  double strength = 0.0;
  double unit_weight = 0.0;
  double strain = 0.0;
  double j_factor = 0.0;
  double depth_below_ground = 0.0;
  double diameter = 0.0;
};

// e50 defaults by the soft-clay classes of c, and for code 14 k by the stiff-clay
// classes (static or cyclic). A zero strength gives pu = 0 (no reaction).
SoftClayCurve PrepareSoftClay(const CriterionInput& in, ErrorCode& status);

// p at relative deflection u >= 0 (before multipliers).
double SoftClayReaction(const SoftClayCurve& curve, double u);

// The resistance the layer below adds up for its equivalent depth: pu, 0.72 pu under
// cyclic loading.
double SoftClayCumulativeResistance(const SoftClayCurve& curve);

// Header (depth below ground, diameter, c, average unit weight, e50, J, pu) and the 17
// fractions of 8 y50.
PrintedCurveData SoftClayPrintedCurve(const SoftClayCurve& curve);

}  // namespace quarl
