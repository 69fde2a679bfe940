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

// Plane analysis (three DOFs): moment Z of 2E6 lb-in at two levels, the second failed.
FlexibilityRecords PlaneMomentRecords() {
  FlexibilityRecords r;
  r.ndof = 3;
  r.levels = 2;
  r.records.resize(6);
  for (int p = 0; p < 3; ++p) {
    for (int j = 0; j < 2; ++j) {
      FlexibilityRecord& x = r.records[static_cast<std::size_t>(p * 2 + j)];
      x.level = j + 1;
      x.flexibility[static_cast<std::size_t>(p)] = 1.0;
    }
  }
  FlexibilityRecord& a = r.records[4];
  a.analysed = a.converged = true;
  a.applied = 2.0e6;
  a.displacement = {-6.728884e-4, -2.687489e-3, 5.607403e-5, 0, 0, 0};
  for (int i = 0; i < 3; ++i) a.flexibility[static_cast<std::size_t>(i)] = a.displacement[static_cast<std::size_t>(i)] / 2.0e6;
  r.records[5].analysed = true;
  return r;
}

TEST(StiffnessEstimationReport, PlaneDofLevelTableGoldenLines) {
  Channels c;
  const Units units{1, 1};
  const UnitLabels labels = SetUnitLabels(1, 1);
  WriteDofLevelTables(c.view(), units, labels, 3, PlaneMomentRecords());
  const std::vector<std::string> kResults = {
      "",
      "         N     MOMENT,KIP-IN   VERT. DISP,IN    HOR. DISP Y,IN    ROTATION Z,RAD",
      "         1              2000.00 ",
      "                               -6.72888E-04      -2.68749E-03       5.60740E-05     ",
      "         2     NO CONVERGENCE ON PILE CAP",
      "",
      "         N         S13               S23               S33      ",
      "                      IN/IN-KIP         IN/IN-KIP        RAD/IN-KIP     ",
      "         1         -3.36444E-07      -1.34374E-06       2.80370E-08     ",
      "         2     NO CONVERGENCE ON PILE CAP",
  };
  const std::vector<std::string> kSummary = {
      "",
      "         N         S13               S23               S33      ",
      "                      IN/IN-KIP         IN/IN-KIP        RAD/IN-KIP     ",
      "         1         -3.36444E-07      -1.34374E-06       2.80370E-08     ",
      "         2     NO CONVERGENCE ON PILE CAP",
  };
  const std::vector<std::string> kGraphics = {
      "         1            2000000.00        5.60740300E-05       -6.72888400E-04       -2.68748900E-03        5.60740300E-05     ",
      "        -2            0.00000000            0.00000000            0.00000000            0.00000000            0.00000000     ",
  };
  EXPECT_EQ(Lines(c.results.memory()), kResults);
  EXPECT_EQ(Lines(c.summary.memory()), kSummary);
  EXPECT_EQ(Lines(c.graphics.memory()), kGraphics);
}

// A plane flexibility of one level: DOFs 1 and 3 estimated, DOF 2 skipped.
FlexibilityRecords PlaneLevelRecords(double f33) {
  FlexibilityRecords r;
  r.ndof = 3;
  r.levels = 1;
  r.records.resize(3);
  const double f[3][3] = {{1.0e-7, 0.0, -3.0e-10}, {0.0, 1.0, 0.0}, {-3.0e-10, 0.0, f33}};
  for (int p = 0; p < 3; ++p) {
    FlexibilityRecord& x = r.records[static_cast<std::size_t>(p)];
    x.level = 1;
    x.analysed = x.converged = p != 1;
    for (int i = 0; i < 3; ++i) x.flexibility[static_cast<std::size_t>(i)] = f[p][i];
  }
  return r;
}

struct PlaneMatrixCase {
  const char* name;
  double f33;
  bool diagonal_only;
  std::vector<std::string> summary;  // after the heading
};

class PlaneFlexibilityStiffness : public ::testing::TestWithParam<PlaneMatrixCase> {};

