#pragma once
// Group reduction factors of closely spaced piles: the pair factors of the pile
// arrangement, the factors of every pile group for a direction and sense of movement,
// and their combination into the p- and y-multipliers the p-y evaluation applies.
//
// Directions are the horizontal axes Y and Z of the global system. For movement along a
// direction d, a pair of piles i, j has the offsets a = (a_i - a_j) / D along d and
// b = (b_i - b_j) / D across it, D being the pile diameter of the ratio rule:
//   side by side (|a| < 1e-5):  F = min(1, 0.64 |b|^0.34), 1 beyond 5 diameters;
//   in line (|b| < 1e-6):      F = min(1, 0.70 |a|^0.26) for the pile ahead (a sigma > 0),
//                               F = min(1, 0.48 |a|^0.38) for the pile behind,
//                               1 beyond 8 diameters;
//   skewed:                     F = min(1, sqrt((sin t Fs)^2 + (cos t Fl)^2)), t = atan(|b|/|a|),
//                               Fs and Fl the side and in-line forms at r = sqrt(a^2 + b^2),
//                               1 beyond 8 diameters.
// A pile's factor is the product over all other piles; a pile group's factor is the mean
// over its piles (one pile in a space analysis; in a plane analysis the row of m piles
// the group stands for). Only p-factors are reduced; the y-factors of the arrangement
// are 1. The constants are the single-precision values of the method.
//
// Offsets below one diameter (heads that overlap, such as battered piles sharing a head
// point) are taken at one diameter: the curves are fitted for piles that do not
// overlap, and a zero offset would give a factor of 0, that is no lateral soil at all.
//
// Pure functions: no I/O, nothing shared. The arrangement products cost O(n^2) for n
// piles and are computed once per run; every later call is O(number of groups).

#include <array>
#include <span>
#include <vector>

#include "core/group_reduction_factors.h"

namespace quarl {

inline constexpr int kDirectionY = 0;
inline constexpr int kDirectionZ = 1;

// The factor pile i gets from pile j. a, b: offsets of i from j along and across the
// movement, in diameters. sign: +1 or -1, the sense of the movement along the direction.
double PairGroupFactor(double a, double b, int sign);

// One pile of the arrangement.
struct GroupFactorPile {
  double y = 0.0;         // head coordinate Y, internal length
  double z = 0.0;         // head coordinate Z (plane analysis: position along the row)
  double diameter = 0.0;  // pile diameter, internal length
  int group = 0;          // 0-based pile group index
};

struct GroupFactorLayout {
  std::vector<GroupFactorPile> piles;
  int group_count = 0;
  // true: the spacing ratio of a pair uses the mean of the two diameters; false: every
  // pair uses common_diameter (the diameter of pile group 1).
  bool average_diameter = false;
  double common_diameter = 0.0;
};

// Positions along the row of the m piles a plane pile group stands for, at spacing s:
// odd m 0, +s, -s, +2s, -2s, ...; even m +s/2, -s/2, +3s/2, -3s/2, ...
void RowPositions(int m, double s, std::span<double> positions);

// The p-factor of every group for movement along +Y, -Y, +Z and -Z (indices kAlongPlusY
// ...), each array sized layout.group_count. with_z false (plane analysis) leaves the
// Z arrays at 1. O(n^2) in the number of piles; both senses of a direction come out of
// one pass over the pairs.
std::array<std::vector<double>, 4> ComputeArrangementFactors(const GroupFactorLayout& layout,
                                                             bool with_z);

// The factors of every group for movement along `direction` with sense `sign` (negative:
// -1, otherwise +1), from the arrangement: p_y, y_y (direction Y) or p_z, y_z (Z), the
// y-factors 1. O(number of groups).
void ComputeGroupFactors(int direction, double sign, GroupReductionFactors& f);

// What the combination reads besides the factors.
struct GroupFactorMotion {
  std::array<double, 6> u{};  // cap displacement at the origin (X, Y, Z, rotations)
  std::array<double, 6> p{};  // applied load at the origin
  int iteration = 0;          // iteration of the load fraction, from 1
  bool pure_torque = false;   // the load is a moment about X alone (IsPureTorque)
};

// True when every load component but the moment about X is at most 1e-14 in magnitude
// and the moment about X is larger.
bool IsPureTorque(const std::array<double, 6>& p);

// The direction weights (wY, wZ), normalised to unit length:
//   options 1, 2: (|U_Y|, |U_Z|), else (|P_Y|, |P_Z|), else (1, 0);
//   options 3, 4: (|mY|, |mZ|) of the defined movement, else (1, 1);
//   options 1, 2 after the 20th iteration of a pure torque: (1, 1).
std::array<double, 2> GroupFactorWeights(int option, const std::array<double, 2>& defined,
                                         const GroupFactorMotion& motion);

// Refreshes and combines the factors into pm and ym for every group:
// option 1 recomputes the factors for the signs of U_Y and U_Z (both + after the 20th
// iteration of a pure torque), option 3 for the signs of the defined movement mY, mZ;
// options 2 and 4 keep the stored factors. Then pm = sqrt((pY wY)^2 + (pZ wZ)^2) and
// ym likewise with the weights of GroupFactorWeights. Option 0 does nothing.
// O(number of groups).
void CombineGroupFactors(int option, const std::array<double, 2>& defined,
                         const GroupFactorMotion& motion, GroupReductionFactors& f);

}  // namespace quarl
