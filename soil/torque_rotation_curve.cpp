#include "soil/torque_rotation_curve.h"

#include <cmath>
#include <cstddef>

#include "core/pile_property.h"
#include "core/soil_layer.h"

namespace quarl {

namespace {
constexpr int kSI = 2;
constexpr double kMetresPerInch = 0.0254;
constexpr double kTiny = 1.0e-14;
constexpr RunMovements kSurfaceMovementsInches = {0.0001, 0.001, 0.005, 0.01, 0.05,
                                                  0.1,    0.5,   1.0,   2.0};

bool IsCheckedTorsionTip(int code) {
  switch (code) {
    case criterion::kSoftClay:
    case criterion::kStiffClayFreeWater:
    case criterion::kStiffClayNoFreeWater:
    case criterion::kVuggyLimestone:
    case criterion::kStiffClayInitialK:
    case criterion::kSoftClayUserJ:
    case criterion::kModSoftClayInitialK:
      return true;
    default:
      return false;
  }
}
}  // namespace

RunMovements TorqueRotationTipRotations(int units_system, double b) {
  const double r = 0.5 * b;
  RunMovements theta = kSurfaceMovementsInches;
  for (double& v : theta) {
    if (units_system == kSI) v *= kMetresPerInch;
    v /= r;
  }
  return theta;
}

void CheckTorsionTip(const QwTipSoil& tip, ErrorCode& status) {
  if (status != 0) return;
  const int code = TipCriterion(tip.criterion, tip.c, tip.phi_radians);
  if (tip.pile_type != kPileTypeDriven || !IsCheckedTorsionTip(code)) return;
  double load = 9.0 * tip.c * tip.area;
  if (code == criterion::kVuggyLimestone) {
    const double q = tip.tip_resistance * tip.area;
    if (q >= 1.0e-10) load = q;
  }
  if (std::abs(tip.strain) < kTiny) {
    status = error::kTorqueE50Zero;
  } else if (std::abs(load) < kTiny) {
    status = error::kTorqueCohesionZero;
  }
}

RunPoints RunTorqueRotation(const SideTransferNodes& nodes, const WalkSegments& segments,
                            const RunMovements& tip_rotations, std::span<WalkState> profiles,
                            ErrorCode& status) {
  return RunHeadCurve(nodes, segments, tip_rotations, RunMovements{}, profiles, status);
}

}  // namespace quarl
