#include "core/warning_code.h"

namespace quarl {

std::string_view WarningCodeText(ErrorCode code) {
  switch (code) {
    case warning::kNoClosure: return "NO CLOSURE OF A LATERALLY LOADED PILE WITHIN THE ITERATION LIMIT";
    case warning::kUserCurvesShort: return "P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE";
    case warning::kBearingFailure: return "APPARENT FAILURE IN BEARING";
    case warning::kBearingMaximum: return "REACHED MAXIMUM LOAD IN BEARING";
    case warning::kPullOutFailure: return "APPARENT FAILURE IN PULL OUT";
    case warning::kPullOutMaximum: return "REACHED MAXIMUM LOAD IN PULLOUT";
    case warning::kTorsionFailure: return "APPARENT FAILURE IN TORSION";
    case warning::kTorsionMaximum: return "MAXIMUM MOMENT REACHED IN TORSION";
    case warning::kPartialLoad: return "NO SOLUTION FOR 100% OF THE LOAD; RESULTS ARE FOR PART OF IT";
    case warning::kNoCapConvergence: return "NO CONVERGENCE ON PILE CAP";
    case warning::kNoPileConvergence: return "NO CONVERGENCE ON PILES";
    case warning::kSingularMatrix: return "DETERMINANT OF STIFFNESS MATRIX IS ZERO";
    default: return {};
  }
}

ErrorCode StatusLineWarning(int status_line) {
  switch (status_line) {
    case 2: return warning::kPartialLoad;
    case 3: return warning::kNoCapConvergence;
    case 6: return warning::kNoPileConvergence;
    case 7: return warning::kSingularMatrix;
    default: return 0;
  }
}

}  // namespace quarl
