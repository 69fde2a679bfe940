// Wall time of the rigid-cap solution of a generated pile group (100 and 1000 piles) on
// 1 and 2 threads, and the time per pile per cap iteration. The pile analysis is a
// cheap stand-in with the cost profile of a real one: each head force walks 60 nodes of
// a pile in alternating clay and sand layers with saturating springs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/file_set.h"
#include "core/model_store.h"
#include "core/units.h"
#include "core/wall_clock.h"
#include "group/rigid_cap_solver.h"
#include "results/cap_report_writer.h"

namespace quarl {
namespace {

constexpr int kNodes = 60;
constexpr double kNodeSpacing = 12.0;  // in

// Lateral and axial resistance summed over the nodes of a rigid pile that translates and
// rotates with its head: p = pu tanh(k y / pu) per node, pu and k by layer (clay, sand).
class LayeredSpringPile : public PileHeadResponder {
 public:
  void ReserveThreads(int) override {}
  Vector6 HeadForce(const PileCall&, const Vector6& u, ErrorCode& status) override {
    Vector6 f{};
    if (status != 0) return f;
    for (int n = 0; n < kNodes; ++n) {
      const double depth = (n + 0.5) * kNodeSpacing;
      const bool sand = (n / 10) % 2 == 1;
      const double pu = sand ? 40.0 * depth : 900.0 + 2.0 * depth;  // lb/in
      const double k = sand ? 5.0 * depth : 800.0;                  // lb/in^2
      const double yy = u[1] - u[5] * depth;
      const double yz = u[2] + u[4] * depth;
      const double py = pu * std::tanh(k * yy / pu) * kNodeSpacing;
      const double pz = pu * std::tanh(k * yz / pu) * kNodeSpacing;
      f[1] -= py;
      f[2] -= pz;
      f[5] += py * depth;
      f[4] -= pz * depth;
      f[0] -= 0.1 * pu * std::tanh(50.0 * u[0]) * kNodeSpacing;
      f[3] -= 0.01 * pu * std::tanh(20.0 * u[3]) * kNodeSpacing;
    }
    return f;
  }
};

void BM_RigidCapGroup(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(piles)));
  ModelStore store;
  store.piles.group_count = piles;
  for (int i = 0; i < piles; ++i) {
    PileGroup g;
    g.y = 36.0 * (i % side - 0.5 * (side - 1));
    g.z = 36.0 * (i / side - 0.5 * (side - 1));
    store.piles.groups.push_back(g);
  }
  store.labels = SetUnitLabels(1, 0);
  store.processors.processor_count = 2;
  store.current.threads = static_cast<int>(state.range(1));
  store.current.tol_cap = 1.0e-5;
  store.current.max_iter_foundation = 100;
  store.current.load_factor_step = 1.0;
  store.current.load_factor_min = 0.01;
  const double scale = piles;
  RigidCapRequest request;
  request.loads = {3.0e4 * scale, 1.0e5 * scale, 5.0e4 * scale, 1.0e4 * scale, 1.0e6 * scale, -1.0e6 * scale};

  LayeredSpringPile pile;
  RigidCapWorkspace work;
  FileSet files;
  CapReportWriter report(files, store, false);
  request.report = &report;
  int cap_iterations = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    files.OpenAllInMemory();
    state.ResumeTiming();
    const double start = WallClockSeconds();
    RigidCapResult result;
    ErrorCode status = 0;
    SolveRigidCap(store, files, pile, work, request, result, status);
    seconds += WallClockSeconds() - start;
    if (status != 0 || result.status_line != 1) state.SkipWithError("cap did not converge");
    cap_iterations += result.iterations;
    benchmark::DoNotOptimize(result.displacements);
  }
  // One cap iteration: the warning pass (1 analysis per pile) and STIFF (13 per pile);
  // the results pass adds one analysis per pile per solve.
  state.counters["cap_iterations"] = static_cast<double>(cap_iterations) / static_cast<double>(state.iterations());
  state.counters["us_per_pile_iteration"] =
      1.0e6 * seconds / (static_cast<double>(piles) * static_cast<double>(cap_iterations));
}

BENCHMARK(BM_RigidCapGroup)
    ->ArgNames({"piles", "threads"})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quarl
