#include "pile/nonlinear_bending_stiffness.h"

#include <cmath>
#include <cstddef>

namespace quarl {

double SecantBendingStiffness(const MomentCurvatureCurve& curve, double phi) {
  const auto& pts = curve.points;
  std::size_t first = 0;
  while (first < pts.size() && !(pts[first].curvature > 0.0)) ++first;
  if (first == pts.size()) return 0.0;

  if (phi <= pts[first].curvature) return pts[first].moment / pts[first].curvature;
  for (std::size_t k = first + 1; k < pts.size(); ++k) {
    if (phi <= pts[k].curvature) {
      const MomentCurvaturePoint& a = pts[k - 1];
      const MomentCurvaturePoint& b = pts[k];
      const double span = b.curvature - a.curvature;
      const double m = span > 0.0 ? a.moment + (b.moment - a.moment) * (phi - a.curvature) / span
                                  : b.moment;
      return m / phi;
    }
  }
  return pts.back().moment / phi;
}

double SecantBendingStiffness(const MomentCurvatureSet& set, double axial_force, double phi) {
  const auto& curves = set.curves;
  if (curves.empty()) return 0.0;
  for (std::size_t k = 0; k + 1 < curves.size(); ++k) {
    const double qa = curves[k].axial_force;
    const double qb = curves[k + 1].axial_force;
    const bool inside = (qa <= axial_force && axial_force <= qb) ||
                        (qb <= axial_force && axial_force <= qa);
    if (!inside) continue;
    const double ea = SecantBendingStiffness(curves[k], phi);
    if (qa == qb) return ea;
    const double eb = SecantBendingStiffness(curves[k + 1], phi);
    return ea + (eb - ea) * (axial_force - qa) / (qb - qa);
  }
  std::size_t nearest = 0;
  for (std::size_t k = 1; k < curves.size(); ++k) {
    if (std::abs(curves[k].axial_force - axial_force) <
        std::abs(curves[nearest].axial_force - axial_force)) {
      nearest = k;
    }
  }
  return SecantBendingStiffness(curves[nearest], phi);
}

void NonlinearBendingStiffness(int increments, double increment_length, const SlotArray& y,
                               const SlotArray& elastic_ei, const SlotIndexArray& set_number,
                               const SlotArray& axial_force,
                               std::span<const MomentCurvatureSet> sets, SlotArray& ei) {
  const double h2 = increment_length * increment_length;
  for (int i = kPileHeadSlot; i <= TipSlot(increments); ++i) {
    const int s = set_number[i];
    if (s <= 0 || s > static_cast<int>(sets.size())) {
      ei[i] = elastic_ei[i];
      continue;
    }
    double phi = std::abs(y[i - 1] - 2.0 * y[i] + y[i + 1]) / h2;
    if (phi < kZeroCurvature) phi = 0.0;
    ei[i] = SecantBendingStiffness(sets[static_cast<std::size_t>(s - 1)], axial_force[i], phi);
  }
}

}  // namespace quarl
