#include "app/run_outcome.h"

#include <gtest/gtest.h>

#include "app/located_error.h"

namespace quarl::app {
namespace {

// Status and runtime lines as the engine writes them for two cases and a combination.
const std::string kStatus =
    "COMPUTATION RESULTS\n"
    "TITLE\n"
    "LOAD CASES RESULTS \n"
    "LOAD CASE :     1\n"
    "      ANALYSIS DUE TO TOTAL LOAD\n"
    "    1 ANALYSIS COMPLETED\n"
    "LOAD CASE :     2\n"
    "      ANALYSIS DUE TO TOTAL LOAD\n"
    "    2 SOLUTION AT    37.50 % OF THE TOTAL LOAD\n"
    "LOAD COMBINATIONS RESULTS \n"
    "LOAD COMB. :     1\n"
    "      ANALYSIS DUE TO TOTAL LOAD\n"
    "    7 SINGULAR STIFFNESS MATRIX \n"
    "LOAD COMB. :     2\n"
    "       ANALYSIS TO NOT RUN   \n"
    "     9 ANALYSIS NOT PERFORMED\n"
    "LOAD COMB. :     3\n"
    "      ANALYSIS DUE TO TOTAL LOAD\n";

const std::string kRuntime =
    "                             **** WARNING ****\n"
    "     THE VALUE OF X =  0.1E+03 IS BEYOND THE EXTENT OF\n"
    "     LOAD CASE :     1\n"
    "     CASE NAME : DEAD LOAD                       \n"
    "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     2  ITERATIONS          PILE GROUP    3\n"
    "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     2  ITERATIONS          PILE GROUP    3\n"
    "     LOAD CASE :     2\n"
    "     CASE NAME : WIND\n"
    "\n\n     ** WARNING **  SOME PILES MAY FAIL IN PULL OUT!\n"
    "     LOAD COMB. :     1\n"
    "     COMB. NAME : ALL\n";

TEST(RunOutcomeTest, ReadsEachCaseFromTheStatusAndRuntimeFiles) {
  const RunOutcome outcome = ReadRunOutcome(kStatus, kRuntime);
  ASSERT_EQ(outcome.cases.size(), 5u);
  const CaseOutcome& c1 = outcome.cases[0];
  EXPECT_FALSE(c1.combination);
  EXPECT_EQ(c1.number, 1);
  EXPECT_EQ(c1.name, "DEAD LOAD");
  EXPECT_EQ(c1.result, CaseResult::kCompleted);
  // The same warning twice is shown once, with its blanks made single.
  EXPECT_EQ(c1.other_warnings, std::vector<std::string>{"NO CLOSURE OF A LLP AFTER 2 ITERATIONS PILE GROUP 3"});
  EXPECT_TRUE(c1.failure_warnings.empty());

  const CaseOutcome& c2 = outcome.cases[1];
  EXPECT_EQ(c2.result, CaseResult::kPartialLoad);
  EXPECT_DOUBLE_EQ(c2.load_percent, 37.5);
  EXPECT_EQ(ResultText(c2), "solved for 37.50% of the load only");
  EXPECT_EQ(c2.failure_warnings, std::vector<std::string>{"SOME PILES MAY FAIL IN PULL OUT!"});

  EXPECT_TRUE(outcome.cases[2].combination);
  EXPECT_EQ(outcome.cases[2].result, CaseResult::kSingular);
  EXPECT_EQ(CaseLabel(outcome.cases[2]), "load combination 1 (ALL)");
  EXPECT_EQ(outcome.cases[3].result, CaseResult::kSkipped);
  EXPECT_EQ(outcome.cases[4].result, CaseResult::kUnfinished);  // started, no solution line
  EXPECT_EQ(CaseLabel(outcome.cases[4]), "load combination 3");

  EXPECT_EQ(outcome.early_warnings, std::vector<std::string>{"THE VALUE OF X = 0.1E+03 IS BEYOND THE EXTENT OF"});
  EXPECT_TRUE(outcome.any_incomplete());
  EXPECT_TRUE(outcome.any_failure_warning());
}

TEST(RunOutcomeTest, CompletedAndSkippedCasesAreNotIncomplete) {
  const RunOutcome outcome = ReadRunOutcome(
      "LOAD CASE :     1\n    1 ANALYSIS COMPLETED\nLOAD CASE :     2\n     9 ANALYSIS NOT PERFORMED\n", "");
  ASSERT_EQ(outcome.cases.size(), 2u);
  EXPECT_FALSE(outcome.any_incomplete());
  EXPECT_FALSE(outcome.any_failure_warning());
}

TEST(RunOutcomeTest, LastSolutionLineOfACaseCounts) {
  // A case that stepped to a partial load and then reached the whole load.
  const RunOutcome outcome =
      ReadRunOutcome("LOAD CASE :     1\n    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n    1 ANALYSIS COMPLETED\n", "");
  ASSERT_EQ(outcome.cases.size(), 1u);
  EXPECT_EQ(outcome.cases[0].result, CaseResult::kCompleted);
}

// Flexible-cap option 2: the status file opens the case and gives no solution line; the
// runtime file says in the case's block that the plate model was written.
TEST(RunOutcomeTest, APlateModelWrittenWithoutAnalysisIsNamedAsSuch) {
  const RunOutcome outcome = ReadRunOutcome(
      "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\nLOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n"
      "LOAD CASE :     3\n    1 ANALYSIS COMPLETED\n",
      "     LOAD CASE :     1\n     CASE NAME : DEAD\n"
      "     PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED: /runs/bent_case1_plate.mdl\n"
      "     PLATE KEYWORD FILE: /runs/bent_case1_plate.key\n"
      "     LOAD CASE :     2\n     CASE NAME : WIND\n"
      "     LOAD CASE :     3\n"
      "     PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED: /runs/bent_case3_plate.mdl\n");
  ASSERT_EQ(outcome.cases.size(), 3u);
  EXPECT_EQ(outcome.cases[0].result, CaseResult::kPlateModelWritten);
  EXPECT_EQ(outcome.cases[0].name, "DEAD");
  EXPECT_EQ(ResultText(outcome.cases[0]), "plate model written, not analysed: /runs/bent_case1_plate.mdl");
  EXPECT_EQ(outcome.cases[1].result, CaseResult::kUnfinished);  // nothing written: not finished
  EXPECT_EQ(ResultText(outcome.cases[1]), "not finished");
  EXPECT_EQ(outcome.cases[2].result, CaseResult::kCompleted);  // the status file's solution line holds
  EXPECT_TRUE(outcome.any_incomplete());
  EXPECT_FALSE(outcome.only_plate_models_unsolved());

  const RunOutcome models = ReadRunOutcome(
      "LOAD CASE :     1\n", "     LOAD CASE :     1\n     PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED: m.mdl\n");
  EXPECT_TRUE(models.any_incomplete());
  EXPECT_TRUE(models.only_plate_models_unsolved());
  EXPECT_FALSE(ReadRunOutcome("LOAD CASE :     1\n    1 ANALYSIS COMPLETED\n", "").only_plate_models_unsolved());
}

TEST(LocatedErrorTest, TakesTheBlockFromTheRuntimeFile) {
  const std::string runtime =
      "     READING * CONTROL OPTIONS\n"
      " *** ERROR IN THE INPUT DATA FILE ***\n"
      " FILE    : /data/case.inp\n"
      " LINE    :          4\n"
      " SECTION : CONTROL OPTIONS\n"
      " RECORD  : CONTROL RECORD (21 INTEGERS)\n"
      " EXPECTED: AN INTEGER FOR units_system\n"
      " FOUND   : \"x\"\n"
      "     \n";
  const std::optional<LocatedError> error = FindLocatedError(runtime);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line, 4);
  EXPECT_EQ(FormatLocatedError(*error),
            "/data/case.inp:4: error: expected AN INTEGER FOR units_system, found \"x\" (section CONTROL OPTIONS, "
            "record CONTROL RECORD (21 INTEGERS))");
  EXPECT_FALSE(FindLocatedError("     ANALYSIS COMPLETED\n").has_value());
}

}  // namespace
}  // namespace quarl::app
