#pragma once
// Flags and counters that the cap iteration shares with the per-pile analyses.
//
// The cap iteration owns one record per load case; the force and stiffness loops hand
// it to every pile analysis. Inside the parallel loops a pile only stores non-zero
// codes into pile_status and increments the warning counters; both are atomic so that
// any thread may do so. The other fields are written on the calling thread only,
// between loops.

#include <atomic>
#include <cstdint>

namespace quarl {

// What a pile analysis does besides returning its head force.
inline constexpr std::int32_t kPassIterate = 0;              // forces only
inline constexpr std::int32_t kPassResults = 1;              // store the pile results
inline constexpr std::int32_t kPassEquivalentStiffness = 2;  // store the equivalent stiffnesses

// pile_status codes.
inline constexpr std::int32_t kPileStatusClosed = 0;
inline constexpr std::int32_t kPileNoClosure = 1;            // a laterally loaded pile did not close
inline constexpr std::int32_t kPileLimitWarnings = 3;        // pile warnings were summarised
inline constexpr std::int32_t kPileAxialTransferFailure = 4;
inline constexpr std::int32_t kPileCurvesTooShort = 5;       // p-y curves shorter than a pile

struct CapIterationFlags {
  std::int32_t pass_mode = kPassIterate;
  // Set during the warning pass: the pile analyses write and count their limit warnings.
  bool pile_warnings_enabled = false;
  // Factor on the soil movement data: the load fraction being iterated.
  double soil_movement_scale = 1.0;

  std::atomic<std::int32_t> pile_status{kPileStatusClosed};
  std::atomic<std::int32_t> bearing_warnings{0};
  std::atomic<std::int32_t> pullout_warnings{0};
  std::atomic<std::int32_t> torsion_warnings{0};

  void ResetWarningCounters() {
    bearing_warnings.store(0);
    pullout_warnings.store(0);
    torsion_warnings.store(0);
  }
};

}  // namespace quarl
