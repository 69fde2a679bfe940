#pragma once
// One report file of the run: a text sink that builds lines piece by piece.
//
// A channel is either closed (every write is dropped, as writing to a file the run
// could not open), backed by a file on disk, or backed by memory (tests and scratch
// records). Pieces are appended to the current line; EndRecord() ends it with a
// newline. The line-building helpers of report_format.h append through Put().

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace quarl {

class ReportChannel {
 public:
  ReportChannel() = default;
  ~ReportChannel();
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  // Creates or truncates the file. `buffered` gives the stream a large buffer
  // (results and graphics files). Returns false when the file cannot be created;
  // the channel then stays closed.
  bool OpenFile(const std::filesystem::path& path, bool buffered = false);
  // Opens for appending (scratch files that Parts reopen to add to).
  bool OpenFileAppend(const std::filesystem::path& path);
  // Collects everything in memory; memory() returns it.
  void OpenMemory();
  // Writes a pending partial line, flushes and closes. Closing a closed channel does nothing.
  void Close();

  // True once a write, flush or close of the file failed.
  bool failed() const { return error_number_ != 0; }
  // The system's error number of the first failure (0 when none).
  int error_number() const { return error_number_; }

  bool is_open() const { return file_ != nullptr || in_memory_; }
  bool in_memory() const { return in_memory_; }
  const std::string& memory() const { return memory_; }
  const std::filesystem::path& path() const { return path_; }

  // Appends text to the current line. Inline: every report field passes through here.
  void Put(std::string_view text) {
    if (is_open()) line_.append(text);
  }
  void Put(char c) {
    if (is_open()) line_.push_back(c);
  }
  // Ends the current line (no trailing blank is added here).
  void EndRecord();
  // Writes `text` as a whole line: pending piece, the text, newline.
  void PutLine(std::string_view text);
  // Writes several lines as one block that no other thread's block can split.
  // Used by warnings raised inside the parallel pile loops.
  void PutBlock(std::string_view lines_with_newlines);
  void Flush();

 private:
  void Emit(std::string_view text);

  // Keeps the first failure: errno, or EIO when the library left errno at 0.
  void RecordFailure();

  std::FILE* file_ = nullptr;
  int error_number_ = 0;
  bool in_memory_ = false;
  std::string memory_;
  std::string line_;  // current, unfinished line
  std::filesystem::path path_;
  std::mutex block_mutex_;
};

}  // namespace quarl
