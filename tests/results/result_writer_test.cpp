/*
 * Drives the result writers end to end on the shared two-pile test model, with every file channel
 * in memory, and compares the text they produce. ENVEWR writes one load case, or one side of an
 * envelope, to the results, summary, graphics and status channels. WriteCaseResults folds a case
 * into the envelopes that WriteEnvelopes later prints. The tests cover the pile-top block, the
 * table along the pile with its column selection and print step, the summary extremes with their
 * pile numbers, envelope headings, identical output across thread counts, and the error for
 * missing result slots.
 */
#include "results/result_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/results/result_test_model.h"

namespace quarl {
namespace {

using test::FindLine;
using test::Lines;
using test::ResultModel;

// The lines that follow `anchor` (exclusive), `count` of them.
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& anchor, int count,
                               int from = 0) {
  // A missing anchor records a failure and returns an empty list, so the caller's comparison fails
  // too instead of reading from index 0.
  const int at = FindLine(lines, anchor, from);
  EXPECT_GE(at, 0) << "missing line: [" << anchor << "]";
  if (at < 0) return {};
  std::vector<std::string> out;
  // Stops early at the end of the text, so a short output compares unequal rather than reading
  // past the vector.
  for (int i = at + 1; i <= at + count && i < static_cast<int>(lines.size()); ++i) {
    out.push_back(lines[static_cast<std::size_t>(i)]);
  }
  return out;
}

int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  // Searching again from one past each hit also counts overlapping occurrences.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(ResultWriter, PileTopBlockGoldenLines) {
  ResultModel m;
  ErrorCode status = 0;
  // kCurrentResults with kWhichCurrent writes the load case held in current, here load case 1 with
  // all columns requested.
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.results().memory());
  // These are pile 1's top values. The global and local blocks match because the model piles are
  // vertical, and -0.0025 and 37500 come out in exponent form.
  const std::vector<std::string> expected = {
      "       * PILE TOP DISPLACEMENTS AND REACTIONS *",
      "",
      "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
      "       ---------------------------------------",
      "      DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD ",
      "          0.2500       0.5000       0.0000       0.0000       0.0000  -2.5000E-03 ",
      "      FOR. X,LBS   FOR. Y,LBS   FOR. Z,LBS MOM X,LBS-IN MOM Y,LBS-IN MOM Z,LBS-IN ",
      "         -1500.0      -2500.0       0.0000       0.0000       0.0000   3.7500E+04 ",
      "   STR,LBS/IN**2 ",
      "          1500.0 ",
      "",
      "       THE PILE COORDINATE SYSTEM (LOCAL AXES)",
      "       ---------------------------------------",
      "      DISP. x,IN   DISP. y,IN   DISP. z,IN   ROT. x,RAD   ROT. y,RAD   ROT. z,RAD ",
      "          0.2500       0.5000       0.0000       0.0000       0.0000  -2.5000E-03 ",
      "       AXIAL,LBS   LAT. y,LBS   LAT. z,LBS MOM x,LBS-IN MOM y,LBS-IN MOM z,LBS-IN ",
      "         -1500.0      -2500.0       0.0000       0.0000       0.0000   3.7500E+04 ",
      "   STR,LBS/IN**2 ",
      "          1500.0 ",
  };
  EXPECT_EQ(After(lines, "       * PILE GROUP *     1 ", static_cast<int>(expected.size())), expected);
  // Two empty lines open the block.
  const int at = FindLine(lines, "       * PILE GROUP *     1 ");
  // At least two lines must precede the header so that at - 2 is a valid index.
  ASSERT_GE(at, 2);
  EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
  EXPECT_EQ(lines[static_cast<std::size_t>(at - 2)], "");
}

