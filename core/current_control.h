#pragma once
// Control values of the load case or combination being analysed. The load case driver
// copies them from the case's records before each analysis; the group solution, the
// pile analyses and the writers read them from here.

#include <cstdint>

namespace quarl {

struct CurrentControl {
  bool is_combination = false;
  std::int32_t number = 0;               // 1-based number of the case or combination
  std::int32_t count = 0;                // number of cases (or combinations) in the run
  std::int32_t threads = 0;              // 0: from the processor count
  std::int32_t loading_kind = 1;         // 0 cyclic, 1 static
  std::int32_t cycles = 0;
  std::int32_t max_iter_foundation = 0;  // MAXIT of the cap iteration
  std::int32_t max_iter_pile = 0;        // iteration limit of the laterally loaded pile
  double tol_cap = 0.0;                  // relative tolerance on the cap movement
  double tol_pile = 0.0;                 // tolerance on pile deflections, internal length
  double load_factor_step = 0.0;         // f0
  double load_factor_min = 0.0;          // fmin
  std::int32_t alt_tol_option = 0;
  double alt_tol_deflection = 0.0;
  double alt_tol_rotation = 0.0;
  std::int32_t axial_variation = 0;
  std::int32_t ei_previous = 0;
  std::int32_t print_option = 0;
  std::int32_t print_every = 0;
  std::int32_t stiffness_option = 0;
  double bending_rf = 1.0;               // 1.0 for a load case
  double shear_rf = 1.0;
};

}  // namespace quarl
