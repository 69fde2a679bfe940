#include "group/rigid_cap_solver.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/group/group_test_model.h"

namespace quarl {
namespace {

using test::CubicResponder;
using test::Diagonal;
using test::GroupModel;
using test::HeadPosition;
using test::LinearResponder;

// Two Newton steps on a difference stiffness that is right to ~1e-7 leave an error of
// ~1e-14 of the displacement; the closed forms are met to well below this.
constexpr double kClosedFormTol = 1.0e-9;

// Stiffness of one pile at the origin, written out for the test: T = identity with
// the lower-left block [[0, -z, y], [z, 0, -x], [-y, x, 0]], K = sum T k T^T.
Matrix6 RigidCapStiffness(const std::vector<HeadPosition>& heads, const std::vector<Matrix6>& k) {
  Matrix6 total{};
  for (std::size_t p = 0; p < heads.size(); ++p) {
    const auto& h = heads[p];
    double t[6][6] = {};
    for (int i = 0; i < 6; ++i) t[i][i] = 1.0;
    t[3][1] = -h.z, t[3][2] = h.y, t[4][0] = h.z, t[4][2] = -h.x, t[5][0] = -h.y, t[5][1] = h.x;
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        double s = 0.0;
        for (int a = 0; a < 6; ++a) {
          for (int b = 0; b < 6; ++b) s += t[i][a] * k[p][a * 6 + b] * t[j][b];
        }
        total[i * 6 + j] += s;
      }
    }
  }
  return total;
}

// Expects K u = P to a relative tolerance.
void ExpectBalances(const Matrix6& k, const Vector6& u, const Vector6& p) {
  double scale = 0.0;
  for (double v : p) scale = std::fmax(scale, std::fabs(v));
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += k[i * 6 + j] * u[j];
    EXPECT_NEAR(s, p[i], kClosedFormTol * scale) << "row " << i;
  }
}

RigidCapResult Solve(GroupModel& m, PileHeadResponder& r, const Vector6& loads, ErrorCode& status,
                     bool combination = false) {
  RigidCapRequest request;
  request.loads = loads;
  request.is_combination = combination;
  request.report = &m.report;
  RigidCapResult result;
  SolveRigidCap(m.store, m.files, r, m.work, request, result, status);
  return result;
}

// Four identical vertical piles at (0, +-1.5, +-1.5) with uncoupled head stiffnesses.
const std::vector<HeadPosition> kSquare = {{0, -1.5, -1.5}, {0, 1.5, -1.5}, {0, -1.5, 1.5}, {0, 1.5, 1.5}};
const Vector6 kPileDiagonal = {1000, 50, 60, 200, 300, 400};

struct SquareCase {
  const char* name;
  Vector6 loads;
  Vector6 expected;  // closed form of the rigid-cap statics
};

// Failure messages name the row, not its bytes.
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

