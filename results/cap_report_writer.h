#pragma once
// The report sink of the cap solution over the run's files: the runtime file takes the
// iteration trace, the warnings and the iteration count; the status file the case's
// status line; the progress file the progress line; the iteration trace file the rows
// of the mixed system; the results, summary, graphics and summary scratch files TABLE L
// and the warnings. `plane` selects the texts of a plane analysis (pile warning
// summary); TABLE L follows the form of its record.

#include "core/file_set.h"
#include "core/model_store.h"
#include "group/cap_solution_report.h"

namespace quarl {

class CapReportWriter final : public CapSolutionReport {
 public:
  // The files and the store (units and labels) must outlive the writer.
  CapReportWriter(FileSet& files, const ModelStore& store, bool plane)
      : files_(files), store_(store), plane_(plane) {}

  void GlobalIterationsHeading() override;
  void LoadStep(int step, double tcur, double dtcur) override;
  void Iteration(int iteration, const CapConvergenceMeasures& m, bool alternative_tolerances) override;
  void Progress(const CapProgress& p) override;
  void MixedSystem(std::span<const double> a, int order) override;
  void StatusLine(int code, double load_percent) override;
  void GiveUp(std::int32_t pile_status, int max_iterations) override;
  void SingularStiffness() override;
  void SingularCause(std::span<const int> bearing, std::span<const int> pull_out) override;
  bool PileWarnings(const PileWarningCounts& c, int curve_limit_option) override;
  void PileWarningLine(std::string_view line) override;
  void EquivalentStiffnessMatrix(const Matrix6& k, int n) override;
  void CapTable(const CapReport& report) override;
  void PartialLoad(double load_percent) override;
  void Flush() override;

 private:
  FileSet& files_;
  const ModelStore& store_;
  bool plane_;
};

}  // namespace quarl
