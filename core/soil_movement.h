#pragma once
// Free-field soil movement along depth (TABLE J2).

#include <vector>

namespace quarl {

struct SoilMovementPoint {
  double depth = 0.0;       // long length as read, internal after conversion
  double movement_y = 0.0;  // short length as read, internal after conversion
  double movement_z = 0.0;
};

struct SoilMovementProfile {
  static constexpr int kMaxPoints = 25;
  std::vector<SoilMovementPoint> points;  // as read
  // The copy arranged for the group solution (columns), made right after reading and
  // converted with the points.
  std::vector<double> depth;
  std::vector<double> movement_y;
  std::vector<double> movement_z;
};

}  // namespace quarl
