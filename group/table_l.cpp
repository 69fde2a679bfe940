#include "group/table_l.h"

#include <string>
#include <string_view>

#include "core/report_format.h"

namespace quarl {

namespace {

constexpr int kColumnWidth = 20;
constexpr int kValueDigits = 6;

struct Label {
  std::string_view text;
  std::string unit;
};

void WriteTitle(ReportChannel& ch, std::string_view a, std::string_view b = {}) {
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put(a);
  ch.Put(b);
  EndLine(ch);
}

void WriteLabelLine(ReportChannel& ch, const Label* labels, int n) {
  WriteBlanks(ch, 5);
  for (int i = 0; i < n; ++i) {
    std::string cell(labels[i].text);
    cell += labels[i].unit;
    PutText(ch, kColumnWidth, cell);
  }
  EndLine(ch);
}

void WriteValueLine(ReportChannel& ch, const double* values, int n) {
  WriteBlanks(ch, 5);
  for (int i = 0; i < n; ++i) WriteNumber(ch, kColumnWidth, kValueDigits, values[i]);
  EndLine(ch);
}

// Loads: three forces, then three moments, each line of labels with its values.
void WriteLoads(ReportChannel& ch, const Units& units, const UnitLabels& l, const Vector6& loads) {
  const std::string force(l.force_out4);
  const std::string moment = std::string(l.force_out3) + std::string(l.dash) + std::string(l.len_int2);
  const Label forces[3] = {{"VERT. LOAD,", force}, {"HOR. LOAD Y,", force}, {"HOR. LOAD Z,", force}};
  const Label moments[3] = {{"MOMENT X ,", moment}, {"MOMENT Y,", moment}, {"MOMENT Z,", moment}};
  double v[6];
  for (int i = 0; i < 6; ++i) v[i] = ForceForOutput(units, loads[i]);
  WriteLabelLine(ch, forces, 3);
  WriteValueLine(ch, v, 3);
  WriteLabelLine(ch, moments, 3);
  WriteValueLine(ch, v + 3, 3);
}

void WriteDisplacements(ReportChannel& ch, const UnitLabels& l, const Vector6& u) {
  const std::string len(l.len_int2);
  const std::string rad(l.rad);
  const Label moves[3] = {{"  VERTICAL ,", len}, {"HORIZONTAL Y,", len}, {"HORIZONTAL Z,", len}};
  const Label turns[3] = {{"ANGLE ROT. X,", rad}, {"ANGLE ROT. Y,", rad}, {"ANGLE ROT. Z,", rad}};
  WriteLabelLine(ch, moves, 3);
  WriteValueLine(ch, u.data(), 3);
  WriteLabelLine(ch, turns, 3);
  WriteValueLine(ch, u.data() + 3, 3);
}

void WriteTableMHeading(ReportChannel& ch) {
  ch.PutLine("");
  ch.PutLine("");
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EndLine(ch);
}

void WriteCapBlocks(ReportChannel& ch, const Units& units, const UnitLabels& l, const CapReport& r) {
  ch.PutLine("");
  ch.PutLine("");
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put("* TABLE L *   COMPUTATION ON PILE CAP");
  EndLine(ch);
  if (r.has_point) {
    const std::string len(l.len_int2);
    const Label coords[3] = {{"  COORD. X ,", len}, {"   COORD. Y ,", len}, {"   COORD. Z ,", len}};
    WriteTitle(ch, "* POINT OF DEFINITION", " DISPLACEMENT/LOADS *");
    WriteLabelLine(ch, coords, 3);
    WriteValueLine(ch, r.point.data(), 3);
    WriteTitle(ch, "* CONCENTRATED LOAD", " AT SPECIFIED POINT *");
    WriteLoads(ch, units, l, r.point_loads);
    WriteTitle(ch, "* DISPLACEMENT OF GROUPED PILE ", "FOUNDATION AT SPECIFIED POINT *");
    WriteDisplacements(ch, l, r.point_displacements);
  }
  WriteTitle(ch, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  WriteLoads(ch, units, l, r.origin_loads);
  WriteTitle(ch, "* DISPLACEMENT OF GROUPED PILE ", "FOUNDATION AT ORIGIN *");
  WriteDisplacements(ch, l, r.origin_displacements);
}

void WritePassiveBlock(ReportChannel& ch, const Units& units, const UnitLabels& l, const CapReport& r) {
  const std::string force(l.force_out4);
  const std::string len(l.len_int2);
  const Label labels[4] = {{"HOR. LOAD Y,", force}, {"HOR. LOAD Z,", force}, {"POSITION,", len}, {"EQ. DIAM,", len}};
  const double values[4] = {ForceForOutput(units, r.passive_load.force[1]),
                            ForceForOutput(units, r.passive_load.force[2]), r.passive_position,
                            r.equivalent_diameter};
  WriteTitle(ch, "* PASSIVE RESISTANCE IN PILE CAP *");
  WriteLabelLine(ch, labels, 4);
  WriteValueLine(ch, values, 4);
}

void WriteIterationCount(ReportChannel& ch, int iterations) {
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put("NUMBER OF GLOBAL ITERATIONS = ");
  PutInteger(ch, 4, iterations);
  EndLine(ch);
}

void WriteCompactLine(ReportChannel& ch, const Vector6& v) {
  for (double x : v) WriteNumber(ch, 15, 8, x);
  EndLine(ch);
}

}  // namespace

void WriteTableL(FileSet& files, const Units& units, const UnitLabels& labels, const CapReport& report) {
  ReportChannel& results = files.results();
  WriteCapBlocks(results, units, labels, report);
  WriteIterationCount(results, report.iterations);
  WriteIterationCount(files.runtime(), report.iterations);
  if (report.passive) WritePassiveBlock(results, units, labels, report);
  WriteTableMHeading(results);

  ReportChannel& summary = files.summary();
  WriteCapBlocks(summary, units, labels, report);
  if (report.passive) WritePassiveBlock(summary, units, labels, report);
  WriteTableMHeading(summary);

  ReportChannel& graphics = files.graphics();
  graphics.PutLine("* TABLE L *   COMPUTATION ON PILE CAP");
  graphics.PutLine("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  Vector6 loads{};
  for (int i = 0; i < kCapDofs; ++i) loads[i] = ForceForOutput(units, report.origin_loads[i]);
  WriteCompactLine(graphics, loads);
  graphics.PutLine("* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  WriteCompactLine(graphics, report.origin_displacements);
  graphics.PutLine("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  ReportChannel& scratch = files.channel(FileRole::kSummaryScratch);
  scratch.PutLine("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
}

}  // namespace quarl
