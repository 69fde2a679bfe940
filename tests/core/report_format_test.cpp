#include "core/report_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <span>
#include <string>
#include <string_view>

#include "core/report_channel.h"

namespace quarl {
namespace {

// Field styles exercised by the table below.
enum class Style { kFixed, kScientific, kScaled, kGeneral, kScaledGeneral, kNumber };

struct RealCase {
  Style style;
  int w;
  int d;
  double x;
  std::string_view expected;
};

std::string FormatReal(const RealCase& c) {
  char buf[kMaxFieldWidth];
  const std::span<char> out(buf, sizeof buf);
  int n = 0;
  switch (c.style) {
    case Style::kFixed:
      n = FormatFixed(out, c.w, c.d, c.x);
      break;
    case Style::kScientific:
      n = FormatScientific(out, c.w, c.d, c.x);
      break;
    case Style::kScaled:
      n = FormatScaled(out, c.w, c.d, c.x);
      break;
    case Style::kGeneral:
      n = FormatGeneral(out, c.w, c.d, c.x);
      break;
    case Style::kScaledGeneral:
      n = FormatScaledGeneral(out, c.w, c.d, c.x);
      break;
    case Style::kNumber:
      n = FormatNumber(out, c.w, c.d, c.x);
      break;
  }
  return std::string(buf, static_cast<std::size_t>(n));
}

// The same case written through the channel helpers, to check they agree.
std::string PutReal(const RealCase& c) {
  ReportChannel ch;
  ch.OpenMemory();
  switch (c.style) {
    case Style::kFixed:
      PutFixed(ch, c.w, c.d, c.x);
      break;
    case Style::kScientific:
      PutScientific(ch, c.w, c.d, c.x);
      break;
    case Style::kScaled:
      PutScaled(ch, c.w, c.d, c.x);
      break;
    case Style::kGeneral:
      PutGeneral(ch, c.w, c.d, c.x);
      break;
    case Style::kScaledGeneral:
      PutScaledGeneral(ch, c.w, c.d, c.x);
      break;
    case Style::kNumber:
      WriteNumber(ch, c.w, c.d, c.x);
      break;
  }
  ch.EndRecord();
  std::string s = ch.memory();
  s.pop_back();  // the newline
  return s;
}

class RealFieldTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFieldTest, WritesExactField) {
  const RealCase& c = GetParam();
  EXPECT_EQ(FormatReal(c), c.expected) << "w=" << c.w << " d=" << c.d << " x=" << c.x;
  EXPECT_EQ(PutReal(c), c.expected) << "w=" << c.w << " d=" << c.d << " x=" << c.x;
}

// Fw.d: rounded to d decimals on the exact binary value, "0." only when there is room.
INSTANTIATE_TEST_SUITE_P(Fixed, RealFieldTest, ::testing::Values(
    RealCase{Style::kFixed, 10, 3, 123.456, "   123.456"},
    RealCase{Style::kFixed, 8, 2, -1.5, "   -1.50"},
    RealCase{Style::kFixed, 5, 2, 0.25, " 0.25"},
    RealCase{Style::kFixed, 4, 2, 0.25, "0.25"},
    RealCase{Style::kFixed, 3, 2, 0.25, ".25"},
    RealCase{Style::kFixed, 2, 2, 0.25, "**"},
    RealCase{Style::kFixed, 5, 2, -0.25, "-0.25"},
    RealCase{Style::kFixed, 4, 2, -0.25, "-.25"},
    RealCase{Style::kFixed, 3, 2, -0.25, "***"},  // the minus sign does not fit
    RealCase{Style::kFixed, 5, 2, -10.5, "*****"},
    RealCase{Style::kFixed, 6, 2, 10.5, " 10.50"},
    RealCase{Style::kFixed, 5, 0, 12.3, "  12."},
    RealCase{Style::kFixed, 5, 0, 0.3, "   0."},
    RealCase{Style::kFixed, 8, 2, -0.00001, "    0.00"},  // no sign on a rounded zero
    RealCase{Style::kFixed, 8, 2, -0.0, "    0.00"},
    RealCase{Style::kFixed, 3, 1, 0.0, "0.0"},
    RealCase{Style::kFixed, 2, 1, 0.0, ".0"},
    // 9.99995 is stored as 9.99995000000000011..., so it rounds up and carries.
    RealCase{Style::kFixed, 10, 4, 9.99995, "   10.0000"},
    RealCase{Style::kFixed, 7, 4, 9.99995, "10.0000"},
    RealCase{Style::kFixed, 6, 4, 9.99995, "******"},
    RealCase{Style::kFixed, 7, 2, 999.996, "1000.00"},
    RealCase{Style::kFixed, 6, 2, 999.996, "******"},
    RealCase{Style::kFixed, 8, 2, 0.125, "    0.12"},  // exact tie: to even, as printf
    RealCase{Style::kFixed, 12, 2, 1e70, "************"}));

// Ew.d: mantissa 0.d1...dd, exponent chosen after rounding.
INSTANTIATE_TEST_SUITE_P(Scientific, RealFieldTest, ::testing::Values(
    RealCase{Style::kScientific, 10, 4, 123.456, "0.1235E+03"},
    RealCase{Style::kScientific, 12, 4, 123.456, "  0.1235E+03"},
    RealCase{Style::kScientific, 10, 4, 9.99995, "0.1000E+02"},
    RealCase{Style::kScientific, 11, 4, -123.456, "-0.1235E+03"},
    RealCase{Style::kScientific, 10, 4, -123.456, "-.1235E+03"},
    RealCase{Style::kScientific, 9, 4, 123.456, ".1235E+03"},
    RealCase{Style::kScientific, 9, 4, -123.456, "*********"},
    RealCase{Style::kScientific, 12, 4, 0.0, "  0.0000E+00"},
    RealCase{Style::kScientific, 12, 4, -0.0, "  0.0000E+00"},
    RealCase{Style::kScientific, 12, 4, 1.5e-60, "  0.1500E-59"},
    RealCase{Style::kScientific, 12, 4, 0.05, "  0.5000E-01"},
    RealCase{Style::kScientific, 12, 4, 1e100, "  0.1000+101"},
    RealCase{Style::kScientific, 12, 4, 2.5e-101, "  0.2500-100"},
    RealCase{Style::kScientific, 12, 4, -1e-300, " -0.1000-299"}));

// 1PEw.d: one non-zero digit before the point, d decimals.
INSTANTIATE_TEST_SUITE_P(Scaled, RealFieldTest, ::testing::Values(
    RealCase{Style::kScaled, 12, 4, 123.456, "  1.2346E+02"},
    RealCase{Style::kScaled, 12, 4, -0.001, " -1.0000E-03"},
    RealCase{Style::kScaled, 11, 4, -0.001, "-1.0000E-03"},
    RealCase{Style::kScaled, 10, 4, -0.001, "**********"},
    RealCase{Style::kScaled, 12, 4, 9.99995, "  1.0000E+01"},
    RealCase{Style::kScaled, 12, 4, 0.0, "  0.0000E+00"},
    RealCase{Style::kScaled, 12, 4, 1e200, "  1.0000+200"},
    RealCase{Style::kScaled, 12, 4, 9.99999999e99, "  1.0000+100"},
    RealCase{Style::kScaled, 10, 2, -4.5e-7, " -4.50E-07"}));

// Gw.d: fixed with d significant digits and 4 blanks inside [0.1, 10^d), else Ew.d.
INSTANTIATE_TEST_SUITE_P(General, RealFieldTest, ::testing::Values(
    RealCase{Style::kGeneral, 12, 4, 123.456, "   123.5    "},
    RealCase{Style::kGeneral, 12, 4, 0.5, "  0.5000    "},
    RealCase{Style::kGeneral, 12, 4, -0.5, " -0.5000    "},
    RealCase{Style::kGeneral, 12, 4, 0.05, "  0.5000E-01"},
    RealCase{Style::kGeneral, 12, 4, 12345.6, "  0.1235E+05"},
    RealCase{Style::kGeneral, 12, 4, 9999.4, "   9999.    "},
    RealCase{Style::kGeneral, 12, 4, 9999.6, "  0.1000E+05"},   // rounds to 10^4
    RealCase{Style::kGeneral, 12, 4, 0.099996, "  0.1000    "},  // rounds to 0.1
    RealCase{Style::kGeneral, 12, 4, 9.99995, "   10.00    "},
    RealCase{Style::kGeneral, 12, 4, 0.0, "   0.000    "},
    RealCase{Style::kGeneral, 6, 4, 123.456, "******"},
    RealCase{Style::kScaledGeneral, 12, 4, 123.456, "   123.5    "},
    RealCase{Style::kScaledGeneral, 12, 4, 0.05, "  5.0000E-02"},
    RealCase{Style::kScaledGeneral, 12, 4, 12345.6, "  1.2346E+04"}));

// WriteNumber with d = 4: fixed-point with d - k decimals or scaled scientific.
INSTANTIATE_TEST_SUITE_P(Number, RealFieldTest, ::testing::Values(
    RealCase{Style::kNumber, 12, 4, 123.456, "      123.46"},     // k = 2, 2 decimals
    RealCase{Style::kNumber, 12, 4, 0.5, "      0.5000"},         // k = 0, 4 decimals
    RealCase{Style::kNumber, 12, 4, 0.05, "    0.050000"},        // k = -2, 6 decimals
    RealCase{Style::kNumber, 12, 4, 0.011, "    0.011000"},       // k = -2, 6 decimals
    RealCase{Style::kNumber, 12, 4, 0.1, "    0.100000"},         // log10 = -1 exactly: k = -2
    RealCase{Style::kNumber, 12, 4, 0.001234, "  1.2340E-03"},    // k = -3, p = 7 > 6
    RealCase{Style::kNumber, 12, 4, 0.0011, "  1.1000E-03"},      // k = -3, p = 7 > 6
    RealCase{Style::kNumber, 12, 4, 0.001, "  1.0000E-03"},       // below the float bound
    RealCase{Style::kNumber, 12, 4, 12345.0, "  1.2345E+04"},     // >= 10^4
    RealCase{Style::kNumber, 12, 4, 10000.0, "  1.0000E+04"},
    RealCase{Style::kNumber, 12, 4, 9999.4, "      9999.4"},      // k = 3, 1 decimal
    RealCase{Style::kNumber, 12, 4, 9999.99, "     10000.0"},     // k = 3, carries
    RealCase{Style::kNumber, 12, 4, 9.99995, "     10.0000"},     // k = 0, carries
    RealCase{Style::kNumber, 12, 4, 1e-60, "      0.0000"},       // below 1e-50: zero
    RealCase{Style::kNumber, 12, 4, -1e-60, "      0.0000"},
    RealCase{Style::kNumber, 12, 4, 0.0, "      0.0000"},
    RealCase{Style::kNumber, 12, 4, -123.456, "     -123.46"},
    RealCase{Style::kNumber, 12, 4, -0.5, "     -0.5000"},
    RealCase{Style::kNumber, 12, 4, -0.05, "   -0.050000"},
    RealCase{Style::kNumber, 12, 4, -0.011, "   -0.011000"},
    RealCase{Style::kNumber, 12, 4, -0.0011, " -1.1000E-03"},
    RealCase{Style::kNumber, 12, 4, -0.001, " -1.0000E-03"},
    RealCase{Style::kNumber, 12, 4, -9999.4, "     -9999.4"},
    RealCase{Style::kNumber, 12, 4, -10000.0, " -1.0000E+04"},
    RealCase{Style::kNumber, 6, 4, 123.456, "123.46"},
    RealCase{Style::kNumber, 5, 4, 123.456, "*****"},
    RealCase{Style::kNumber, 8, 4, -12345.0, "********"},
    RealCase{Style::kNumber, 10, 2, 3.14159, "      3.14"}));     // d = 2: k = 0, 2 decimals

struct IntegerCase {
  int w;
  long long value;
  int min_digits;
  std::string_view expected;
};

class IntegerFieldTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFieldTest, WritesExactField) {
  const IntegerCase& c = GetParam();
  char buf[kMaxFieldWidth];
  const int n = FormatInteger(std::span<char>(buf, sizeof buf), c.w, c.value, c.min_digits);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), c.expected);
  ReportChannel ch;
  ch.OpenMemory();
  PutInteger(ch, c.w, c.value, c.min_digits);
  ch.EndRecord();
  EXPECT_EQ(ch.memory(), std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Integer, IntegerFieldTest, ::testing::Values(
    IntegerCase{5, 42, 0, "   42"},
    IntegerCase{5, -42, 0, "  -42"},
    IntegerCase{6, 0, 0, "     0"},
    IntegerCase{2, 123, 0, "**"},
    IntegerCase{2, -5, 0, "-5"},
    IntegerCase{1, -5, 0, "*"},
    IntegerCase{4, 7, 2, "  07"},   // dates
    IntegerCase{2, 7, 2, "07"},
    IntegerCase{2, 12, 2, "12"},
    IntegerCase{3, -7, 2, "-07"},
    IntegerCase{2, -7, 2, "**"},
    IntegerCase{4, 0, 2, "  00"},
    IntegerCase{20, LLONG_MIN, 0, "-9223372036854775808"}));

