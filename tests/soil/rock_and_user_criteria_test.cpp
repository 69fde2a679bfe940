// Weak rock, vuggy limestone, elastic subgrade and user-defined p-y curves against
// values worked out by hand from their equations.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "soil/py_criterion.h"

namespace quarl {
namespace {

// The hand formulas are evaluated in double precision in the test as well.
constexpr double kRelTol = 1.0e-12;

void ExpectRelNear(double expected, double actual, double tol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)))
      << "expected " << expected << " got " << actual;
}

double Reaction(const CriterionInput& in, double u) {
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(in, u, status);
  EXPECT_EQ(status, error::kNone);
  return r.p;
}

// Weak rock: b = 24 in, qu = 1000 lb/in^2 (q-bar = qu/2 = 500), RQD = 100,
// Er = 1.0e5 lb/in^2, krm = 0.0005.
CriterionInput WeakRock(double x) {
  CriterionInput in;
  in.code = 9;
  in.diameter = 24.0;
  in.depth_below_ground = x;
  in.equivalent_depth = x;
  in.strength = 1000.0;
  in.average_strength = 500.0;
  in.j_factor = 100.0;
  in.rock_modulus = 1.0e5;
  in.strain = 0.0005;
  in.unit_weight = 0.08;
  return in;
}

TEST(WeakRockCriterion, RqdHundredReducesToOneThird) {
  ErrorCode status = error::kNone;
  const WeakRockCurve curve = PrepareWeakRock(WeakRock(120.0), status);
  // 1 - 0.006666667 * 100 = 0.3333333: the constant is 1/150 to seven digits.
  EXPECT_NEAR(curve.alpha_r, 1.0 / 3.0, 1.0e-7);
}

TEST(WeakRockCriterion, UltimateIsContinuousAtThreeDiameters) {
  // xr = x + 1e-8: just inside 3b the shallow branch alpha (2 q) b (1 + 1.4 xr/b),
  // just beyond it 5.2 alpha (2 q) b; 1 + 1.4 * 3 = 5.2.
  const double alpha = 1.0 - 0.006666667 * 100;
  const double deep = 5.2 * alpha * 1000.0 * 24.0;
  ErrorCode status = error::kNone;
  const WeakRockCurve above = PrepareWeakRock(WeakRock(72.0 - 2.0e-8), status);
  const WeakRockCurve below = PrepareWeakRock(WeakRock(72.0 + 1.0e-6), status);
  ExpectRelNear(deep, above.pur, 1.0e-9);
  ExpectRelNear(deep, below.pur, kRelTol);
  // kir: 100 + 400 xr / (3b) reaches 500 at 3b as well.
  ExpectRelNear(500.0 * 1.0e5, above.kir, 1.0e-9);
  ExpectRelNear(500.0 * 1.0e5, below.kir, kRelTol);
}

TEST(WeakRockCriterion, ThreeBranches) {
  const double alpha = 1.0 - 0.006666667 * 100;
  const double pur = 5.2 * alpha * 1000.0 * 24.0;
  const double kir = 500.0 * 1.0e5;
  const double yrm = 0.0005 * 24.0;
  const double ya = std::pow(pur / (2.0 * std::pow(yrm, 0.25) * kir), 4.0 / 3.0);
  const CriterionInput in = WeakRock(100.0);
  ExpectRelNear(kir * 0.5 * ya, Reaction(in, 0.5 * ya), kRelTol);
  ExpectRelNear(0.5 * pur * std::pow(0.05 / yrm, 0.25), Reaction(in, 0.05), kRelTol);
  ExpectRelNear(pur, Reaction(in, 16.0 * yrm), kRelTol);
  ExpectRelNear(pur, Reaction(in, 1.0), kRelTol);
  // The line and the quarter-power curve meet at ya.
  ExpectRelNear(kir * ya, 0.5 * pur * std::pow(ya / yrm, 0.25), 1.0e-9);
}

