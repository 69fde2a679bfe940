#include "soil/qw_curve.h"

#include <cmath>
#include <cstddef>

#include "core/pile_property.h"
#include "core/soil_layer.h"
#include "soil/soil_defaults.h"

namespace quarl {

namespace {

using Row = std::array<double, kQwPointCount>;

constexpr int kSI = 2;
constexpr double kMetresPerInch = 0.0254;
constexpr double kDegreesPerRadian = 57.296;
constexpr double kTiny = 1.0e-14;

// Driven pile on user p-y curves: movements in tip widths.
constexpr Row kDrivenUserW = {0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
constexpr Row kDrivenUserQ = {0, 0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1};
// Drilled shafts: movements in tip widths.
constexpr Row kDrilledW = {0, 0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1};
constexpr Row kDrilledCohesiveQ = {0, 0.395, 0.56, 0.7, 0.865, 0.9, 0.95, 0.97, 0.98, 0.99};
constexpr Row kDrilledFrictionQ = {0, 0.175, 0.345, 0.485, 0.65, 0.73, 0.88, 1.015, 1.195, 1.46};
// Driven pile in friction soil: movements in inches.
constexpr Row kDrivenFrictionW = {0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};

// Tips shaped as cohesive soil (and rock, and user p-y curves).
bool IsCohesiveTip(int code) {
  switch (code) {
    case criterion::kSoftClay:
    case criterion::kStiffClayFreeWater:
    case criterion::kStiffClayNoFreeWater:
    case criterion::kUserCurves:
    case criterion::kVuggyLimestone:
    case criterion::kStiffClayInitialK:
    case criterion::kSoftClayUserJ:
    case criterion::kModSoftClayInitialK:
      return true;
    default:
      return false;
  }
}

QwCurve Scaled(const Row& w, double w_scale, const Row& q, double qmax) {
  QwCurve c;
  c.qmax = qmax;
  for (std::size_t j = 0; j < w.size(); ++j) {
    c.movement[j] = w[j] * w_scale;
    c.load[j] = q[j] * qmax;
  }
  return c;
}

// Exponent of the driven-pile friction tip for phi in degrees.
double FrictionTipExponent(double phi) {
  if (phi <= 31.0) return 0.5;
  if (phi <= 38.0) return static_cast<double>(0.333f);
  return 0.25;
}

}  // namespace

int TipCriterion(int code, double c, double phi) {
  return c > 0.1 && phi < 1.0e-4 ? criterion::kStiffClayNoFreeWater : code;
}

double UltimateTipLoad(const QwTipSoil& tip) {
  const double q = tip.tip_resistance * tip.area;
  if (q >= 1.0e-10) return q;
  return TipLoadDefault(tip.criterion, tip.pile_type, tip.units_system, tip.c, tip.phi_radians,
                        tip.vertical_stress, tip.area);
}

QwCurve BuildQwCurve(const QwTipSoil& tip, ErrorCode& status) {
  if (status != 0) return {};
  const int code = TipCriterion(tip.criterion, tip.c, tip.phi_radians);
  const double qmax = UltimateTipLoad(tip);
  const double b = tip.diameter;
  const bool driven = tip.pile_type == kPileTypeDriven;

  if (IsCohesiveTip(code)) {
    if (!driven) return Scaled(kDrilledW, b, kDrilledCohesiveQ, qmax);
    if (code == criterion::kUserCurves) return Scaled(kDrivenUserW, b, kDrivenUserQ, qmax);
    if (std::abs(tip.strain) < kTiny) {
      status = error::kLoadSettlementE50Zero;
      return {};
    }
    if (std::abs(qmax) < kTiny) {
      status = error::kLoadSettlementCohesionZero;
      return {};
    }
    // Q = U sqrt(w) reaches Qmax at w = 8 e50 b and stays there.
    const double unit = tip.strain * b;
    const double u = 0.5 * qmax / std::sqrt(2.0 * unit);
    QwCurve c;
    c.qmax = qmax;
    for (int j = 1; j <= 7; ++j) {
      const double w = j * unit;
      c.movement[static_cast<std::size_t>(j)] = w;
      c.load[static_cast<std::size_t>(j)] = u * std::sqrt(w);
    }
    c.movement[8] = 8.0 * unit;
    c.load[8] = qmax;
    c.movement[9] = 80.0 * unit;
    c.load[9] = qmax;
    return c;
  }

  if (!driven) return Scaled(kDrilledW, b, kDrilledFrictionQ, qmax);
  // Driven pile in friction soil: a power curve through w = 0.05 b, not capped at Qmax.
  const double e = FrictionTipExponent(kDegreesPerRadian * tip.phi_radians);
  const double inch = tip.units_system == kSI ? kMetresPerInch : 1.0;
  QwCurve c;
  c.qmax = qmax;
  for (std::size_t j = 0; j < kDrivenFrictionW.size(); ++j) {
    const double w = kDrivenFrictionW[j] * inch;
    c.movement[j] = w;
    c.load[j] = j == 0 ? 0.0 : qmax * std::pow(w / (0.05 * b), e);
  }
  return c;
}

double QwLoadAt(const QwCurve& curve, double w) {
  const auto& x = curve.movement;
  const auto& q = curve.load;
  if (w <= x.front()) return 0.0;
  std::size_t j = 1;
  while (j + 1 < x.size() && w > x[j]) ++j;
  const double span = x[j] - x[j - 1];
  if (span <= 0.0) return q[j];
  return q[j - 1] + (w - x[j - 1]) * (q[j] - q[j - 1]) / span;
}

}  // namespace quarl
