// Bad pile and soil input: each case stops the reading with a located message in the
// runtime file and the input-error status.

#include <gtest/gtest.h>

#include <string>

#include "tests/input/pile_soil_fixture.h"

namespace quarl {
namespace {

using testing_support::PileSoilRun;

// Header of a valid space input up to the soil layers: one pile group (lines 1 to 5),
// one pile property (lines 6 to 10) and one elastic cross section (lines 11 to 18).
constexpr std::string_view kPiles = R"(ARRANGEMENT OF PILE GROUPS
1
2 2 1 0 0 0 0 0 1 1
0 0 1 1 1 1 1
0 0 0 0 90 0 0
PILE PROPERTIES
1
1 1
20 60 1
0 60 1
CROSS SECTIONS
1
1 0 1 0
'PIPE'
24 23 0 0 0 0 0 0
0 36.9 2549 2549 0 0 0 0 29e6 0 0
0 0 0.0 0 0
'NONE'
)";

constexpr std::string_view kOneLayer = R"(SOIL LAYERS
1
1 1
0 80
2 2
0.03 2
0.03 4
CROSS-SECTION MOMENT-CURVATURE CURVES
0
)";

struct BadInput {
  const char* name;
  std::string text;
  int line;              // the line the message names
  const char* expected;  // part of the EXPECTED text
};

// Failure messages name the row, not its bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const auto pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}

std::string ManyLayers(int n) {
  std::string s = "SOIL LAYERS\n" + std::to_string(n) + "\n";
  return s;
}

class PileSoilBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(PileSoilBadInput, StopsWithALocatedMessage) {
  const BadInput& c = GetParam();
  PileSoilRun run(1, 3);
  run.Run(c.text, false);
  EXPECT_EQ(run.status, error::kInputData);
  const std::string& rt = run.runtime();
  EXPECT_NE(rt.find("*** ERROR IN THE INPUT DATA FILE ***"), std::string::npos) << rt;
  EXPECT_NE(rt.find("FILE    : test.inp"), std::string::npos) << rt;
  char line[64];
  std::snprintf(line, sizeof line, " LINE    :%12d", c.line);
  EXPECT_NE(rt.find(line), std::string::npos) << rt;
  EXPECT_NE(rt.find(c.expected), std::string::npos) << rt;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PileSoilBadInput,
    ::testing::Values(
        // Group 1 names pile property 2; only property 1 exists. The message names the
        // group and the line of its first record.
        BadInput{"UnknownPileProperty",
                 Replace(std::string(kPiles), "2 2 1 0 0 0 0 0 1 1", "2 2 2 0 0 0 0 0 1 1") +
                     std::string(kOneLayer),
                 3, "PILE PROPERTY NUMBER FROM 1 TO 1 FOR PILE GROUP 1"},
        BadInput{"UnknownCrossSection",
                 Replace(std::string(kPiles), "\n0 60 1\n", "\n0 60 4\n") + std::string(kOneLayer),
                 10, "CROSS SECTION NUMBER FROM 1 TO 1 FOR SECTION 1 OF PILE PROPERTY 1"},
        BadInput{"UnknownLoadSettlementCurve",
                 Replace(std::string(kPiles), "2 2 1 0 0 0 0 0 1 1", "2 2 1 0 3 0 0 0 1 1") +
                     std::string(kOneLayer),
                 3, "LOAD-SETTLEMENT CURVE NUMBER FROM 1 TO 0 FOR PILE GROUP 1"},
        BadInput{"TooManyPileGroups",
                 Replace(std::string(kPiles), "GROUPS\n1\n", "GROUPS\n2501\n"), 2,
                 "NUMBER OF PILE GROUPS FROM 0 TO 2500"},
        BadInput{"TooManySectionsPerProperty",
                 Replace(std::string(kPiles), "1\n1 1\n20 60 1", "1\n1 51\n20 60 1"), 8,
                 "NUMBER OF SECTIONS OF A PILE PROPERTY FROM 0 TO 50"},
        // A cross section without a diameter: the message names the line of its values.
        BadInput{"ZeroDiameter",
                 std::string(Replace(std::string(kPiles), "24 23 0 0 0 0 0 0", "0 23 0 0 0 0 0 0")) +
                     std::string(kOneLayer),
                 15, "A POSITIVE EQUIVALENT DIAMETER OF CROSS SECTION 1"},
        BadInput{"ZeroYoungModulus",
                 std::string(Replace(std::string(kPiles), " 29e6 ", " 0 ")) + std::string(kOneLayer),
                 15, "A POSITIVE YOUNG MODULUS OF CROSS SECTION 1"},
        BadInput{"ZeroPileLength",
                 std::string(Replace(std::string(kPiles), "20 60 1", "20 0 1")) + std::string(kOneLayer),
                 9, "A POSITIVE PILE LENGTH OF PILE PROPERTY 1"},
        // A layer of user p-y curves reached by a pile group without a p-y curve set:
        // the message names the group's record and the layer.
        BadInput{"UserCurveLayerWithoutACurveSet",
                 std::string(kPiles) + Replace(std::string(kOneLayer), "1 1\n0 80", "1 5\n0 80"), 3,
                 "A USER P-Y CURVE SET FOR PILE GROUP 1, WHICH REACHES SOIL LAYER 1 OF USER P-Y CURVES"},
        BadInput{"TooManySoilLayers", std::string(kPiles) + ManyLayers(21), 20,
                 "NUMBER OF SOIL LAYERS FROM 0 TO 20"},
        BadInput{"TooManySoilValues",
                 std::string(kPiles) + Replace(std::string(kOneLayer), "2 2\n", "2 10\n"), 23,
                 "NUMBER OF VALUES OF A SOIL LAYER FROM 0 TO 9"},
        // The file ends inside the second layer record of the soil section.
        BadInput{"TruncatedSoilSection",
                 std::string(kPiles) + "SOIL LAYERS\n2\n1 1\n0 50\n2 2\n0.03 2\n0.03 4\n2 1\n50\n",
                 28, "END OF FILE"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(PileSoilLimits, MomentCurvatureSetsAboveTheirLimit) {
  PileSoilRun run(1, 3);
  run.store.control.user_mc_option = 1;
  run.Run(std::string(kPiles) + std::string(kOneLayer.substr(0, kOneLayer.find("CROSS"))) +
              "USER MOMENT-CURVATURE SETS\n151\n",
          false);
  EXPECT_EQ(run.status, error::kInputData);
  EXPECT_NE(run.runtime().find("NUMBER OF MOMENT-CURVATURE SETS FROM 0 TO 150"), std::string::npos)
      << run.runtime();
}

TEST(PileSoilLimits, SoilMovementPointsAboveTheirLimit) {
  PileSoilRun run(1, 3);
  run.store.control.soil_movement_option = 1;
  run.Run(std::string(kPiles) + std::string(kOneLayer) + "SOIL MOVEMENT\n26\n", false);
  EXPECT_EQ(run.status, error::kInputData);
  EXPECT_NE(run.runtime().find("NUMBER OF SOIL MOVEMENT POINTS FROM 0 TO 25"), std::string::npos)
      << run.runtime();
}

TEST(PileSoilLimits, UserPyCurvePointsAboveTheirLimit) {
  PileSoilRun run(1, 3);
  run.store.control.user_py_option = 1;
  run.Run(std::string(kPiles) + std::string(kOneLayer.substr(0, kOneLayer.find("CROSS"))) +
              "USER P-Y CURVES\n1\n1 1\n0\n51\n",
          false);
  EXPECT_EQ(run.status, error::kInputData);
  EXPECT_NE(run.runtime().find("NUMBER OF POINTS OF A P-Y CURVE FROM 0 TO 50"), std::string::npos)
      << run.runtime();
}

// A layer of user p-y curves below the tip of every pile (X 60) needs no curve set.
TEST(PileSoilLimits, UserCurveLayerBelowThePilesIsNoError) {
  PileSoilRun run(1, 3);
  run.Run(std::string(kPiles) + Replace(std::string(kOneLayer), "1\n1 1\n0 80\n2 2\n0.03 2\n0.03 4\n",
                                        "2\n1 1\n0 70\n2 2\n0.03 2\n0.03 4\n"
                                        "2 5\n70 80\n2 2\n0.03 2\n0.03 4\n"));
  EXPECT_EQ(run.runtime().find("LINE    :"), std::string::npos) << run.runtime();
}

TEST(PileSoilLimits, ValidInputReadsWithoutError) {
  PileSoilRun run(1, 3);
  run.Run(std::string(kPiles) + std::string(kOneLayer));
  EXPECT_EQ(run.status, 0) << run.runtime();
  // No located input error (the zero torsional rigidity of this section is reported by
  // the torque-rotation curves, not by the reader).
  EXPECT_EQ(run.runtime().find("LINE    :"), std::string::npos) << run.runtime();
}

}  // namespace
}  // namespace quarl
