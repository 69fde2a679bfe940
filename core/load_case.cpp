#include "core/load_case.h"

#include <cmath>

namespace quarl {

std::string_view LoadTypeText(int code) {
  // Each text blank-padded to 32 characters.
  static constexpr std::array<std::string_view, 13> kTexts = {
      "Dead, DL                        ", "Live, LL                        ",
      "Seismic, EQ                     ", "Impact, IM                      ",
      "Wind, WN                        ", "Water, WT                       ",
      "Ice, IC                         ", "Soils, Hsl                      ",
      "Roof Live, Lr                   ", "Rain, Rn                        ",
      "Snow, Sn                        ", "Temperature, Tm                 ",
      "Special, Sp                     "};
  if (code < 0 || code > 11) return kTexts[12];
  return kTexts[static_cast<std::size_t>(code)];
}

std::array<double, 6> EquivalentLoadAtOrigin(const LoadCase& load_case, bool is_2d) {
  std::array<double, 6> r{};
  if (load_case.specified_flag == 1) return r;
  for (const ConcentratedLoad& c : load_case.concentrated_loads) {
    if (is_2d) {
      r[0] += c.vertical;
      r[1] += c.horizontal_y;
      r[2] += c.moment_z + c.horizontal_y * c.x - c.vertical * c.y;
    } else {
      r[0] += c.vertical;
      r[1] += c.horizontal_y;
      r[2] += c.horizontal_z;
      r[3] += c.moment_x + c.horizontal_z * c.y - c.horizontal_y * c.z;
      r[4] += c.moment_y + c.vertical * c.z - c.horizontal_z * c.x;
      r[5] += c.moment_z + c.horizontal_y * c.x - c.vertical * c.y;
    }
  }
  return r;
}

bool HasStiffnessParameters(const LoadCase& load_case) {
  return static_cast<int>(load_case.stiffness_levels.size()) > kStiffnessParameterCount;
}

int StiffnessLevelCount(const LoadCase& load_case) {
  const int n = static_cast<int>(load_case.stiffness_levels.size());
  return HasStiffnessParameters(load_case) ? n - kStiffnessParameterCount : n;
}

StiffnessParameters GetStiffnessParameters(const LoadCase& load_case) {
  StiffnessParameters p;
  if (!HasStiffnessParameters(load_case)) return p;
  const double* v = load_case.stiffness_levels.data() + StiffnessLevelCount(load_case);
  p.target_method = v[0];
  p.target_dof = v[1];
  for (std::size_t i = 0; i < p.target_values.size(); ++i) p.target_values[i] = v[2 + i];
  p.target_tolerance = v[8];
  p.target_iterations = v[9];
  p.axial_load_effect = v[10];
  p.scale_target_only = v[11];
  return p;
}

void ApplyDefaultStiffnessLevels(LoadCase& load_case) {
  if (load_case.stiffness_option < 1 || !load_case.stiffness_levels.empty()) return;
  load_case.stiffness_levels.reserve(kDefaultStiffnessLevelCount);
  load_case.stiffness_levels.push_back(static_cast<double>(0.1f));
  for (int k = 2; k <= kDefaultStiffnessLevelCount; ++k) {
    load_case.stiffness_levels.push_back(std::log10(static_cast<double>(k)));
  }
}

}  // namespace quarl
