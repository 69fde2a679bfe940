// Three paths of the soil reactions beside the per-node analysis: the pass over the
// pile head for an embedded cap, the printing-mode hook of the printed p-y curves, and
// piles on an input p-y curve set. Expected values are worked out by hand from the
// Matlock soft clay equations, the stiff clay without free water equations and the
// linear interpolation of the user curves (between points and between curves by X).

#include <gtest/gtest.h>

#include "tests/soil/soil_reactions_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/report_channel.h"
#include "soil/py_criterion.h"
#include "soil/soil_reactions.h"

namespace quarl {
namespace {

using testing::PileIn;

// Closed forms evaluated in double precision on both sides; only the order of the
// operations differs.
constexpr double kRelTol = 1.0e-12;

void ExpectRel(double expected, double actual, double tol = kRelTol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)));
}

constexpr int kSlots = 32;


// Nodes at X = 0, 10, ..., 10 N (head at X = 0) and the layer node ranges, as the
// discretisation gives them; arrays in and out of one call.
struct PileRun {
  int increments = 10;
  std::array<double, kSlots> node_x{};
  std::array<int, 4> first{};
  std::array<int, 4> last{};
  int layers = 0;
  bool on_user_curves = false;
  std::array<double, kSlots> y{};
  std::array<double, kSlots> sy{};
  std::array<double, kSlots> sz{};
  std::array<double, kSlots> es{};
  std::array<double, kSlots> p{};
  std::array<double, kSlots> load{};
  PileSoilState state;
  ErrorCode status = error::kNone;

  explicit PileRun(int n = 10) : increments(n) {
    for (int i = 0; i <= n; ++i) node_x[static_cast<std::size_t>(i)] = 10.0 * i;
  }
  void Layer(int first_node, int last_node) {
    first[static_cast<std::size_t>(layers)] = first_node;
    last[static_cast<std::size_t>(layers)] = last_node;
    ++layers;
  }
  PileNodeView View() const {
    const auto nodes = static_cast<std::size_t>(increments + 1);
    return {increments, std::span<const double>(node_x.data(), nodes),
            std::span<const int>(first.data(), static_cast<std::size_t>(layers)),
            std::span<const int>(last.data(), static_cast<std::size_t>(layers)), on_user_curves};
  }
  void Compute(const ModelStore& store, int group, const SoilReactionSettings& settings,
               const WarningSink& sink = WarningSink{}, bool movement = false) {
    SoilReactionArrays arrays{y, {}, {}, es, p, load};
    if (movement) {
      arrays.movement_y = sy;
      arrays.movement_z = sz;
    }
    ComputeSoilReactions(store, group, View(), settings, arrays, state, sink, status);
  }
};

// ---------------------------------------------------------------------------------
// Pass 1: the pile-head node of an embedded cap, evaluated with the cap's width.

struct CapCase {
  const char* name;
  double head_depth;     // depth of the pile head below the ground (group ground = -depth)
  double cap_thickness;
  double cap_width;
  int passive_option;
  double head_y;
  bool evaluated;
  double expected_reaction;  // signed, when evaluated
};

// Failure messages name the row, not its bytes.
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class SoilReactionsCapTest : public ::testing::TestWithParam<CapCase> {};