class SquareGroup : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareGroup, MatchesRigidCapStatics) {
  GroupModel m(kSquare);
  LinearResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, GetParam().loads, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(result.status_line, 1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(result.displacements[i], GetParam().expected[i],
                kClosedFormTol * std::fmax(1e-3, std::fabs(GetParam().expected[i])))
        << i;
  }
  EXPECT_NE(m.status_file().find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
}

// Vertical: 4 kx. Lateral: 4 ky. Torsion: 4 kt + sum(kz CY^2 + ky CZ^2) = 800 + 990.
// Overturning about Y: 4 kry + sum(kx CZ^2) = 10200; about Z: 4 krz + sum(kx CY^2) = 10600.
INSTANTIATE_TEST_SUITE_P(
    Loads, SquareGroup,
    ::testing::Values(SquareCase{"Vertical", {400, 0, 0, 0, 0, 0}, {0.1, 0, 0, 0, 0, 0}},
                      SquareCase{"LateralY", {0, 20, 0, 0, 0, 0}, {0, 0.1, 0, 0, 0, 0}},
                      SquareCase{"LateralZ", {0, 0, -24, 0, 0, 0}, {0, 0, -0.1, 0, 0, 0}},
                      SquareCase{"Torsion", {0, 0, 0, 17.9, 0, 0}, {0, 0, 0, 0.01, 0, 0}},
                      SquareCase{"OverturningY", {0, 0, 0, 0, 102, 0}, {0, 0, 0, 0, 0.01, 0}},
                      SquareCase{"OverturningZ", {0, 0, 0, 0, 0, -106}, {0, 0, 0, 0, 0, -0.01}}),
    [](const auto& info) { return info.param.name; });

// Piles below the origin with coupled lateral and rotational head stiffness.
const std::vector<HeadPosition> kCoupled = {{0.5, -2, -1}, {0.5, 2, -1}, {0.5, 0, 1.5}, {0.8, 1, 2}, {0.8, -1, 2}};

Matrix6 CoupledPile() {
  Matrix6 k = Diagonal(kPileDiagonal);
  k[1 * 6 + 5] = k[5 * 6 + 1] = 80;
  k[2 * 6 + 4] = k[4 * 6 + 2] = -90;
  return k;
}

TEST(RigidCap, CoupledGroupBalancesTheLoad) {
  GroupModel m(kCoupled);
  LinearResponder r;
  r.k.assign(kCoupled.size(), CoupledPile());
  const Vector6 p = {500, 30, -20, 15, 40, -60};
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, p, status);
  ASSERT_EQ(status, 0);
  ExpectBalances(RigidCapStiffness(kCoupled, r.k), result.displacements, p);
}

TEST(RigidCap, BatterPairUnderLateralLoad) {
  // Two piles battered +-15 degrees in the X-Y plane; local axis 1 along the pile.
  const std::vector<HeadPosition> heads = {{0, -1, 0}, {0, 1, 0}};
  const Vector6 local = {1000, 50, 50, 200, 300, 300};
  LinearResponder r;
  for (double sign : {-1.0, 1.0}) {
    const double a = sign * 15.0 * std::acos(-1.0) / 180.0;
    const double rot[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    Matrix6 kg{};
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        double s = 0.0;
        for (int q = 0; q < 6; ++q) {
          if (i / 3 != q / 3 || j / 3 != q / 3) continue;  // block-diagonal rotation
          s += rot[i % 3][q % 3] * local[q] * rot[j % 3][q % 3];
        }
        kg[i * 6 + j] = s;
      }
    }
    r.k.push_back(kg);
  }
  GroupModel m(heads);
  const Vector6 p = {0, 25, 0, 0, 0, 0};
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, p, status);
  ASSERT_EQ(status, 0);
  ExpectBalances(RigidCapStiffness(heads, r.k), result.displacements, p);
  EXPECT_GT(result.displacements[1], 0.0);
}

TEST(RigidCap, CombinationIsTheSuperpositionOfItsCases) {
  LinearResponder r;
  r.k.assign(kCoupled.size(), CoupledPile());
  const Vector6 p1 = {500, 30, -20, 15, 40, -60};
  const Vector6 p2 = {-100, 10, 45, -5, 0, 25};
  Vector6 u[3];
  for (int c = 0; c < 3; ++c) {
    GroupModel m(kCoupled);
    Vector6 p = c == 0 ? p1 : p2;
    if (c == 2) {
      for (int i = 0; i < 6; ++i) p[i] = 1.5 * p1[i] - 0.5 * p2[i];
    }
    ErrorCode status = 0;
    u[c] = Solve(m, r, p, status, c == 2).displacements;
    ASSERT_EQ(status, 0);
  }
  for (int i = 0; i < 6; ++i) {
    const double expected = 1.5 * u[0][i] - 0.5 * u[1][i];
    EXPECT_NEAR(u[2][i], expected, kClosedFormTol * std::fmax(1e-4, std::fabs(expected))) << i;
  }
}

