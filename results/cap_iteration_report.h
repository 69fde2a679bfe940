#pragma once
// The lines the cap iteration writes while it runs: the iteration trace of the runtime
// file, the status file lines, the warnings and the progress line.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/report_channel.h"
#include "group/cap_solution_report.h"

namespace quarl {

// An empty line and "     GLOBAL ITERATIONS".
void WriteGlobalIterationsHeading(ReportChannel& runtime);
// "     STEP " k (I5) ", TCUR " tcur (F10.4) ", DTCUR " dtcur (F10.4).
void WriteLoadStepLine(ReportChannel& runtime, int step, double tcur, double dtcur);
// The translation line, the rotation line and, with the alternative tolerances, the
// line of the largest components, each "     ITERATION " i (I4) " - ..." with the
// values in E13.5.
void WriteIterationLines(ReportChannel& runtime, int iteration, const CapConvergenceMeasures& m,
                         bool alternative_tolerances);

// One status file line: "    1 ANALYSIS COMPLETED", "    2 SOLUTION AT " pct (F8.2)
// " % OF THE TOTAL LOAD", "    3 NO CONVERGENCE ON PILE CAP",
// "    6 NO CONVERGENCE ON PILES   ", "    7 SINGULAR STIFFNESS MATRIX ".
void WriteCapStatusLine(ReportChannel& status, int code, double load_percent);

// Two empty lines, "     ** WARNING **  " and the text, then one empty line.
void WriteIterationWarning(ReportChannel& ch, std::string_view text);
// The warning of a load fraction that failed with the smallest increment, chosen by
// pile_status: no closure (1), p-y curves too short (5), otherwise (unless 2) the cap
// displacement that did not converge after max_iterations.
void WriteGiveUpWarning(ReportChannel& ch, std::int32_t pile_status, int max_iterations);
// "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO" (the runtime copy after
// two empty lines).
void WriteSingularWarning(ReportChannel& results, ReportChannel& runtime);
// The cause of a singular matrix when piles lie beyond their load-settlement curves
// (nothing when both lists are empty), after the singular warning:
//   20 blanks, "CAUSE: AXIAL DISPLACEMENT BEYOND THE LOAD-SETTLEMENT CURVE";
//   20 blanks, "IN BEARING, PILE GROUPS:" (and "IN PULL OUT, PILE GROUPS:"), each followed
//   by lines of 20 blanks and up to 10 group numbers of 5 columns.
void WriteSingularCause(ReportChannel& ch, std::span<const int> bearing, std::span<const int> pull_out);

// Summary of the pile limit warnings of the last force evaluation: the long form to
// the results file, the short form to the runtime file (the maximum-reached form when
// curve_limit_option is 1). A plane analysis (no torsion) writes "SOME PILES, MAY FAIL IN
// BEARING!" and "SOME PILES, MAY FAIL IN PULL OUT!", its long forms ending "... DEFINED
// IN LOAD-SETTLEMENT CURVE". Returns true when any counter that applies is positive.
bool WritePileWarningSummary(ReportChannel& results, ReportChannel& runtime, int bearing,
                             int pullout, int torsion, int curve_limit_option, bool plane = false);

// "     ** WARNING **    QUARL COULD NOT GET SOLUTION FOR 100% OF THE LOAD" and
// 20 blanks, "  RESULTS ARE FOR " pct (F8.2) "% OF THE TOTAL LOAD".
void WritePartialLoadWarning(ReportChannel& ch, double load_percent);

// The progress line of an iteration, into `out` (returns the length):
// "- ANALYSIS FOR LOAD CASE " n (I3) "/" count (I3) ", THREADS " t (I3) "/" p (I3)
// ", STEP " k (I4) ", TCUR " tcur (F7.4) ", ITER " i (I4); "LOAD COMB " for a
// combination.
inline constexpr int kCapProgressLineSize = 128;
int FormatCapProgressLine(std::span<char> out, bool is_combination, int number, int count,
                          int threads, int processors, int step, double tcur, int iteration);

}  // namespace quarl
