#include "engine/load_case_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::RunFolder;

LoadCase CaseWithLoad(const std::string& name, double vertical, double horizontal_y,
                      double scale = 1.0) {
  LoadCase lc;
  lc.name = name;
  lc.load_type = 1;
  lc.scale_factor = scale;
  lc.run.max_iter_foundation = 50;
  lc.run.tol_cap = 1e-5;
  ConcentratedLoad p;
  p.vertical = vertical;
  p.horizontal_y = horizontal_y;
  lc.concentrated_loads.push_back(p);
  return lc;
}

// Records what the driver hands to the group analysis.
struct Recorder {
  std::vector<CurrentControl> controls;
  std::vector<std::array<double, 6>> loads;
  std::filesystem::path stop_file;
  int stop_after_calls = -1;  // writes 1 into the stop file after this many calls

  LoadCaseSteps Steps() {
    return LoadCaseSteps{[this](ModelStore& store, FileSet&, const CaseLoads& l, ErrorCode&) {
                           controls.push_back(store.current);
                           loads.push_back(l.load_at_origin);
                           if (static_cast<int>(loads.size()) == stop_after_calls) {
                             std::ofstream(stop_file) << "1\n";
                           }
                         },
                         {}, {}};
  }
};

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() : folder_("driver") {
    files.OpenAllInMemory();
    files.names.paths[static_cast<int>(FileRole::kStop)] = folder_ / "stop";
    files.names.paths[static_cast<int>(FileRole::kProgress)] = folder_ / "progress";
    store.title = "DRIVER TEST";
    store.control.analysis_type = 3;
    store.load_cases = {CaseWithLoad("FIRST", 100.0, 10.0, 2.0), CaseWithLoad("SECOND", 40.0, -6.0),
                        CaseWithLoad("THIRD", 1.0, 1.0)};
    recorder.stop_file = folder_ / "stop";
  }

  RunFolder folder_;

 public:
  ModelStore store;
  FileSet files;
  Recorder recorder;
  ErrorCode status = 0;
};

TEST_F(DriverTest, RunsEveryCaseWithItsControlValuesAndScaledLoad) {
  RunLoadCases(0, store, files, recorder.Steps(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(recorder.loads.size(), 3u);
  EXPECT_EQ(recorder.loads[0], (std::array<double, 6>{200.0, 20.0, 0, 0, 0, 0}));
  EXPECT_EQ(recorder.loads[1], (std::array<double, 6>{40.0, -6.0, 0, 0, 0, 0}));
  EXPECT_EQ(recorder.controls[2].number, 3);
  EXPECT_EQ(recorder.controls[2].count, 3);
  EXPECT_EQ(recorder.controls[0].max_iter_foundation, 50);
  EXPECT_FALSE(recorder.controls[0].is_combination);
  EXPECT_EQ(folder_.Read("progress"), " - ANALYSIS FOR LOAD CASE   3/  3 FINISHED\n\n\n");
}

TEST_F(DriverTest, CombinationAnalysesTheFactoredSumOfItsCases) {
  LoadCombination combo;
  combo.name = "COMBO";
  combo.bending_rf = 0.8;
  combo.entries = {{1, 1.5}, {2, -0.5}};
  store.load_combinations = {combo};
  store.load_cases.resize(2);
  RunLoadCases(0, store, files, recorder.Steps(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(recorder.loads.size(), 3u);
  // 1.5 x (2 x {100, 10}) - 0.5 x {40, -6}
  EXPECT_EQ(recorder.loads[2], (std::array<double, 6>{280.0, 33.0, 0, 0, 0, 0}));
  EXPECT_TRUE(recorder.controls[2].is_combination);
  EXPECT_EQ(recorder.controls[2].bending_rf, 0.8);
  EXPECT_EQ(recorder.controls[0].bending_rf, 1.0);
  EXPECT_NE(files.results().memory().find("     LOAD COMB. :     1\n     COMB. NAME : COMBO\n"),
            std::string::npos);
}

TEST_F(DriverTest, StopDuringCaseTwoOfThreeEndsTheRunBeforeCaseThree) {
  recorder.stop_after_calls = 2;
  RunLoadCases(0, store, files, recorder.Steps(), status);
  EXPECT_EQ(status, error::kStopped);
  EXPECT_EQ(recorder.loads.size(), 2u);
  const std::string& rt = files.runtime().memory();
  EXPECT_NE(rt.find("ANALYSIS FOR LOAD CASE   2/  3 FINISHED"), std::string::npos);
  EXPECT_EQ(rt.find("LOAD CASE :     3"), std::string::npos);
}

TEST_F(DriverTest, SkippedCaseWritesItsHeadingsAndStatusLinesOnly) {
  store.load_cases[1].skip = 1;
  RunLoadCases(0, store, files, recorder.Steps(), status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(recorder.loads.size(), 2u);
  EXPECT_NE(files.status().memory().find("LOAD CASE :     2\n"
                                         "       ANALYSIS TO NOT RUN   \n"
                                         "     9 ANALYSIS NOT PERFORMED\n"
                                         "LOAD CASE :     3\n"),
            std::string::npos)
      << files.status().memory();
}

TEST_F(DriverTest, HeadingLinesOfTheResultsFile) {
  store.load_cases.resize(1);
  RunLoadCases(0, store, files, recorder.Steps(), status);
  ASSERT_EQ(status, 0);
  const std::string stars = std::string(17, ' ') + "*****     ";
  EXPECT_EQ(files.results().memory(),
            "\n\n\n\n" + stars + "COMPUTATION RESULTS     *****\n\n\n\n     DRIVER TEST\n"
            "\n\n\n\n" + stars + "LOAD CASES RESULTS      *****\n"
            "\n\n\n     LOAD CASE :     1\n     CASE NAME : FIRST\n"
            "     LOAD TYPE : Live, LL\n"
            "\n     * ANALYSIS DUE TO TOTAL LOAD *\n\n");
}

TEST_F(DriverTest, DistributedLoadOnAMissingPileGroupIsAnInputError) {
  store.piles.group_count = 2;
  DistributedLoad d;
  d.first_pile = 1;
  d.last_pile = 3;
  d.pile_step = 1;
  store.load_cases[0].distributed_loads.push_back(d);
  RunLoadCases(0, store, files, recorder.Steps(), status);
  EXPECT_EQ(status, error::kInputData);
  EXPECT_TRUE(recorder.loads.empty());
  EXPECT_NE(files.runtime().memory().find(
                "LOAD CASE 1, DISTRIBUTED LOAD 1: PILE GROUPS 1 TO 3 ARE NOT ALL BETWEEN 1 AND 2"),
            std::string::npos);
}

TEST_F(DriverTest, NoCaseAndNoCombinationWritesOnlyTheStartHeadings) {
  store.load_cases.clear();
  RunLoadCases(0, store, files, recorder.Steps(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(files.status().memory(), "COMPUTATION RESULTS\nDRIVER TEST\n");
}

}  // namespace
}  // namespace quarl
