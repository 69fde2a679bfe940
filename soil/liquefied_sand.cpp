#include "soil/liquefied_sand.h"

#include <algorithm>
#include <cmath>

namespace quarl {
namespace {
constexpr double kMetresPerInch = 0.0254;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPoundsPerInchPerKilonewtonPerMetre = 5.7143;
constexpr double kUltimateMillimetres = 150.0;
// Es0, the modulus of deflections below 1e-14, is the secant of the curve at 12 mm
// (0.08 of the 150 mm where the curve stops rising): the curve's tangent at the origin
// is infinite (exponent below 1), so a secant stands for it.
constexpr double kModulusFraction = 0.08;
}  // namespace

LiquefiedSandCurve PrepareLiquefiedSand(const CriterionInput& in, ErrorCode& status) {
  LiquefiedSandCurve curve;
  if (status != error::kNone) return curve;
  const bool si = in.units_system == 2;
  const double to_metres = si ? 1.0 : kMetresPerInch;
  curve.to_mm = si ? 1000.0 : kMillimetresPerInch;
  curve.to_internal_force = si ? 1.0 : kPoundsPerInchPerKilonewtonPerMetre;

  const double z = std::max(in.depth_below_ground * to_metres, 1.0e-4);
  const double b = in.diameter * to_metres;
  const double a = 3.0e-7 * std::pow(z + 1.0, 6.05);
  curve.b_coefficient = 2.80 * std::pow(z + 1.0, 0.11);
  curve.exponent = 2.85 * std::pow(z + 1.0, -0.41);
  // The diameter factor Pd holds from 0.3 m up; below 0.3 m it would fall under 1 and
  // turn negative below 0.23 m, so narrower piles keep Pd = 1.
  const double pd = b >= 0.3 ? 3.81 * std::log(b) + 5.6 : 1.0;
  curve.scale = pd * a;
  curve.y_ultimate = kUltimateMillimetres / curve.to_mm;
  curve.pu = LiquefiedSandReaction(curve, curve.y_ultimate);
  const double y_modulus = kModulusFraction * curve.y_ultimate;
  curve.es0 = LiquefiedSandReaction(curve, y_modulus) / y_modulus;

  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = in.diameter;
  curve.unit_weight = in.unit_weight;
  curve.depth = in.equivalent_depth;
  return curve;
}

double LiquefiedSandReaction(const LiquefiedSandCurve& curve, double u) {
  const double y_mm = std::min(u * curve.to_mm, kUltimateMillimetres);
  return curve.to_internal_force * curve.scale *
         std::pow(curve.b_coefficient * y_mm, curve.exponent);
}

double LiquefiedSandCumulativeResistance(const LiquefiedSandCurve& curve) { return curve.pu; }

PrintedCurveData LiquefiedSandPrintedCurve(const LiquefiedSandCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("Depth below ground surface       = ", curve.depth_below_ground);
  data.AddHeader("Diameter                         = ", curve.diameter);
  data.AddHeader("Gamma Avg                        = ", curve.unit_weight);
  data.AddHeader("Pu                               = ", curve.pu);
  data.equivalent_depth = curve.depth;
  for (double r : {0.0, 0.08, 0.10, 0.15, 0.20, 0.40, 0.60, 0.80, 1.0, 1.2}) {
    data.AddDeflection(r * curve.y_ultimate);
  }
  return data;
}

}  // namespace quarl
