#pragma once
// The thread rule of the loops over pile groups and the loop itself, for every floor.
//
// A loop takes the thread count of the current load case (0 = automatic from the
// processor count), capped by the processors and by the number of items, and runs its
// body with a static schedule in chunks of one item: item k (0-based) goes to thread
// k mod n. The body receives the thread number so that it can use a working area
// private to that thread, and writes only the slots of its own item. A loop entered
// while a parallel region is already active runs on the calling thread alone, with
// thread number 0: a caller inside a parallel region must hand each of its threads a
// workspace of its own.

#include <algorithm>

#include <omp.h>

namespace quarl {

// The thread rule. requested: the case's thread count (0 = automatic); processors: the
// machine's processor count; groups: the number of pile groups (items). Automatic
// leaves two processors free on machines with four or more, one on machines with two
// or three. Never below 1.
constexpr int PileLoopThreadCount(int requested, int processors, int groups) {
  const int p = std::max(processors, 1);
  int n = 0;
  if (requested == 0) {
    n = p >= 4 ? p - 2 : (p >= 2 ? p - 1 : 1);
  } else {
    n = std::min(requested, p);
  }
  n = std::min(n, groups);
  return std::max(n, 1);
}

// Runs body(thread, k) for k = 0 .. count - 1 on `threads` threads, static schedule,
// chunk 1. Returns when every item is done.
template <class Body>
void ParallelForEach(int threads, int count, Body&& body) {
  if (threads <= 1 || count <= 1 || omp_in_parallel()) {
    for (int k = 0; k < count; ++k) body(0, k);
    return;
  }
#pragma omp parallel for num_threads(threads) schedule(static, 1)
  for (int k = 0; k < count; ++k) body(omp_get_thread_num(), k);
}

}  // namespace quarl
