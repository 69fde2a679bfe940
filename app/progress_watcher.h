#pragma once
// Live display of the engine's progress file while IQUARL runs.
//
// The engine rewrites the progress file with one free-form line (a leading blank, the
// text, sometimes followed by empty lines) at every step. A watcher thread reads it
// about five times a second and shows each new text: on a terminal by rewriting one
// line in place ("\r", the text, clear to end of line), elsewhere as one plain line per
// distinct text so that logs stay readable.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

namespace quarl::app {

// The progress text in the contents of the progress file: its first line that is not
// blank, without leading and trailing blanks. Empty when there is none (the file is
// missing, empty, or caught while the engine rewrites it).
std::string ProgressText(std::string_view file_contents);

// Turns successive readings of the progress file into terminal output.
class ProgressDisplay {
 public:
  // `terminal`: rewrite one line in place. `columns`: width of the terminal; longer
  // texts are cut to columns - 1 characters so the line never wraps (0: no limit).
  explicit ProgressDisplay(bool terminal, int columns = 0) : terminal_(terminal), columns_(columns) {}

  // What to print for a reading of the progress file: empty when the text is empty or
  // the same as the last one shown.
  std::string Show(std::string_view file_contents);

  // What to print when the run has ended: a newline that ends the rewritten line on a
  // terminal, if one is on screen; otherwise nothing.
  std::string Finish();

 private:
  bool terminal_;
  int columns_;
  std::string last_;
  bool line_open_ = false;
};

// Polls `progress_file` on its own thread and writes what ProgressDisplay yields to
// `out` until Stop() (or destruction); Stop() shows a last reading and ends the line.
class ProgressWatcher {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{200};

  ProgressWatcher(std::filesystem::path progress_file, std::ostream& out, bool terminal, int columns);
  ~ProgressWatcher();
  ProgressWatcher(const ProgressWatcher&) = delete;
  ProgressWatcher& operator=(const ProgressWatcher&) = delete;

  void Stop();

 private:
  void Poll();

  std::filesystem::path progress_file_;
  std::ostream& out_;
  ProgressDisplay display_;
  std::mutex mutex_;               // guards display_ and out_ between the thread and Stop()
  std::condition_variable_any wake_;
  std::jthread thread_;
  bool stopped_ = false;
};

}  // namespace quarl::app
