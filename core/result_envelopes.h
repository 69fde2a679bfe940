#pragma once
// Envelopes of the results over the analysed load cases, and separately over the
// analysed load combinations: component-wise running minima and maxima of the cap
// load and displacement at the origin and of every pile group's results.
//
// The first analysed case (or combination) of a set initialises its minimum and
// maximum; every later one lowers the minimum and raises the maximum of each component
// independently, so an envelope row generally mixes components of different cases.

#include <array>
#include <cstdint>
#include <vector>

#include "core/pile_group_results.h"

namespace quarl {

struct CapEnvelope {
  std::array<double, 6> load_min{};          // equivalent load at the origin
  std::array<double, 6> load_max{};
  std::array<double, 6> displacement_min{};  // cap displacement at the origin
  std::array<double, 6> displacement_max{};
};

struct EnvelopeSet {
  std::int32_t cap_updates = 0;   // analysed cases folded into `cap`
  std::int32_t pile_updates = 0;  // analysed cases folded into the pile envelopes
  CapEnvelope cap;
  // One entry per pile group (index g - 1); `equivalent` is not enveloped.
  std::vector<PileGroupResults> pile_min;
  std::vector<PileGroupResults> pile_max;

  void Reset() {
    cap_updates = 0;
    pile_updates = 0;
  }
};

struct ResultEnvelopes {
  EnvelopeSet cases;
  EnvelopeSet combinations;

  EnvelopeSet& of(bool is_combination) { return is_combination ? combinations : cases; }
  const EnvelopeSet& of(bool is_combination) const { return is_combination ? combinations : cases; }
};

}  // namespace quarl
