// Time of one report number field, per number: WriteNumber, PutFixed, PutScientific
// and PutScaledGeneral on a channel writing to the null device through a large
// buffer, as the results files are written, and FormatNumber alone into a buffer.
// The values are a fixed mix of what the tables carry: magnitudes from 1e-6 to 1e6
// of either sign, a few zeros, values below the 1e-50 floor and whole numbers.
// Eight fields make a line, as in the tables along the piles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "core/report_channel.h"
#include "core/report_format.h"

namespace quarl {
namespace {

constexpr std::size_t kValueCount = 4096;  // a power of two: the index wraps with a mask
constexpr int kFieldsPerLine = 8;

std::vector<double> MixedValues() {
  std::mt19937_64 rng(20240611);
  std::vector<double> v(kValueCount);
  for (double& x : v) {
    const std::uint64_t r = rng();
    const double sign = (r & 1U) != 0 ? -1.0 : 1.0;
    const double unit = static_cast<double>(rng() >> 11) * 0x1.0p-53;  // [0, 1)
    switch ((r >> 1) % 16) {
      case 0:
        x = 0.0;
        break;
      case 1:
        x = sign * 1e-60 * (1.0 + unit);
        break;
      case 2:
        x = sign * std::floor(unit * 100000.0);
        break;
      default:
        x = sign * std::pow(10.0, -6.0 + 12.0 * unit);
        break;
    }
  }
  return v;
}

template <typename PutFn>
void RunOnChannel(benchmark::State& state, PutFn put) {
  const std::vector<double> values = MixedValues();
  ReportChannel ch;
  if (!ch.OpenFile("/dev/null", true)) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  std::size_t i = 0;
  int on_line = 0;
  for (auto _ : state) {
    put(ch, values[i]);
    i = (i + 1) & (kValueCount - 1);
    if (++on_line == kFieldsPerLine) {
      EndLine(ch);
      on_line = 0;
    }
  }
  ch.Close();
  state.SetItemsProcessed(state.iterations());
}

void BM_WriteNumber(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int d = static_cast<int>(state.range(1));
  RunOnChannel(state, [&](ReportChannel& ch, double x) { WriteNumber(ch, w, d, x); });
}
BENCHMARK(BM_WriteNumber)->Args({12, 4})->Args({15, 8});

void BM_PutFixed(benchmark::State& state) {
  RunOnChannel(state, [](ReportChannel& ch, double x) { PutFixed(ch, 16, 3, x); });
}
BENCHMARK(BM_PutFixed);

void BM_PutScientific(benchmark::State& state) {
  RunOnChannel(state, [](ReportChannel& ch, double x) { PutScientific(ch, 16, 4, x); });
}
BENCHMARK(BM_PutScientific);

void BM_PutScaled(benchmark::State& state) {
  RunOnChannel(state, [](ReportChannel& ch, double x) { PutScaled(ch, 15, 7, x); });
}
BENCHMARK(BM_PutScaled);

void BM_PutScaledGeneral(benchmark::State& state) {
  RunOnChannel(state, [](ReportChannel& ch, double x) { PutScaledGeneral(ch, 16, 8, x); });
}
BENCHMARK(BM_PutScaledGeneral);

void BM_FormatNumber(benchmark::State& state) {
  const std::vector<double> values = MixedValues();
  char buf[kMaxFieldWidth];
  std::size_t i = 0;
  for (auto _ : state) {
    const int n = FormatNumber(std::span<char>(buf, sizeof buf), 12, 4, values[i]);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
    i = (i + 1) & (kValueCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatNumber);

void BM_FormatFreeFormReal(benchmark::State& state) {
  const std::vector<double> values = MixedValues();
  char buf[kMaxFieldWidth];
  std::size_t i = 0;
  for (auto _ : state) {
    const int n = FormatFreeFormReal(std::span<char>(buf, sizeof buf), values[i]);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
    i = (i + 1) & (kValueCount - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFreeFormReal);

}  // namespace
}  // namespace quarl
