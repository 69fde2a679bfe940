#pragma once
// Stopping a run from the keyboard.
//
// The engine reads its stop file at every step and stops cleanly with status 4 when
// the file holds 1. While an InterruptStopsRun is alive, the first Ctrl-C (SIGINT)
// writes "1" into the stop file; a second one restores the default action and raises
// SIGINT again, which ends the process at once.

#include <csignal>
#include <filesystem>

namespace quarl::app {

// Writes `value` and a newline into the stop file, replacing what it held. Returns
// false when the file cannot be written.
bool WriteStopFile(const std::filesystem::path& stop_file, int value);

class InterruptStopsRun {
 public:
  // Installs the SIGINT handler for `stop_file`. Only one may be alive at a time: the
  // handler can reach nothing but process-wide state.
  explicit InterruptStopsRun(const std::filesystem::path& stop_file);
  // Puts back the handler that was there before.
  ~InterruptStopsRun();
  InterruptStopsRun(const InterruptStopsRun&) = delete;
  InterruptStopsRun& operator=(const InterruptStopsRun&) = delete;

  // True once a Ctrl-C has requested a stop.
  bool stop_requested() const;

 private:
  struct sigaction previous_ {};
};

}  // namespace quarl::app
