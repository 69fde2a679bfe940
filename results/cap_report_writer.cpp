#include "results/cap_report_writer.h"

#include <array>

#include "core/report_format.h"
#include "results/cap_iteration_report.h"
#include "results/table_l.h"

namespace quarl {

void CapReportWriter::GlobalIterationsHeading() { WriteGlobalIterationsHeading(files_.runtime()); }

void CapReportWriter::LoadStep(int step, double tcur, double dtcur) {
  WriteLoadStepLine(files_.runtime(), step, tcur, dtcur);
}

void CapReportWriter::Iteration(int iteration, const CapConvergenceMeasures& m, bool alternative_tolerances) {
  WriteIterationLines(files_.runtime(), iteration, m, alternative_tolerances);
  files_.runtime().Flush();
}

void CapReportWriter::Progress(const CapProgress& p) {
  std::array<char, kCapProgressLineSize> line{};
  const int n = FormatCapProgressLine(line, p.is_combination, p.number, p.count, p.threads, p.processors,
                                      p.step, p.tcur, p.iteration);
  files_.WriteProgressLine(std::string_view(line.data(), static_cast<std::size_t>(n)));
}

void CapReportWriter::MixedSystem(std::span<const double> a, int order) {
  ReportChannel& trace = files_.channel(FileRole::kIterationTrace);
  if (!trace.is_open()) return;
  for (int r = 0; r < order; ++r) {
    trace.Put(" SS");
    for (int c = 0; c < order; ++c) PutScientific(trace, 13, 5, a[static_cast<std::size_t>(r * order + c)]);
    trace.EndRecord();
  }
}

void CapReportWriter::StatusLine(int code, double load_percent) {
  WriteCapStatusLine(files_.status(), code, load_percent);
}

void CapReportWriter::GiveUp(std::int32_t pile_status, int max_iterations) {
  WriteGiveUpWarning(files_.results(), pile_status, max_iterations);
  WriteGiveUpWarning(files_.runtime(), pile_status, max_iterations);
}

void CapReportWriter::SingularStiffness() {
  WriteSingularWarning(files_.results(), files_.runtime());
  files_.runtime().Flush();
}

void CapReportWriter::SingularCause(std::span<const int> bearing, std::span<const int> pull_out) {
  WriteSingularCause(files_.results(), bearing, pull_out);
  WriteSingularCause(files_.runtime(), bearing, pull_out);
  files_.runtime().Flush();
}

bool CapReportWriter::PileWarnings(const PileWarningCounts& c, int curve_limit_option) {
  return WritePileWarningSummary(files_.results(), files_.runtime(), c.bearing, c.pullout, c.torsion,
                                 curve_limit_option, plane_);
}

void CapReportWriter::PileWarningLine(std::string_view line) {
  files_.results().PutLine(line);
  files_.runtime().PutLine(line);
}

void CapReportWriter::EquivalentStiffnessMatrix(const Matrix6& k, int n) {
  ReportChannel& ch = files_.channel(FileRole::kEquivalentStiffness);
  ch.PutLine("* EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) WriteNumber(ch, 17, 8, At(k, i, j));
    EndLine(ch);
  }
}

void CapReportWriter::CapTable(const CapReport& report) {
  WriteTableL(files_, store_.units, store_.labels, report);
}

void CapReportWriter::PartialLoad(double load_percent) {
  WritePartialLoadWarning(files_.results(), load_percent);
  WritePartialLoadWarning(files_.summary(), load_percent);
}

void CapReportWriter::Flush() { files_.runtime().Flush(); }

}  // namespace quarl
