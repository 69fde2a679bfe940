#pragma once
// Run parameters and tolerances of one load case or load combination (its first two
// records). The load case driver copies them into the current control values.

#include <array>
#include <cstdint>

namespace quarl {

struct RunParameters {
  std::array<std::int32_t, 2> leading = {0, 0};  // read by the analysis driver
  std::int32_t threads = 0;              // parallel threads of the case; 0 = from the processors
  std::int32_t loading_kind = 1;         // 0 cyclic, 1 static
  std::int32_t cycles = 0;               // number of cycles (used as a real)
  std::int32_t max_iter_foundation = 0;  // iteration limit of the foundation analysis
  std::int32_t max_iter_pile = 0;        // iteration limit of the pile analysis
  double tol_cap = 0.0;           // convergence of the pile cap movement
  double tol_pile = 0.0;          // determination of pile deflections (internal length)
  double load_factor_step = 0.0;  // load increment factor
  double load_factor_min = 0.0;   // its minimum
};

}  // namespace quarl
