#include "results/pile_top_tables.h"

#include <array>
#include <string>
#include <string_view>

#include "core/report_format.h"
#include "results/pile_top_labels.h"

namespace quarl {

namespace {

constexpr int kValueWidth = 13;    // pile-top values
constexpr int kEffectWidth = 12;   // values of the effects tables
constexpr int kDigits = 4;
constexpr std::string_view kDashes = "---------------------------------------";  // 39

void WriteHeading(ReportChannel& ch, int indent, std::string_view text) {
  ch.EndRecord();
  WriteBlanks(ch, indent);
  ch.Put(text);
  ch.EndRecord();
}

void WriteSystemHeading(ReportChannel& ch, std::string_view text) {
  WriteHeading(ch, 7, text);
  WriteBlanks(ch, 7);
  ch.Put(kDashes);
  ch.EndRecord();
}

// The six values of a pile-top sub-table of one record.
const double* SubTableValues(const PileScratchRecord& r, int table, int sub_table) {
  const bool local = table == kLocalTable;
  if (sub_table == kDisplacementSubTable) {
    return local ? r.local_displacement.data() : r.global_displacement.data();
  }
  if (sub_table == kReactionSubTable) return local ? r.local_force.data() : r.global_force.data();
  return r.local_force.data() + 6;  // the stress
}

// Plane form: the components (X, Y, rotation about Z) of the six, and the stress.
constexpr std::array<int, 3> kPlaneComponents = {0, 1, 5};
constexpr int kPlaneValueWidth = 11;

double PlaneSubTableValue(const PileScratchRecord& r, int table, int sub_table, int c) {
  const bool local = table == kLocalTable;
  if (sub_table == kReactionSubTable && c == 3) return r.global_force[6];
  const auto i = static_cast<std::size_t>(kPlaneComponents[static_cast<std::size_t>(c)]);
  if (sub_table == kDisplacementSubTable) return local ? r.local_displacement[i] : r.global_displacement[i];
  return local ? r.local_force[i] : r.global_force[i];
}

// The label cells of a plane sub-table.
std::array<std::string, 4> PlaneLabelCells(int table, int sub_table, const UnitLabels& l) {
  const std::string len(l.len_int2);
  const std::string rad(l.rad);
  const std::string force(l.force_out3);
  const std::string moment = force + std::string(l.dash) + len;
  const std::string stress = "STRESS," + StressUnitCell(l);
  const bool local = table == kLocalTable;
  if (sub_table == kDisplacementSubTable) {
    if (local) return {" DISP. x," + len, "DISP. y," + len, "ROT. z," + rad, ""};
    return {" DISP. X," + len, "DISP. Y," + len, "ROT. Z," + rad, ""};
  }
  if (local) return {"  AXIAL," + force, "LAT. y," + force, "MOM z," + moment, stress};
  return {" FOR. X," + force, "FOR. Y," + force, "MOM Z," + moment, stress};
}

struct ColumnExtremes {
  std::array<double, kResultColumnCount> minimum{};
  std::array<double, kResultColumnCount> maximum{};
  std::array<int, kResultColumnCount> minimum_group{};
  std::array<int, kResultColumnCount> maximum_group{};
};

// Extremes over the records of `count` values read by `value(record, column)`; ties
// keep the first (lowest) group.
template <class Value>
ColumnExtremes ExtremesOverGroups(std::span<const PileScratchRecord> records, int count, Value value) {
  ColumnExtremes e;
  bool first = true;
  for (const PileScratchRecord& r : records) {
    for (int c = 0; c < count; ++c) {
      const auto i = static_cast<std::size_t>(c);
      const double v = value(r, c);
      if (first || v < e.minimum[i]) {
        e.minimum[i] = v;
        e.minimum_group[i] = r.group;
      }
      if (first || v > e.maximum[i]) {
        e.maximum[i] = v;
        e.maximum_group[i] = r.group;
      }
    }
    first = false;
  }
  return e;
}

// The pile-top sub-table on one channel; `with_group_title` writes " PILE GROUP ".
void WritePileTopSubTable(ReportChannel& ch, int table, int sub_table,
                          std::span<const PileScratchRecord> records, const UnitLabels& labels,
                          bool with_group_title) {
  const bool stress = sub_table == kStressSubTable;
  const int count = stress ? 1 : 6;
  ch.EndRecord();
  if (stress) {
    ch.Put(with_group_title ? " PILE GROUP " : "            ");
    PutText(ch, 17, "STRESS," + StressUnitCell(labels));
    ch.EndRecord();
    WriteBlanks(ch, 1);
    ch.Put(std::string(10, '*'));
    WriteBlanks(ch, 2);
    ch.Put(std::string(16, '*'));
    ch.EndRecord();
  } else {
    const auto cells = PileTopLabelCells(table == kLocalTable, sub_table == kReactionSubTable, labels);
    ch.Put(with_group_title ? " PILE GROUP  " : "             ");
    WriteBlanks(ch, 3);
    for (const std::string& cell : cells) PutText(ch, kValueWidth, cell);
    ch.EndRecord();
    WriteBlanks(ch, 5);
    ch.Put(std::string(10, '*'));
    WriteBlanks(ch, 1);
    for (int c = 0; c < count; ++c) {
      WriteBlanks(ch, 2);
      ch.Put(std::string(11, '*'));
    }
    ch.EndRecord();
  }
  for (const PileScratchRecord& r : records) {
    const double* v = SubTableValues(r, table, sub_table);
    WriteBlanks(ch, 5);
    WriteInteger(ch, 6, r.group);
    WriteBlanks(ch, 5);
    for (int c = 0; c < count; ++c) WriteNumber(ch, kValueWidth, kDigits, v[c]);
    EndLine(ch);
  }
  const ColumnExtremes e = ExtremesOverGroups(
      records, count, [&](const PileScratchRecord& r, int c) { return SubTableValues(r, table, sub_table)[c]; });
  ch.PutLine("     ");
  auto value_line = [&](std::string_view label, const std::array<double, kResultColumnCount>& v) {
    WriteBlanks(ch, 5);
    ch.Put(label);
    for (int c = 0; c < count; ++c) WriteNumber(ch, kValueWidth, kDigits, v[static_cast<std::size_t>(c)]);
    EndLine(ch);
  };
  auto group_line = [&](const std::array<int, kResultColumnCount>& g) {
    WriteBlanks(ch, 5);
    ch.Put("  Pile N. ");
    WriteBlanks(ch, 1);
    for (int c = 0; c < count; ++c) {
      WriteBlanks(ch, 7);
      WriteInteger(ch, 6, g[static_cast<std::size_t>(c)]);
    }
    EndLine(ch);
  };
  value_line("  MINIMUM  ", e.minimum);
  group_line(e.minimum_group);
  value_line("  MAXIMUM  ", e.maximum);
  group_line(e.maximum_group);
}

// The plane pile-top sub-table on one channel: displacements (3 values) or reactions
// and the stress (4 values); rows of 7 blanks, the group (6 columns), 6 blanks and the
// values (11 columns, 2 blanks after each).
void WritePlaneSubTable(ReportChannel& ch, int table, int sub_table,
                        std::span<const PileScratchRecord> records, const UnitLabels& labels,
                        bool with_group_title) {
  const int count = sub_table == kReactionSubTable ? 4 : 3;
  const auto cells = PlaneLabelCells(table, sub_table, labels);
  ch.EndRecord();
  WriteBlanks(ch, 6);
  ch.Put(with_group_title ? " PILE GROUP " : "            ");
  // Each label ends over the last asterisk of its column.
  static constexpr std::array<int, 4> kReactionStars = {11, 11, 12, 16};
  const auto stars = [&](int c) {
    return sub_table == kReactionSubTable ? kReactionStars[static_cast<std::size_t>(c)] : 11;
  };
  for (int c = 0; c < count; ++c) PutText(ch, stars(c) + (c == 0 ? 1 : 2), cells[static_cast<std::size_t>(c)]);
  ch.EndRecord();
  WriteBlanks(ch, 7);
  ch.Put(with_group_title ? std::string(10, '*') : std::string(10, ' '));
  for (int c = 0; c < count; ++c) {
    WriteBlanks(ch, 2);
    ch.Put(std::string(static_cast<std::size_t>(stars(c)), '*'));
  }
  ch.EndRecord();
  for (const PileScratchRecord& r : records) {
    WriteBlanks(ch, 7);
    WriteInteger(ch, 6, r.group);
    WriteBlanks(ch, 6);
    for (int c = 0; c < count; ++c) {
      WriteNumber(ch, kPlaneValueWidth, kDigits, PlaneSubTableValue(r, table, sub_table, c));
      WriteBlanks(ch, 2);
    }
    EndLine(ch);
  }
  const ColumnExtremes e = ExtremesOverGroups(
      records, count, [&](const PileScratchRecord& r, int c) { return PlaneSubTableValue(r, table, sub_table, c); });
  ch.EndRecord();
  auto value_line = [&](std::string_view label, const std::array<double, kResultColumnCount>& v) {
    WriteBlanks(ch, 7);
    ch.Put(label);
    for (int c = 0; c < count; ++c) {
      WriteBlanks(ch, 2);
      WriteNumber(ch, kPlaneValueWidth, kDigits, v[static_cast<std::size_t>(c)]);
    }
    EndLine(ch);
  };
  auto group_line = [&](const std::array<int, kResultColumnCount>& g) {
    WriteBlanks(ch, 7);
    ch.Put("  Pile G. ");
    WriteBlanks(ch, 2);
    for (int c = 0; c < count; ++c) {
      if (c > 0) WriteBlanks(ch, 7);
      WriteInteger(ch, 6, g[static_cast<std::size_t>(c)]);
    }
    EndLine(ch);
  };
  value_line("  MINIMUM ", e.minimum);
  group_line(e.minimum_group);
  value_line("  MAXIMUM ", e.maximum);
  group_line(e.maximum_group);
}

// The effects sub-table (minima or maxima along the piles) on one channel.
void WriteEffectsSubTable(ReportChannel& ch, int mode, bool maxima,
                          std::span<const PileScratchRecord> records, const SummaryTableOutput& out) {
  WriteHeading(ch, 7, maxima ? "* MAXIMUM VALUES AND LOCATIONS *" : "* MINIMUM VALUES AND LOCATIONS *");
  ch.EndRecord();
  WriteColumnHeader(ch, mode, out.flags, out.titles);
  for (const PileScratchRecord& r : records) {
    const auto& values = maxima ? r.maximum : r.minimum;
    const auto& depths = maxima ? r.maximum_depth : r.minimum_depth;
    WriteBlanks(ch, 1);
    WriteInteger(ch, 8, r.group);
    WriteBlanks(ch, 1);
    for (int c = 0; c < kResultColumnCount; ++c) {
      if (out.flags[static_cast<std::size_t>(c)]) WriteNumber(ch, kEffectWidth, kDigits, values[static_cast<std::size_t>(c)]);
    }
    EndLine(ch);
    WriteBlanks(ch, 5);
    ch.Put(out.titles.depth_text);
    for (int c = 0; c < kResultColumnCount; ++c) {
      if (out.flags[static_cast<std::size_t>(c)]) WriteNumber(ch, kEffectWidth, kDigits, depths[static_cast<std::size_t>(c)]);
    }
    EndLine(ch);
  }
  const ColumnExtremes e = ExtremesOverGroups(records, kResultColumnCount, [&](const PileScratchRecord& r, int c) {
    return (maxima ? r.maximum : r.minimum)[static_cast<std::size_t>(c)];
  });
  const auto& extreme = maxima ? e.maximum : e.minimum;
  const auto& group = maxima ? e.maximum_group : e.minimum_group;
  ch.EndRecord();
  WriteBlanks(ch, 6);
  ch.Put(maxima ? "Max." : "Min.");
  for (int c = 0; c < kResultColumnCount; ++c) {
    if (out.flags[static_cast<std::size_t>(c)]) WriteNumber(ch, kEffectWidth, kDigits, extreme[static_cast<std::size_t>(c)]);
  }
  EndLine(ch);
  ch.Put("Pile N.  ");
  WriteBlanks(ch, 1);
  for (int c = 0; c < kResultColumnCount; ++c) {
    if (!out.flags[static_cast<std::size_t>(c)]) continue;
    WriteBlanks(ch, 6);
    WriteInteger(ch, 6, group[static_cast<std::size_t>(c)]);
  }
  EndLine(ch);
}

std::string_view ScratchHeading(int table, int sub_table) {
  const bool local = table == kLocalTable;
  if (sub_table == kDisplacementSubTable) {
    return local ? "* PILE TOP DISPLACEMENTS, LOCAL *" : "* PILE TOP DISPLACEMENTS, GLOBAL *";
  }
  if (sub_table == kReactionSubTable) {
    return local ? "* PILE TOP REACTIONS, LOCAL *" : "* PILE TOP REACTIONS, GLOBAL *";
  }
  return {};
}

}  // namespace

void PileTopTables(int table, int sub_table, std::span<const PileScratchRecord> records,
                   const SummaryTableOutput& out) {
  if (table == kEffectsTable) {
    if (sub_table == kMinimumSubTable) {
      for (ReportChannel* ch : {&out.summary, &out.scratch}) {
        ch->EndRecord();
        WriteBlanks(*ch, 8);
        ch->PutLine("* EFFECTS FOR LATERALLY LOADED PILE *   ");
      }
    }
    const bool maxima = sub_table == kMaximumSubTable;
    WriteEffectsSubTable(out.summary, kHeaderSummary, maxima, records, out);
    WriteEffectsSubTable(out.scratch, kHeaderSummaryScratch, maxima, records, out);
    return;
  }
  if (sub_table == kDisplacementSubTable) {
    WriteSystemHeading(out.summary, table == kLocalTable ? "THE PILE COORDINATE SYSTEM (LOCAL AXES)"
                                                         : "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  }
  if (out.plane && sub_table == kStressSubTable) return;
  if (sub_table != kStressSubTable) {
    WriteHeading(out.summary, 7,
                 sub_table == kDisplacementSubTable ? "* PILE TOP DISPLACEMENTS *" : "* PILE TOP REACTIONS *");
  }
  if (out.plane) {
    WritePlaneSubTable(out.summary, table, sub_table, records, out.labels, true);
    WriteHeading(out.scratch, 7, ScratchHeading(table, sub_table));
    WritePlaneSubTable(out.scratch, table, sub_table, records, out.labels, false);
    return;
  }
  WritePileTopSubTable(out.summary, table, sub_table, records, out.labels, true);
  if (sub_table != kStressSubTable) WriteHeading(out.scratch, 7, ScratchHeading(table, sub_table));
  WritePileTopSubTable(out.scratch, table, sub_table, records, out.labels, false);
}

void WriteAllPileTopTables(std::span<const PileScratchRecord> records, const SummaryTableOutput& out) {
  PileTopTables(kGlobalTable, kDisplacementSubTable, records, out);
  PileTopTables(kGlobalTable, kReactionSubTable, records, out);
  PileTopTables(kLocalTable, kDisplacementSubTable, records, out);
  PileTopTables(kLocalTable, kReactionSubTable, records, out);
  if (!out.plane) PileTopTables(kLocalTable, kStressSubTable, records, out);
  PileTopTables(kEffectsTable, kMinimumSubTable, records, out);
  PileTopTables(kEffectsTable, kMaximumSubTable, records, out);
}

}  // namespace quarl
