#pragma once
// Running minimum and maximum of every pile group's results over the analysed load
// cases (or load combinations).

#include <span>

#include "core/pile_group_results.h"
#include "core/result_envelopes.h"

namespace quarl {

// Folds the results of one analysed case into the set's pile envelopes: the first one
// (or one with a different number of pile groups) copies them into both; every later
// one takes, for every pile-top component, every quantity at every node slot and the
// pile-top stresses, the smaller and the larger value. The increment count and length
// are those of the latest case. The equivalent stiffnesses are not enveloped.
void UpdatePileEnvelopes(EnvelopeSet& set, std::span<const PileGroupResults> results);

}  // namespace quarl
