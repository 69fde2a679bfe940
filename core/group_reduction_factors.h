#pragma once
// The group reduction factors of closely spaced piles: p- and y-multipliers per pile
// group for movement along Y and along Z, the combined multipliers the p-y evaluation
// applies, and the factors the pile arrangement gives for each sense of movement.
//
// Filled by the echo (the factors of TABLE D, or those of the arrangement), refreshed by
// the space cap iteration; they carry over from one load case to the next. Every array
// holds one entry per pile group (index g - 1); the embedded-cap slot has none and is
// analysed without multipliers.

#include <array>
#include <cstdint>
#include <vector>

namespace quarl {

// Senses of movement of the arrangement factors, in the order they are stored.
inline constexpr int kAlongPlusY = 0;
inline constexpr int kAlongMinusY = 1;
inline constexpr int kAlongPlusZ = 2;
inline constexpr int kAlongMinusZ = 3;

struct GroupReductionFactors {
  // Factors for movement along Y and along Z (TABLE D as given, or computed).
  std::vector<double> p_y;
  std::vector<double> y_y;
  std::vector<double> p_z;
  std::vector<double> y_z;
  // Combined multipliers pm and ym the p-y evaluation applies to every node of the
  // group's piles (1 when the option is 0).
  std::vector<double> p_multiplier;
  std::vector<double> y_multiplier;
  // Options 1 and 3: the p-factor of every group that the arrangement gives for movement
  // along +Y, -Y, +Z and -Z (kAlongPlusY ...). The layout does not change during a run,
  // so these are computed once, when the input is echoed; a plane analysis fills the Y
  // senses only.
  std::array<std::vector<double>, 4> arrangement;
  bool arrangement_ready = false;

  int group_count() const { return static_cast<int>(p_multiplier.size()); }
  // The combined multipliers of pile group g (1-based); 1 for a group without factors
  // (the embedded-cap slot, or before the echo).
  double p_multiplier_of(int g) const {
    return g >= 1 && g <= group_count() ? p_multiplier[static_cast<std::size_t>(g - 1)] : 1.0;
  }
  double y_multiplier_of(int g) const {
    return g >= 1 && g <= group_count() ? y_multiplier[static_cast<std::size_t>(g - 1)] : 1.0;
  }
};

}  // namespace quarl
