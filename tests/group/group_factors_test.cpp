// Group reduction factors of closely spaced piles: pair factors against hand values,
// groups of two and of nine piles, the combination of the two directions, and the rows
// of a plane analysis.

#include "group/group_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quarl {
namespace {

// Hand values are formed in double from the single-precision constants, as the method
// states them; the factors agree to rounding.
constexpr double kTol = 1.0e-12;
const double kSide3 = 0.6399999856948853 * std::pow(3.0, 0.3400000035762787);    // 0.9298
const double kAhead3 = 0.699999988079071 * std::pow(3.0, 0.25999999046325684);   // 0.9314
const double kBehind3 = 0.47999998927116394 * std::pow(3.0, 0.3799999952316284);  // 0.7287

struct PairCase {
  const char* name;
  double a, b;
  int sign;
  double expected;
};

class PairFactorTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairFactorTest, MatchesTheHandValue) {
  const PairCase& c = GetParam();
  EXPECT_NEAR(PairGroupFactor(c.a, c.b, c.sign), c.expected, kTol) << c.name;
}

// Skewed pair at a = 3, b = 4 (r = 5): theta = atan(4/3), sin 0.8, cos 0.6.
double Skewed(double r, double s, double c, bool ahead) {
  const double fs = std::min(1.0, 0.6399999856948853 * std::pow(r, 0.3400000035762787));
  const double fl = ahead ? std::min(1.0, 0.699999988079071 * std::pow(r, 0.25999999046325684))
                          : std::min(1.0, 0.47999998927116394 * std::pow(r, 0.3799999952316284));
  return std::min(1.0, std::sqrt(s * fs * s * fs + c * fl * c * fl));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairFactorTest,
    ::testing::Values(
        PairCase{"side by side 3 D", 0.0, 3.0, 1, kSide3},
        PairCase{"side by side 3 D, other side, other sense", 0.0, -3.0, -1, kSide3},
        PairCase{"side by side 2 D", 0.0, 2.0, 1, 0.6399999856948853 * std::pow(2.0, 0.3400000035762787)},
        PairCase{"side by side 5 D: 0.64 5^0.34 > 1", 0.0, 5.0, 1, 1.0},
        PairCase{"side by side beyond 5 D", 0.0, 5.01, 1, 1.0},
        PairCase{"in line, ahead", 3.0, 0.0, 1, kAhead3},
        PairCase{"in line, behind", -3.0, 0.0, 1, kBehind3},
        PairCase{"in line, ahead under -Y", -3.0, 0.0, -1, kAhead3},
        PairCase{"in line, behind under -Y", 3.0, 0.0, -1, kBehind3},
        PairCase{"in line behind at 6 D", -6.0, 0.0, 1, 0.47999998927116394 * std::pow(6.0, 0.3799999952316284)},
        PairCase{"in line beyond 8 D", -8.5, 0.0, 1, 1.0},
        PairCase{"skewed ahead", 3.0, 4.0, 1, Skewed(5.0, 0.8, 0.6, true)},
        PairCase{"skewed behind", -3.0, 4.0, 1, Skewed(5.0, 0.8, 0.6, false)},
        PairCase{"skewed behind under -Y", 3.0, -4.0, -1, Skewed(5.0, 0.8, 0.6, false)},
        PairCase{"skewed close, behind", -1.0, 1.0, 1,
                 Skewed(std::sqrt(2.0), std::sqrt(0.5), std::sqrt(0.5), false)},
        PairCase{"skewed beyond 8 D", -6.0, 6.0, 1, 1.0},
        // Overlapping heads are taken at one diameter instead of a factor of 0.
        PairCase{"coincident heads", 0.0, 0.0, 1, 0.6399999856948853},
        PairCase{"in line overlapping, behind", -0.5, 0.0, 1, 0.47999998927116394}));

// Two piles of diameter 1 at the given head positions, one group each.
GroupFactorLayout TwoPiles(double y1, double z1, double y2, double z2) {
  GroupFactorLayout layout;
  layout.group_count = 2;
  layout.common_diameter = 1.0;
  layout.piles = {{y1, z1, 1.0, 0}, {y2, z2, 1.0, 1}};
  return layout;
}

TEST(GroupFactorsTest, TwoPilesSideBySideThreeDiametersApart) {
  // Same Y, 3 diameters apart along Z: side by side for movement along Y, in line along Z.
  const auto f = ComputeArrangementFactors(TwoPiles(0.0, 0.0, 0.0, 3.0), true);
  for (int g = 0; g < 2; ++g) {
    EXPECT_NEAR(f[kAlongPlusY][g], kSide3, kTol);
    EXPECT_NEAR(f[kAlongMinusY][g], kSide3, kTol);
  }
  // Along +Z the pile at Z = 3 leads.
  EXPECT_NEAR(f[kAlongPlusZ][1], kAhead3, kTol);
  EXPECT_NEAR(f[kAlongPlusZ][0], kBehind3, kTol);
  EXPECT_NEAR(f[kAlongMinusZ][0], kAhead3, kTol);
  EXPECT_NEAR(f[kAlongMinusZ][1], kBehind3, kTol);
}

