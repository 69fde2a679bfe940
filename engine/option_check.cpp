#include "engine/option_check.h"

#include <cmath>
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
  // The flexible cap is a plate under the space analysis' load at the origin; it does
  // not carry the embedded cap, prescribed cap motion or group factors that follow the
  // cap displacement, and option 2 (plate model files only) is not built.
  const bool flexible = c.flexible_cap_option == kFlexibleCapAnalysed || c.flexible_cap_option == kFlexibleCapModelOnly;
  reject(flexible && c.analysis_type == 2, "FLEXIBLE PILE CAP IN A TWO-DIMENSIONAL ANALYSIS (CONTROL RECORD ITEM 4 = 1)");
  reject(flexible && c.cap_passive_option >= 1, "FLEXIBLE PILE CAP WITH AN EMBEDDED CAP (CONTROL RECORD ITEM 4 = 1)");
  reject(flexible && c.group_factor_option > 0,
         "FLEXIBLE PILE CAP WITH GROUP REDUCTION FACTORS (CONTROL RECORD ITEM 4 = 1)");
  for (std::size_t n = 0; n < store.load_cases.size(); ++n) {
    const LoadCase& lc = store.load_cases[n];
    const bool estimated = lc.stiffness_option >= 1 && lc.skip != 1;
    reject(estimated && c.analysis_type == 2,
           "FOUNDATION STIFFNESS ESTIMATION IN A TWO-DIMENSIONAL ANALYSIS (LOAD CASE " + std::to_string(n + 1) + ")");
    reject(flexible && estimated && c.analysis_type != 2,
           "FOUNDATION STIFFNESS ESTIMATION WITH A FLEXIBLE PILE CAP (LOAD CASE " + std::to_string(n + 1) + ")");
    reject(flexible && lc.skip != 1 && lc.specified_flag == 1,
           "FLEXIBLE PILE CAP WITH SPECIFIED DISPLACEMENTS (LOAD CASE " + std::to_string(n + 1) + ")");
    reject(estimated && lc.specified_flag == 1,
           "FOUNDATION STIFFNESS ESTIMATION WITH SPECIFIED DISPLACEMENTS (LOAD CASE " + std::to_string(n + 1) + ")");
  }
  if (any) {
    runtime.Flush();
    status = error::kNotAvailable;
    return;
  }
  // The level method reads its 12 parameters after the levels.
  for (std::size_t n = 0; n < store.load_cases.size(); ++n) {
    const LoadCase& lc = store.load_cases[n];
    if (lc.stiffness_option < 11 || lc.skip == 1) continue;
    const std::string which = "LOAD CASE " + std::to_string(n + 1) + ", STIFFNESS OPTION " +
                              std::to_string(lc.stiffness_option) + ": ";
    if (!HasStiffnessParameters(lc) || StiffnessLevelCount(lc) < 1) {
      WriteFreeForm(runtime, "** ERROR **  " + which + "EXPECTED AT LEAST 13 STIFFNESS VALUES " +
                                 "(LEVELS AND 12 PARAMETERS), FOUND " +
                                 std::to_string(lc.stiffness_levels.size()));
      any = true;
      continue;
    }
    const StiffnessParameters p = GetStiffnessParameters(lc);
    if (p.target_method != 0.0 && (p.target_dof < 1.0 || p.target_dof > 6.0 || p.target_dof != std::floor(p.target_dof))) {
      WriteFreeForm(runtime, "** ERROR **  " + which + "EXPECTED A TARGET DOF 1 TO 6, FOUND " +
                                 std::to_string(p.target_dof));
      any = true;
    }
  }
  if (any) {
    runtime.Flush();
    status = error::kInputData;
  }
}

}  // namespace quarl
