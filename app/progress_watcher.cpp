#include "app/progress_watcher.h"

#include <fstream>
#include <sstream>

namespace quarl::app {

namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kClearToEndOfLine = "\x1b[K";

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

std::string ProgressText(std::string_view file_contents) {
  while (!file_contents.empty()) {
    const std::size_t end = file_contents.find('\n');
    std::string_view line = file_contents.substr(0, end);
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first != std::string_view::npos) {
      line.remove_prefix(first);
      line.remove_suffix(line.size() - 1 - line.find_last_not_of(kBlanks));
      return std::string(line);
    }
    if (end == std::string_view::npos) break;
    file_contents.remove_prefix(end + 1);
  }
  return {};
}

std::string ProgressDisplay::Show(std::string_view file_contents) {
  std::string text = ProgressText(file_contents);
  if (text.empty() || text == last_) return {};
  last_ = text;
  if (!terminal_) return text + "\n";
  if (columns_ > 1 && text.size() > static_cast<std::size_t>(columns_ - 1)) text.resize(static_cast<std::size_t>(columns_ - 1));
  line_open_ = true;
  return "\r" + text + std::string(kClearToEndOfLine);
}

std::string ProgressDisplay::Finish() {
  if (!line_open_) return {};
  line_open_ = false;
  return "\n";
}

ProgressWatcher::ProgressWatcher(std::filesystem::path progress_file, std::ostream& out, bool terminal, int columns)
    : progress_file_(std::move(progress_file)), out_(out), display_(terminal, columns) {
  thread_ = std::jthread([this](std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      lock.unlock();
      Poll();
      lock.lock();
      wake_.wait_for(lock, stop, kPollInterval, [] { return false; });
    }
  });
}

ProgressWatcher::~ProgressWatcher() { Stop(); }

void ProgressWatcher::Stop() {
  if (stopped_) return;
  stopped_ = true;
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
  Poll();  // the engine's last progress line may have come after the last poll
  out_ << display_.Finish() << std::flush;
}

void ProgressWatcher::Poll() {
  const std::string contents = ReadWholeFile(progress_file_);
  std::lock_guard lock(mutex_);
  const std::string shown = display_.Show(contents);
  if (!shown.empty()) out_ << shown << std::flush;
}

}  // namespace quarl::app
