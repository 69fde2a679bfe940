// Time per call of ComputeSoilReactions for one pile of 100 increments in three clay
// layers (soft clay over stiff clay without free water over soft clay), every node
// deflected: with a preparation of its own per call, and reading a kept preparation
// (the per-iteration cost the laterally loaded pile solver pays per pile).
//
// BM_PreparedSolveOverElimination sets a laterally loaded pile solve on its prepared
// p-y curves (soft clay over sand over soft clay, 100 increments) against the
// elimination alone (the same solve on springs that hand back fixed moduli): both run
// the same number of iterations (the tolerance is never met), and the counter
// `ratio` is the time per iteration of the first over the second.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "core/wall_clock.h"
#include "pile/lateral_pile_solver.h"
#include "pile/pile_nodes.h"
#include "pile/soil_reaction_springs.h"
#include "soil/soil_reactions.h"

namespace quarl {
namespace {

ModelStore LayeredClayPile(bool sand_between = false) {
  ModelStore store;
  store.control.units_system = 1;
  PileProperty property;
  property.increments = 100;
  property.length = 1200.0;  // 100 ft in inches
  store.pile_properties.properties.push_back(property);
  PileGroup g;
  g.pile_property = 1;
  store.piles.groups.push_back(g);
  store.piles.group_count = 1;
  PileSectionTable table;
  SectionPropertyEntry s;
  s.from = 0.0;
  s.to = 1200.0;
  s.top.diameter = s.bottom.diameter = 24.0;
  SectionPropertyEntry sentinel = s;
  sentinel.from = sentinel.to = 1440.0;
  table.entries = {s, sentinel};
  store.section_properties.properties.push_back(table);

  struct Layer { int code; double top, bottom, gamma, c, e50; };
  const std::array<Layer, 3> layers = {{{1, 0.0, 240.0, 0.035, 4.0, 0.02},
                                        {3, 240.0, 720.0, 0.04, 15.0, 0.007},
                                        {1, 720.0, 1500.0, 0.036, 8.0, 0.01}}};
  SoilProfile& p = store.soil_profile;
  for (Layer l : layers) {
    if (sand_between && l.code == 3) l = {4, l.top, l.bottom, 0.0365, 0.0, 0.0};
    p.layer_top.push_back(l.top);
    p.layer_bottom.push_back(l.bottom);
    p.layer_criterion.push_back(l.code);
    for (double x : {l.top, l.bottom}) {
      p.x.push_back(x);
      p.unit_weight_x.push_back(x);
      p.unit_weight.push_back(l.gamma);
      p.strength.push_back(l.c);
      p.friction_angle.push_back(l.code == 4 ? 34.0 * 3.14159 / 180.0 : 0.0);
      p.subgrade_modulus.push_back(l.code == 4 ? 60.0 : 0.0);
      p.rock_modulus.push_back(0.0);
      p.strain.push_back(l.e50);
      p.j_factor.push_back(0.0);
      p.side_friction.push_back(0.0);
      p.tip_resistance.push_back(0.0);
    }
  }
  return store;
}

void BM_ComputeSoilReactions100Nodes(benchmark::State& state) {
  const ModelStore store = LayeredClayPile();
  PileNodes nodes;
  ErrorCode status = error::kNone;
  NODE(store, 1, nodes, WarningSink{}, status);
  std::array<double, kPileNodeSlots> y{};
  std::array<double, kPileNodeSlots> es{};
  std::array<double, kPileNodeSlots> p{};
  std::array<double, kPileNodeSlots> load{};
  for (int i = 0; i <= 100; ++i) y[static_cast<std::size_t>(i)] = 0.5 * std::exp(-i / 20.0);
  const SoilReactionArrays arrays{y, {}, {}, es, p, load};
  const SoilReactionSettings settings;
  PileSoilState soil_state;
  const PileNodeView view = nodes.view();
  for (auto _ : state) {
    ComputeSoilReactions(store, 1, view, settings, arrays, soil_state, WarningSink{}, status);
    benchmark::DoNotOptimize(es.data());
    benchmark::ClobberMemory();
  }
  if (status != error::kNone) state.SkipWithError("soil reactions failed");
}
BENCHMARK(BM_ComputeSoilReactions100Nodes);

void BM_EvaluatePreparedSoilReactions100Nodes(benchmark::State& state) {
  const ModelStore store = LayeredClayPile();
  PileNodes nodes;
  ErrorCode status = error::kNone;
  NODE(store, 1, nodes, WarningSink{}, status);
  std::array<double, kPileNodeSlots> y{};
  std::array<double, kPileNodeSlots> es{};
  std::array<double, kPileNodeSlots> p{};
  std::array<double, kPileNodeSlots> load{};
  for (int i = 0; i <= 100; ++i) y[static_cast<std::size_t>(i)] = 0.5 * std::exp(-i / 20.0);
  const SoilReactionArrays arrays{y, {}, {}, es, p, load};
  const SoilReactionSettings settings;
  PileSoilState soil_state;
  auto prepared = std::make_unique<PreparedSoilReactions>();
  const PileNodeView view = nodes.view();
  for (auto _ : state) {
    ComputeSoilReactions(store, 1, view, settings, arrays, *prepared, soil_state, WarningSink{},
                         status);
    benchmark::DoNotOptimize(es.data());
    benchmark::ClobberMemory();
  }
  if (status != error::kNone || prepared->preparations != 1) state.SkipWithError("not prepared once");
}
BENCHMARK(BM_EvaluatePreparedSoilReactions100Nodes);

// Springs that hand back the moduli they were given: the solver then costs its
// elimination and little else.
class FixedSprings final : public SoilSprings {
 public:
  explicit FixedSprings(std::span<const double> es) { std::copy(es.begin(), es.end(), es_.begin()); }
  void InitialModulus(std::span<double> es, ErrorCode&) override {
    std::copy_n(es_.begin(), es.size(), es.begin());
  }
  void SecantModulus(std::span<const double>, std::span<const double>, std::span<const double>,
                     std::span<double> es, ErrorCode&) override {
    std::copy_n(es_.begin(), es.size(), es.begin());
  }

