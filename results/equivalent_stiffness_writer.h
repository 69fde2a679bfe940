#pragma once
// The per-pile-group blocks of the equivalent stiffness file, written after the
// equivalent-stiffness pass of the cap iteration and read back by the cap stiffness
// estimation.
//
// For each pile group g = 1 .. n:
//   "* PILE GROUP *" and g (6 columns)
//   "       * PILE TOP EQUIVALENT STIFFNESSES"
//   the axial force, the axial stiffness and the torsional stiffness (17 columns each)
//   "       * EQUIVALENT STIFFNESSES ALONG PILE"
//   6 blanks and the increment length (16 columns)
//   per node slot, head to tip: 6 blanks, the distance from the head (16 columns) and
//   the secant modulus written twice (17 columns each)
// Numbers in WriteNumber style with 8 digits, internal units. A plane analysis writes
// the axial force and the axial stiffness only, and the secant modulus once per node.

#include <span>

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"
#include "core/pile_group_results.h"
#include "core/report_channel.h"

namespace quarl {

void WriteEquivalentStiffnesses(ReportChannel& ch, std::span<const PileGroupResults> results,
                                bool plane = false);

// The blocks of the store's pile groups to the equivalent stiffness file (the plane form
// in a plane analysis).
// error::kInternal when the store holds fewer result slots than pile groups.
void WriteEquivalentStiffnesses(const ModelStore& store, FileSet& files, ErrorCode& status);

}  // namespace quarl
