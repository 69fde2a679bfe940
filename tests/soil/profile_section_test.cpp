// Section evaluators along a pile and the Magnitude helper.

#include <gtest/gtest.h>

#include <string>

#include "core/section_property_table.h"
#include "soil/magnitude.h"
#include "soil/section_properties.h"

namespace quarl {
namespace {

constexpr double kTol = 1.0e-12;  // one interpolation of short decimals

// Pile of length 20 with its head at X = 5: section 1 from 0 to 10 (D = 2, E = 100),
// section 2 from 10 to 20 tapering from D = 2 to D = 1 (E = 200), and the sentinel at
// 1.2 x 20 = 24, a copy of section 2.
PileSectionTable TwoSections() {
  PileSectionTable t;
  t.pile_length = 20.0;
  SectionPropertyEntry s1;
  s1.from = 0.0;
  s1.to = 10.0;
  s1.top.diameter = s1.bottom.diameter = 2.0;
  s1.top.young_modulus = s1.bottom.young_modulus = 100.0;
  s1.top.bending_stiffness_z = 1000.0;
  s1.bottom.bending_stiffness_z = 1000.0;
  s1.cross_section = 1;
  SectionPropertyEntry s2;
  s2.from = 10.0;
  s2.to = 20.0;
  s2.top.diameter = 2.0;
  s2.bottom.diameter = 1.0;
  s2.top.young_modulus = s2.bottom.young_modulus = 200.0;
  s2.top.bending_stiffness_z = 800.0;
  s2.bottom.bending_stiffness_z = 400.0;
  s2.cross_section = 2;
  SectionPropertyEntry sentinel = s2;
  sentinel.from = sentinel.to = 24.0;
  t.entries = {s1, s2, sentinel};
  return t;
}

constexpr double kHead = 5.0;

struct SectionCase {
  const char* name;
  double x;
  double diameter;
  double bending_stiffness;
  double young_modulus;
  int cross_section;
};

// Failure messages name the row, not its bytes.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class SectionPropertyTest : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionPropertyTest, InterpolatesInTheSectionOfTheDepth) {
  const SectionCase& c = GetParam();
  const PileSectionTable t = TwoSections();
  EXPECT_NEAR(DiameterAt(t, kHead, c.x), c.diameter, kTol);
  EXPECT_NEAR(BendingStiffnessZAt(t, kHead, c.x), c.bending_stiffness, kTol);
  EXPECT_EQ(YoungModulusAt(t, kHead, c.x), c.young_modulus);
  EXPECT_EQ(SectionEntryAt(t, kHead, c.x).cross_section, c.cross_section);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SectionPropertyTest,
    ::testing::Values(
        SectionCase{"above_head", 3.0, 2.0, 1000.0, 100.0, 1},
        SectionCase{"in_section_1", 10.0, 2.0, 1000.0, 100.0, 1},
        SectionCase{"just_above_section_2", 14.9, 2.0, 1000.0, 100.0, 1},
        // d = 10 is the end of section 1 for the interpolated quantities and the start
        // of section 2 for the step functions.
        SectionCase{"boundary", 15.0, 2.0, 1000.0, 200.0, 2},
        SectionCase{"taper_middle", 20.0, 1.5, 600.0, 200.0, 2},
        SectionCase{"tip", 25.0, 1.0, 400.0, 200.0, 2},
        // Below the last section, above 1.2 x length: the sentinel region keeps the last
        // section's bottom values.
        SectionCase{"sentinel_region", 27.0, 1.0, 400.0, 200.0, 2},
        SectionCase{"beyond_sentinel", 40.0, 1.0, 400.0, 200.0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionPropertyZeroTest, ZeroDiameterTakesTheLastSectionsTop) {
  PileSectionTable t = TwoSections();
  t.entries[0].top.diameter = t.entries[0].bottom.diameter = 0.0;
  EXPECT_DOUBLE_EQ(DiameterAt(t, kHead, 8.0), 2.0);  // top of section 2
  EXPECT_EQ(DiameterAt(PileSectionTable{}, kHead, 8.0), 0.0);
}

TEST(MagnitudeTest, DropsNoiseBeforeSquaring) {
  EXPECT_DOUBLE_EQ(Magnitude(3.0, 4.0), 5.0);
  EXPECT_DOUBLE_EQ(Magnitude(-3.0, 4.0), 5.0);
  EXPECT_EQ(Magnitude(1.0e-25, 2.0), 2.0);
  EXPECT_EQ(Magnitude(1.0e-25, -1.0e-30), 0.0);
}

}  // namespace
}  // namespace quarl
