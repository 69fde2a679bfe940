// A whole run through RunEngine on a generated group of 100 and of 1000 vertical pipe
// piles (square grid at 3 ft, 60 ft long, 60 increments) in soft clay over sand over
// stiff clay, one load case with vertical, lateral and moment loads, on 1 and 2 threads,
// with the pile-head tables printed (print option 1) or not (0).
//
// Counters: wall_s (the run, from Names.dat to the termination report), cap_iterations
// (NUMBER OF GLOBAL ITERATIONS), us_per_pile_iteration (wall time per pile per cap
// iteration), parallel_s and printing_s (the case's "Paral. processing" and "Print.
// processing" lines of the runtime file) and print_share (printing_s / wall_s).
// Compare the print option 0 and 1 rows of a size for the cost of the printed tables.
//
// BM_PlaneRun is the plane analysis of the same soil: rows of three piles 3 ft apart
// along Y, the same loads per pile in the plane; us_per_row_iteration is the wall time
// per pile row per cap iteration, to be read next to the space figure per pile.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "bench/group_input.h"
#include "core/wall_clock.h"
#include "engine/run_engine.h"

namespace quarl {
namespace {

// The plane input: `rows` rows of three piles at 3 ft along Y, in the soil of GroupInput.
std::string PlaneInput(int rows, int threads) {
  std::ostringstream s;
  s << "GENERATED PLANE GROUP OF " << rows << " ROWS, SOFT CLAY OVER SAND OVER STIFF CLAY\n"
    << "BENCHMARK OF A WHOLE PLANE RUN\n"
    << "* CONTROL OPTIONS\n1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    << "* PILE CAP\n0. 0. 0. 0. 0. 0\n"
    << "* LOAD CASES\n1 0 0 0 0\n"
    << "0 0 " << threads << " 1 0 100 100\n0.00001 0.0001 1. 0.1\nDEAD, LIVE AND WIND\n"
    << "0 0 0 0 0 0 0 0\n1 1 1. 0 0. 0. 0 0 0\n0\n25*1\n1\n";
  const double n = 3.0 * rows;
  s << 1.0e5 * n << ' ' << 5.0e3 * n << ' ' << 2.0e5 * n << " 0. 0. 0. 0. 0. 0.\n0\n0\n"
    << "* LOAD COMBINATIONS\n0 0 0 0 0\n* SETS OF DISTRIBUTED LOAD\n0\n"
    << "* ARRANGEMENT OF PILE GROUPS\n" << rows << '\n';
  for (int i = 0; i < rows; ++i) {
    const double y = bench::kGroupSpacingFt * (i - 0.5 * (rows - 1));
    s << "2 3 1 0 0 0 0\n0. 3. 1. 1. 1.\n0. " << y << " 0. 0.\n";
  }
  s << "* PILE PROPERTIES\n1\n1 1\n60 60. 1\n0. 60. 1\n"
    << "* CROSS SECTIONS\n1\n1 0 1 0\n'STEEL PIPE 16 X 0.5'\n16. 15. 0. 0. 0. 0. 0. 0.\n"
    << "11.2E6 24.35 731.9 731.9 0. 1.639E10 0. 0. 29.0E6 0. 0\n0 0 0. 0 0\n'NONE'\n"
    << "* SOIL LAYERS\n3\n"
    << "1 1\n0. 12.\n2 9\n0.0289 2.78 0. 0. 0. 0.02 0. 2. 25.\n0.0289 5.56 0. 0. 0. 0.02 0. 4. 50.\n"
    << "2 4\n12. 30.\n2 9\n0.0365 0. 34. 60. 0. 0. 0. 6. 500.\n0.0365 0. 34. 60. 0. 0. 0. 8. 600.\n"
    << "3 3\n30. 80.\n2 9\n0.0347 10.4 0. 0. 0. 0.005 0. 8. 100.\n0.0347 20.8 0. 0. 0. 0.005 0. 12. 150.\n"
    << "* MOMENT-CURVATURE OF THE CROSS SECTIONS\n0\n";
  return s.str();
}

void WriteNames(const std::filesystem::path& dir) {
  std::ofstream names(dir / "Names.dat");
  names << "0.1.0-bench\nunused\nunused\nunused\nrun.inp\n";
  for (const char* e : {"echo", "results", "summary", "plot", "runtime", "status", "graphics"}) {
    names << "run." << e << '\n';
  }
  names << "run.progress\nrun.axial\nscr1\nscr2\nenvelope\nrun.stop\neqstiff\nstifftrace\n"
           "warnings\nitertrace\nloadtransfer\nrun.curves\nstiffpoints\nsumscratch\nrun.mcl\n";
}

// The number after `label` on the first line of `text` that holds it; -1 when absent.
double NumberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1.0;
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

void BM_WholeRun(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const int print_option = static_cast<int>(state.range(2));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("quarl-bench-run-" + std::to_string(::getpid()) + "-" + std::to_string(piles));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.inp") << bench::GroupInput(piles, threads, print_option);
  WriteNames(dir);

  double wall = 0.0;
  double iterations = 0.0;
  double parallel = 0.0;
  double printing = 0.0;
  for (auto _ : state) {
    const double start = WallClockSeconds();
    ErrorCode status = 0;
    RunEngine(dir, status);
    wall += WallClockSeconds() - start;
    if (status != 0) {
      state.SkipWithError(("run ended with status " + std::to_string(status)).c_str());
      break;
    }
    std::ifstream in(dir / "run.runtime");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string runtime = ss.str();
    iterations += NumberAfter(runtime, "NUMBER OF GLOBAL ITERATIONS =");
    parallel += NumberAfter(runtime, "Paral. processing :");
    printing += NumberAfter(runtime, "Print. processing :");
  }
  std::filesystem::remove_all(dir);
  const double runs = static_cast<double>(state.iterations());
  if (runs < 1.0 || iterations <= 0.0) return;
  state.counters["wall_s"] = wall / runs;
  state.counters["cap_iterations"] = iterations / runs;
  state.counters["us_per_pile_iteration"] = 1.0e6 * wall / (static_cast<double>(piles) * iterations);
  state.counters["parallel_s"] = parallel / runs;
  state.counters["printing_s"] = printing / runs;
  state.counters["print_share"] = printing / wall;
}

BENCHMARK(BM_WholeRun)
    ->ArgNames({"piles", "threads", "print"})
    ->Args({100, 1, 1})
    ->Args({100, 2, 1})
    ->Args({100, 1, 0})
    ->Args({1000, 1, 1})
    ->Args({1000, 2, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 2, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_PlaneRun(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("quarl-bench-plane-" + std::to_string(::getpid()) + "-" + std::to_string(rows));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.inp") << PlaneInput(rows, threads);
  WriteNames(dir);
  double wall = 0.0;
  double iterations = 0.0;
  for (auto _ : state) {
    const double start = WallClockSeconds();
    ErrorCode status = 0;
    RunEngine(dir, status);
    wall += WallClockSeconds() - start;
    if (status != 0) {
      state.SkipWithError(("run ended with status " + std::to_string(status)).c_str());
      break;
    }
    std::ifstream in(dir / "run.runtime");
    std::stringstream ss;
    ss << in.rdbuf();
    iterations += NumberAfter(ss.str(), "NUMBER OF ITERATIONS =");
  }
  std::filesystem::remove_all(dir);
  const double runs = static_cast<double>(state.iterations());
  if (runs < 1.0 || iterations <= 0.0) return;
  state.counters["wall_s"] = wall / runs;
  state.counters["cap_iterations"] = iterations / runs;
  state.counters["us_per_row_iteration"] = 1.0e6 * wall / (static_cast<double>(rows) * iterations);
}

BENCHMARK(BM_PlaneRun)
    ->ArgNames({"rows", "threads"})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace quarl
