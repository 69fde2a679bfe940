#include "soil/initial_subgrade_modulus.h"

#include <cmath>

namespace quarl {

double InitialSubgradeModulus(double subgrade_modulus, double strength, int units_system) {
  if (std::fabs(subgrade_modulus) > 1.0e-4) return subgrade_modulus;
  const bool si = units_system == 2;
  const double c = si ? strength / 6.895 : strength;  // lb/in^2
  double k = 2000.0;
  if (c <= 3.47) {
    k = 50.0;
  } else if (c <= 6.94) {
    k = 100.0;
  } else if (c <= 13.9) {
    k = 500.0;
  } else if (c <= 27.8) {
    k = 1000.0;
  }
  return si ? k * 271.5 : k;
}

}  // namespace quarl
