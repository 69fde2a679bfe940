#pragma once
// Weak rock p-y criterion (Reese): code 9.

#include "core/error_code.h"
#include "soil/criterion_input.h"

namespace quarl {

struct WeakRockCurve {
  double pur = 0.0;        // ultimate resistance
  double kir = 0.0;        // initial modulus Kir = kir Er
  double yrm = 0.0;        // krm b
  double ya = 0.0;         // end of the initial line
  double es0 = 0.0;        // = Kir
  double alpha_r = 0.0;    // strength reduction 1 - RQD/150
  double depth = 0.0;      // equivalent depth x
  // Header values of the printed curve.
  double depth_below_ground = 0.0;
  double diameter = 0.0;
  double strength = 0.0;   // q-bar
  double unit_weight = 0.0;
  double krm = 0.0;
};

// qu at the node (in.strength) below 1.0e-10 gives error 21. The resistance uses 2
// q-bar (in.average_strength, the mean of qu/2) and xr = x + 1.0e-8:
//   pur = alpha_r 2 q-bar b (1 + 1.4 xr/b) for xr <= 3b, 5.2 alpha_r 2 q-bar b deeper;
//   kir = 100 + 400 xr/(3b) for xr <= 3b, 500 deeper.
WeakRockCurve PrepareWeakRock(const CriterionInput& in, ErrorCode& status);

// Kir u up to ya, (pur/2)(u/yrm)^0.25 up to 16 yrm, pur beyond; never above pur (when
// ya lies beyond 16 yrm the initial line meets pur directly; so does a zero krm).
double WeakRockReaction(const WeakRockCurve& curve, double u);
double WeakRockCumulativeResistance(const WeakRockCurve& curve);

// Header depth, diameter, C (q-bar), PU, GAMMA AVG, KRM. Deflections: 0, 0.0005,
// 0.001, 0.003, 0.006, 0.009, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.14, 0.16, 0.18,
// 0.20, 0.25 of b, or of 160 yrm when that is larger, so that the last points lie on
// the plateau beyond 16 yrm.
PrintedCurveData WeakRockPrintedCurve(const WeakRockCurve& curve);

}  // namespace quarl
