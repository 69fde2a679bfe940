#pragma once
// The control record of the input data file: 21 integer options, items 1 to 21 in
// the order they are read.

#include <cstdint>

namespace quarl {

inline constexpr int kControlItemCount = 21;

// Values of flexible_cap_option.
inline constexpr int kFlexibleCapAnalysed = 1;   // the cap is analysed as a plate
inline constexpr int kFlexibleCapModelOnly = 2;  // the plate model files are written

struct ControlOptions {
  std::int32_t units_system = 1;          // 1 English, 2 SI, 3 generic labels (converted as 1)
  std::int32_t analysis_type = 3;         // 2 plane (2-D) analysis, 3 space (3-D) analysis
  std::int32_t cap_passive_option = 0;    // >= 1 embedded cap with passive resistance; 2 with its record
  std::int32_t flexible_cap_option = 0;   // 0 rigid; 1 plate model analysed; 2 plate model file only
  std::int32_t user_py_option = 0;        // 1: user p-y curves follow the soil layers
  std::int32_t user_ls_option = 0;        // 1: user load-settlement curves
  std::int32_t user_tr_option = 0;        // 1: user torque-rotation curves
  std::int32_t group_factor_option = 0;   // 0 to 4; 3 and 4 read the group factor directions
  std::int32_t user_mc_option = 0;        // >= 1: user moment-curvature sets
  std::int32_t axial_factor_option = 0;   // non-zero: a factor on the axial load of every pile group
  std::int32_t print_py_option = 0;       // 1: request to print generated p-y curves
  std::int32_t item12 = 0;                // read and not used
  std::int32_t diameter_ratio_option = 0; // 0: spacing ratio by pile diameter; else average diameter
  std::int32_t batter_depth_option = 0;   // 1: depths along batter piles are adjusted
  std::int32_t soil_curves_option = 0;    // 1: L-S and T-R curves from the soil profile (echo only)
  std::int32_t extend_curves_option = 0;  // 1: L-S and T-R curves extended beyond their last point
  std::int32_t kips_option = 0;           // 1: forces reported in kips (units system 1)
  std::int32_t depth_factor_option = 0;   // 1: reduction factors along depth are given
  std::int32_t soil_movement_option = 0;  // 1: soil movement data are given
  std::int32_t curve_output_option = 0;   // 1: curve output section and curve data file
  std::int32_t binary_curves_option = 0;  // non-zero: curve data file as unformatted records

  bool is_2d() const { return analysis_type == 2; }
  bool operator==(const ControlOptions&) const = default;
};

}  // namespace quarl
