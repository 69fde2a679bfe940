// The lateral input of one pile built from the model: the distributed load of a batter
// pile whose depths are adjusted, and the sections of the results pass (external width
// and depth of non-round shapes, design capacities of a combination).

#include "pile/pile_lateral_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "pile/lateral_pile_output.h"

namespace quarl {
namespace {

constexpr int kN = 10;
constexpr double kLength = 100.0;
// Interpolations of exact binary numbers and one cosine.
constexpr double kTol = 1.0e-12;

// One pile group of one property (100 long in 10 increments) with one rectangular
// section: equivalent diameter 10, external width 12 and depth 20, Mn 1000, Vn 400.
ModelStore OnePile() {
  ModelStore store;
  store.control.units_system = 1;
  PileProperty property;
  property.increments = kN;
  property.length = kLength;
  store.pile_properties.properties.push_back(property);
  PileGroup g;
  g.pile_property = 1;
  store.piles.groups.push_back(g);
  store.piles.group_count = 1;
  SectionPropertyEntry s;
  s.from = 0.0;
  s.to = kLength;
  s.shape_code = kShapeRectangularPipe;
  for (SectionQuantities* q : {&s.top, &s.bottom}) {
    q->diameter = 10.0;
    q->external_width = 12.0;
    q->external_depth = 20.0;
    q->area = 40.0;
    q->inertia_z = 2000.0;
    q->inertia_y = 800.0;
    q->young_modulus = 1.0;
    q->bending_stiffness_z = 2000.0;
    q->bending_stiffness_y = 800.0;
    q->moment_capacity = 1000.0;
    q->shear_capacity = 400.0;
  }
  SectionPropertyEntry sentinel = s;
  sentinel.from = sentinel.to = 1.2 * kLength;
  PileSectionTable table;
  table.entries = {s, sentinel};
  table.pile_length = kLength;
  store.section_properties.properties.push_back(table);
  return store;
}

// A pile inclined 30 degrees from the vertical with its depths adjusted: node i lies
// (i - 1) h cos 30 below the head.
PileNodes BatterNodes() {
  PileNodes nodes;
  nodes.increments = kN;
  nodes.increment_length = kLength / kN;
  nodes.vertical_increment = nodes.increment_length * std::cos(std::numbers::pi / 6.0);
  for (int i = 0; i <= kN; ++i) nodes.node_x[static_cast<std::size_t>(i)] = i * nodes.vertical_increment;
  return nodes;
}

// A local distributed load along local 2 that grows from 0 at depth 0 to 100 at depth
// 100: the load at a node is its depth below the head, not its distance along the pile.
TEST(PileLateralInputTest, DistributedLoadOfAnAdjustedBatterPileFollowsTheDepth) {
  ModelStore store = OnePile();
  DistributedLoadSet set;
  set.points = {{0.0, 0.0}, {100.0, 100.0}};
  store.distributed_load_sets.push_back(set);
  const PileNodes nodes = BatterNodes();
  const PileDistributedLoad load{2, 1, 1.0, 0, 0.0};
  const LateralCaseLoads loads{1.0, std::span<const PileDistributedLoad>(&load, 1)};
  auto in = std::make_unique<LateralPileInput>();
  BuildLateralPileInput(store, 1, nodes, MakePileTransformation(store.piles.group(1)), LateralHeadValues{},
                        0.0, nullptr, loads, *in);
  for (int i = 0; i <= kN; ++i) {
    const double depth = i * 10.0 * std::cos(std::numbers::pi / 6.0);
    EXPECT_NEAR(in->plane_y.distributed_load[kPileHeadSlot + i], depth, kTol * 100.0) << "node " << i + 1;
    EXPECT_EQ(in->plane_z.distributed_load[kPileHeadSlot + i], 0.0);
  }
}

// A rectangular section takes its own external width and depth for the bending
// stress, not the equivalent diameter.
TEST(PileLateralInputTest, RectangularSectionStressUsesItsExternalWidthAndDepth) {
  const ModelStore store = OnePile();
  SlotSections sections{};
  BuildSlotSections(store, 1, kN, kLength / kN, sections);
  const SlotSection& s = sections[kPileHeadSlot];
  EXPECT_EQ(s.width, 12.0);
  EXPECT_EQ(s.depth, 20.0);
  // |Q| / A + |My depth / 2 Iz| + |Mz width / 2 Iy| = 2 + 3000 x 20 / 4000 + 800 x 12 / 1600.
  EXPECT_NEAR(StressAtNode(s, -80.0, 3000.0, -800.0).total, 2.0 + 15.0 + 6.0, kTol);
}

// The combination's bending and shear reduction factors are strength reduction factors:
// DEM./CAP. = demand / (factor x nominal capacity). A load case has factors of 1.
TEST(PileLateralInputTest, DemandOverCapacityUsesTheStrengthReductionFactors) {
  ModelStore store = OnePile();
  SlotSections sections{};
  BuildSlotSections(store, 1, kN, kLength / kN, sections);
  EXPECT_EQ(sections[kPileHeadSlot].moment_capacity, 1000.0);
  EXPECT_EQ(sections[kPileHeadSlot].shear_capacity, 400.0);
  store.current.bending_rf = 0.9;
  store.current.shear_rf = 0.75;
  BuildSlotSections(store, 1, kN, kLength / kN, sections);
  EXPECT_NEAR(sections[kPileHeadSlot].moment_capacity, 900.0, kTol * 1000.0);
  EXPECT_NEAR(sections[TipSlot(kN)].shear_capacity, 300.0, kTol * 400.0);

  // The ratios the results pass stores, on a prescribed moment and shear at the head.
  auto in = std::make_unique<LateralPileInput>();
  in->increments = kN;
  in->increment_length = kLength / kN;
  auto profile = std::make_unique<LateralPileProfile>();
  profile->y.moment[kPileHeadSlot] = 450.0;
  profile->y.shear[kPileHeadSlot] = 60.0;
  profile->z.shear[kPileHeadSlot] = 80.0;
  const SlotArray axial{};
  const std::array<std::array<double, 3>, 3> identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  auto out = std::make_unique<PileNodeResults>();
  StoreNodeResults(*in, *profile, sections, axial, identity, *out);
  EXPECT_NEAR(out->quantity[pile_quantity::kMomentRatio][kPileHeadSlot], 450.0 / 900.0, kTol);
  EXPECT_NEAR(out->quantity[pile_quantity::kShearRatio][kPileHeadSlot], 100.0 / 300.0, kTol);
}

}  // namespace
}  // namespace quarl
