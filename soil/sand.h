#pragma once
// Sand p-y criterion (Reese, Cox and Koop): code 4. Also the wedge resistances and the
// curve shape that the API sand and silt criteria share.

#include "core/error_code.h"
#include "soil/criterion_input.h"
#include "soil/ratio_table.h"

namespace quarl {

// Depth ratios of the A and B tables, and the tables themselves.
inline constexpr RatioTable kSandRatios = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
inline constexpr RatioTable kSandAStatic = {2.83, 2.48, 2.11, 1.76, 1.48,
                                            1.23, 1.06, 0.90, 0.88, 0.88};
inline constexpr RatioTable kSandBStatic = {2.14, 1.83, 1.54, 1.27, 1.05,
                                            0.86, 0.71, 0.53, 0.50, 0.50};
inline constexpr RatioTable kSandACyclic = {0.75, 0.93, 1.07, 1.11, 1.03,
                                            0.98, 0.94, 0.90, 0.88, 0.88};
inline constexpr RatioTable kSandBCyclic = {0.53, 0.72, 0.83, 0.86, 0.82,
                                            0.77, 0.70, 0.55, 0.55, 0.55};

// Coefficients of the wedge resistances per unit weight, for phi in radians, with
// alpha = phi/2, beta = pi/4 + phi/2, K0 = 0.4, Ka = tan^2(pi/4 - phi/2):
//   shallow wedge  pst = gamma' x (c1 x + c2 b)
//   flow around    psd = c3 b gamma' x
struct SandWedge {
  double c1 = 0.0;
  double c2 = 0.0;
  double c3 = 0.0;
};
SandWedge SandWedgeCoefficients(double phi);

// The friction angle in degrees as the soil data gave it (the profile converts degrees
// with pi = 3.14159 in single precision; the same constant converts back).
double FrictionAngleDegrees(double phi_radians);

// Checks shared by the sand criteria: phi = 0 gives `zero_code`, a ground slope steeper
// than phi gives `slope_code`. Returns false (status set) when the data are bad.
bool CheckFrictionAngle(const CriterionInput& in, ErrorCode zero_code, ErrorCode slope_code,
                        ErrorCode& status);

// The sand curve shape: initial line k x u, parabola C u^(1/n) from yk to ym, straight
// line from (ym, pm) to (yu, pu), pu beyond. When the parabola is undefined (yk > ym,
// flat or missing upper line) the initial line runs until it meets the straight line.
struct SandShapeCurve {
  double kx = 0.0;   // initial slope k x
  double ym = 0.0;   // b / 60
  double yu = 0.0;   // 3 b / 80
  double pm = 0.0;
  double pu = 0.0;
  double m = 0.0;    // slope of the straight line
  double n = 0.0;    // parabola exponent 1/n
  double c = 0.0;    // parabola coefficient
  double yk = 0.0;   // end of the initial line
  bool has_parabola = false;
};
SandShapeCurve MakeSandShape(double kx, double b, double pm, double pu);
double SandShapeReaction(const SandShapeCurve& shape, double u);

struct SandCurve {
  SandShapeCurve shape;
  double es0 = 0.0;  // k x
  double a = 0.0;
  double b_coefficient = 0.0;
  double ps = 0.0;   // min(pst, psd)
  // The static ultimate resistance A_static ps, whatever the loading: what the node adds
  // to the cumulative resistance of the layers below (the equivalent depth of a lower
  // layer is found from the static resistance of the layers above it).
  double static_pu = 0.0;
  double depth = 0.0;
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double friction_degrees = 0.0;
  double unit_weight = 0.0;
  double subgrade_modulus = 0.0;
};

// Error 30 for phi = 0, 31 for a ground slope steeper than phi. k defaults by phi and
// the submerged test on the unit weight.
SandCurve PrepareSand(const CriterionInput& in, ErrorCode& status);
double SandReaction(const SandCurve& curve, double u);
double SandCumulativeResistance(const SandCurve& curve);
// The 17 fractions of yu = 3b/80.
PrintedCurveData SandPrintedCurve(const SandCurve& curve);

}  // namespace quarl