TEST(WeakRockCriterion, ShallowBranch) {
  // x = 24 in = b: pur = alpha (2 q) b (1 + 1.4), kir = 100 + 400/3.
  const double alpha = 1.0 - 0.006666667 * 100;
  const double xr = 24.0 + 1.0e-8;
  ErrorCode status = error::kNone;
  const WeakRockCurve curve = PrepareWeakRock(WeakRock(24.0), status);
  ExpectRelNear(alpha * 1000.0 * 24.0 * (1.0 + 1.4 * xr / 24.0), curve.pur, kRelTol);
  ExpectRelNear((100.0 + 400.0 * xr / 72.0) * 1.0e5, curve.kir, kRelTol);
}

TEST(WeakRockCriterion, ZeroStrengthStopsWithCode21) {
  CriterionInput in = WeakRock(50.0);
  in.strength = 0.0;
  in.average_strength = 0.0;
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(in, 0.1, status);
  EXPECT_EQ(status, error::kWeakRockZeroStrength);
  EXPECT_FALSE(std::isnan(r.p));
  EXPECT_FALSE(std::isnan(r.es));
}

// Vuggy limestone, b = 24, su = 500: y1 = 0.0096, p1 = 0.8 su b = 9600, y2 = 0.0024 b
// = 0.0576, p(y2) = su b = 12000.
TEST(VuggyLimestoneCriterion, ThreeLines) {
  CriterionInput in;
  in.code = 6;
  in.diameter = 24.0;
  in.strength = 500.0;
  in.depth_below_ground = in.equivalent_depth = 40.0;
  ExpectRelNear(2000.0 * 500.0 * 0.005, Reaction(in, 0.005), kRelTol);
  ExpectRelNear(9600.0, Reaction(in, 0.0096), kRelTol);
  ExpectRelNear(9600.0 + 100.0 * 500.0 * 0.02, Reaction(in, 0.0296), kRelTol);
  ExpectRelNear(12000.0, Reaction(in, 0.0576), kRelTol);
  ExpectRelNear(12000.0, Reaction(in, 0.5), kRelTol);
  ErrorCode status = error::kNone;
  ExpectRelNear(1.0e6, SmallDeflectionModulus(PrepareCriterion(in, status)), kRelTol);
}

struct ElasticCase {
  std::string name;
  double st;
  double u;
  double expected;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ElasticCase& c, std::ostream* os) { *os << c.name; }

class ElasticSubgrade : public ::testing::TestWithParam<ElasticCase> {};

TEST_P(ElasticSubgrade, LinearUpToTheStressTransferLimit) {
  const ElasticCase& c = GetParam();
  CriterionInput in;
  in.code = 12;
  in.diameter = 24.0;
  in.subgrade_modulus = 200.0;
  in.strength = c.st;
  ExpectRelNear(c.expected, Reaction(in, c.u), kRelTol);
}

// ES = 200; with ST = 5 the limit is ST b = 120, reached at u = 0.6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElasticSubgrade,
    ::testing::Values(ElasticCase{"NoLimitSmall", 0.0, 0.01, 2.0},
                      ElasticCase{"NoLimitLarge", 0.0, 100.0, 20000.0},
                      ElasticCase{"LimitBelow", 5.0, 0.5, 100.0},
                      ElasticCase{"LimitAt", 5.0, 0.6, 120.0},
                      ElasticCase{"LimitBeyond", 5.0, 10.0, 120.0}),
    [](const auto& info) { return info.param.name; });

// Two user curves: at X = 120 the points (0,0) (100,0.5) (200,1.0); at X = 240 the
// points (0,0) (300,0.5) (400,2.0) (p, y).
UserPyCurveSet TwoCurves() {
  UserPyCurveSet set;
  UserPyCurve a;
  a.x = 120.0;
  a.points = {{0.0, 0.0}, {100.0, 0.5}, {200.0, 1.0}};
  UserPyCurve b;
  b.x = 240.0;
  b.points = {{0.0, 0.0}, {300.0, 0.5}, {400.0, 2.0}};
  set.curves = {a, b};
  return set;
}

