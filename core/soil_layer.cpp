#include "core/soil_layer.h"

namespace quarl {

bool CriterionKeepsParameter(int criterion_code, int param) {
  using namespace soil_param;
  if (param == kUnitWeight || param == kSideFriction || param == kTipResistance) return true;
  switch (criterion_code) {
    case criterion::kSoftClay:
    case criterion::kStiffClayNoFreeWater:
      return param == kStrength || param == kStrain;
    case criterion::kStiffClayFreeWater:
    case criterion::kStiffClayInitialK:
      return param == kStrength || param == kSubgradeModulus || param == kStrain;
    case criterion::kSand:
    case criterion::kApiSand:
      return param == kFrictionAngle || param == kSubgradeModulus;
    case criterion::kUserCurves:
    case criterion::kLiquefiedSand:
      return false;
    case criterion::kVuggyLimestone:
      return param == kStrength;  // e50 is then forced to 0.0005
    case criterion::kSilt:
      return param == kStrength || param == kFrictionAngle || param == kSubgradeModulus ||
             param == kStrain;
    case criterion::kWeakRock:
      return param == kStrength || param == kRockModulus || param == kStrain ||
             param == kJFactor;
    case criterion::kSoftClayUserJ:
      return param == kStrength || param == kStrain || param == kJFactor;
    case criterion::kModSoftClayInitialK:
      return param == kStrength || param == kSubgradeModulus || param == kStrain ||
             param == kJFactor;
    default:
      return true;  // elastic subgrade and unknown codes keep everything
  }
}

std::string_view CriterionEchoText(int criterion_code, bool positive_stress_transfer) {
  switch (criterion_code) {
    case criterion::kSoftClay: return "THE SOIL IS A SOFT CLAY";
    case criterion::kStiffClayFreeWater: return "THE SOIL IS A STIFF CLAY WITH FREE WATER";
    case criterion::kStiffClayNoFreeWater: return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER";
    case criterion::kSand: return "THE SOIL IS A SAND";
    case criterion::kUserCurves: return "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER";
    case criterion::kVuggyLimestone: return "THE LAYER IS A VUGGY LIMESTONE";
    case criterion::kSilt: return "THE SOIL IS A SILT";
    case criterion::kApiSand: return "THE SOIL IS A SAND USING API CRITERIA";
    case criterion::kWeakRock: return "THE LAYER IS A WEAK ROCK";
    case criterion::kStiffClayInitialK:
      return "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE";
    case criterion::kLiquefiedSand: return "THE SOIL IS A LIQUEFIED SAND";
    case criterion::kElasticSubgrade:
      return positive_stress_transfer ? "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"
                                      : "THE SOIL IS AN ELASTIC SUBGRADE";
    case criterion::kSoftClayUserJ: return "THE SOIL IS A SOFT CLAY WITH USER DEFINED J";
    case criterion::kModSoftClayInitialK: return "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE";
    default: return "";
  }
}

}  // namespace quarl
