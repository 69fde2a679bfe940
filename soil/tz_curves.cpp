#include "soil/tz_curves.h"

#include <cmath>
#include <cstddef>

#include "core/pile_property.h"
#include "core/soil_layer.h"
#include "soil/soil_defaults.h"

namespace quarl {

namespace {

using Row = std::array<double, kTzPointCount>;

constexpr int kSI = 2;
constexpr double kMetresPerInch = 0.0254;
constexpr double kDegreesPerRadian = 57.296;
constexpr double kPsfPerKpa = 20.88;        // kPa to lb/ft^2
constexpr double kSqInPerSqFt = 144.0;
// The slope increment of the sand table, held as a single-precision constant.
constexpr double kSandSlopeStep = static_cast<double>(1333.3f);

// Driven piles in clay and rock: movements in inches.
constexpr Row kDrivenClayW = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10};
constexpr Row kDrivenClayT = {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
// Driven piles on user p-y curves and elastic subgrade: movements in pile widths.
constexpr Row kDrivenOtherW = {0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1};
constexpr Row kDrivenOtherT = {0, 0.30, 0.50, 0.75, 0.90, 1.0, 0.80, 0.80, 0.80, 0.80};
// Driven piles in sand and silt: the hyperbola's movements in inches.
constexpr Row kDrivenSandW = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
// Drilled shafts: movements in pile widths.
constexpr Row kDrilledW = {0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1};
constexpr Row kDrilledSandT = {0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95};
constexpr Row kDrilledClayT = {0, 0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835};

bool IsSandForTz(int code) {
  return code == criterion::kSand || code == criterion::kSilt || code == criterion::kApiSand;
}

TzCurve Scaled(const Row& w, double w_scale, const Row& t, double fmax) {
  TzCurve c;
  c.fmax = fmax;
  for (std::size_t j = 0; j < w.size(); ++j) {
    c.movement[j] = w[j] * w_scale;
    c.transfer[j] = t[j] * fmax;
  }
  return c;
}

}  // namespace

double UltimateSideFriction(int code, int pile_type, int units_system, double entered, double c,
                            double phi, double vertical_stress, double depth) {
  if (entered > 0.0) return entered;
  const auto estimate =
      SideFrictionDefault(code, pile_type, units_system, c, phi, vertical_stress, depth);
  return estimate ? *estimate : entered;
}

double DrivenSandInitialSlope(double phi) {
  if (phi <= 28.0) return 6000.0;
  if (phi <= 31.0) return 6000.0 + kSandSlopeStep * (phi - 28.0);
  if (phi <= 32.0) return 10000.0;
  if (phi <= 34.0) return 10000.0 + kSandSlopeStep * (phi - 32.0);
  if (phi <= 35.0) return 14000.0;
  if (phi <= 38.0) return 14000.0 + kSandSlopeStep * (phi - 35.0);
  return 18000.0;
}

TzCurve DrivenSandTzCurve(double fmax, double phi_radians, int units_system) {
  if (fmax <= 1.0e-15) fmax = 0.001;
  const double k = DrivenSandInitialSlope(kDegreesPerRadian * phi_radians);
  const bool si = units_system == kSI;
  // English: t in lb/in^2 against w in inches, the compliance 1/k in in^3/lb.
  // SI: evaluated in lb/ft^2 and inches, t converted back to kPa.
  const double f = si ? fmax * kPsfPerKpa : fmax;
  const double compliance = si ? 1.0 / k : kSqInPerSqFt / k;
  TzCurve c;
  c.fmax = fmax;
  for (std::size_t j = 0; j < kDrivenSandW.size(); ++j) {
    const double w = kDrivenSandW[j];
    const double t = w / (w / f + compliance);
    c.movement[j] = si ? w * kMetresPerInch : w;
    c.transfer[j] = si ? t / kPsfPerKpa : t;
  }
  return c;
}

TzCurve BuildTzCurve(const TzNodeSoil& node, int pile_type, int units_system) {
  const int code = node.criterion;
  const double b = node.diameter;
  if (pile_type == kPileTypeDriven) {
    if (IsSandForTz(code)) return DrivenSandTzCurve(node.fmax, node.phi_radians, units_system);
    if (code == criterion::kUserCurves || code == criterion::kElasticSubgrade) {
      return Scaled(kDrivenOtherW, b, kDrivenOtherT, node.fmax);
    }
    const double inch = units_system == kSI ? kMetresPerInch : 1.0;
    return Scaled(kDrivenClayW, inch, kDrivenClayT, node.fmax);
  }
  // Drilled shafts. A node on user p-y curves counts as friction soil from 1 degree on.
  const bool friction_soil =
      IsSandForTz(code) ||
      (code == criterion::kUserCurves && kDegreesPerRadian * node.phi_radians >= 1.0);
  return Scaled(kDrilledW, b, friction_soil ? kDrilledSandT : kDrilledClayT, node.fmax);
}

double TzTransferAt(const TzCurve& curve, double w) {
  if (w < 0.0) return -TzTransferAt(curve, -w);
  const auto& x = curve.movement;
  const auto& t = curve.transfer;
  for (std::size_t j = 1; j < x.size(); ++j) {
    if (w <= x[j]) {
      const double span = x[j] - x[j - 1];
      if (span <= 0.0) return t[j];
      return t[j - 1] + (w - x[j - 1]) * (t[j] - t[j - 1]) / span;
    }
  }
  return t.back();
}

}  // namespace quarl
