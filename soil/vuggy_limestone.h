#pragma once
// Vuggy limestone p-y criterion (Reese and Nyman): code 6. Three straight lines:
//   p = 2000 su u up to y1 = 0.0004 b (p1 = 0.8 su b),
//   p = p1 + 100 su (u - y1) up to y2 = 0.0024 b,
//   p = su b beyond.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct VuggyLimestoneCurve {
  double su = 0.0;
  double y1 = 0.0;
  double p1 = 0.0;
  double y2 = 0.0;
  double pu = 0.0;   // su b
  double es0 = 0.0;  // 2000 su
  double depth = 0.0;
  double depth_below_ground = 0.0;
  double diameter = 0.0;
};

VuggyLimestoneCurve PrepareVuggyLimestone(const CriterionInput& in, ErrorCode& status);
double VuggyLimestoneReaction(const VuggyLimestoneCurve& curve, double u);
double VuggyLimestoneCumulativeResistance(const VuggyLimestoneCurve& curve);
// Header depth, diameter, C (su); the 17 fractions of 1.25 y2 (y2 at the fraction 0.8).
PrintedCurveData VuggyLimestonePrintedCurve(const VuggyLimestoneCurve& curve);

}  // namespace quarl
