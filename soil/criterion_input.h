#pragma once
// What a p-y criterion needs at one node, and what it gives back.
//
// The soil-reaction framework gathers the soil quantities of a node from the soil
// profile (point values, depth averages, equivalent depth in layered soil) into a
// CriterionInput; a criterion turns it into a prepared curve once per node and then
// evaluates the curve at any number of deflections without allocating. Values are in
// the internal units of the run: inches and pounds (units systems 1 and 3) or metres
// and kilonewtons (units system 2). Reactions p are force per length, moduli force
// per length per length. Multipliers (p-, y-multipliers, reduction factors along
// depth) and the sign of the reaction are applied by the framework, not here.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/user_curves.h"

namespace quarl {

// Deflections below this magnitude use the small-deflection modulus Es0 of the
// criterion: p = Es0 u and Es = Es0.
inline constexpr double kSmallDeflection = 1.0e-14;

// Friction angles below this (radians) count as zero: the sand and silt criteria stop
// with their error code instead of dividing by a vanished wedge.
inline constexpr double kZeroFrictionAngle = 1.0e-10;

struct CriterionInput {
  int code = 1;              // soil criterion code of the layer (1 to 14; others: soft clay)
  int units_system = 1;      // 1 English, 2 SI, 3 generic (defaults as English where they apply)
  bool cyclic = false;       // loading kind of the current case
  double cycles = 1.0;       // number of load cycles N (1 for static loading)

  double diameter = 0.0;            // b, pile width at the node (or the cap's equivalent diameter)
  double depth_below_ground = 0.0;  // L, node X minus ground X
  double equivalent_depth = 0.0;    // x, equal to L in the first layer

  double unit_weight = 0.0;       // average effective unit weight from the top of the soil
  double strength = 0.0;          // c (clays, silt), qu (weak rock, vuggy limestone), ST (12)
  double average_strength = 0.0;  // c_a of the stiff clays; q-bar (mean of qu/2) of weak rock
  double friction_angle = 0.0;    // phi, radians
  double subgrade_modulus = 0.0;  // k as entered (<= 0: the criterion's default); ES for 12
  double rock_modulus = 0.0;      // Er of weak rock
  double strain = 0.0;            // e50 as entered (<= 0: default); krm of weak rock
  double j_factor = 0.0;          // J (codes 13, 14); RQD in percent (weak rock)
  double ground_slope = 0.0;      // slope of the ground surface, radians (0 level)

  double node_x = 0.0;                          // X coordinate of the node (user curves)
  const UserPyCurveSet* user_curves = nullptr;  // curve set of a code 5 layer, read only
};

// One evaluation of a prepared curve at a relative deflection u >= 0.
struct CriterionResult {
  double p = 0.0;   // soil reaction magnitude before multipliers, >= 0
  double es = 0.0;  // secant modulus p/u; Es0 when u < kSmallDeflection
};

// The printed form of a criterion's curve at a node: the values its header lists and
// the reference deflections of the default printed curve. Labels are the texts the
// printed header shows in front of each value.
struct PrintedCurveData {
  static constexpr int kMaxHeader = 10;
  static constexpr int kMaxPoints = 17;

  struct HeaderValue {
    std::string_view label;
    double value = 0.0;
  };

  std::array<HeaderValue, kMaxHeader> header{};
  int header_count = 0;
  double equivalent_depth = 0.0;  // "EQ. DEPTH ="
  std::array<double, kMaxPoints> deflections{};
  int point_count = 0;

  void AddHeader(std::string_view label, double value) {
    header[static_cast<std::size_t>(header_count++)] = {label, value};
  }
  void AddDeflection(double y) { deflections[static_cast<std::size_t>(point_count++)] = y; }
};

// The 17 fractions of a characteristic deflection that most criteria print.
inline constexpr std::array<double, 17> kPrintedFractions = {
    0.0,  0.00025, 0.0025, 0.0075, 0.02, 0.04, 0.06, 0.10, 0.15,
    0.225, 0.30,   0.40,   0.50,   0.65, 0.80, 1.0,  1.2};

// The deflections r * y_ref for the 17 fractions above.
inline void AddPrintedFractions(PrintedCurveData& data, double y_ref) {
  for (double r : kPrintedFractions) data.AddDeflection(r * y_ref);
}

}  // namespace quarl
