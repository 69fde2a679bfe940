#pragma once
// TABLE K: the group reduction factors of closely spaced piles, written to the results
// file after the other input tables.

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"
#include "core/report_channel.h"

namespace quarl {

// Sets up store.group_factors (the factors of TABLE D, or for options 1 and 3 those of
// the arrangement for the starting direction) and, with the option on, writes TABLE K
// to the results file. Needs the pile arrangement derived and the section tables built.
void EchoGroupReductionFactors(ModelStore& store, FileSet& files, ErrorCode& status);

// TABLE K from the factors of the store: space analysis one block per direction (Y, Z),
// plane analysis one block. Options 1 and 3 say how the factors were estimated and,
// where the common diameter is used, print it; options 2 and 4 show the stored factors.
void WriteTableK(const ModelStore& store, ReportChannel& ch);

}  // namespace quarl
