#include "results/stiffness_estimation_report.h"

#include <string>

#include "core/report_format.h"

namespace quarl {

namespace {

constexpr int kSpace = 6;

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

// "    DOF" and the DOF numbers 1 .. n, 15 columns each.
void DofHeader(ReportChannel& ch, int n) {
  ch.Put("    DOF");
  for (int i = 1; i <= n; ++i) {
    PutInteger(ch, 11, i);
    ch.Put("    ");
  }
  ch.EndRecord();
}

void MatrixRows(ReportChannel& ch, const Units& units, const Matrix6& k, int n) {
  for (int i = 0; i < n; ++i) {
    WriteBlanks(ch, 2);
    WriteInteger(ch, 5, i + 1);
    for (int j = 0; j < n; ++j) WriteNumber(ch, 15, 5, ForceForOutput(units, At(k, i, j)));
    EndLine(ch);
  }
}

void GraphicsMatrix(ReportChannel& g, const Matrix6& k, int n) {
  WriteBlanks(g, 12);
  WriteBlanks(g, 2);
  for (int i = 0; i < n; ++i) {
    WriteNumber(g, 18, 8, At(k, i, i));
    WriteBlanks(g, 4);
  }
  EndLine(g);
  for (int i = 0; i < n; ++i) {
    g.Put("     ");
    PutInteger(g, 5, i + 1);
    g.Put("  ");
    WriteBlanks(g, 2);
    for (int j = 0; j < n; ++j) {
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

// The unit of a flexibility coefficient S(i, p): the displacement (rotation) of DOF i
// per unit load of DOF p.
std::string FlexibilityUnit(const UnitLabels& labels, bool plane, int i, int p) {
  const bool rotation = plane ? i == 3 : i >= 4;
  const bool moment = plane ? p == 3 : p >= 4;
  std::string unit(rotation ? labels.rad : labels.len_int2);
  unit += labels.slash;
  if (moment) {
    unit += labels.len_int2;
    unit += labels.dash;
  }
  unit += labels.force_out3;
  return unit;
}

// The unit of a stiffness entry K(i, j) (1-based): the force (moment) of DOF i per unit
// displacement (rotation) of DOF j; a moment per length is a force.
std::string StiffnessUnit(const UnitLabels& labels, bool plane, int i, int j) {
  const bool moment = plane ? i == 3 : i >= 4;
  const bool rotation = plane ? j == 3 : j >= 4;
  std::string unit(labels.force_out3);
  if (moment && !rotation) return unit;
  if (moment) {
    unit += labels.dash;
    unit += labels.len_int2;
  }
  unit += labels.slash;
  unit += rotation ? labels.rad : labels.len_int2;
  return unit;
}

// The unit rows of the stiffness matrices under the DOF header: 2 blanks, the row number
// (5 columns), then each unit right-aligned under its matrix column (15 columns).
void StiffnessUnitRows(ReportChannel& ch, const UnitLabels& labels, int n) {
  DofHeader(ch, n);
  for (int i = 1; i <= n; ++i) {
    WriteBlanks(ch, 2);
    WriteInteger(ch, 5, i);
    WriteBlanks(ch, 3);
    for (int j = 1; j <= n; ++j) {
      ch.Put(RightAligned(StiffnessUnit(labels, n == 3, i, j), 12));
      ch.Put("   ");
    }
    EndLine(ch);
  }
}

// The header of the diagonal stiffnesses "K" i i: space labels 15 columns apart, plane
// labels 18 (after 13 blanks).
void DiagonalHeader(ReportChannel& ch, int n) {
  const bool plane = n == 3;
  ch.Put(plane ? "             " : "       ");
  for (int i = 1; i <= n; ++i) {
    ch.Put(plane ? "       K" : "         K");
    PutInteger(ch, 1, i);
    PutInteger(ch, 1, i);
    ch.Put(plane ? "        " : "   ");
  }
  ch.EndRecord();
}

// The applied load and the displacements of DOF p in the results file: the heading, then
// two lines per converged level.
void LoadDisplacementTable(ReportChannel& r, const Units& units, const UnitLabels& labels, int p,
                           const FlexibilityRecords& records) {
  const int n = records.ndof;
  const bool plane = n == 3;
  r.EndRecord();
  if (plane) {
    r.Put("         N");
    if (p <= 2) {
      r.Put("       FORCE,");
      r.Put(labels.force_out4.substr(0, 3));
      r.Put("     ");
    } else {
      r.Put("     MOMENT,");
      r.Put(labels.force_out3);
      r.Put(labels.dash);
      r.Put(labels.len_int2);
      r.Put("   ");
    }
    r.Put("VERT. DISP,");
    r.Put(labels.len_int2);
    r.Put("    HOR. DISP Y,");
    r.Put(labels.len_int2);
    r.Put("    ROTATION Z,");
    r.Put(labels.rad);
    r.EndRecord();
  } else {
    r.Put("         N");
    if (p <= 3) {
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
  }
  for (int j = 0; j < records.levels; ++j) {
    const FlexibilityRecord& rec = records.at(p - 1, j);
    if (!rec.converged) {
      NoConvergence(r, rec.level);
      continue;
    }
    if (plane) {
      r.Put("     ");
      PutInteger(r, 5, rec.level);
      r.Put("  ");
      WriteBlanks(r, 5);
      WriteNumber(r, 14, 5, ForceForOutput(units, rec.applied));
      EndLine(r);
      WriteBlanks(r, 29);
      for (int i = 0; i < n; ++i) {
        WriteNumber(r, 14, 5, rec.displacement[static_cast<std::size_t>(i)]);
        WriteBlanks(r, 4);
      }
      EndLine(r);
    } else {
      WriteBlanks(r, 5);
      WriteInteger(r, 5, rec.level);
      WriteNumber(r, 15, 5, ForceForOutput(units, rec.applied));
      EndLine(r);
      WriteBlanks(r, 10);
      for (int i = 0; i < n; ++i) WriteNumber(r, 15, 5, rec.displacement[static_cast<std::size_t>(i)]);
      EndLine(r);
    }
  }
}

// The flexibility coefficients of DOF p (results or summary file).
void FlexibilityTable(ReportChannel& ch, const Units& units, const UnitLabels& labels, int p,
                      const FlexibilityRecords& records) {
  const int n = records.ndof;
  const bool plane = n == 3;
  // Plane columns are 18 wide (14 for the number and 4 blanks), space columns 15.
  ch.EndRecord();
  ch.Put("         N");
  for (int i = 1; i <= n; ++i) {
    ch.Put("         S");
    PutInteger(ch, 1, i);
    PutInteger(ch, 1, p);
    ch.Put(plane ? "      " : "   ");
  }
  ch.EndRecord();
  if (plane) {
    WriteBlanks(ch, 17);
    for (int i = 1; i <= n; ++i) {
      ch.Put(RightAligned(FlexibilityUnit(labels, true, i, p), 14));
      WriteBlanks(ch, 4);
    }
    EndLine(ch);
  } else {
    ch.Put("          ");
    for (int i = 1; i <= n; ++i) ch.Put(RightAligned(FlexibilityUnit(labels, false, i, p), 15));
    ch.EndRecord();
  }
  for (int j = 0; j < records.levels; ++j) {
    const FlexibilityRecord& rec = records.at(p - 1, j);
    if (!rec.converged) {
      NoConvergence(ch, rec.level);
      continue;
    }
    if (plane) {
      ch.Put("     ");
      PutInteger(ch, 5, rec.level);
      ch.Put("  ");
      WriteBlanks(ch, 5);
    } else {
      WriteBlanks(ch, 5);
      WriteInteger(ch, 5, rec.level);
    }
    for (int i = 0; i < n; ++i) {
      WriteNumber(ch, plane ? 14 : 15, 5, ForceFromOutput(units, rec.flexibility[static_cast<std::size_t>(i)]));
      if (plane) WriteBlanks(ch, 4);
    }
    EndLine(ch);
  }
}

}  // namespace

void WriteDofLevelTables(const StiffnessReportChannels& out, const Units& units, const UnitLabels& labels,
                         int p, const FlexibilityRecords& records) {
  ReportChannel& g = *out.graphics;
  const int n = records.ndof;
  LoadDisplacementTable(*out.results, units, labels, p, records);
  for (int j = 0; j < records.levels; ++j) {
    const FlexibilityRecord& rec = records.at(p - 1, j);
    g.Put("     ");
    PutInteger(g, 5, rec.converged ? rec.level : -rec.level);
    g.Put("  ");
    WriteBlanks(g, 2);
    WriteNumber(g, 18, 8, rec.converged ? rec.applied : 0.0);
    WriteBlanks(g, 4);
    WriteNumber(g, 18, 8, rec.displacement[static_cast<std::size_t>(p - 1)]);
    WriteBlanks(g, 4);
    for (int i = 0; i < n; ++i) {
      WriteNumber(g, 18, 8, rec.displacement[static_cast<std::size_t>(i)]);
      WriteBlanks(g, 4);
    }
    EndLine(g);
  }
  FlexibilityTable(*out.results, units, labels, p, records);
  FlexibilityTable(*out.summary, units, labels, p, records);
}

void WriteFlexibilityStiffness(const StiffnessReportChannels& out, const Units& units,
                               const UnitLabels& labels, const FlexibilityRecords& records,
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
  const int n = records.ndof;
  const bool plane = n == 3;
  // The units of the matrices (or of the diagonal), results then summary.
  for (ReportChannel* ch : {&r, &s}) {
    ch->EndRecord();
    ch->PutLine("    UNITS");
    if (!diagonal_only) {
      StiffnessUnitRows(*ch, labels, n);
      continue;
    }
    DiagonalHeader(*ch, n);
    WriteBlanks(*ch, 7);
    for (int i = 1; i <= n; ++i) ch->Put(RightAligned(StiffnessUnit(labels, plane, i, i), 15));
    EndLine(*ch);
  }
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
        DofHeader(*ch, n);
        for (int i = 0; i < n; ++i) {
          WriteBlanks(*ch, 2);
          WriteInteger(*ch, 5, i + 1);
          for (int c = 0; c < n; ++c) WriteNumber(*ch, 15, 5, At(ls.flexibility, i, c));
          EndLine(*ch);
        }
      }
      GraphicsMatrix(g, ls.flexibility, n);
      continue;
    }
    GraphicsMatrix(g, ls.stiffness, n);
    for (ReportChannel* ch : {&r, &s}) {
      if (diagonal_only) {
        DiagonalHeader(*ch, n);
        for (int i = 0; i < n; ++i) {
          WriteBlanks(*ch, i == 0 ? 7 : 0);
          WriteNumber(*ch, 15, 5, ForceForOutput(units, At(ls.stiffness, i, i)));
        }
        EndLine(*ch);
      } else {
        DofHeader(*ch, n);
        MatrixRows(*ch, units, ls.stiffness, n);
      }
    }
    std::string names;
    int count = 0;
    for (int k = 0; k < n; ++k) {
      if (!ls.not_estimated[static_cast<std::size_t>(k)]) continue;
      if (count > 0) names += ", ";
      const std::string index = std::to_string(k + 1);
      names += 'K';  // appended piece by piece ("K" + a temporary draws a false -Wrestrict)
      names += index;
      names += index;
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

void WriteStiffnessUnits(const StiffnessReportChannels& out, const UnitLabels& labels, int ndof) {
  const int n = ndof == 3 ? 3 : kSpace;
  const bool plane = n == 3;
  ReportChannel& r = *out.results;
  ReportChannel& s = *out.summary;
  r.EndRecord();
  r.PutLine("    UNITS, LOAD AND DISP");
  const int translations = plane ? 2 : 3;
  for (ReportChannel* ch : {&r, &s}) {
    ch->Put("   LOAD   ");
    for (int i = 0; i < n; ++i) {
      if (i < translations) {
        ch->Put("      ");
        ch->Put(labels.force_out3);
        ch->Put("      ");
      } else {
        ch->Put("    ");
        ch->Put(labels.force_out3);
        ch->Put(labels.dash);
        ch->Put(labels.len_int2);
        ch->Put("     ");
      }
    }
    ch->EndRecord();
    ch->Put("   DISP   ");
    for (int i = 0; i < n; ++i) {
      ch->Put("      ");
      ch->Put(i < translations ? labels.len_int2 : labels.rad);
      ch->Put(i < translations ? "       " : "      ");
    }
    ch->EndRecord();
  }
  for (ReportChannel* ch : {&r, &s}) {
    ch->EndRecord();
    ch->PutLine("    UNITS, STIFFNESS");
    StiffnessUnitRows(*ch, labels, n);
  }
}

void WriteCapStiffnessLevel(const StiffnessReportChannels& out, const Units& units, const UnitLabels& labels,
                            int p, double f, const TargetLine& target, const Vector6& load,
                            const Vector6& displacement, const Matrix6& k, int ndof) {
  const int n = ndof == 3 ? 3 : kSpace;
  const bool plane = n == 3;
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
    // A plane analysis' DOF 3 is the rotation about Z.
    const int d = target.dof >= 1 && target.dof <= n ? (plane && target.dof == 3 ? 6 : target.dof) : 1;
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
  for (int i = 0; i < n; ++i) {
    WriteNumber(g, 18, 8, load[static_cast<std::size_t>(i)]);
    WriteBlanks(g, 5);
  }
  EndLine(g);
  g.PutLine("       * DISPLACEMENT OF PILE CAP AT ORIGIN *");
  WriteBlanks(g, 7);
  for (int i = 0; i < n; ++i) {
    WriteNumber(g, 18, 8, displacement[static_cast<std::size_t>(i)]);
    WriteBlanks(g, 5);
  }
  EndLine(g);
  for (ReportChannel* ch : {&r, &s}) {
    ch->Put("   LOAD");
    for (int i = 0; i < n; ++i) WriteNumber(*ch, 15, 5, ForceForOutput(units, load[static_cast<std::size_t>(i)]));
    EndLine(*ch);
    ch->Put("   DISP");
    for (int i = 0; i < n; ++i) WriteNumber(*ch, 15, 5, displacement[static_cast<std::size_t>(i)]);
    EndLine(*ch);
  }
  r.EndRecord();
  r.PutLine("          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *");
  s.EndRecord();
  s.PutLine("          * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (ReportChannel* ch : {&r, &s}) {
    DofHeader(*ch, n);
    MatrixRows(*ch, units, k, n);
  }
  GraphicsMatrix(g, k, n);
}

}  // namespace quarl
