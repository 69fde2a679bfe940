#pragma once
// Section-property tables of the pile properties: per pile property, one entry per pile
// section with the cross-section quantities at its top and its bottom, followed by a
// sentinel entry so that depths down to 1.2 x the pile length always find a section.

#include <cstdint>
#include <vector>

namespace quarl {

struct SectionQuantities {
  double diameter = 0.0;        // equivalent diameter
  double external_width = 0.0;  // rectangular pipes, I and H sections
  double external_depth = 0.0;
  double area = 0.0;
  double inertia_z = 0.0;
  double inertia_y = 0.0;
  double young_modulus = 0.0;
  double bending_stiffness_z = 0.0;  // E x Iz
  double bending_stiffness_y = 0.0;  // E x Iy
  double torsional_rigidity = 0.0;   // GJ
  double moment_capacity = 0.0;      // Mn
  double shear_capacity = 0.0;       // Vn
};

struct SectionPropertyEntry {
  double from = 0.0;  // depth below the pile head, internal length
  double to = 0.0;
  SectionQuantities top;
  SectionQuantities bottom;
  std::int32_t cross_section = 0;
  std::int32_t shape_code = 0;
  std::int32_t nonlinear_flag = 0;
  std::int32_t mc_set_plane1 = 0;  // merged moment-curvature set numbers, 0 = elastic
  std::int32_t mc_set_plane2 = 0;
};

struct PileSectionTable {
  // section_count() entries, then the sentinel: a copy of the last section whose from
  // and to are 1.2 x the pile length.
  std::vector<SectionPropertyEntry> entries;
  double pile_length = 0.0;
  int section_count() const { return entries.empty() ? 0 : static_cast<int>(entries.size()) - 1; }
  const SectionPropertyEntry& sentinel() const { return entries.back(); }
};

struct SectionPropertyTables {
  std::vector<PileSectionTable> properties;  // pile property p at index p - 1
};

}  // namespace quarl