TEST(GroupFactorsTest, TwoPilesInLineExchangeUnderReversedMovement) {
  // Pile 2 stands 3 diameters further along +Y: it leads under +Y movement.
  const auto f = ComputeArrangementFactors(TwoPiles(0.0, 0.0, 3.0, 0.0), true);
  EXPECT_NEAR(f[kAlongPlusY][1], kAhead3, kTol);
  EXPECT_NEAR(f[kAlongPlusY][0], kBehind3, kTol);
  EXPECT_NEAR(f[kAlongMinusY][0], kAhead3, kTol);
  EXPECT_NEAR(f[kAlongMinusY][1], kBehind3, kTol);
  EXPECT_NEAR(f[kAlongPlusZ][0], kSide3, kTol);
}

TEST(GroupFactorsTest, DistantPilesDoNotReduceEachOther) {
  for (const auto& layout : {TwoPiles(0.0, 0.0, 8.5, 0.0), TwoPiles(0.0, 0.0, 0.0, 5.5)}) {
    const auto f = ComputeArrangementFactors(layout, true);
    for (int s = 0; s < 2; ++s) {
      for (int g = 0; g < 2; ++g) EXPECT_EQ(f[s][g], 1.0);
    }
  }
}

TEST(GroupFactorsTest, RatioUsesTheMeanDiameterOrTheCommonOne) {
  // Diameters 1 and 2, 4.5 apart side by side: mean 1.5 gives 3 diameters.
  GroupFactorLayout layout = TwoPiles(0.0, 0.0, 0.0, 4.5);
  layout.piles[1].diameter = 2.0;
  layout.average_diameter = true;
  EXPECT_NEAR(ComputeArrangementFactors(layout, true)[kAlongPlusY][0], kSide3, kTol);
  layout.average_diameter = false;
  layout.common_diameter = 1.5;
  EXPECT_NEAR(ComputeArrangementFactors(layout, true)[kAlongPlusY][1], kSide3, kTol);
}

// A 3 x 3 group at 3 diameters, rows along Y at Z = -3, 0, 3; group k = 3 * row + column,
// column 0 at Y = -3 (rear under +Y), column 2 at Y = +3 (front).
GroupFactorLayout NineGrid() {
  GroupFactorLayout layout;
  layout.group_count = 9;
  layout.common_diameter = 1.0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) layout.piles.push_back({3.0 * (col - 1), 3.0 * (row - 1), 1.0, 3 * row + col});
  }
  return layout;
}

