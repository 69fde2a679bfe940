#include "results/stiffness_estimation_report.h"

#include <string>

#include "core/report_format.h"

namespace quarl {

namespace {

constexpr int kDofs = 6;

std::string RightAligned(std::string_view text, std::size_t width) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), ' ').append(text);
}

void FactorLine(ReportChannel& ch, std::string_view before, int p, double f) {
  ch.Put(before);
  ch.Put("   N:");
  PutInteger(ch, 5, p);
  ch.Put("  FACTOR :");
  PutFixed(ch, 10, 4, f);
  ch.EndRecord();
}

// "    DOF" and the DOF numbers, 15 columns each.
void DofHeader(ReportChannel& ch) {
  ch.Put("    DOF");
  for (int i = 1; i <= kDofs; ++i) {
    PutInteger(ch, 11, i);
    ch.Put("    ");
  }
  ch.EndRecord();
}

void MatrixRows(ReportChannel& ch, const Units& units, const Matrix6& k) {
  for (int i = 0; i < kDofs; ++i) {
    WriteBlanks(ch, 2);
    WriteInteger(ch, 5, i + 1);
    for (int j = 0; j < kDofs; ++j) WriteNumber(ch, 15, 5, ForceForOutput(units, At(k, i, j)));
    EndLine(ch);
  }
}

void GraphicsMatrix(ReportChannel& g, const Matrix6& k) {
  WriteBlanks(g, 12);
  WriteBlanks(g, 2);
  for (int i = 0; i < kDofs; ++i) {
    WriteNumber(g, 18, 8, At(k, i, i));
    WriteBlanks(g, 4);
  }
  EndLine(g);
  for (int i = 0; i < kDofs; ++i) {
    g.Put("     ");
    PutInteger(g, 5, i + 1);
    g.Put("  ");
    WriteBlanks(g, 2);
    for (int j = 0; j < kDofs; ++j) {
      WriteNumber(g, 18, 8, At(k, i, j));
      WriteBlanks(g, 4);
    }
    EndLine(g);
  }
}

void NoConvergence(ReportChannel& ch, int level) {
  ch.Put("     ");
  PutInteger(ch, 5, level);
  ch.Put("     NO CONVERGENCE ON PILE CAP");
  ch.EndRecord();
}

}  // namespace