struct TextCase {
  int w;
  std::string_view text;
  std::string_view expected;
};

class TextFieldTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTest, WritesExactField) {
  const TextCase& c = GetParam();
  char buf[kMaxFieldWidth];
  const int n = FormatText(std::span<char>(buf, sizeof buf), c.w, c.text);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), c.expected);
  ReportChannel ch;
  ch.OpenMemory();
  PutText(ch, c.w, c.text);
  ch.EndRecord();
  EXPECT_EQ(ch.memory(), std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Text, TextFieldTest, ::testing::Values(
    TextCase{6, "ABC", "   ABC"},
    TextCase{3, "ABC", "ABC"},
    TextCase{3, "ABCDEF", "ABC"},
    TextCase{4, "", "    "},
    TextCase{0, "ABC", ""}));

// Memory channel helpers: the whole captured text of a sequence of writes.
class ReportLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ch_.OpenMemory(); }
  const std::string& Text() const { return ch_.memory(); }
  ReportChannel ch_;
};

TEST_F(ReportLineTest, EndLineAddsOneBlank) {
  WriteBlanks(ch_, 5);
  WriteText3(ch_, "PILE");
  WriteInteger(ch_, 4, 12);
  WriteNumber(ch_, 12, 4, 0.5);
  EndLine(ch_);
  EXPECT_EQ(Text(), "     PIL  12      0.5000 \n");
}

