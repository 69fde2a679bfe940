#include "results/cap_envelope.h"

#include <algorithm>

namespace quarl {

void UpdateCapEnvelope(EnvelopeSet& set, const std::array<double, 6>& load,
                       const std::array<double, 6>& displacement) {
  CapEnvelope& cap = set.cap;
  if (set.cap_updates == 0) {
    cap.load_min = cap.load_max = load;
    cap.displacement_min = cap.displacement_max = displacement;
  } else {
    for (std::size_t i = 0; i < load.size(); ++i) {
      cap.load_min[i] = std::min(cap.load_min[i], load[i]);
      cap.load_max[i] = std::max(cap.load_max[i], load[i]);
      cap.displacement_min[i] = std::min(cap.displacement_min[i], displacement[i]);
      cap.displacement_max[i] = std::max(cap.displacement_max[i], displacement[i]);
    }
  }
  ++set.cap_updates;
}

}  // namespace quarl