TEST_P(PlaneFlexibilityStiffness, GoldenLines) {
  const PlaneMatrixCase& t = GetParam();
  Channels c;
  const Units units{1, 1};
  const UnitLabels labels = SetUnitLabels(1, 1);
  const std::vector<double> levels{1.0};
  WriteFlexibilityStiffness(c.view(), units, labels, PlaneLevelRecords(t.f33), levels, t.diagonal_only);
  std::vector<std::string> expected = {"", "", "     * PILE CAP STIFFNESS ESTIMATION *"};
  expected.insert(expected.end(), t.summary.begin(), t.summary.end());
  EXPECT_EQ(Lines(c.summary.memory()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneFlexibilityStiffness,
    ::testing::Values(PlaneMatrixCase{"Full", 2.8e-11, false, {
                                           "",
                                           "    UNITS",
                                           "    DOF          1              2              3    ",
                                           "      1         KIP/IN         KIP/IN        KIP/RAD    ",
                                           "      2         KIP/IN         KIP/IN        KIP/RAD    ",
                                           "      3            KIP            KIP     KIP-IN/RAD    ",
                                           "",
                                           "       N:    1  FACTOR :    1.0000",
                                           "    DOF          1              2              3    ",
                                           "      1        10332.1        0.00000    1.10701E+05 ",
                                           "      2        0.00000        1.00000        0.00000 ",
                                           "      3    1.10701E+05        0.00000    3.69004E+07 ",
                                           "",
                                           "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  ",
                                           "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO",
                                           "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)",
                                           "",
                                       }},
                      PlaneMatrixCase{"DiagonalOnly", 2.8e-11, true, {
                                           "",
                                           "    UNITS",
                                           "                    K11               K22               K33        ",
                                           "                KIP/IN         KIP/IN     KIP-IN/RAD ",
                                           "",
                                           "       N:    1  FACTOR :    1.0000",
                                           "                    K11               K22               K33        ",
                                           "               10000.0        1.00000    3.57143E+07 ",
                                           "",
                                           "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  ",
                                           "     WERE NOT ESTIMATED SINCE THERE WAS NO CONVERGENCE ON PILE CAP OR APPLIED FORCE AT CAP IS ZERO",
                                           "     VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)",
                                           "",
                                       }},
                      PlaneMatrixCase{"Singular", 9.0e-13, false, {
                                           "",
                                           "    UNITS",
                                           "    DOF          1              2              3    ",
                                           "      1         KIP/IN         KIP/IN        KIP/RAD    ",
                                           "      2         KIP/IN         KIP/IN        KIP/RAD    ",
                                           "      3            KIP            KIP     KIP-IN/RAD    ",
                                           "",
                                           "       N:    1  FACTOR :    1.0000",
                                           "",
                                           "     ** WARNING **  FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX",
                                           "     FLEXIBILITY MATRIX (INTERNAL UNITS):",
                                           "    DOF          1              2              3    ",
                                           "      1    1.00000E-07        0.00000   -3.00000E-10 ",
                                           "      2        0.00000        1.00000        0.00000 ",
                                           "      3   -3.00000E-10        0.00000    9.00000E-13 ",
                                       }}),
    [](const auto& info) { return info.param.name; });

TEST(StiffnessEstimationReport, PlaneCapStiffnessLevelGoldenLines) {
  Channels c;
  const Units units{1, 1};
  const UnitLabels labels = SetUnitLabels(1, 1);
  Matrix6 k{};
  At(k, 0, 0) = 1.0e7;
  At(k, 1, 1) = 4.8e5;
  At(k, 2, 2) = 3.8e10;
  At(k, 0, 2) = At(k, 2, 0) = 1.2e8;
  At(k, 1, 2) = At(k, 2, 1) = 2.3e7;
  TargetLine t{true, 3, 2.0e-4, 1.9987e-4};
  WriteCapStiffnessLevel(c.view(), units, labels, 1, 1.0, t, {5.0e5, 5.0e4, 2.0e6, 0, 0, 0},
                         {0.0521576, 0.11356, -1.79796e-4, 0, 0, 0}, k, 3);
  const std::vector<std::string> kResults = {
      "           ROTATION Z,  TARGET =  2.00000E-04 , COMPUTED =  1.99870E-04 ",
      "   LOAD        500.000        50.0000        2000.00 ",
      "   DISP      0.0521576        0.11356   -1.79796E-04 ",
      "",
      "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *",
      "    DOF          1              2              3    ",
      "      1        10000.0        0.00000    1.20000E+05 ",
      "      2        0.00000        480.000        23000.0 ",
      "      3    1.20000E+05        23000.0    3.80000E+07 ",
  };
  const std::vector<std::string> kSummary = {
      "",
      "       N:    1  FACTOR :    1.0000",
      "           ROTATION Z,  TARGET =  2.00000E-04 , COMPUTED =  1.99870E-04 ",
      "   LOAD        500.000        50.0000        2000.00 ",
      "   DISP      0.0521576        0.11356   -1.79796E-04 ",
      "",
      "          * EQV. STIFFNESS MATRIX AT ORIGIN *",
      "    DOF          1              2              3    ",
      "      1        10000.0        0.00000    1.20000E+05 ",
      "      2        0.00000        480.000        23000.0 ",
      "      3    1.20000E+05        23000.0    3.80000E+07 ",
  };
  const std::vector<std::string> kGraphics = {
      "        1   N:    1  FACTOR :    1.0000",
      "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "               500000.000             50000.0000             2000000.00      ",
      "       * DISPLACEMENT OF PILE CAP AT ORIGIN *",
      "             0.0521576000             0.11356000        -1.79796000E-04      ",
      "                      10000000.0            480000.000        3.80000000E+10     ",
      "         1            10000000.0            0.00000000        1.20000000E+08     ",
      "         2            0.00000000            480000.000            23000000.0     ",
      "         3        1.20000000E+08            23000000.0        3.80000000E+10     ",
  };
  EXPECT_EQ(Lines(c.results.memory()), kResults);
  EXPECT_EQ(Lines(c.summary.memory()), kSummary);
  EXPECT_EQ(Lines(c.graphics.memory()), kGraphics);
}

// The unit tables of the level method's heading, space and plane.
TEST(StiffnessEstimationReport, LevelMethodUnitTablesGoldenLines) {
  const UnitLabels labels = SetUnitLabels(1, 1);
  Channels space;
  WriteStiffnessUnits(space.view(), labels, 6);
  Channels plane;
  WriteStiffnessUnits(plane.view(), labels, 3);
  const std::vector<std::string> kSpace = {
      "",
      "    UNITS, LOAD AND DISP",
      "   LOAD         KIP            KIP            KIP          KIP-IN         KIP-IN         KIP-IN     ",
      "   DISP         IN             IN             IN             RAD            RAD            RAD      ",
      "",
      "    UNITS, STIFFNESS",
      "    DOF          1              2              3              4              5              6    ",
      "      1         KIP/IN         KIP/IN         KIP/IN        KIP/RAD        KIP/RAD        KIP/RAD    ",
      "      2         KIP/IN         KIP/IN         KIP/IN        KIP/RAD        KIP/RAD        KIP/RAD    ",
      "      3         KIP/IN         KIP/IN         KIP/IN        KIP/RAD        KIP/RAD        KIP/RAD    ",
      "      4            KIP            KIP            KIP     KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD    ",
      "      5            KIP            KIP            KIP     KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD    ",
      "      6            KIP            KIP            KIP     KIP-IN/RAD     KIP-IN/RAD     KIP-IN/RAD    ",
  };
  const std::vector<std::string> kPlane = {
      "",
      "    UNITS, LOAD AND DISP",
      "   LOAD         KIP            KIP          KIP-IN     ",
      "   DISP         IN             IN             RAD      ",
      "",
      "    UNITS, STIFFNESS",
      "    DOF          1              2              3    ",
      "      1         KIP/IN         KIP/IN        KIP/RAD    ",
      "      2         KIP/IN         KIP/IN        KIP/RAD    ",
      "      3            KIP            KIP     KIP-IN/RAD    ",
  };
  // The summary file has the rows without the title.
  EXPECT_EQ(Lines(space.results.memory()), kSpace);
  EXPECT_EQ(Lines(space.summary.memory()), std::vector<std::string>(kSpace.begin() + 2, kSpace.end()));
  EXPECT_EQ(Lines(plane.results.memory()), kPlane);
  EXPECT_EQ(Lines(plane.summary.memory()), std::vector<std::string>(kPlane.begin() + 2, kPlane.end()));
}

}  // namespace
}  // namespace quarl