TEST_F(ReportLineTest, EndLineOnEmptyLineWritesOneBlank) {
  EndLine(ch_);
  EXPECT_EQ(Text(), " \n");
}

TEST_F(ReportLineTest, WriteBlanksIgnoresNonPositiveCounts) {
  WriteBlanks(ch_, 0);
  WriteBlanks(ch_, -3);
  WriteText1(ch_, "X");
  WriteBlanks(ch_, 40);  // longer than one chunk of blanks
  WriteText1(ch_, "Y");
  ch_.EndRecord();
  EXPECT_EQ(Text(), std::string("X") + std::string(40, ' ') + "Y\n");
}

TEST_F(ReportLineTest, WriteTextTakesFirstCharactersAndPadsShortTexts) {
  WriteText1(ch_, "ABC");
  WriteText2(ch_, "ABCD");
  WriteText3(ch_, "AB");
  WriteText2(ch_, "");
  WriteText1(ch_, "|");
  ch_.EndRecord();
  EXPECT_EQ(Text(), "AABAB   |\n");
}

TEST_F(ReportLineTest, WriteTrimmedDropsTrailingBlanks) {
  std::string title(256, ' ');
  title.replace(0, 14, "  PILE GROUP 1");
  WriteTrimmed(ch_, title);
  ch_.EndRecord();
  WriteTrimmed(ch_, std::string(256, ' '));
  ch_.EndRecord();
  EXPECT_EQ(Text(), "  PILE GROUP 1\n\n");
}

