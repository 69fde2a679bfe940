// Soil reactions along a pile and the equivalent depth of lower layers. Expected values
// are worked out by hand from the Matlock soft clay equations, the closed forms of the
// equivalent depth and the multiplier rules.

#include <gtest/gtest.h>

#include "tests/soil/soil_reactions_fixture.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "pile/pile_nodes.h"
#include "soil/equivalent_depth.h"
#include "soil/py_criterion.h"
#include "soil/sand.h"
#include "soil/soil_reactions.h"

namespace quarl {
namespace {

using testing::PileIn;

// Closed forms evaluated in double precision on both sides.
constexpr double kRelTol = 1.0e-10;

void ExpectRel(double expected, double actual, double tol = kRelTol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)));
}


constexpr testing::SoilLayerValues kSoftClay{1, 0.0, 300.0, 0.04, 10.0, 10.0, 0.0, 0.01};

struct PileRun {
  PileNodes nodes;
  std::array<double, kPileNodeSlots> y{};
  std::array<double, kPileNodeSlots> sy{};
  std::array<double, kPileNodeSlots> sz{};
  std::array<double, kPileNodeSlots> es{};
  std::array<double, kPileNodeSlots> p{};
  std::array<double, kPileNodeSlots> load{};
  PileSoilState state;
  ErrorCode status = error::kNone;

  void Compute(const ModelStore& store, const SoilReactionSettings& settings,
               bool movement = false) {
    NODE(store, 1, nodes, WarningSink{}, status);
    ASSERT_EQ(status, error::kNone);
    SoilReactionArrays arrays{y, {}, {}, es, p, load};
    if (movement) {
      arrays.movement_y = sy;
      arrays.movement_z = sz;
    }
    ComputeSoilReactions(store, 1, nodes.view(), settings, arrays, state, WarningSink{}, status);
  }
};

// Soft clay at X = 50 (node 6), b = 10, c = 10, gamma' = 0.04, e50 = 0.01:
// Np = 3 + 0.04 * 50 / 10 + 0.5 * 50 / 10 = 5.7, pu = 570, y50 = 0.25.
constexpr double kPu50 = 570.0;
constexpr double kY50 = 0.25;

TEST(SoilReactionsTest, SoftClayAtY50AndSmallDeflectionModulus) {
  const ModelStore store = PileIn({kSoftClay});
  PileRun run;
  run.y[5] = kY50;
  run.Compute(store, SoilReactionSettings{});
  ASSERT_EQ(run.status, error::kNone);
  ExpectRel(-0.5 * kPu50, run.p[5]);  // p = 0.5 pu, opposing y > 0
  ExpectRel(0.5 * kPu50 / kY50, run.es[5]);
  // Node 2 (X = 10) with u = 0: Es0 = 0.5 (pu / y50) (y50 / 1e-14)^(2/3), p = 0.
  const double pu10 = (3.0 + 0.04 * 10.0 / 10.0 + 0.5 * 10.0 / 10.0) * 10.0 * 10.0;
  ExpectRel(0.5 * pu10 / kY50 * std::pow(kY50 / 1.0e-14, 2.0 / 3.0), run.es[1]);
  EXPECT_EQ(run.p[1], 0.0);
  EXPECT_EQ(run.es[0], 0.0);  // the head at the ground surface carries no soil
}

TEST(SoilReactionsTest, MultipliersAndReductionFactors) {
  ModelStore store = PileIn({kSoftClay});
  store.control.depth_factor_option = 1;
  store.piles.groups[0].rfl_set = 1;
  ReductionFactorSet set;
  set.points = {{0.0, 1.0, 1.0}, {100.0, 0.0, 3.0}};  // at X = 50: fp = 0.5, fy = 2
  store.depth_factors.sets.push_back(set);
  PileRun run;
  run.y[5] = kY50;
  SoilReactionSettings settings;
  settings.p_multiplier = 0.8;
  settings.y_multiplier = 1.25;
  run.Compute(store, settings);
  ASSERT_EQ(run.status, error::kNone);
  // p = pm 0.5 pu fp = 0.8 * 285 * 0.5; Es = pm 285 / (u ym) * fp / fy.
  ExpectRel(-0.8 * 285.0 * 0.5, run.p[5]);
  ExpectRel(0.8 * 285.0 / (kY50 * 1.25) * 0.25, run.es[5]);
}