void WriteDofLevelTables(const StiffnessReportChannels& out, const Units& units, const UnitLabels& labels,
                         int p, const FlexibilityRecords& records) {
  ReportChannel& r = *out.results;
  ReportChannel& s = *out.summary;
  ReportChannel& g = *out.graphics;
  const bool force = p <= 3;
  // Applied load and displacements.
  r.EndRecord();
  r.Put("         N");
  if (force) {
    r.Put("     FORCE,");
    r.Put(labels.force_out4.substr(0, 3));
  } else {
    r.Put("  MOMENT,");
    r.Put(labels.force_out3);
    r.Put(labels.dash);
    r.Put(labels.len_int2);
  }
  r.EndRecord();
  r.Put("          ");
  for (std::string_view d : {"DISP X,", "DISP Y,", "DISP Z,"}) {
    r.Put("     ");
    r.Put(d);
    r.Put(labels.len_int2);
    r.Put(" ");
  }
  for (std::string_view d : {"ROT X,", "ROT Y,", "ROT Z,"}) {
    r.Put("     ");
    r.Put(d);
    r.Put(labels.rad);
    r.Put(" ");
  }
  r.EndRecord();
  for (int j = 0; j < records.levels; ++j) {
    const FlexibilityRecord& rec = records.at(p - 1, j);
    const int step = rec.converged ? rec.level : -rec.level;
    if (rec.converged) {
      WriteBlanks(r, 5);
      WriteInteger(r, 5, step);
      WriteNumber(r, 15, 5, ForceForOutput(units, rec.applied));
      EndLine(r);
      WriteBlanks(r, 10);
      for (int i = 0; i < kDofs; ++i) WriteNumber(r, 15, 5, rec.displacement[static_cast<std::size_t>(i)]);
      EndLine(r);
    } else {
      NoConvergence(r, rec.level);
    }
    g.Put("     ");
    PutInteger(g, 5, step);
    g.Put("  ");
    WriteBlanks(g, 2);
    const double applied = rec.converged ? rec.applied : 0.0;
    WriteNumber(g, 18, 8, applied);
    WriteBlanks(g, 4);
    WriteNumber(g, 18, 8, rec.displacement[static_cast<std::size_t>(p - 1)]);
    WriteBlanks(g, 4);
    for (int i = 0; i < kDofs; ++i) {
      WriteNumber(g, 18, 8, rec.displacement[static_cast<std::size_t>(i)]);
      WriteBlanks(g, 4);
    }
    EndLine(g);
  }
  // Flexibility coefficients.
  for (ReportChannel* ch : {&r, &s}) {
    ch->EndRecord();
    ch->Put("         N");
    for (int i = 1; i <= kDofs; ++i) {
      ch->Put("         S");
      PutInteger(*ch, 1, i);
      PutInteger(*ch, 1, p);
      ch->Put("   ");
    }
    ch->EndRecord();
    const std::string per = force ? std::string(labels.slash) + std::string(labels.force_out3)
                                  : std::string(labels.slash) + std::string(labels.len_int2) +
                                        std::string(labels.dash) + std::string(labels.force_out3);
    ch->Put("          ");
    for (int i = 0; i < kDofs; ++i) {
      const std::string_view unit = i < 3 ? labels.len_int2 : labels.rad;
      ch->Put(RightAligned(std::string(unit) + per, 15));
    }
    ch->EndRecord();
    for (int j = 0; j < records.levels; ++j) {
      const FlexibilityRecord& rec = records.at(p - 1, j);
      if (!rec.converged) {
        NoConvergence(*ch, rec.level);
        continue;
      }
      WriteBlanks(*ch, 5);
      WriteInteger(*ch, 5, rec.level);
      for (int i = 0; i < kDofs; ++i) WriteNumber(*ch, 15, 5, ForceFromOutput(units, rec.flexibility[static_cast<std::size_t>(i)]));
      EndLine(*ch);
    }
  }
}

void WriteFlexibilityStiffness(const StiffnessReportChannels& out, const Units& units,
                               const UnitLabels& /*labels*/, const FlexibilityRecords& records,
                               std::span<const double> levels, bool diagonal_only) {
  ReportChannel& r = *out.results;
  ReportChannel& s = *out.summary;
  ReportChannel& g = *out.graphics;
  for (ReportChannel* ch : {&r, &s}) {
    ch->EndRecord();
    ch->EndRecord();
    ch->PutLine("     * PILE CAP STIFFNESS ESTIMATION *");
  }
  g.PutLine("     * PILE CAP STIFFNESS ESTIMATION *");
  const bool thousands = ForceForOutput(units, 1.0) < static_cast<double>(0.1f);
  for (int j = 0; j < records.levels; ++j) {
    const LevelStiffness ls = StiffnessOfLevel(records, j, diagonal_only, thousands);
    for (ReportChannel* ch : {&r, &s}) {
      ch->EndRecord();
      FactorLine(*ch, "    ", j + 1, levels[static_cast<std::size_t>(j)]);
    }
    FactorLine(g, "    ", j + 1, levels[static_cast<std::size_t>(j)]);
    if (ls.singular) {
      // No stiffness exists: the flexibility matrix itself, so that the user sees why.
      for (ReportChannel* ch : {&r, &s}) {
        ch->EndRecord();
        ch->PutLine("     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX");
        ch->PutLine("     FLEXIBILITY MATRIX (INTERNAL UNITS):");
        DofHeader(*ch);
        for (int i = 0; i < kDofs; ++i) {
          WriteBlanks(*ch, 2);
          WriteInteger(*ch, 5, i + 1);
          for (int c = 0; c < kDofs; ++c) WriteNumber(*ch, 15, 5, At(ls.flexibility, i, c));
          EndLine(*ch);
        }
      }
      GraphicsMatrix(g, ls.flexibility);
      continue;
    }
    GraphicsMatrix(g, ls.stiffness);
    for (ReportChannel* ch : {&r, &s}) {
      if (diagonal_only) {
        ch->Put("       ");
        for (int i = 1; i <= kDofs; ++i) {
          ch->Put("         K");
          PutInteger(*ch, 1, i);
          PutInteger(*ch, 1, i);
          ch->Put("   ");
        }
        ch->EndRecord();
        for (int i = 0; i < kDofs; ++i) {
          WriteBlanks(*ch, i == 0 ? 7 : 0);
          WriteNumber(*ch, 15, 5, ForceForOutput(units, At(ls.stiffness, i, i)));
        }
        EndLine(*ch);
      } else {
        DofHeader(*ch);
        MatrixRows(*ch, units, ls.stiffness);
      }
    }
    std::string names;
    int count = 0;
    for (int k = 0; k < kDofs; ++k) {
      if (!ls.not_estimated[static_cast<std::size_t>(k)]) continue;
      if (count > 0) names += ", ";
      names += "K" + std::to_string(k + 1) + std::to_string(k + 1);
      ++count;
    }
    if (count == 0) continue;
    names += "  ";
    for (ReportChannel* ch : {&s, &r}) {
      ch->EndRecord();
      ch->PutLine("     WARNING : STIFFNESS VALUES FOR COMPONENT(S): " + names);
      ch->PutLine("     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO");
      ch->PutLine("     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)");
      ch->EndRecord();
    }
  }
}

