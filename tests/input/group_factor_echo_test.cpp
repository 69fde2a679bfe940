// TABLE K and the combined factor tables of a plane analysis: each pile group stands for
// a row of piles at its out-of-plane spacing, the factors are computed once for
// direction Y and are the multipliers for the whole run.

#include "input/group_factor_echo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "group/group_factor_iteration.h"
#include "results/group_factor_tables.h"

namespace quarl {
namespace {

// Two plane pile groups of 3 piles of diameter 1 at spacing 3, far apart along Y.
ModelStore PlaneRows(int option) {
  ModelStore store;
  store.control.analysis_type = 2;
  store.control.group_factor_option = option;
  store.control.diameter_ratio_option = 1;
  PileProperty property;
  property.increments = 10;
  property.length = 100.0;
  store.pile_properties.properties.push_back(property);
  PileSectionTable table;
  SectionPropertyEntry s;
  s.to = 100.0;
  s.top.diameter = s.bottom.diameter = 1.0;
  SectionPropertyEntry sentinel = s;
  sentinel.from = sentinel.to = 120.0;
  table.entries = {s, sentinel};
  table.pile_length = 100.0;
  store.section_properties.properties.push_back(table);
  for (double y : {0.0, 100.0}) {
    PileGroup g;
    g.pile_property = 1;
    g.pile_multiplier = 3.0;
    g.spacing = 3.0;
    g.y = y;
    g.p_factor_y = 0.6;
    g.y_factor_y = 1.5;
    store.piles.groups.push_back(g);
  }
  store.piles.group_count = 2;
  return store;
}

TEST(GroupFactorEchoTest, PlaneRowsAreComputedOnceForDirectionY) {
  ModelStore store = PlaneRows(1);
  PrepareGroupFactors(store);
  // The middle pile of a row has two neighbours at 3 diameters, the outer ones one at 3
  // and one at 6 (no reduction): the mean of 0.9298^2, 0.9298, 0.9298 (0.9081).
  const double side3 = 0.6399999856948853 * std::pow(3.0, 0.3400000035762787);
  const double row = (side3 * side3 + 2.0 * side3) / 3.0;
  for (int g = 0; g < 2; ++g) {
    EXPECT_NEAR(store.group_factors.p_multiplier[g], row, 1e-12);
    EXPECT_EQ(store.group_factors.y_multiplier[g], 1.0);
  }
  ReportChannel ch;
  ch.OpenMemory();
  WriteTableK(store, ch);
  EXPECT_EQ(ch.memory(),
            "\n\n\n"
            "     * TABLE K *   REDUCTION FACTORS         \n"
            "\n"
            "     AVERAGE DIAMETER IS USED TO GET RATIO S/B \n"
            "\n"
            "     REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS \n"
            "\n"
            "     GROUP NO     P-FACTOR     Y-FACTOR        \n"
            "\n"
            "                1           0.9081       1.0000 \n"
            "                2           0.9081       1.0000 \n");
}

TEST(GroupFactorEchoTest, PlaneGivenFactorsAreTheMultipliers) {
  ModelStore store = PlaneRows(2);
  PrepareGroupFactors(store);
  EXPECT_EQ(store.group_factors.p_multiplier[1], 0.6);
  EXPECT_EQ(store.group_factors.y_multiplier[1], 1.5);
  // The plane iteration does not refresh them.
  RefreshGroupFactors(store, {0.0, 1.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0, 0.0, 0.0}, 1);
  EXPECT_EQ(store.group_factors.p_multiplier[1], 0.6);
}

TEST(GroupFactorTablesTest, CombinedTablesOfBothAnalysesAndTheGraphicsRows) {
  const std::vector<double> p = {0.5, 0.875};
  const std::vector<double> y = {1.0, 1.25};
  ReportChannel space;
  space.OpenMemory();
  WriteCombinedGroupFactorTable(space, false, 1, p, y);
  EXPECT_EQ(space.memory(),
            "\n\n"
            "     REDUCTION FACTORS FOR CLOSELY-SPACED PILE \n"
            "     GROUPS, COMBINED Y AND Z DIRECTIONS \n"
            "     ESTIMATED USING MOVEMENT IN \n"
            "     THE DIRECTION OF PILE CAP DISPLACEMENTS \n"
            "\n"
            "     GROUP NO     P-FACTOR     Y-FACTOR        \n"
            "\n"
            "                1           0.5000       1.0000 \n"
            "                2           0.8750       1.2500 \n");
  ReportChannel defined;
  defined.OpenMemory();
  WriteCombinedGroupFactorTable(defined, false, 4, p, y);
  EXPECT_NE(defined.memory().find("     GROUPS, COMBINED Y AND Z DIRECTIONS \n     USING A PREDEFINED MOVEMENT \n"),
            std::string::npos);
  ReportChannel plane;
  plane.OpenMemory();
  WriteCombinedGroupFactorTable(plane, true, 1, p, y);
  EXPECT_NE(plane.memory().find("     REDUCTION FACTORS FOR CLOSELY-SPACED PILE \n     GROUPS \n\n"), std::string::npos);
  ReportChannel graphics;
  graphics.OpenMemory();
  WriteCombinedGroupFactorGraphics(graphics, p, y);
  EXPECT_EQ(graphics.memory(),
            "     *REDUCTION FACTORS FOR CLOSELY-SPACED PILE* \n"
            "         1            0.50000000            1.00000000 \n"
            "         2            0.87500000            1.25000000 \n");
}

}  // namespace
}  // namespace quarl
