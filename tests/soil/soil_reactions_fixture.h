#pragma once
// A model of one pile property (width b = 10 in along 100 in, 10 increments, English
// units) carried by one or more pile groups, in layers given by their values, for the
// soil reaction tests.

#include <numbers>
#include <vector>

#include "core/model_store.h"

namespace quarl::testing {

// One soil layer: strength varying linearly from its top to its bottom.
struct SoilLayerValues {
  int code;
  double top;
  double bottom;
  double unit_weight;
  double strength_top;
  double strength_bottom;
  double friction_degrees;
  double strain;
};

inline ModelStore PileIn(const std::vector<SoilLayerValues>& layers, double ground = 0.0,
                         int group_count = 1) {
  ModelStore store;
  store.control.units_system = 1;
  PileProperty property;
  property.increments = 10;
  property.length = 100.0;
  store.pile_properties.properties.push_back(property);
  for (int n = 0; n < group_count; ++n) {
    PileGroup g;
    g.pile_property = 1;
    g.ground = ground;
    store.piles.groups.push_back(g);
  }
  store.piles.group_count = group_count;
  PileSectionTable table;
  SectionPropertyEntry s;
  s.from = 0.0;
  s.to = 100.0;
  s.top.diameter = s.bottom.diameter = 10.0;
  SectionPropertyEntry sentinel = s;
  sentinel.from = sentinel.to = 120.0;
  table.entries = {s, sentinel};
  table.pile_length = 100.0;
  store.section_properties.properties.push_back(table);
  SoilProfile& p = store.soil_profile;
  for (const SoilLayerValues& l : layers) {
    p.layer_top.push_back(l.top);
    p.layer_bottom.push_back(l.bottom);
    p.layer_criterion.push_back(l.code);
    for (const auto& [x, c] : {std::pair{l.top, l.strength_top}, std::pair{l.bottom, l.strength_bottom}}) {
      p.x.push_back(x);
      p.unit_weight_x.push_back(x);
      p.unit_weight.push_back(l.unit_weight);
      p.strength.push_back(c);
      p.friction_angle.push_back(l.friction_degrees * std::numbers::pi / 180.0);
      p.subgrade_modulus.push_back(0.0);
      p.rock_modulus.push_back(0.0);
      p.strain.push_back(l.strain);
      p.j_factor.push_back(0.0);
      p.side_friction.push_back(0.0);
      p.tip_resistance.push_back(0.0);
    }
  }
  return store;
}

}  // namespace quarl::testing
