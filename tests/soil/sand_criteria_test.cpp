// Sand, API sand, silt and liquefied sand p-y criteria against the published equations
// (Reese-Cox-Koop sand, API RP 2A sand, Rollins liquefied sand), written out in the
// test independently of the code under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "soil/py_criterion.h"

namespace quarl {
namespace {

// The closed forms are evaluated in double precision here as well.
constexpr double kRelTol = 1.0e-12;
// Values worked by hand to four or five significant digits.
constexpr double kHandTol = 2.0e-3;

void ExpectRelNear(double expected, double actual, double tol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)))
      << "expected " << expected << " got " << actual;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The shallow-wedge and flow-around resistances of Reese, Cox and Koop for sand,
// written out term by term: alpha = phi/2, beta = 45 + phi/2, K0 = 0.4,
// Ka = tan^2(45 - phi/2).
double ReeseSandPs(double phi, double gamma, double x, double b) {
  const double a = phi / 2, be = std::numbers::pi / 4 + phi / 2, k0 = 0.4;
  const double ka = std::pow(std::tan(std::numbers::pi / 4 - phi / 2), 2);
  const double pst =
      gamma * x *
      (k0 * x * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
       std::tan(be) / std::tan(be - phi) * (b + x * std::tan(be) * std::tan(a)) +
       k0 * x * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(a)) - ka * b);
  const double psd = b * gamma * x *
                     (ka * (std::pow(std::tan(be), 8) - 1) +
                      k0 * std::tan(phi) * std::pow(std::tan(be), 4));
  return std::min(pst, psd);
}

CriterionInput Sand(int code, double phi_deg, double gamma, double x, double b, double k,
                    bool cyclic) {
  CriterionInput in;
  in.code = code;
  in.cyclic = cyclic;
  in.diameter = b;
  in.depth_below_ground = x;
  in.equivalent_depth = x;
  in.unit_weight = gamma;
  in.friction_angle = Radians(phi_deg);
  in.subgrade_modulus = k;
  return in;
}

double Reaction(const CriterionInput& in, double u) {
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(in, u, status);
  EXPECT_EQ(status, error::kNone);
  EXPECT_TRUE(std::isfinite(r.p));
  return r.p;
}

// The four pieces of the Reese sand curve for given pm, pu, k x and b.
struct ReeseCurve {
  double kx, ym, yu, pm, pu, m, n, c, yk;
  ReeseCurve(double kx_, double b, double pm_, double pu_)
      : kx(kx_), ym(b / 60), yu(3 * b / 80), pm(pm_), pu(pu_) {
    m = (pu - pm) / (yu - ym);
    n = pm / (m * ym);
    c = pm / std::pow(ym, 1 / n);
    yk = std::pow(c / kx, n / (n - 1));
  }
};

// Sand at x/b = 7 beyond the table (ratios end at 6): A = 0.88, B = 0.50 static,
// A = 0.88, B = 0.55 cyclic (the last segment of each table is flat).
TEST(SandCriterion, DeepCoefficientsExtrapolateTheLastSegment) {
  const double b = 12, x = 84, phi = 35, gamma = 0.06, k = 100;
  const double ps = ReeseSandPs(Radians(phi), gamma, x, b);
  for (bool cyclic : {false, true}) {
    const double bc = cyclic ? 0.55 : 0.50;
    const ReeseCurve r(k * x, b, bc * ps, 0.88 * ps);
    ASSERT_LT(r.yk, r.ym);
    const CriterionInput in = Sand(4, phi, gamma, x, b, k, cyclic);
    ExpectRelNear(0.5 * r.yk * r.kx, Reaction(in, 0.5 * r.yk), kRelTol);
    const double mid = 0.5 * (r.yk + r.ym);
    ExpectRelNear(r.c * std::pow(mid, 1 / r.n), Reaction(in, mid), kRelTol);
    ExpectRelNear(r.pm, Reaction(in, r.ym), kRelTol);
    ExpectRelNear(r.pm + r.m * (0.42 - r.ym), Reaction(in, 0.42), kRelTol);
    ExpectRelNear(r.pu, Reaction(in, r.yu), kRelTol);
    ExpectRelNear(r.pu, Reaction(in, 5 * r.yu), kRelTol);
  }
}

TEST(SandCriterion, ShallowCoefficientsInterpolate) {
  // x/b = 1.25: A = (2.11 + 1.76)/2, B = (1.54 + 1.27)/2 static.
  const double b = 24, x = 30, phi = 32, gamma = 0.065, k = 150;
  const double ps = ReeseSandPs(Radians(phi), gamma, x, b);
  const ReeseCurve r(k * x, b, 1.405 * ps, 1.935 * ps);
  ASSERT_LT(r.yk, r.ym);
  const CriterionInput in = Sand(4, phi, gamma, x, b, k, false);
  ExpectRelNear(r.pm, Reaction(in, r.ym), 1e-12);
  ExpectRelNear(r.pu, Reaction(in, r.yu), 1e-12);
}

