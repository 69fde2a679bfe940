// Time of one laterally loaded pile solve in soft clay, and its scaling with the number
// of increments (the elimination and the spring evaluation are both linear in N).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "pile/lateral_pile_solver.h"
#include "pile/soil_springs.h"

namespace quarl {
namespace {

// Soft clay in the usual cubic-root form: p = 0.5 pu (y / y50)^(1/3) up to pu, with
// pu = min(3 + gamma' x / c + J x / b, 9) c b and y50 = 2.5 e50 b. Inch-pound units.
class SoftClaySprings : public SoilSprings {
 public:
  SoftClaySprings(int increments, double increment_length) : n_(increments), h_(increment_length) {}

  void InitialModulus(std::span<double> es, ErrorCode&) override {
    for (std::size_t i = 0; i < es.size(); ++i) es[i] = kInitialK * Depth(i);
  }

  void SecantModulus(std::span<const double> y, std::span<const double>, std::span<const double>,
                     std::span<double> es, ErrorCode&) override {
    const double y50 = 2.5 * kE50 * kDiameter;
    for (std::size_t i = 0; i < y.size(); ++i) {
      const double x = Depth(i);
      if (x <= 0.0) {
        es[i] = 0.0;
        continue;
      }
      const double pu =
          std::min(3.0 + kUnitWeight * x / kCohesion + 0.5 * x / kDiameter, 9.0) * kCohesion *
          kDiameter;
      if (y[i] < 1.0e-14) {
        es[i] = kInitialK * x;
        continue;
      }
      const double p = std::min(0.5 * pu * std::cbrt(y[i] / y50), pu);
      es[i] = p / y[i];
    }
  }

 private:
  double Depth(std::size_t node) const { return static_cast<double>(node) * h_; }

  static constexpr double kDiameter = 24.0;     // in
  static constexpr double kCohesion = 3.5;      // psi
  static constexpr double kUnitWeight = 0.02;   // pci, submerged
  static constexpr double kE50 = 0.02;
  static constexpr double kInitialK = 30.0;     // pci
  int n_;
  double h_;
};

void BM_LateralPileSoftClay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  constexpr double kLength = 600.0;  // in
  constexpr double kEi = 5.6e10;     // lb-in^2, 24 in steel pipe
  auto in = std::make_unique<LateralPileInput>();
  in->increments = n;
  in->increment_length = kLength / n;
  for (int i = kPileHeadSlot - 1; i <= TipSlot(n) + 2; ++i) {
    in->plane_y.bending_stiffness[i] = kEi;
    in->plane_z.bending_stiffness[i] = kEi;
  }
  FillAxialForce(n, 1.0e5, {}, in->plane_y.axial_force, in->plane_z.axial_force);
  in->plane_y.head = {kConnectionFixed, 1.0, 0.0, 0.0};
  in->plane_z.head = {kConnectionPinned, 0.5, 0.0, 0.0};
  in->tolerance = 1.0e-5;
  in->max_iterations = 100;
  auto profile = std::make_unique<LateralPileProfile>();
  SoftClaySprings springs(n, in->increment_length);
  int iterations = 0;
  for (auto _ : state) {
    ErrorCode status = error::kNone;
    const LateralPileResult r = SolveLaterallyLoadedPile(*in, springs, *profile, status);
    iterations = r.iterations;
    benchmark::DoNotOptimize(r.lateral_force_y);
    if (status != error::kNone || r.pile_status != 0) state.SkipWithError("pile did not close");
  }
  state.counters["iterations"] = iterations;
  state.SetComplexityN(n);
}

BENCHMARK(BM_LateralPileSoftClay)->Arg(12)->Arg(25)->Arg(50)->Arg(100)->Complexity(benchmark::oN);

}  // namespace
}  // namespace quarl
