/*
 * Checks how result columns are chosen and printed. SelectResultColumns is run with and without a
 * per-case request list against a table of ColumnRules and ls_flag values, each row naming the
 * 1-based columns it must remove. The other tests check a sparse request list, the header lines of
 * the results and summary files, and how WriteTableNumber differs from WriteNumber on the same
 * 12-wide, 4-digit field.
 */
#include "results/result_columns.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/report_format.h"
#include "core/units.h"

namespace quarl {
namespace {

// One row holds a name for gtest output, the rules and ls_flag given to both selectors, and the
// columns that must be off; all other columns must stay on.
struct RuleCase {
  const char* name;
  ColumnRules rules;
  int ls_flag;
  std::set<int> removed;  // 1-based columns
};

// Failure messages name the row, not its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ColumnRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ColumnRuleTest, RemovesExactlyTheRuleColumns) {
  const RuleCase& c = GetParam();
  // Every column is requested, so only the rules can turn one off, and both overloads must then
  // agree column by column.
  std::array<std::int32_t, kResultColumnCount> requested{};
  requested.fill(1);
  const ResultColumnFlags listed = SelectResultColumns(requested, c.ls_flag, c.rules);
  const ResultColumnFlags all = SelectResultColumns(c.ls_flag, c.rules);
  for (int col = 1; col <= kResultColumnCount; ++col) {
    const bool expected = c.removed.count(col) == 0;
    EXPECT_EQ(listed[static_cast<std::size_t>(col - 1)], expected) << "column " << col;
    EXPECT_EQ(all[static_cast<std::size_t>(col - 1)], expected) << "column " << col;
  }
}

// Going by the case names, kPlane goes for a plane analysis, and kAxial goes for a user
// load-settlement curve (ls_flag 1 or 2) or when axial variation is off; ls_flag -1 keeps kAxial.
const std::set<int> kPlane = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
const std::set<int> kAxial = {1, 5, 6, 7, 8, 18};

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// A false third rule removes columns 24 and 25; the last row expects the three removals to add up.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColumnRuleTest,
    ::testing::Values(
        RuleCase{"SpaceCombinationKeepsAll", {false, true, true}, -1, {}},
        RuleCase{"PlaneDropsOutOfPlaneColumns", {true, true, true}, -1, kPlane},
        RuleCase{"UserLoadSettlementDropsAxial", {false, true, true}, 2, kAxial},
        RuleCase{"AxialVariationOffDropsAxial", {false, false, true}, -1, kAxial},
        RuleCase{"LoadCaseDropsDemandCapacity", {false, true, false}, -1, {24, 25}},
        RuleCase{"AllRulesTogether", {true, true, false}, 1, Union(Union(kPlane, kAxial), {24, 25})}),
    [](const auto& info) { return std::string(info.param.name); });

// Entry c-1 governs column c: entries 1 and 3 print, while -1 and the zero-filled rest do not.
TEST(ResultColumns, RequestedListLimitsTheColumns) {
  std::array<std::int32_t, kResultColumnCount> requested{};
  requested[1] = 1;   // column 2
  requested[8] = 3;   // column 9: any positive entry prints
  requested[11] = -1; // column 12: not printed
  const ResultColumnFlags f = SelectResultColumns(requested, -1, ColumnRules{false, true, true});
  for (int c = 0; c < kResultColumnCount; ++c) EXPECT_EQ(f[static_cast<std::size_t>(c)], c == 1 || c == 8) << c;
}

// The results header opens with depth x in FT; the summary header opens with a PILE column that
// has no unit and a shorter underline.
TEST(ResultColumns, HeaderLinesOfTheResultsAndSummaryFiles) {
  ResultColumnTitles titles;
  SetResultColumnTitles(3, SetUnitLabels(1, 0), titles);
  ResultColumnFlags flags{};
  flags[1] = flags[8] = flags[11] = true;  // columns 2, 9, 12
  ReportChannel ch;
  ch.OpenMemory();
  WriteColumnHeader(ch, kHeaderResults, flags, titles);
  EXPECT_EQ(ch.memory(),
            "        x        DISPL.      MOMENT       SHEAR   \n"
            "                  y-DIR       z-DIR       y-DIR   \n"
            "       FT          IN        LBS-IN        LBS    \n"
            "   **********  **********  **********  ********** \n");
  ch.OpenMemory();
  WriteColumnHeader(ch, kHeaderSummary, flags, titles);
  EXPECT_EQ(ch.memory(),
            "     PILE     DISPL.      MOMENT       SHEAR   \n"
            "               y-DIR       z-DIR       y-DIR   \n"
            "                IN        LBS-IN        LBS    \n"
            "    ******  **********  **********  ********** \n");
}

struct NumberCase {
  double x;
  const char* table;   // raised lower bound
  const char* report;  // WriteNumber
};

class TableNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TableNumberTest, RaisedLowerBoundOnlyChangesSmallValues) {
  const NumberCase& c = GetParam();
  ReportChannel ch;
  ch.OpenMemory();
  WriteTableNumber(ch, 12, 4, c.x);
  ch.EndRecord();
  WriteNumber(ch, 12, 4, c.x);
  ch.EndRecord();
  EXPECT_EQ(ch.memory(), std::string(c.table) + "\n" + c.report + "\n");
}

// Only 0.05 and 0.1 differ: the table writer prints them in exponent form and WriteNumber in fixed
// form. -30000 goes to exponent form in both, and 1e-60 prints as zero in both.
INSTANTIATE_TEST_SUITE_P(
    Values, TableNumberTest,
    ::testing::Values(NumberCase{0.05, "  5.0000E-02", "    0.050000"},
                      NumberCase{0.1, "  1.0000E-01", "    0.100000"},
                      NumberCase{0.125, "      0.1250", "      0.1250"},
                      NumberCase{-250.0, "     -250.00", "     -250.00"},
                      NumberCase{6000.0, "      6000.0", "      6000.0"},
                      NumberCase{-30000.0, " -3.0000E+04", " -3.0000E+04"},
                      NumberCase{0.0, "      0.0000", "      0.0000"},
                      NumberCase{1e-60, "      0.0000", "      0.0000"}));

}  // namespace
}  // namespace quarl
