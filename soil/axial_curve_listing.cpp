#include "soil/axial_curve_listing.h"

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/report_format.h"

namespace quarl {

namespace {

std::string InParentheses(std::string_view a, std::string_view b = {}, std::string_view c = {},
                          std::string_view d = {}) {
  std::string s(1, '(');
  bool leading = true;
  for (std::string_view part : {a, b, c, d}) {
    for (char ch : part) {
      if (leading && ch == ' ') continue;  // the labels are right-aligned cells
      leading = false;
      s.push_back(ch);
    }
  }
  s.push_back(')');
  return s;
}

std::string StressUnit(const UnitLabels& l) {
  return InParentheses(l.force3, l.slash, l.len_int2, "**2");
}
std::string LengthUnit(const UnitLabels& l) { return InParentheses(l.len_int3); }
std::string ForceUnit(const UnitLabels& l) { return InParentheses(l.force3); }
std::string MomentUnit(const UnitLabels& l) { return InParentheses(l.force3, l.dash, l.len_int2); }

constexpr std::string_view kWarningHead = "\n                             **** WARNING ****\n";

}  // namespace

void WriteHeadCurveTipWarning(const WarningSink& sink, ErrorCode code) {
  std::string_view text;
  switch (code) {
    case error::kLoadSettlementE50Zero:
      text = "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE";
      break;
    case error::kLoadSettlementCohesionZero:
      text = "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE";
      break;
    case error::kTorqueE50Zero:
      text = "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE";
      break;
    case error::kTorqueCohesionZero:
      text = "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE";
      break;
    default:
      return;
  }
  std::string lines(kWarningHead);
  lines += "     ";
  lines += text;
  lines += '\n';
  sink.Write(lines);
}

void WriteZeroTorsionalRigidity(const WarningSink& sink) {
  sink.Write("\n\n       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO\n\n\n");
}

void WriteSideTransferCurves(ReportChannel& ch, const UnitLabels& labels, int property,
                             std::span<const double> node_depth,
                             std::span<const TzCurve> curves, bool torsion, double radius) {
  assert(node_depth.size() == curves.size());
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put(torsion ? "T-q CURVES, PILE PROPERTY:" : "T-Z CURVES, PILE PROPERTY:");
  PutInteger(ch, 5, property);
  ch.EndRecord();
  ch.PutLine("");
  // Heading: CURVE (5), N. POINTS (11), DEPTH, T Value, Z/q Value (16 each).
  PutText(ch, 5, "CURVE");
  PutText(ch, 11, "N. POINTS");
  PutText(ch, 16, "DEPTH");
  PutText(ch, 16, "T Value");
  PutText(ch, 16, torsion ? "q Value" : "Z Value");
  ch.EndRecord();
  WriteBlanks(ch, 16);
  PutText(ch, 16, LengthUnit(labels));
  PutText(ch, 16, StressUnit(labels));
  PutText(ch, 16, torsion ? std::string("(RAD)") : LengthUnit(labels));
  ch.EndRecord();
  const double divisor = torsion && radius > 0.0 ? radius : 1.0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    PutInteger(ch, 5, static_cast<long long>(i + 1));
    PutInteger(ch, 11, kTzPointCount);
    PutScientific(ch, 16, 4, node_depth[i]);
    ch.EndRecord();
    for (int j = 0; j < kTzPointCount; ++j) {
      const auto k = static_cast<std::size_t>(j);
      WriteBlanks(ch, 32);
      PutScientific(ch, 16, 4, curves[i].transfer[k]);
      PutScientific(ch, 16, 4, curves[i].movement[k] / divisor);
      ch.EndRecord();
    }
  }
}

