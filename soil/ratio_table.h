#pragma once
// Lookup in a 10-entry table of coefficients indexed by the depth-to-diameter ratio
// (the A and B tables of the sand criterion).

#include <array>

namespace quarl {

using RatioTable = std::array<double, 10>;

// The first i in 2..10 (1-based) with ratios_i > r selects the segment (i-1, i); when
// there is none, the last segment. The value is the linear interpolation in that
// segment, extrapolating beyond its ends.
double RatioTableLookup(double ratio, const RatioTable& ratios, const RatioTable& values);

}  // namespace quarl
