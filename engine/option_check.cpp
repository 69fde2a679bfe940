#include "engine/option_check.h"

#include <string>

#include "core/report_format.h"

namespace quarl {

void RejectUnavailableOptions(const ModelStore& store, ReportChannel& runtime, ErrorCode& status) {
  if (status != 0) return;
  const ControlOptions& c = store.control;
  bool any = false;
  auto reject = [&](bool selected, const std::string& what) {
    if (!selected) return;
    WriteFreeForm(runtime, "OPTION NOT AVAILABLE IN THIS VERSION: " + what);
    any = true;
  };
  reject(c.cap_passive_option >= 1 && store.cap.passive.passive_mode != 0 && c.analysis_type == 2,
         "EMBEDDED CAP BY EQUIVALENT LATERAL SPRING IN A TWO-DIMENSIONAL ANALYSIS (PASSIVE OPTION RECORD)");
  reject(c.flexible_cap_option != 0,
         "FLEXIBLE PILE CAP (CONTROL RECORD ITEM 4 = " + std::to_string(c.flexible_cap_option) + ")");
  for (std::size_t n = 0; n < store.load_cases.size(); ++n) {
    const LoadCase& lc = store.load_cases[n];
    reject(lc.stiffness_option >= 1 && lc.skip != 1,
           "FOUNDATION STIFFNESS ESTIMATION (LOAD CASE " + std::to_string(n + 1) + ")");
  }
  if (any) {
    runtime.Flush();
    status = error::kNotAvailable;
  }
}

}  // namespace quarl