TEST(GroupFactorsTest, NinePileGroupAgainstHandProducts) {
  const auto f = ComputeArrangementFactors(NineGrid(), true);
  const double side3 = kSide3;
  const double side6 = 1.0;  // 0.64 6^0.34 > 1
  const double ahead6 = 1.0;  // 0.70 6^0.26 > 1
  const double behind6 = 0.47999998927116394 * std::pow(6.0, 0.3799999952316284);
  // Skewed neighbours at (a, b) = (+-3, +-3): r = 3 sqrt 2, theta 45 degrees;
  // at (+-3, +-6) and (+-6, +-3): r = 3 sqrt 5.
  const double r1 = 3.0 * std::sqrt(2.0);
  const double r2 = 3.0 * std::sqrt(5.0);
  const double d45 = std::sqrt(0.5);
  const double sa = 6.0 / r2, ca = 3.0 / r2;  // b = 6 across, a = 3 along
  const double sb = 3.0 / r2, cb = 6.0 / r2;  // b = 3 across, a = 6 along
  const auto sk = [&](double r, double s, double c, bool ahead) { return Skewed(r, s, c, ahead); };

  // Middle pile (group 4): in line with one ahead of it (behind) and one behind (ahead),
  // side by side with two at 3, four skewed at 45 degrees (two ahead, two behind).
  const double middle = kAhead3 * kBehind3 * side3 * side3 * std::pow(sk(r1, d45, d45, true), 2) *
                        std::pow(sk(r1, d45, d45, false), 2);
  EXPECT_NEAR(f[kAlongPlusY][4], middle, kTol);
  // Front corner (group 2: column 2, row 0): the piles of its row behind it at 3 and 6,
  // side by side at 3 and 6, skewed: (3, 3), (3, 6), (6, 3), (6, 6 -> r = 8.49 > 8).
  const double front_corner = kAhead3 * ahead6 * side3 * side6 * sk(r1, d45, d45, true) *
                              sk(r2, sa, ca, true) * sk(r2, sb, cb, true);
  EXPECT_NEAR(f[kAlongPlusY][2], front_corner, kTol);
  // Rear corner (group 0): the mirror image with the pile behind the others.
  const double rear_corner = kBehind3 * behind6 * side3 * side6 * sk(r1, d45, d45, false) *
                             sk(r2, sa, ca, false) * sk(r2, sb, cb, false);
  EXPECT_NEAR(f[kAlongPlusY][0], rear_corner, kTol);
  // Middle of the rear side row (group 1 at Y = 0, Z = -3): one in line ahead and one
  // behind, side by side with the middle pile at 3 and the far side at 6, skewed at 45
  // degrees ahead and behind, and at (+-3, -6).
  const double side_middle = kAhead3 * kBehind3 * side3 * side6 * sk(r1, d45, d45, true) *
                             sk(r1, d45, d45, false) * sk(r2, sa, ca, true) * sk(r2, sa, ca, false);
  EXPECT_NEAR(f[kAlongPlusY][1], side_middle, kTol);
  EXPECT_NEAR(f[kAlongPlusY][7], side_middle, kTol);
  // Middle of the front row (group 5 at Y = 3, Z = 0) and of the rear row (group 3).
  const double front_middle = kAhead3 * ahead6 * side3 * side3 * std::pow(sk(r1, d45, d45, true), 2) *
                              std::pow(sk(r2, sb, cb, true), 2);
  const double rear_middle = kBehind3 * behind6 * side3 * side3 * std::pow(sk(r1, d45, d45, false), 2) *
                             std::pow(sk(r2, sb, cb, false), 2);
  EXPECT_NEAR(f[kAlongPlusY][5], front_middle, kTol);
  EXPECT_NEAR(f[kAlongPlusY][3], rear_middle, kTol);
  EXPECT_NEAR(f[kAlongPlusY][6], rear_corner, kTol);
  // Symmetries: -Y exchanges front and rear; Z is Y with rows and columns exchanged.
  EXPECT_NEAR(f[kAlongMinusY][0], front_corner, kTol);
  EXPECT_NEAR(f[kAlongMinusY][4], middle, kTol);
  EXPECT_NEAR(f[kAlongPlusZ][6], front_corner, kTol);  // row 2, column 0
  EXPECT_NEAR(f[kAlongPlusZ][4], middle, kTol);
  EXPECT_NEAR(f[kAlongPlusY][8], front_corner, kTol);
  // The rear corner carries less than the front one.
  EXPECT_LT(f[kAlongPlusY][0], f[kAlongPlusY][2]);
}

TEST(GroupFactorsTest, PlaneRowPositions) {
  std::vector<double> p(5);
  RowPositions(5, 2.0, p);
  EXPECT_EQ(p, (std::vector<double>{0.0, 2.0, -2.0, 4.0, -4.0}));
  std::vector<double> q(4);
  RowPositions(4, 2.0, q);
  EXPECT_EQ(q, (std::vector<double>{1.0, -1.0, 3.0, -3.0}));
}

TEST(GroupFactorsTest, PlaneRowOfThreeIsTheMeanOverItsPiles) {
  // One group standing for 3 piles at 3 diameters, side by side for movement along Y:
  // the middle pile 0.9302^2, the outer ones 0.9302 x 1 (6 diameters): mean of the three.
  GroupFactorLayout layout;
  layout.group_count = 1;
  layout.common_diameter = 1.0;
  std::vector<double> row(3);
  RowPositions(3, 3.0, row);
  for (double z : row) layout.piles.push_back({0.0, z, 1.0, 0});
  const auto f = ComputeArrangementFactors(layout, false);
  EXPECT_NEAR(f[kAlongPlusY][0], (kSide3 * kSide3 + 2.0 * kSide3) / 3.0, kTol);
  EXPECT_EQ(f[kAlongPlusZ][0], 1.0);
}

// Factors of two groups with distinct values for each sense.
GroupReductionFactors TwoGroupFactors() {
  GroupReductionFactors f;
  f.p_y = {0.5, 0.5};
  f.y_y = {1.0, 1.0};
  f.p_z = {0.8, 0.8};
  f.y_z = {1.0, 1.0};
  f.p_multiplier = {1.0, 1.0};
  f.y_multiplier = {1.0, 1.0};
  f.arrangement = {std::vector<double>{0.9, 0.7}, std::vector<double>{0.7, 0.9},
                   std::vector<double>{0.6, 0.4}, std::vector<double>{0.4, 0.6}};
  f.arrangement_ready = true;
  return f;
}

