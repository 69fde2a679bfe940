#pragma once
// One load combination: a factored sum of load cases with its own run parameters.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/result_column_titles.h"
#include "core/run_parameters.h"

namespace quarl {

inline constexpr int kMaxLoadCombinations = 100;
inline constexpr int kMaxCombinationEntries = 100;

struct CombinationEntry {
  std::int32_t load_case = 0;  // 1-based load case number
  double factor = 0.0;
};

struct LoadCombination {
  std::string name;  // 80 characters
  RunParameters run;
  double bending_rf = 1.0;
  double shear_rf = 1.0;
  std::int32_t entry_count_first = 0;  // the first entry count; the second one is used

  std::int32_t print_option = 0;
  std::int32_t print_every = 0;
  std::int32_t print_third = 0;  // read by the analysis driver
  double alt_tol_deflection = 0.0;
  double alt_tol_rotation = 0.0;
  std::int32_t axial_variation = 0;
  std::array<std::int32_t, 2> trailing{};  // read by the analysis driver
  std::int32_t skip = 0;
  // The records carry no option of their own for the alternate tolerances: they are
  // in use when either of them is non-zero (set by the reader).
  std::int32_t alt_tol_option = 0;
  // A combination never uses the previous iteration's EI.
  std::int32_t ei_previous = 0;

  std::array<std::int32_t, kResultColumnCount> result_columns{};
  std::vector<CombinationEntry> entries;
};

}  // namespace quarl
