#include "engine/option_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quarl {
namespace {

struct OptionCase {
  const char* name;
  std::function<void(ModelStore&)> select;
  const char* message;  // empty: the option can be analysed
};

// Failure messages name the row, not its bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class UnavailableOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(UnavailableOptions, SelectedOptionEndsTheRunWithItsName) {
  const OptionCase& c = GetParam();
  ModelStore store;
  store.load_cases.resize(1);
  c.select(store);
  ReportChannel runtime;
  runtime.OpenMemory();
  ErrorCode status = 0;
  RejectUnavailableOptions(store, runtime, status);
  if (std::string(c.message).empty()) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runtime.memory(), "");
  } else {
    EXPECT_EQ(status, error::kNotAvailable);
    EXPECT_EQ(runtime.memory(), std::string(" OPTION NOT AVAILABLE IN THIS VERSION: ") + c.message + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, UnavailableOptions,
    ::testing::Values(
        OptionCase{"Plain", [](ModelStore&) {}, ""},
        OptionCase{"TwoD", [](ModelStore& s) { s.control.analysis_type = 2; }, ""},
        OptionCase{"GroupFactorsSpace", [](ModelStore& s) { s.control.group_factor_option = 3; }, ""},
        OptionCase{"GroupFactorsPlane",
                   [](ModelStore& s) {
                     s.control.analysis_type = 2;
                     s.control.group_factor_option = 1;
                   },
                   ""},
        OptionCase{"FlexibleCap", [](ModelStore& s) { s.control.flexible_cap_option = 1; }, ""},
        OptionCase{"FlexibleCapModelOnly", [](ModelStore& s) { s.control.flexible_cap_option = 2; }, ""},
        OptionCase{"FlexibleCapInAPlane",
                   [](ModelStore& s) {
                     s.control.analysis_type = 2;
                     s.control.flexible_cap_option = 1;
                   },
                   "FLEXIBLE PILE CAP IN A TWO-DIMENSIONAL ANALYSIS (CONTROL RECORD ITEM 4 = 1)"},
        OptionCase{"FlexibleCapEmbedded",
                   [](ModelStore& s) {
                     s.control.flexible_cap_option = 1;
                     s.control.cap_passive_option = 1;
                   },
                   "FLEXIBLE PILE CAP WITH AN EMBEDDED CAP (CONTROL RECORD ITEM 4 = 1)"},
        OptionCase{"FlexibleCapGroupFactors",
                   [](ModelStore& s) {
                     s.control.flexible_cap_option = 1;
                     s.control.group_factor_option = 2;
                   },
                   "FLEXIBLE PILE CAP WITH GROUP REDUCTION FACTORS (CONTROL RECORD ITEM 4 = 1)"},
        OptionCase{"EmbeddedCapSpring",
                   [](ModelStore& s) {
                     s.control.cap_passive_option = 2;
                     s.cap.passive.passive_mode = 1;
                   },
                   ""},
        OptionCase{"EmbeddedCapSpringInAPlane",
                   [](ModelStore& s) {
                     s.control.analysis_type = 2;
                     s.control.cap_passive_option = 2;
                     s.cap.passive.passive_mode = 1;
                   },
                   "EMBEDDED CAP BY EQUIVALENT LATERAL SPRING IN A TWO-DIMENSIONAL ANALYSIS (PASSIVE OPTION RECORD)"},
        OptionCase{"EmbeddedCapLoad", [](ModelStore& s) { s.control.cap_passive_option = 1; }, ""},
        OptionCase{"PrintedCurves", [](ModelStore& s) { s.control.print_py_option = 1; }, ""},
        OptionCase{"CurveDataFile",
                   [](ModelStore& s) {
                     s.control.curve_output_option = 1;
                     s.control.binary_curves_option = 1;
                   },
                   ""},
        OptionCase{"StiffnessEstimation", [](ModelStore& s) { s.load_cases[0].stiffness_option = 1; }, ""},
        OptionCase{"StiffnessWithSpecifiedDisplacements",
                   [](ModelStore& s) {
                     s.load_cases[0].stiffness_option = 1;
                     s.load_cases[0].specified_flag = 1;
                   },
                   "FOUNDATION STIFFNESS ESTIMATION WITH SPECIFIED DISPLACEMENTS (LOAD CASE 1)"},
        OptionCase{"SkippedStiffnessCase",
                   [](ModelStore& s) {
                     s.load_cases[0].stiffness_option = 1;
                     s.load_cases[0].skip = 1;
                   },
                   ""}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

// The level method needs its 12 parameters: a shorter list is an input error.
TEST(UnavailableOptionsTest, LevelMethodWithoutItsParametersIsAnInputError) {
  ModelStore store;
  store.load_cases.resize(1);
  store.load_cases[0].stiffness_option = 11;
  store.load_cases[0].stiffness_levels = {0.5, 1.0};
  ReportChannel runtime;
  runtime.OpenMemory();
  ErrorCode status = 0;
  RejectUnavailableOptions(store, runtime, status);
  EXPECT_EQ(status, error::kInputData);
  EXPECT_EQ(runtime.memory(),
            " ** ERROR **  LOAD CASE 1, STIFFNESS OPTION 11: EXPECTED AT LEAST 13 STIFFNESS VALUES "
            "(LEVELS AND 12 PARAMETERS), FOUND 2\n");
}

TEST(UnavailableOptionsTest, StiffnessInAPlaneAnalysisIsRefused) {
  ModelStore store;
  store.load_cases.resize(1);
  store.control.analysis_type = 2;
  store.load_cases[0].stiffness_option = 1;
  ReportChannel runtime;
  runtime.OpenMemory();
  ErrorCode status = 0;
  RejectUnavailableOptions(store, runtime, status);
  EXPECT_EQ(status, error::kNotAvailable);
  EXPECT_NE(runtime.memory().find("FOUNDATION STIFFNESS ESTIMATION IN A TWO-DIMENSIONAL ANALYSIS (LOAD CASE 1)"),
            std::string::npos);
}

}  // namespace
}  // namespace quarl
