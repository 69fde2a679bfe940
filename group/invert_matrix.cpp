#include "group/invert_matrix.h"

#include <array>
#include <cassert>
#include <cmath>
#include <utility>

namespace quarl {

bool InvertMatrix(std::span<double> a, int n) {
  assert(n >= 1 && n <= kMaxInvertOrder);
  assert(a.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const auto m = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i * n + j)]; };
  std::array<int, kMaxInvertOrder> used{};  // times each column was chosen as pivot column
  std::array<int, kMaxInvertOrder> pivot_row{};
  std::array<int, kMaxInvertOrder> pivot_column{};

  for (int stage = 0; stage < n; ++stage) {
    double largest = 0.0;
    int row = -1;
    int column = -1;
    for (int j = 0; j < n; ++j) {
      if (used[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (used[k] == 0) {
          if (std::fabs(m(j, k)) >= largest) {
            largest = std::fabs(m(j, k));
            row = j;
            column = k;
          }
        } else if (used[k] > 1) {
          return true;
        }
      }
    }
    if (column < 0) return true;
    ++used[column];
    if (used[column] > 1) return true;
    if (row != column) {
      for (int l = 0; l < n; ++l) std::swap(m(row, l), m(column, l));
    }
    pivot_row[stage] = row;
    pivot_column[stage] = column;
    const double pivot = m(column, column);
    if (pivot == 0.0 || !std::isfinite(pivot)) return true;
    const double inverse = 1.0 / pivot;
    m(column, column) = 1.0;
    for (int l = 0; l < n; ++l) m(column, l) *= inverse;
    for (int r = 0; r < n; ++r) {
      if (r == column) continue;
      const double factor = m(r, column);
      m(r, column) = 0.0;
      for (int l = 0; l < n; ++l) m(r, l) -= m(column, l) * factor;
    }
  }
  // Undo the column interchanges in reverse order.
  for (int stage = n - 1; stage >= 0; --stage) {
    if (pivot_row[stage] == pivot_column[stage]) continue;
    for (int k = 0; k < n; ++k) std::swap(m(k, pivot_row[stage]), m(k, pivot_column[stage]));
  }
  return false;
}

}  // namespace quarl
