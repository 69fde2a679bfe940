#pragma once
// The summary tables of all pile groups, read back from the envelope scratch file:
// the pile-top displacements and reactions in global and local axes, the pile-top
// stress, and the minima and maxima along the piles, each with the extreme over the
// pile groups and the group where it occurs.
//
// Extremes over the pile groups are signed: the first group initialises them and a
// later group replaces them only when strictly smaller (larger), so a tie names the
// lower group number.

#include <span>

#include "core/report_channel.h"
#include "core/result_column_titles.h"
#include "core/units.h"
#include "results/envelope_scratch.h"
#include "results/result_columns.h"

namespace quarl {

// Tables and sub-tables.
inline constexpr int kGlobalTable = 1;     // 1 displacements, 2 reactions
inline constexpr int kLocalTable = 2;      // 1 displacements, 2 reactions, 3 stress
inline constexpr int kEffectsTable = 3;    // 1 minima, 2 maxima
inline constexpr int kDisplacementSubTable = 1;
inline constexpr int kReactionSubTable = 2;
inline constexpr int kStressSubTable = 3;
inline constexpr int kMinimumSubTable = 1;
inline constexpr int kMaximumSubTable = 2;

struct SummaryTableOutput {
  ReportChannel& summary;
  ReportChannel& scratch;         // the summary scratch file
  const UnitLabels& labels;
  const ResultColumnTitles& titles;
  const ResultColumnFlags& flags;  // columns of the effects tables
  // Plane analysis: three displacements (X, Y, rotation about Z) and three reactions
  // with the stress as a fourth column, no stress sub-table.
  bool plane = false;
};

// Writes one sub-table. The table heading goes before the first sub-table of a table.
void PileTopTables(int table, int sub_table, std::span<const PileScratchRecord> records,
                   const SummaryTableOutput& out);

// Every table in order: global 1, 2; local 1, 2, 3 (plane: 1, 2); effects 1, 2.
void WriteAllPileTopTables(std::span<const PileScratchRecord> records, const SummaryTableOutput& out);

}  // namespace quarl