// Soft clay from the ground down, c = 10, gamma' = 0.04, e50 = 0.01. With the cap's
// width b = 40: y50 = 2.5 * 0.01 * 40 = 1, Np = 3 + 0.04 L / 10 + 0.5 L / 40 (x = L).
TEST_P(SoilReactionsCapTest, HeadNodeWithTheCapWidth) {
  const CapCase& c = GetParam();
  const double ground_x = -c.head_depth;
  const double soil_top = std::min(ground_x, 0.0);
  ModelStore store = PileIn({{1, soil_top, 300.0, 0.04, 10.0, 10.0, 0.0, 0.01}}, ground_x);
  store.control.cap_passive_option = c.passive_option;
  PileRun run;
  run.Layer(1, 11);
  run.y[0] = c.head_y;
  run.state.cap_reaction_set = true;  // left over from an earlier call
  SoilReactionSettings settings;
  settings.cap_width = c.cap_width;
  settings.cap_thickness = c.cap_thickness;
  run.Compute(store, 1, settings);
  ASSERT_EQ(run.status, error::kNone);
  EXPECT_EQ(run.state.cap_reaction_set, c.evaluated);
  if (c.evaluated) ExpectRel(c.expected_reaction, run.state.cap_reaction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoilReactionsCapTest,
    ::testing::Values(
        // L = 20: Np = 3 + 0.08 + 0.25 = 3.33, pu = 3.33 * 10 * 40 = 1332; u = y50:
        // p = 0.5 pu, opposing y > 0.
        CapCase{"inside_the_cap", 20.0, 30.0, 40.0, 1, 1.0, true, -666.0},
        // L = 30 = thickness: Np = 3 + 0.12 + 0.375, pu = 1398; u = 8 y50: p = pu, y < 0.
        CapCase{"at_the_cap_bottom", 30.0, 30.0, 40.0, 1, -8.0, true, 1398.0},
        // L = 10: Np = 3.165, pu = 1266; u = y50 / 8: p = 0.5 pu / 2.
        CapCase{"cap_with_its_record", 10.0, 30.0, 40.0, 2, 0.125, true, -316.5},
        // L just beyond 1e-6: Np = 3 (to 1e-8), pu = 1200; u = y50.
        CapCase{"just_below_the_ground", 2.0e-6, 30.0, 40.0, 1, 1.0, true,
                -0.5 * (3.0 + 0.04 * 2.0e-6 / 10.0 + 0.5 * 2.0e-6 / 40.0) * 400.0},
        CapCase{"below_the_cap", 30.0, 29.5, 40.0, 1, 1.0, false, 0.0},
        CapCase{"within_1e-6_of_the_ground", 5.0e-7, 30.0, 40.0, 1, 1.0, false, 0.0},
        CapCase{"head_at_the_ground", 0.0, 30.0, 40.0, 1, 1.0, false, 0.0},
        CapCase{"head_above_the_ground", -10.0, 30.0, 40.0, 1, 1.0, false, 0.0},
        CapCase{"no_passive_resistance", 20.0, 30.0, 40.0, 0, 1.0, false, 0.0},
        CapCase{"no_cap_width", 20.0, 30.0, 0.0, 1, 1.0, false, 0.0}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(SoilReactionsCapNodeTest, PileHeadKeepsThePileWidthInItsOwnReaction) {
  ModelStore store = PileIn({{1, -20.0, 300.0, 0.04, 10.0, 10.0, 0.0, 0.01}}, -20.0);
  store.control.cap_passive_option = 1;
  PileRun run;
  run.Layer(1, 11);
  run.y[0] = 1.0;
  SoilReactionSettings settings;
  settings.cap_width = 40.0;
  settings.cap_thickness = 30.0;
  run.Compute(store, 1, settings);
  ASSERT_EQ(run.status, error::kNone);
  ExpectRel(-666.0, run.state.cap_reaction);
  // Node 1 with b = 10: Np = 3 + 0.08 + 1 = 4.08, pu = 408, y50 = 0.25, u = 4 y50.
  ExpectRel(-0.5 * 408.0 * std::cbrt(4.0), run.p[0]);
}

// ---------------------------------------------------------------------------------
// Printing mode: the prepared curve of a node and its printed points.

// The 17 fractions of the characteristic deflection of the printed curves.
constexpr std::array<double, 17> kFractions = {0.0,  0.00025, 0.0025, 0.0075, 0.02, 0.04,
                                               0.06, 0.10,    0.15,   0.225,  0.30, 0.40,
                                               0.50, 0.65,    0.80,   1.0,    1.2};

// Soft clay c = 10, gamma' = 0.04, e50 = 0.0032 at X = 50, b = 10:
// Np = 3 + 0.2 + 2.5 = 5.7, pu = 570, y50 = 2.5 * 0.0032 * 10 = 0.08, reference 8 y50.
constexpr double kPu = 570.0;
constexpr double kY50 = 0.08;

double SoftClayStatic(double u) {
  if (u == 0.0) return 0.0;
  return u <= 8.0 * kY50 ? 0.5 * kPu * std::cbrt(u / kY50) : kPu;
}

ModelStore SoftClayWithFactors() {
  ModelStore store = PileIn({{1, 0.0, 300.0, 0.04, 10.0, 10.0, 0.0, 0.0032}}, 0.0);
  store.control.depth_factor_option = 1;
  store.piles.groups[0].rfl_set = 1;
  ReductionFactorSet set;
  set.points = {{0.0, 1.0, 1.0}, {100.0, 0.0, 3.0}};  // at X = 50: fp = 0.5, fy = 2
  store.depth_factors.sets.push_back(set);
  return store;
}

TEST(SoilReactionsPrintingTest, SoftClayHeaderAndReferenceDeflections) {
  const ModelStore store = SoftClayWithFactors();
  SoilReactionSettings settings;
  settings.analysis_mode = kPrintingMode;
  settings.p_multiplier = 0.8;
  settings.y_multiplier = 1.25;
  ReportChannel results;
  results.OpenMemory();
  const WarningSink sink{&results, nullptr};
  ErrorCode status = error::kNone;
  const PrintedNodeCurve node =
      PreparePrintedCurve(store, 1, 50.0, settings, PileSoilState{}, sink, status);
  ASSERT_EQ(status, error::kNone);
  ASSERT_TRUE(node.valid);
  EXPECT_EQ(node.layer, 1);
  ExpectRel(50.0, node.input.depth_below_ground);
  ExpectRel(50.0, node.input.equivalent_depth);
  ExpectRel(10.0, node.input.diameter);
  ExpectRel(0.5, node.p_factor);
  ExpectRel(2.0, node.y_factor);

  const PrintedCurveData data = PrintedCurve(node.curve);
  // Depth below ground, diameter, c, average unit weight, e50, J, pu.
  const std::array<double, 7> header = {50.0, 10.0, 10.0, 0.04, 0.0032, 0.5, kPu};
  ASSERT_EQ(data.header_count, static_cast<int>(header.size()));
  for (std::size_t k = 0; k < header.size(); ++k) {
    ExpectRel(header[k], data.header[k].value);
  }
  ExpectRel(50.0, data.equivalent_depth);
  ASSERT_EQ(data.point_count, 17);
  for (std::size_t k = 0; k < kFractions.size(); ++k) {
    const double y = kFractions[k] * 8.0 * kY50;
    ExpectRel(y, data.deflections[k]);
    // Each point: (y ym, pm p fp).
    const PrintedPoint point = EvaluatePrintedPoint(node, data.deflections[k], settings, sink);
    ExpectRel(1.25 * y, point.y);
    ExpectRel(0.8 * SoftClayStatic(y) * 0.5, point.p);
  }
  EXPECT_EQ(results.memory(), "");  // y = 0 is not a small deflection
}

TEST(SoilReactionsPrintingTest, SmallDeflectionWarnsWithTheInitialModulus) {
  const ModelStore store = SoftClayWithFactors();
  SoilReactionSettings settings;
  settings.analysis_mode = kPrintingMode;
  ReportChannel results;
  results.OpenMemory();
  const WarningSink sink{&results, nullptr};
  ErrorCode status = error::kNone;
  const PrintedNodeCurve node =
      PreparePrintedCurve(store, 1, 50.0, settings, PileSoilState{}, sink, status);
  ASSERT_TRUE(node.valid);
  // Es0 = 0.5 (pu / y50) (y50 / 1e-14)^(2/3) = 3562.5 * (8e12)^(2/3) = 3562.5 * 4e8.
  const double es0 = 3562.5 * 4.0e8;
  const PrintedPoint point = EvaluatePrintedPoint(node, 1.0e-15, settings, sink);
  ExpectRel(1.0e-15, point.y);
  ExpectRel(es0 * 1.0e-15 * 0.5, point.p, 1.0e-9);
  EXPECT_EQ(results.memory(),
            "\n"
            "                             **** WARNING ****\n"
            "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM\n"
            "     USED A SOIL MODULUS OF   0.1425E+13\n");
}

TEST(SoilReactionsPrintingTest, NodeOutsideTheSoilIsNotPrinted) {
  const ModelStore store = PileIn({{1, 0.0, 300.0, 0.04, 10.0, 10.0, 0.0, 0.0032}}, 20.0);
  ErrorCode status = error::kNone;
  SoilReactionSettings settings;
  settings.analysis_mode = kPrintingMode;
  EXPECT_FALSE(
      PreparePrintedCurve(store, 1, 15.0, settings, PileSoilState{}, WarningSink{}, status).valid);
  EXPECT_FALSE(
      PreparePrintedCurve(store, 1, 301.0, settings, PileSoilState{}, WarningSink{}, status).valid);
  EXPECT_EQ(status, error::kNone);
}

// Soft clay 0..30 over stiff clay without free water (code 3) 30..300 with c rising from
// 20 at X = 30 by 0.1 per in, gamma' = 0.04, e50 = 0.005. The analysis stored an
// equivalent depth of 12.5 for the top of layer 2. At X = 50: L = 50, x = 12.5 + 20,
// c = 22, c_a = (20 + 22) / 2 = 21 (the mean of the layer top and the node),
// pu = min((0.04 * 50 + 3 * 21) * 10 + 0.5 * 21 * 32.5, 9 * 22 * 10) = 991.25,
// y50 = 2.5 * 0.005 * 10 = 0.125, yu = 16 y50 = 2.
ModelStore ClayOverStiffClay() {
  return PileIn({{1, 0.0, 30.0, 0.04, 10.0, 10.0, 0.0, 0.01}, {3, 30.0, 300.0, 0.04, 20.0, 47.0, 0.0, 0.005}},
                0.0);
}
constexpr double kStiffPu = 991.25;
constexpr double kStiffY50 = 0.125;

TEST(SoilReactionsPrintingTest, LowerLayerUsesTheStoredEquivalentDepthAndTheMeanStrength) {
  const ModelStore store = ClayOverStiffClay();
  PileSoilState state;
  state.layer_equivalent_depth[1] = 12.5;
  SoilReactionSettings settings;
  settings.analysis_mode = kPrintingMode;
  ErrorCode status = error::kNone;
  const PrintedNodeCurve node =
      PreparePrintedCurve(store, 1, 50.0, settings, state, WarningSink{}, status);
  ASSERT_EQ(status, error::kNone);
  ASSERT_TRUE(node.valid);
  EXPECT_EQ(node.layer, 2);
  ExpectRel(32.5, node.input.equivalent_depth);
  ExpectRel(21.0, node.input.average_strength);
  const PrintedCurveData data = PrintedCurve(node.curve);
  // Depth below ground, diameter, c, c_a, average unit weight, e50, pu.
  const std::array<double, 7> header = {50.0, 10.0, 22.0, 21.0, 0.04, 0.005, kStiffPu};
  ASSERT_EQ(data.header_count, static_cast<int>(header.size()));
  for (std::size_t k = 0; k < header.size(); ++k) {
    ExpectRel(header[k], data.header[k].value);
  }
  ExpectRel(32.5, data.equivalent_depth);
  ASSERT_EQ(data.point_count, 17);
  for (std::size_t k = 0; k < kFractions.size(); ++k) {
    ExpectRel(kFractions[k] * 16.0 * kStiffY50, data.deflections[k]);
  }
  // u = 16 y50 gives 0.5 pu 16^0.25 = pu.
  ExpectRel(kStiffPu, EvaluatePrintedPoint(node, 2.0, settings, WarningSink{}).p);
}

TEST(SoilReactionsPrintingTest, ComputeInPrintingModeReadsButKeepsThePileSlots) {
  const ModelStore store = ClayOverStiffClay();
  PileRun run;
  run.Layer(1, 3);
  run.Layer(4, 11);
  run.state.layer_equivalent_depth[1] = 12.5;
  run.state.cumulative_resistance = {};
  run.state.cumulative_resistance[1] = 777.0;
  run.state.cumulative_resistance[2] = 888.0;
  run.state.cap_reaction_set = true;
  run.state.cap_reaction = -5.0;
  run.y[5] = kStiffY50;
  run.sy[5] = 0.3;  // soil movement is not part of the printed curves
  SoilReactionSettings settings;
  settings.analysis_mode = kPrintingMode;
  settings.cap_width = 40.0;
  settings.cap_thickness = 30.0;
  ModelStore with_cap = store;
  with_cap.control.cap_passive_option = 1;
  run.Compute(with_cap, 1, settings, WarningSink{}, true);
  ASSERT_EQ(run.status, error::kNone);
  // u = y50: p = 0.5 pu, opposing y > 0; Es = p / u; no movement load.
  ExpectRel(-0.5 * kStiffPu, run.p[5]);
  ExpectRel(0.5 * kStiffPu / kStiffY50, run.es[5]);
  EXPECT_EQ(run.load[5], 0.0);
  EXPECT_EQ(run.state.layer_equivalent_depth[1], 12.5);
  EXPECT_EQ(run.state.cumulative_resistance[1], 777.0);
  EXPECT_EQ(run.state.cumulative_resistance[2], 888.0);
  EXPECT_TRUE(run.state.cap_reaction_set);
  EXPECT_EQ(run.state.cap_reaction, -5.0);
}

// ---------------------------------------------------------------------------------
// Piles on an input p-y curve set.

// Curve A at X = 20: (p, y) = (0, 0), (100, 0.5), (200, 1), (250, 2);
// curve B at X = 60: (0, 0), (300, 0.5), (600, 1.5), (700, 3).
UserPyCurveSet TwoCurveSet() {
  UserPyCurveSet set;
  UserPyCurve a;
  a.x = 20.0;
  a.points = {{0.0, 0.0}, {100.0, 0.5}, {200.0, 1.0}, {250.0, 2.0}};
  UserPyCurve b;
  b.x = 60.0;
  b.points = {{0.0, 0.0}, {300.0, 0.5}, {600.0, 1.5}, {700.0, 3.0}};
  set.curves = {a, b};
  return set;
}

// Group 2 names set 2; set 1, a single stiff curve reaching every node, must not be
// read. No soil profile: the pile stands on its curves alone.
ModelStore PileOnCurveSet() {
  ModelStore store = PileIn({}, 0.0, 2);
  store.control.user_py_option = 1;
  UserPyCurveSet decoy;
  UserPyCurve stiff;
  stiff.x = 1000.0;
  stiff.points = {{0.0, 0.0}, {5000.0, 0.1}};
  decoy.curves = {stiff};
  store.user_curves.py_sets = {decoy, TwoCurveSet()};
  store.piles.groups[1].py_curve_set = 2;
  return store;
}

struct UserNodeCase {
  int node;        // X = 10 (node - 1)
  double y;
  double p;        // magnitude of the reaction (before its sign)
  double es;
};

// X = 0, 10: above curve A, on curve A alone. X = 20, 60: on their curve. Between the
// curves the share of A is (60 - X) / 40.
const std::array<UserNodeCase, 7> kUserNodes = {{
    // A at 0.75: 100 + 100 * 0.25 / 0.5 = 150.
    {1, 0.75, 150.0, 150.0 / 0.75},
    // Beyond A's last point: its last p.
    {2, 3.0, 250.0, 250.0 / 3.0},
    // At A's point y = 0.5 (a deflection towards -y).
    {3, -0.5, 100.0, 100.0 / 0.5},
    // X = 30, share 0.75: A 150, B 600 - 300 * 0.75 = 375; 0.75 * 150 + 0.25 * 375.
    {4, 0.75, 206.25, 206.25 / 0.75},
    // X = 40, share 0.5: A 250 - 50 * 0.5 = 225, B at its point 600.
    {5, 1.5, 412.5, 412.5 / 1.5},
    // X = 50, share 0.25, u = 0: Es0 from the first segments, 0.25 * 200 + 0.75 * 600.
    {6, 0.0, 0.0, 500.0},
    // At B, beyond its last point.
    {7, 5.0, 700.0, 700.0 / 5.0},
}};

TEST(SoilReactionsUserCurvesTest, InterpolatesBetweenCurvesByDepth) {
  const ModelStore store = PileOnCurveSet();
  PileRun run(6);  // nodes X = 0 .. 60, the tip at curve B
  run.on_user_curves = true;
  run.state.user_curves_status = kUserCurvesShortStatus;  // from an earlier call
  for (const UserNodeCase& c : kUserNodes) run.y[static_cast<std::size_t>(c.node - 1)] = c.y;
  ReportChannel results;
  results.OpenMemory();
  run.Compute(store, 2, SoilReactionSettings{}, WarningSink{&results, nullptr});
  ASSERT_EQ(run.status, error::kNone);
  EXPECT_EQ(run.state.user_curves_status, 0);
  EXPECT_EQ(results.memory(), "");
  for (const UserNodeCase& c : kUserNodes) {
    SCOPED_TRACE(c.node);
    const auto k = static_cast<std::size_t>(c.node - 1);
    ExpectRel(c.y > 0.0 ? -c.p : c.p, run.p[k]);
    ExpectRel(c.es, run.es[k]);
    EXPECT_EQ(run.load[k], 0.0);
  }
}

TEST(SoilReactionsUserCurvesTest, MultipliersAndReductionFactors) {
  ModelStore store = PileOnCurveSet();
  store.control.depth_factor_option = 1;
  store.piles.groups[1].rfl_set = 1;
  ReductionFactorSet set;
  set.points = {{0.0, 1.0, 1.0}, {60.0, 0.4, 2.2}};  // at X = 30: fp = 0.7, fy = 1.6
  store.depth_factors.sets.push_back(set);
  PileRun run(6);
  run.on_user_curves = true;
  run.y[3] = 0.75;
  SoilReactionSettings settings;
  settings.p_multiplier = 0.5;
  settings.y_multiplier = 2.0;
  run.Compute(store, 2, settings);
  ASSERT_EQ(run.status, error::kNone);
  // p = pm p_c fp; Es = pm p_c / (u ym) fp / fy.
  ExpectRel(-0.5 * 206.25 * 0.7, run.p[3]);
  ExpectRel(0.5 * 206.25 / (0.75 * 2.0) * 0.7 / 1.6, run.es[3]);
}

TEST(SoilReactionsUserCurvesTest, CurvesEndingAboveANodeStopTheCall) {
  const ModelStore store = PileOnCurveSet();
  PileRun run(10);  // nodes X = 0 .. 100; X = 70 lies below curve B
  run.on_user_curves = true;
  run.y[3] = 0.75;
  run.y[7] = 1.0;
  ReportChannel results;
  ReportChannel runtime;
  results.OpenMemory();
  runtime.OpenMemory();
  run.Compute(store, 2, SoilReactionSettings{}, WarningSink{&results, &runtime});
  EXPECT_EQ(run.status, error::kNone);  // the run's status is not touched
  EXPECT_EQ(run.state.user_curves_status, 5);
  const std::string message =
      "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     2\n";
  EXPECT_EQ(results.memory(), message);
  EXPECT_EQ(runtime.memory(), message);
  ExpectRel(-206.25, run.p[3]);  // nodes above were evaluated
}

TEST(SoilReactionsUserCurvesTest, SoilLayerOnUserCurvesEndingAboveANode) {
  // A code 5 layer reads the first set when the group names none.
  ModelStore store = PileIn({{5, 0.0, 300.0, 0.0, 0.0, 0.0, 0.0, 0.0}}, 0.0);
  store.user_curves.py_sets = {TwoCurveSet()};
  PileRun run(10);
  run.Layer(1, 11);
  run.y[3] = 0.75;
  ReportChannel results;
  results.OpenMemory();
  run.Compute(store, 1, SoilReactionSettings{}, WarningSink{&results, nullptr});
  EXPECT_EQ(run.status, error::kNone);
  EXPECT_EQ(run.state.user_curves_status, 5);
  EXPECT_EQ(results.memory(),
            "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE, PILE GROUP =     1\n");
  ExpectRel(-206.25, run.p[3]);
}

}  // namespace
}  // namespace quarl
