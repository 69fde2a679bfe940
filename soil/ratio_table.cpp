#include "soil/ratio_table.h"

#include <cstddef>

namespace quarl {

double RatioTableLookup(double ratio, const RatioTable& ratios, const RatioTable& values) {
  std::size_t i = ratios.size() - 1;
  for (std::size_t j = 1; j < ratios.size(); ++j) {
    if (ratios[j] > ratio) {
      i = j;
      break;
    }
  }
  const double r0 = ratios[i - 1];
  const double r1 = ratios[i];
  return values[i - 1] + (values[i] - values[i - 1]) * (ratio - r0) / (r1 - r0);
}

}  // namespace quarl
