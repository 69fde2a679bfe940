#include "soil/vuggy_limestone.h"

namespace quarl {

VuggyLimestoneCurve PrepareVuggyLimestone(const CriterionInput& in, ErrorCode& status) {
  VuggyLimestoneCurve curve;
  if (status != error::kNone) return curve;
  const double b = in.diameter;
  curve.su = in.strength;
  curve.y1 = 0.0004 * b;
  curve.p1 = 2000.0 * curve.su * curve.y1;
  // (b su - 2000 su y1) / (100 su) + y1, written without the division by su.
  curve.y2 = (b - 2000.0 * curve.y1) / 100.0 + curve.y1;
  curve.pu = curve.su * b;
  curve.es0 = 2000.0 * curve.su;
  curve.depth = in.equivalent_depth;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  return curve;
}

double VuggyLimestoneReaction(const VuggyLimestoneCurve& curve, double u) {
  if (u <= curve.y1) return 2000.0 * curve.su * u;
  if (u <= curve.y2) return curve.p1 + 100.0 * curve.su * (u - curve.y1);
  return curve.pu;
}

double VuggyLimestoneCumulativeResistance(const VuggyLimestoneCurve& curve) { return curve.pu; }

PrintedCurveData VuggyLimestonePrintedCurve(const VuggyLimestoneCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("C                          =", curve.su);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, 1.25 * curve.y2);
  return data;
}

}  // namespace quarl
