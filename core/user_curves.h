#pragma once
// Curves given by the user in the soil sections: p-y curve sets (TABLE G), pile-head
// load-settlement curves (TABLE H) and torque-rotation curves (TABLE I); and the two
// requests about generated p-y curves (printed curves and the curve output options).

#include <cstdint>
#include <vector>

namespace quarl {

// A request to print the generated p-y curve of a pile group at a depth.
struct PrintCurveRequest {
  static constexpr int kMaxDeflections = 50;
  std::int32_t pile_group = 0;
  double depth = 0.0;               // X coordinate of the curve, long length (internal after conversion)
  std::vector<double> deflections;  // user abscissae of the curve, as read; empty = criterion's own
};

struct PyPoint {
  double p = 0.0;  // soil resistance, force per length, as read
  double y = 0.0;  // lateral deflection, as read
};

struct UserPyCurve {
  static constexpr int kMaxPoints = 50;
  double x = 0.0;  // X coordinate of the curve, long length (internal after conversion)
  std::vector<PyPoint> points;
};

struct UserPyCurveSet {
  static constexpr int kMaxCurves = 20;
  std::int32_t identifier = 0;  // read and not used
  std::vector<UserPyCurve> curves;
};

// A pile-head curve of the user: load-settlement (value = axial load, displacement =
// settlement) or torque-rotation (value = torque, displacement = rotation in radians).
struct UserHeadCurvePoint {
  double value = 0.0;
  double displacement = 0.0;
};

struct UserHeadCurve {
  static constexpr int kMaxPoints = 50;
  std::int32_t identifier = 0;  // read and not used
  std::vector<UserHeadCurvePoint> points;
};

// Options of the generated-curve output (the curve output section).
struct PyOutputOptions {
  bool given = false;               // the section was read
  std::int32_t node_step = 0;
  std::int32_t user_deflection_flag = 0;
  std::int32_t user_depth_flag = 0;
  std::vector<double> deflections;  // abscissae of every written curve (flag 1)
  std::vector<double> depth_values; // kept as read (flag 1)
};

struct UserCurves {
  static constexpr int kMaxPrintRequests = 50;
  static constexpr int kMaxPySets = 50;
  static constexpr int kMaxHeadCurves = 50;

  std::vector<PrintCurveRequest> print_requests;
  std::vector<UserPyCurveSet> py_sets;            // set n at index n - 1
  std::vector<UserHeadCurve> load_settlement;     // curve n at index n - 1
  std::vector<UserHeadCurve> torque_rotation;     // curve n at index n - 1
  PyOutputOptions py_output;
};

}  // namespace quarl
