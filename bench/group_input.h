#pragma once
// The generated pile group of the whole-run benchmarks: a square grid of vertical pipe
// piles at 3 ft (16 in by 0.5 in, 60 ft long, 60 increments) in soft clay over sand
// over stiff clay, one load case with vertical, lateral and moment loads.
//
// Shared by the whole-run benchmark and by quarl_group_input, the tool that writes the
// same input data file for the side-by-side comparison of two builds
// (bench/side_by_side.sh).

#include <cmath>
#include <sstream>
#include <string>

namespace quarl::bench {

inline constexpr double kGroupSpacingFt = 3.0;

// The input data file: English units, space analysis, rigid cap not embedded. Loads grow
// with the number of piles: 100 kips down, 5 and 2.5 kips sideways and 200 and 100 kip-in
// of overturning moment per pile. `threads` is the load case's thread count (0: the
// automatic rule); `print_option` 1 prints the pile-top tables and the tables along the
// piles, 0 leaves them out.
inline std::string GroupInput(int piles, int threads, int print_option) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(piles))));
  std::ostringstream s;
  s << "GENERATED GROUP OF " << piles << " PILES, SOFT CLAY OVER SAND OVER STIFF CLAY\n"
    << "BENCHMARK OF A WHOLE RUN\n"
    << "* CONTROL OPTIONS\n1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    << "* PILE CAP\n0. 0. 0. 0. 0. 0\n"
    << "* LOAD CASES\n1 0 0 0 0\n"
    << "0 0 " << threads << " 1 0 100 100\n0.00001 0.0001 1. 0.1\nDEAD, LIVE AND WIND\n"
    << "0 0 0 0 0 0 0 0\n" << print_option << " 1 1. 0 0. 0. 0 0 0\n0\n25*1\n1\n";
  const double n = piles;
  s << 1.0e5 * n << ' ' << 5.0e3 * n << ' ' << 2.0e5 * n << ' ' << 2.5e3 * n << ' ' << 1.0e5 * n
    << " 0. 0. 0. 0.\n0\n0\n"
    << "* LOAD COMBINATIONS\n0 0 0 0 0\n* SETS OF DISTRIBUTED LOAD\n0\n"
    << "* ARRANGEMENT OF PILE GROUPS\n" << piles << '\n';
  for (int i = 0; i < piles; ++i) {
    const double y = kGroupSpacingFt * (i % side - 0.5 * (side - 1));
    const double z = kGroupSpacingFt * (i / side - 0.5 * (side - 1));
    s << "2 2 1 0 0 0 0 0 1 1\n0. 0. 1. 1. 1. 1. 1.\n0. " << y << ' ' << z << " 0. 90. 0. 0.\n";
  }
  s << "* PILE PROPERTIES\n1\n1 1\n60 60. 1\n0. 60. 1\n"
    << "* CROSS SECTIONS\n1\n1 0 1 0\n'STEEL PIPE 16 X 0.5'\n16. 15. 0. 0. 0. 0. 0. 0.\n"
    << "11.2E6 24.35 731.9 731.9 0. 1.639E10 0. 0. 29.0E6 0. 0\n0 0 0. 0 0\n'NONE'\n"
    << "* SOIL LAYERS\n3\n"
    << "1 1\n0. 12.\n2 9\n0.0289 2.78 0. 0. 0. 0.02 0. 2. 25.\n0.0289 5.56 0. 0. 0. 0.02 0. 4. 50.\n"
    << "2 4\n12. 30.\n2 9\n0.0365 0. 34. 60. 0. 0. 0. 6. 500.\n0.0365 0. 34. 60. 0. 0. 0. 8. 600.\n"
    << "3 3\n30. 80.\n2 9\n0.0347 10.4 0. 0. 0. 0.005 0. 8. 100.\n0.0347 20.8 0. 0. 0. 0.005 0. 12. 150.\n"
    << "* MOMENT-CURVATURE OF THE CROSS SECTIONS\n0\n";
  return s.str();
}

}  // namespace quarl::bench
