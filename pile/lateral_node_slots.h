#pragma once
// Node slots of the laterally loaded pile solver.
//
// A pile of N increments (N <= 100) uses N + 7 slots, numbered from 1:
//   1            not used (kept zero)
//   2, 3         fictitious nodes above the head
//   4            pile head (node 1 of the discretisation)
//   4 + k        node k + 1 of the discretisation, k = 0 .. N; slot N + 4 is the tip
//   N + 5, N + 6 fictitious nodes below the tip
//   N + 7        closing slot, deflection forced to zero
// Every per-node array is a fixed-size std::array indexed by the slot number itself
// (index 0 unused), so the formulas read as they are written on paper.

#include <array>
#include <cstdint>
#include <span>

#include "core/pile_results.h"

namespace quarl {

using SlotArray = PileSlotArray;
using SlotIndexArray = std::array<std::int32_t, kPileNodeSlots + 1>;

constexpr int TipSlot(int increments) { return increments + 4; }
constexpr int ClosingSlot(int increments) { return increments + 7; }
// Slot of node `node` of the discretisation (node 1 = pile head).
constexpr int SlotOfNode(int node) { return node + 3; }

// The real nodes (head to tip, N + 1 entries) of a slot array.
inline std::span<double> RealNodes(SlotArray& a, int increments) {
  return std::span<double>(a).subspan(kPileHeadSlot, static_cast<std::size_t>(increments) + 1);
}
inline std::span<const double> RealNodes(const SlotArray& a, int increments) {
  return std::span<const double>(a).subspan(kPileHeadSlot,
                                            static_cast<std::size_t>(increments) + 1);
}

}  // namespace quarl
