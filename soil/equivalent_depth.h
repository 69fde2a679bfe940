#pragma once
// Equivalent depth of a soil layer that lies below other layers.
//
// A lower layer's p-y curves near its top are those of the lower soil at the depth h
// where the lower soil alone, from its own surface down to h, would offer the
// resistance that the layers above offer: the integral of pu over 0..h equals F, the
// cumulative ultimate resistance of the layers above (force). pu is the lower layer's
// static ultimate resistance with its own properties (0.72 pu for the soft clays under
// cyclic loading), as the criterion reports it for the cumulative resistance.
//
// Four forms, by criterion code:
//   soft clays (1, 13, 14 and any code outside 1..14): closed form, pu = 3cb + (g'b + Jc)z
//     up to Xr = 6cb / (g'b + Jc), 9cb beyond (J = 0.5 for code 1 and unknown codes);
//   stiff clay without free water (3, 10): closed form, pu = 3 ca b + (g'b + 0.5 ca) z up
//     to 9cb, 9cb beyond;
//   weak rock (9): closed form, pu = M b (1 + 1.4 z/b) to 3b, 5.2 M b beyond, M = ar qu;
//   stiff clay with free water (2), sand (4), silt (7), API sand (8): stepwise, 40 (code 2)
//     or 50 equal steps of a reference depth, linear within the step that passes F; code 2
//     continues with the flow resistance beyond its 40 steps, the sands continue the
//     deep pu linearly beyond their 50.
// The other codes (user curves, vuggy limestone, liquefied sand, elastic subgrade) have
// no equivalent depth: their layers use the true depth.
//
// `lower` carries the lower layer's soil values at its first node (c, c_a, g', J, qu,
// RQD, phi, b, loading); its depth fields are ignored. Lengths in the internal unit.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

enum class EquivalentDepthForm { kSoftClay, kStiffClayNoFreeWater, kWeakRock, kStepwise, kNone };

EquivalentDepthForm EquivalentDepthFormOf(int code);

// Depth below the lower layer's surface where its pu leaves the shallow (wedge) branch:
// Xr of the soft clays, the depth where the stiff clays reach their flow resistance, 3b
// for weak rock, the reference depth of the stepwise sands (the depth where the shallow
// sand wedge equals the flow-around resistance; 5b when that is not positive). 0 for
// the codes without an equivalent depth.
double TransitionDepth(const CriterionInput& lower);

// True when the lower layer's pu at `depth` below ground already lies on its deep
// branch, or the code has no equivalent depth: the layer then uses its true depth.
bool OnDeepBranch(const CriterionInput& lower, double depth);

// The equivalent depth h of the lower layer's surface for the cumulative resistance F
// of the layers above. F <= 0 gives 0. A lower soil without any resistance, or a code
// without an equivalent depth, gives `true_depth`. Status errors of the criterion (bad
// sand or silt data) end the search and return `true_depth`.
double EquivalentDepth(const CriterionInput& lower, double cumulative_resistance,
                       double true_depth, ErrorCode& status);

}  // namespace quarl
