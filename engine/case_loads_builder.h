#pragma once
// Builds what a load case or a load combination applies to the foundation.

#include "core/case_loads.h"
#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"

namespace quarl {

// Load case `number` (1-based): the equivalent load at the origin and any prescribed
// displacements, scaled by the case's scale factor, and its distributed loads spread
// over the pile groups they name. A pile range or set number that does not exist is
// an input error (status error::kInputData, message in the runtime file).
void BuildCaseLoads(const ModelStore& store, int number, CaseLoads& loads, ReportChannel& runtime,
                    ErrorCode& status);

// Combination `number` (1-based): the factored sum of its entries' case loads.
// Prescribed displacements do not carry over into a combination.
void BuildCombinationLoads(const ModelStore& store, int number, CaseLoads& loads,
                           ReportChannel& runtime, ErrorCode& status);

}  // namespace quarl
