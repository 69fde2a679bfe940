#pragma once
// Liquefied sand p-y criterion (Rollins et al.): code 11. The published curve is
// metric: with z the depth below ground in m, y in mm and p in kN/m,
//   p = Pd A (B y)^C,  A = 3.0e-7 (z+1)^6.05,  B = 2.80 (z+1)^0.11,
//   C = 2.85 (z+1)^-0.41,  Pd = 3.81 ln b + 5.6 (b in m, b >= 0.3 m),
// up to y = 150 mm and constant beyond. Below b = 0.3 m (the diameter of the test
// piles the curve was measured on) Pd = 1. In the English and generic systems
// depths and diameters convert at 0.0254 m per inch, deflections at 25.4 mm per inch
// and reactions at 5.7143 lb/in per kN/m.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct LiquefiedSandCurve {
  double scale = 0.0;        // Pd A, kN/m
  double b_coefficient = 0.0;
  double exponent = 0.0;     // C
  double to_mm = 0.0;        // mm per internal length unit
  double to_internal_force = 0.0;  // internal force per length per kN/m
  double y_ultimate = 0.0;   // 150 mm in the internal length unit
  double pu = 0.0;           // p at y_ultimate, internal units
  double es0 = 0.0;          // secant modulus at 0.08 y_ultimate (12 mm)
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double unit_weight = 0.0;
  double depth = 0.0;
};

LiquefiedSandCurve PrepareLiquefiedSand(const CriterionInput& in, ErrorCode& status);
double LiquefiedSandReaction(const LiquefiedSandCurve& curve, double u);
double LiquefiedSandCumulativeResistance(const LiquefiedSandCurve& curve);
// Header "Depth below ground surface", "Diameter", "Gamma Avg", "Pu"; points at 0,
// 0.08, 0.10, 0.15, 0.20, 0.40, 0.60, 0.80, 1.0 and 1.2 of the 150 mm deflection.
PrintedCurveData LiquefiedSandPrintedCurve(const LiquefiedSandCurve& curve);

}  // namespace quarl
