#include "core/units.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace quarl {
namespace {

using Conversion = double (*)(const Units&, double);

struct ConversionCase {
  const char* name;
  Conversion fn;
  int system;
  int kips_option;
  double x;
  double expected;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class UnitsConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// The hand values are exact in binary, so the comparison is exact.
TEST_P(UnitsConversionTest, HandValue) {
  const ConversionCase& c = GetParam();
  const Units u{c.system, c.kips_option};
  EXPECT_EQ(c.fn(u, c.x), c.expected) << c.name << " system " << c.system << " kips " << c.kips_option;
}

INSTANTIATE_TEST_SUITE_P(English, UnitsConversionTest, ::testing::Values(
    ConversionCase{"BigLengthToInternal", BigLengthToInternal, 1, 0, 1.0, 12.0},
    ConversionCase{"PerAreaToInternal", PerAreaToInternal, 1, 0, 144.0, 1.0},
    ConversionCase{"PerVolumeToInternal", PerVolumeToInternal, 1, 0, 1728.0, 1.0},
    ConversionCase{"SmallLengthToInternal", SmallLengthToInternal, 1, 0, 7.5, 7.5},
    ConversionCase{"SmallAreaToInternal", SmallAreaToInternal, 1, 0, 7.5, 7.5},
    ConversionCase{"SmallFourthPowerToInternal", SmallFourthPowerToInternal, 1, 0, 7.5, 7.5},
    ConversionCase{"BigLengthForOutput", BigLengthForOutput, 1, 0, 12.0, 1.0},
    ConversionCase{"PerAreaForOutput", PerAreaForOutput, 1, 0, 1.0, 144.0},
    ConversionCase{"PerVolumeForOutput", PerVolumeForOutput, 1, 0, 1.0, 1728.0},
    ConversionCase{"SmallLengthForOutput", SmallLengthForOutput, 1, 0, 7.5, 7.5},
    ConversionCase{"SmallAreaForOutput", SmallAreaForOutput, 1, 0, 7.5, 7.5},
    ConversionCase{"SmallFourthPowerForOutput", SmallFourthPowerForOutput, 1, 0, 7.5, 7.5},
    ConversionCase{"ForceForOutput", ForceForOutput, 1, 0, 2500.0, 2500.0},
    ConversionCase{"ForceForOutput", ForceForOutput, 1, 1, 2500.0, 2.5},
    ConversionCase{"ForceFromOutput", ForceFromOutput, 1, 0, 2.5, 2.5},
    ConversionCase{"ForceFromOutput", ForceFromOutput, 1, 1, 2.5, 2500.0}));

INSTANTIATE_TEST_SUITE_P(SI, UnitsConversionTest, ::testing::Values(
    ConversionCase{"BigLengthToInternal", BigLengthToInternal, 2, 0, 7.5, 7.5},
    ConversionCase{"PerAreaToInternal", PerAreaToInternal, 2, 0, 7.5, 7.5},
    ConversionCase{"PerVolumeToInternal", PerVolumeToInternal, 2, 0, 7.5, 7.5},
    ConversionCase{"SmallLengthToInternal", SmallLengthToInternal, 2, 0, 1000.0, 1.0},
    ConversionCase{"SmallAreaToInternal", SmallAreaToInternal, 2, 0, 1.0e6, 1.0},
    ConversionCase{"SmallFourthPowerToInternal", SmallFourthPowerToInternal, 2, 0, 1.0e12, 1.0},
    ConversionCase{"BigLengthForOutput", BigLengthForOutput, 2, 0, 7.5, 7.5},
    ConversionCase{"PerAreaForOutput", PerAreaForOutput, 2, 0, 7.5, 7.5},
    ConversionCase{"PerVolumeForOutput", PerVolumeForOutput, 2, 0, 7.5, 7.5},
    ConversionCase{"SmallLengthForOutput", SmallLengthForOutput, 2, 0, 1.0, 1000.0},
    ConversionCase{"SmallAreaForOutput", SmallAreaForOutput, 2, 0, 1.0, 1.0e6},
    ConversionCase{"SmallFourthPowerForOutput", SmallFourthPowerForOutput, 2, 0, 1.0, 1.0e12},
    // Forces are never scaled in SI, whatever the kips option.
    ConversionCase{"ForceForOutput", ForceForOutput, 2, 1, 2500.0, 2500.0},
    ConversionCase{"ForceFromOutput", ForceFromOutput, 2, 1, 2.5, 2.5}));

// Systems 3 and any other value convert like system 1; kips apply to system 1 only.
INSTANTIATE_TEST_SUITE_P(Generic, UnitsConversionTest, ::testing::Values(
    ConversionCase{"BigLengthToInternal", BigLengthToInternal, 3, 0, 1.0, 12.0},
    ConversionCase{"BigLengthForOutput", BigLengthForOutput, 3, 0, 12.0, 1.0},
    ConversionCase{"PerVolumeToInternal", PerVolumeToInternal, 3, 0, 1728.0, 1.0},
    ConversionCase{"SmallLengthToInternal", SmallLengthToInternal, 3, 0, 1000.0, 1000.0},
    ConversionCase{"BigLengthToInternal", BigLengthToInternal, 0, 0, 1.0, 12.0},
    ConversionCase{"BigLengthToInternal", BigLengthToInternal, 7, 0, 1.0, 12.0},
    ConversionCase{"ForceForOutput", ForceForOutput, 3, 1, 2500.0, 2500.0},
    ConversionCase{"ForceFromOutput", ForceFromOutput, 3, 1, 2.5, 2.5}));

// The factors are applied one at a time. For each value below the one-step form
// (x / 1728 and the like) gives a different double, so these fail if the factors
// are ever combined.
TEST(UnitsTest, SuccessiveFactorsMatchToTheLastBit) {
  const Units english{1, 0};
  const Units si{2, 0};

  const double v = 5.0;
  ASSERT_NE(v / 12.0 / 12.0 / 12.0, v / 1728.0);
  EXPECT_EQ(PerVolumeToInternal(english, v), v / 12.0 / 12.0 / 12.0);

  const double a = 11.0;
  ASSERT_NE(a / 12.0 / 12.0, a / 144.0);
  EXPECT_EQ(PerAreaToInternal(english, a), a / 12.0 / 12.0);

  const double q = 0.1;
  ASSERT_NE(q * 12.0 * 12.0, q * 144.0);
  EXPECT_EQ(PerAreaForOutput(english, q), q * 12.0 * 12.0);

  const double s = 3.3;
  ASSERT_NE(s / 1000.0 / 1000.0, s / 1.0e6);
  EXPECT_EQ(SmallAreaToInternal(si, s), s / 1000.0 / 1000.0);

  const double i = 5.0;
  ASSERT_NE(i / 1000.0 / 1000.0 / 1000.0 / 1000.0, i / 1.0e12);
  EXPECT_EQ(SmallFourthPowerToInternal(si, i), i / 1000.0 / 1000.0 / 1000.0 / 1000.0);
}

TEST(UnitsTest, SystemNames) {
  EXPECT_EQ(UnitsSystemName(1), "ENGL");
  EXPECT_EQ(UnitsSystemName(2), "METR");
  EXPECT_EQ(UnitsSystemName(3), "OPEN");
  EXPECT_EQ(UnitsSystemName(0), "    ");
}

TEST(UnitsTest, LabelSign) {
  EXPECT_EQ(UnitLabelSign(1), 1);
  EXPECT_EQ(UnitLabelSign(2), -1);
  EXPECT_EQ(UnitLabelSign(3), 0);
  EXPECT_EQ(UnitLabelSign(-4), 0);
}

// All cells of a label block in order, to compare whole blocks at once.
std::array<std::string_view, 23> Cells(const UnitLabels& l) {
  return {l.len_int3, l.force4,    l.len_int2,  l.force3,     l.slash,     l.dash,
          l.power,    l.two,       l.three,     l.blank2,     l.four,      l.rad,
          l.deg,      l.caret,     l.pressure5, l.blank1,     l.star,      l.len_big3,
          l.len_small3, l.len_big2, l.len_small2, l.force_out4, l.force_out3};
}

constexpr std::array<std::size_t, 23> kCellWidths = {3, 4, 2, 3, 1, 1, 2, 1, 1, 2, 1, 3,
                                                     3, 1, 5, 1, 1, 3, 3, 2, 2, 4, 3};

struct LabelCase {
  int sign;
  int kips_option;
  std::array<std::string_view, 23> cells;
};

class UnitLabelsTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(UnitLabelsTest, CellsOfTheSystem) {
  const LabelCase& c = GetParam();
  const auto cells = Cells(SetUnitLabels(c.sign, c.kips_option));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(cells[i], c.cells[i]) << "cell " << i;
    EXPECT_EQ(cells[i].size(), kCellWidths[i]) << "cell " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, UnitLabelsTest, ::testing::Values(
    LabelCase{1, 0, {" IN", " LBS", "IN", "LBS", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                     "DEG", "^", " PSI ", " ", "*", " FT", " IN", "FT", "IN", " LBS", "LBS"}},
    LabelCase{1, 1, {" IN", " LBS", "IN", "LBS", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                     "DEG", "^", " PSI ", " ", "*", " FT", " IN", "FT", "IN", "KIPS", "KIP"}},
    LabelCase{-1, 0, {"  M", "  KN", " M", " KN", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                      "DEG", "^", " KPA ", " ", "*", "  M", " MM", " M", "MM", "  KN", " KN"}},
    LabelCase{-1, 1, {"  M", "  KN", " M", " KN", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                      "DEG", "^", " KPA ", " ", "*", "  M", " MM", " M", "MM", "  KN", " KN"}},
    LabelCase{0, 1, {"  L", "   F", " L", "F/L", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                     "DEG", "^", "     ", " ", "*", "  L", "  L", "  ", "  ", "    ", "   "}},
    LabelCase{5, 0, {" IN", " LBS", "IN", "LBS", "/", "-", "**", "2", "3", "  ", "4", "RAD",
                     "DEG", "^", " PSI ", " ", "*", " FT", " IN", "FT", "IN", " LBS", "LBS"}}));

TEST(UnitsTest, LabelsFollowTheSignOfTheSystem) {
  EXPECT_EQ(SetUnitLabels(UnitLabelSign(2), 0).len_small3, " MM");
  EXPECT_EQ(SetUnitLabels(UnitLabelSign(1), 0).len_small3, " IN");
  EXPECT_EQ(SetUnitLabels(UnitLabelSign(3), 0).len_small3, "  L");
}

}  // namespace
}  // namespace quarl