TEST(ResultWriter, TableAlongThePileWithAColumnSelection) {
  ResultModel m;
  m.RequestColumns({2, 9, 12});
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.results().memory());
  // Rows come every 24 in, shown as 0 to 8 FT, with pile 1's deflection, moment and shear. The
  // block closes with two empty lines before pile group 2.
  const std::vector<std::string> expected = {
      "",
      "        x        DISPL.      MOMENT       SHEAR   ",
      "                  y-DIR       z-DIR       y-DIR   ",
      "       FT          IN        LBS-IN        LBS    ",
      "   **********  **********  **********  ********** ",
      "       0.0000      0.5000 -3.0000E+04      2500.0 ",
      "       2.0000      0.3750 -1.5000E+04      1500.0 ",
      "       4.0000      0.2500      6000.0      500.00 ",
      "       6.0000      0.1250      3000.0     -250.00 ",
      "       8.0000      0.0000      0.0000      0.0000 ",
      "",
      "",
      "       * PILE GROUP *     2 ",
  };
  EXPECT_EQ(After(lines, "        * EFFECTS FOR LATERALLY LOADED PILE *   ", static_cast<int>(expected.size())),
            expected);
}

// One print step and the depth cells it should produce for pile 1's five nodes, 2 ft apart.
struct StepCase {
  int print_every;
  std::vector<std::string> depths;  // depth cells of the rows of pile 1
};

class PrintStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PrintStepTest, RowsFollowTheStep) {
  ResultModel m;
  m.RequestColumns({2});
  // Option 1 uses print_every as the row step, whereas the default model uses option 2 with step
  // 1.
  m.store->current.print_option = 1;
  m.store->current.print_every = GetParam().print_every;
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.results().memory());
  // This is the underline of a table with only x and column 2; rows run from the next line to the
  // first empty line.
  const int header = FindLine(lines, "   **********  ********** ");
  ASSERT_GE(header, 0);
  std::vector<std::string> depths;
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines.size() && !lines[i].empty(); ++i) {
    // Characters 1 to 12 hold the depth field.
    depths.push_back(lines[i].substr(1, 12));
  }
  EXPECT_EQ(depths, GetParam().depths);
}

// Traced from the rows: step 0 gives the head only, step 2 gives nodes 0, 2 and 4, step 3 gives
// nodes 0 and 3 without the tip, step 4 gives nodes 0 and 4, and a step past the last node gives
// the head and the tip.
INSTANTIATE_TEST_SUITE_P(
    Steps, PrintStepTest,
    ::testing::Values(StepCase{0, {"      0.0000"}},
                      StepCase{2, {"      0.0000", "      4.0000", "      8.0000"}},
                      StepCase{3, {"      0.0000", "      6.0000"}},
                      StepCase{4, {"      0.0000", "      8.0000"}},
                      StepCase{10, {"      0.0000", "      8.0000"}}));

// Option 0 leaves the results channel empty.
TEST(ResultWriter, PrintOptionZeroWritesNoPileBlocks) {
  ResultModel m;
  m.store->current.print_option = 0;
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(m.files.results().memory(), "");
  // The summary tables are written whatever the print option.
  EXPECT_NE(m.files.summary().memory().find("* PILE TOP DISPLACEMENTS *"), std::string::npos);
}

TEST(ResultWriter, UserLoadSettlementCurveDropsTheAxialColumnsOfItsPile) {
  ResultModel m;
  // Only the second group gets a user curve; the others keep -1.
  m.store->piles.group(2).ls_curve = 1;  // user curve on pile group 2 only
  m.RequestColumns({1, 2, 18, 24});
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.results().memory());
  const int pile2 = FindLine(lines, "       * PILE GROUP *     2 ");
  ASSERT_GT(pile2, 0);
  // Pile 1: columns 1, 2 and 18; column 24 goes in a load case.
  EXPECT_GE(FindLine(lines, "        x        DISPL.      DISPL.     AXIAL F.  "), 0);
  EXPECT_LT(FindLine(lines, "        x        DISPL.      DISPL.     AXIAL F.  "), pile2);
  // Pile 2 keeps column 2 alone.
  EXPECT_GT(FindLine(lines, "        x        DISPL.   ", pile2), pile2);
  // The summary tables keep the axial columns while one group uses generated curves.
  EXPECT_NE(m.files.summary().memory().find("     PILE     DISPL.      DISPL.     AXIAL F.  "), std::string::npos);
}