// Below the small-deflection threshold (1e-14) the modulus is the limit of the scaled
// secant above it: Es0 with the same p- and y-multipliers and depth factors. At X = 50
// the soft clay's secant at exactly 1e-14 is its Es0, so the two sides of the threshold
// differ only by the cube-root curve's change over the step, (1 - 1e-6)^(-2/3).
TEST(SoilReactionsTest, SmallDeflectionModulusIsScaledLikeTheSecant) {
  constexpr double kBelow = 1.0e-14 * (1.0 - 1.0e-6);
  constexpr double kAbove = 1.0e-14;
  constexpr double kThresholdStep = 1.0e-6;  // relative change of Es across the two points
  const double es0 = 0.5 * kPu50 / kY50 * std::pow(kY50 / 1.0e-14, 2.0 / 3.0);
  struct Row {
    const char* name;
    double pm, ym;
    bool factors;  // fp = 0.5, fy = 2 at X = 50
    double scale;  // expected Es / Es0
  };
  for (const Row& row : {Row{"plain", 1.0, 1.0, false, 1.0}, Row{"multipliers", 0.8, 1.25, false, 0.64},
                         Row{"multipliers and depth factors", 0.8, 1.25, true, 0.16}}) {
    SCOPED_TRACE(row.name);
    ModelStore store = PileIn({kSoftClay});
    if (row.factors) {
      store.control.depth_factor_option = 1;
      store.piles.groups[0].rfl_set = 1;
      ReductionFactorSet set;
      set.points = {{0.0, 1.0, 1.0}, {100.0, 0.0, 3.0}};
      store.depth_factors.sets.push_back(set);
    }
    SoilReactionSettings settings;
    settings.p_multiplier = row.pm;
    settings.y_multiplier = row.ym;
    PileRun below;
    below.y[5] = kBelow;
    below.Compute(store, settings);
    PileRun above;
    above.y[5] = kAbove;
    above.Compute(store, settings);
    ASSERT_EQ(below.status, error::kNone);
    ASSERT_EQ(above.status, error::kNone);
    ExpectRel(row.scale * es0, below.es[5]);
    ExpectRel(above.es[5], below.es[5], kThresholdStep);
    // The reaction follows: pm fp Es0 u, against the deflection.
    const double fp = row.factors ? 0.5 : 1.0;
    const double p = -row.pm * fp * es0 * kBelow;
    EXPECT_NEAR(below.p[5], p, kRelTol * std::fabs(p));
  }
}

TEST(SoilReactionsTest, DepthFactorLookup) {
  ReductionFactorSet set;
  set.points = {{10.0, 0.5, 2.0}};
  EXPECT_EQ(DepthFactorsAt(set, 10.0).p, 0.5);  // a one-point set at its depth
  EXPECT_EQ(DepthFactorsAt(set, 10.0).y, 2.0);
  EXPECT_EQ(DepthFactorsAt(set, 11.0).p, 1.0);  // outside its range
}

TEST(SoilReactionsTest, HeadAboveGroundGetsNoSoil) {
  const ModelStore store = PileIn({kSoftClay}, 20.0);
  PileRun run;
  run.Compute(store, SoilReactionSettings{});
  ASSERT_EQ(run.status, error::kNone);
  EXPECT_EQ(run.es[0], 0.0);
  EXPECT_EQ(run.es[1], 0.0);
  EXPECT_EQ(run.es[2], 0.0);  // at the ground surface itself
  EXPECT_GT(run.es[3], 0.0);
  EXPECT_EQ(run.state.ground_depth, 20.0);
  EXPECT_EQ(run.state.ground_x, 20.0);
}

