// Golden lines of the cap stiffness estimation reports: the table of one DOF of the
// flexibility method, the stiffness matrices of the flexibility method and the
// equivalent stiffness matrix of a level (CAPTSTF), in English units with forces in
// kips.

#include "results/stiffness_estimation_report.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace quarl {
namespace {

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

struct Channels {
  ReportChannel results, summary, graphics;
  Channels() {
    results.OpenMemory();
    summary.OpenMemory();
    graphics.OpenMemory();
  }
  StiffnessReportChannels view() { return {&results, &summary, &graphics}; }
};

// Force X of 2000 lb at two levels; the second level's analysis failed.
FlexibilityRecords ForceXRecords() {
  FlexibilityRecords r;
  r.ndof = 6;
  r.levels = 2;
  r.records.resize(12);
  for (int p = 0; p < 6; ++p) {
    for (int j = 0; j < 2; ++j) {
      FlexibilityRecord& x = r.records[static_cast<std::size_t>(p * 2 + j)];
      x.level = j + 1;
      x.flexibility[static_cast<std::size_t>(p)] = 1.0;
    }
  }
  FlexibilityRecord& a = r.records[0];
  a.analysed = a.converged = true;
  a.applied = 1000.0;
  a.displacement = {0.0125, -0.0025, 0.0, 0.0, 1.5e-5, -2.0e-4};
  for (int i = 0; i < 6; ++i) a.flexibility[static_cast<std::size_t>(i)] = a.displacement[static_cast<std::size_t>(i)] / 1000.0;
  r.records[1].analysed = true;
  return r;
}

TEST(StiffnessEstimationReport, DofLevelTableGoldenLines) {
  Channels c;
  const Units units{1, 1};
  const UnitLabels labels = SetUnitLabels(1, 1);
  WriteDofLevelTables(c.view(), units, labels, 1, ForceXRecords());
  const std::vector<std::string> kResults = {
      "",
      "         N     FORCE,KIP",
      "               DISP X,IN      DISP Y,IN      DISP Z,IN      ROT X,RAD      ROT Y,RAD      ROT Z,RAD ",
      "         1        1.00000 ",
      "                0.0125000   -2.50000E-03        0.00000        0.00000    1.50000E-05   -2.00000E-04 ",
      "         2     NO CONVERGENCE ON PILE CAP",
      "",
      "         N         S11            S21            S31            S41            S51            S61   ",
      "                   IN/KIP         IN/KIP         IN/KIP        RAD/KIP        RAD/KIP        RAD/KIP",
      "         1      0.0125000   -2.50000E-03        0.00000        0.00000    1.50000E-05   -2.00000E-04 ",
      "         2     NO CONVERGENCE ON PILE CAP",
  };
  const std::vector<std::string> kGraphics = {
      "         1            1000.00000          0.0125000000          0.0125000000       -2.50000000E-03            0.00000000            0.00000000        1.50000000E-05       -2.00000000E-04     ",
      "        -2            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000     ",
  };
  const std::vector<std::string> kSummary = {
      "",
      "         N         S11            S21            S31            S41            S51            S61   ",
      "                   IN/KIP         IN/KIP         IN/KIP        RAD/KIP        RAD/KIP        RAD/KIP",
      "         1      0.0125000   -2.50000E-03        0.00000        0.00000    1.50000E-05   -2.00000E-04 ",
      "         2     NO CONVERGENCE ON PILE CAP",
  };
  EXPECT_EQ(Lines(c.results.memory()), kResults);
  EXPECT_EQ(Lines(c.graphics.memory()), kGraphics);
  EXPECT_EQ(Lines(c.summary.memory()), kSummary);
}

TEST(StiffnessEstimationReport, CapStiffnessLevelGoldenLines) {
  Channels c;
  const Units units{1, 1};
  const UnitLabels labels = SetUnitLabels(1, 1);
  Matrix6 k{};
  for (int i = 0; i < 6; ++i) At(k, i, i) = 1.0e5 * (i + 1);
  At(k, 1, 5) = At(k, 5, 1) = -2.5e6;
  TargetLine t{true, 2, 0.5, 0.49876};
  WriteCapStiffnessLevel(c.view(), units, labels, 2, 1.5, t, {1.0e4, 2.0e3, 0, 0, 0, 4.0e4},
                         {0.01, 0.49876, 0, 0, 0, -0.002}, k, 6);
  const std::vector<std::string> kResults = {
      "       DISPLACEMENT Y,  TARGET =      0.50000 IN , COMPUTED =      0.49876 IN ",
      "   LOAD        10.0000        2.00000        0.00000        0.00000        0.00000        40.0000 ",
      "   DISP    1.00000E-02        0.49876        0.00000        0.00000        0.00000   -2.00000E-03 ",
      "",
      "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *",
      "    DOF          1              2              3              4              5              6    ",
      "      1        100.000        0.00000        0.00000        0.00000        0.00000        0.00000 ",
      "      2        0.00000        200.000        0.00000        0.00000        0.00000       -2500.00 ",
      "      3        0.00000        0.00000        300.000        0.00000        0.00000        0.00000 ",
      "      4        0.00000        0.00000        0.00000        400.000        0.00000        0.00000 ",
      "      5        0.00000        0.00000        0.00000        0.00000        500.000        0.00000 ",
      "      6        0.00000       -2500.00        0.00000        0.00000        0.00000        600.000 ",
  };
  const std::vector<std::string> kSummary = {
      "",
      "       N:    2  FACTOR :    1.5000",
      "       DISPLACEMENT Y,  TARGET =      0.50000 IN , COMPUTED =      0.49876 IN ",
      "   LOAD        10.0000        2.00000        0.00000        0.00000        0.00000        40.0000 ",
      "   DISP    1.00000E-02        0.49876        0.00000        0.00000        0.00000   -2.00000E-03 ",
      "",
      "          * EQV. STIFFNESS MATRIX AT ORIGIN *",
      "    DOF          1              2              3              4              5              6    ",
      "      1        100.000        0.00000        0.00000        0.00000        0.00000        0.00000 ",
      "      2        0.00000        200.000        0.00000        0.00000        0.00000       -2500.00 ",
      "      3        0.00000        0.00000        300.000        0.00000        0.00000        0.00000 ",
      "      4        0.00000        0.00000        0.00000        400.000        0.00000        0.00000 ",
      "      5        0.00000        0.00000        0.00000        0.00000        500.000        0.00000 ",
      "      6        0.00000       -2500.00        0.00000        0.00000        0.00000        600.000 ",
  };
  const std::vector<std::string> kGraphics = {
      "        1   N:    2  FACTOR :    1.5000",
      "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "               10000.0000             2000.00000             0.00000000             0.00000000             0.00000000             40000.0000      ",
      "       * DISPLACEMENT OF PILE CAP AT ORIGIN *",
      "           1.00000000E-02             0.49876000             0.00000000             0.00000000             0.00000000        -2.00000000E-03      ",
      "                      100000.000            200000.000            300000.000            400000.000            500000.000            600000.000     ",
      "         1            100000.000            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000     ",
      "         2            0.00000000            200000.000            0.00000000            0.00000000            0.00000000           -2500000.00     ",
      "         3            0.00000000            0.00000000            300000.000            0.00000000            0.00000000            0.00000000     ",
      "         4            0.00000000            0.00000000            0.00000000            400000.000            0.00000000            0.00000000     ",
      "         5            0.00000000            0.00000000            0.00000000            0.00000000            500000.000            0.00000000     ",
      "         6            0.00000000           -2500000.00            0.00000000            0.00000000            0.00000000            600000.000     ",
  };
  EXPECT_EQ(Lines(c.results.memory()), kResults);
  EXPECT_EQ(Lines(c.summary.memory()), kSummary);
  EXPECT_EQ(Lines(c.graphics.memory()), kGraphics);
}

}  // namespace
}  // namespace quarl
