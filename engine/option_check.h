#pragma once
// Options of the input data file that this version of the engine cannot analyse yet.
// An input that selects one ends the run before any load case with a message naming
// the option, rather than being analysed as if the option were off.

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"

namespace quarl {

// Writes one runtime line per unavailable option the input selects and sets status to
// error::kNotAvailable when there is any.
void RejectUnavailableOptions(const ModelStore& store, ReportChannel& runtime, ErrorCode& status);

}  // namespace quarl
