#include "results/cap_iteration_report.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/report_format.h"

namespace quarl {

namespace {

constexpr std::string_view kWarningLead = "     ** WARNING **  ";
constexpr std::string_view kFurtherIn = "                    ";  // 15 blanks beyond the lead's 5

void PutMeasure(ReportChannel& ch, std::string_view label, double value) {
  ch.Put(label);
  PutScientific(ch, 13, 5, value);
}

void WriteIterationLine(ReportChannel& ch, int iteration, std::string_view a, double va,
                        std::string_view b, double vb, std::string_view c, double vc, bool third) {
  ch.Put("     ITERATION ");
  PutInteger(ch, 4, iteration);
  ch.Put(' ');
  PutMeasure(ch, a, va);
  PutMeasure(ch, b, vb);
  if (third) PutMeasure(ch, c, vc);
  ch.EndRecord();
}

// Appends text to out at pos; returns the new position.
int Append(std::span<char> out, int pos, std::string_view text) {
  const int n = std::min<int>(static_cast<int>(text.size()), static_cast<int>(out.size()) - pos);
  if (n > 0) std::memcpy(out.data() + pos, text.data(), static_cast<std::size_t>(n));
  return pos + std::max(n, 0);
}

void WriteLongPileWarning(ReportChannel& ch, std::string_view first, std::string_view second,
                          std::string_view third) {
  ch.PutLine("");
  ch.PutLine("");
  ch.Put(kWarningLead);
  ch.Put(first);
  ch.EndRecord();
  ch.Put(kFurtherIn);
  ch.Put(second);
  ch.EndRecord();
  ch.Put(kFurtherIn);
  ch.Put(third);
  ch.EndRecord();
}

void WriteShortPileWarning(ReportChannel& ch, std::string_view text) {
  ch.PutLine("");
  ch.PutLine("");
  ch.Put(kWarningLead);
  ch.Put(text);
  ch.EndRecord();
}

}  // namespace

void WriteGlobalIterationsHeading(ReportChannel& runtime) {
  runtime.PutLine("");
  runtime.PutLine("     GLOBAL ITERATIONS");
}

void WriteLoadStepLine(ReportChannel& runtime, int step, double tcur, double dtcur) {
  runtime.Put("     STEP ");
  PutInteger(runtime, 5, step);
  runtime.Put(", TCUR ");
  PutFixed(runtime, 10, 4, tcur);
  runtime.Put(", DTCUR ");
  PutFixed(runtime, 10, 4, dtcur);
  runtime.EndRecord();
}

void WriteIterationLines(ReportChannel& runtime, int iteration, const CapConvergenceMeasures& m,
                         bool alternative_tolerances) {
  WriteIterationLine(runtime, iteration, "- ErrDsp ", m.err_dsp, ", IncDsp ", m.inc_dsp, ", TotDsp ",
                     m.tot_dsp, true);
  WriteIterationLine(runtime, iteration, "- ErrRot ", m.err_rot, ", IncRot ", m.inc_rot, ", TotRot ",
                     m.tot_rot, true);
  if (alternative_tolerances) {
    WriteIterationLine(runtime, iteration, "- MaxDsp ", m.max_dsp, ", MaxRot ", m.max_rot, "", 0.0, false);
  }
}

void WriteCapStatusLine(ReportChannel& status, int code, double load_percent) {
  switch (code) {
    case kCapStatusCompleted:
      status.PutLine("    1 ANALYSIS COMPLETED");
      break;
    case kCapStatusPartialLoad:
      status.Put("    2 SOLUTION AT ");
      PutFixed(status, 8, 2, load_percent);
      status.Put(" % OF THE TOTAL LOAD");
      status.EndRecord();
      break;
    case kCapStatusNoCapConvergence:
      status.PutLine("    3 NO CONVERGENCE ON PILE CAP");
      break;
    case kCapStatusNoPileConvergence:
      status.PutLine("    6 NO CONVERGENCE ON PILES   ");
      break;
    case kCapStatusSingular:
      status.PutLine("    7 SINGULAR STIFFNESS MATRIX ");
      break;
    default:
      break;
  }
}

void WriteIterationWarning(ReportChannel& ch, std::string_view text) {
  ch.PutLine("");
  ch.PutLine("");
  ch.Put(kWarningLead);
  ch.Put(text);
  ch.EndRecord();
  ch.PutLine("");
}

void WriteGiveUpWarning(ReportChannel& ch, std::int32_t pile_status, int max_iterations) {
  if (pile_status == 1) {
    WriteIterationWarning(ch, "NO CLOSURE ON LATERAL PILE ANALYSIS    ");
  } else if (pile_status == 5) {
    WriteIterationWarning(ch, "P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)");
  } else if (pile_status != 2) {
    ch.PutLine("");
    ch.PutLine("");
    ch.Put(kWarningLead);
    ch.Put("PILE CAP DISPL DOES NOT CONVERGE AFTER,");
    PutInteger(ch, 5, max_iterations);
    ch.Put("ITERATIONS");
    ch.EndRecord();
    ch.PutLine("");
  }
}

void WriteSingularWarning(ReportChannel& results, ReportChannel& runtime) {
  results.Put(kWarningLead);
  results.Put("DETERMINANT OF STIFFNESS MATRIX IS ZERO");
  results.EndRecord();
  runtime.PutLine("");
  runtime.PutLine("");
  runtime.Put(kWarningLead);
  runtime.Put("DETERMINANT OF STIFFNESS MATRIX IS ZERO");
  runtime.EndRecord();
}

void WriteSingularCause(ReportChannel& ch, std::span<const int> bearing, std::span<const int> pull_out) {
  if (bearing.empty() && pull_out.empty()) return;
  constexpr int kIndent = 20;
  constexpr std::size_t kGroupsPerLine = 10;
  ch.Put(std::string(kIndent, ' '));
  ch.Put("CAUSE: AXIAL DISPLACEMENT BEYOND THE LOAD-SETTLEMENT CURVE");
  ch.EndRecord();
  const auto list = [&](std::string_view title, std::span<const int> groups) {
    if (groups.empty()) return;
    ch.Put(std::string(kIndent, ' '));
    ch.Put(title);
    ch.EndRecord();
    for (std::size_t k = 0; k < groups.size(); k += kGroupsPerLine) {
      ch.Put(std::string(kIndent, ' '));
      for (std::size_t j = k; j < groups.size() && j < k + kGroupsPerLine; ++j) PutInteger(ch, 5, groups[j]);
      ch.EndRecord();
    }
  };
  list("IN BEARING, PILE GROUPS:", bearing);
  list("IN PULL OUT, PILE GROUPS:", pull_out);
}

bool WritePileWarningSummary(ReportChannel& results, ReportChannel& runtime, int bearing,
                             int pullout, int torsion, int curve_limit_option, bool plane) {
  const bool maximum = curve_limit_option == 1;
  if (bearing > 0) {
    if (plane) {
      WriteLongPileWarning(results, "SOME PILES, MAY FAIL IN BEARING!",
                           "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                           "MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE");
      WriteShortPileWarning(runtime, maximum ? "SOME PILES REACHED MAXIMUM IN BEARING!"
                                             : "SOME PILES, MAY FAIL IN BEARING!");
    } else {
      WriteLongPileWarning(results, "SOME PILES MAY FAIL IN BEARING!",
                           "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
                           "MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE");
      WriteShortPileWarning(runtime, maximum ? "SOME PILES REACHED MAXIMUM IN BEARING!"
                                             : "SOME PILES MAY FAIL IN BEARING!");
    }
  }
  if (pullout > 0) {
    if (plane) {
      WriteLongPileWarning(results, "SOME PILES, MAY FAIL IN PULL OUT!",
                           "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                           "MINIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE");
      WriteShortPileWarning(runtime, maximum ? "SOME PILES REACHED MAXIMUM IN PULL OUT!"
                                             : "SOME PILES, MAY FAIL IN PULL OUT!");
    } else {
      WriteLongPileWarning(results, "SOME PILES MAY FAIL IN PULL OUT!",
                           "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
                           "MINIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE");
      WriteShortPileWarning(runtime, maximum ? "SOME PILES REACHED MAXIMUM IN PULL OUT!"
                                             : "SOME PILES MAY FAIL IN PULL OUT!");
    }
  }
  if (torsion > 0 && !plane) {
    WriteLongPileWarning(results, "SOME PILES MAY FAIL IN TORSION!",
                         "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
                         "THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE");
    WriteShortPileWarning(runtime, maximum ? "SOME PILES REACHED MAXIMUM IN TORSION!"
                                           : "SOME PILES MAY FAIL IN TORSION!");
  }
  return bearing > 0 || pullout > 0 || (torsion > 0 && !plane);
}

void WritePartialLoadWarning(ReportChannel& ch, double load_percent) {
  ch.Put(kWarningLead);
  ch.Put("  QUARL COULD NOT GET SOLUTION FOR 100% OF THE LOAD");
  ch.EndRecord();
  ch.Put(kFurtherIn);
  ch.Put("  RESULTS ARE FOR ");
  PutFixed(ch, 8, 2, load_percent);
  ch.Put("% OF THE TOTAL LOAD");
  ch.EndRecord();
}

int FormatCapProgressLine(std::span<char> out, bool is_combination, int number, int count,
                          int threads, int processors, int step, double tcur, int iteration) {
  std::array<char, kMaxFieldWidth> f{};
  const auto field = [&](int n) { return std::string_view(f.data(), static_cast<std::size_t>(n)); };
  int pos = Append(out, 0, is_combination ? "- ANALYSIS FOR LOAD COMB " : "- ANALYSIS FOR LOAD CASE ");
  pos = Append(out, pos, field(FormatInteger(f, 3, number)));
  pos = Append(out, pos, "/");
  pos = Append(out, pos, field(FormatInteger(f, 3, count)));
  pos = Append(out, pos, ", THREADS ");
  pos = Append(out, pos, field(FormatInteger(f, 3, threads)));
  pos = Append(out, pos, "/");
  pos = Append(out, pos, field(FormatInteger(f, 3, processors)));
  pos = Append(out, pos, ", STEP ");
  pos = Append(out, pos, field(FormatInteger(f, 4, step)));
  pos = Append(out, pos, ", TCUR ");
  pos = Append(out, pos, field(FormatFixed(f, 7, 4, tcur)));
  pos = Append(out, pos, ", ITER ");
  pos = Append(out, pos, field(FormatInteger(f, 4, iteration)));
  return pos;
}

}  // namespace quarl
