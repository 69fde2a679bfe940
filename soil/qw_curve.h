#pragma once
// The tip load - tip movement (Q-w) curve of a pile.
//
// 10 points (tip movement w, tip load Q), point 1 at the origin, shaped by the pile type
// and the criterion of the soil layer at the tip and scaled by the ultimate tip load
// Qmax. Units: Q in the internal force unit, w in the internal length unit (inches or
// metres). units_system: 1 English, 2 SI, 3 generic (converted as English). Pure
// functions; no I/O: the two failures return a status and the caller reports them.

#include <array>

#include "core/error_code.h"

namespace quarl {

inline constexpr int kQwPointCount = 10;
// Tip area of the pull-out side: the tip then carries practically no load.
inline constexpr double kPullOutTipArea = 1.0e-4;

struct QwCurve {
  std::array<double, kQwPointCount> movement{};  // w, increasing from 0
  std::array<double, kQwPointCount> load{};      // Q
  double qmax = 0.0;                             // ultimate tip load used
};

// The tip soil and the tip section.
struct QwTipSoil {
  int criterion = 1;             // criterion code of the soil layer at the tip
  int pile_type = 1;             // 1 driven pile, 2 drilled shaft
  int units_system = 1;
  double c = 0.0;                // undrained strength at the tip (qu for rock)
  double phi_radians = 0.0;      // friction angle at the tip
  double strain = 0.0;           // e50 at the tip, the soft-clay default already applied
  double tip_resistance = 0.0;   // ultimate unit tip resistance of the profile (0 = estimate)
  double vertical_stress = 0.0;  // sigma'v at the tip
  double diameter = 0.0;         // tip width b
  double area = 0.0;             // tip area A (kPullOutTipArea on the pull-out side)
};

// The criterion the tip is shaped by: a tip with c > 0.1 and phi < 1.0e-4 rad counts as
// a stiff clay without free water (3).
int TipCriterion(int criterion, double c, double phi_radians);

// Ultimate tip load Qmax: tip resistance x A, or the estimate of soil/soil_defaults.h
// when that is below 1.0e-10.
double UltimateTipLoad(const QwTipSoil& tip);

// The Q-w curve. A driven pile on a cohesive tip needs e50 and Qmax: |e50| < 1.0e-14
// sets status 32 (error::kLoadSettlementE50Zero), |Qmax| < 1.0e-14 sets 33
// (error::kLoadSettlementCohesionZero); the curve is then all zero. Returns at once
// when status is non-zero on entry.
QwCurve BuildQwCurve(const QwTipSoil& tip, ErrorCode& status);

// Q at tip movement w: 0 at or below the first point, linear between points, the last
// segment extended beyond the last point.
double QwLoadAt(const QwCurve& curve, double w);

}  // namespace quarl
