#pragma once
// Pile-head curves generated from the soil profile: the load-settlement curve and the
// torque-rotation curve of every pile group that has no user curve.
//
// The head points share the record type of the user curves (UserHeadCurve: value =
// top load or top torque, displacement = top movement or top rotation), so that the
// per-pile analysis reads a user curve and a generated one the same way. A generated
// curve has 19 points in increasing displacement: points 1 to 9 the pull-out side
// (negative values), point 10 the origin, points 11 to 19 the push side. Each point also
// keeps the tip movement (rotation) and tip load (torque) it was generated from.

#include <cstddef>
#include <vector>

#include "core/user_curves.h"

namespace quarl {

struct GeneratedHeadCurve {
  static constexpr int kPointCount = 19;
  static constexpr int kRunPoints = 9;  // points of one generation run
  static constexpr int kOrigin = 9;     // index of the origin point

  bool built = false;
  UserHeadCurve head;                      // 19 points (top value, top displacement)
  std::vector<UserHeadCurvePoint> tip;     // 19 points (tip value, tip displacement)
};

struct GeneratedHeadCurves {
  // Pile group g (1-based) at index g - 1; an entry is built only for the groups whose
  // curve is generated (3-D analyses only for the torque-rotation curves).
  std::vector<GeneratedHeadCurve> load_settlement;
  std::vector<GeneratedHeadCurve> torque_rotation;

  const GeneratedHeadCurve* load_settlement_of(int group) const {
    return At(load_settlement, group);
  }
  const GeneratedHeadCurve* torque_rotation_of(int group) const {
    return At(torque_rotation, group);
  }

 private:
  static const GeneratedHeadCurve* At(const std::vector<GeneratedHeadCurve>& v, int group) {
    const auto i = static_cast<std::size_t>(group - 1);
    return group >= 1 && i < v.size() && v[i].built ? &v[i] : nullptr;
  }
};

}  // namespace quarl