// With a small k x the initial line stays below the parabola past ym (yk > ym): the
// parabola is skipped and the line k x u runs until it meets the straight segment.
TEST(SandCriterion, InitialLineMeetsTheStraightSegmentWhenYkExceedsYm) {
  const double b = 12, x = 84, phi = 35, gamma = 0.06, k = 35;
  const double ps = ReeseSandPs(Radians(phi), gamma, x, b);
  const ReeseCurve r(k * x, b, 0.50 * ps, 0.88 * ps);
  ASSERT_GT(r.yk, r.ym);
  const double meet = (r.pm - r.m * r.ym) / (r.kx - r.m);  // k x u = pm + m (u - ym)
  ASSERT_GT(meet, r.ym);
  ASSERT_LT(meet, r.yu);
  const CriterionInput in = Sand(4, phi, gamma, x, b, k, false);
  ExpectRelNear(r.kx * r.ym, Reaction(in, r.ym), kRelTol);
  ExpectRelNear(r.kx * 0.5 * (r.ym + meet), Reaction(in, 0.5 * (r.ym + meet)), kRelTol);
  const double past = 0.5 * (meet + r.yu);
  ExpectRelNear(r.pm + r.m * (past - r.ym), Reaction(in, past), kRelTol);
  ExpectRelNear(r.pu, Reaction(in, 2 * r.yu), kRelTol);
}

// Default k of sand above water (gamma' > 0.045 lb/in^3), phi = 30 degrees:
// (0.4168*30 - 8.1254)*30 - 83.664 = 47.694 lb/in^3; submerged:
// ((0.0166*30 - 1.55262)*30 + 58.42955)*30 - 769.18353 = 34.54497 lb/in^3.
TEST(SandCriterion, DefaultSubgradeModulusAtThirtyDegrees) {
  // The soil profile stores phi converted with pi = 3.14159 (single precision).
  const double profile_pi = static_cast<double>(3.14159f);
  for (int code : {4, 8}) {
    CriterionInput in = Sand(code, 30, 0.06, 60, 12, 0.0, false);
    in.friction_angle = 30.0 * profile_pi / 180.0;
    ErrorCode status = error::kNone;
    ExpectRelNear(47.694 * 60, SmallDeflectionModulus(PrepareCriterion(in, status)), 1e-9);
    in.unit_weight = 0.04;
    ExpectRelNear(34.54497 * 60, SmallDeflectionModulus(PrepareCriterion(in, status)), 1e-6);
  }
}

// API RP 2A: C1, C2, C3 for phi = 30 degrees worked by hand (alpha = 15, beta = 60):
// C1 = tan^2(60) tan(15)/tan(30) + 0.4 (tan30 sin60/(cos15 tan30) + tan60 (tan30 sin60
// - tan15)) = 1.3923 + 0.4 (0.8966 + 0.4019) = 1.9117; C2 = tan60/tan30 - 1/3 = 2.6667;
// C3 = (1/3)(tan^8 60 - 1) + 0.4 tan30 tan^4 60 = 26.667 + 2.0785 = 28.745.
TEST(ApiSandCriterion, StaticAtThreeDiametersAgainstTheTextbook) {
  const double b = 24, x = 72, gamma = 0.04, k = 90;
  const double c1 = 1.9117, c2 = 2.6667, c3 = 28.745;
  const double pu = std::min((c1 * x + c2 * b) * gamma * x, c3 * b * gamma * x);  // 580.6
  EXPECT_NEAR(pu, 580.6, 0.5);
  const double a = 0.9;  // max(3 - 0.8 * 3, 0.9)
  const CriterionInput in = Sand(8, 30, gamma, x, b, k, false);
  for (double u : {0.01, 0.05, 0.2, 1.0, 5.0}) {
    ExpectRelNear(a * pu * std::tanh(k * x * u / (a * pu)), Reaction(in, u), kHandTol);
  }
  ErrorCode status = error::kNone;
  ExpectRelNear(k * x, SmallDeflectionModulus(PrepareCriterion(in, status)), kRelTol);
}

TEST(ApiSandCriterion, ShallowStaticAndCyclicFactor) {
  // x/b = 1: A = 3 - 0.8 = 2.2 static, 0.9 cyclic.
  const double b = 24, x = 24, gamma = 0.065, k = 150, phi = 36;
  const double ph = Radians(phi), al = ph / 2, be = std::numbers::pi / 4 + ph / 2, k0 = 0.4;
  const double ka = std::pow(std::tan(std::numbers::pi / 4 - ph / 2), 2);
  const double c1 = std::pow(std::tan(be), 2) * std::tan(al) / std::tan(be - ph) +
                    k0 * (std::tan(ph) * std::sin(be) / (std::cos(al) * std::tan(be - ph)) +
                          std::tan(be) * (std::tan(ph) * std::sin(be) - std::tan(al)));
  const double c2 = std::tan(be) / std::tan(be - ph) - ka;
  const double c3 = ka * (std::pow(std::tan(be), 8) - 1) +
                    k0 * std::tan(ph) * std::pow(std::tan(be), 4);
  const double pu = std::min((c1 * x + c2 * b) * gamma * x, c3 * b * gamma * x);
  for (bool cyclic : {false, true}) {
    const double a = cyclic ? 0.9 : 2.2;
    const CriterionInput in = Sand(8, phi, gamma, x, b, k, cyclic);
    for (double u : {0.02, 0.3, 3.0}) {
      ExpectRelNear(a * pu * std::tanh(k * x * u / (a * pu)), Reaction(in, u), 1e-11);
    }
  }
}

// Silt: sand shape with pu = A ps + Puc and pm = B ps + Puc; Puc the soft clay
// resistance with J = 0.5. x/b = 3: A = 1.06, B = 0.71 static.
TEST(SiltCriterion, SumsTheFrictionalAndCohesiveParts) {
  const double b = 12, x = 36, phi = 30, gamma = 0.06, k = 50, c = 2;
  CriterionInput in = Sand(7, phi, gamma, x, b, k, false);
  in.strength = c;
  const double ps = ReeseSandPs(Radians(phi), gamma, x, b);
  const double puc = (3 + gamma * x / c + 0.5 * x / b) * c * b;  // 5.58 c b
  const ReeseCurve r(k * x, b, 0.71 * ps + puc, 1.06 * ps + puc);
  ASSERT_LT(r.yk, r.ym);
  ExpectRelNear(r.kx * 0.5 * r.yk, Reaction(in, 0.5 * r.yk), kRelTol);
  ExpectRelNear(r.pm, Reaction(in, r.ym), kRelTol);
  ExpectRelNear(r.pu, Reaction(in, r.yu), kRelTol);
  ExpectRelNear(r.pu, Reaction(in, 3 * r.yu), kRelTol);
  ErrorCode status = error::kNone;
  const SiltCurve curve = PrepareSilt(in, status);
  ExpectRelNear(puc, curve.puc, kRelTol);
  ExpectRelNear(1.06 * ps, curve.puf, kRelTol);
}

// What a node adds to the cumulative resistance of the layers below is its static
// ultimate resistance under either loading: x/b = 1 gives A = 2.11 (sand and silt,
// Reese) and A = 3 - 0.8 = 2.2 (API sand); the cyclic A (0.75, 0.9) never enters.
struct CumulativeCase {
  const char* name;
  int code;
  double static_a;
  double strength;  // silt: c adds the cohesive part (3 + gamma x / c + 0.5) c b
};

class StaticCumulativeResistance : public ::testing::TestWithParam<CumulativeCase> {};

TEST_P(StaticCumulativeResistance, IsTheStaticUltimateResistanceUnderBothLoadings) {
  const CumulativeCase& c = GetParam();
  const double b = 12, x = 12, phi = 30, gamma = 0.06, k = 50;
  const double ps = ReeseSandPs(Radians(phi), gamma, x, b);
  const double puc = c.strength > 0 ? (3 + gamma * x / c.strength + 0.5 * x / b) * c.strength * b : 0.0;
  for (bool cyclic : {false, true}) {
    CriterionInput in = Sand(c.code, phi, gamma, x, b, k, cyclic);
    in.strength = c.strength;
    ErrorCode status = error::kNone;
    const PreparedCurve curve = PrepareCriterion(in, status);
    ASSERT_EQ(status, error::kNone);
    ExpectRelNear(c.static_a * ps + puc, CumulativeResistance(curve), 1e-11);
  }
}

INSTANTIATE_TEST_SUITE_P(Criteria, StaticCumulativeResistance,
                         ::testing::Values(CumulativeCase{"sand", 4, 2.11, 0.0},
                                           CumulativeCase{"silt", 7, 2.11, 2.0},
                                           CumulativeCase{"api_sand", 8, 2.2, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rollins et al. liquefied sand, z = 2 m, b = 0.6 m, y = 50 mm:
// p = Pd A (B y)^C kN/m with A = 3e-7 (z+1)^6.05, B = 2.8 (z+1)^0.11,
// C = 2.85 (z+1)^-0.41, Pd = 3.81 ln(0.6) + 5.6.
double RollinsP(double z_m, double b_m, double y_mm) {
  const double a = 3.0e-7 * std::pow(z_m + 1, 6.05);
  const double bb = 2.80 * std::pow(z_m + 1, 0.11);
  const double c = 2.85 * std::pow(z_m + 1, -0.41);
  const double pd = 3.81 * std::log(b_m) + 5.6;
  return pd * a * std::pow(bb * std::min(y_mm, 150.0), c);
}

TEST(LiquefiedSandCriterion, SiAndEnglishUnits) {
  CriterionInput si;
  si.code = 11;
  si.units_system = 2;
  si.diameter = 0.6;
  si.depth_below_ground = 2.0;
  si.equivalent_depth = 2.0;
  ExpectRelNear(RollinsP(2.0, 0.6, 50.0), Reaction(si, 0.05), kRelTol);
  ExpectRelNear(RollinsP(2.0, 0.6, 150.0), Reaction(si, 0.15), kRelTol);
  ExpectRelNear(RollinsP(2.0, 0.6, 150.0), Reaction(si, 0.4), kRelTol);  // constant beyond

  CriterionInput en = si;
  en.units_system = 1;
  en.diameter = 0.6 / 0.0254;
  en.depth_below_ground = 2.0 / 0.0254;
  en.equivalent_depth = en.depth_below_ground;
  ExpectRelNear(5.7143 * RollinsP(2.0, 0.6, 50.0), Reaction(en, 50.0 / 25.4), kRelTol);
}

// Below 0.3 m the diameter factor stays 1 (the formula would fall below 1 and turn
// negative under 0.23 m); the small-deflection modulus is the secant at 12 mm.
TEST(LiquefiedSandCriterion, NarrowPileKeepsPdOfOneAndEs0IsTheSecantAt12Millimetres) {
  CriterionInput si;
  si.code = 11;
  si.units_system = 2;
  si.diameter = 0.25;
  si.depth_below_ground = 2.0;
  si.equivalent_depth = 2.0;
  const double pd_formula = 3.81 * std::log(0.25) + 5.6;
  ASSERT_LT(pd_formula, 1.0);
  ExpectRelNear(RollinsP(2.0, 0.25, 50.0) / pd_formula, Reaction(si, 0.05), kRelTol);
  ErrorCode status = error::kNone;
  ExpectRelNear(RollinsP(2.0, 0.25, 12.0) / pd_formula / 0.012,
                SmallDeflectionModulus(PrepareCriterion(si, status)), kRelTol);
}

// Bad data end the call with the error code and leave no NaN behind.
struct BadCase {
  std::string name;
  int code;
  double phi_deg;
  double slope_deg;
  ErrorCode expected;
};

// Failure messages name the row, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SandBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(SandBadData, StatusCodeAndNoNaN) {
  const BadCase& c = GetParam();
  CriterionInput in = Sand(c.code, c.phi_deg, 0.06, 60, 12, 0.0, false);
  in.strength = 3.0;
  in.ground_slope = Radians(c.slope_deg);
  ErrorCode status = error::kNone;
  const CriterionResult r = CriterionReaction(in, 0.3, status);
  EXPECT_EQ(status, c.expected);
  EXPECT_FALSE(std::isnan(r.p));
  EXPECT_FALSE(std::isnan(r.es));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SandBadData,
    ::testing::Values(BadCase{"SandZeroPhi", 4, 0.0, 0.0, error::kSandZeroFriction},
                      BadCase{"ApiSandZeroPhi", 8, 0.0, 0.0, error::kSandZeroFriction},
                      BadCase{"SiltZeroPhi", 7, 0.0, 0.0, error::kSiltZeroFriction},
                      BadCase{"SiltSteepSlope", 7, 25.0, 30.0, error::kSiltSlopeAngle},
                      BadCase{"SandSteepSlope", 4, 25.0, 30.0, error::kSandSlopeAngle},
                      BadCase{"SiltGentleSlope", 7, 30.0, 10.0, error::kNone}),
    [](const auto& info) { return info.param.name; });

TEST(SandCriterion, PrintedDeflectionsAreFractionsOfYu) {
  ErrorCode status = error::kNone;
  const PrintedCurveData data =
      PrintedCurve(PrepareCriterion(Sand(4, 35, 0.06, 84, 12, 100, false), status));
  ASSERT_EQ(data.point_count, 17);
  EXPECT_EQ(data.deflections[0], 0.0);
  ExpectRelNear(3.0 * 12 / 80 * 0.15, data.deflections[8], kRelTol);
  ExpectRelNear(3.0 * 12 / 80 * 1.2, data.deflections[16], kRelTol);
}

}  // namespace
}  // namespace quarl
