#include "input/pile_tip_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace quarl {

namespace {

// Tips within this part of the profile's depth of its bottom count as at the bottom
// (round-off of the inclination, lengths written to a few digits).
constexpr double kRelativeTolerance = 1e-9;

std::string Length(double value, const ModelStore& store) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3f", value);
  const int system = store.control.units_system;
  return std::string(text) + (system == 2 ? " M" : system == 1 ? " FT" : "");
}

}  // namespace

double PileTipX(const ModelStore& store, int g) {
  const PileGroup& group = store.piles.groups[static_cast<std::size_t>(g - 1)];
  const PileProperty& prop = store.pile_properties.properties[static_cast<std::size_t>(group.pile_property - 1)];
  const double to_radians = std::numbers::pi / 180.0;
  // The plane form reads its slope (degrees from the vertical) into the alpha slot.
  const double vertical_part = store.control.is_2d() ? std::cos(group.alpha * to_radians)
                                                     : std::sin(group.beta * to_radians);
  return group.x + prop.length * vertical_part;
}

void CheckPileTipsInSoil(RecordReader& reader, const ModelStore& store) {
  if (!reader.ok()) return;
  const auto& layers = store.soil_layers.layers;
  if (layers.empty()) return;
  double bottom = layers.front().x_bottom;
  for (const SoilLayer& layer : layers) bottom = std::max({bottom, layer.x_top, layer.x_bottom});
  const int properties = store.pile_properties.count();
  for (int g = 1; g <= store.piles.group_count; ++g) {
    const PileGroup& group = store.piles.groups[static_cast<std::size_t>(g - 1)];
    if (group.pile_property < 1 || group.pile_property > properties) continue;  // reported elsewhere
    const double tip = PileTipX(store, g);
    if (!(tip > bottom + kRelativeTolerance * std::max(std::abs(bottom), 1.0))) continue;
    reader.Section("ARRANGEMENT OF PILE GROUPS");
    reader.Record("PILE GROUP " + std::to_string(g));
    reader.Fail(store.piles.group_lines[static_cast<std::size_t>(g - 1)],
                "THE PILE OF PILE GROUP " + std::to_string(g) + " TO END ABOVE THE BOTTOM OF THE DEEPEST SOIL LAYER (X = " +
                    Length(bottom, store) + ")",
                "ITS TIP AT X = " + Length(tip, store) + ", " + Length(tip - bottom, store) +
                    " BELOW THE DEEPEST LAYER (LENGTHEN THE SOIL PROFILE OR SHORTEN THE PILE)");
    return;
  }
}

}  // namespace quarl
