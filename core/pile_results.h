#pragma once
// Per-pile results that the laterally loaded pile solver stores in its output passes
// and the result writers read: the node results of the results pass (25 quantities at
// node slots 4 .. N + 4) and the equivalent stiffnesses of the equivalent-stiffness
// pass.
//
// Node slots are numbered from 1 as the solver numbers them: slots 2 and 3 lie above
// the pile head, slot 4 is the head, slot N + 4 the tip, N + 5 and N + 6 lie below the
// tip and N + 7 closes the system. Arrays are indexed by the slot number directly
// (index 0 is never used), so they hold kPileNodeSlots + 1 entries.

#include <array>
#include <cstdint>

namespace quarl {

inline constexpr int kMaxPileIncrements = 100;
inline constexpr int kPileNodeSlots = kMaxPileIncrements + 7;  // 107
inline constexpr int kPileHeadSlot = 4;

using PileSlotArray = std::array<double, kPileNodeSlots + 1>;

// The 25 quantities along the pile, in the column order of the results table.
namespace pile_quantity {
inline constexpr int kAxialDisplacement = 0;  // local x
inline constexpr int kDeflectionY = 1;        // local y
inline constexpr int kDeflectionZ = 2;        // local z
inline constexpr int kDeflectionYZ = 3;       // resultant of y and z
inline constexpr int kGlobalX = 4;
inline constexpr int kGlobalY = 5;
inline constexpr int kGlobalZ = 6;
inline constexpr int kGlobalYZ = 7;           // resultant of global Y and Z
inline constexpr int kMomentZ = 8;            // about local z (bending in plane y)
inline constexpr int kMomentY = 9;            // about local y (bending in plane z)
inline constexpr int kMomentYZ = 10;
inline constexpr int kShearY = 11;
inline constexpr int kShearZ = 12;
inline constexpr int kShearYZ = 13;
inline constexpr int kReactionY = 14;
inline constexpr int kReactionZ = 15;
inline constexpr int kReactionYZ = 16;
inline constexpr int kAxialForce = 17;
inline constexpr int kTotalStress = 18;
inline constexpr int kStiffnessZ = 19;        // EI of plane y (about local z)
inline constexpr int kStiffnessY = 20;        // EI of plane z (about local y)
inline constexpr int kDistributedLoadY = 21;
inline constexpr int kDistributedLoadZ = 22;
inline constexpr int kMomentRatio = 23;       // moment demand / capacity
inline constexpr int kShearRatio = 24;        // shear demand / capacity
inline constexpr int kCount = 25;
}  // namespace pile_quantity

// Results pass: what one pile group's table along the pile is written from.
struct PileNodeResults {
  std::int32_t increments = 0;
  double increment_length = 0.0;
  double max_stress = 0.0;      // largest total stress over the real slots
  std::array<PileSlotArray, pile_quantity::kCount> quantity{};
  // Read by the results data file only (no report column): the slopes of the two
  // bending planes, dy/dx and dz/dx in radians, and the secant soil modulus p / y of
  // the last solution (force per length per length), at the same slots.
  PileSlotArray slope_y{};
  PileSlotArray slope_z{};
  PileSlotArray secant_modulus{};
};

// Equivalent-stiffness pass: the pile-top stiffnesses and the secant soil modulus of
// the first bending plane along the pile.
struct PileEquivalentStiffness {
  std::int32_t increments = 0;
  double increment_length = 0.0;
  double axial_force = 0.0;
  double axial_stiffness = 0.0;      // force / length
  double torsional_stiffness = 0.0;  // moment / radian
  PileSlotArray distance{};          // (slot - 4) x increment length
  PileSlotArray secant_modulus{};    // p / y, 0 where |y| <= 1e-14
};

}  // namespace quarl
