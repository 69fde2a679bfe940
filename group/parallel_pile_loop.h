#pragma once
// The one place where loops over the pile groups run in parallel.
//
// A loop takes the thread count of the current load case (0 = automatic from the
// processor count), capped by the processors and by the number of pile groups, and
// runs its body with a static schedule in chunks of one pile group: group index g
// (0-based) goes to thread g mod n. The body receives the thread number so that it can
// use a working area private to that thread, and writes only the slots of its own pile
// group. A loop entered while a parallel region is already active runs on the calling
// thread alone, with thread number 0: a caller inside a parallel region must hand each
// of its threads a workspace of its own.

#include <algorithm>
#include <cstdint>

#include <omp.h>

#include "core/model_store.h"

namespace quarl {

// The thread rule. requested: the case's thread count (0 = automatic); processors: the
// machine's processor count; groups: the number of pile groups. Automatic leaves two
// processors free on machines with four or more, one on machines with two or three.
// Never below 1.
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

// The thread count of a loop over `groups` pile groups for the current load case.
// Raises the threads used in the case and in the run when it is larger; called on
// the calling thread before the loop starts.
inline int PileLoopThreads(ModelStore& store, int groups) {
  const int n = PileLoopThreadCount(store.current.threads, store.processors.processor_count, groups);
  store.processors.threads_used_case = std::max(store.processors.threads_used_case, n);
  store.processors.threads_used_max = std::max(store.processors.threads_used_max, n);
  return n;
}

// Runs body(thread, g) for g = 0 .. groups - 1 on `threads` threads, static schedule,
// chunk 1. Returns when every pile group is done.
template <class Body>
void ParallelForPileGroups(int threads, int groups, Body&& body) {
  if (threads <= 1 || groups <= 1 || omp_in_parallel()) {
    for (int g = 0; g < groups; ++g) body(0, g);
    return;
  }
#pragma omp parallel for num_threads(threads) schedule(static, 1)
  for (int g = 0; g < groups; ++g) body(omp_get_thread_num(), g);
}

}  // namespace quarl
