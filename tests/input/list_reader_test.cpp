#include "input/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarl {
namespace {

// One reader over an in-memory file, with the runtime channel in memory.
struct ReaderFixture {
  ReportChannel runtime;
  ErrorCode status = 0;
  RecordReader reader;
  explicit ReaderFixture(std::string_view text)
      : reader((runtime.OpenMemory(), "case.dat"), text, runtime, status) {
    reader.Section("TEST SECTION");
  }
};

struct IntCase {
  const char* name;
  const char* text;
  int count;                 // integers read from the first record
  std::vector<int> expected; // starting from 9 in every field
};

// Failure messages name the row, not its bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class IntRecordTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRecordTest, ReadsTheListDirectedForms) {
  const IntCase& c = GetParam();
  ReaderFixture f(c.text);
  f.reader.Record("RECORD 1");
  std::vector<int> got(static_cast<std::size_t>(c.count), 9);
  for (int& v : got) ASSERT_TRUE(f.reader.Int("value", v));
  EXPECT_EQ(got, c.expected);
  EXPECT_EQ(f.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IntRecordTest,
    ::testing::Values(
        IntCase{"OneLine", "1 2 3", 3, {1, 2, 3}},
        IntCase{"ThreeLines", "1\n2\n3\n", 3, {1, 2, 3}},
        IntCase{"Commas", "1,2,3", 3, {1, 2, 3}},
        IntCase{"CommaAndBlanks", "1 , 2 ,3", 3, {1, 2, 3}},
        IntCase{"NullBetweenCommas", "1,,3", 3, {1, 9, 3}},
        IntCase{"NullWithBlanks", "1, ,3", 3, {1, 9, 3}},
        IntCase{"LeadingNull", ",5", 2, {9, 5}},
        IntCase{"RepeatCount", "2*7 3", 3, {7, 7, 3}},
        IntCase{"RepeatedNulls", "3* 4", 4, {9, 9, 9, 4}},
        IntCase{"SlashEndsRecord", "1 2 / 5", 4, {1, 2, 9, 9}},
        IntCase{"SlashAfterComma", "1,/", 3, {1, 9, 9}},
        IntCase{"SlashRightAfterValue", "4/", 2, {4, 9}},
        IntCase{"RestOfLineIgnored", "1 2 words after", 2, {1, 2}},
        IntCase{"SignedValues", "-4 +5", 2, {-4, 5}},
        IntCase{"TabsAreBlanks", "1\t2", 2, {1, 2}},
        IntCase{"CarriageReturns", "1\r\n2\r\n", 2, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordReaderTest, NextRecordStartsOnTheLineAfterTheLastValue) {
  ReaderFixture f("1 2 99 99\n3\n");
  int a = 0, b = 0, c = 0;
  f.reader.Record("FIRST");
  f.reader.Int("a", a);
  f.reader.Int("b", b);
  f.reader.Record("SECOND");
  f.reader.Int("c", c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(f.reader.line_number(), 2);
}

TEST(RecordReaderTest, SlashLeavesTheRecordAndTheNextRecordReadsOn) {
  ReaderFixture f("1 / 7 7\n8\n");
  int a = 0, b = 5, c = 0;
  f.reader.Record("FIRST");
  f.reader.Int("a", a);
  f.reader.Int("b", b);
  f.reader.Record("SECOND");
  f.reader.Int("c", c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 8);
}

TEST(RecordReaderTest, FixedLinesArePaddedAndCutTo80Characters) {
  const std::string long_line(100, 'A');
  ReaderFixture f("SHORT\n" + long_line + "\n");
  std::string a, b;
  ASSERT_TRUE(f.reader.FixedLine("title", a));
  ASSERT_TRUE(f.reader.FixedLine("name", b));
  EXPECT_EQ(a, "SHORT" + std::string(75, ' '));
  EXPECT_EQ(b, std::string(80, 'A'));
}

TEST(RecordReaderTest, HeadingIsWrittenToTheRuntimeFile) {
  ReaderFixture f("LOADS\n");
  ASSERT_TRUE(f.reader.Heading());
  EXPECT_EQ(f.runtime.memory(), "     READING LOADS" + std::string(75, ' ') + "\n");
}

struct RealCase {
  const char* text;
  double expected;
};

class RealValueTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealValueTest, ReadsDecimalAndExponentForms) {
  ReaderFixture f(GetParam().text);
  f.reader.Record("R");
  double v = 0.0;
  ASSERT_TRUE(f.reader.Real("v", v));
  EXPECT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, RealValueTest,
                         ::testing::Values(RealCase{"1.5", 1.5}, RealCase{"4", 4.0},
                                           RealCase{".5", 0.5}, RealCase{"2.", 2.0},
                                           RealCase{"-3e-1", -0.3}, RealCase{"2.5D2", 250.0},
                                           RealCase{"2.5d+2", 250.0}, RealCase{"1.0+2", 100.0},
                                           RealCase{"1.0-2", 0.01}, RealCase{"+7.25E0", 7.25},
                                           RealCase{"2*1.5", 1.5}));

TEST(RecordReaderTest, QuotedTextWithDoubledQuote) {
  ReaderFixture f("'IT''S' 3");
  f.reader.Record("R");
  std::string text;
  int n = 0;
  ASSERT_TRUE(f.reader.Text("text", text));
  ASSERT_TRUE(f.reader.Int("n", n));
  EXPECT_EQ(text, "IT'S");
  EXPECT_EQ(n, 3);
}

struct ErrorCase {
  const char* name;
  const char* text;
  int ints_to_read;
  int line;
  const char* found;  // text of the FOUND line
};

// Failure messages name the row, not its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ReaderErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderErrorTest, FailsWithALocatedMessage) {
  const ErrorCase& c = GetParam();
  ReaderFixture f(c.text);
  f.reader.Record("RECORD X");
  int v = 0;
  bool ok = true;
  for (int i = 0; i < c.ints_to_read && ok; ++i) ok = f.reader.Int("count_field", v);
  EXPECT_FALSE(ok);
  EXPECT_EQ(f.status, error::kInputData);
  const std::string& m = f.runtime.memory();
  EXPECT_NE(m.find(" FILE    : case.dat\n"), std::string::npos) << m;
  char line[64];
  std::snprintf(line, sizeof line, " LINE    :%12d\n", c.line);
  EXPECT_NE(m.find(line), std::string::npos) << m;
  EXPECT_NE(m.find(" SECTION : TEST SECTION\n"), std::string::npos) << m;
  EXPECT_NE(m.find(" RECORD  : RECORD X\n"), std::string::npos) << m;
  EXPECT_NE(m.find("count_field"), std::string::npos) << m;
  EXPECT_NE(m.find(std::string(" FOUND   : ") + c.found + "\n"), std::string::npos) << m;
  // After a failure nothing more is read.
  int w = 5;
  EXPECT_FALSE(f.reader.Int("after", w));
  EXPECT_EQ(w, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReaderErrorTest,
    ::testing::Values(
        ErrorCase{"TextForInteger", "1\n2 ABC", 3, 2, "\"ABC\""},
        ErrorCase{"RealForInteger", "1.5", 1, 1, "\"1.5\""},
        ErrorCase{"QuotedForInteger", "'7'", 1, 1, "\"7\""},
        ErrorCase{"EndOfFile", "1 2\n3\n", 4, 3,
                  "END OF FILE (THE FILE ENDS AFTER LINE 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordReaderTest, CountAboveItsLimitIsLocatedAtItsLine) {
  ReaderFixture f("x\n101\n");
  std::string heading;
  f.reader.FixedLine("heading", heading);
  f.reader.Record("COUNTS");
  int n = 0;
  ASSERT_TRUE(f.reader.Int("number of load cases", n));
  EXPECT_FALSE(f.reader.CheckCount("number of load cases", n, 100));
  EXPECT_EQ(f.status, error::kInputData);
  const std::string& m = f.runtime.memory();
  EXPECT_NE(m.find(" LINE    :           2\n"), std::string::npos) << m;
  EXPECT_NE(m.find(" FOUND   : 101\n"), std::string::npos) << m;
  EXPECT_NE(m.find("FROM 0 TO 100"), std::string::npos) << m;
}

TEST(RecordReaderTest, CountAtItsLimitIsAccepted) {
  ReaderFixture f("100\n");
  f.reader.Record("COUNTS");
  int n = 0;
  f.reader.Int("n", n);
  EXPECT_TRUE(f.reader.CheckCount("n", n, 100));
  EXPECT_FALSE(f.reader.CheckCount("n", -1, 100));
}

TEST(RecordReaderLimits, ByteOrderMarkBeforeTheFirstLineIsSkipped) {
  ReaderFixture f("\xEF\xBB\xBFTITLE LINE\n7\n");
  std::string title;
  ASSERT_TRUE(f.reader.FixedLine("title", title));
  EXPECT_EQ(title, "TITLE LINE" + std::string(70, ' '));
  f.reader.Record("RECORD");
  int v = 0;
  ASSERT_TRUE(f.reader.Int("value", v));
  EXPECT_EQ(v, 7);
}

// 1E+30 is the largest magnitude a real may have; beyond it the value is refused where it
// stands, before a unit conversion could turn it into Infinity.
TEST(RecordReaderLimits, RealBeyondTheLargestMagnitudeIsALocatedError) {
  for (const char* text : {"1E+30\n-1E+30\n", "1\n1E+31\n", "1\n-1e308\n"}) {
    ReaderFixture f(text);
    f.reader.Record("RECORD");
    double a = 0.0;
    double b = 0.0;
    const bool ok = f.reader.Real("first", a) && f.reader.Real("second", b);
    if (std::string(text).starts_with("1E+30")) {
      EXPECT_TRUE(ok);
      EXPECT_EQ(b, -1e30);
      continue;
    }
    EXPECT_FALSE(ok) << text;
    EXPECT_EQ(f.status, error::kInputData);
    EXPECT_NE(f.runtime.memory().find("EXPECTED: A NUMBER OF MAGNITUDE AT MOST 1E+30 FOR second"), std::string::npos)
        << f.runtime.memory();
    EXPECT_EQ(b, 0.0);  // left as it was
  }
}

}  // namespace
}  // namespace quarl
