#include "results/plate_report_writer.h"

#include <array>
#include <limits>
#include <string>

#include "core/report_format.h"

namespace quarl {

namespace {

constexpr std::array<const char*, 8> kStressLabels = {"SIGMA_XX", "SIGMA_YY", "SIGMA_XY", "X-MOMENT",
                                                      "Y-MOMENT", "XY-MOMENT", "XZ-S,FORCE", "YZ-S,FORCE"};

void NodalTable(ReportChannel& ch, const char* title, const std::array<const char*, 7>& labels,
                const Eigen::VectorXd& v) {
  ch.EndRecord();
  ch.PutLine(std::string("     ") + title);
  ch.EndRecord();
  PutText(ch, 10, labels[0]);
  for (int i = 1; i < 7; ++i) PutText(ch, 14, labels[static_cast<std::size_t>(i)]);
  ch.EndRecord();
  const auto nodes = static_cast<int>(v.size() / kPlateDofs);
  for (int n = 0; n < nodes; ++n) {
    PutInteger(ch, 10, n + 1);
    for (int q = 0; q < kPlateDofs; ++q) PutScientific(ch, 14, 6, v(n * kPlateDofs + q));
    ch.EndRecord();
  }
}

void StressLabels(ReportChannel& ch, int lead) {
  ch.Put(std::string(static_cast<std::size_t>(lead), ' '));
  for (const char* l : kStressLabels) PutText(ch, 13, l);
  ch.EndRecord();
}

// The extreme of each resultant over all Gauss points: value, element, point.
void ExtremeTable(ReportChannel& ch, const char* title, const std::vector<PlateGaussStress>& g, bool maximum) {
  std::array<double, 8> value{};
  std::array<int, 8> element{}, point{};
  value.fill(maximum ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
  for (const PlateGaussStress& s : g) {
    for (int q = 0; q < 8; ++q) {
      const bool better = maximum ? s.values[q] > value[q] : s.values[q] < value[q];
      if (better) {
        value[q] = s.values[q];
        element[q] = s.element;
        point[q] = s.point;
      }
    }
  }
  ch.EndRecord();
  ch.PutLine(std::string(10, ' ') + title);
  StressLabels(ch, 6);
  ch.Put("STRESS");
  for (double v : value) PutScientific(ch, 13, 5, g.empty() ? 0.0 : v);
  ch.EndRecord();
  ch.Put("ELEM. ");
  for (int e : element) PutInteger(ch, 13, e);
  ch.EndRecord();
  ch.Put("IP    ");
  for (int p : point) PutInteger(ch, 13, p);
  ch.EndRecord();
}

}  // namespace

PlateReportWriter::PlateReportWriter(ReportChannel& output, ReportChannel& step_data, ReportChannel& log,
                                     ReportChannel& runtime)
    : output_(output), step_data_(step_data), log_(log), runtime_(runtime) {}

void PlateReportWriter::FrontWidth(int max_front) {
  output_.EndRecord();
  output_.EndRecord();
  output_.Put(" MAXIMUM FRONTWIDTH ENCOUNTERED =");
  PutInteger(output_, 5, max_front);
  output_.EndRecord();
}

void PlateReportWriter::StepStart(int step, double tcur, double dt) {
  for (ReportChannel* ch : {&log_, trace_}) {
    if (ch == nullptr) continue;
    ch->EndRecord();
    ch->Put("STEP ");
    PutInteger(*ch, 5, step);
    ch->Put("   TCUR   =");
    PutFixed(*ch, 10, 4, tcur);
    ch->Put("  DT = ");
    PutFixed(*ch, 10, 4, dt);
    ch->EndRecord();
  }
}

namespace {

// One trace listing: its heading, then per node its number (I5) and six values (E14.6).
// The values are a + b, or a alone when b is null (summed here, so that the run hands
// over its own vectors and nothing is allocated per iteration).
void PutDisplacementListing(ReportChannel& ch, const char* heading, const Eigen::VectorXd& a,
                            const Eigen::VectorXd* b) {
  ch.PutLine(heading);
  const auto nodes = static_cast<Eigen::Index>(a.size() / kPlateDofs);
  for (Eigen::Index n = 0; n < nodes; ++n) {
    PutInteger(ch, 5, static_cast<long long>(n + 1));
    for (Eigen::Index q = 0; q < kPlateDofs; ++q) {
      const Eigen::Index k = n * kPlateDofs + q;
      PutScientific(ch, 14, 6, b != nullptr ? a(k) + (*b)(k) : a(k));
    }
    ch.EndRecord();
  }
}

}  // namespace

void PlateReportWriter::IterationDisplacements(int step, int iteration, const Eigen::VectorXd& increment,
                                               const Eigen::VectorXd& total_before) {
  if (trace_ == nullptr) return;
  trace_->Put("ITER = ");
  PutInteger(*trace_, 5, iteration);
  PutInteger(*trace_, 5, step);
  trace_->EndRecord();
  PutDisplacementListing(*trace_, "DSDIS", increment, nullptr);
  PutDisplacementListing(*trace_, "TSDIS", total_before, nullptr);
  PutDisplacementListing(*trace_, "ASDIS + TSDIS", total_before, &increment);
}

void PlateReportWriter::Iteration(const PlateIterationLine& l) {
  for (ReportChannel* ch : {&log_, trace_}) {
    if (ch == nullptr) continue;
    ch->Put("ITER =");
    PutInteger(*ch, 5, l.iteration);
    ch->Put(" ERR1 =");
    PutScientific(*ch, 11, 4, l.err1);
    ch->Put(" D = ");
    PutScientific(*ch, 11, 4, l.d);
    ch->Put(" U =");
    PutScientific(*ch, 11, 4, l.u);
    ch->Put(" RHS = ");
    PutScientific(*ch, 11, 4, l.rhs);
    ch->EndRecord();
    ch->Put(std::string(11, ' '));
    ch->Put(" ERR2 =");
    PutScientific(*ch, 11, 4, l.err2);
    ch->Put(" R = ");
    PutScientific(*ch, 11, 4, l.r);
    ch->Put(" RU=");
    PutScientific(*ch, 11, 4, l.ru);
    ch->Put(" RRHS= ");
    PutScientific(*ch, 11, 4, l.rrhs);
    ch->EndRecord();
  }
}

void PlateReportWriter::PileHeads(std::span<const PlateRow> heads) {
  if (trace_ == nullptr) return;
  for (const PlateRow& h : heads) {
    trace_->Put("DDD  ");
    for (double v : h) PutScientific(*trace_, 14, 6, v);
    trace_->EndRecord();
  }
}

void PlateReportWriter::StepConverged(const PlateStepResults& r) {
  output_.EndRecord();
  output_.Put("   STEP =");
  PutInteger(output_, 5, r.step);
  output_.Put("   TIME =");
  PutFixed(output_, 10, 4, r.tcur);
  output_.EndRecord();
  NodalTable(output_, "DISPLACEMENTS", {"NODE", "X-DISP", "Y-DISP", "Z-DISP", "XZ-ROT.", "YZ-ROT.", "Z-ROT"},
             r.displacement);
  NodalTable(output_, "REACTIONS", {"NODE", "X-FORCE", "Y-FORCE", "Z-FORCE", "XZ-MOMENT", "YZ-MOMENT", "Z-MOMENT"},
             r.reactions);
  output_.EndRecord();
  output_.PutLine(std::string(10, ' ') + "STRESSES");
  output_.EndRecord();
  int element = 0;
  for (const PlateGaussStress& g : r.gauss) {
    if (g.element != element) {
      element = g.element;
      output_.Put("      ELEMENT NO.=");
      PutInteger(output_, 5, element);
      output_.EndRecord();
      output_.Put(" G,P.");
      PutText(output_, 10, "X-COORD.");
      PutText(output_, 10, "Y-COORD.");
      for (const char* l : kStressLabels) PutText(output_, 13, l);
      output_.EndRecord();
    }
    PutInteger(output_, 5, g.point);
    PutFixed(output_, 10, 4, g.x);
    PutFixed(output_, 10, 4, g.y);
    for (double v : g.values) PutScientific(output_, 13, 5, v);
    output_.EndRecord();
  }
  ExtremeTable(output_, "MAXIMUM STRESSES", r.gauss, true);
  ExtremeTable(output_, "MINIMUM STRESSES", r.gauss, false);

  if (!step_data_started_) {
    step_data_.PutLine("STEP_DATA");
    step_data_.PutLine("14");
    step_data_.PutLine("UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
    step_data_started_ = true;
  }
  step_data_.Put("STEP");
  PutInteger(step_data_, 8, r.step);
  step_data_.EndRecord();
  for (std::size_t n = 0; n < r.nodal.size(); ++n) {
    PutInteger(step_data_, 5, static_cast<long long>(n + 1));
    for (int q = 0; q < kPlateDofs; ++q) PutScientific(step_data_, 12, 4, r.displacement(static_cast<Eigen::Index>(n * kPlateDofs + q)));
    for (double v : r.nodal[n]) PutScientific(step_data_, 12, 4, v);
    step_data_.EndRecord();
  }
}

void PlateReportWriter::IncrementBelowMinimum() {
  const char* text = "error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
  log_.PutLine(text);
  runtime_.PutLine(std::string(" ") + text);
}

void PlateReportWriter::ZeroArea(int element) {
  for (ReportChannel* ch : {&output_, &runtime_}) {
    ch->EndRecord();
    ch->EndRecord();
    ch->PutLine(" PROGRAM HALTED IN SUBROUTINE JACOB2");
    ch->PutLine(std::string(11, ' ') + " ZERO OR NEGATIVE AREA");
    ch->Put(std::string(10, ' ') + " ELEMENT NUMBER ");
    PutInteger(*ch, 5, element);
    ch->EndRecord();
  }
}

void PlateReportWriter::ZeroPivot(int freedom, double value) {
  for (ReportChannel* ch : {&output_, &runtime_}) {
    ch->Put("    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ");
    PutInteger(*ch, 4, freedom);
    ch->Put(" OF VALUE ");
    PutScientific(*ch, 17, 6, value);
    ch->EndRecord();
  }
}

void PlateReportWriter::Finish() { step_data_.PutLine("END_STEP_DATA"); }

}  // namespace quarl
