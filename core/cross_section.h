#pragma once
// Cross sections of the piles (TABLE E, "* PILE CROSS SECTIONS *").
//
// An elastic section carries 18 section values at its top and at its bottom (equal
// unless the section is tapered). A nonlinear section carries the 8 values the
// analysis needs plus its material and reinforcement records, kept as read; its
// bending stiffness follows moment-curvature curves (the merged moment-curvature table).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quarl {

// Positions (0-based) of the 18 section values.
namespace section_value {
inline constexpr int kDiameter = 0;         // equivalent diameter, short length
inline constexpr int kInternalDiameter = 1; // circular pipe
inline constexpr int kExternalWidth = 2;
inline constexpr int kExternalDepth = 3;
inline constexpr int kInternalWidth = 4;
inline constexpr int kInternalDepth = 5;    // rectangular pipe
inline constexpr int kFlangeThickness = 6;
inline constexpr int kWebThickness = 7;     // I and H sections
inline constexpr int kShearModulus = 8;
inline constexpr int kArea = 9;             // short length squared
inline constexpr int kInertiaZ = 10;        // short length to the fourth
inline constexpr int kInertiaY = 11;
inline constexpr int kUnused13 = 12;
inline constexpr int kTorsionalRigidity = 13;  // GJ
inline constexpr int kMomentCapacity = 14;     // Mn
inline constexpr int kShearCapacity = 15;      // Vn
inline constexpr int kYoungModulus = 16;
inline constexpr int kUnused18 = 17;
inline constexpr int kCount = 18;
// Values 1 to 8 are short lengths.
inline constexpr int kLastShortLength = kWebThickness;
}  // namespace section_value

// Elastic shape codes (third integer of the section record).
inline constexpr int kShapeGeneral = 0;
inline constexpr int kShapeCircularPipe = 1;
inline constexpr int kShapeRectangularPipe = 2;
inline constexpr int kShapeISection = 3;  // any other value: H section

// The nonlinear section type that contributes no moment-curvature set of its own.
inline constexpr int kNonlinearTypeWithoutCurves = 10;

using SectionValues = std::array<double, section_value::kCount>;

// The records of a nonlinear section, kept as read.
struct NonlinearSectionRecords {
  std::int32_t record2_int = 0;
  std::array<double, 10> record2_reals{};
  std::array<double, 6> record3_reals{};
  std::array<std::int32_t, 4> record3_ints{};  // [0] is the nonlinear section type
  std::string material_text;
  std::array<std::int32_t, 5> record5_ints{};
  std::array<double, 5> record5_reals{};
  std::int32_t record5_last_int = 0;
  // record6_ints[0], [1] and [2] are the counts of the three lists below.
  std::array<std::int32_t, 6> record6_ints{};
  std::array<double, 4> record6_reals{};
  // Count-driven lists: reinforcing bars (y, z, area), strands (y, z, area) and
  // further value pairs of the type (for example stress-strain points).
  std::vector<std::array<double, 3>> bars;
  std::vector<std::array<double, 3>> strands;
  std::vector<std::array<double, 2>> pairs;

  std::int32_t type() const { return record3_ints[0]; }
};

struct CrossSection {
  static constexpr int kMaxBarsPerList = 200;

  std::int32_t identifier = 0;   // read and not used
  std::int32_t stored_int = 0;   // kept as read
  std::int32_t shape_code = 0;   // elastic shape code
  std::int32_t nonlinear_flag = 0;
  std::string name;              // up to 80 characters

  SectionValues top{};
  SectionValues bottom{};

  // Elastic sections only.
  std::int32_t taper_flag = 0;
  std::array<std::int32_t, 4> trailing_ints{};  // the record of 2 integers, 1 real, 2 integers
  double trailing_real = 0.0;
  std::string trailing_text;

  // Nonlinear sections only.
  NonlinearSectionRecords nonlinear;

  bool is_nonlinear() const { return nonlinear_flag != 0; }
  bool is_tapered() const { return nonlinear_flag == 0 && taper_flag >= 1; }
};

struct CrossSectionTable {
  static constexpr int kMaxSections = 100;

  std::vector<CrossSection> sections;  // section number c at index c - 1
  int count() const { return static_cast<int>(sections.size()); }
  const CrossSection& section(int number) const {
    return sections[static_cast<std::size_t>(number - 1)];
  }
};

}  // namespace quarl
