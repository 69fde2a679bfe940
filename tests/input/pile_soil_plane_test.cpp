// A plane analysis through sections 6 to 10: golden lines of TABLE D to TABLE J2 and
// the edge cases of the plane form, the soil profile and the moment-curvature merge.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/input/pile_soil_fixture.h"

namespace quarl {
namespace {

using testing_support::HasLine;
using testing_support::PileSoilRun;

// Two groups of a plane analysis (7, 5 and 4 values per group), a two-section pile with
// a tapered elastic section and a nonlinear section, three layers (vuggy limestone,
// sand with a cohesion entered, a stiff clay with V = 2), and every optional part.
constexpr std::string_view kPlaneInput = R"(ARRANGEMENT OF PILE GROUPS
2
1 3 1 1 0 0 4
0 3 1 1 1.5
0 0 45 2
2 1 1 0 0 1 5
1.0E6 0 1 1 0.9
0 5 0 2
PILE PROPERTIES
1
1 2
30 40 2
0 20 1
20 40 2
CROSS SECTIONS
2
1 0 0 0
'ROUND 18'
18 0 0 0 0 0 0 0
0 254.5 5153 5153 0 0 0 0 4e6 0 1
16 0 0 0 0 0 0 0
0 201.1 3217 3217 0 0 0 0 4e6 0
0 0 0.0 0 0
'NONE'
2 0 0 1
'NL SHAFT'
18 254.5 5153 5153 0 0 0 3.6e6
1 4000 60000 29e6 0 0 0 0 0 0 0
0 0 0 0 0 0 9 0 0 0
'CONCRETE'
0 0 0 0 0 0 0 0 0 0 0
2 0 0 0 0 0 0 0 0 0
0 6 0.79
0 -6 0.79
SOIL LAYERS
3
1 6
0 10
2 6
0.04 500 0 0 0 0.002
0.04 500 0 0 0 0.002
2 4
10 20
2 3
0.04 5 35
0.04 5 35
3 3
20 50
2 2
0.04 10
0.04 12
P-Y CURVES TO PRINT
1
1 15
0
USER P-Y CURVES
1
1 1
5
2
0 0
100 0.5
USER MOMENT-CURVATURE SETS
1
1 1
0
1 2
0 0
1e6 0.0001
CROSS-SECTION MOMENT-CURVATURE CURVES
2
1 0
2 1
0
0
1 2
0 0
2e6 0.0002
REDUCTION FACTORS ALONG DEPTH
1
1 2
0 0.8 1
20 1 1
SOIL MOVEMENT
2
0 1 0
20 0 0
)";

class PlaneRun {
 public:
  PlaneRun() : run_(1, 2) {
    listing_ = std::filesystem::temp_directory_path() /
               ("quarl_pile_soil_mc_listing_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(listing_) << "  MOMENT CURVATURE OF SECTION 2   \n\n    LAST LINE\n";
    run_.files.names.paths[static_cast<int>(FileRole::kMomentCurvatureList)] = listing_;
    ControlOptions& c = run_.store.control;
    c.axial_factor_option = 1;
    c.print_py_option = 1;
    c.user_py_option = 1;
    c.user_mc_option = 1;
    c.depth_factor_option = 1;
    c.soil_movement_option = 1;
    run_.Run(kPlaneInput);
  }
  ~PlaneRun() { std::filesystem::remove(listing_); }
  const PileSoilRun& run() const { return run_; }

 private:
  PileSoilRun run_;
  std::filesystem::path listing_;
};

const PileSoilRun& Plane() {
  static const PlaneRun* run = new PlaneRun;
  return run->run();
}

class PileSoilEchoPlane : public ::testing::TestWithParam<std::string_view> {};

TEST_P(PileSoilEchoPlane, HoldsLine) {
  const PileSoilRun& run = Plane();
  ASSERT_EQ(run.status, 0) << run.runtime();
  EXPECT_TRUE(HasLine(run.echo(), GetParam())) << "missing line:\n[" << GetParam() << "]\n"
                                               << run.echo();
}

INSTANTIATE_TEST_SUITE_P(
    GoldenLines, PileSoilEchoPlane,
    ::testing::Values(
        "     GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE    R-F-L SET   FACT. AXIAL LOAD ",
        // Group 1: user curve 0, so "G" and the generated number 4.
        "         1       PIN            3           1            1        G   4            0             1.5000 ",
        "         2       FIX            1           1            0        G   5            1             0.9000 ",
        "          GROUP       VERT,        HOR,      SLOPE,     GROUND,       SPRING,    SPACING, ",
        "                       (FT)        (FT)       (DEG)        (FT)  (LBS-IN/RAD)        (FT) ",
        "              1      0.0000      0.0000      45.000      2.0000        0.0000      3.0000 ",
        "              2      0.0000      5.0000      0.0000      2.0000    1.0000E+06      0.0000 ",
        "     TYPE                :  NONLINEAR ",
        "     CROSS SECTION TYPE  : ROUND CONCRETE SHAFT        ",
        "     TAPERED SECTION                          TOP                  BOTTOM ",
        "     EQUIVALENT DIAMETER :       (IN)          18.000                16.000 ",
        "              ELASTIC SECTIONS          ",
        "              NONLINEAR SECTIONS        ",
        // The nonlinear section takes set 2 of the merged table (after the user set).
        "             2     18.000     254.50     5153.0     5153.0     0.0000     0.0000     0.0000      2      2 ",
        "     THE LAYER IS A VUGGY LIMESTONE ",
        "      UNIAXIAL COMPRESSIVE STRENGTH (LBS/IN**2)           500.00            500.00     ",
        // Rock side friction 0.1 qu; tip 9 qu.
        "      ULTIMATE UNIT SIDE FRICTION   (LBS/IN**2)           50.000 (P)        50.000 (P) ",
        "      ULTIMATE UNIT TIP RESISTANCE  (LBS/IN**2)           4500.0 (R)        4500.0 (R) ",
        "     THE SOIL IS A STIFF CLAY WITHOUT FREE WATER ",
        // c = 10 lies in the class 6.944445 <= c < 13.88889: e50 = 0.007.
        "      STRAIN AT 50% STRESS                            7.0000E-03 (E)    7.0000E-03 (E) ",
        "     * DATA TO PRINT GENERATED P-Y CURVES * ",
        "      NUMBER OF CURVES TO PRINT :     1 ",
        "       CURVE NUMBER     PILE GROUP         DEPTH (FT)    ",
        "                  1               1            15.000 ",
        "     * TABLE G *   INPUT P-Y CURVES ",
        "     CURVE    1     DISTANCE FROM ORIGIN (X-COORD.)      5.0000 FT ",
        "            2          100.00          0.5000 ",
        "     * TABLE H *   AXIAL LOAD VS DISPLACEMENT  ",
        "     AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY  ",
        "     * TABLE J *   MOMENT CURVATURE SETS     ",
        "       USER DEFINED MOMENT CURVATURE ",
        "     NUM OF SETS :  1 ",
        "     CURVE SET  1     NUM OF CURVES  1 ",
        "     CURVE  1        AXIAL LOAD  0.000E+00 LBS ",
        "            2      1.0000E+06      1.0000E-04 ",
        "       INTERNALLY GENERATED MOMENT CURVATURE ",
        "  MOMENT CURVATURE OF SECTION 2",
        "    LAST LINE",
        "     * TABLE J1 *  REDUCTION FACTORS ALONG DEPTH   ",
        "       SET  1     NUM OF POINTS  2 ",
        "          DEPTH,(FT)   P-FACTOR   Y-FACTOR    ",
        "              0.0000        0.8000     1.0000 ",
        "     * TABLE J2 *  SOIL MOVEMENT DATA        ",
        "        POINT         DEPTH    MOVE Y-DIR ",
        "                       (FT)          (IN) ",
        "            1        0.0000        1.0000 "));

TEST(PileSoilPlane, NoTorqueRotationTableInAPlaneAnalysis) {
  EXPECT_EQ(Plane().echo().find("* TABLE I *"), std::string::npos);
}

TEST(PileSoilPlane, SandDropsItsCohesion) {
  const PileSoilRun& run = Plane();
  EXPECT_EQ(run.store.soil_layers.layers[1].top[soil_param::kStrength], 5.0);  // as read
  EXPECT_EQ(run.store.soil_profile.strength[2], 0.0);
  EXPECT_EQ(run.store.soil_profile.strength[3], 0.0);
  // Layer 2 prints no cohesion line: the only cohesion line belongs to layer 3.
  const std::string& echo = run.echo();
  const auto sand = echo.find("THE SOIL IS A SAND");
  const auto clay = echo.find("THE SOIL IS A STIFF CLAY");
  ASSERT_NE(sand, std::string::npos);
  EXPECT_EQ(echo.substr(sand, clay - sand).find("UNDRAINED COHESION"), std::string::npos);
}

TEST(PileSoilPlane, VuggyLimestoneForcesStrain) {
  const SoilProfile& p = Plane().store.soil_profile;
  EXPECT_EQ(p.strain[0], 0.0005);  // entered 0.002
  EXPECT_EQ(p.strain[1], 0.0005);
}

TEST(PileSoilPlane, TwoValueLayerLeavesTheRestZero) {
  const SoilProfile& p = Plane().store.soil_profile;
  EXPECT_EQ(p.unit_weight[4], 0.04);
  EXPECT_EQ(p.strength[5], 12.0);
  for (const auto* column : {&p.friction_angle, &p.subgrade_modulus, &p.rock_modulus, &p.strain,
                             &p.j_factor, &p.side_friction, &p.tip_resistance}) {
    EXPECT_EQ((*column)[4], 0.0);
    EXPECT_EQ((*column)[5], 0.0);
  }
  // The sand's 35 degrees in radians with pi = 3.14159 (single precision).
  EXPECT_DOUBLE_EQ(p.friction_angle[2], 35.0 * static_cast<double>(3.14159f) / 180.0);
}

TEST(PileSoilPlane, PlaneGroupRecords) {
  const ModelStore& s = Plane().store;
  const PileGroup& g1 = s.piles.group(1);
  EXPECT_EQ(g1.connection_z, 1);
  EXPECT_EQ(g1.pile_multiplier, 3.0);
  EXPECT_EQ(g1.generated_ls, 4);
  EXPECT_EQ(g1.ls_curve, -4);  // generated curve, negated
  EXPECT_DOUBLE_EQ(g1.alpha, 3.14159265358979323846 / 4.0);  // 45 degrees
  EXPECT_DOUBLE_EQ(g1.ground, 24.0);
  EXPECT_DOUBLE_EQ(g1.spacing, 36.0);
  EXPECT_EQ(g1.axial_factor, 1.5);
  const PileGroup& g2 = s.piles.group(2);
  EXPECT_EQ(g2.spring_z, 1.0e6);
  EXPECT_DOUBLE_EQ(g2.y, 60.0);
  EXPECT_EQ(g2.rfl_set, 1);
}

TEST(PileSoilPlane, CapSlotFollowsTheGroups) {
  const ModelStore& s = Plane().store;
  ASSERT_EQ(s.piles.groups.size(), 3u);
  const PileGroup& cap = s.piles.cap_slot();
  EXPECT_EQ(s.piles.cap_top_x, 0.0);  // smallest head X 0, cap thickness 0
  EXPECT_EQ(cap.x, 0.0);
  EXPECT_DOUBLE_EQ(cap.beta, 3.14159265358979323846 / 2.0);
  EXPECT_EQ(cap.ground, 0.0);  // top of layer 1 at X = 0
  EXPECT_EQ(cap.pile_multiplier, 1.0);
}

TEST(PileSoilPlane, SectionTablesEndInTheSentinel) {
  const ModelStore& s = Plane().store;
  ASSERT_EQ(s.section_properties.properties.size(), 1u);
  const PileSectionTable& t = s.section_properties.properties[0];
  ASSERT_EQ(t.section_count(), 2);
  EXPECT_DOUBLE_EQ(t.entries[0].to, 240.0);
  EXPECT_EQ(t.entries[0].top.diameter, 18.0);
  EXPECT_EQ(t.entries[0].bottom.diameter, 16.0);  // tapered
  EXPECT_EQ(t.entries[0].top.bending_stiffness_z, 4e6 * 5153.0);
  EXPECT_EQ(t.entries[1].mc_set_plane1, 2);
  EXPECT_EQ(t.entries[1].nonlinear_flag, 1);
  EXPECT_DOUBLE_EQ(t.sentinel().from, 1.2 * 480.0);
  EXPECT_EQ(t.sentinel().bottom.bending_stiffness_z, t.entries[1].bottom.bending_stiffness_z);
}

TEST(PileSoilPlane, SoilMovementCopyIsConverted) {
  const SoilMovementProfile& sm = Plane().store.soil_movement;
  ASSERT_EQ(sm.depth.size(), 2u);
  EXPECT_DOUBLE_EQ(sm.depth[1], 240.0);
  EXPECT_EQ(sm.movement_y[0], 1.0);  // inches stay inches
}

}  // namespace
}  // namespace quarl
