// Time of the results writer for a group of 1000 piles with 100 increments each:
// the pile-top blocks, the tables along the piles (every node, all columns), the
// graphics blocks, the envelope scratch records and the summary tables, written to
// channels held in memory. Arg 0: pile-top blocks only (print option 1 with step 0);
// Arg 1: every node of every pile (print option 2, step 1).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/file_set.h"
#include "core/model_store.h"
#include "results/result_writer.h"

namespace quarl {
namespace {

constexpr int kPiles = 1000;
constexpr int kIncrements = 100;

// Smooth synthetic results: a decaying oscillation along the pile, scaled per pile and
// per quantity, so that the fields take fixed-point and exponent forms alike.
void FillSyntheticResults(ModelStore& store) {
  store.pile_results.resize(kPiles);
  for (int g = 0; g < kPiles; ++g) {
    PileGroupResults& r = store.pile_results[static_cast<std::size_t>(g)];
    r.nodes.increments = kIncrements;
    r.nodes.increment_length = 6.0;
    const double scale = 1.0 + 0.001 * g;
    for (int q = 0; q < pile_quantity::kCount; ++q) {
      const double magnitude = std::pow(10.0, (q % 7) - 2);
      for (int i = 0; i <= kIncrements; ++i) {
        const double z = 0.05 * i;
        r.nodes.quantity[static_cast<std::size_t>(q)][static_cast<std::size_t>(kPileHeadSlot + i)] =
            scale * magnitude * std::exp(-z) * std::cos(z + q);
      }
    }
    r.nodes.max_stress = 1234.5 * scale;
    for (int k = 0; k < 6; ++k) {
      r.top.global_displacement[static_cast<std::size_t>(k)] = 0.01 * scale * (k + 1);
      r.top.global_force[static_cast<std::size_t>(k)] = -1500.0 * scale * (k + 1);
    }
    r.top.local_displacement = r.top.global_displacement;
    r.top.local_force = r.top.global_force;
  }
}

void BM_ResultWriter1000Piles(benchmark::State& state) {
  auto store = std::make_unique<ModelStore>();
  store->units.system = 1;
  store->labels = SetUnitLabels(1, 0);
  SetResultColumnTitles(3, store->labels, store->result_titles);
  store->piles.group_count = kPiles;
  store->piles.groups.resize(kPiles + 1);
  store->load_cases.resize(1);
  store->load_cases[0].result_columns.fill(1);
  store->current.number = 1;
  store->current.axial_variation = 1;
  store->current.threads = 2;
  store->processors.processor_count = 2;
  store->current.print_option = state.range(0) == 0 ? 1 : 2;
  store->current.print_every = state.range(0) == 0 ? 0 : 1;
  FillSyntheticResults(*store);
  FileSet files;
  for (auto _ : state) {
    files.OpenAllInMemory();
    ErrorCode status = 0;
    ENVEWR(*store, files, kCurrentResults, kWhichCurrent, status);
    if (status != 0) state.SkipWithError("writer failed");
    benchmark::DoNotOptimize(files.results().memory().size());
  }
  state.counters["results_MB"] = static_cast<double>(files.results().memory().size()) / 1.0e6;
  state.counters["graphics_MB"] = static_cast<double>(files.graphics().memory().size()) / 1.0e6;
}

BENCHMARK(BM_ResultWriter1000Piles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarl
