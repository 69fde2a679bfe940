#pragma once
// Counts of the coded warnings of one load case or combination, by code: the warnings
// the soil curves write when a depth lies beyond the extent of an input curve (their
// ErrorCode), and the warnings of the pile analysis under the codes of
// core/warning_code.h. The pile loops add to it from several threads; each code's count is an
// atomic, so the totals do not depend on the thread count or the order of the piles.
// The results data file reads the counts after the case.

#include <array>
#include <atomic>
#include <cstdint>

#include "core/error_code.h"

namespace quarl {

struct WarningTally {
  static constexpr int kCodes = 128;  // every ErrorCode and warning code is below this
  std::array<std::atomic<std::int32_t>, kCodes> count{};

  // Codes outside 1 .. kCodes - 1 are not counted.
  void Add(ErrorCode code) {
    if (code > 0 && code < kCodes) count[static_cast<std::size_t>(code)].fetch_add(1, std::memory_order_relaxed);
  }
  std::int32_t of(ErrorCode code) const {
    return code > 0 && code < kCodes ? count[static_cast<std::size_t>(code)].load(std::memory_order_relaxed) : 0;
  }
  void Clear() {
    for (auto& c : count) c.store(0, std::memory_order_relaxed);
  }
};

}  // namespace quarl
