#include "pile/axial_load_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quarl {
namespace {

constexpr double kDifferenceStep = 1.0e-6;      // delta of the secant slope
constexpr double kTolerance = 1.0e-4;           // relative residual
constexpr double kLooseTolerance = 1.0e-3;      // relative residual from correction 11 on
constexpr int kLooseFromCorrection = 11;
constexpr double kZeroDisplacement = 1.0e-14;

// Head movement of one walk from the tip movement m >= 0; fills the walk profile.
double WalkHead(const AxialTransferInput& in, double m, std::span<WalkState> walk,
                ErrorCode& status) {
  const WalkState tip{QwLoadAt(*in.tip_curve, m), m};
  const WalkResult r = WalkPileSegments(in.nodes, in.segments, tip,
                                        walk.first(static_cast<std::size_t>(in.increments) + 1),
                                        status);
  return r.top_movement;
}

struct Evaluation {
  double h = 0.0;
  double h_minus = 0.0;
  double h_plus = 0.0;
  double delta = 0.0;
};

// The three walks of tip movement w; the arrays keep the third.
Evaluation Evaluate(const AxialTransferInput& in, double w, SlotArray& displacement,
                    SlotArray& force, std::span<WalkState> walk, ErrorCode& status) {
  Evaluation e;
  const double a = std::fabs(w);
  e.delta = a >= kDifferenceStep ? kDifferenceStep : a / 2.0;
  e.h_minus = WalkHead(in, a - e.delta, walk, status);
  e.h_plus = WalkHead(in, a + e.delta, walk, status);
  e.h = WalkHead(in, a, walk, status);
  const double sign = w <= 0.0 ? -1.0 : 1.0;
  e.h_minus *= sign;
  e.h_plus *= sign;
  e.h *= sign;
  for (int k = 0; k <= in.increments; ++k) {
    const std::size_t node = static_cast<std::size_t>(k);
    displacement[static_cast<std::size_t>(kPileHeadSlot + k)] = sign * walk[node].movement;
    force[static_cast<std::size_t>(kPileHeadSlot + k)] = sign * walk[node].value;
  }
  return e;
}

double Interpolate(double d, double k_lo, double r_lo, double k_hi, double r_hi) {
  const double span = k_hi - k_lo;
  if (span == 0.0) return r_lo;
  return r_lo + (d - k_lo) * (r_hi - r_lo) / span;
}

bool Converged(double d, double r, int corrections) {
  if (std::fabs(d) < kZeroDisplacement) return std::fabs(r) <= kTolerance;
  const double relative = std::fabs(r / d);
  return relative <= kTolerance ||
         (corrections >= kLooseFromCorrection && relative <= kLooseTolerance);
}

}  // namespace

AxialTransferResult AxialLoadTransfer(const AxialTransferInput& in, double d,
                                      SlotArray& displacement, SlotArray& force,
                                      std::span<WalkState> walk, ErrorCode& status) {
  AxialTransferResult result;
  if (status != error::kNone) return result;
  const std::size_t n = std::min(in.head.size(), in.tip.size());
  if (n == 0 || in.tip_curve == nullptr || in.increments < 1) return result;

  // Start outside the curve: one evaluation at the end point's tip movement.
  if (d < in.head[0].displacement || d > in.head[n - 1].displacement) {
    const double w = d < in.head[0].displacement ? in.tip[0].displacement
                                                 : in.tip[n - 1].displacement;
    const Evaluation e = Evaluate(in, w, displacement, force, walk, status);
    result.head_movement = e.h;
    result.tip_movement = w;
    return result;
  }

  std::size_t k = 1;
  while (k < n - 1 && !(d < in.head[k].displacement)) ++k;
  if (n == 1) k = 0;
  const std::size_t lo_index = k == 0 ? 0 : k - 1;
  double k_lo = in.head[lo_index].displacement, r_lo = in.tip[lo_index].displacement;
  double k_hi = in.head[k].displacement, r_hi = in.tip[k].displacement;
  double w = Interpolate(d, k_lo, r_lo, k_hi, r_hi);

  for (;;) {
    const Evaluation e = Evaluate(in, w, displacement, force, walk, status);
    if (status != error::kNone) return result;
    result.head_movement = e.h;
    result.tip_movement = w;
    const double r = d - e.h;
    if (Converged(d, r, result.corrections)) {
      result.converged = true;
      return result;
    }
    ++result.corrections;
    if (result.corrections > kMaxAxialTransferCorrections) {
      result.gave_up = true;
      return result;
    }
    if (e.h > d) {
      k_hi = e.h;
      r_hi = w;
    } else {
      k_lo = e.h;
      r_lo = w;
    }
    bool taken = false;
    double next = 0.0;
    if (e.h_plus != e.h_minus) {
      const double s = 2.0 * e.delta / (e.h_plus - e.h_minus);
      next = d >= 0.0 ? s * r + std::fabs(w) : -s * r - std::fabs(w);
      taken = next >= std::min(r_lo, r_hi) && next <= std::max(r_lo, r_hi);
    }
    if (!taken) next = Interpolate(d, k_lo, r_lo, k_hi, r_hi);
    w = next;
  }
}

}  // namespace quarl