TEST(ResultWriter, SummaryTablesOfThePileTops) {
  ResultModel m;
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.summary().memory());
  // The MINIMUM and MAXIMUM rows name the pile holding each extreme. On ties, such as DISP. Y 0.5
  // on both piles, both rows name pile 1. ROT. Z is smaller on pile 2 (-0.005), so pile 2 appears
  // under MINIMUM.
  const std::vector<std::string> expected = {
      "",
      " PILE GROUP        DISP. X,IN   DISP. Y,IN   DISP. Z,IN   ROT. X,RAD   ROT. Y,RAD   ROT. Z,RAD",
      "     ********** " + std::string("  ***********  ***********  ***********  ***********  ***********  ***********"),
      "          1            0.2500       0.5000       0.0000       0.0000       0.0000  -2.5000E-03 ",
      "          2            0.5000       0.5000       0.0000       0.0000       0.0000  -5.0000E-03 ",
      "     ",
      "       MINIMUM         0.2500       0.5000       0.0000       0.0000       0.0000  -5.0000E-03 ",
      "       Pile N.              1            1            1            1            1            2 ",
      "       MAXIMUM         0.5000       0.5000       0.0000       0.0000       0.0000  -2.5000E-03 ",
      "       Pile N.              2            1            1            1            1            1 ",
  };
  EXPECT_EQ(After(lines, "       * PILE TOP DISPLACEMENTS *", static_cast<int>(expected.size())), expected);

  const std::vector<std::string> stress = {
      "",
      " PILE GROUP  STRESS,LBS/IN**2",
      " **********  ****************",
      "          1            1500.0 ",
      "          2            3000.0 ",
      "     ",
      "       MINIMUM         1500.0 ",
      "       Pile N.              1 ",
      "       MAXIMUM         3000.0 ",
      "       Pile N.              2 ",
  };
  // The stress table sought is the local one. The search finds the reactions table after the
  // local-axes heading, then anchors on its all-ones Pile N. row, the maximum row, since pile 1
  // holds or ties every local reaction maximum.
  const int local = FindLine(lines, "       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  ASSERT_GE(local, 0);
  EXPECT_EQ(After(lines, "       Pile N.              1            1            1            1            1            1 ",
                  static_cast<int>(stress.size()), FindLine(lines, "       * PILE TOP REACTIONS *", local)),
            stress);
}

TEST(ResultWriter, SummaryEffectsTablesWithExtremesAlongThePiles) {
  ResultModel m;
  m.RequestColumns({2, 9, 12});
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.summary().memory());
  // Maxima: pile 1 deflection 0.5 at 0 ft, moment 6000 at 4 ft, shear 2500 at 0 ft;
  // pile 2 twice the values at the same depths.
  const std::vector<std::string> expected = {
      "",
      "     PILE     DISPL.      MOMENT       SHEAR   ",
      "               y-DIR       z-DIR       y-DIR   ",
      "                IN        LBS-IN        LBS    ",
      "    ******  **********  **********  ********** ",
      "        1       0.5000      6000.0      2500.0 ",
      "     x(FT)      0.0000      4.0000      0.0000 ",
      "        2       1.0000  1.2000E+04      5000.0 ",
      "     x(FT)      0.0000      4.0000      0.0000 ",
      "",
      "      Max.      1.0000  1.2000E+04      5000.0 ",
      "Pile N.              2           2           2 ",
  };
  // Pile 2's moment of 12000 prints in exponent form, and every column's maximum is credited to
  // pile 2.
  EXPECT_EQ(After(lines, "       * MAXIMUM VALUES AND LOCATIONS *", static_cast<int>(expected.size())), expected);
  // Minima: the moment of pile 2 (-60000 at the head) is the smaller; the deflections
  // tie at 0 at the tip and name pile 1.
  const std::vector<std::string> minima = {
      "      Min.      0.0000 -6.0000E+04     -500.00 ",
      "Pile N.              1           2           2 ",
  };
  // The minimum row is searched for only from the MINIMUM heading on, so a matching line elsewhere
  // is not taken.
  const int min_line = FindLine(lines, minima[0], FindLine(lines, "       * MINIMUM VALUES AND LOCATIONS *"));
  ASSERT_GE(min_line, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(min_line + 1)], minima[1]);
}