 private:
  std::array<double, kPileNodeSlots> es_{};
};

void BM_PreparedSolveOverElimination(benchmark::State& state) {
  constexpr int kIterations = 40;
  ModelStore store = LayeredClayPile(true);
  PileNodes nodes;
  ErrorCode status = error::kNone;
  NODE(store, 1, nodes, WarningSink{}, status);
  const int n = nodes.increments;
  auto in = std::make_unique<LateralPileInput>();
  in->increments = n;
  in->increment_length = nodes.increment_length;
  for (int i = kPileHeadSlot - 1; i <= TipSlot(n) + 2; ++i) {
    in->plane_y.bending_stiffness[i] = 1.639e10;
    in->plane_z.bending_stiffness[i] = 1.639e10;
  }
  FillAxialForce(n, 1.0e5, {}, in->plane_y.axial_force, in->plane_z.axial_force);
  in->plane_y.head = {kConnectionFixed, 0.08, 0.0, 0.0};
  in->plane_z.head = {kConnectionFixed, 0.04, 0.0, 0.0};
  in->tolerance = -1.0;  // never met: every solve runs kIterations solutions
  in->max_iterations = kIterations;
  auto profile = std::make_unique<LateralPileProfile>();
  auto prepared = std::make_unique<PreparedSoilReactions>();
  PileSoilState soil_state;
  SoilReactionSprings curves;
  curves.Bind(store, 1, nodes, SoilReactionSettings{}, *prepared, soil_state, WarningSink{});
  SolveLaterallyLoadedPile(*in, curves, *profile, status);  // prepares the curves
  FixedSprings fixed(RealNodes(profile->secant_modulus, n));

  double t_curves = 0.0;
  double t_fixed = 0.0;
  for (auto _ : state) {
    double start = WallClockSeconds();
    LateralPileResult r = SolveLaterallyLoadedPile(*in, fixed, *profile, status);
    t_fixed += WallClockSeconds() - start;
    benchmark::DoNotOptimize(r.iterations);
    start = WallClockSeconds();
    r = SolveLaterallyLoadedPile(*in, curves, *profile, status);
    t_curves += WallClockSeconds() - start;
    benchmark::DoNotOptimize(r.iterations);
  }
  if (status != error::kNone || prepared->preparations != 1) {
    state.SkipWithError("the curves were not prepared once");
    return;
  }
  const double per = 1.0e9 / (static_cast<double>(state.iterations()) * kIterations);
  state.counters["elimination_ns_per_iteration"] = t_fixed * per;
  state.counters["prepared_ns_per_iteration"] = t_curves * per;
  state.counters["ratio"] = t_curves / t_fixed;
}
BENCHMARK(BM_PreparedSolveOverElimination);

}  // namespace
}  // namespace quarl