TEST(RigidCap, OneAndTwoThreadsGiveTheSameDisplacements) {
  CubicResponder r;
  r.k = {300, 40, 45, 500, 600, 700};
  r.c = 400.0;
  Vector6 u[2];
  for (int t = 0; t < 2; ++t) {
    GroupModel m(kCoupled);
    m.store.current.threads = t + 1;
    m.store.current.load_factor_step = 0.5;
    ErrorCode status = 0;
    u[t] = Solve(m, r, {900, 20, -15, 10, 30, -40}, status).displacements;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(m.store.processors.threads_used_max, t + 1);
  }
  EXPECT_EQ(u[0], u[1]);
}

struct SteppingCase {
  const char* name;
  double f0;
  std::vector<std::string> step_lines;
};

// Failure messages name the row, not its bytes.
void PrintTo(const SteppingCase& c, std::ostream* os) { *os << c.name; }

class LoadStepping : public ::testing::TestWithParam<SteppingCase> {};

TEST_P(LoadStepping, FractionsUpToTheFullLoad) {
  GroupModel m(kSquare);
  LinearResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  m.store.current.load_factor_step = GetParam().f0;
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {400, 20, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  std::string expected;
  std::string actual;
  const std::string runtime = m.runtime();
  for (std::size_t pos = 0; (pos = runtime.find("     STEP ", pos)) != std::string::npos; ++pos) {
    actual += runtime.substr(pos, runtime.find('\n', pos) - pos) + "\n";
  }
  for (const auto& line : GetParam().step_lines) expected += line + "\n";
  EXPECT_EQ(actual, expected);
  // A linear response converges in two iterations per fraction.
  EXPECT_EQ(result.iterations, 2 * static_cast<int>(GetParam().step_lines.size()));
  EXPECT_EQ(result.load_fraction, 1.0);
  EXPECT_NEAR(result.displacements[0], 0.1, kClosedFormTol);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, LoadStepping,
    ::testing::Values(SteppingCase{"Quarter", 0.25,
                                   {"     STEP     1, TCUR     0.2500, DTCUR     0.2500",
                                    "     STEP     2, TCUR     0.5000, DTCUR     0.2500",
                                    "     STEP     3, TCUR     0.7500, DTCUR     0.2500",
                                    "     STEP     4, TCUR     1.0000, DTCUR     0.2500"}},
                      SteppingCase{"ClampedLast", 0.3,
                                   {"     STEP     1, TCUR     0.3000, DTCUR     0.3000",
                                    "     STEP     2, TCUR     0.6000, DTCUR     0.3000",
                                    "     STEP     3, TCUR     0.9000, DTCUR     0.3000",
                                    "     STEP     4, TCUR     1.0000, DTCUR     0.3000"}},
                      SteppingCase{"Whole", 1.0, {"     STEP     1, TCUR     1.0000, DTCUR     1.0000"}}),
    [](const auto& info) { return info.param.name; });

struct GiveUpCase {
  const char* name;
  double fmin;
  std::vector<std::string> step_lines;
  double reached;
  std::string percent;  // F8.2
};

// Failure messages name the row, not its bytes.
void PrintTo(const GiveUpCase& c, std::ostream* os) { *os << c.name; }

class FailingFraction : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(FailingFraction, HalvesDownToTheMinimumThenGivesUp) {
  // Full load moves the head 0.1 axially; beyond 0.037 the pile does not close.
  GroupModel m({{0, 0, 0}});
  LinearResponder r;
  r.k = {Diagonal({100, 100, 100, 100, 100, 100})};
  r.limit_dof = 0;
  r.limit = 0.037;
  m.store.current.load_factor_step = 0.1;
  m.store.current.load_factor_min = GetParam().fmin;
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {10, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  const std::string runtime = m.runtime();
  std::string steps;
  for (std::size_t pos = 0; (pos = runtime.find("     STEP ", pos)) != std::string::npos; ++pos) {
    steps += runtime.substr(pos, runtime.find('\n', pos) - pos) + "\n";
  }
  std::string expected_steps;
  for (const auto& line : GetParam().step_lines) expected_steps += line + "\n";
  EXPECT_EQ(steps, expected_steps);
  EXPECT_NEAR(result.load_fraction, GetParam().reached, 1e-12);
  EXPECT_NEAR(result.displacements[0], 0.1 * GetParam().reached, kClosedFormTol);
  EXPECT_EQ(result.status_line, 2);
  const std::string warning = "\n\n     ** WARNING **  NO CLOSURE ON LATERAL PILE ANALYSIS    \n\n";
  EXPECT_NE(m.results().find(warning), std::string::npos);
  EXPECT_NE(runtime.find(warning), std::string::npos);
  EXPECT_EQ(m.status_file(), "    2 SOLUTION AT " + GetParam().percent + " % OF THE TOTAL LOAD\n");
  const std::string partial = "     ** WARNING **    QUARL COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n"
                              "                      RESULTS ARE FOR " +
                              GetParam().percent + "% OF THE TOTAL LOAD\n";
  EXPECT_NE(m.results().find(partial), std::string::npos);
  EXPECT_NE(m.files.summary().memory().find(partial), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Minimum, FailingFraction,
    ::testing::Values(GiveUpCase{"AtOnce", 0.06,
                                 {"     STEP     1, TCUR     0.1000, DTCUR     0.1000",
                                  "     STEP     2, TCUR     0.2000, DTCUR     0.1000",
                                  "     STEP     3, TCUR     0.3000, DTCUR     0.1000",
                                  "     STEP     4, TCUR     0.4000, DTCUR     0.1000"},
                                 0.3, "   30.00"},
                      GiveUpCase{"AfterOneRetry", 0.04,
                                 {"     STEP     1, TCUR     0.1000, DTCUR     0.1000",
                                  "     STEP     2, TCUR     0.2000, DTCUR     0.1000",
                                  "     STEP     3, TCUR     0.3000, DTCUR     0.1000",
                                  "     STEP     4, TCUR     0.4000, DTCUR     0.1000",
                                  "     STEP     4, TCUR     0.3500, DTCUR     0.0500",
                                  "     STEP     5, TCUR     0.4000, DTCUR     0.0500"},
                                 0.35, "   35.00"}),
    [](const auto& info) { return info.param.name; });

// A minimum factor of 0 or below does not let the halving go on for ever: it stops
// once the increment falls below 2^-20 of the load, just short of where the pile stops
// closing (0.37 of the load).
TEST(RigidCap, HalvingHasAFloorOfItsOwn) {
  for (const double fmin : {0.0, -1.0}) {
    GroupModel m({{0, 0, 0}});
    LinearResponder r;
    r.k = {Diagonal({100, 100, 100, 100, 100, 100})};
    r.limit_dof = 0;
    r.limit = 0.037;
    m.store.current.load_factor_step = 0.1;
    m.store.current.load_factor_min = fmin;
    ErrorCode status = 0;
    const RigidCapResult result = Solve(m, r, {10, 0, 0, 0, 0, 0}, status);
    ASSERT_EQ(status, 0);
    std::size_t step_lines = 0;
    const std::string runtime = m.runtime();
    for (std::size_t pos = 0; (pos = runtime.find("     STEP ", pos)) != std::string::npos; ++pos) ++step_lines;
    // Four full steps, then each halving adds at most one failed and one accepted fraction.
    EXPECT_LE(step_lines, 4u + 2u * 20u) << fmin;
    EXPECT_LE(result.load_fraction, 0.37 + 1e-12) << fmin;
    EXPECT_GT(result.load_fraction, 0.37 - 2.0 / 1048576.0) << fmin;
    EXPECT_EQ(result.status_line, 2) << fmin;
  }
}

TEST(RigidCap, AllZeroLoadsConvergeOnTheSecondIteration) {
  GroupModel m(kSquare);
  LinearResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, Vector6{}, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(result.iterations, 2);
  EXPECT_EQ(result.displacements, Vector6{});
  EXPECT_NE(m.runtime().find("     ITERATION    2 - ErrDsp   0.00000E+00, IncDsp   0.00000E+00, TotDsp   0.00000E+00\n"),
            std::string::npos);
  EXPECT_EQ(m.runtime().find("     ITERATION    3"), std::string::npos);
  EXPECT_NE(m.results().find("     NUMBER OF GLOBAL ITERATIONS =    2 \n"), std::string::npos);
}

struct SingularCase {
  const char* name;
  std::vector<HeadPosition> heads;
};

// Failure messages name the row, not its bytes.
void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class SingularGroup : public ::testing::TestWithParam<SingularCase> {};

TEST_P(SingularGroup, EndsTheCaseWithStatusLineSeven) {
  GroupModel m(GetParam().heads);
  LinearResponder r;
  r.k.assign(GetParam().heads.size(), Diagonal({100, 100, 100, 0, 0, 0}));  // pinned, no torsion
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {10, 5, 0, 0, 0, 0}, status);
  EXPECT_EQ(status, error::kSingularStiffness);
  EXPECT_EQ(result.status_line, 7);
  EXPECT_EQ(m.status_file(), "    7 SINGULAR STIFFNESS MATRIX \n");
  EXPECT_EQ(m.results(), "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n");
  EXPECT_NE(m.runtime().find("\n\n\n     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"), std::string::npos);
  for (double v : result.displacements) EXPECT_TRUE(std::isfinite(v));
}

INSTANTIATE_TEST_SUITE_P(Pinned, SingularGroup,
                         ::testing::Values(SingularCase{"OnePile", {{0, 0, 0}}},
                                           SingularCase{"PilesInOneLine", {{0, 0, -1}, {0, 0, 1}, {0, 0, 2}}}),
                         [](const auto& info) { return info.param.name; });

// A pile that stiffens axially up to the end of its axial curve and carries no more
// beyond it: f_x = -k (u + c u^3) for |u| <= u_end, the end value past it (no axial
// stiffness there); linear in the other components. From no load the first Newton
// step of a stiffening curve lands beyond the solution, here beyond the curve's end,
// where the stiffness of a single pile is singular.
class StiffeningAxialResponder : public PileHeadResponder {
 public:
  static constexpr double kAxial = 1000.0;  // k
  static constexpr double kCubic = 100.0;   // c, 1 / length^2
  static constexpr double kEnd = 0.2;       // u_end: the curve ends at 1000

  void ReserveThreads(int /*threads*/) override {}
  Vector6 HeadForce(const PileCall& /*call*/, const Vector6& u, ErrorCode& status) override {
    Vector6 f{};
    if (status != 0) return f;
    const double ux = std::fmax(-kEnd, std::fmin(kEnd, u[0]));
    f[0] = -kAxial * (ux + kCubic * ux * ux * ux);
    for (int i = 1; i < kCapDofs; ++i) f[i] = -100.0 * u[i];
    return f;
  }
};

// The root of u + c u^3 = p / k (Cardano: one real root, the cubic is increasing).
double StiffeningAxialDisplacement(double p) {
  const double a = 1.0 / StiffeningAxialResponder::kCubic;
  const double b = -p / (StiffeningAxialResponder::kAxial * StiffeningAxialResponder::kCubic);
  const double d = std::sqrt(b * b / 4.0 + a * a * a / 27.0);
  return std::cbrt(-b / 2.0 + d) + std::cbrt(-b / 2.0 - d);
}

std::string StepLines(const std::string& runtime) {
  std::string steps;
  std::istringstream in(runtime);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("     STEP ")) steps += line + "\n";
  }
  return steps;
}

