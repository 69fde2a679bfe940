#include "engine/group_analysis.h"

#include "core/report_format.h"

namespace quarl {

namespace {

void AnalyseGroup(ModelStore& store, FileSet& files, const CaseLoads& loads, ErrorCode& status) {
  (void)store;
  (void)loads;
  if (status != 0) return;
  WriteFreeForm(files.runtime(), "OPTION NOT AVAILABLE IN THIS VERSION: RIGID-CAP GROUP SOLUTION");
  status = error::kNotAvailable;
}

}  // namespace

LoadCaseSteps DefaultLoadCaseSteps() { return LoadCaseSteps{&AnalyseGroup, {}}; }

}  // namespace quarl
