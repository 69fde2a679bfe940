#pragma once
// The results writer of a space analysis (ENVEWR): the pile results of the case or
// combination just analysed, or the minimum or maximum envelope over the load cases or
// over the load combinations.
//
// One parallel region of two sections runs on at most two threads, each section
// taking every pile group in pile order: section A writes the graphics file (pile-top
// values and the quantities along the pile at every node), section B the results file
// (the pile-top block and the table along the pile, as the print options ask) and the
// pile's record of the envelope scratch file (pile-top rows and the extremes along the
// pile). The sections share no channel. The summary tables of all pile groups follow, read back
// from the scratch file. An envelope call first writes its headings and the cap block
// from the cap envelope store.
//
// Reads: store.pile_results (current results) or store.envelopes (envelope calls),
// store.current (print options, column list and thread count of the current case),
// the envelope options of the cases and combinations, the pile groups' load-settlement
// curves, the units and column titles. Adds the wall time of the pile region to
// store.timing.printing. Status: error::kInternal when the store holds fewer result
// slots than pile groups, error::kOutputFileCreate when the scratch file cannot be
// created; returns at once when the status is non-zero on entry.

#include <array>

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"

namespace quarl {

// Kinds of call.
inline constexpr int kCurrentResults = 0;
inline constexpr int kCaseEnvelopes = 1;
inline constexpr int kCombinationEnvelopes = 2;
// Which results.
inline constexpr int kWhichCurrent = 0;
inline constexpr int kWhichMinimum = 1;
inline constexpr int kWhichMaximum = 2;

void ENVEWR(ModelStore& store, FileSet& files, int kind, int which, ErrorCode& status);

// The results writer of a plane analysis: the same passes and files, with three
// pile-top displacements (X, Y, rotation about Z) and three forces (X, Y, moment about
// Z) plus the stress in global and local axes, the plane pile-top block, the plane
// summary tables (the stress as the last column of the reactions, no stress sub-table),
// the plane cap block of the envelopes and the plane columns along the pile. The
// pile-top forces are those of one pile of the row (the cap carries m times them).
void ENVEWR2D(ModelStore& store, FileSet& files, int kind, int which, ErrorCode& status);

// After the results pass of a case or combination: folds the cap load and
// displacement at the origin and the pile results into the envelopes of the cases (or
// combinations, by store.current.is_combination), then writes the results (ENVEWR, or
// ENVEWR2D in a plane analysis, kind 0). load: the equivalent load at the origin reached; displacement: the cap
// displacement at the origin.
void WriteCaseResults(ModelStore& store, FileSet& files, const std::array<double, 6>& load,
                      const std::array<double, 6>& displacement, ErrorCode& status);

// The minimum and then the maximum envelope of the load cases (is_combination false)
// or of the load combinations. The load case driver calls it after the cases and
// after the combinations when their envelope flag is set.
void WriteEnvelopes(ModelStore& store, FileSet& files, bool is_combination, ErrorCode& status);

}  // namespace quarl
