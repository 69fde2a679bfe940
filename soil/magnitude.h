#pragma once
// Length of a two-component vector with the noise of either component removed.

#include <cmath>

namespace quarl {

// sqrt(a^2 + b^2), each component first set to 0 when its magnitude is below 1.0e-24
// (residues of a transformation that would otherwise underflow when squared).
inline double Magnitude(double a, double b) {
  constexpr double kNoise = 1.0e-24;
  if (std::fabs(a) < kNoise) a = 0.0;
  if (std::fabs(b) < kNoise) b = 0.0;
  return std::sqrt(a * a + b * b);
}

}  // namespace quarl
