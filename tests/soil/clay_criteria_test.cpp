// Clay p-y criteria against values worked out by hand from the published equations
// (Matlock soft clay, Reese stiff clay with free water, Welch-Reese stiff clay without
// free water). Every expectation is written out from the equation, never taken from
// the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "soil/py_criterion.h"

namespace quarl {
namespace {

// Relative tolerance of the hand-evaluated closed forms: they are evaluated in double
// precision in the test as well, so only rounding separates the two.
constexpr double kRelTol = 1.0e-12;
// Tolerance for values the test writes as rounded decimal numbers (6 significant digits).
constexpr double kRoundedTol = 1.0e-5;

void ExpectRelNear(double expected, double actual, double tol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)))
      << "expected " << expected << " got " << actual;
}

// Soft clay layer of the examples: b = 12 in, c = 5 lb/in^2, gamma' = 0.03 lb/in^3,
// e50 = 0.01, English units.
CriterionInput SoftClay(double depth, bool cyclic) {
  CriterionInput in;
  in.code = 1;
  in.cyclic = cyclic;
  in.diameter = 12.0;
  in.depth_below_ground = depth;
  in.equivalent_depth = depth;
  in.unit_weight = 0.03;
  in.strength = 5.0;
  in.strain = 0.01;
  return in;
}

struct ReactionCase {
  std::string name;
  CriterionInput in;
  double u;
  double expected_p;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.name; }

class ClayReaction : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(ClayReaction, MatchesHandValue) {
  const ReactionCase& c = GetParam();
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(c.in, c.u, status);
  ASSERT_EQ(status, error::kNone);
  ExpectRelNear(c.expected_p, r.p, kRelTol);
  ExpectRelNear(c.expected_p / c.u, r.es, kRelTol);
}

// Soft clay at x = L = 60 in: Np = 3 + 0.03*60/5 + 0.5*60/12 = 5.86, pu = 5.86*5*12,
// y50 = 2.5*0.01*12 = 0.3 in; Xr = 6*5*12 / (0.03*12 + 0.5*5) = 360 / 2.86.
constexpr double kPu60 = 5.86 * 5.0 * 12.0;  // 351.6 lb/in
constexpr double kY50 = 0.3;
constexpr double kXr = 360.0 / 2.86;
// At x = 150 in (deeper than Xr): Np = 3 + 0.9 + 6.25 = 10.15 > 9, pu = 9*5*12.
constexpr double kPu150 = 9.0 * 5.0 * 12.0;

std::vector<ReactionCase> SoftClayCases() {
  std::vector<ReactionCase> v;
  v.push_back({"StaticAtY50", SoftClay(60, false), kY50, 0.5 * kPu60});
  v.push_back({"StaticAt8Y50", SoftClay(60, false), 8 * kY50, 0.5 * kPu60 * 2.0});
  v.push_back({"StaticBeyond8Y50", SoftClay(60, false), 8 * kY50 * 1.001, kPu60});
  v.push_back({"StaticFarBeyond", SoftClay(60, false), 100.0, kPu60});
  v.push_back({"CyclicAt3Y50", SoftClay(60, true), 3 * kY50,
               0.5 * kPu60 * std::cbrt(3.0)});
  // Above Xr (x = 60 < Xr): linear from 0.72 pu at 3 y50 to 0.72 pu x/Xr at 15 y50.
  v.push_back({"CyclicAboveXrAt9Y50", SoftClay(60, true), 9 * kY50,
               0.72 * kPu60 + (6 * kY50) * (0.72 * kPu60 * 60 / kXr - 0.72 * kPu60) /
                                  (12 * kY50)});
  v.push_back({"CyclicAboveXrBeyond15Y50", SoftClay(60, true), 20 * kY50,
               0.72 * kPu60 * 60 / kXr});
  // Below Xr: 0.72 pu from 3 y50 on.
  v.push_back({"CyclicBelowXrAt4Y50", SoftClay(150, true), 4 * kY50, 0.72 * kPu150});
  v.push_back({"CyclicBelowXrAt30Y50", SoftClay(150, true), 30 * kY50, 0.72 * kPu150});
  return v;
}

// Stiff clay with free water: b = 24 in, c = 20, c_a = 15 lb/in^2, gamma' = 0.04,
// x = L = 48 in (x/b = 2), k = 1000 lb/in^3, e50 = 0.005.
CriterionInput StiffFreeWater(bool cyclic) {
  CriterionInput in;
  in.code = 2;
  in.cyclic = cyclic;
  in.diameter = 24.0;
  in.depth_below_ground = 48.0;
  in.equivalent_depth = 48.0;
  in.unit_weight = 0.04;
  in.strength = 20.0;
  in.average_strength = 15.0;
  in.subgrade_modulus = 1000.0;
  in.strain = 0.005;
  return in;
}
// pct = (0.04*48 + 2*15)*24 + 2.83*15*48 = 2803.68 < pcd = 11*20*24 = 5280.
constexpr double kPc = (0.04 * 48 + 30.0) * 24 + 2.83 * 15 * 48;
constexpr double kY50Stiff = 0.005 * 24;  // e50 b
constexpr double kAs = 0.55;              // static A at x/b = 2
constexpr double kAc = 0.30;              // cyclic A at x/b = 2
constexpr double kYp = 4.1 * kAc * kY50Stiff;

