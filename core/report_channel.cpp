/*
 * Collects report text line by line and sends each finished line to a file or to an in-memory
 * string. Put pieces build the current line, EndRecord adds the newline and passes it to Emit, and
 * Emit writes it out. Every Open call first closes the previous target. The first failed write,
 * flush or close is recorded, and after that no more file writes are attempted.
 */
#include "core/report_channel.h"

#include <cerrno>

namespace quarl {

namespace {
constexpr std::size_t kLineReserve = 512;
constexpr std::size_t kBufferedSize = 16 * 8192;  // 16 buffer blocks
}  // namespace

ReportChannel::~ReportChannel() { Close(); }

bool ReportChannel::OpenFile(const std::filesystem::path& path, bool buffered) {
  // Closing first writes any pending line to the previous target and releases its file before the
  // new one opens.
  Close();
  error_number_ = 0;
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;  // errno tells why
  if (buffered) std::setvbuf(file_, nullptr, _IOFBF, kBufferedSize);
  line_.reserve(kLineReserve);
  return true;
}

bool ReportChannel::OpenFileAppend(const std::filesystem::path& path) {
  Close();
  error_number_ = 0;
  path_ = path;
  file_ = std::fopen(path.c_str(), "a");
  if (file_ == nullptr) return false;  // errno tells why
  line_.reserve(kLineReserve);
  return true;
}

void ReportChannel::OpenMemory() {
  Close();
  error_number_ = 0;
  in_memory_ = true;
  memory_.clear();
  line_.reserve(kLineReserve);
}

void ReportChannel::Close() {
  // A line left unfinished still reaches the target, with its newline added.
  if (!line_.empty()) EndRecord();
  if (file_ != nullptr) {
    errno = 0;
    // fclose writes what is still buffered: a full disk often shows only here.
    if (std::fclose(file_) != 0) RecordFailure();
    file_ = nullptr;
  }
  in_memory_ = false;
}

void ReportChannel::RecordFailure() {
  if (error_number_ == 0) error_number_ = errno != 0 ? errno : EIO;
}

void ReportChannel::Emit(std::string_view text) {
  if (file_ != nullptr) {
    // Skipping writes after a failure keeps the first error number.
    if (failed()) return;
    // errno is cleared so that a failed call leaving it at 0 is recorded as EIO rather than a
    // stale value.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) RecordFailure();
  } else if (in_memory_) {
    memory_.append(text);
  }
}

void ReportChannel::EndRecord() {
  if (!is_open()) {
    // When the channel is closed, the pending text is dropped.
    line_.clear();
    return;
  }
  line_.push_back('\n');
  Emit(line_);
  line_.clear();
}

void ReportChannel::PutLine(std::string_view text) {
  Put(text);
  EndRecord();
}

void ReportChannel::PutBlock(std::string_view lines_with_newlines) {
  if (!is_open()) return;
  const std::lock_guard lock(block_mutex_);
  Emit(lines_with_newlines);
}

void ReportChannel::Flush() {
  if (file_ == nullptr || failed()) return;
  errno = 0;
  if (std::fflush(file_) != 0) RecordFailure();
}

}  // namespace quarl
