#include "core/pile_cap.h"

#include <cmath>

namespace quarl {

double PassiveCapWidth(const PileCap& cap, int analysis_type, int cap_passive_option) {
  double width = cap.width_zz;
  if (analysis_type == 3) {
    width = std::sqrt(cap.width_zz * cap.width_zz + cap.length_yy * cap.length_yy);
  }
  if (cap_passive_option >= 1 && cap.eq_diameter > 0.0) width = cap.eq_diameter;
  return width;
}

}  // namespace quarl