// The cumulative resistance that sets the equivalent depth of a lower layer is built
// from the static ultimate resistance of the layers above, under cyclic loading too
// (the soft clays' 0.72 is the exception). Sand from X = 0 to 30 over soft clay: the
// sand nodes at X = 10 and 20 add A_static ps x 10 each (x/b = 1 and 2: A = 2.11, 1.48).
TEST(SoilReactionsTest, SandAboveClayAddsItsStaticResistanceUnderCyclicLoading) {
  constexpr testing::SoilLayerValues kSand{4, 0.0, 30.0, 0.03, 0.0, 0.0, 30.0, 0.0};
  constexpr testing::SoilLayerValues kClay{1, 30.0, 300.0, 0.03, 5.0, 5.0, 0.0, 0.01};
  const ModelStore store = PileIn({kSand, kClay});
  const SandWedge w = SandWedgeCoefficients(30.0 * std::numbers::pi / 180.0);
  auto ps = [&](double x) { return std::min(0.03 * x * (w.c1 * x + w.c2 * 10.0), w.c3 * 10.0 * 0.03 * x); };
  const double f_static = (2.11 * ps(10.0) + 1.48 * ps(20.0)) * 10.0;
  for (const bool cyclic : {false, true}) {
    SCOPED_TRACE(cyclic ? "cyclic" : "static");
    PileRun run;
    SoilReactionSettings settings;
    settings.cyclic = cyclic;
    settings.cycles = 100.0;
    run.Compute(store, settings);
    ASSERT_EQ(run.status, error::kNone);
    ExpectRel(f_static, run.state.cumulative_resistance[1]);
  }
}

TEST(SoilReactionsTest, SoilMovementLargerThanDeflectionReversesTheReaction) {
  const ModelStore store = PileIn({kSoftClay});
  PileRun run;
  run.y[5] = 0.1;
  run.sy[5] = 0.3;
  run.sz[5] = 0.4;  // s = 0.5, u = |0.1 - 0.5| = 0.4
  run.Compute(store, SoilReactionSettings{}, true);
  ASSERT_EQ(run.status, error::kNone);
  const double p = 0.5 * kPu50 * std::cbrt(0.4 / kY50);
  ExpectRel(p, run.p[5]);  // y < s: positive
  ExpectRel(p / 0.4, run.es[5]);
  ExpectRel(p / 0.4 * 0.5, run.load[5]);
}

TEST(SoilReactionsEquivalentDepthTest, TwoSoftClayLayersUseTheTrueDepth) {
  const ModelStore store =
      PileIn({{1, 0.0, 30.0, 0.04, 10.0, 10.0, 0.0, 0.01}, {1, 30.0, 300.0, 0.04, 5.0, 5.0, 0.0, 0.01}});
  PileRun run;
  run.y[5] = 0.25;  // y50 = 2.5 * 0.01 * 10
  run.Compute(store, SoilReactionSettings{});
  ASSERT_EQ(run.status, error::kNone);
  EXPECT_EQ(run.state.layer_equivalent_depth[1], 30.0);
  // X = 50, c = 5: Np = 3 + 0.04 * 50 / 5 + 0.5 * 50 / 10 = 5.9, pu = 5.9 * 5 * 10.
  ExpectRel(-0.5 * 5.9 * 50.0, run.p[5]);
}

TEST(SoilReactionsEquivalentDepthTest, SoftClayUnderWeakerSand) {
  const ModelStore store =
      PileIn({{4, 0.0, 30.0, 0.03, 0.0, 0.0, 30.0, 0.0}, {1, 30.0, 300.0, 0.03, 5.0, 5.0, 0.0, 0.01}});
  PileRun run;
  run.Compute(store, SoilReactionSettings{});
  ASSERT_EQ(run.status, error::kNone);
  const double f = run.state.cumulative_resistance[1];
  const double h = run.state.layer_equivalent_depth[1];
  // The clay alone down to its true depth 30: 3cb z + (gamma' b + 0.5 c) z^2 / 2
  // = 150 * 30 + 1.4 * 900 = 5760; the sand above offers less.
  EXPECT_GT(f, 0.0);
  EXPECT_LT(f, 5760.0);
  EXPECT_GT(h, 0.0);
  EXPECT_LT(h, 30.0);
  // The integral of the clay's pu over 0..h is F: 150 h + 1.4 h^2 = F.
  ExpectRel(f, 150.0 * h + 1.4 * h * h);
  // Nodes below the layer top continue from the equivalent depth.
  ErrorCode status = error::kNone;
  const PrintedNodeCurve node =
      PreparePrintedCurve(store, 1, 50.0, SoilReactionSettings{}, run.state, WarningSink{}, status);
  ASSERT_TRUE(node.valid);
  ExpectRel(h + 20.0, node.input.equivalent_depth);
  EXPECT_EQ(node.layer, 2);
}

