// The prepared p-y curves of a pile: a record is made again exactly when an input of
// its preparation changes, and the reactions read from it are those of a preparation
// made from scratch. Each row of the table changes one input of the preparation key;
// the expected reactions come from a call with a record of its own (prepared anew).

#include <gtest/gtest.h>

#include "tests/soil/soil_reactions_fixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/report_channel.h"
#include "soil/soil_reactions.h"

namespace quarl {
namespace {

using testing::PileIn;

constexpr int kSlots = 32;

// Soft clay over sand over soft clay: the sand and the lower clay take equivalent
// depths from the cumulative resistance of the layers above.
ModelStore LayeredPile() {
  ModelStore store = PileIn({{1, 0.0, 30.0, 0.03, 3.0, 4.0, 0.0, 0.02},
                             {4, 30.0, 60.0, 0.04, 0.0, 0.0, 34.0, 0.0},
                             {1, 60.0, 200.0, 0.035, 6.0, 8.0, 0.0, 0.01}},
                            0.0, 2);
  // A second property, wider, for the row that moves the pile to it.
  store.pile_properties.properties.push_back(store.pile_properties.properties.front());
  PileSectionTable wide = store.section_properties.properties.front();
  for (SectionPropertyEntry& e : wide.entries) e.top.diameter = e.bottom.diameter = 12.0;
  store.section_properties.properties.push_back(wide);
  // Two sets of reduction factors along depth and two user p-y curve sets.
  for (double f : {0.8, 0.6}) {
    ReductionFactorSet set;
    set.points = {{0.0, f, 1.0}, {100.0, 1.0, 1.0}};
    store.depth_factors.sets.push_back(set);
  }
  for (double p : {10.0, 20.0}) {
    UserPyCurveSet set;
    for (double x : {0.0, 200.0}) {
      UserPyCurve c;
      c.x = x;
      c.points = {{0.0, 0.0}, {0.5, p}, {5.0, 2.0 * p}};
      set.curves.push_back(c);
    }
    store.user_curves.py_sets.push_back(set);
  }
  return store;
}

// The inputs of one call, beside the store.
struct Call {
  int group = 1;
  int increments = 10;
  std::array<double, kSlots> node_x{};
  std::array<int, 3> first{1, 4, 7};
  std::array<int, 3> last{4, 7, 11};
  bool on_user_curves = false;
  SoilReactionSettings settings;
  std::array<double, kSlots> y{};

  Call() {
    for (int i = 0; i <= 10; ++i) node_x[static_cast<std::size_t>(i)] = 10.0 * i;
    for (int i = 0; i <= 10; ++i) y[static_cast<std::size_t>(i)] = 0.05 + 0.01 * i;
  }
  PileNodeView View() const {
    const auto nodes = static_cast<std::size_t>(increments + 1);
    return {increments, std::span<const double>(node_x.data(), nodes),
            std::span<const int>(first.data(), first.size()),
            std::span<const int>(last.data(), last.size()), on_user_curves};
  }
};

struct Outputs {
  std::array<double, kSlots> es{};
  std::array<double, kSlots> p{};
  std::array<double, kSlots> load{};
  PileSoilState state;
  ErrorCode status = error::kNone;
};

Outputs RunCall(const ModelStore& store, const Call& c, PreparedSoilReactions* prepared,
            const WarningSink& sink = WarningSink{}) {
  Outputs o;
  const SoilReactionArrays arrays{c.y, {}, {}, o.es, o.p, o.load};
  if (prepared != nullptr) {
    ComputeSoilReactions(store, c.group, c.View(), c.settings, arrays, *prepared, o.state, sink,
                         o.status);
  } else {
    ComputeSoilReactions(store, c.group, c.View(), c.settings, arrays, o.state, sink, o.status);
  }
  return o;
}

void ExpectSame(const Outputs& expected, const Outputs& actual) {
  EXPECT_EQ(expected.status, actual.status);
  for (std::size_t k = 0; k < kSlots; ++k) {
    EXPECT_EQ(expected.es[k], actual.es[k]) << "node " << k + 1;
    EXPECT_EQ(expected.p[k], actual.p[k]) << "node " << k + 1;
  }
  EXPECT_EQ(expected.state.layer_equivalent_depth, actual.state.layer_equivalent_depth);
  EXPECT_EQ(expected.state.cumulative_resistance, actual.state.cumulative_resistance);
  EXPECT_EQ(expected.state.ground_depth, actual.state.ground_depth);
  EXPECT_EQ(expected.state.cap_reaction_set, actual.state.cap_reaction_set);
  EXPECT_EQ(expected.state.cap_reaction, actual.state.cap_reaction);
}

struct KeyCase {
  std::string name;
  bool reprepares;
  std::function<void(ModelStore&, Call&)> change;
};

class PreparationKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PreparationKeyTest, ChangeOfAnInputPreparesAgainAndUnchangedInputsReuse) {
  const KeyCase& c = GetParam();
  ModelStore store = LayeredPile();
  Call call;
  auto prepared = std::make_unique<PreparedSoilReactions>();

