// Time per call of ComputeSoilReactions for one pile of 100 increments in three clay
// layers (soft clay over stiff clay without free water over soft clay), every node
// deflected: the per-iteration cost the laterally loaded pile solver pays per pile.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "pile/pile_nodes.h"
#include "soil/soil_reactions.h"

namespace quarl {
namespace {

ModelStore LayeredClayPile() {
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
  for (const Layer& l : layers) {
    p.layer_top.push_back(l.top);
    p.layer_bottom.push_back(l.bottom);
    p.layer_criterion.push_back(l.code);
    for (double x : {l.top, l.bottom}) {
      p.x.push_back(x);
      p.unit_weight_x.push_back(x);
      p.unit_weight.push_back(l.gamma);
      p.strength.push_back(l.c);
      p.friction_angle.push_back(0.0);
      p.subgrade_modulus.push_back(0.0);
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

}  // namespace
}  // namespace quarl
