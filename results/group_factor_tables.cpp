#include "results/group_factor_tables.h"

#include <algorithm>
#include <string_view>

#include "core/report_format.h"

namespace quarl {

namespace {

void Line(ReportChannel& ch, std::string_view text) {
  WriteBlanks(ch, 5);
  ch.Put(text);
  EndLine(ch);
}

std::size_t RowCount(std::span<const double> p, std::span<const double> y) {
  return std::min(p.size(), y.size());
}

}  // namespace

void WriteGroupFactorRows(ReportChannel& ch, std::span<const double> p, std::span<const double> y) {
  ch.PutLine("");
  ch.PutLine("     GROUP NO     P-FACTOR     Y-FACTOR        ");
  ch.PutLine("");
  const std::size_t n = RowCount(p, y);
  for (std::size_t g = 0; g < n; ++g) {
    WriteBlanks(ch, 12);
    WriteInteger(ch, 5, static_cast<long long>(g + 1));
    WriteBlanks(ch, 5);
    WriteNumber(ch, 12, 4, p[g]);
    WriteBlanks(ch, 1);
    WriteNumber(ch, 12, 4, y[g]);
    EndLine(ch);
  }
}

void WriteCombinedGroupFactorTable(ReportChannel& ch, bool plane, int option, std::span<const double> p,
                                   std::span<const double> y) {
  ch.PutLine("");
  ch.PutLine("");
  Line(ch, "REDUCTION FACTORS FOR CLOSELY-SPACED PILE");
  if (plane) {
    Line(ch, "GROUPS");
  } else {
    Line(ch, "GROUPS, COMBINED Y AND Z DIRECTIONS");
    if (option == 3 || option == 4) {
      Line(ch, "USING A PREDEFINED MOVEMENT");
    } else {
      Line(ch, "ESTIMATED USING MOVEMENT IN");
      Line(ch, "THE DIRECTION OF PILE CAP DISPLACEMENTS");
    }
  }
  WriteGroupFactorRows(ch, p, y);
}

void WriteCombinedGroupFactorGraphics(ReportChannel& ch, std::span<const double> p, std::span<const double> y) {
  Line(ch, "*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*");
  const std::size_t n = RowCount(p, y);
  for (std::size_t g = 0; g < n; ++g) {
    WriteInteger(ch, 10, static_cast<long long>(g + 1));
    WriteBlanks(ch, 4);
    WriteNumber(ch, 18, 8, p[g]);
    WriteBlanks(ch, 4);
    WriteNumber(ch, 18, 8, y[g]);
    EndLine(ch);
  }
}

void WriteCombinedGroupFactors(const ModelStore& store, FileSet& files) {
  const int option = store.control.group_factor_option;
  if (option < 1) return;
  const GroupReductionFactors& f = store.group_factors;
  const bool plane = store.control.is_2d();
  WriteCombinedGroupFactorTable(files.results(), plane, option, f.p_multiplier, f.y_multiplier);
  WriteCombinedGroupFactorTable(files.summary(), plane, option, f.p_multiplier, f.y_multiplier);
  WriteCombinedGroupFactorGraphics(files.graphics(), f.p_multiplier, f.y_multiplier);
}

}  // namespace quarl
