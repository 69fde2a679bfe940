#include "engine/run_report.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/utsname.h>

#include "core/report_format.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

const std::string kRuleEq = "     " + std::string(73, '=');
const std::string kRuleDash = "     " + std::string(73, '-');

TEST(RunReport, BannerLines) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteBanner(ch, "9.8.7       ");
  const std::string expected = kRuleEq + "\n\n" + std::string(20, ' ') +
                               "  QUARL for " + PlatformName() + ", Version 9.8.7       \n\n" +
                               std::string(20, ' ') + "   Analysis of A Group of Piles \n" +
                               std::string(20, ' ') + "Subjected to Axial and Lateral Loading \n\n" +
                               kRuleEq + "\n\n\n";
  EXPECT_EQ(ch.memory(), expected);
}

// The program line names the system the program runs on, never a system it does not.
TEST(RunReport, PlatformIsTheRunningSystem) {
  utsname u{};
  ASSERT_EQ(uname(&u), 0);
  EXPECT_EQ(PlatformName(), std::string(u.sysname) + " " + u.machine);
  EXPECT_EQ(PlatformName().find("Windows"), std::string::npos);
  ReportChannel ch;
  ch.OpenMemory();
  WriteBanner(ch, "9.8.7       ");
  EXPECT_NE(ch.memory().find("  QUARL for " + std::string(u.sysname) + " "), std::string::npos);
}

TEST(RunReport, DateBlockOfSeventhMarch) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteDateBlock(ch, CalendarTime{2015, 3, 7, 9, 5, 3});
  EXPECT_EQ(ch.memory(), kRuleDash + "\n" + std::string(26, ' ') + "Time and Date of Analysis\n" +
                             kRuleDash + "\n\n" + std::string(15, ' ') +
                             "Date:  March 07, 2015     Time:  09:05:03\n");
}

TEST(RunReport, DateBlockWithoutValidMonthLeavesOutTheDateLine) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteDateBlock(ch, CalendarTime{2015, 13, 7, 9, 5, 3});
  EXPECT_EQ(ch.memory(), kRuleDash + "\n" + std::string(26, ' ') + "Time and Date of Analysis\n" +
                             kRuleDash + "\n\n");
}

struct ElapsedCase {
  double seconds;
  bool final;
  std::string first_line;
};

class ElapsedTimeLines : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTimeLines, ExecutionTimeLine) {
  const auto& c = GetParam();
  TimingCells timing;
  (c.final ? timing.elapsed : timing.run_start) = c.seconds;
  ProcessorCells cpus{2, 1, 2};
  ReportChannel ch;
  ch.OpenMemory();
  WriteElapsedTime(ch, timing, cpus, c.final);
  const std::string text = ch.memory();
  EXPECT_EQ(text.substr(0, text.find('\n')), c.first_line);
}

INSTANTIATE_TEST_SUITE_P(
    AllRanges, ElapsedTimeLines,
    ::testing::Values(
        ElapsedCase{0.25, true, "     Execution Time    :  250 ms"},
        ElapsedCase{75.5, true, "     Execution Time    :    1 min   15 sec  500 ms"},
        ElapsedCase{3725.0, true, "     Execution Time    :       1 hr    2 min    5 sec    0 ms"},
        ElapsedCase{12.125, false, "     Execution Time    :   12 sec  125 ms"}));

TEST(RunReport, LoadCaseTimingHasSerialParallelAndPrintingLines) {
  TimingCells timing;
  timing.run_start = 2.5;  // the load case duration
  timing.parallel = 1.25;
  timing.printing = 0.5;
  ProcessorCells cpus{8, 2, 2};
  ReportChannel ch;
  ch.OpenMemory();
  WriteElapsedTime(ch, timing, cpus, false);
  EXPECT_EQ(ch.memory(),
            "     Execution Time    :    2 sec  500 ms\n"
            "     Number Processors :  2/ 8\n"
            "     Serial processing :     0.750 sec\n"
            "     Paral. processing :     1.250 sec\n"
            "     Print. processing :     0.500 sec\n");
}

TEST(RunReport, TimingTooWideForItsColumnIsAsterisks) {
  TimingCells timing;
  timing.elapsed = 4.0e11;  // more hours than 8 columns hold
  ProcessorCells cpus{2, 1, 1};
  ReportChannel ch;
  ch.OpenMemory();
  WriteElapsedTime(ch, timing, cpus, true);
  EXPECT_EQ(ch.memory().substr(0, 32), "     Execution Time    :********");
}

// The runtime file's termination lines, between the version header and the timing lines.
std::string TerminationRuntimeText(ErrorCode code) {
  ModelStore store;
  store.timing.elapsed = 0.25;
  store.processors = {2, 1, 1};
  FileSet files;
  files.OpenAllInMemory();
  WriteTerminationReport(code, store, files);
  return files.runtime().memory();
}

