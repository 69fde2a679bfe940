#pragma once
// Soil layers as read (TABLE F): criterion code, top and bottom X and nine parameters
// at the top and at the bottom of each layer.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quarl {

// Soil criterion codes.
namespace criterion {
inline constexpr int kSoftClay = 1;
inline constexpr int kStiffClayFreeWater = 2;
inline constexpr int kStiffClayNoFreeWater = 3;
inline constexpr int kSand = 4;
inline constexpr int kUserCurves = 5;
inline constexpr int kVuggyLimestone = 6;
inline constexpr int kSilt = 7;
inline constexpr int kApiSand = 8;
inline constexpr int kWeakRock = 9;
inline constexpr int kStiffClayInitialK = 10;
inline constexpr int kLiquefiedSand = 11;
inline constexpr int kElasticSubgrade = 12;
inline constexpr int kSoftClayUserJ = 13;
inline constexpr int kModSoftClayInitialK = 14;
}  // namespace criterion

// Positions (0-based) of the nine layer parameters.
namespace soil_param {
inline constexpr int kUnitWeight = 0;      // effective unit weight
inline constexpr int kStrength = 1;        // c; qu for 6 and 9; max stress transfer for 12
inline constexpr int kFrictionAngle = 2;   // degrees as read
inline constexpr int kSubgradeModulus = 3; // k; elastic subgrade modulus for 12
inline constexpr int kRockModulus = 4;     // Er (criterion 9)
inline constexpr int kStrain = 5;          // e50; krm for 9
inline constexpr int kJFactor = 6;         // J (13, 14); RQD in percent for 9
inline constexpr int kSideFriction = 7;    // ultimate unit side friction
inline constexpr int kTipResistance = 8;   // ultimate unit tip resistance
inline constexpr int kCount = 9;
}  // namespace soil_param

using SoilParameters = std::array<double, soil_param::kCount>;

struct SoilLayer {
  std::int32_t layer_id = 0;    // read and not used
  std::int32_t criterion = criterion::kSoftClay;
  double x_top = 0.0;           // long length as read, internal after conversion
  double x_bottom = 0.0;
  std::int32_t row_count = 2;   // R as read
  std::int32_t value_count = 0; // V as read: parameters not given stay zero
  SoilParameters top{};
  SoilParameters bottom{};
};

struct SoilLayerTable {
  static constexpr int kMaxLayers = 20;
  std::vector<SoilLayer> layers;  // top to bottom, layer m at index m - 1
  int count() const { return static_cast<int>(layers.size()); }
};

// Whether a criterion keeps a parameter in the soil profile (the others are zeroed).
// Unit weight, side friction and tip resistance are always kept; codes outside 1..14
// keep everything.
bool CriterionKeepsParameter(int criterion_code, int param);

// The echo line of a criterion ("THE SOIL IS A SOFT CLAY", ...). Criterion 12 has two
// texts; `positive_stress_transfer` selects the longer one.
std::string_view CriterionEchoText(int criterion_code, bool positive_stress_transfer);

}  // namespace quarl