// 500 is within the curve (the solution is u = 0.1516), but the first step of the full
// load (u = 0.5) and of half of it (0.25) land beyond its end: those fractions are cut,
// and from a quarter of the load the stepping reaches the full load.
TEST(RigidCap, SingularStiffnessAtATrialStateCutsTheFraction) {
  GroupModel m({{0, 0, 0}});
  StiffeningAxialResponder r;
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {500, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0) << m.runtime();
  EXPECT_EQ(result.status_line, 1);
  EXPECT_EQ(result.load_fraction, 1.0);
  EXPECT_NEAR(result.displacements[0], StiffeningAxialDisplacement(500.0), 1.0e-9);
  EXPECT_NEAR(result.pile_forces[0], -500.0, 1.0e-6);
  EXPECT_EQ(StepLines(m.runtime()),
            "     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"
            "     STEP     1, TCUR     0.5000, DTCUR     0.5000\n"
            "     STEP     1, TCUR     0.2500, DTCUR     0.2500\n"
            "     STEP     2, TCUR     0.5000, DTCUR     0.2500\n"
            "     STEP     3, TCUR     0.7500, DTCUR     0.2500\n"
            "     STEP     4, TCUR     1.0000, DTCUR     0.2500\n");
  EXPECT_EQ(m.status_file(), "    1 ANALYSIS COMPLETED\n");
  EXPECT_EQ(m.results().find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos);
}