void WriteQwCurve(ReportChannel& ch, const UnitLabels& labels, int property, const QwCurve& qw) {
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put("Q-W CURVE, PILE PROPERTY:");
  PutInteger(ch, 5, property);
  ch.EndRecord();
  ch.PutLine("");
  PutText(ch, 16, "Q Value");
  PutText(ch, 16, "W Value");
  ch.EndRecord();
  PutText(ch, 16, ForceUnit(labels));
  PutText(ch, 16, LengthUnit(labels));
  ch.EndRecord();
  for (int j = 0; j < kQwPointCount; ++j) {
    const auto k = static_cast<std::size_t>(j);
    PutScientific(ch, 16, 4, qw.load[k]);
    PutScientific(ch, 16, 4, qw.movement[k]);
    ch.EndRecord();
  }
}

void WriteLoadSettlementPoints(ReportChannel& ch, const UnitLabels& labels,
                               const RunPoints& points) {
  ch.PutLine("");
  WriteBlanks(ch, 5);
  ch.Put("TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT");
  WriteBlanks(ch, 8);
  ch.Put("TIP  LOAD");
  ch.EndRecord();
  PutText(ch, 14, ForceUnit(labels));
  PutText(ch, 15, LengthUnit(labels));
  PutText(ch, 17, LengthUnit(labels));
  PutText(ch, 15, ForceUnit(labels));
  ch.EndRecord();
  for (const HeadCurvePoint& p : points) {
    PutScientific(ch, 15, 7, p.top_value);
    PutScientific(ch, 15, 7, p.top_movement);
    PutScientific(ch, 15, 7, p.tip_movement);
    PutScientific(ch, 15, 7, p.tip_value);
    ch.EndRecord();
  }
}

void WriteTorqueRotationPoints(ReportChannel& ch, const UnitLabels& labels,
                               const RunPoints& points) {
  ch.PutLine("");
  WriteBlanks(ch, 8);
  ch.Put("TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT");
  WriteBlanks(ch, 9);
  ch.Put("TIP  MOM.");
  ch.EndRecord();
  PutText(ch, 17, MomentUnit(labels));
  PutText(ch, 16, "(RAD)");
  PutText(ch, 16, "(RAD)");
  PutText(ch, 16, MomentUnit(labels));
  ch.EndRecord();
  for (const HeadCurvePoint& p : points) {
    PutScientific(ch, 17, 4, p.top_value);
    PutScientific(ch, 16, 4, p.top_movement);
    PutScientific(ch, 16, 4, p.tip_movement);
    PutScientific(ch, 16, 4, p.tip_value);
    ch.EndRecord();
  }
}

void WriteLoadTransferProfiles(ReportChannel& ch, const UnitLabels& labels,
                               std::span<const double> node_x,
                               std::span<const WalkState> profiles,
                               const RunMovements& tip_movements) {
  const std::size_t block = node_x.size();
  assert(profiles.size() == block * tip_movements.size());
  for (std::size_t k = 0; k < tip_movements.size(); ++k) {
    ch.PutLine("");
    WriteBlanks(ch, 5);
    ch.Put("TIP MOVEMENT =");
    PutScientific(ch, 15, 7, tip_movements[k]);
    ch.Put(" ");
    ch.Put(LengthUnit(labels));
    ch.EndRecord();
    // Heading: N (5), DEPTH (10), AXIAL LOAD and MOVEMENT (15 each).
    ch.Put("  N  ");
    ch.Put("  DEPTH   ");
    PutText(ch, 15, "AXIAL LOAD");
    PutText(ch, 15, "MOVEMENT");
    ch.EndRecord();
    const WalkState* states = profiles.data() + k * block;
    // Segment tops in the order the walk accepted them: the node above the tip first.
    for (std::size_t i = block - 1; i-- > 0;) {
      PutInteger(ch, 5, static_cast<long long>(i + 1));
      PutFixed(ch, 10, 3, node_x[i]);
      PutScientific(ch, 15, 7, states[i].value);
      PutScientific(ch, 15, 7, states[i].movement);
      ch.EndRecord();
    }
  }
}

}  // namespace quarl