TEST(CombineGroupFactorsTest, OptionOneFollowsTheCapDisplacement) {
  GroupReductionFactors f = TwoGroupFactors();
  GroupFactorMotion m;
  m.u = {0.0, -3.0, 4.0, 0.0, 0.0, 0.0};
  m.iteration = 1;
  CombineGroupFactors(1, {1.0, 1.0}, m, f);
  // -Y factors (0.7, 0.9), +Z factors (0.6, 0.4), weights (0.6, 0.8).
  EXPECT_NEAR(f.p_multiplier[0], std::hypot(0.7 * 0.6, 0.6 * 0.8), kTol);
  EXPECT_NEAR(f.p_multiplier[1], std::hypot(0.9 * 0.6, 0.4 * 0.8), kTol);
  EXPECT_NEAR(f.y_multiplier[0], 1.0, kTol);
  EXPECT_EQ(f.p_y[0], 0.7);
  EXPECT_EQ(f.p_z[1], 0.4);
}

TEST(CombineGroupFactorsTest, WithoutHorizontalMotionTheLoadAndThenYDecide) {
  GroupReductionFactors f = TwoGroupFactors();
  GroupFactorMotion m;
  m.p = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  CombineGroupFactors(2, {1.0, 1.0}, m, f);
  EXPECT_NEAR(f.p_multiplier[0], 0.5, kTol);  // weights (1, 0): the Y factors alone
  m.p = {10.0, 0.0, -5.0, 0.0, 0.0, 0.0};
  CombineGroupFactors(2, {1.0, 1.0}, m, f);
  EXPECT_NEAR(f.p_multiplier[0], 0.8, kTol);  // the Z load alone
}

TEST(CombineGroupFactorsTest, DefinedMovementAndItsEqualWeightsWhenZero) {
  GroupReductionFactors f = TwoGroupFactors();
  GroupFactorMotion m;
  m.u = {0.0, 1.0, 0.0, 0.0, 0.0, 0.0};  // ignored by options 3 and 4
  CombineGroupFactors(3, {0.0, 0.0}, m, f);
  // Signs + (zero counts as +), weights 1/sqrt 2 each.
  const double w = std::sqrt(0.5);
  EXPECT_NEAR(f.p_multiplier[0], std::hypot(0.9 * w, 0.6 * w), kTol);
  EXPECT_NEAR(f.y_multiplier[1], 1.0, kTol);
  CombineGroupFactors(3, {-1.0, 0.0}, m, f);
  EXPECT_NEAR(f.p_multiplier[0], 0.7, kTol);  // -Y alone
  // Option 4 combines the stored (given) factors by the defined movement.
  GroupReductionFactors g = TwoGroupFactors();
  g.y_y = {2.0, 2.0};
  CombineGroupFactors(4, {3.0, 4.0}, m, g);
  EXPECT_NEAR(g.p_multiplier[0], std::hypot(0.5 * 0.6, 0.8 * 0.8), kTol);
  EXPECT_NEAR(g.y_multiplier[0], std::hypot(2.0 * 0.6, 1.0 * 0.8), kTol);
}

TEST(CombineGroupFactorsTest, PureTorqueAfterTwentyIterations) {
  const std::array<double, 6> torque = {0.0, 0.0, 0.0, 5.0e3, 0.0, 0.0};
  EXPECT_TRUE(IsPureTorque(torque));
  EXPECT_FALSE(IsPureTorque({0.0, 1.0e-13, 0.0, 5.0e3, 0.0, 0.0}));
  EXPECT_FALSE(IsPureTorque({0.0, 0.0, 0.0, 1.0e-15, 0.0, 0.0}));
  GroupReductionFactors f = TwoGroupFactors();
  GroupFactorMotion m;
  m.u = {0.0, -1.0, 0.0, 1.0e-3, 0.0, 0.0};
  m.p = torque;
  m.pure_torque = true;
  m.iteration = 20;
  CombineGroupFactors(1, {1.0, 1.0}, m, f);
  EXPECT_NEAR(f.p_multiplier[0], 0.7, kTol);  // -Y by the displacement
  m.iteration = 21;
  CombineGroupFactors(1, {1.0, 1.0}, m, f);
  const double w = std::sqrt(0.5);
  EXPECT_NEAR(f.p_multiplier[0], std::hypot(0.9 * w, 0.6 * w), kTol);  // +Y, +Z, equal weights
}

TEST(CombineGroupFactorsTest, OptionZeroLeavesTheMultipliers) {
  GroupReductionFactors f = TwoGroupFactors();
  CombineGroupFactors(0, {1.0, 1.0}, GroupFactorMotion{}, f);
  EXPECT_EQ(f.p_multiplier[0], 1.0);
}

}  // namespace
}  // namespace quarl