// 1500 is beyond the end of the curve (1000): every cut fraction that goes past 2/3 of
// the load meets the singular stiffness again, down to the smallest increment, and the
// case ends on it as on a stiffness singular from the start.
TEST(RigidCap, SingularStiffnessTheCutsKeepMeetingEndsTheCase) {
  GroupModel m({{0, 0, 0}});
  StiffeningAxialResponder r;
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {1500, 0, 0, 0, 0, 0}, status);
  EXPECT_EQ(status, error::kSingularStiffness);
  EXPECT_EQ(result.status_line, 7);
  EXPECT_EQ(m.status_file(), "    7 SINGULAR STIFFNESS MATRIX \n");
  EXPECT_EQ(m.results(), "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n");
  // The fractions accepted on the way stay below the end of the curve.
  EXPECT_LT(result.load_fraction, 1000.0 / 1500.0);
  for (double v : result.displacements) EXPECT_TRUE(std::isfinite(v));
}

TEST(RigidCap, StopRequestEndsTheCaseWithStatusFour) {
  const auto stop = std::filesystem::temp_directory_path() / "quarl_group_stop_test.txt";
  std::ofstream(stop) << "1\n";
  GroupModel m(kSquare);
  m.files.names.paths[static_cast<int>(FileRole::kStop)] = stop;
  LinearResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  ErrorCode status = 0;
  const RigidCapResult result = Solve(m, r, {400, 0, 0, 0, 0, 0}, status);
  std::filesystem::remove(stop);
  EXPECT_EQ(status, error::kStopped);
  EXPECT_EQ(result.iterations, 0);
  EXPECT_EQ(m.runtime().find("     ITERATION "), std::string::npos);
  EXPECT_EQ(m.status_file(), "");
}

