// Reading the parameter table and the template of a sweep.

#include "app/parameter_sweep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarl::app {
namespace {

std::vector<std::string> Texts(const std::vector<TableCell>& cells) {
  std::vector<std::string> texts;
  for (const TableCell& c : cells) texts.push_back(c.text);
  return texts;
}

TEST(ParameterTableTest, QuotedCellsCommentsAndBlankLinesAndTheLineOfEveryRow) {
  std::vector<std::string> errors;
  const ParameterTable table = ParseParameterTable(
      "name, su_top ,length\n"
      "# a note\n"
      "\n"
      "a, 2.5 ,60.\n"
      "\"b,\"\"x\"\"\",3.0,\"multi\nline\"\n"
      "c,4,70\n",
      "p.csv", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(table.columns, (std::vector<std::string>{"name", "su_top", "length"}));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(Texts(table.rows[0]), (std::vector<std::string>{"a", "2.5", "60."}));
  EXPECT_EQ(Texts(table.rows[1]), (std::vector<std::string>{"b,\"x\"", "3.0", "multi\nline"}));
  EXPECT_EQ(table.rows[0][0].line, 4);
  EXPECT_EQ(table.rows[1][0].line, 5);
  EXPECT_EQ(table.rows[2][0].line, 7);  // the quoted line break counts
}

TEST(ParameterTableTest, ASpreadsheetsByteOrderMarkAndLineEndsAreNotPartOfTheCells) {
  std::vector<std::string> errors;
  const ParameterTable table = ParseParameterTable("\xEF\xBB\xBFname,a\r\nx,\"1\"\r\ny,2\r\n", "p.csv", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(table.columns, (std::vector<std::string>{"name", "a"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(Texts(table.rows[0]), (std::vector<std::string>{"x", "1"}));
  EXPECT_EQ(Texts(table.rows[1]), (std::vector<std::string>{"y", "2"}));
}

struct TableErrorCase {
  const char* label;
  const char* text;
  const char* message;  // the whole first error
};

class ParameterTableErrorTest : public ::testing::TestWithParam<TableErrorCase> {};

TEST_P(ParameterTableErrorTest, IsLocated) {
  std::vector<std::string> errors;
  ParseParameterTable(GetParam().text, "p.csv", errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterTableErrorTest,
    ::testing::Values(
        TableErrorCase{"ShortRow", "name,a\nx,1\ny\n", "p.csv:3: error: expected 2 cells, as the header has, found 1"},
        TableErrorCase{"RepeatedColumn", "name,a,a\nx,1,2\n", "p.csv:1: error: column 'a' is named twice"},
        TableErrorCase{"EmptyColumnName", "name,,b\nx,1,2\n", "p.csv:1: error: a column of the header line has no name"},
        TableErrorCase{"Unclosed", "name,a\nx,\"1\n", "p.csv:2: error: a quoted cell is not closed before the end of the file"},
        TableErrorCase{"TextAfterQuote", "name,a\nx,\"1\"2\n",
                       "p.csv:2: error: expected a comma or the end of the line after a quoted cell, found '2'"},
        TableErrorCase{"NoRow", "name,a\n", "p.csv:1: error: the table has a header line but no row"},
        TableErrorCase{"Empty", "\n\n", "p.csv:1: error: expected a header line naming the columns, found an empty table"}),
    [](const ::testing::TestParamInfo<TableErrorCase>& info) { return std::string(info.param.label); });

TEST(PlaceholderTest, NamesAndLinesInOrderAndBadOnesLocated) {
  std::vector<std::string> errors;
  const std::vector<Placeholder> found =
      FindPlaceholders("TITLE\n1 {{a}} {{ b_2 }}\n{{a}}\n3 {{2x}} {{c\n", "t.inp", errors);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "a");
  EXPECT_EQ(found[0].line, 2);
  EXPECT_EQ(found[1].name, "b_2");
  EXPECT_EQ(found[2].line, 3);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "t.inp:4: error: expected a placeholder name of letters, digits and '_', found '{{2x}}'");
  EXPECT_EQ(errors[1], "t.inp:4: error: expected '}}' closing the placeholder on the same line");
}

TEST(PlaceholderTest, FillingKeepsEverythingElseByteForByte) {
  const std::vector<std::string> columns = {"name", "a", "b"};
  const std::vector<TableCell> values = {{"run1", 2}, {"1.5E3", 2}, {"-7", 2}};
  EXPECT_EQ(FillTemplate("x {{a}},{{ b }}\n{{a}}{{b}} y\r\n", columns, values), "x 1.5E3,-7\n1.5E3-7 y\r\n");
}

TEST(SweepValueTest, OnlyOnePlainWordCanStandForAValue) {
  EXPECT_EQ(ValueProblem("2.9E7"), "");
  EXPECT_EQ(ValueProblem("abc"), "");  // not a number: the run's own input check says so
  EXPECT_EQ(ValueProblem("-1.5+3"), "");
  EXPECT_NE(ValueProblem(""), "");
  EXPECT_NE(ValueProblem("1 2"), "");
  EXPECT_NE(ValueProblem("1,2"), "");
  EXPECT_NE(ValueProblem("1/"), "");
  EXPECT_NE(ValueProblem("3*2"), "");
  EXPECT_NE(ValueProblem("'x'"), "");
  EXPECT_NE(ValueProblem("1\n2"), "");
  EXPECT_NE(ValueProblem("{{a}}"), "");
}

TEST(SweepValueTest, RunNamesArePlainFileNames) {
  for (const char* good : {"r1", "su_2.5-long", "A"}) EXPECT_TRUE(IsPlainRunName(good)) << good;
  for (const char* bad : {"", "..", "../x", "a/b", ".hidden", "-rf", "a b", "a;b", "$(x)", "x\n"}) {
    EXPECT_FALSE(IsPlainRunName(bad)) << bad;
  }
  EXPECT_FALSE(IsPlainRunName(std::string(kMaxRunNameLength + 1, 'a')));
}

}  // namespace
}  // namespace quarl::app
