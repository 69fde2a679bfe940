#pragma once
// How each load case and combination of a run ended, read back from the engine's
// status file and runtime file.
//
// The engine's own status says whether the run went through; it does not say whether
// every case was solved. The status file does: after the line "LOAD CASE :" n (or
// "LOAD COMB. :" n) of a case it writes the case's solution line,
//   "    1 ANALYSIS COMPLETED"                        the full load, converged
//   "    2 SOLUTION AT " pct " % OF THE TOTAL LOAD"    only part of the load
//   "    3 NO CONVERGENCE ON PILE CAP"
//   "    6 NO CONVERGENCE ON PILES   "
//   "    7 SINGULAR STIFFNESS MATRIX "
//   "    9 ANALYSIS NOT PERFORMED"                    the case is skipped by its input
// and the runtime file carries the case's name ("CASE NAME : " or "COMB. NAME : ")
// and its warnings ("** WARNING **  " and the text, or a "**** WARNING ****" block
// whose first line of text follows). A case whose block holds no solution line was
// started but not finished, unless the runtime file says in the case's block that the
// flexible cap's plate model was written and not analysed (flexible-cap option 2:
// "PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED: " and the model file's path).

#include <string>
#include <string_view>
#include <vector>

namespace quarl::app {

enum class CaseResult {
  kCompleted,         // full load, converged
  kPartialLoad,       // solved for part of the load only
  kNoCapConvergence,  // the cap iteration did not converge
  kNoPileConvergence, // the piles did not converge
  kSingular,          // singular stiffness matrix
  kSkipped,           // not analysed, as the input asks
  kPlateModelWritten, // the flexible cap's plate model files written, not analysed
  kUnfinished,        // started, but the run ended before the case did
};

struct CaseOutcome {
  bool combination = false;
  int number = 0;
  std::string name;          // from the runtime file, without trailing blanks
  CaseResult result = CaseResult::kUnfinished;
  double load_percent = 0.0; // kPartialLoad: the part of the load solved, in %
  std::string plate_model;   // kPlateModelWritten: the plate model file, as the runtime file names it
  std::vector<std::string> failure_warnings;  // piles failing in bearing, pull-out, torsion
  std::vector<std::string> other_warnings;    // every other warning of the case, distinct texts
};

struct RunOutcome {
  std::vector<CaseOutcome> cases;            // in the order the engine ran them
  std::vector<std::string> early_warnings;   // warnings before the first case (input, curves)

  // Some case was started and not solved in full (skipped cases do not count; cases
  // whose plate model was written without an analysis do).
  bool any_incomplete() const;
  // Every case not solved in full is one whose plate model was written (and there is one).
  bool only_plate_models_unsolved() const;
  bool any_failure_warning() const;
};

RunOutcome ReadRunOutcome(std::string_view status_text, std::string_view runtime_text);

// "load case 2 (WIND FROM NORTH)" or "load combination 1" when the name is blank.
std::string CaseLabel(const CaseOutcome& c);

// What a result means, for the console: "solved for 45.00% of the load only",
// "plate model written, not analysed: /runs/bent_case1_plate.mdl", ...
std::string ResultText(const CaseOutcome& c);

}  // namespace quarl::app
