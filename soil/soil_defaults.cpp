#include "soil/soil_defaults.h"

#include <algorithm>
#include <cmath>

#include "core/soil_layer.h"

namespace quarl {

namespace {
constexpr int kSI = 2;
constexpr int kEnglish = 1;

// Reference cohesions of the e50 and k classes.
constexpr double kSoftClayRefEnglish = 3.472222;
constexpr double kSoftClayRefSI = 23.94013;
constexpr double kStiffClayRefEnglish = 6.944445;
constexpr double kStiffClayRefSI = 47.88026;

bool IsClayForAxial(int code) {
  switch (code) {
    case criterion::kSoftClay:
    case criterion::kStiffClayFreeWater:
    case criterion::kStiffClayNoFreeWater:
    case criterion::kStiffClayInitialK:
    case criterion::kLiquefiedSand:
    case criterion::kSoftClayUserJ:
    case criterion::kModSoftClayInitialK:
      return true;
    default:
      return false;
  }
}
}  // namespace

double SoftClayStrainDefault(int units_system, double c) {
  double ref;
  if (units_system == kEnglish) {
    ref = kSoftClayRefEnglish;
  } else if (units_system == kSI) {
    ref = kSoftClayRefSI;
  } else {
    return 0.001;
  }
  if (c < ref) return 0.02;
  if (c < 2.0 * ref) return 0.01;
  if (c < 8.0 * ref) return 0.005;
  return 0.004;
}

int StiffClayStrengthClass(int units_system, double c) {
  const double ref = units_system == kSI ? kStiffClayRefSI : kStiffClayRefEnglish;
  if (c < ref) return 0;
  if (c < 2.0 * ref) return 1;
  if (c < 4.0 * ref) return 2;
  return 3;
}

std::optional<double> StiffClayStrainDefault(int units_system, double c) {
  if (units_system != kEnglish && units_system != kSI) return std::nullopt;
  static constexpr double kStrain[4] = {0.011, 0.007, 0.005, 0.004};
  return kStrain[StiffClayStrengthClass(units_system, c)];
}

double StiffClayModulusDefault(int units_system, double c, bool cyclic) {
  static constexpr double kStaticEnglish[4] = {250.0, 500.0, 1000.0, 2000.0};
  static constexpr double kCyclicEnglish[4] = {100.0, 200.0, 400.0, 800.0};
  static constexpr double kStaticSI[4] = {67861.78125, 135723.5625, 271447.125, 542894.25};
  static constexpr double kCyclicSI[4] = {27144.7109375, 54289.421875, 108578.84375,
                                          217157.6875};
  const int k = StiffClayStrengthClass(units_system, c);
  if (units_system == kSI) return cyclic ? kCyclicSI[k] : kStaticSI[k];
  return cyclic ? kCyclicEnglish[k] : kStaticEnglish[k];
}

bool IsSubmerged(int units_system, double unit_weight) {
  return unit_weight <= (units_system == kSI ? 12.225 : 0.045);
}

std::optional<double> SandModulusDefault(int units_system, double phi, double unit_weight) {
  if (units_system != kEnglish && units_system != kSI) return std::nullopt;
  const bool submerged = IsSubmerged(units_system, unit_weight);
  if (phi > 45.0) {
    if (units_system == kSI) return submerged ? 62097.758 : 107143.71;
    return submerged ? 228.76556 : 394.71298;
  }
  double k;
  if (phi < 27.6423) {
    k = (submerged ? 10.20673 : 10.206787) * phi / 27.6423;
  } else if (submerged) {
    k = ((0.0166 * phi - 1.55262) * phi + 58.42955) * phi - 769.18353;
  } else {
    k = (0.4168 * phi - 8.1254) * phi - 83.664;
  }
  if (units_system == kSI) k *= 271.44714;
  return k;
}

double SiltModulusDefault(int units_system, double c, double phi, double unit_weight,
                          bool cyclic) {
  const int band = phi <= 30.0 ? 0 : (phi <= 36.0 ? 1 : 2);
  static constexpr double kAboveEnglish[3] = {25.0, 90.0, 225.0};
  static constexpr double kSubmergedEnglish[3] = {20.0, 60.0, 125.0};
  static constexpr double kAboveSI[3] = {6786.1802, 24430.240, 61075.602};
  static constexpr double kSubmergedSI[3] = {5428.9399, 16286.830, 33930.898};
  const bool submerged = IsSubmerged(units_system, unit_weight);
  double sand;
  if (units_system == kSI) {
    sand = submerged ? kSubmergedSI[band] : kAboveSI[band];
  } else {
    sand = submerged ? kSubmergedEnglish[band] : kAboveEnglish[band];
  }
  return StiffClayModulusDefault(units_system, c, cyclic) + sand;
}

double VerticalEffectiveStress(double average_unit_weight, double depth) {
  return average_unit_weight * (depth < 1.0e-10 ? 1.0 : depth);
}

double ClayAdhesionFactor(int units_system, double c, double vertical_stress) {
  const double psi = std::max(c / vertical_stress, 1.0e-10);
  double alpha = psi <= 1.0 ? 0.5 * std::pow(psi, -0.5) : 0.5 * std::pow(psi, -0.25);
  const double low_c = units_system == kSI ? 24.0 : 3.47;
  if (alpha < 0.5 && c < low_c) alpha = 1.0;
  return alpha;
}

double DrilledShaftBeta(int units_system, double depth) {
  double z = units_system == kSI ? depth / 0.3048 : depth / 12.0;  // feet
  z = std::max(z, 1.0e-7);
  return std::clamp(1.5 - 0.135 * std::sqrt(z), 0.25, 1.2);
}

std::optional<double> SideFrictionDefault(int code, int pile_type, int units_system, double c,
                                          double phi, double vertical_stress, double depth) {
  const bool driven = pile_type == 1;
  const double sand_driven = 0.8 * vertical_stress * std::tan(phi - 0.087);
  if (IsClayForAxial(code)) {
    return driven ? ClayAdhesionFactor(units_system, c, vertical_stress) * c : 0.55 * c;
  }
  switch (code) {
    case criterion::kVuggyLimestone:
    case criterion::kWeakRock:
      return 0.1 * c;
    case criterion::kSand:
    case criterion::kApiSand:
      return driven ? sand_driven : DrilledShaftBeta(units_system, depth) * vertical_stress;
    case criterion::kSilt:
      return driven ? sand_driven + ClayAdhesionFactor(units_system, c, vertical_stress) * c
                    : 0.55 * c + DrilledShaftBeta(units_system, depth) * vertical_stress;
    default:
      return std::nullopt;
  }
}

double BearingFactorNq(double phi_radians) {
  const double phi = 57.296 * phi_radians;
  if (phi <= 20.0) return 8.0;
  if (phi <= 25.0) return 8.0 + 4.0 * (phi - 20.0) / 5.0;
  if (phi <= 30.0) return 12.0 + 8.0 * (phi - 25.0) / 5.0;
  if (phi <= 35.0) return 20.0 + 20.0 * (phi - 30.0) / 5.0;
  if (phi <= 40.0) return 40.0 + 10.0 * (phi - 35.0) / 5.0;
  return 50.0;
}

double TipLoadDefault(int code, int pile_type, int units_system, double c, double phi,
                      double vertical_stress, double area) {
  if (c > 0.1 && phi < 1.0e-4) code = criterion::kStiffClayNoFreeWater;
  const bool cohesive = code < criterion::kSand || code == criterion::kStiffClayInitialK ||
                        code == criterion::kSoftClayUserJ ||
                        code == criterion::kModSoftClayInitialK;
  double q;
  if (cohesive) {
    q = 9.0 * c * area;
  } else if (pile_type == 1) {
    q = BearingFactorNq(phi) * vertical_stress * area;
  } else if (phi < 0.5236) {
    q = 0.1;
  } else if (phi < 0.628) {
    q = (units_system == kSI ? 1530.0 : 222.2) * area;
  } else {
    q = (units_system == kSI ? 3830.0 : 555.56) * area;
  }
  if (code == criterion::kUserCurves || code == criterion::kVuggyLimestone ||
      code == criterion::kWeakRock || code == criterion::kLiquefiedSand) {
    q = 9.0 * c * area;  // the entered tip resistance is zero here
  }
  return q;
}

double TipResistanceDefault(int code, int pile_type, int units_system, double c, double phi,
                            double vertical_stress) {
  return TipLoadDefault(code, pile_type, units_system, c, phi, vertical_stress, 1.0);
}

}  // namespace quarl
