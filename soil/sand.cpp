#include "soil/sand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "soil/soil_defaults.h"

namespace quarl {
namespace {
constexpr double kK0 = 0.4;
constexpr double kProfilePi = static_cast<double>(3.14159f);
}  // namespace

SandWedge SandWedgeCoefficients(double phi) {
  const double alpha = phi / 2.0;
  const double beta = std::numbers::pi / 4.0 + phi / 2.0;
  const double ka = std::pow(std::tan(std::numbers::pi / 4.0 - phi / 2.0), 2);
  const double tan_beta = std::tan(beta);
  const double tan_beta_phi = std::tan(beta - phi);
  const double tan_alpha = std::tan(alpha);
  const double tan_phi = std::tan(phi);
  const double sin_beta = std::sin(beta);
  SandWedge w;
  w.c1 = kK0 * tan_phi * sin_beta / (tan_beta_phi * std::cos(alpha)) +
         tan_beta * tan_beta * tan_alpha / tan_beta_phi +
         kK0 * tan_beta * (tan_phi * sin_beta - tan_alpha);
  w.c2 = tan_beta / tan_beta_phi - ka;
  w.c3 = ka * (std::pow(tan_beta, 8) - 1.0) + kK0 * tan_phi * std::pow(tan_beta, 4);
  return w;
}

double FrictionAngleDegrees(double phi_radians) { return phi_radians * 180.0 / kProfilePi; }

bool CheckFrictionAngle(const CriterionInput& in, ErrorCode zero_code, ErrorCode slope_code,
                        ErrorCode& status) {
  if (in.friction_angle < kZeroFrictionAngle) {
    status = zero_code;
    return false;
  }
  if (std::fabs(in.ground_slope) > in.friction_angle) {
    status = slope_code;
    return false;
  }
  return true;
}

SandShapeCurve MakeSandShape(double kx, double b, double pm, double pu) {
  SandShapeCurve s;
  s.kx = kx;
  s.ym = b / 60.0;
  s.yu = 3.0 * b / 80.0;
  s.pm = pm;
  s.pu = pu;
  if (pu <= 0.0) return s;  // no resistance at this node
  s.m = (pu - pm) / (s.yu - s.ym);
  const double m_ym = s.m * s.ym;
  if (m_ym <= 0.0 || pm <= m_ym) return s;  // flat or convex: no parabola
  s.n = pm / m_ym;
  s.c = pm / std::pow(s.ym, 1.0 / s.n);
  s.yk = kx > 0.0 ? std::pow(s.c / kx, s.n / (s.n - 1.0))
                  : std::numeric_limits<double>::infinity();
  s.has_parabola = s.yk <= s.ym;
  return s;
}

double SandShapeReaction(const SandShapeCurve& s, double u) {
  if (s.pu <= 0.0) return 0.0;
  if (s.has_parabola) {
    if (u <= s.yk) return s.kx * u;
    if (u <= s.ym) return s.c * std::pow(u, 1.0 / s.n);
    if (u <= s.yu) return s.pm + s.m * (u - s.ym);
    return s.pu;
  }
  const double upper = u <= s.yu ? s.pm + s.m * (u - s.ym) : s.pu;
  return std::max(0.0, std::min(s.kx * u, upper));
}

SandCurve PrepareSand(const CriterionInput& in, ErrorCode& status) {
  SandCurve curve;
  if (status != error::kNone) return curve;
  if (!CheckFrictionAngle(in, error::kSandZeroFriction, error::kSandSlopeAngle, status)) {
    return curve;
  }
  const double b = in.diameter;
  const double x = in.equivalent_depth;
  const double gamma = in.unit_weight;
  const SandWedge w = SandWedgeCoefficients(in.friction_angle);
  const double pst = gamma * x * (w.c1 * x + w.c2 * b);
  const double psd = w.c3 * b * gamma * x;
  curve.ps = std::min(pst, psd);

  const double ratio = x / b;
  curve.a = RatioTableLookup(ratio, kSandRatios, in.cyclic ? kSandACyclic : kSandAStatic);
  curve.b_coefficient =
      RatioTableLookup(ratio, kSandRatios, in.cyclic ? kSandBCyclic : kSandBStatic);
  curve.static_pu = RatioTableLookup(ratio, kSandRatios, kSandAStatic) * curve.ps;

  const double degrees = FrictionAngleDegrees(in.friction_angle);
  double k = in.subgrade_modulus;
  if (k <= 0.0) k = SandModulusDefault(in.units_system, degrees, gamma).value_or(k);

  curve.shape = MakeSandShape(k * x, b, curve.b_coefficient * curve.ps, curve.a * curve.ps);
  curve.es0 = k * x;
  curve.depth = x;
  curve.depth_below_ground = in.depth_below_ground;
  curve.diameter = b;
  curve.friction_degrees = degrees;
  curve.unit_weight = gamma;
  curve.subgrade_modulus = k;
  return curve;
}

double SandReaction(const SandCurve& curve, double u) { return SandShapeReaction(curve.shape, u); }

double SandCumulativeResistance(const SandCurve& curve) { return curve.static_pu; }

PrintedCurveData SandPrintedCurve(const SandCurve& curve) {
  PrintedCurveData data;
  data.AddHeader("DEPTH BELOW GROUND SURFACE =", curve.depth_below_ground);
  data.AddHeader("DIAMETER                   =", curve.diameter);
  data.AddHeader("PHI (DEGREES)              =", curve.friction_degrees);
  data.AddHeader("GAMMA AVG                  =", curve.unit_weight);
  data.AddHeader("K                          =", curve.subgrade_modulus);
  data.AddHeader("A                          =", curve.a);
  data.AddHeader("B                          =", curve.b_coefficient);
  data.AddHeader("PU                         =", curve.shape.pu);
  data.equivalent_depth = curve.depth;
  AddPrintedFractions(data, curve.shape.yu);
  return data;
}

}  // namespace quarl
