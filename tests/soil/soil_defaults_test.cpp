// The default soil values for parameters entered as zero.

#include <gtest/gtest.h>

#include <cmath>

#include "core/soil_layer.h"
#include "soil/soil_defaults.h"

namespace quarl {
namespace {

constexpr double kExact = 0.0;  // values are table entries or closed forms of the inputs

struct StrainCase {
  int units;
  double c;
  double soft;
  double stiff;
};

class SoilDefaultsStrain : public ::testing::TestWithParam<StrainCase> {};

TEST_P(SoilDefaultsStrain, FollowsTheStrengthClasses) {
  const StrainCase& k = GetParam();
  EXPECT_EQ(SoftClayStrainDefault(k.units, k.c), k.soft);
  ASSERT_TRUE(StiffClayStrainDefault(k.units, k.c).has_value());
  EXPECT_EQ(*StiffClayStrainDefault(k.units, k.c), k.stiff);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, SoilDefaultsStrain,
    ::testing::Values(StrainCase{1, 2.0, 0.02, 0.011}, StrainCase{1, 5.0, 0.01, 0.011},
                      StrainCase{1, 10.0, 0.005, 0.007}, StrainCase{1, 20.0, 0.005, 0.005},
                      // 27 lies below 8 x 3.472222 and below 4 x 6.944445 (both 27.78).
                      StrainCase{1, 27.0, 0.005, 0.005}, StrainCase{1, 28.0, 0.004, 0.004},
                      StrainCase{2, 20.0, 0.02, 0.011}, StrainCase{2, 200.0, 0.004, 0.004}));

TEST(SoilDefaults, GenericUnitsStrain) {
  EXPECT_EQ(SoftClayStrainDefault(3, 2.0), 0.001);
  EXPECT_FALSE(StiffClayStrainDefault(3, 2.0).has_value());
  EXPECT_FALSE(SandModulusDefault(3, 30.0, 0.06).has_value());
}

TEST(SoilDefaults, StiffClayModulus) {
  EXPECT_EQ(StiffClayModulusDefault(1, 10.0, false), 500.0);  // code 14 case, c = 10
  EXPECT_EQ(StiffClayModulusDefault(1, 10.0, true), 200.0);
  EXPECT_EQ(StiffClayModulusDefault(1, 50.0, false), 2000.0);
  EXPECT_EQ(StiffClayModulusDefault(2, 10.0, false), 67861.78125);
  EXPECT_EQ(StiffClayModulusDefault(2, 200.0, true), 217157.6875);
}

TEST(SoilDefaults, SandModulus) {
  // Above water, 30 degrees: (0.4168 x 30 - 8.1254) x 30 - 83.664 = 47.694.
  EXPECT_NEAR(*SandModulusDefault(1, 30.0, 0.06), 47.694, 1e-9);
  EXPECT_NEAR(*SandModulusDefault(1, 20.0, 0.03), 10.20673 * 20.0 / 27.6423, kExact);
  EXPECT_EQ(*SandModulusDefault(1, 46.0, 0.03), 228.76556);
  EXPECT_EQ(*SandModulusDefault(2, 46.0, 18.0), 107143.71);
  EXPECT_NEAR(*SandModulusDefault(2, 30.0, 18.0), 47.694 * 271.44714, 1e-6);
  EXPECT_TRUE(IsSubmerged(2, 12.225));
  EXPECT_FALSE(IsSubmerged(1, 0.046));
}

TEST(SoilDefaults, SiltModulus) {
  // c = 10 lb/in^2 static class 500; above water, 33 degrees adds 90.
  EXPECT_EQ(SiltModulusDefault(1, 10.0, 33.0, 0.06, false), 590.0);
  EXPECT_EQ(SiltModulusDefault(1, 10.0, 40.0, 0.03, true), 200.0 + 125.0);
}

TEST(SoilDefaults, AxialFactors) {
  // c = 2, sigma'v = 10: psi = 0.2, alpha = 0.5 / sqrt(0.2) = 1.118.
  EXPECT_NEAR(ClayAdhesionFactor(1, 2.0, 10.0), 0.5 / std::sqrt(0.2), 1e-15);
  // Weak clay above sigma'v: alpha below 0.5 is raised to 1 when c < 3.47.
  EXPECT_EQ(ClayAdhesionFactor(1, 2.0, 0.5), 1.0);
  // Drilled shaft at 100 ft: 1.5 - 0.135 x 10 = 0.15, raised to 0.25.
  EXPECT_EQ(DrilledShaftBeta(1, 1200.0), 0.25);
  EXPECT_EQ(DrilledShaftBeta(1, 0.0), 1.2);
  EXPECT_NEAR(DrilledShaftBeta(2, 0.3048 * 16.0), 1.5 - 0.135 * 4.0, 1e-12);
  EXPECT_EQ(VerticalEffectiveStress(0.04, 0.0), 0.04);
  EXPECT_EQ(VerticalEffectiveStress(0.04, 100.0), 4.0);
}

TEST(SoilDefaults, SideFriction) {
  EXPECT_EQ(*SideFrictionDefault(criterion::kSoftClay, 2, 1, 4.0, 0.0, 10.0, 100.0), 0.55 * 4.0);
  EXPECT_EQ(*SideFrictionDefault(criterion::kWeakRock, 1, 1, 300.0, 0.0, 10.0, 100.0), 30.0);
  EXPECT_EQ(*SideFrictionDefault(criterion::kSand, 1, 1, 0.0, 0.6, 10.0, 100.0),
            0.8 * 10.0 * std::tan(0.6 - 0.087));
  EXPECT_FALSE(SideFrictionDefault(criterion::kElasticSubgrade, 1, 1, 0.0, 0.0, 1.0, 1.0));
}

TEST(SoilDefaults, TipResistance) {
  EXPECT_EQ(TipResistanceDefault(criterion::kSoftClay, 1, 1, 5.0, 0.0, 10.0), 45.0);
  // Nq at 32 degrees: 20 + 20 x 2 / 5 = 28 (phi = 32 / 57.296 rad).
  EXPECT_NEAR(TipResistanceDefault(criterion::kSand, 1, 1, 0.0, 32.0 / 57.296, 10.0), 280.0,
              1e-9);
  EXPECT_EQ(TipResistanceDefault(criterion::kSand, 2, 1, 0.0, 0.6, 10.0), 222.2);
  EXPECT_EQ(TipResistanceDefault(criterion::kSand, 2, 2, 0.0, 0.7, 10.0), 3830.0);
  // A sand tip with cohesion and no friction counts as stiff clay.
  EXPECT_EQ(TipLoadDefault(criterion::kSand, 1, 1, 2.0, 0.0, 10.0, 3.0), 54.0);
  EXPECT_EQ(TipLoadDefault(criterion::kVuggyLimestone, 1, 1, 100.0, 0.0, 10.0, 2.0), 1800.0);
}

}  // namespace
}  // namespace quarl
