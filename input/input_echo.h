#pragma once
// The "INPUT INFORMATION" echo of sections 1 to 5 of the input data file, written
// after the conversion to internal units (values go back to display units).

#include "core/model_store.h"
#include "core/report_channel.h"

namespace quarl {

// Title, analysis type, units system and TABLE B (pile cap options). Then derives the
// cap width the passive resistance uses (PassiveCapWidth) into cap.passive_width, and
// writes the TABLE C heading.
void EchoGeneralAndPileCap(ModelStore& store, ReportChannel& echo);

// The blocks of TABLE C: load cases, their envelopes, load combinations, their
// envelopes, and the sets of distributed load. Fills the default foundation
// stiffness levels of the cases that ask for stiffness without giving levels.
void EchoLoads(ModelStore& store, ReportChannel& echo);

}  // namespace quarl
