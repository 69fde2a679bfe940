#pragma once
// The analysis steps the load case driver runs for every case and combination.

#include "engine/load_case_driver.h"
#include "results/results_data_file.h"

namespace quarl {

// The group solution and the result writers of this build. With `data` (it must
// outlive the steps) every case's results and the envelopes also go to the results
// data file.
LoadCaseSteps DefaultLoadCaseSteps(ResultsDataFile* data = nullptr);

}  // namespace quarl
