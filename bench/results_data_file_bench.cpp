// Cost of the results data file (<stem>.json) for 1000 piles of 100 increments.
//
// BM_ResultsDataFileCase: the writer alone, one case of synthetic results of 1000 pile
// groups with 100 increments (every node, every column) with the combined group
// reduction factors of every group, 100 printed p-y curves of 17 points and a
// flexibility estimation of 10 levels, written to a file in the temporary folder.
// Counters: MB written per case.
//
// BM_RunWithResultsData: a whole run through RunEngine of 1000 vertical pipe piles of
// 100 increments in soft clay over stiff clay (one load case), with the results data
// file (json 1) and without (json 0). Counters: wall_s of the run, json_s (the writer
// alone on this run's size, timed as above) and json_share = json_s / wall_s of the run
// without the file: the part of the analysis the results data file adds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/wall_clock.h"
#include "engine/run_engine.h"
#include "results/results_data_file.h"

namespace quarl {
namespace {

constexpr int kPiles = 1000;
constexpr int kIncrements = 100;
constexpr int kPrintedCurves = 100;
constexpr int kEstimationLevels = 10;

// A flexibility estimation of six DOFs at kEstimationLevels levels with its matrices.
EstimationTables SyntheticEstimate() {
  EstimationTables e;
  e.load_case = 1;
  e.levels.assign(kEstimationLevels, 1.0);
  e.flexibility.levels = kEstimationLevels;
  for (int p = 0; p < 6; ++p) {
    for (int j = 0; j < kEstimationLevels; ++j) {
      FlexibilityRecord& r = e.flexibility.records.emplace_back();
      r.level = j + 1;
      r.analysed = r.converged = true;
      r.applied = 1.0e5 * (j + 1);
      for (std::size_t i = 0; i < 6; ++i) {
        r.displacement[i] = 1e-3 * static_cast<double>(i + 1) * (j + 1);
        r.flexibility[i] = r.displacement[i] / r.applied;
      }
    }
  }
  e.level_matrices.resize(kEstimationLevels);
  for (LevelStiffness& m : e.level_matrices) {
    for (int i = 0; i < 6; ++i) {
      At(m.flexibility, i, i) = 1e-6;
      At(m.stiffness, i, i) = 1e6;
    }
  }
  return e;
}

std::filesystem::path BenchFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("quarl-bench-json-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Smooth synthetic results, values of many magnitudes.
std::unique_ptr<ModelStore> SyntheticStore() {
  auto store = std::make_unique<ModelStore>();
  store->units.system = 1;
  store->labels = SetUnitLabels(1, 0);
  store->piles.group_count = kPiles;
  store->piles.groups.resize(kPiles + 1);
  store->load_cases.resize(1);
  store->load_cases[0].name = "BENCHMARK CASE";
  store->current.number = 1;
  store->pile_results.resize(kPiles);
  // The members beside the cases: the group factors of every group, printed p-y curves.
  store->control.group_factor_option = 1;
  store->group_factors.p_multiplier.assign(kPiles, 0.85);
  store->group_factors.y_multiplier.assign(kPiles, 1.0);
  for (int n = 1; n <= kPrintedCurves; ++n) {
    PrintedPyCurveRecord& c = store->printed_py_curves.emplace_back();
    c.number = n;
    c.group = n;
    c.depth = 12.0 * n;
    c.criterion_code = 1;
    c.criterion = "SOFT CLAY CRITERIA";
    c.header = {{"DIAMETER", 16.0}, {"C", 3.5}, {"PU", 420.0}};
    for (int k = 0; k < 17; ++k) {
      c.y.push_back(0.01 * k * k);
      c.p.push_back(100.0 * std::cbrt(0.01 * k * k));
    }
  }
  for (int g = 0; g < kPiles; ++g) {
    PileGroupResults& r = store->pile_results[static_cast<std::size_t>(g)];
    r.nodes.increments = kIncrements;
    r.nodes.increment_length = 6.0;
    const double scale = 1.0 + 0.001 * g;
    for (int i = 0; i <= kIncrements; ++i) {
      const auto s = static_cast<std::size_t>(kPileHeadSlot + i);
      const double z = 0.05 * i;
      for (int q = 0; q < pile_quantity::kCount; ++q) {
        r.nodes.quantity[static_cast<std::size_t>(q)][s] = scale * std::pow(10.0, (q % 7) - 2) * std::exp(-z) * std::cos(z + q);
      }
      r.nodes.slope_y[s] = 1e-3 * scale * std::exp(-z) * std::sin(z);
      r.nodes.slope_z[s] = 0.5 * r.nodes.slope_y[s];
      r.nodes.secant_modulus[s] = 100.0 * scale * (1.0 + z);
    }
    for (int k = 0; k < 6; ++k) {
      r.top.global_displacement[static_cast<std::size_t>(k)] = 0.01 * scale * (k + 1);
      r.top.global_force[static_cast<std::size_t>(k)] = -1500.0 * scale * (k + 1);
    }
    r.top.local_displacement = r.top.global_displacement;
    r.top.local_force = r.top.global_force;
  }
  return store;
}

// Seconds to write one case of `store` (and its file size), best of `repeats`.
double TimeOneCase(const ModelStore& store, const std::filesystem::path& path, int repeats, double& megabytes) {
  double best = 1e30;
  const EstimationTables estimate = SyntheticEstimate();
  for (int k = 0; k < repeats; ++k) {
    ReportChannel messages;
    messages.OpenMemory();
    ErrorCode status = 0;
    const double start = WallClockSeconds();
    ResultsDataFile file;
    file.Open(path, messages, status);
    CaseOutcome outcome;
    outcome.status_line = 1;
    outcome.load_fraction = 1.0;
    file.WriteStiffnessEstimation(store, estimate);
    file.WriteCase(store, outcome, {});
    file.Finish(store, 0, {}, messages, status);
    best = std::min(best, WallClockSeconds() - start);
  }
  megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1.0e6;
  return best;
}

void BM_ResultsDataFileCase(benchmark::State& state) {
  const auto store = SyntheticStore();
  const auto dir = BenchFolder("writer");
  double megabytes = 0.0;
  for (auto _ : state) {
    const double seconds = TimeOneCase(*store, dir / "run.json", 1, megabytes);
    state.SetIterationTime(seconds);
  }
  state.counters["MB"] = megabytes;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ResultsDataFileCase)->UseManualTime()->Unit(benchmark::kMillisecond);

// Soft clay over stiff clay, 1000 pipe piles 60 ft long on a 3 ft grid, one load case.
std::string GroupInput() {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kPiles))));
  std::ostringstream s;
  s << "GENERATED GROUP OF " << kPiles << " PILES OF " << kIncrements << " INCREMENTS\nBENCHMARK OF THE RESULTS DATA FILE\n"
    << "* CONTROL OPTIONS\n1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n* PILE CAP\n0. 0. 0. 0. 0. 0\n"
    << "* LOAD CASES\n1 0 0 0 0\n0 0 0 1 0 100 100\n0.00001 0.0001 1. 0.1\nDEAD, LIVE AND WIND\n"
    << "0 0 0 0 0 0 0 0\n1 1 1. 0 0. 0. 0 0 0\n0\n25*1\n1\n"
    << 1.0e5 * kPiles << ' ' << 5.0e3 * kPiles << ' ' << 2.0e5 * kPiles << ' ' << 2.5e3 * kPiles << ' ' << 1.0e5 * kPiles
    << " 0. 0. 0. 0.\n0\n0\n* LOAD COMBINATIONS\n0 0 0 0 0\n* SETS OF DISTRIBUTED LOAD\n0\n"
    << "* ARRANGEMENT OF PILE GROUPS\n" << kPiles << '\n';
  for (int i = 0; i < kPiles; ++i) {
    s << "2 2 1 0 0 0 0 0 1 1\n0. 0. 1. 1. 1. 1. 1.\n0. " << 3.0 * (i % side - 0.5 * (side - 1)) << ' '
      << 3.0 * (i / side - 0.5 * (side - 1)) << " 0. 90. 0. 0.\n";
  }
  s << "* PILE PROPERTIES\n1\n1 1\n" << kIncrements << " 60. 1\n0. 60. 1\n"
    << "* CROSS SECTIONS\n1\n1 0 1 0\n'STEEL PIPE 16 X 0.5'\n16. 15. 0. 0. 0. 0. 0. 0.\n"
    << "11.2E6 24.35 731.9 731.9 0. 1.639E10 0. 0. 29.0E6 0. 0\n0 0 0. 0 0\n'NONE'\n"
    << "* SOIL LAYERS\n2\n"
    << "1 1\n0. 15.\n2 9\n0.0289 2.78 0. 0. 0. 0.02 0. 2. 25.\n0.0289 5.56 0. 0. 0. 0.02 0. 4. 50.\n"
    << "2 3\n15. 80.\n2 9\n0.0347 10.4 0. 0. 0. 0.005 0. 8. 100.\n0.0347 20.8 0. 0. 0. 0.005 0. 12. 150.\n"
    << "* MOMENT-CURVATURE OF THE CROSS SECTIONS\n0\n";
  return s.str();
}