std::vector<ReactionCase> StiffFreeWaterCases() {
  const double ay = kAs * kY50Stiff;
  const double at6 = 0.5 * kPc * std::sqrt(6 * kAs) - 0.411 * kPc;
  std::vector<ReactionCase> v;
  v.push_back({"StaticAtAY50", StiffFreeWater(false), ay, 0.5 * kPc * std::sqrt(kAs)});
  v.push_back({"StaticAt3AY50", StiffFreeWater(false), 3 * ay,
               0.5 * kPc * std::sqrt(3 * ay / kY50Stiff) -
                   0.055 * kPc * std::pow(2.0, 1.25)});
  v.push_back({"StaticAt12AY50", StiffFreeWater(false), 12 * ay,
               at6 - 0.0625 * (kPc / kY50Stiff) * (6 * ay)});
  v.push_back({"StaticBeyond18AY50", StiffFreeWater(false), 30 * ay,
               at6 - 0.75 * kAs * kPc});
  // Initial line: Ki u = 1000*48*u is below 0.5 pc sqrt(u/y50) for u = 1e-4 in.
  v.push_back({"StaticInitialLine", StiffFreeWater(false), 1.0e-4, 48000.0 * 1.0e-4});
  v.push_back({"CyclicAtPeak", StiffFreeWater(true), 0.45 * kYp, kAc * kPc});
  v.push_back({"CyclicAtYp", StiffFreeWater(true), kYp,
               0.936 * kAc * kPc - 0.085 * (kPc / kY50Stiff) * (0.4 * kYp)});
  v.push_back({"CyclicBeyond1p8Yp", StiffFreeWater(true), 3 * kYp,
               0.936 * kAc * kPc - 0.102 * (kPc / kY50Stiff) * kYp});
  return v;
}

// Stiff clay without free water: b = 24, c = 20, c_a = 15, gamma' = 0.04, x = L = 48,
// e50 = 0.005: pu = min((0.04*48 + 45)*24 + 0.5*15*48, 9*20*24) = 1486.08,
// y50 = 2.5*0.005*24 = 0.3 in.
CriterionInput StiffNoFreeWater(int code, bool cyclic, double cycles) {
  CriterionInput in = StiffFreeWater(cyclic);
  in.code = code;
  in.cycles = cycles;
  in.subgrade_modulus = 400.0;
  return in;
}
constexpr double kPuNfw = (0.04 * 48 + 45.0) * 24 + 0.5 * 15 * 48;
constexpr double kY50Nfw = 0.3;

std::vector<ReactionCase> StiffNoFreeWaterCases() {
  std::vector<ReactionCase> v;
  v.push_back({"StaticAtY50", StiffNoFreeWater(3, false, 1), kY50Nfw, 0.5 * kPuNfw});
  v.push_back({"StaticAt2Y50", StiffNoFreeWater(3, false, 1), 2 * kY50Nfw,
               0.5 * kPuNfw * std::pow(2.0, 0.25)});
  v.push_back({"StaticAt16Y50", StiffNoFreeWater(3, false, 1), 16 * kY50Nfw, kPuNfw});
  v.push_back({"StaticBeyond", StiffNoFreeWater(3, false, 1), 40 * kY50Nfw, kPuNfw});
  // N = 100: log10 N = 2, the deflections stretch by 1 + 0.6*2 = 2.2; yu = 35.2 y50.
  v.push_back({"Cyclic100AtStretchedY50", StiffNoFreeWater(3, true, 100), 2.2 * kY50Nfw,
               0.5 * kPuNfw});
  v.push_back({"Cyclic100At20Y50", StiffNoFreeWater(3, true, 100), 20 * kY50Nfw,
               0.5 * kPuNfw * std::pow(20 / 2.2, 0.25)});
  v.push_back({"Cyclic100AtYu", StiffNoFreeWater(3, true, 100), 35.2 * kY50Nfw, kPuNfw});
  // Code 10 with k = 400: Ki u = 400*48*0.01 = 192 lies below the curve at 0.01 in.
  v.push_back({"InitialKLine", StiffNoFreeWater(10, false, 1), 0.01, 192.0});
  v.push_back({"InitialKCurve", StiffNoFreeWater(10, false, 1), 2 * kY50Nfw,
               0.5 * kPuNfw * std::pow(2.0, 0.25)});
  return v;
}