struct TerminationCase {
  ErrorCode code;
  std::string lines;
};

class TerminationReport : public ::testing::TestWithParam<TerminationCase> {};

TEST_P(TerminationReport, MessageLinesThenTiming) {
  const auto& c = GetParam();
  EXPECT_EQ(TerminationRuntimeText(c.code),
            "     \n" + c.lines +
                "     Execution Time    :  250 ms\n"
                "     Number Processors :  1/ 2\n");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TerminationReport,
    ::testing::Values(
        TerminationCase{0, "     ANALYSIS COMPLETED\n"},
        TerminationCase{4, "      *** ANALYSIS STOPPED BY USER ***\n"},
        TerminationCase{7, "     * ERROR IN ANALYSIS *\n                7, UNKNOWN CODE\n"},
        TerminationCase{3, "     * ERROR IN ANALYSIS *\n     PILE LENGTH EXTENDS BELOW THE BOTTOM\n"
                           "     OF THE DEEPEST LAYER, NODE\n"},
        TerminationCase{1, "     * ERROR IN ANALYSIS *\n     1, UNKNOWN CODE\n"},
        TerminationCase{36, "     * ERROR IN ANALYSIS *\n      CONVERGENCE ERROR, \n"
                            "      WHILE COMPUTING AXIAL FORCES ALONG PILE\n"},
        TerminationCase{43, "     * ERROR IN ANALYSIS *\n     ERROR IN INPUT DATA FILE\n"
                            "     (THE RUNTIME FILE SAYS WHERE, ABOVE)\n"}));

// A run whose flexible caps only had their plate model files written ends with lines of
// its own in place of "ANALYSIS COMPLETED"; an error still ends with its message.
TEST(RunReport, PlateModelsWrittenEndTheRunWithTheirOwnLines) {
  ModelStore store;
  store.timing.elapsed = 0.25;
  store.processors = {2, 1, 1};
  store.plate_models_written = 1;
  FileSet files;
  files.OpenAllInMemory();
  ErrorCode code = 0;
  WriteTerminationReport(code, store, files);
  EXPECT_EQ(files.runtime().memory(),
            "     \n"
            "     PLATE MODELS OF THE FLEXIBLE CAP WRITTEN,\n"
            "     NOT ANALYSED\n"
            "     (THE RUNTIME FILE SAYS WHERE, ABOVE)\n"
            "     Execution Time    :  250 ms\n"
            "     Number Processors :  1/ 2\n");
  EXPECT_EQ(RunStatusText(0, store), "PLATE MODELS OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED (THE RUNTIME FILE SAYS WHERE, ABOVE)");
  EXPECT_EQ(RunTerminationLines(error::kInputData, store), TerminationMessageLines(error::kInputData));
  store.plate_models_written = 0;
  EXPECT_EQ(RunTerminationLines(0, store), std::vector<std::string>{"    ANALYSIS COMPLETED"});
}

TEST(RunReport, EveryCodeHasItsOwnMessageExceptTheUnknownOnes) {
  for (ErrorCode code : {error::kNamesFile, error::kInputFileOpen, error::kOutputFileCreate,
                         error::kInputData, error::kNotAvailable, error::kInternal}) {
    const auto lines = TerminationMessageLines(code);
    ASSERT_GE(lines.size(), 2u) << code;
    EXPECT_EQ(lines[1].find("UNKNOWN CODE"), std::string::npos) << code;
  }
}

TEST(RunReport, StopWritesTheStopLineToResultsAndSummaryBeforeTheSummaryHeading) {
  ModelStore store;
  FileSet files;
  files.OpenAllInMemory();
  ErrorCode code = error::kStopped;
  WriteTerminationReport(code, store, files);
  const std::string stop = "      \n      *** ANALYSIS STOPPED BY USER ***\n";
  EXPECT_EQ(files.results().memory(), stop);
  EXPECT_EQ(files.summary().memory(),
            stop + "\n\n\n\n" + std::string(17, ' ') +
                "*****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
}

TEST(RunReport, SummaryScratchIsCopiedTrimmedToOneHundredTwentyColumns) {
  testing::RunFolder folder("summary-copy");
  const std::string long_line = std::string(118, 'a') + "bcdefghijklm";  // 130 characters
  folder.Write("scratch", "  first line   \n\n   \n" + long_line + "\n");
  ModelStore store;
  FileSet files;
  files.OpenAllInMemory();
  files.names.paths[static_cast<int>(FileRole::kSummaryScratch)] = folder / "scratch";
  ErrorCode code = 0;
  WriteTerminationReport(code, store, files);
  const std::string& s = files.summary().memory();
  const std::string heading = "SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n";
  const std::string copied = s.substr(s.find(heading) + heading.size());
  EXPECT_EQ(copied, "  first line \n  \n  \n" + std::string(118, 'a') + "bc \n");
}

}  // namespace
}  // namespace quarl