TEST(ResultWriter, EnvelopeHeadingsAndCapBlock) {
  ResultModel m;
  ErrorCode status = 0;
  m.store->case_envelope.envelope_flag = 1;
  m.store->case_envelope.envelope_print_option = 1;
  m.store->case_envelope.envelope_result_columns.fill(1);
  // One load case with these cap load and displacement vectors; both envelope sides must then
  // equal them.
  WriteCaseResults(*m.store, m.files, {1500.0, 2500.0, -500.0, 0.0, 0.0, 37500.0},
                   {0.25, 0.5, 0.0, 0.0, 0.0, -0.0025}, status);
  ASSERT_EQ(status, 0);
  // Reopening the channels discards the load case's own output, so only the envelope text is
  // compared below, down to the exact status text.
  m.files.OpenAllInMemory();
  WriteEnvelopes(*m.store, m.files, false, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.results().memory());
  const std::vector<std::string> expected = {
      "     CASE NAME     : MINIMUM ENVELOPE",
      "",
      "",
      "",
      "     * TABLE L *   COMPUTATION ON PILE CAP ",
      "",
      "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN * ",
      "          VERT. LOAD, LBS    HOR. LOAD Y, LBS    HOR. LOAD Z, LBS ",
      "                 1500.000            2500.000           -500.0000 ",
      "         MOMENT X ,LBS-IN     MOMENT Y,LBS-IN     MOMENT Z,LBS-IN ",
      "                 0.000000            0.000000            37500.00 ",
      "",
      "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN * ",
      "             VERTICAL ,IN     HORIZONTAL Y,IN     HORIZONTAL Z,IN ",
      "                 0.250000            0.500000            0.000000 ",
      "         ANGLE ROT. X,RAD    ANGLE ROT. Y,RAD    ANGLE ROT. Z,RAD ",
      "                 0.000000            0.000000       -2.500000E-03 ",
      "",
      "",
      "",
      "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE ",
  };
  // The minimum envelope is headed as load case envelope 1 and the maximum as 2.
  EXPECT_EQ(After(lines, "     LOAD CASE ENV : 1", static_cast<int>(expected.size())), expected);
  EXPECT_GE(FindLine(lines, "     LOAD CASE ENV : 2"), 0);
  // Each envelope side adds three status lines.
  EXPECT_EQ(m.files.status().memory(),
            "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n"
            "LOAD CASE ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
  // Load-case envelopes with option 1 print the table along the pile too.
  EXPECT_EQ(Count(m.files.results().memory(), "* EFFECTS FOR LATERALLY LOADED PILE *"), 4);
}

TEST(ResultWriter, CombinationEnvelopeOptionOnePrintsNoTableAlongThePile) {
  ResultModel m;
  ErrorCode status = 0;
  // Marks the current run as a combination, so the combination envelope is the one updated.
  m.store->current.is_combination = true;
  m.store->combination_envelope.envelope_flag = 1;
  m.store->combination_envelope.envelope_print_option = 1;
  m.store->combination_envelope.envelope_result_columns.fill(1);
  // Empty vectors are passed, since only the pile blocks are counted here.
  WriteCaseResults(*m.store, m.files, {}, {}, status);
  m.files.OpenAllInMemory();
  WriteEnvelopes(*m.store, m.files, true, status);
  ASSERT_EQ(status, 0);
  const std::string& results = m.files.results().memory();
  // Two envelope sides for each of the two piles give four blocks.
  EXPECT_EQ(Count(results, "* PILE TOP DISPLACEMENTS AND REACTIONS *"), 4);
  EXPECT_EQ(Count(results, "* EFFECTS FOR LATERALLY LOADED PILE *"), 0);
  EXPECT_EQ(Count(results, "     LOAD COMB. ENV : 1\n     COMB. NAME     : MINIMUM ENVELOPE\n"), 1);
  EXPECT_EQ(Count(results, "     LOAD COMB. ENV : 2\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), 1);
  EXPECT_EQ(Count(m.files.status().memory(), "LOAD COMB. ENV : 1\n"), 2);
  // Combinations print the demand/capacity columns.
  EXPECT_NE(m.files.summary().memory().find(" DEM./CAP.   DEM./CAP. "), std::string::npos);
}

TEST(ResultWriter, OneLoadCaseGivesEqualMinimumAndMaximumEnvelopes) {
  ResultModel m;
  ErrorCode status = 0;
  m.store->case_envelope.envelope_print_option = 2;
  m.store->case_envelope.envelope_print_every = 1;
  m.store->case_envelope.envelope_result_columns.fill(1);
  WriteCaseResults(*m.store, m.files, {1500.0, 0, 0, 0, 0, 0}, {0.25, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  std::string minimum;
  std::string maximum;
  // The text is compared from TABLE L on, because the headings above it name the side.
  for (int which : {kWhichMinimum, kWhichMaximum}) {
    m.files.OpenAllInMemory();
    ENVEWR(*m.store, m.files, kCaseEnvelopes, which, status);
    ASSERT_EQ(status, 0);
    const std::string& text = m.files.results().memory();
    (which == kWhichMinimum ? minimum : maximum) = text.substr(text.find("* TABLE L *"));
  }
  EXPECT_EQ(minimum, maximum);
  EXPECT_NE(minimum.find("* PILE GROUP *     2"), std::string::npos);
}

// Writes a case and its envelopes with every column on, then scans four channels line by line.
TEST(ResultWriter, NoNaNAndNoAsteriskFieldsInOrdinaryOutput) {
  ResultModel m;
  ErrorCode status = 0;
  m.store->load_cases[0].result_columns.fill(1);
  WriteCaseResults(*m.store, m.files, {1500.0, 2500.0, 0, 0, 0, 0}, {0.25, 0.5, 0, 0, 0, 0}, status);
  m.store->case_envelope.envelope_print_option = 2;
  m.store->case_envelope.envelope_result_columns.fill(1);
  WriteEnvelopes(*m.store, m.files, false, status);
  ASSERT_EQ(status, 0);
  for (FileRole role : {FileRole::kResults, FileRole::kSummary, FileRole::kGraphics, FileRole::kSummaryScratch}) {
    for (const std::string& line : Lines(m.files.channel(role).memory())) {
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      const bool has_digit = line.find_first_of("0123456789") != std::string::npos;
      // Lines without digits are skipped, since header underlines are rows of asterisks.
      if (has_digit) {
        EXPECT_EQ(line.find("***"), std::string::npos) << line;
      }
    }
  }
}

TEST(ResultWriter, GraphicsBlockHasEveryNodeAndTheColumnFlags) {
  ResultModel m;
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  ASSERT_EQ(status, 0);
  const auto lines = Lines(m.files.graphics().memory());
  // The column-flag row holds the count 25, then 1 for columns 1 to 23 and 0 for columns 24 and
  // 25, which a load case drops.
  std::string flags = "        25";
  for (int c = 1; c <= 25; ++c) flags += c <= 23 ? "    1" : "    0";
  flags += " ";
  const int at = FindLine(lines, flags);
  ASSERT_GE(at, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
  // Five node rows (N = 4), then pile group 2.
  EXPECT_EQ(lines[static_cast<std::size_t>(at + 6)], "* PILE GROUP *     2 ");
  // A node row is 6 + 16 × 24 + 1 = 391 characters wide.
  EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)].size(), 6u + 16u * 24u + 1u);
}

// One and two threads must give identical text on all three channels.
TEST(ResultWriter, SameOutputOnOneAndTwoThreads) {
  std::array<std::string, 2> results;
  std::array<std::string, 2> graphics;
  std::array<std::string, 2> summary;
  for (int t = 0; t < 2; ++t) {
    ResultModel m;
    m.store->current.threads = t + 1;
    ErrorCode status = 0;
    ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
    ASSERT_EQ(status, 0);
    results[t] = m.files.results().memory();
    graphics[t] = m.files.graphics().memory();
    summary[t] = m.files.summary().memory();
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(graphics[0], graphics[1]);
  EXPECT_EQ(summary[0], summary[1]);
}

TEST(ResultWriter, MissingResultSlotsAreAnInternalError) {
  ResultModel m;
  // Two pile groups remain in the model but only one result slot.
  m.store->pile_results.resize(1);
  ErrorCode status = 0;
  ENVEWR(*m.store, m.files, kCurrentResults, kWhichCurrent, status);
  EXPECT_EQ(status, error::kInternal);
}

}  // namespace
}  // namespace quarl