// Weak rock under a softer layer takes the equivalent depth of the layered-soil rule,
// not its depth below ground: soft clay (c = 10) to X = 20 adds pu(10) x 10 = 3540 at its
// node X = 10 (Np = 3 + 0.04 + 0.5); the rock (qu = 1000, RQD 0: M = 1000, b = 10) matches
// it on its shallow branch, M b h + 0.7 M h^2 = F.
TEST(SoilReactionsEquivalentDepthTest, WeakRockUnderSoftClayUsesTheEquivalentDepth) {
  const ModelStore store = PileIn(
      {{1, 0.0, 20.0, 0.04, 10.0, 10.0, 0.0, 0.01}, {9, 20.0, 300.0, 0.04, 1000.0, 1000.0, 0.0, 0.0005}});
  PileRun run;
  run.Compute(store, SoilReactionSettings{});
  ASSERT_EQ(run.status, error::kNone);
  const double f = run.state.cumulative_resistance[1];
  ExpectRel(3540.0, f);
  const double h = run.state.layer_equivalent_depth[1];
  EXPECT_LT(h, 20.0);  // not the true depth of the rock's top
  ExpectRel(f, 1000.0 * 10.0 * h + 0.7 * 1000.0 * h * h);
}

// A lower layer measures its depths from the ground when no layer above it carried a
// node below the ground: the ground 35 below the head leaves the clay above X = 30
// without soil nodes, and the sand below answers as if it were the only layer.
TEST(SoilReactionsEquivalentDepthTest, LowerLayerUsesTheTrueDepthWhenNoLayerAboveCarriedNodes) {
  const ModelStore layered = PileIn(
      {{1, 0.0, 30.0, 0.03, 10.0, 10.0, 0.0, 0.01}, {4, 30.0, 300.0, 0.03, 0.0, 0.0, 30.0, 0.0}}, 35.0);
  const ModelStore alone = PileIn({{4, 0.0, 300.0, 0.03, 0.0, 0.0, 30.0, 0.0}}, 35.0);
  PileRun a;
  PileRun b;
  a.y.fill(0.1);
  b.y.fill(0.1);
  a.Compute(layered, SoilReactionSettings{});
  b.Compute(alone, SoilReactionSettings{});
  ASSERT_EQ(a.status, error::kNone);
  ASSERT_EQ(b.status, error::kNone);
  for (std::size_t i = 0; i <= 10; ++i) {
    EXPECT_EQ(a.p[i], b.p[i]) << "node " << i + 1;
    EXPECT_EQ(a.es[i], b.es[i]) << "node " << i + 1;
  }
  EXPECT_NE(a.p[4], 0.0);  // X = 40 lies below the ground
}

// Closed forms of the equivalent depth, lower layer b = 10.
struct ClosedFormCase {
  const char* name;
  int code;
  bool cyclic;
  double unit_weight;
  double strength;
  double average_strength;
  double f;
  double expected;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ClosedFormCase& c, std::ostream* os) { *os << c.name; }

class EquivalentDepthClosedFormTest : public ::testing::TestWithParam<ClosedFormCase> {};

TEST_P(EquivalentDepthClosedFormTest, MatchesTheHandValue) {
  const ClosedFormCase& c = GetParam();
  CriterionInput in;
  in.code = c.code;
  in.cyclic = c.cyclic;
  in.diameter = 10.0;
  in.unit_weight = c.unit_weight;
  in.strength = c.strength;
  in.average_strength = c.average_strength;
  ErrorCode status = error::kNone;
  ExpectRel(c.expected, EquivalentDepth(in, c.f, 99.0, status));
  EXPECT_EQ(status, error::kNone);
}

// Soft clay c = 5, gamma' = 0.03: A = 0.5 (0.3 + 2.5) = 1.4, B = 150,
// Xr = 300 / 2.8, integral to Xr = 150 Xr + 1.4 Xr^2, deep pu = 450.
const double kXr = 300.0 / 2.8;
const double kSoftShallow = 150.0 * kXr + 1.4 * kXr * kXr;

