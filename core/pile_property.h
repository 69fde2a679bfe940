#pragma once
// Pile property sets (TABLE E): pile type, length, increments and the cross section of
// each length interval along the pile.

#include <cstdint>
#include <vector>

namespace quarl {

inline constexpr int kPileTypeDriven = 1;
inline constexpr int kPileTypeDrilledShaft = 2;

// One length interval of a pile: depths below the pile head (long lengths as read,
// internal after conversion) and the cross section number (1-based).
struct PileSection {
  double from_depth = 0.0;
  double to_depth = 0.0;
  std::int32_t cross_section = 0;
};

struct PileProperty {
  std::int32_t identifier = 0;   // first integer of the set, read and kept
  std::int32_t increments = 0;   // number of pile increments ("INC")
  double length = 0.0;           // pile length, long length
  std::int32_t pile_type = kPileTypeDriven;  // 1 driven pile, 2 drilled shaft
  std::vector<PileSection> sections;         // "SECTS" entries
};

struct PilePropertyTable {
  static constexpr int kMaxProperties = 50;
  static constexpr int kMaxSections = 50;

  std::vector<PileProperty> properties;  // property number p at index p - 1
  // Input line of each pile section record, per property (messages).
  std::vector<std::vector<int>> section_lines;
  int count() const { return static_cast<int>(properties.size()); }
  const PileProperty& property(int number) const {
    return properties[static_cast<std::size_t>(number - 1)];
  }
};

}  // namespace quarl
