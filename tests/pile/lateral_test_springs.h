#pragma once
// Closed-form soil springs and pile inputs shared by the lateral pile tests.

#include <algorithm>
#include <span>

#include "pile/lateral_pile_solver.h"
#include "pile/soil_springs.h"

namespace quarl::testing_lateral {

// A linear subgrade: the same modulus at every node whatever the deflection.
class ConstantSprings : public SoilSprings {
 public:
  explicit ConstantSprings(double modulus) : modulus_(modulus) {}
  void InitialModulus(std::span<double> es, ErrorCode&) override {
    std::fill(es.begin(), es.end(), modulus_);
  }
  void SecantModulus(std::span<const double> deflection, std::span<const double>,
                     std::span<const double>, std::span<double> es, ErrorCode&) override {
    ++calls;
    last_deflection_count = deflection.size();
    std::fill(es.begin(), es.end(), modulus_);
  }
  int calls = 0;
  std::size_t last_deflection_count = 0;

 private:
  double modulus_;
};

// A uniform elastic pile of `increments` increments over `length`, EI in both planes,
// no axial force, no loads; iteration limits loose enough for linear springs.
inline LateralPileInput ElasticPile(int increments, double length, double ei) {
  LateralPileInput in;
  in.increments = increments;
  in.increment_length = length / increments;
  for (int i = kPileHeadSlot - 1; i <= TipSlot(increments) + 2; ++i) {
    in.plane_y.bending_stiffness[i] = ei;
    in.plane_z.bending_stiffness[i] = ei;
  }
  in.tolerance = 1.0e-9;
  in.max_iterations = 100;
  return in;
}

}  // namespace quarl::testing_lateral
