#include "results/table_l.h"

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

// Loads: three forces, then three moments, each line of labels with its values. A
// plane analysis has one line: vertical, horizontal, moment.
void WriteLoads(ReportChannel& ch, const Units& units, const UnitLabels& l, const Vector6& loads, bool plane) {
  const std::string force(l.force_out4);
  const std::string moment = std::string(l.force_out3) + std::string(l.dash) + std::string(l.len_int2);
  double v[6];
  for (int i = 0; i < 6; ++i) v[i] = ForceForOutput(units, loads[i]);
  if (plane) {
    const Label labels[3] = {{"VERT. LOAD,", force}, {"HORI. LOAD,", force}, {"MOMENT,", moment}};
    WriteLabelLine(ch, labels, 3);
    WriteValueLine(ch, v, 3);
    return;
  }
  const Label forces[3] = {{"VERT. LOAD,", force}, {"HOR. LOAD Y,", force}, {"HOR. LOAD Z,", force}};
  const Label moments[3] = {{"MOMENT X ,", moment}, {"MOMENT Y,", moment}, {"MOMENT Z,", moment}};
  WriteLabelLine(ch, forces, 3);
  WriteValueLine(ch, v, 3);
  WriteLabelLine(ch, moments, 3);
  WriteValueLine(ch, v + 3, 3);
}

void WriteDisplacements(ReportChannel& ch, const UnitLabels& l, const Vector6& u, bool plane) {
  const std::string len(l.len_int2);
  const std::string rad(l.rad);
  if (plane) {
    const Label labels[3] = {{"VERTICAL,", len}, {"HORIZONTAL,", len}, {"ROTATION,", rad}};
    WriteLabelLine(ch, labels, 3);
    WriteValueLine(ch, u.data(), 3);
    return;
  }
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
  const bool plane = r.dofs == kPlaneDofs;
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
    WriteLabelLine(ch, coords, plane ? 2 : 3);
    WriteValueLine(ch, r.point.data(), plane ? 2 : 3);
    WriteTitle(ch, "* CONCENTRATED LOAD", " AT SPECIFIED POINT *");
    WriteLoads(ch, units, l, r.point_loads, plane);
    WriteTitle(ch, "* DISPLACEMENT OF GROUPED PILE ", "FOUNDATION AT SPECIFIED POINT *");
    WriteDisplacements(ch, l, r.point_displacements, plane);
  }
  WriteTitle(ch, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  WriteLoads(ch, units, l, r.origin_loads, plane);
  WriteTitle(ch, "* DISPLACEMENT OF GROUPED PILE ", "FOUNDATION AT ORIGIN *");
  WriteDisplacements(ch, l, r.origin_displacements, plane);
}

void WritePassiveBlock(ReportChannel& ch, const Units& units, const UnitLabels& l, const CapReport& r) {
  const std::string force(l.force_out4);
  const std::string len(l.len_int2);
  WriteTitle(ch, "* PASSIVE RESISTANCE IN PILE CAP *");
  if (r.dofs == kPlaneDofs) {
    const Label labels[3] = {{"HORI. LOAD,", force}, {"POSITION,", len}, {"EQ. DIAM,", len}};
    const double values[3] = {ForceForOutput(units, r.passive_load.force[1]), r.passive_position,
                              r.equivalent_diameter};
    WriteLabelLine(ch, labels, 3);
    WriteValueLine(ch, values, 3);
    return;
  }
  const Label labels[4] = {{"HOR. LOAD Y,", force}, {"HOR. LOAD Z,", force}, {"POSITION,", len}, {"EQ. DIAM,", len}};
  const double values[4] = {ForceForOutput(units, r.passive_load.force[1]),
                            ForceForOutput(units, r.passive_load.force[2]), r.passive_position,
                            r.equivalent_diameter};
  WriteLabelLine(ch, labels, 4);
  WriteValueLine(ch, values, 4);
}

void WriteIterationCount(ReportChannel& ch, int iterations, bool plane) {
  ch.PutLine("");
  WriteBlanks(ch, 5);
  if (plane) {
    ch.Put("NUMBER OF ITERATIONS = ");
    PutInteger(ch, 3, iterations);
  } else {
    ch.Put("NUMBER OF GLOBAL ITERATIONS = ");
    PutInteger(ch, 4, iterations);
  }
  EndLine(ch);
}

void WriteCompactLine(ReportChannel& ch, const Vector6& v, int n) {
  for (int i = 0; i < n; ++i) WriteNumber(ch, 15, 8, v[static_cast<std::size_t>(i)]);
  EndLine(ch);
}

// The plane form's cap lines of the summary scratch file.
void WriteScratchCapLines(ReportChannel& ch, const Units& units, const UnitLabels& l, const CapReport& r) {
  const std::string force(l.force_out4);
  const std::string moment = std::string(l.force_out3) + std::string(l.dash) + std::string(l.len_int2);
  const std::string len(l.len_int2);
  const std::string rad(l.rad);
  const Label loads[3] = {{"LOAD X,", force}, {"LOAD Y,", force}, {" MOM Z,", moment}};
  const Label moves[3] = {{"DISP X,", len}, {"DISP Y,", len}, {" ROT Z,", rad}};
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = ForceForOutput(units, r.origin_loads[static_cast<std::size_t>(i)]);
  WriteLabelLine(ch, loads, 3);
  WriteValueLine(ch, v, 3);
  WriteLabelLine(ch, moves, 3);
  WriteValueLine(ch, r.origin_displacements.data(), 3);
}

}  // namespace

void WriteTableL(FileSet& files, const Units& units, const UnitLabels& labels, const CapReport& report) {
  const bool plane = report.dofs == kPlaneDofs;
  const int n = plane ? kPlaneDofs : kSpaceDofs;
  ReportChannel& results = files.results();
  WriteCapBlocks(results, units, labels, report);
  WriteIterationCount(results, report.iterations, plane);
  WriteIterationCount(files.runtime(), report.iterations, plane);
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
  WriteCompactLine(graphics, loads, n);
  graphics.PutLine("* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  WriteCompactLine(graphics, report.origin_displacements, n);
  graphics.PutLine("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");

  ReportChannel& scratch = files.channel(FileRole::kSummaryScratch);
  if (plane) WriteScratchCapLines(scratch, units, labels, report);
  scratch.PutLine("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
}

}  // namespace quarl