void WriteNames(const std::filesystem::path& dir, bool json) {
  std::ofstream names(dir / "Names.dat");
  names << "0.1.0-bench\nunused\nunused\nunused\nrun.inp\n";
  for (const char* e : {"echo", "results", "summary", "plot", "runtime", "status", "graphics"}) names << "run." << e << '\n';
  names << "run.progress\nrun.axial\nscr1\nscr2\nenvelope\nrun.stop\neqstiff\nstifftrace\n"
           "warnings\nitertrace\nloadtransfer\nrun.curves\nstiffpoints\nsumscratch\nrun.mcl\n"
        << (json ? "run.json" : "") << '\n';
}

void BM_RunWithResultsData(benchmark::State& state) {
  const bool json = state.range(0) == 1;
  const auto dir = BenchFolder(json ? "run1" : "run0");
  std::ofstream(dir / "run.inp") << GroupInput();
  WriteNames(dir, json);
  double wall = 0.0;
  for (auto _ : state) {
    ErrorCode status = 0;
    const double start = WallClockSeconds();
    RunEngine(dir, status);
    wall = WallClockSeconds() - start;
    if (status != 0) state.SkipWithError(("run ended with status " + std::to_string(status)).c_str());
  }
  state.counters["wall_s"] = wall;
  if (!json) {
    double megabytes = 0.0;
    const double writer = TimeOneCase(*SyntheticStore(), dir / "writer.json", 3, megabytes);
    state.counters["json_s"] = writer;
    state.counters["json_share"] = writer / wall;
  } else {
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(dir / "run.json")) / 1.0e6;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunWithResultsData)->ArgName("json")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace quarl
