#include "results/pile_envelope.h"

#include <algorithm>

namespace quarl {

namespace {

template <std::size_t N>
void Fold(std::array<double, N>& lo, std::array<double, N>& hi, const std::array<double, N>& v) {
  for (std::size_t i = 0; i < N; ++i) {
    lo[i] = std::min(lo[i], v[i]);
    hi[i] = std::max(hi[i], v[i]);
  }
}

void Fold(double& lo, double& hi, double v) {
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

void FoldGroup(PileGroupResults& lo, PileGroupResults& hi, const PileGroupResults& r) {
  Fold(lo.top.global_displacement, hi.top.global_displacement, r.top.global_displacement);
  Fold(lo.top.local_displacement, hi.top.local_displacement, r.top.local_displacement);
  Fold(lo.top.global_force, hi.top.global_force, r.top.global_force);
  Fold(lo.top.local_force, hi.top.local_force, r.top.local_force);
  Fold(lo.nodes.max_stress, hi.nodes.max_stress, r.nodes.max_stress);
  for (std::size_t q = 0; q < r.nodes.quantity.size(); ++q) {
    Fold(lo.nodes.quantity[q], hi.nodes.quantity[q], r.nodes.quantity[q]);
  }
  Fold(lo.nodes.slope_y, hi.nodes.slope_y, r.nodes.slope_y);
  Fold(lo.nodes.slope_z, hi.nodes.slope_z, r.nodes.slope_z);
  Fold(lo.nodes.secant_modulus, hi.nodes.secant_modulus, r.nodes.secant_modulus);
  lo.nodes.increments = hi.nodes.increments = r.nodes.increments;
  lo.nodes.increment_length = hi.nodes.increment_length = r.nodes.increment_length;
}

}  // namespace

void UpdatePileEnvelopes(EnvelopeSet& set, std::span<const PileGroupResults> results) {
  if (set.pile_updates == 0 || set.pile_min.size() != results.size()) {
    set.pile_min.assign(results.begin(), results.end());
    set.pile_max.assign(results.begin(), results.end());
  } else {
    for (std::size_t g = 0; g < results.size(); ++g) FoldGroup(set.pile_min[g], set.pile_max[g], results[g]);
  }
  ++set.pile_updates;
}

}  // namespace quarl
