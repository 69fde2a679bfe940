#pragma once
// The empirical coefficient A of the stiff clay with free water criterion, as a
// function of the depth-to-diameter ratio r = x / b.

namespace quarl {

// Static loading: linear in (r, A) = (0, 0.223), (1, 0.46), (2, 0.55), (3, 0.59),
// (4, 0.60), (5, 0.60); above r = 5 the last segment continues (0.60). A negative r
// extends the first segment.
double StiffClayCoefficientStatic(double ratio);

// Cyclic loading: (0, 0.2), (1, 0.29), (2, 0.30), (3, 0.30); above r = 3 the last
// segment continues (0.30).
double StiffClayCoefficientCyclic(double ratio);

}  // namespace quarl