std::string CaseName(const ::testing::TestParamInfo<ReactionCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(SoftClay, ClayReaction, ::testing::ValuesIn(SoftClayCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(StiffClayFreeWater, ClayReaction,
                         ::testing::ValuesIn(StiffFreeWaterCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(StiffClayNoFreeWater, ClayReaction,
                         ::testing::ValuesIn(StiffNoFreeWaterCases()), CaseName);

// Matlock's closed form p = 0.5 pu (y/y50)^(1/3) at y = 0.1 in, worked by hand for
// the layer above: pu = 351.6 lb/in, y50 = 0.3 in, 175.8 * (1/3)^(1/3) = 175.8 *
// 0.6933613 = 121.8929 lb/in.
TEST(SoftClayCriterion, TextbookValueAtOneTenthInch) {
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(SoftClay(60, false), 0.1, status);
  ExpectRelNear(121.8929, r.p, kRoundedTol);
}

TEST(SoftClayCriterion, NpIsThreeAtTheGround) {
  ErrorCode status = error::kNone;
  const SoftClayCurve curve = PrepareSoftClay(SoftClay(0.0, false), status);
  ASSERT_EQ(status, error::kNone);
  ExpectRelNear(3.0 * 5.0 * 12.0, curve.pu, kRelTol);
}

TEST(SoftClayCriterion, ZeroStrengthGivesNoReaction) {
  CriterionInput in = SoftClay(60.0, false);
  in.strength = 0.0;
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(in, 0.5, status);
  EXPECT_EQ(status, error::kNone);
  EXPECT_EQ(r.p, 0.0);
  EXPECT_EQ(r.es, 0.0);
}

TEST(SoftClayCriterion, SmallDeflectionUsesEs0) {
  ErrorCode status = error::kNone;
  const PreparedCurve curve = PrepareCriterion(SoftClay(60.0, false), status);
  const double es0 = 0.5 * (kPu60 / kY50) * std::pow(kY50 / 1.0e-14, 2.0 / 3.0);
  const CriterionResult at_zero = EvaluateCriterion(curve, 0.0);
  ExpectRelNear(es0, at_zero.es, kRelTol);
  EXPECT_EQ(at_zero.p, 0.0);
  const CriterionResult tiny = EvaluateCriterion(curve, 5.0e-15);
  ExpectRelNear(es0 * 5.0e-15, tiny.p, kRelTol);
}

TEST(SoftClayCriterion, CyclicResistanceForLayersBelowIs72Percent) {
  ErrorCode status = error::kNone;
  ExpectRelNear(kPu60, CumulativeResistance(PrepareCriterion(SoftClay(60, false), status)),
                kRelTol);
  ExpectRelNear(0.72 * kPu60, CumulativeResistance(PrepareCriterion(SoftClay(60, true), status)),
                kRelTol);
}

TEST(StiffClayFreeWaterCriterion, BranchesMeetAtAY50) {
  ErrorCode status = error::kNone;
  const StiffClayFreeWaterCurve curve = PrepareStiffClayFreeWater(StiffFreeWater(false), status);
  const double ay = kAs * kY50Stiff;
  const double joint = 0.5 * kPc * std::sqrt(kAs);
  ExpectRelNear(joint, StiffClayFreeWaterReaction(curve, ay), kRelTol);
  // Just above, the second branch: its extra term vanishes like ((u - Ay50)/Ay50)^1.25.
  EXPECT_NEAR(StiffClayFreeWaterReaction(curve, ay * (1.0 + 1.0e-9)), joint, 1.0e-6);
  // And the third branch starts where the second ends (0.055 * 5^1.25 = 0.41122 ~ 0.411).
  const double at6_second = 0.5 * kPc * std::sqrt(6.0 * kAs) - 0.055 * kPc * std::pow(5.0, 1.25);
  EXPECT_NEAR(StiffClayFreeWaterReaction(curve, 6 * ay * (1.0 + 1.0e-12)), at6_second,
              3.0e-4 * kPc);
  // The straight line down to 18 A y50 meets the final constant.
  ExpectRelNear(StiffClayFreeWaterReaction(curve, 18 * ay * 1.0000001),
                StiffClayFreeWaterReaction(curve, 18 * ay), 1.0e-6);
}

TEST(StiffClayFreeWaterCriterion, ResidualRatios) {
  ErrorCode status = error::kNone;
  const auto stat = PrepareStiffClayFreeWater(StiffFreeWater(false), status);
  ExpectRelNear(1.225 * std::sqrt(kAs) - 0.411 - 0.75 * kAs,
                StiffClayFreeWaterResidualRatio(stat), kRelTol);
  const auto cyc = PrepareStiffClayFreeWater(StiffFreeWater(true), status);
  ExpectRelNear(0.936 * kAc - 0.418 * kAs, StiffClayFreeWaterResidualRatio(cyc), kRelTol);
}

TEST(StiffClayFreeWaterCriterion, PrintedDeflectionsStatic) {
  ErrorCode status = error::kNone;
  const PrintedCurveData data = PrintedCurve(PrepareCriterion(StiffFreeWater(false), status));
  const double ay = kAs * kY50Stiff;
  ASSERT_EQ(data.point_count, 17);
  EXPECT_EQ(data.deflections[0], 0.0);
  ExpectRelNear(0.5 * ay, data.deflections[1], kRelTol);
  ExpectRelNear(6.0 * ay, data.deflections[12], kRelTol);
  ExpectRelNear(10.0 * ay, data.deflections[13], kRelTol);
  ExpectRelNear(26.0 * ay, data.deflections[16], kRelTol);
}

// Default e50 and k by the strength classes (English units).
struct DefaultCase {
  std::string name;
  int code;
  bool cyclic;
  double c;
  double expected_y50;        // 2.5 e50 b (soft clay, code 3) or e50 b (code 2)
  double expected_es0_per_x;  // k, for the criteria with an initial k (0: not checked)
};

// Failure messages name the row, not its bytes.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

class ClayDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(ClayDefaults, ClassValues) {
  const DefaultCase& c = GetParam();
  CriterionInput in = SoftClay(60.0, c.cyclic);
  in.code = c.code;
  in.strength = c.c;
  in.average_strength = c.c;
  in.strain = 0.0;
  in.subgrade_modulus = 0.0;
  ErrorCode status = error::kNone;
  const PreparedCurve curve = PrepareCriterion(in, status);
  ASSERT_EQ(status, error::kNone);
  std::visit(
      [&](const auto& k) {
        if constexpr (requires { k.y50; }) ExpectRelNear(c.expected_y50, k.y50, kRelTol);
      },
      curve);
  if (c.expected_es0_per_x > 0.0) {
    ExpectRelNear(c.expected_es0_per_x * 60.0, SmallDeflectionModulus(curve), kRelTol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ClayDefaults,
    ::testing::Values(
        // c = 30 lb/in^2: stiff clay 0.004 (30 >= 4 * 6.944445 = 27.78); soft clay also
        // 0.004, since 30 >= 8 * 3.472222 = 27.78 is the last soft-clay class.
        DefaultCase{"StiffClay30", 3, false, 30.0, 2.5 * 0.004 * 12, 0.0},
        DefaultCase{"SoftClay30", 1, false, 30.0, 2.5 * 0.004 * 12, 0.0},
        DefaultCase{"SoftClay20", 1, false, 20.0, 2.5 * 0.005 * 12, 0.0},
        DefaultCase{"SoftClay2", 1, false, 2.0, 2.5 * 0.02 * 12, 0.0},
        DefaultCase{"SoftClay5", 1, false, 5.0, 2.5 * 0.01 * 12, 0.0},
        // Code 14, k = 0, static, c = 10 lb/in^2 (6.94 <= c < 13.89): k = 500.
        // e50 of the soft clay class 6.94 <= c < 13.89: 0.005.
        DefaultCase{"ModSoftClay10Static", 14, false, 10.0, 2.5 * 0.005 * 12, 500.0},
        DefaultCase{"ModSoftClay10Cyclic", 14, true, 10.0, 2.5 * 0.005 * 12, 200.0},
        // Code 2, c = 20 (13.89 <= c < 27.78): e50 = 0.005, k = 1000 static, 400 cyclic.
        DefaultCase{"FreeWater20Static", 2, false, 20.0, 0.005 * 12, 1000.0},
        DefaultCase{"FreeWater20Cyclic", 2, true, 20.0, 0.005 * 12, 400.0},
        DefaultCase{"InitialK5", 10, false, 5.0, 2.5 * 0.011 * 12, 250.0}),
    [](const auto& info) { return info.param.name; });

TEST(SoftClayCriterion, PrintedDeflectionsAreFractionsOf8Y50) {
  ErrorCode status = error::kNone;
  const PrintedCurveData data = PrintedCurve(PrepareCriterion(SoftClay(60, false), status));
  ASSERT_EQ(data.point_count, 17);
  EXPECT_EQ(data.deflections[0], 0.0);
  ExpectRelNear(0.00025 * 8 * kY50, data.deflections[1], kRelTol);
  ExpectRelNear(1.2 * 8 * kY50, data.deflections[16], kRelTol);
  EXPECT_EQ(data.equivalent_depth, 60.0);
  ExpectRelNear(kPu60, data.header[6].value, kRoundedTol);
}

}  // namespace
}  // namespace quarl