TEST(RigidCap, PrescribedDisplacementAtAPoint) {
  // Vertical displacement 0.05 prescribed at (0, 1, 0), everything else load-free:
  // the reaction lambda at the point gives Ux = lambda / kx, theta_z = -lambda / krz and
  // Ux - 1 x theta_z = 0.05, so lambda = 0.05 / (1/100 + 1/1000).
  GroupModel m({{0, 0, 0}});
  LinearResponder r;
  r.k = {Diagonal({100, 50, 50, 1000, 1000, 1000})};
  LoadCase lc;
  lc.specified_flag = 1;
  lc.specified.load_flags = {0, 1, 1, 1, 1, 1};
  lc.specified.displacements = {0.05, 9, 9, 9, 9, 9};  // ignored where a load is given
  lc.specified.point = {0, 1, 0};
  RigidCapRequest request;
  request.prescribed = PrescribedMotionOf(lc);
  request.loads = SpecifiedLoadAtOrigin(lc);
  request.report = &m.report;
  RigidCapResult result;
  ErrorCode status = 0;
  SolveRigidCap(m.store, m.files, r, m.work, request, result, status);
  ASSERT_EQ(status, 0);
  const double lambda = 0.05 / (1.0 / 100 + 1.0 / 1000);
  EXPECT_NEAR(result.displacements[0], lambda / 100, kClosedFormTol);
  EXPECT_NEAR(result.displacements[5], -lambda / 1000, kClosedFormTol);
  EXPECT_NEAR(result.displacements[1], 0.0, kClosedFormTol);
  EXPECT_NE(m.results().find("     * POINT OF DEFINITION DISPLACEMENT/LOADS * \n"), std::string::npos);
}

