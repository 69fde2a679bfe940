#pragma once
// The analysis steps the load case driver runs for every case and combination.

#include "engine/load_case_driver.h"

namespace quarl {

// The group solution and the result writers of this build.
LoadCaseSteps DefaultLoadCaseSteps();

}  // namespace quarl
