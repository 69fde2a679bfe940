#include "group/group_factors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarl {

namespace {

// Single-precision constants of the method, as doubles.
constexpr double kSideBySide = 9.999999747378752e-06;  // |a| below: side by side
constexpr double kInLine = 9.999999974752427e-07;      // |b| below: in line
constexpr double kSideCoefficient = 0.6399999856948853;
constexpr double kSideExponent = 0.3400000035762787;
constexpr double kAheadCoefficient = 0.699999988079071;
constexpr double kAheadExponent = 0.25999999046325684;
constexpr double kBehindCoefficient = 0.47999998927116394;
constexpr double kBehindExponent = 0.3799999952316284;
constexpr double kSideReach = 5.0;  // diameters
constexpr double kLineReach = 8.0;
// Offsets are taken at one diameter at least (overlapping heads).
constexpr double kSmallestRatio = 1.0;
constexpr double kNegligibleLoad = 1.0e-14;
constexpr int kPureTorqueIterations = 20;

double SideFactor(double r) {
  return std::min(1.0, kSideCoefficient * std::pow(std::max(r, kSmallestRatio), kSideExponent));
}
double LineFactor(double r, bool ahead) {
  const double x = std::max(r, kSmallestRatio);
  return std::min(1.0, ahead ? kAheadCoefficient * std::pow(x, kAheadExponent)
                             : kBehindCoefficient * std::pow(x, kBehindExponent));
}

// The factors of pile i (offsets a, b from pile j) for movement +1 and -1 along the
// direction. The factors of pile j are the same pair exchanged.
struct PairFactors {
  double plus = 1.0;
  double minus = 1.0;
};

PairFactors BothSenses(double a, double b) {
  const double aa = std::fabs(a);
  const double ab = std::fabs(b);
  PairFactors f;
  if (aa < kSideBySide) {
    if (ab > kSideReach) return f;
    f.plus = f.minus = SideFactor(ab);
    return f;
  }
  if (ab < kInLine) {
    if (aa > kLineReach) return f;
    const double ahead = LineFactor(aa, true);
    const double behind = LineFactor(aa, false);
    f.plus = a > 0.0 ? ahead : behind;
    f.minus = a > 0.0 ? behind : ahead;
    return f;
  }
  const double r = std::sqrt(a * a + b * b);
  if (r > kLineReach) return f;
  const double t = std::atan(ab / aa);
  const double s = std::sin(t) * SideFactor(r);
  const double c = std::cos(t);
  const double ahead = std::min(1.0, std::hypot(s, c * LineFactor(r, true)));
  const double behind = std::min(1.0, std::hypot(s, c * LineFactor(r, false)));
  // a sigma >= 0 counts as ahead in the skewed form.
  f.plus = a >= 0.0 ? ahead : behind;
  f.minus = a <= 0.0 ? ahead : behind;
  return f;
}

double SignOf(double v) { return v < 0.0 ? -1.0 : 1.0; }

}  // namespace

double PairGroupFactor(double a, double b, int sign) {
  const PairFactors f = BothSenses(a, b);
  return sign < 0 ? f.minus : f.plus;
}

void RowPositions(int m, double s, std::span<double> positions) {
  const bool odd = m % 2 == 1;
  for (int k = 0; k < m && static_cast<std::size_t>(k) < positions.size(); ++k) {
    if (odd) {
      const int step = (k + 1) / 2;  // 0, 1, 1, 2, 2, ...
      positions[static_cast<std::size_t>(k)] = (k % 2 == 1 ? 1.0 : -1.0) * step * s;
      if (k == 0) positions[0] = 0.0;
    } else {
      const int step = k / 2;  // 0, 0, 1, 1, ...
      positions[static_cast<std::size_t>(k)] = (k % 2 == 0 ? 1.0 : -1.0) * (step + 0.5) * s;
    }
  }
}

