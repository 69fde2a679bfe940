#pragma once
// In-place inverse of a small dense matrix by Gauss-Jordan elimination with full
// pivoting.
//
// a: n x n, row-major (a[i * n + j]); on success it holds the inverse. At each stage
// the pivot is the largest absolute entry among the rows and columns not yet used.
// The matrix is reported singular (return value true, contents of `a` undefined) when
// a column would be chosen twice, when no pivot can be chosen (every remaining entry
// is NaN), or when the chosen pivot is zero or not finite: a block of the matrix
// without stiffness (a single pinned pile, pinned piles in one line) ends in a clean
// singular report rather than a division by zero. n is at most kMaxInvertOrder.

#include <span>

namespace quarl {

inline constexpr int kMaxInvertOrder = 12;

// Returns true when the matrix is singular.
bool InvertMatrix(std::span<double> a, int n);

}  // namespace quarl
