#include "soil/stiff_clay_coefficients.h"

#include <array>
#include <cstddef>

namespace quarl {
namespace {

// Linear interpolation in a table of values at r = 0, 1, 2, ...; outside the table the
// end segments are extended.
template <std::size_t N>
double InterpolateUnitSpaced(const std::array<double, N>& values, double ratio) {
  std::size_t segment = 0;
  if (ratio >= static_cast<double>(N - 1)) {
    segment = N - 2;
  } else if (ratio > 0.0) {
    segment = static_cast<std::size_t>(ratio);
  }
  const double t = ratio - static_cast<double>(segment);
  return values[segment] + t * (values[segment + 1] - values[segment]);
}

constexpr std::array<double, 6> kStatic = {0.223, 0.46, 0.55, 0.59, 0.60, 0.60};
constexpr std::array<double, 4> kCyclic = {0.2, 0.29, 0.30, 0.30};

}  // namespace

double StiffClayCoefficientStatic(double ratio) { return InterpolateUnitSpaced(kStatic, ratio); }

double StiffClayCoefficientCyclic(double ratio) { return InterpolateUnitSpaced(kCyclic, ratio); }

}  // namespace quarl
