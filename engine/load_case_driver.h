#pragma once
// The load case and load combination driver: runs every load case, then every
// combination, with their headings, progress and status lines, stop checks and timing.

#include <functional>

#include "core/case_loads.h"
#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"

namespace quarl {

// The group analysis of one case or combination under the current control values
// (store.current): solves the cap, stores and writes the results. Sets status on failure.
using GroupAnalysis = std::function<void(ModelStore&, FileSet&, const CaseLoads&, ErrorCode&)>;

// Envelope writer, called after the cases (is_combination false) and after the
// combinations when their envelope flag is set.
using EnvelopeWriter = std::function<void(ModelStore&, FileSet&, bool is_combination, ErrorCode&)>;

// The stiffness estimation points of load case `number` (stiffness_option >= 1), run
// before its analysis under the total load.
using StiffnessEstimation =
    std::function<void(ModelStore&, FileSet&, const LoadCase&, int number, const CaseLoads&, ErrorCode&)>;

struct LoadCaseSteps {
  GroupAnalysis analyse;
  EnvelopeWriter write_envelopes;  // may be empty: no envelope output
  StiffnessEstimation estimate;    // may be empty: no estimation
};

// `print_py_request`: the printed p-y curve option the run driver took from the store.
// A case or combination whose analysis ends with error::kSingularStiffness (its warning
// and status line 7 written) is counted in store.failed_cases and the run goes on with
// the next one; after the last, a run with failed cases ends with error::kCasesFailed.
void RunLoadCases(int print_py_request, ModelStore& store, FileSet& files,
                  const LoadCaseSteps& steps, ErrorCode& status);

// Copies a case's (or combination's) control values into store.current.
void SetCurrentControl(const LoadCase& lc, int number, int count, CurrentControl& current);
void SetCurrentControl(const LoadCombination& combo, int number, int count, CurrentControl& current);

}  // namespace quarl
