#pragma once
// The soil state of a pile outside the load cases: its discretisation and the
// equivalent depths of the tops of its soil layers, as the analysis finds them.
//
// The printed p-y curves and the curve data file ask for curves at arbitrary X of a
// pile after the analysis; a curve in a lower layer needs the equivalent depth of that
// layer's top, which depends on the resistance of the layers above along this pile.
// The per-thread soil states of the analysis do not outlive it, so the state is made
// again here: the pile is discretised (NODE, NODE2D in a plane analysis) and the soil
// reactions are evaluated once in analysis mode at zero deflection (the equivalent
// depths do not depend on the deflection). Layers the pile does not reach keep the
// true depth of their top below the pile's ground. Warnings of this evaluation are not
// written again (the analysis wrote them); errors set `status`.

#include "core/error_code.h"
#include "core/model_store.h"
#include "pile/pile_nodes.h"
#include "pile/soil_reaction_springs.h"
#include "soil/soil_reactions.h"

namespace quarl {

// The printing-mode settings of the piles after the analysis: the loading kind and
// cycles of the last analysed case or combination (store.current), multipliers 1 (the
// printed curves show the soil's own curve), the embedded cap's width and thickness.
SoilReactionSettings PrintingSettingsOf(const ModelStore& store);

// `settings`: the soil reaction settings of the pile (the analysis mode and the cap
// width are overridden: analysis mode, no cap resistance). Fills `nodes` and `state`.
void PrepareSoilStateOfPile(const ModelStore& store, int group,
                            const SoilReactionSettings& settings, PileNodes& nodes,
                            PileSoilState& state, ErrorCode& status);

}  // namespace quarl
