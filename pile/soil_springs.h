#pragma once
// The soil springs the laterally loaded pile solver stands on.
//
// The solver sees the soil only through this interface: a starting modulus for every
// real node before the first solution, and the secant modulus Es = p / y of every real
// node at the resultant deflection of both bending planes. The analysis wraps the p-y
// curve generation of the pile's soil profile (or the pile's input p-y curve set)
// behind it; tests and benchmarks supply closed-form springs.
//
// All spans cover the real nodes only: N + 1 entries, index 0 = pile head, index N =
// tip (node i + 1 of the discretisation at index i). Lengths and moduli in internal
// units; Es is force per length per length of deflection.

#include <span>

#include "core/error_code.h"

namespace quarl {

class SoilSprings {
 public:
  virtual ~SoilSprings() = default;

  // Starting modulus of every real node, used for the first solution.
  virtual void InitialModulus(std::span<double> secant_modulus, ErrorCode& status) = 0;

  // Secant modulus of every real node.
  //   deflection: resultant lateral deflection sqrt(y_y^2 + y_z^2) of each node, >= 0.
  //   movement_y, movement_z: free-field soil movement of each node in the two
  //     planes; both empty when the run has no soil movement.
  // On a failure of the curves the implementation sets `status`; the solver then
  // stops at once and the moduli are not used.
  virtual void SecantModulus(std::span<const double> deflection,
                             std::span<const double> movement_y,
                             std::span<const double> movement_z,
                             std::span<double> secant_modulus, ErrorCode& status) = 0;
};

}  // namespace quarl
