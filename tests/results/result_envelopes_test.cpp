/*
 * Tests the envelope bookkeeping behind the result writers. UpdateCapEnvelope keeps a
 * per-component minimum and maximum of the cap load and displacement vectors, and
 * UpdatePileEnvelopes does the same for every node quantity and pile-top value of each group.
 * EnvelopeScratchFile stores pile records in memory or on disk and reads them back. PileTopTables
 * and WriteEquivalentStiffnesses are checked against golden text written to memory channels.
 */
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/report_channel.h"
#include "core/units.h"
#include "results/cap_envelope.h"
#include "results/envelope_scratch.h"
#include "results/equivalent_stiffness_writer.h"
#include "results/pile_envelope.h"
#include "results/pile_top_tables.h"
#include "tests/results/result_test_model.h"

namespace quarl {
namespace {

using Six = std::array<double, 6>;

// After a single update, both ends must equal the one input, so no starting value may clip it: the
// minimum keeps 1500 and the maximum keeps -2500.
TEST(ResultEnvelopes, OneCaseGivesEqualCapMinimumAndMaximum) {
  EnvelopeSet set;
  const Six load = {1500.0, -2500.0, 0.0, 10.0, -20.0, 37500.0};
  const Six u = {0.25, -0.5, 0.0, 1e-3, -2e-3, 0.0};
  UpdateCapEnvelope(set, load, u);
  EXPECT_EQ(set.cap.load_min, load);
  EXPECT_EQ(set.cap.load_max, load);
  EXPECT_EQ(set.cap.displacement_min, u);
  EXPECT_EQ(set.cap.displacement_max, u);
}

// Each component is compared on its own, so the resulting maximum and minimum match neither input
// vector.
TEST(ResultEnvelopes, TwoCasesGiveAMaximumThatMixesComponents) {
  EnvelopeSet set;
  // Case 1 has the larger X load, case 2 the larger Y load.
  UpdateCapEnvelope(set, {5000.0, 100.0, 0, 0, 0, 0}, {0.5, 0.01, 0, 0, 0, 0});
  UpdateCapEnvelope(set, {3000.0, 400.0, 0, 0, 0, 0}, {0.3, 0.04, 0, 0, 0, 0});
  EXPECT_EQ(set.cap.load_max, (Six{5000.0, 400.0, 0, 0, 0, 0}));
  EXPECT_EQ(set.cap.load_min, (Six{3000.0, 100.0, 0, 0, 0, 0}));
  EXPECT_EQ(set.cap.displacement_max, (Six{0.5, 0.04, 0, 0, 0, 0}));
  EXPECT_EQ(set.cap.displacement_min, (Six{0.3, 0.01, 0, 0, 0, 0}));
}

// of(false) selects the load-case set and of(true) the combination set; each starts empty, so the
// cases minimum holds 1 and the combinations maximum holds -7.
TEST(ResultEnvelopes, CasesAndCombinationsKeepSeparateSets) {
  ResultEnvelopes env;
  UpdateCapEnvelope(env.of(false), {1, 0, 0, 0, 0, 0}, {});
  UpdateCapEnvelope(env.of(true), {-7, 0, 0, 0, 0, 0}, {});
  EXPECT_EQ(env.cases.cap.load_min[0], 1.0);
  EXPECT_EQ(env.combinations.cap.load_max[0], -7.0);
}

// Uses the shared model pile, whose head moment is -30000, so after one update both envelopes hold
// that value at kPileHeadSlot.
TEST(ResultEnvelopes, PileEnvelopesFoldEveryNodeAndPileTopComponent) {
  EnvelopeSet set;
  std::vector<PileGroupResults> first = {test::ResultModelPile(1)};
  UpdatePileEnvelopes(set, first);
  ASSERT_EQ(set.pile_min.size(), 1u);
  const std::size_t head = kPileHeadSlot;
  EXPECT_EQ(set.pile_min[0].nodes.quantity[pile_quantity::kMomentZ][head], -30000.0);
  EXPECT_EQ(set.pile_max[0].nodes.quantity[pile_quantity::kMomentZ][head], -30000.0);

  // A second case: twice the moments (head -60000) and the opposite lateral force.
  std::vector<PileGroupResults> second = {test::ResultModelPile(2)};
  // The lateral force flips from -2500 to 2500, so the pile-top envelope gets distinct ends.
  second[0].top.global_force[1] = 2500.0;
  UpdatePileEnvelopes(set, second);
  EXPECT_EQ(set.pile_min[0].nodes.quantity[pile_quantity::kMomentZ][head], -60000.0);
  EXPECT_EQ(set.pile_max[0].nodes.quantity[pile_quantity::kMomentZ][head], -30000.0);
  // Two nodes below the head, pile 1 has 6000 and the doubled pile has 12000, so the maximum there
  // comes from the second case.
  EXPECT_EQ(set.pile_max[0].nodes.quantity[pile_quantity::kMomentZ][head + 2], 12000.0);
  EXPECT_EQ(set.pile_min[0].top.global_force[1], -2500.0);
  EXPECT_EQ(set.pile_max[0].top.global_force[1], 2500.0);
  EXPECT_EQ(set.pile_min[0].nodes.max_stress, 1500.0);
  EXPECT_EQ(set.pile_max[0].nodes.max_stress, 3000.0);
  // pile_updates counts the calls, one per case.
  EXPECT_EQ(set.pile_updates, 2);
}

// Runs once with an empty path, which the test expects to open with status 0, and once with a
// temporary file named by process id so that parallel runs do not share it.
TEST(ResultEnvelopes, ScratchFileRoundTripsDoublesExactly) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("quarl_envelope_scratch_" + std::to_string(::getpid()));
  PileScratchRecord a;
  a.group = 7;
  // memcmp compares raw bytes, so these values, including -0.0, must come back bit for bit.
  a.global_displacement = {0.1 + 0.2, -0.0, 4.9406564584124654e-324, 1.0 / 3.0, -1e300, 2.5};
  a.maximum[24] = 0.7;
  a.minimum_depth[3] = 1.0 / 7.0;
  PileScratchRecord b;
  b.group = 8;
  b.local_force[6] = 1e-17;
  for (const bool on_disk : {false, true}) {
    EnvelopeScratchFile file;
    ErrorCode status = 0;
    file.Open(on_disk ? path : std::filesystem::path(), status);
    ASSERT_EQ(status, 0);
    file.Append(a);
    file.Append(b);
    const std::vector<PileScratchRecord> back = file.ReadBack(status);
    file.Close();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(std::memcmp(&back[0], &a, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&back[1], &b, sizeof b), 0);
  }
  std::filesystem::remove(path);
}

// A tie on the maximum is credited to the lower group number, as the expected Pile N. row shows.
TEST(ResultEnvelopes, EqualMaximaAlongThePilesNameTheLowerGroup) {
  std::vector<PileScratchRecord> records(3);
  for (int g = 0; g < 3; ++g) records[static_cast<std::size_t>(g)].group = g + 1;
  // Moment (column 9): groups 2 and 3 share the maximum. Shear (column 12): group 3 alone.
  records[0].maximum[8] = 3000.0;
  records[1].maximum[8] = 6000.0;
  records[2].maximum[8] = 6000.0;
  records[0].maximum[11] = 2500.0;
  records[1].maximum[11] = 2500.0;
  records[2].maximum[11] = 5000.0;
  ResultColumnTitles titles;
  const UnitLabels labels = SetUnitLabels(1, 0);
  SetResultColumnTitles(3, labels, titles);
  ResultColumnFlags flags{};
  flags[8] = flags[11] = true;
  ReportChannel summary;
  ReportChannel scratch;
  summary.OpenMemory();
  scratch.OpenMemory();
  // The same Pile N. line must appear on the scratch channel as well as on the summary.
  PileTopTables(kEffectsTable, kMaximumSubTable, records, SummaryTableOutput{summary, scratch, labels, titles, flags});
  const auto lines = test::Lines(summary.memory());
  const int max_line = test::FindLine(lines, "      Max.      6000.0      5000.0 ");
  ASSERT_GE(max_line, 0);
  EXPECT_EQ(lines[static_cast<std::size_t>(max_line + 1)], "Pile N.              2           3 ");
  EXPECT_NE(scratch.memory().find("Pile N.              2           3 "), std::string::npos);
}

// One increment of 12 gives two rows along the pile: the head slot left at zero, and the next slot
// at distance 12 with modulus 37.5, which the space form prints twice.
TEST(ResultEnvelopes, EquivalentStiffnessBlockGoldenLines) {
  PileGroupResults r;
  PileEquivalentStiffness& e = r.equivalent;
  e.increments = 1;
  e.increment_length = 12.0;
  e.axial_force = 1500.0;
  e.axial_stiffness = 25000.0;
  e.torsional_stiffness = 2.5e9;
  e.distance[kPileHeadSlot + 1] = 12.0;
  e.secant_modulus[kPileHeadSlot + 1] = 37.5;
  ReportChannel ch;
  ch.OpenMemory();
  const std::vector<PileGroupResults> results = {r};
  WriteEquivalentStiffnesses(ch, results);
  EXPECT_EQ(ch.memory(),
            "* PILE GROUP *     1 \n"
            "       * PILE TOP EQUIVALENT STIFFNESSES\n"
            "       1500.00000       25000.0000   2.50000000E+09 \n"
            "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
            "            12.0000000 \n"
            "            0.00000000       0.00000000       0.00000000 \n"
            "            12.0000000       37.5000000       37.5000000 \n");
  // The plane form: no torsional stiffness, the modulus once.
  ReportChannel plane;
  plane.OpenMemory();
  // Passing true asks for the plane form; per the golden text it drops the torsional stiffness and
  // the second modulus column.
  WriteEquivalentStiffnesses(plane, results, true);
  EXPECT_EQ(plane.memory(),
            "* PILE GROUP *     1 \n"
            "       * PILE TOP EQUIVALENT STIFFNESSES\n"
            "       1500.00000       25000.0000 \n"
            "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
            "            12.0000000 \n"
            "            0.00000000       0.00000000 \n"
            "            12.0000000       37.5000000 \n");
}

}  // namespace
}  // namespace quarl