std::array<std::vector<double>, 4> ComputeArrangementFactors(const GroupFactorLayout& layout,
                                                             bool with_z) {
  const std::size_t n = layout.piles.size();
  std::array<std::vector<double>, 4> product;
  for (auto& v : product) v.assign(n, 1.0);
  double largest = layout.common_diameter;
  for (const GroupFactorPile& pile : layout.piles) largest = std::max(largest, pile.diameter);

  for (std::size_t i = 0; i < n; ++i) {
    const GroupFactorPile& pi = layout.piles[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const GroupFactorPile& pj = layout.piles[j];
      const double dy = pi.y - pj.y;
      const double dz = pi.z - pj.z;
      // Piles farther apart than the longest reach in the largest diameter do not
      // reduce each other: most pairs of a large group end here.
      if (dy * dy + dz * dz > kLineReach * kLineReach * largest * largest) continue;
      const double d = layout.average_diameter ? 0.5 * (pi.diameter + pj.diameter) : layout.common_diameter;
      if (!(d > 0.0)) continue;
      // Pile i with offsets (a, b) from j; pile j has (-a, -b), which exchanges the senses.
      const PairFactors fy = BothSenses(dy / d, dz / d);
      product[kAlongPlusY][i] *= fy.plus;
      product[kAlongMinusY][i] *= fy.minus;
      product[kAlongPlusY][j] *= fy.minus;
      product[kAlongMinusY][j] *= fy.plus;
      if (!with_z) continue;
      const PairFactors fz = BothSenses(dz / d, dy / d);
      product[kAlongPlusZ][i] *= fz.plus;
      product[kAlongMinusZ][i] *= fz.minus;
      product[kAlongPlusZ][j] *= fz.minus;
      product[kAlongMinusZ][j] *= fz.plus;
    }
  }

  // Mean over the piles of each group.
  const auto groups = static_cast<std::size_t>(std::max(layout.group_count, 0));
  std::array<std::vector<double>, 4> factors;
  std::vector<int> count(groups, 0);
  for (auto& v : factors) v.assign(groups, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const auto g = static_cast<std::size_t>(layout.piles[i].group);
    if (g >= groups) continue;
    ++count[g];
    for (std::size_t s = 0; s < 4; ++s) factors[s][g] += product[s][i];
  }
  for (std::size_t g = 0; g < groups; ++g) {
    for (std::size_t s = 0; s < 4; ++s) {
      const bool z_sense = s == kAlongPlusZ || s == kAlongMinusZ;
      if (count[g] == 0 || (z_sense && !with_z)) {
        factors[s][g] = 1.0;
      } else {
        factors[s][g] /= count[g];
      }
    }
  }
  return factors;
}

void ComputeGroupFactors(int direction, double sign, GroupReductionFactors& f) {
  const bool along_y = direction == kDirectionY;
  const int sense = along_y ? (sign < 0.0 ? kAlongMinusY : kAlongPlusY)
                            : (sign < 0.0 ? kAlongMinusZ : kAlongPlusZ);
  std::vector<double>& p = along_y ? f.p_y : f.p_z;
  std::vector<double>& y = along_y ? f.y_y : f.y_z;
  const std::vector<double>& from = f.arrangement[static_cast<std::size_t>(sense)];
  for (std::size_t g = 0; g < p.size() && g < from.size(); ++g) {
    p[g] = from[g];
    y[g] = 1.0;
  }
}

bool IsPureTorque(const std::array<double, 6>& p) {
  for (int i = 0; i < 6; ++i) {
    if (i != 3 && std::fabs(p[static_cast<std::size_t>(i)]) > kNegligibleLoad) return false;
  }
  return std::fabs(p[3]) > kNegligibleLoad;
}

std::array<double, 2> GroupFactorWeights(int option, const std::array<double, 2>& defined,
                                         const GroupFactorMotion& motion) {
  std::array<double, 2> w{1.0, 0.0};
  if (option == 3 || option == 4) {
    w = {std::fabs(defined[0]), std::fabs(defined[1])};
    if (w[0] == 0.0 && w[1] == 0.0) w = {1.0, 1.0};
  } else {
    w = {std::fabs(motion.u[1]), std::fabs(motion.u[2])};
    if (w[0] == 0.0 && w[1] == 0.0) w = {std::fabs(motion.p[1]), std::fabs(motion.p[2])};
    if (w[0] == 0.0 && w[1] == 0.0) w = {1.0, 0.0};
    if (motion.pure_torque && motion.iteration > kPureTorqueIterations) w = {1.0, 1.0};
  }
  const double c = std::sqrt(w[0] * w[0] + w[1] * w[1]);
  return {w[0] / c, w[1] / c};
}

void CombineGroupFactors(int option, const std::array<double, 2>& defined,
                         const GroupFactorMotion& motion, GroupReductionFactors& f) {
  if (option < 1 || option > 4) return;
  if (option == 1) {
    const bool torque_late = motion.pure_torque && motion.iteration > kPureTorqueIterations;
    ComputeGroupFactors(kDirectionY, torque_late ? 1.0 : SignOf(motion.u[1]), f);
    ComputeGroupFactors(kDirectionZ, torque_late ? 1.0 : SignOf(motion.u[2]), f);
  } else if (option == 3) {
    ComputeGroupFactors(kDirectionY, SignOf(defined[0]), f);
    ComputeGroupFactors(kDirectionZ, SignOf(defined[1]), f);
  }
  const std::array<double, 2> w = GroupFactorWeights(option, defined, motion);
  const std::size_t n = f.p_multiplier.size();
  for (std::size_t g = 0; g < n; ++g) {
    f.p_multiplier[g] = std::hypot(f.p_y[g] * w[0], f.p_z[g] * w[1]);
    f.y_multiplier[g] = std::hypot(f.y_y[g] * w[0], f.y_z[g] * w[1]);
  }
}

}  // namespace quarl
