// Group reduction factors on a square grid of 2500 piles at 3 diameters: the arrangement
// factors for +Y, -Y, +Z and -Z, computed once per run (O(n^2) pair visits, most of
// them cut off by the 8-diameter reach), against the refresh the cap iteration makes at
// the start of every iteration and twelve times per group-factor tangent (O(n)).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/group_reduction_factors.h"
#include "group/group_factors.h"

namespace quarl {
namespace {

GroupFactorLayout Grid(int piles) {
  const int side = static_cast<int>(std::ceil(std::sqrt(piles)));
  GroupFactorLayout layout;
  layout.group_count = piles;
  layout.common_diameter = 16.0;
  for (int i = 0; i < piles; ++i) {
    layout.piles.push_back({48.0 * (i % side), 48.0 * (i / side), 16.0, i});
  }
  return layout;
}

void BM_ArrangementFactors(benchmark::State& state) {
  const GroupFactorLayout layout = Grid(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto f = ComputeArrangementFactors(layout, true);
    benchmark::DoNotOptimize(f);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArrangementFactors)->Arg(625)->Arg(1250)->Arg(2500)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CombineGroupFactors(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  GroupReductionFactors f;
  const auto n = static_cast<std::size_t>(piles);
  for (auto* v : {&f.p_y, &f.y_y, &f.p_z, &f.y_z, &f.p_multiplier, &f.y_multiplier}) v->assign(n, 1.0);
  f.arrangement = ComputeArrangementFactors(Grid(piles), true);
  f.arrangement_ready = true;
  GroupFactorMotion m;
  m.u = {0.0, 0.3, -0.1, 0.0, 0.0, 0.0};
  m.iteration = 1;
  for (auto _ : state) {
    m.u[1] = -m.u[1];  // the direction turns every call
    CombineGroupFactors(1, {1.0, 1.0}, m, f);
    benchmark::DoNotOptimize(f.p_multiplier.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CombineGroupFactors)->Arg(625)->Arg(1250)->Arg(2500)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
}  // namespace quarl