  const Outputs first = RunCall(store, call, prepared.get());
  ASSERT_EQ(first.status, error::kNone);
  EXPECT_EQ(prepared->preparations, 1);
  EXPECT_GT(first.state.layer_equivalent_depth[1], 0.0);  // the sand's equivalent depth was used
  // The same inputs read the record as it is.
  ExpectSame(first, RunCall(store, call, prepared.get()));
  EXPECT_EQ(prepared->preparations, 1);

  c.change(store, call);
  const Outputs fresh = RunCall(store, call, nullptr);
  const Outputs kept = RunCall(store, call, prepared.get());
  EXPECT_EQ(prepared->preparations, c.reprepares ? 2 : 1);
  ExpectSame(fresh, kept);
  if (c.name == "cap_width") EXPECT_TRUE(kept.state.cap_reaction_set);
  // And again: a kept preparation is read once more, a printing-mode one made again.
  const bool printing = call.settings.analysis_mode == kPrintingMode;
  ExpectSame(fresh, RunCall(store, call, prepared.get()));
  EXPECT_EQ(prepared->preparations, (c.reprepares ? 2 : 1) + (printing ? 1 : 0));
}

std::string CaseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    EveryInput, PreparationKeyTest,
    ::testing::Values(
        // Inputs of the evaluation only: the record is read as it is.
        KeyCase{"deflection", false, [](ModelStore&, Call& c) { c.y[3] *= 3.0; }},
        KeyCase{"p_multiplier", false, [](ModelStore&, Call& c) { c.settings.p_multiplier = 0.7; }},
        KeyCase{"y_multiplier", false, [](ModelStore&, Call& c) { c.settings.y_multiplier = 1.3; }},
        KeyCase{"another_group_alike", false, [](ModelStore&, Call& c) { c.group = 2; }},
        // Inputs of the preparation.
        KeyCase{"node_x", true, [](ModelStore&, Call& c) { c.node_x[5] += 0.5; }},
        KeyCase{"increments", true, [](ModelStore&, Call& c) {
                  c.increments = 9;
                  c.last[2] = 10;
                }},
        KeyCase{"layer_first_node", true, [](ModelStore&, Call& c) { c.first[1] = 5; }},
        KeyCase{"layer_last_node", true, [](ModelStore&, Call& c) { c.last[0] = 3; }},
        KeyCase{"ground", true, [](ModelStore& s, Call&) { s.piles.groups[0].ground = 5.0; }},
        KeyCase{"ground_above_head", true, [](ModelStore& s, Call&) { s.piles.groups[0].ground = -5.0; }},
        KeyCase{"pile_property", true, [](ModelStore& s, Call&) { s.piles.groups[0].pile_property = 2; }},
        KeyCase{"factor_option", true, [](ModelStore& s, Call&) {
                  s.control.depth_factor_option = 1;
                  s.piles.groups[0].rfl_set = 1;
                }},
        KeyCase{"py_curve_set", true, [](ModelStore& s, Call&) { s.piles.groups[0].py_curve_set = 2; }},
        KeyCase{"on_user_curves", true, [](ModelStore& s, Call& c) {
                  s.piles.groups[0].py_curve_set = 1;
                  c.on_user_curves = true;
                }},
        KeyCase{"cyclic", true, [](ModelStore&, Call& c) { c.settings.cyclic = true; }},
        KeyCase{"cycles", true, [](ModelStore&, Call& c) { c.settings.cycles = 50.0; }},
        KeyCase{"cap_width", true, [](ModelStore& s, Call& c) {
                  s.control.cap_passive_option = 1;  // also a key of its own, see below
                  s.piles.groups[0].ground = -10.0;  // the head 10 below the ground
                  c.settings.cap_width = 40.0;
                  c.settings.cap_thickness = 30.0;
                }},
        KeyCase{"cap_thickness", true, [](ModelStore&, Call& c) { c.settings.cap_thickness = 30.0; }},
        KeyCase{"cap_passive_option", true, [](ModelStore& s, Call&) { s.control.cap_passive_option = 1; }},
        KeyCase{"cap_mode", true, [](ModelStore&, Call& c) {
                  c.settings.cap_mode = true;
                  c.settings.cap_width = 30.0;
                }},
        KeyCase{"ground_slope", true, [](ModelStore&, Call& c) { c.settings.ground_slope = 0.1; }},
        KeyCase{"units_system", true, [](ModelStore& s, Call&) { s.control.units_system = 2; }},
        KeyCase{"printing_mode", true, [](ModelStore&, Call& c) { c.settings.analysis_mode = kPrintingMode; }}),
    CaseName);