TEST(RigidCap, SpecifiedLoadsMoveToTheOrigin) {
  LoadCase lc;
  lc.specified_flag = 1;
  lc.scale_factor = 2.0;
  lc.specified.load_flags = {1, 1, 1, 1, 1, 0};
  lc.specified.loads = {1, 2, 3, 4, 5, 6};
  lc.specified.point = {10, 20, 30};
  // (Fx, Fy, Fz, Mx + Yp Fz - Zp Fy, My + Zp Fx - Xp Fz, [Mz prescribed: 0] + Xp Fy - Yp Fx) x 2
  const Vector6 expected = {2, 4, 6, 2 * (4 + 60 - 60), 2 * (5 + 30 - 30), 2 * (20 - 20)};
  EXPECT_EQ(SpecifiedLoadAtOrigin(lc), expected);
}

TEST(RigidCap, PileWarningsAreSummarisedAndCopied) {
  GroupModel m({{0, -1, 0}, {0, 1, 0}});
  CubicResponder r;
  r.k = {100, 100, 100, 100, 100, 100};
  r.bearing_limit = 0.01;
  ErrorCode status = 0;
  (void)Solve(m, r, {5, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  const std::string results = m.results();
  EXPECT_NE(results.find("\n\n     ** WARNING **  SOME PILES MAY FAIL IN BEARING!\n"
                         "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
                         "                    MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE\n"
                         "     PILE GROUP 1 BEYOND ITS CURVE\n     PILE GROUP 2 BEYOND ITS CURVE\n"),
            std::string::npos);
  EXPECT_NE(m.runtime().find("     ** WARNING **  SOME PILES MAY FAIL IN BEARING!\n"
                             "     PILE GROUP 1 BEYOND ITS CURVE\n"),
            std::string::npos);
  EXPECT_EQ(m.work.flags.pile_status.load(), kPileLimitWarnings);
}

// Records what the cap iteration hands the pile analyses.
class RecordingResponder : public LinearResponder {
 public:
  Vector6 HeadForce(const PileCall& call, const Vector6& u, ErrorCode& status) override {
    if (call.flags->pass_mode == kPassResults) {
      ++results_calls;
      results_scale = call.flags->soil_movement_scale;
    } else {
      scales_seen.push_back(call.flags->soil_movement_scale);
    }
    return LinearResponder::HeadForce(call, u, status);
  }
  int results_calls = 0;
  double results_scale = -1.0;
  std::vector<double> scales_seen;
};

TEST(RigidCap, ResultsPassRunsOnceAtTheReachedFraction) {
  GroupModel m(kSquare);
  RecordingResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  m.store.current.load_factor_step = 0.5;
  ErrorCode status = 0;
  (void)Solve(m, r, {400, 0, 0, 0, 0, 0}, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(r.results_calls, 4);  // one analysis per pile group
  EXPECT_EQ(r.results_scale, 1.0);
  EXPECT_EQ(r.scales_seen.front(), 0.5);  // the soil movement follows the load fraction
  EXPECT_EQ(r.scales_seen.back(), 1.0);
  EXPECT_EQ(m.work.flags.pass_mode, kPassIterate);
  EXPECT_FALSE(m.store.printing_pass);
}

TEST(RigidCap, RefusesOptionsThisBuildCannotRun) {
  GroupModel m(kSquare);
  m.store.control.flexible_cap_option = 1;
  LinearResponder r;
  r.k.assign(4, Diagonal(kPileDiagonal));
  ErrorCode status = 0;
  (void)Solve(m, r, {1, 0, 0, 0, 0, 0}, status);
  EXPECT_EQ(status, error::kNotAvailable);
  EXPECT_NE(m.runtime().find("FLEXIBLE PILE CAP"), std::string::npos);
}

}  // namespace
}  // namespace quarl