void WriteCapStiffnessLevel(const StiffnessReportChannels& out, const Units& units, const UnitLabels& labels,
                            int p, double f, const TargetLine& target, const Vector6& load,
                            const Vector6& displacement, const Matrix6& k) {
  ReportChannel& r = *out.results;
  ReportChannel& s = *out.summary;
  ReportChannel& g = *out.graphics;
  s.EndRecord();
  FactorLine(s, "    ", p, f);
  FactorLine(g, "        1", p, f);
  if (target.active) {
    static constexpr std::string_view kDofText[] = {"  DISPLACEMENT X,", "  DISPLACEMENT Y,",
                                                    "  DISPLACEMENT Z,", "      ROTATION X,",
                                                    "      ROTATION Y,", "      ROTATION Z,"};
    const int d = target.dof >= 1 && target.dof <= 6 ? target.dof : 1;
    const bool length = d <= 3;
    for (ReportChannel* ch : {&r, &s}) {
      ch->Put("     ");
      ch->Put(kDofText[d - 1]);
      ch->Put("  TARGET =");
      WriteNumber(*ch, 13, 5, target.target);
      if (length) {
        ch->Put(" ");
        ch->Put(labels.len_int2);
      }
      ch->Put(" , COMPUTED =");
      WriteNumber(*ch, 13, 5, target.computed);
      if (length) {
        ch->Put(" ");
        ch->Put(labels.len_int2);
      }
      EndLine(*ch);
    }
  }
  g.PutLine("       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  WriteBlanks(g, 7);
  for (double x : load) {
    WriteNumber(g, 18, 8, x);
    WriteBlanks(g, 5);
  }
  EndLine(g);
  g.PutLine("       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  WriteBlanks(g, 7);
  for (double x : displacement) {
    WriteNumber(g, 18, 8, x);
    WriteBlanks(g, 5);
  }
  EndLine(g);
  for (ReportChannel* ch : {&r, &s}) {
    ch->Put("   LOAD");
    for (double x : load) WriteNumber(*ch, 15, 5, ForceForOutput(units, x));
    EndLine(*ch);
    ch->Put("   DISP");
    for (double x : displacement) WriteNumber(*ch, 15, 5, x);
    EndLine(*ch);
  }
  r.EndRecord();
  r.PutLine("          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  s.EndRecord();
  s.PutLine("          * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (ReportChannel* ch : {&r, &s}) {
    DofHeader(*ch);
    MatrixRows(*ch, units, k);
  }
  GraphicsMatrix(g, k);
}

}  // namespace quarl