TEST_F(ReportLineTest, RuleIsFiveBlanksAnd73Characters) {
  WriteRule(ch_, '=');
  WriteRule(ch_, '-');
  const std::string indent(5, ' ');
  EXPECT_EQ(Text(), indent + std::string(73, '=') + "\n" + indent + std::string(73, '-') + "\n");
}

TEST_F(ReportLineTest, FreeFormLineStartsWithOneBlank) {
  WriteFreeForm(ch_, "    ");
  WriteFreeForm(ch_, "     ANALYSIS COMPLETED");
  EXPECT_EQ(Text(), "     \n      ANALYSIS COMPLETED\n");
}

TEST_F(ReportLineTest, FreeFormIntegerIsTwelveColumns) {
  WriteFreeFormInteger(ch_, "    ", 7, ", UNKNOWN CODE");
  WriteFreeFormInteger(ch_, "N =", -123456);
  EXPECT_EQ(Text(), "                7, UNKNOWN CODE\n N =     -123456\n");
}

TEST_F(ReportLineTest, WideFieldsPadOnTheLeft) {
  PutFixed(ch_, kMaxFieldWidth + 6, 2, 1.5);
  PutText(ch_, kMaxFieldWidth + 1, "X");
  ch_.EndRecord();
  EXPECT_EQ(Text(), std::string(kMaxFieldWidth + 2, ' ') + "1.50" + std::string(kMaxFieldWidth, ' ') +
                        "X\n");
}

