#pragma once
// Running minimum and maximum of the cap load and displacement at the origin over the
// analysed load cases (or load combinations).

#include <array>

#include "core/result_envelopes.h"

namespace quarl {

// Folds one analysed case into the set's cap envelope: the first one initialises
// minimum and maximum with its values, every later one takes, component by component,
// the smaller and the larger value. load: the equivalent load at the origin reached;
// displacement: the cap displacement at the origin (internal units).
void UpdateCapEnvelope(EnvelopeSet& set, const std::array<double, 6>& load,
                       const std::array<double, 6>& displacement);

}  // namespace quarl