TEST(PreparedSoilReactions, AnotherFactorSetIsAnotherPreparation) {
  ModelStore store = LayeredPile();
  store.control.depth_factor_option = 1;
  store.piles.groups[0].rfl_set = 1;
  Call call;
  auto prepared = std::make_unique<PreparedSoilReactions>();
  RunCall(store, call, prepared.get());
  store.piles.groups[0].rfl_set = 2;
  const Outputs kept = RunCall(store, call, prepared.get());
  EXPECT_EQ(prepared->preparations, 2);
  ExpectSame(RunCall(store, call, nullptr), kept);
}

TEST(PreparedSoilReactions, AnotherStoreIsAnotherPreparation) {
  const ModelStore a = LayeredPile();
  const ModelStore b = LayeredPile();
  Call call;
  auto prepared = std::make_unique<PreparedSoilReactions>();
  RunCall(a, call, prepared.get());
  RunCall(b, call, prepared.get());
  EXPECT_EQ(prepared->preparations, 2);
}

TEST(PreparedSoilReactions, CyclicLoadingChangesTheEquivalentDepthThroughTheCumulativeResistance) {
  // Soft clay over soft clay of another code (13 with J = 0.5 behaves as code 1 but is
  // another criterion, so the lower layer takes an equivalent depth): under cyclic
  // loading the upper clay adds 0.72 pu, so the lower layer's top lies shallower.
  ModelStore store = PileIn({{1, 0.0, 40.0, 0.03, 3.0, 4.0, 0.0, 0.02},
                             {13, 40.0, 200.0, 0.035, 9.0, 10.0, 0.0, 0.01}});
  for (std::size_t k = 2; k < 4; ++k) store.soil_profile.j_factor[k] = 0.5;
  Call call;
  call.first = {1, 5, 0};
  call.last = {5, 11, 0};
  auto prepared = std::make_unique<PreparedSoilReactions>();
  const Outputs s = RunCall(store, call, prepared.get());
  call.settings.cyclic = true;
  const Outputs c = RunCall(store, call, prepared.get());
  EXPECT_EQ(prepared->preparations, 2);
  ASSERT_GT(s.state.cumulative_resistance[1], 0.0);
  EXPECT_NEAR(c.state.cumulative_resistance[1], 0.72 * s.state.cumulative_resistance[1],
              1.0e-12 * s.state.cumulative_resistance[1]);
  EXPECT_LT(c.state.layer_equivalent_depth[1], s.state.layer_equivalent_depth[1]);
}

TEST(PreparedSoilReactions, AFailedPreparationIsMadeAndReportedAgainByEveryCall) {
  // Sand with a zero friction angle: error 30 and its warning on every call.
  ModelStore store = PileIn({{4, 0.0, 200.0, 0.04, 0.0, 0.0, 0.0, 0.0}});
  Call call;
  call.first = {1, 0, 0};
  call.last = {11, 0, 0};
  ReportChannel results;
  results.OpenMemory();
  const WarningSink sink{&results, nullptr};
  auto prepared = std::make_unique<PreparedSoilReactions>();
  for (int n = 1; n <= 2; ++n) {
    const Outputs o = RunCall(store, call, prepared.get(), sink);
    EXPECT_EQ(o.status, error::kSandZeroFriction);
    EXPECT_EQ(prepared->preparations, n);
    EXPECT_FALSE(prepared->reusable);
  }
  const std::string& text = results.memory();
  const std::string line = "THE FRICTION ANGLE IS 0 FOR SAND";
  const std::size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(text.find(line, at + 1), std::string::npos);  // written twice
}

TEST(PreparedSoilReactions, UserCurvesThatEndAboveANodeAreReportedByEveryCall) {
  ModelStore store = LayeredPile();
  for (UserPyCurveSet& set : store.user_curves.py_sets) set.curves.back().x = 50.0;
  store.piles.groups[0].py_curve_set = 1;
  Call call;
  call.on_user_curves = true;
  ReportChannel results;
  results.OpenMemory();
  const WarningSink sink{&results, nullptr};
  auto prepared = std::make_unique<PreparedSoilReactions>();
  for (int n = 1; n <= 2; ++n) {
    const Outputs o = RunCall(store, call, prepared.get(), sink);
    EXPECT_EQ(o.status, error::kNone);
    EXPECT_EQ(o.state.user_curves_status, kUserCurvesShortStatus);
    EXPECT_EQ(prepared->preparations, n);
    // Nodes above the end of the curves have their reactions, the others none.
    EXPECT_GT(o.es[5], 0.0);
    EXPECT_EQ(o.es[6], 0.0);
  }
  std::size_t count = 0;
  for (std::size_t at = results.memory().find("P-Y CURVES DO NOT EXTEND"); at != std::string::npos;
       at = results.memory().find("P-Y CURVES DO NOT EXTEND", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace quarl