INSTANTIATE_TEST_SUITE_P(
    Cases, EquivalentDepthClosedFormTest,
    ::testing::Values(
        ClosedFormCase{"soft_clay_shallow", 1, false, 0.03, 5.0, 0.0, 3000.0,
                       (std::sqrt(150.0 * 150.0 + 4.0 * 1.4 * 3000.0) - 150.0) / 2.8},
        ClosedFormCase{"soft_clay_deep", 1, false, 0.03, 5.0, 0.0, 40000.0,
                       kXr + (40000.0 - kSoftShallow) / 450.0},
        // Cyclic: pu x 0.72, so 0.72 (150 h + 1.4 h^2) = F.
        ClosedFormCase{"soft_clay_cyclic", 1, true, 0.03, 5.0, 0.0, 3000.0,
                       (std::sqrt(108.0 * 108.0 + 4.0 * 1.008 * 3000.0) - 108.0) / 2.016},
        // Stiff clay without free water c = ca = 20, gamma' = 0.04: B = 600,
        // A = 0.5 (0.4 + 10) = 5.2.
        ClosedFormCase{"stiff_clay_no_free_water", 3, false, 0.04, 20.0, 20.0, 10000.0,
                       (std::sqrt(600.0 * 600.0 + 4.0 * 5.2 * 10000.0) - 600.0) / 10.4},
        // Weak rock qu = 1000 (q-bar 500), RQD 0: M = 1000, 9.3 M b^2 = 930000.
        ClosedFormCase{"weak_rock_shallow", 9, false, 0.0, 1000.0, 500.0, 100000.0,
                       (std::sqrt(1.0e8 + 2.8 * 1000.0 * 100000.0) - 10000.0) / 1400.0},
        ClosedFormCase{"weak_rock_deep", 9, false, 0.0, 1000.0, 500.0, 1000000.0,
                       30.0 + (1000000.0 - 930000.0) / 52000.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Stepwise forms: the integral of the criterion's pu over 0..h equals F within one step.
struct StepwiseCase {
  const char* name;
  int code;
  double f;
  bool beyond_reference;  // h lies below the reference depth of the steps
};

// Failure messages name the row, not its bytes.
void PrintTo(const StepwiseCase& c, std::ostream* os) { *os << c.name; }

class EquivalentDepthStepwiseTest : public ::testing::TestWithParam<StepwiseCase> {};

TEST_P(EquivalentDepthStepwiseTest, IntegralOfPuEqualsF) {
  const StepwiseCase& c = GetParam();
  CriterionInput in;
  in.code = c.code;
  in.diameter = 10.0;
  in.unit_weight = 0.03;
  in.strength = c.code == 2 ? 10.0 : 0.0;
  in.average_strength = in.strength;
  in.friction_angle = 30.0 * std::numbers::pi / 180.0;
  in.strain = 0.005;
  ErrorCode status = error::kNone;
  const double h = EquivalentDepth(in, c.f, -1.0, status);
  ASSERT_EQ(status, error::kNone);
  ASSERT_GT(h, 0.0);
  EXPECT_EQ(h > TransitionDepth(in), c.beyond_reference) << "h = " << h;
  auto pu = [&](double z) {
    CriterionInput at = in;
    at.depth_below_ground = z;
    at.equivalent_depth = z;
    ErrorCode s = error::kNone;
    return CumulativeResistance(PrepareCriterion(at, s));
  };
  // Fine trapezoid quadrature, independent of the steps of the search.
  constexpr int kFine = 20000;
  double integral = 0.0;
  for (int i = 0; i < kFine; ++i) {
    const double z0 = h * i / kFine;
    const double z1 = h * (i + 1) / kFine;
    integral += 0.5 * (pu(z0) + pu(z1)) * (z1 - z0);
  }
  // The search takes 40 (code 2) or 50 equal steps of the reference depth and sums pu
  // at the bottom of each step, so it may differ from the integral by one step's share.
  const double step = TransitionDepth(in) / (c.code == 2 ? 40.0 : 50.0);
  const double one_step = pu(h + step) * step;
  EXPECT_NEAR(integral, c.f, one_step) << "h = " << h;
}

INSTANTIATE_TEST_SUITE_P(Cases, EquivalentDepthStepwiseTest,
                         ::testing::Values(StepwiseCase{"sand_shallow", 4, 500.0, false},
                                           StepwiseCase{"sand_deep", 4, 200000.0, true},
                                           StepwiseCase{"api_sand", 8, 2000.0, false},
                                           StepwiseCase{"stiff_clay_free_water", 2, 1000.0, false},
                                           StepwiseCase{"stiff_clay_free_water_deep", 2,
                                                        5000.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarl
