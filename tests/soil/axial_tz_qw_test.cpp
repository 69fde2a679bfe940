// t-z curves of the pile nodes and the Q-w curve of the tip, against values worked out
// by hand from the curve rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "core/error_code.h"
#include "soil/qw_curve.h"
#include "soil/tz_curves.h"

namespace quarl {
namespace {

// The hand values are written with 4 to 6 significant digits.
constexpr double kRoundedTol = 1.0e-4;
// Values the test evaluates from the same closed form: only rounding differs.
constexpr double kRelTol = 1.0e-12;

constexpr int kEnglish = 1;
constexpr int kSI = 2;
constexpr int kDriven = 1;
constexpr int kDrilled = 2;
constexpr double kDegree = 1.0 / 57.296;  // radians per degree, as the curves convert

void ExpectRel(double expected, double actual, double tol = kRelTol) {
  EXPECT_NEAR(actual, expected, tol * std::max(1.0, std::fabs(expected)));
}

// ---- Ultimate side friction --------------------------------------------------------

TEST(AxialSideFrictionTest, DrilledShaftInSandAt100FeetUsesTheLowerBetaBound) {
  // beta = 1.5 - 0.135 sqrt(100) = 0.15, raised to 0.25; fmax = 0.25 sigma'v.
  const double depth = 1200.0;  // inches
  const double sigma = 50.0;
  const double f = UltimateSideFriction(4, kDrilled, kEnglish, 0.0, 0.0, 35.0 * kDegree, sigma,
                                        depth);
  EXPECT_DOUBLE_EQ(0.25 * sigma, f);
}

TEST(AxialSideFrictionTest, DrivenPileInClayAtPsiPointTwo) {
  // c = 2, sigma'v = 10: psi = 0.2, alpha = 0.5 / sqrt(0.2) = 1.118; fmax = alpha c.
  const double f = UltimateSideFriction(1, kDriven, kEnglish, 0.0, 2.0, 0.0, 10.0, 100.0);
  EXPECT_NEAR(1.118 * 2.0, f, 2.0 * kRoundedTol);
}

TEST(AxialSideFrictionTest, DrilledShaftInClayIsFiftyFivePercentOfCohesion) {
  EXPECT_DOUBLE_EQ(0.55 * 8.0, UltimateSideFriction(2, kDrilled, kEnglish, 0.0, 8.0, 0.0, 10.0,
                                                     50.0));
}

TEST(AxialSideFrictionTest, EnteredValueIsKeptAndUserCurvesHaveNoEstimate) {
  EXPECT_DOUBLE_EQ(3.5, UltimateSideFriction(1, kDriven, kEnglish, 3.5, 2.0, 0.0, 10.0, 100.0));
  EXPECT_DOUBLE_EQ(0.0, UltimateSideFriction(5, kDriven, kEnglish, 0.0, 2.0, 0.0, 10.0, 100.0));
}

// ---- t-z curves ----------------------------------------------------------------------

TEST(TzCurveTest, DrivenSandSlopeTable) {
  struct Row { double phi; double k; };
  const double step = static_cast<double>(1333.3f);
  const Row rows[] = {{20.0, 6000.0},  {28.0, 6000.0},           {30.0, 6000.0 + 2.0 * step},
                      {31.5, 10000.0}, {33.0, 10000.0 + step},   {34.5, 14000.0},
                      {36.0, 14000.0 + step}, {38.0, 14000.0 + 3.0 * step}, {40.0, 18000.0}};
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(r.k, DrivenSandInitialSlope(r.phi)) << "phi " << r.phi;
  }
}

TEST(TzCurveTest, DrivenSandHyperbolaEnglish) {
  // phi = 25 degrees: k = 6000 lb/ft^2 per inch, 1/k = 144/6000 = 0.024 in^3/lb.
  const TzCurve c = DrivenSandTzCurve(1.0, 25.0 * kDegree, kEnglish);
  EXPECT_DOUBLE_EQ(0.0, c.transfer[0]);
  EXPECT_DOUBLE_EQ(0.01, c.movement[1]);
  EXPECT_NEAR(0.294118, c.transfer[1], 1.0e-6);  // 0.01 / (0.01 + 0.024)
  EXPECT_DOUBLE_EQ(2.5, c.movement[9]);
  EXPECT_NEAR(0.990491, c.transfer[9], 1.0e-6);  // 2.5 / (2.5 + 0.024)
}

TEST(TzCurveTest, DrivenSandHyperbolaSI) {
  // fmax = 10 kPa = 208.8 lb/ft^2, phi = 40 degrees: k = 18000.
  // t(0.01 in) = 0.01 / (0.01 / 208.8 + 1 / 18000) lb/ft^2 = 4.629630 kPa.
  const TzCurve c = DrivenSandTzCurve(10.0, 40.0 * kDegree, kSI);
  EXPECT_DOUBLE_EQ(0.01 * 0.0254, c.movement[1]);
  EXPECT_NEAR(4.629630, c.transfer[1], 1.0e-6);
  EXPECT_DOUBLE_EQ(2.5 * 0.0254, c.movement[9]);
}

TEST(TzCurveTest, DrivenSandZeroFrictionBecomesOneThousandth) {
  const TzCurve c = DrivenSandTzCurve(0.0, 30.0 * kDegree, kEnglish);
  EXPECT_DOUBLE_EQ(0.001, c.fmax);
  EXPECT_GT(c.transfer[9], 0.0);
  EXPECT_LT(c.transfer[9], 0.001);
}

struct ShapeCase {
  const char* name;
  int criterion;
  int pile_type;
  int units;
  double phi_degrees;
  int point;            // 0-based
  double w;             // expected movement
  double t_over_fmax;   // expected t / fmax
};

// Failure messages name the row, not its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class TzShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TzShapeTest, PointOfTheShapeTable) {
  const ShapeCase& s = GetParam();
  TzNodeSoil node;
  node.criterion = s.criterion;
  node.fmax = 2.0;
  node.diameter = 24.0;
  node.phi_radians = s.phi_degrees * kDegree;
  const TzCurve c = BuildTzCurve(node, s.pile_type, s.units);
  const auto j = static_cast<std::size_t>(s.point);
  EXPECT_DOUBLE_EQ(s.w, c.movement[j]);
  EXPECT_DOUBLE_EQ(s.t_over_fmax * 2.0, c.transfer[j]);
  EXPECT_DOUBLE_EQ(0.0, c.movement[0]);
  EXPECT_DOUBLE_EQ(0.0, c.transfer[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TzShapeTest,
    ::testing::Values(
        ShapeCase{"DrivenClayInches", 1, kDriven, kEnglish, 0.0, 5, 0.08, 1.0},
        ShapeCase{"DrivenRockLast", 9, kDriven, kEnglish, 0.0, 9, 10.0, 0.93},
        ShapeCase{"DrivenClayMetres", 3, kDriven, kSI, 0.0, 4, 0.06 * 0.0254, 0.97},
        ShapeCase{"DrivenUserCurvesWidths", 5, kDriven, kEnglish, 0.0, 2, 0.0031 * 24.0, 0.5},
        ShapeCase{"DrivenElasticSubgrade", 12, kDriven, kEnglish, 0.0, 6, 0.02 * 24.0, 0.8},
        ShapeCase{"DrilledSand", 4, kDrilled, kEnglish, 35.0, 1, 0.001 * 24.0, 0.335},
        ShapeCase{"DrilledSilt", 7, kDrilled, kEnglish, 30.0, 7, 0.012 * 24.0, 0.965},
        ShapeCase{"DrilledClay", 2, kDrilled, kEnglish, 0.0, 1, 0.001 * 24.0, 0.51},
        ShapeCase{"DrilledRock", 6, kDrilled, kEnglish, 0.0, 9, 0.1 * 24.0, 0.835},
        ShapeCase{"DrilledUserCurvesFriction", 5, kDrilled, kEnglish, 2.0, 3, 0.003 * 24.0, 0.72},
        ShapeCase{"DrilledUserCurvesCohesive", 5, kDrilled, kEnglish, 0.5, 3, 0.003 * 24.0, 0.90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TzCurveTest, TransferIsLinearBetweenPointsFlatBeyondAndOdd) {
  TzNodeSoil node{1, 2.0, 24.0, 0.0};
  const TzCurve c = BuildTzCurve(node, kDriven, kEnglish);
  // Between 0.01 (0.18 fmax) and 0.02 (0.38 fmax): halfway is 0.28 fmax.
  EXPECT_NEAR(0.28 * 2.0, TzTransferAt(c, 0.015), 1.0e-12);
  EXPECT_DOUBLE_EQ(0.93 * 2.0, TzTransferAt(c, 50.0));
  EXPECT_NEAR(-0.28 * 2.0, TzTransferAt(c, -0.015), 1.0e-12);
  EXPECT_DOUBLE_EQ(0.0, TzTransferAt(c, 0.0));
}

// ---- Q-w curve -----------------------------------------------------------------------

QwTipSoil ClayTip() {
  QwTipSoil tip;
  tip.criterion = 1;
  tip.pile_type = kDriven;
  tip.units_system = kEnglish;
  tip.c = 10.0;
  tip.strain = 0.01;
  tip.diameter = 24.0;
  tip.area = 452.0;
  return tip;
}

TEST(QwCurveTest, ClayTipReachesQmaxAtEightE50B) {
  const QwTipSoil tip = ClayTip();
  ErrorCode status = 0;
  const QwCurve c = BuildQwCurve(tip, status);
  ASSERT_EQ(0, status);
  const double qmax = 9.0 * 10.0 * 452.0;  // 9 c A
  EXPECT_DOUBLE_EQ(qmax, c.qmax);
  // e50 b = 0.24 in: Qmax at 8 x 0.24 = 1.92 in, and again at 80 e50 b.
  EXPECT_NEAR(1.92, c.movement[8], 1.0e-12);
  EXPECT_DOUBLE_EQ(qmax, c.load[8]);
  EXPECT_NEAR(19.2, c.movement[9], 1.0e-12);
  EXPECT_DOUBLE_EQ(qmax, c.load[9]);
  // Q = U sqrt(w), U = 0.5 Qmax / sqrt(2 e50 b): at w = 7 e50 b, Q = 0.5 Qmax sqrt(3.5).
  EXPECT_NEAR(1.68, c.movement[7], 1.0e-12);
  ExpectRel(0.5 * qmax * std::sqrt(3.5), c.load[7]);
  // The square-root law itself meets Qmax at 1.92 in: 0.5 sqrt(1.92 / 0.48) = 1.
  ExpectRel(0.5 * qmax * std::sqrt(1.92 / 0.48), c.load[8]);
  ExpectRel(0.5 * qmax * std::sqrt(0.5), c.load[1]);
}

TEST(QwCurveTest, ClayTipWithoutE50OrCohesionStopsTheGeneration) {
  QwTipSoil tip = ClayTip();
  tip.strain = 0.0;
  ErrorCode status = 0;
  BuildQwCurve(tip, status);
  EXPECT_EQ(error::kLoadSettlementE50Zero, status);

  tip = ClayTip();
  tip.c = 0.0;
  status = 0;
  BuildQwCurve(tip, status);
  EXPECT_EQ(error::kLoadSettlementCohesionZero, status);

  status = 7;
  const QwCurve untouched = BuildQwCurve(ClayTip(), status);
  EXPECT_EQ(7, status);
  EXPECT_DOUBLE_EQ(0.0, untouched.qmax);
}

TEST(QwCurveTest, EnteredTipResistanceTimesArea) {
  QwTipSoil tip = ClayTip();
  tip.tip_resistance = 100.0;
  ErrorCode status = 0;
  EXPECT_DOUBLE_EQ(45200.0, BuildQwCurve(tip, status).qmax);
}

TEST(QwCurveTest, DrivenPileInSandFollowsThePowerLaw) {
  // phi = 30 degrees: Nq = 12 + 8 x 5 / 5 = 20, e = 0.5. sigma'v = 20, A = 100.
  QwTipSoil tip;
  tip.criterion = 4;
  tip.pile_type = kDriven;
  tip.units_system = kEnglish;
  tip.phi_radians = 30.0 / 57.296;
  tip.vertical_stress = 20.0;
  tip.diameter = 12.0;
  tip.area = 100.0;
  ErrorCode status = 0;
  const QwCurve c = BuildQwCurve(tip, status);
  ASSERT_EQ(0, status);
  EXPECT_NEAR(20.0 * 20.0 * 100.0, c.qmax, 1.0e-6);
  // w = 0.1 in: Q = Qmax sqrt(0.1 / 0.6); w = 5 in exceeds Qmax.
  EXPECT_DOUBLE_EQ(0.1, c.movement[5]);
  ExpectRel(c.qmax * std::sqrt(0.1 / 0.6), c.load[5]);
  EXPECT_GT(c.load[9], c.qmax);
  // Beyond the last point the last segment is extended.
  const double slope = (c.load[9] - c.load[8]) / (c.movement[9] - c.movement[8]);
  ExpectRel(c.load[9] + slope, QwLoadAt(c, c.movement[9] + 1.0));
  EXPECT_DOUBLE_EQ(0.0, QwLoadAt(c, 0.0));
  EXPECT_DOUBLE_EQ(0.0, QwLoadAt(c, -1.0));
}

TEST(QwCurveTest, DrilledShaftShapes) {
  QwTipSoil tip = ClayTip();
  tip.pile_type = kDrilled;
  ErrorCode status = 0;
  QwCurve c = BuildQwCurve(tip, status);
  EXPECT_DOUBLE_EQ(0.025 * 24.0, c.movement[4]);
  EXPECT_DOUBLE_EQ(0.865 * c.qmax, c.load[4]);

  tip.criterion = 8;
  tip.c = 0.0;
  tip.phi_radians = 0.6;  // 0.5236 <= phi < 0.628: 222.2 lb/in^2 x A
  c = BuildQwCurve(tip, status);
  EXPECT_DOUBLE_EQ(222.2 * 452.0, c.qmax);
  EXPECT_DOUBLE_EQ(1.46 * c.qmax, c.load[9]);
}

TEST(QwCurveTest, CohesiveSandTipCountsAsStiffClay) {
  EXPECT_EQ(3, TipCriterion(4, 1.0, 0.0));
  EXPECT_EQ(4, TipCriterion(4, 0.05, 0.0));
  EXPECT_EQ(4, TipCriterion(4, 1.0, 0.5));
}

TEST(QwCurveTest, DrivenPileOnUserCurvesUsesTheWidthTable) {
  QwTipSoil tip = ClayTip();
  tip.criterion = 5;
  tip.c = 0.0;
  tip.tip_resistance = 50.0;
  tip.strain = 0.0;  // not needed by this shape
  ErrorCode status = 0;
  const QwCurve c = BuildQwCurve(tip, status);
  ASSERT_EQ(0, status);
  EXPECT_DOUBLE_EQ(0.042 * 24.0, c.movement[3]);
  EXPECT_DOUBLE_EQ(0.75 * 50.0 * 452.0, c.load[3]);
}

}  // namespace
}  // namespace quarl