struct UserCase {
  std::string name;
  double node_x;
  double u;
  double expected;
};

// Failure messages name the row, not its bytes.
void PrintTo(const UserCase& c, std::ostream* os) { *os << c.name; }

class UserCurves : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserCurves, InterpolatesByDeflectionAndDepth) {
  const UserCase& c = GetParam();
  const UserPyCurveSet set = TwoCurves();
  CriterionInput in;
  in.code = 5;
  in.node_x = c.node_x;
  in.user_curves = &set;
  ErrorCode status = error::kNone;
  const PreparedCurve curve = PrepareCriterion(in, status);
  ASSERT_EQ(status, error::kNone);
  ASSERT_EQ(std::get<UserCurvesAtNode>(curve).status, 0);
  ExpectRelNear(c.expected, EvaluateCriterion(curve, c.u).p, kRelTol);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserCurves,
    ::testing::Values(
        // At the first curve's own X: that curve alone, 100 * 0.25/0.5 = 50.
        UserCase{"AtFirstCurve", 120.0, 0.25, 50.0},
        UserCase{"AtFirstCurvePoint", 120.0, 0.5, 100.0},
        // At the second curve's X: 300 + (400 - 300) * 0.5/1.5.
        UserCase{"AtSecondCurve", 240.0, 1.0, 300.0 + 100.0 * 0.5 / 1.5},
        // Above the first curve: the first curve alone.
        UserCase{"AboveFirstCurve", 60.0, 0.75, 150.0},
        // Half way (X = 180): (50 + 150) / 2 at u = 0.25.
        UserCase{"HalfWay", 180.0, 0.25, 100.0},
        // A quarter of the way (X = 150): 150 - (150 - 50) * 90/120.
        UserCase{"QuarterWay", 150.0, 0.25, 150.0 - 100.0 * 90.0 / 120.0},
        // Beyond the last point each curve keeps its last p: 200 and 400.
        UserCase{"BeyondLastPointAtCurve", 120.0, 5.0, 200.0},
        UserCase{"BeyondLastPointHalfWay", 180.0, 5.0, 300.0}),
    [](const auto& info) { return info.param.name; });

TEST(UserCurvesCriterion, InitialSlopeInterpolatesByDepth) {
  const UserPyCurveSet set = TwoCurves();
  const UserCurvesAtNode node = LocateUserPyCurves(set, 180.0);
  ExpectRelNear(0.5 * (200.0 + 600.0), node.es0, kRelTol);  // slopes 100/0.5 and 300/0.5
}

// A curve whose first point is not at y = 0 runs straight from the origin to it: its
// initial modulus is that line's slope, not the slope from point 1 to point 2.
TEST(UserCurvesCriterion, InitialSlopeRunsFromTheOriginToAFirstPointAwayFromZero) {
  UserPyCurve c;
  c.x = 120.0;
  c.points = {{100.0, 0.5}, {150.0, 1.5}};  // (p, y): 200 to the first point, 50 beyond
  ExpectRelNear(200.0, UserPyCurveInitialSlope(c), kRelTol);
  ExpectRelNear(50.0, UserPyCurveReaction(c, 0.25), kRelTol);  // 200 x 0.25: on that line
  UserPyCurveSet set;
  set.curves = {c};
  ExpectRelNear(200.0, LocateUserPyCurves(set, 60.0).es0, kRelTol);
  // A first point at the origin keeps the slope of the first segment.
  c.points = {{0.0, 0.0}, {100.0, 0.5}};
  ExpectRelNear(200.0, UserPyCurveInitialSlope(c), kRelTol);
}

TEST(UserCurvesCriterion, CurvesEndingAboveTheNodeGiveStatus5) {
  const UserPyCurveSet set = TwoCurves();
  const UserCurvesAtNode node = LocateUserPyCurves(set, 240.5);
  EXPECT_EQ(node.status, 5);
  EXPECT_EQ(UserCurvesReaction(node, 1.0), 0.0);
  EXPECT_EQ(kUserCurvesShortText, "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
}

}  // namespace
}  // namespace quarl
