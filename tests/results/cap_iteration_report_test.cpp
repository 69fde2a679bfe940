#include "results/cap_iteration_report.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "core/file_set.h"
#include "core/units.h"
#include "pile/pile_limit_warning.h"
#include "results/table_l.h"

namespace quarl {
namespace {

std::string Written(void (*write)(ReportChannel&)) {
  ReportChannel ch;
  ch.OpenMemory();
  write(ch);
  return ch.memory();
}

struct StatusLineCase {
  const char* name;
  int code;
  double percent;
  const char* line;
};

// Failure messages name the row, not its bytes.
void PrintTo(const StatusLineCase& c, std::ostream* os) { *os << c.name; }

class StatusLines : public ::testing::TestWithParam<StatusLineCase> {};

TEST_P(StatusLines, ExactText) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteCapStatusLine(ch, GetParam().code, GetParam().percent);
  EXPECT_EQ(ch.memory(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StatusLines,
    ::testing::Values(StatusLineCase{"Completed", 1, 100.0, "    1 ANALYSIS COMPLETED\n"},
                      StatusLineCase{"Partial", 2, 62.5, "    2 SOLUTION AT    62.50 % OF THE TOTAL LOAD\n"},
                      StatusLineCase{"Cap", 3, 0.0, "    3 NO CONVERGENCE ON PILE CAP\n"},
                      StatusLineCase{"Piles", 6, 0.0, "    6 NO CONVERGENCE ON PILES   \n"},
                      StatusLineCase{"Singular", 7, 0.0, "    7 SINGULAR STIFFNESS MATRIX \n"}),
    [](const auto& info) { return info.param.name; });

TEST(CapIterationReport, IterationLinesWithAlternativeTolerances) {
  ReportChannel ch;
  ch.OpenMemory();
  CapConvergenceMeasures m;
  m.err_dsp = 0.5, m.inc_dsp = 0.00125, m.tot_dsp = 0.0025;
  m.err_rot = 1.0, m.inc_rot = 2.0e-4, m.tot_rot = 2.0e-4;
  m.max_dsp = 0.001, m.max_rot = -0.0;
  WriteIterationLines(ch, 12, m, true);
  EXPECT_EQ(ch.memory(),
            "     ITERATION   12 - ErrDsp   0.50000E+00, IncDsp   0.12500E-02, TotDsp   0.25000E-02\n"
            "     ITERATION   12 - ErrRot   0.10000E+01, IncRot   0.20000E-03, TotRot   0.20000E-03\n"
            "     ITERATION   12 - MaxDsp   0.10000E-02, MaxRot   0.00000E+00\n");
}

TEST(CapIterationReport, GiveUpWarningsByPileStatus) {
  ReportChannel ch;
  ch.OpenMemory();
  WriteGiveUpWarning(ch, 5, 100);
  WriteGiveUpWarning(ch, 0, 100);
  WriteGiveUpWarning(ch, 2, 100);
  EXPECT_EQ(ch.memory(),
            "\n\n     ** WARNING **  P-Y CURVES DO NOT EXTEND LENGTH OF PILE(S)\n\n"
            "\n\n     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,  100ITERATIONS\n\n");
}

TEST(CapIterationReport, MaximumReachedFormOfTheShortPileWarnings) {
  ReportChannel results, runtime;
  results.OpenMemory();
  runtime.OpenMemory();
  EXPECT_TRUE(WritePileWarningSummary(results, runtime, 0, 2, 1, 1));
  EXPECT_EQ(runtime.memory(),
            "\n\n     ** WARNING **  SOME PILES REACHED MAXIMUM IN PULL OUT!\n"
            "\n\n     ** WARNING **  SOME PILES REACHED MAXIMUM IN TORSION!\n");
  EXPECT_EQ(results.memory(),
            "\n\n     ** WARNING **  SOME PILES MAY FAIL IN PULL OUT!\n"
            "                    AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN\n"
            "                    MINIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE\n"
            "\n\n     ** WARNING **  SOME PILES MAY FAIL IN TORSION!\n"
            "                    TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER\n"
            "                    THAN MAXIMUM/MINIMUM ROTATION DEFINED IN TORQUE-ROTATION CURVE\n");
  ReportChannel none;
  none.OpenMemory();
  EXPECT_FALSE(WritePileWarningSummary(none, none, 0, 0, 0, 0));
  EXPECT_EQ(none.memory(), "");
}

TEST(CapIterationReport, HeadingAndStepLine) {
  EXPECT_EQ(Written([](ReportChannel& ch) {
              WriteGlobalIterationsHeading(ch);
              WriteLoadStepLine(ch, 3, 0.75, 0.25);
            }),
            "\n     GLOBAL ITERATIONS\n     STEP     3, TCUR     0.7500, DTCUR     0.2500\n");
}

TEST(CapIterationReport, ProgressLine) {
  std::array<char, kCapProgressLineSize> out{};
  const int n = FormatCapProgressLine(out, true, 2, 5, 1, 2, 4, 0.5, 17);
  EXPECT_EQ(std::string(out.data(), n), "- ANALYSIS FOR LOAD COMB   2/  5, THREADS   1/  2, STEP    4, TCUR  0.5000, ITER   17");
}

TEST(TableL, LabelsAndZeroValuesOfTheOriginBlocks) {
  FileSet files;
  files.OpenAllInMemory();
  Units units;
  CapReport report;
  report.iterations = 7;
  WriteTableL(files, units, SetUnitLabels(1, 0), report);
  // Labels right-aligned in 20 columns after 5 blanks; zeros as "0.000000" likewise.
  const std::string b5(5, ' ');
  const auto cell = [](std::string_view text) { return std::string(20 - text.size(), ' ') + std::string(text); };
  const std::string zeros = b5 + cell("0.000000") + cell("0.000000") + cell("0.000000") + " \n";
  EXPECT_EQ(files.results().memory(),
            "\n\n\n     * TABLE L *   COMPUTATION ON PILE CAP \n"
            "\n     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN * \n" +
                b5 + cell("VERT. LOAD, LBS") + cell("HOR. LOAD Y, LBS") + cell("HOR. LOAD Z, LBS") + " \n" + zeros +
                b5 + cell("MOMENT X ,LBS-IN") + cell("MOMENT Y,LBS-IN") + cell("MOMENT Z,LBS-IN") + " \n" + zeros +
                "\n     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN * \n" + b5 + cell("  VERTICAL ,IN") +
                cell("HORIZONTAL Y,IN") + cell("HORIZONTAL Z,IN") + " \n" + zeros + b5 + cell("ANGLE ROT. X,RAD") +
                cell("ANGLE ROT. Y,RAD") + cell("ANGLE ROT. Z,RAD") + " \n" + zeros +
                "\n     NUMBER OF GLOBAL ITERATIONS =    7 \n"
                "\n\n\n     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE \n");
  EXPECT_EQ(files.runtime().memory(), "\n     NUMBER OF GLOBAL ITERATIONS =    7 \n");
  EXPECT_EQ(files.channel(FileRole::kSummaryScratch).memory(), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE\n");
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

TEST(PlaneTexts, PileWarningSummaryAndLimitWarnings) {
  ReportChannel results;
  ReportChannel runtime;
  results.OpenMemory();
  runtime.OpenMemory();
  EXPECT_TRUE(WritePileWarningSummary(results, runtime, 1, 1, 5, 0, true));
  EXPECT_EQ(results.memory(),
            "\n\n     ** WARNING **  SOME PILES, MAY FAIL IN BEARING!\n"
            "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
            "                    MAXIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE\n"
            "\n\n     ** WARNING **  SOME PILES, MAY FAIL IN PULL OUT!\n"
            "                    AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN\n"
            "                    MINIMUM DISPLACEMENT DEFINED IN LOAD-SETTLEMENT CURVE\n");
  EXPECT_EQ(runtime.memory().find("TORSION"), std::string::npos);

  std::array<char, 256> text{};
  // The first line of a limit warning, the leading empty line included.
  const auto first_line = [](std::string_view w) { return std::string(w.substr(0, w.find('\n', 1) + 1)); };
  EXPECT_EQ(first_line(FormatPileLimitWarning(PileLimit::kBearingFailure, 7, 2.0, 1.0, 0.0, text, true)),
            "\n     ** WARNING **  APPARENT FAILURE IN BEARING       PILE GROUP    7\n");
  EXPECT_EQ(first_line(FormatPileLimitWarning(PileLimit::kPullOutMaximum, 7, -2.0, -1.0, 5.0, text, true)),
            "\n     ** WARNING **  MAXIMUM LOAD REACHED IN PULLOUT    PILE GROUP    7\n");
  EXPECT_EQ(first_line(FormatPileLimitWarning(PileLimit::kBearingFailure, 7, 2.0, 1.0, 0.0, text)),
            "\n     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    7\n");
}

}  // namespace
}  // namespace quarl
