#pragma once
// Side load-transfer (t-z) curves of the axial and torsional pile-head curves.
//
// One curve per pile node: 10 points (movement w, unit side transfer t), point 1 at the
// origin, chosen by the pile type and the soil criterion at the node and scaled by the
// ultimate unit side friction fmax. Units: t in the stress unit of the run (lb/in^2 or
// kPa), w in the internal length unit (inches or metres). units_system: 1 English,
// 2 SI, 3 generic (converted as English). Pure functions; no I/O.

#include <array>

namespace quarl {

inline constexpr int kTzPointCount = 10;

struct TzCurve {
  std::array<double, kTzPointCount> movement{};  // w, internal length, increasing from 0
  std::array<double, kTzPointCount> transfer{};  // t, stress unit
  double fmax = 0.0;                             // ultimate unit side friction used
};

// The inputs of one node's curve.
struct TzNodeSoil {
  int criterion = 1;          // soil criterion code of the layer at the node
  double fmax = 0.0;          // ultimate unit side friction (UltimateSideFriction)
  double diameter = 0.0;      // pile width b at the node, internal length
  double phi_radians = 0.0;   // friction angle at the node
};

// Ultimate unit side friction at a node: the profile value when it is positive, else the
// estimate of the criterion (soil/soil_defaults.h), else 0 for the criteria without an
// estimate. c: undrained strength (qu for rock); vertical_stress: sigma'v at the node;
// depth: depth below the top of the soil, internal length.
double UltimateSideFriction(int criterion, int pile_type, int units_system, double entered,
                            double c, double phi_radians, double vertical_stress, double depth);

// Initial slope k of the driven-pile sand curve, lb/ft^2 per inch, for phi in degrees.
double DrivenSandInitialSlope(double phi_degrees);

// The driven-pile sand curve: a hyperbola t = w / (w / fmax + 1 / k) through the fixed
// movements 0 .. 2.5 in (metres in SI). An fmax of 1.0e-15 or less becomes 0.001 (kept
// in the returned curve's fmax). SI curves are evaluated in lb/ft^2 and inches and
// converted back.
TzCurve DrivenSandTzCurve(double fmax, double phi_radians, int units_system);

// The t-z curve of a node by pile type (1 driven, 2 drilled shaft) and criterion.
// A drilled-shaft node on user p-y curves (criterion 5) takes the friction-soil shape
// when phi is 1 degree or more, else the cohesive-soil shape.
TzCurve BuildTzCurve(const TzNodeSoil& node, int pile_type, int units_system);

// t at movement w: linear between points, the last value beyond the last point; odd in
// w (a negative movement gives the negated transfer of |w|).
double TzTransferAt(const TzCurve& curve, double w);

}  // namespace quarl