TEST(ReportFormatTest, ClosedChannelDropsEverything) {
  ReportChannel ch;
  WriteNumber(ch, 12, 4, 1.0);
  EndLine(ch);
  WriteRule(ch, '=');
  EXPECT_TRUE(ch.memory().empty());
}

TEST(ReportFormatTest, FormatClampsToBufferSize) {
  char buf[4];
  EXPECT_EQ(FormatInteger(std::span<char>(buf, sizeof buf), 10, 5), 4);
  EXPECT_EQ(std::string_view(buf, 4), "   5");
}

struct FreeFormRealCase {
  double x;
  std::string_view expected;
};

class FreeFormRealTest : public ::testing::TestWithParam<FreeFormRealCase> {};

TEST_P(FreeFormRealTest, SixteenColumnsNineDigits) {
  char buf[kMaxFieldWidth];
  const int n = FormatFreeFormReal(std::span<char>(buf, sizeof buf), GetParam().x);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FreeForm, FreeFormRealTest, ::testing::Values(
    FreeFormRealCase{0.3, "             0.3"},
    FreeFormRealCase{1234.5678, "       1234.5678"},
    FreeFormRealCase{1.0 / 3.0, "     0.333333333"},
    FreeFormRealCase{-2.0, "              -2"},
    FreeFormRealCase{1.5e20, "         1.5E+20"},
    FreeFormRealCase{-1.23456789e-100, "-1.23456789E-100"},
    FreeFormRealCase{-0.0, "               0"}));

}  // namespace
}  // namespace quarl
