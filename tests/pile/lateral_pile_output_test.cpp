#include "pile/lateral_pile_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/pile/lateral_test_springs.h"

namespace quarl {
namespace {

using testing_lateral::ConstantSprings;
using testing_lateral::ElasticPile;

// Hand values below are formed from a few exact binary numbers.
constexpr double kTol = 1.0e-12;

TEST(LateralPileOutputTest, RoundSectionCombinesBothPlanes) {
  SlotSection s;
  s.area = 4.0;
  s.diameter = 2.0;
  s.inertia_z = 1.0;
  s.inertia_y = 0.5;
  s.shape_code = 1;
  // |Q|/A = 2; sigma_y = 3 x 2 / 2 = 3, sigma_z = 2 x 2 / 1 = 4 -> 5.
  const NodeStress st = StressAtNode(s, -8.0, 3.0, 2.0);
  EXPECT_NEAR(st.total, 7.0, kTol);
}

TEST(LateralPileOutputTest, OtherShapesAddThePlanesAndNonlinearHasNoBendingTerm) {
  SlotSection s;
  s.area = 2.0;
  s.depth = 4.0;
  s.width = 2.0;
  s.inertia_z = 2.0;
  s.inertia_y = 1.0;
  s.shape_code = 2;
  // 6/2 + |-3 x 4 / 4| + |5 x 2 / 2| = 3 + 3 + 5.
  EXPECT_NEAR(StressAtNode(s, 6.0, -3.0, 5.0).total, 11.0, kTol);
  s.nonlinear = true;
  EXPECT_NEAR(StressAtNode(s, 6.0, -3.0, 5.0).total, 3.0, kTol);
}

// The soil modulus is read at the resultant deflection, so both planes share it: a pile
// that does not deflect (a purely axial load) keeps its lateral springs.
TEST(LateralPileOutputTest, UndeflectedPileKeepsTheSharedSecantModulus) {
  constexpr int kN = 20;
  LateralPileInput in = ElasticPile(kN, 200.0, 1.0e9);  // head held at zero, no load
  in.plane_y.head = {kConnectionFixed, 0.0, 0.0, 0.0};
  ConstantSprings springs(500.0);
  auto profile = std::make_unique<LateralPileProfile>();
  ErrorCode status = error::kNone;
  const LateralPileResult r = SolveLaterallyLoadedPile(in, springs, *profile, status);
  ASSERT_EQ(r.pile_status, 0);
  auto out = std::make_unique<PileEquivalentStiffness>();
  StoreEquivalentStiffness(kN, in.increment_length, *profile, 0.0, 0.0, 123.0, 0.0, 0.0, 45.0,
                           *out);
  for (int i = kPileHeadSlot; i <= TipSlot(kN); ++i) {
    EXPECT_NEAR(out->secant_modulus[i], 500.0, 500.0 * kTol) << "slot " << i;
    EXPECT_EQ(out->distance[i], (i - kPileHeadSlot) * 10.0);
  }
  // Zero displacements: the initial slopes of the head curves.
  EXPECT_EQ(out->axial_stiffness, 123.0);
  EXPECT_EQ(out->torsional_stiffness, 45.0);
}

TEST(LateralPileOutputTest, EquivalentStiffnessOfADeflectedPile) {
  constexpr int kN = 20;
  LateralPileInput in = ElasticPile(kN, 2000.0, 1.0e9);
  in.plane_y.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  ConstantSprings springs(500.0);
  auto profile = std::make_unique<LateralPileProfile>();
  ErrorCode status = error::kNone;
  SolveLaterallyLoadedPile(in, springs, *profile, status);
  auto out = std::make_unique<PileEquivalentStiffness>();
  StoreEquivalentStiffness(kN, in.increment_length, *profile, 300.0, 0.5, 1.0, 80.0, 4.0, 1.0,
                           *out);
  EXPECT_EQ(out->axial_stiffness, 600.0);
  EXPECT_EQ(out->torsional_stiffness, 20.0);
  EXPECT_NEAR(out->secant_modulus[kPileHeadSlot], 500.0, 500.0 * kTol);
}

// A pile deflected only in plane z still has its lateral springs in the estimation.
TEST(LateralPileOutputTest, DeflectionInPlaneZAloneKeepsTheSprings) {
  constexpr int kN = 20;
  LateralPileInput in = ElasticPile(kN, 2000.0, 1.0e9);
  in.plane_z.head = {kConnectionPinned, 1.0, 0.0, 0.0};
  ConstantSprings springs(500.0);
  auto profile = std::make_unique<LateralPileProfile>();
  ErrorCode status = error::kNone;
  SolveLaterallyLoadedPile(in, springs, *profile, status);
  auto out = std::make_unique<PileEquivalentStiffness>();
  StoreEquivalentStiffness(kN, in.increment_length, *profile, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0, *out);
  for (int i = kPileHeadSlot; i <= TipSlot(kN); ++i) {
    EXPECT_NEAR(out->secant_modulus[i], 500.0, 500.0 * kTol) << "slot " << i;
  }
}

TEST(LateralPileOutputTest, NodeResultsCarryResultantsAndGlobalDisplacements) {
  constexpr int kN = 10;
  LateralPileInput in = ElasticPile(kN, 1000.0, 1.0e10);
  in.plane_y.head = {kConnectionFixed, 0.3, 0.0, 0.0};
  in.plane_z.head = {kConnectionFixed, 0.4, 0.0, 0.0};
  FillAxialForce(kN, 50.0, {}, in.plane_y.axial_force, in.plane_z.axial_force);
  ConstantSprings springs(100.0);
  auto profile = std::make_unique<LateralPileProfile>();
  ErrorCode status = error::kNone;
  SolveLaterallyLoadedPile(in, springs, *profile, status);
  SlotSections sections{};
  for (auto& s : sections) {
    s.area = 10.0;
    s.moment_capacity = 1.0e6;
  }
  SlotArray axial{};
  axial.fill(0.01);
  // Local x along global X, local y along global Z, local z along global -Y.
  const std::array<std::array<double, 3>, 3> t = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
  auto out = std::make_unique<PileNodeResults>();
  StoreNodeResults(in, *profile, sections, axial, t, *out);
  namespace q = pile_quantity;
  const int head = kPileHeadSlot;
  EXPECT_NEAR(out->quantity[q::kDeflectionYZ][head], 0.5, kTol);
  EXPECT_NEAR(out->quantity[q::kGlobalX][head], 0.01, kTol);
  EXPECT_NEAR(out->quantity[q::kGlobalY][head], -0.4, kTol);
  EXPECT_NEAR(out->quantity[q::kGlobalZ][head], 0.3, kTol);
  EXPECT_NEAR(out->quantity[q::kGlobalYZ][head], 0.5, kTol);
  EXPECT_EQ(out->quantity[q::kAxialForce][head], 50.0);
  const double my = profile->y.moment[head];
  const double mz = profile->z.moment[head];
  EXPECT_NEAR(out->quantity[q::kMomentYZ][head], std::hypot(my, mz), kTol * std::abs(my));
  EXPECT_NEAR(out->quantity[q::kMomentRatio][head], std::hypot(my, mz) / 1.0e6, kTol);
  EXPECT_EQ(out->quantity[q::kShearRatio][head], 0.0);  // no shear capacity
  EXPECT_EQ(out->quantity[q::kStiffnessZ][head], 1.0e10);
  // Nothing is stored outside the real slots.
  EXPECT_EQ(out->quantity[q::kDeflectionY][head - 1], 0.0);
  EXPECT_EQ(out->quantity[q::kDeflectionY][TipSlot(kN) + 1], 0.0);
  EXPECT_EQ(out->max_stress, 5.0);  // |Q| / A, no bending data in these sections
}

}  // namespace
}  // namespace quarl
