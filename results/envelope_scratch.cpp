#include "results/envelope_scratch.h"

#include <cerrno>
#include <type_traits>

namespace quarl {

static_assert(std::is_trivially_copyable_v<PileScratchRecord>,
              "scratch records are written as raw images");

EnvelopeScratchFile::~EnvelopeScratchFile() { Close(); }

void EnvelopeScratchFile::Open(const std::filesystem::path& path, ErrorCode& status) {
  Close();
  memory_.clear();
  written_ = 0;
  error_number_ = 0;
  path_ = path;
  if (status != error::kNone || path.empty()) return;
  file_ = std::fopen(path.c_str(), "w+b");
  if (file_ == nullptr) {
    error_number_ = errno != 0 ? errno : EIO;
    status = error::kOutputFileCreate;
  }
}

void EnvelopeScratchFile::Append(const PileScratchRecord& record) {
  ++written_;
  if (file_ != nullptr) {
    if (error_number_ == 0 && std::fwrite(&record, sizeof record, 1, file_) != 1) {
      error_number_ = errno != 0 ? errno : EIO;
    }
  } else {
    memory_.push_back(record);
  }
}

std::vector<PileScratchRecord> EnvelopeScratchFile::ReadBack(ErrorCode& status) {
  if (file_ == nullptr) return memory_;
  if (error_number_ == 0 && std::fflush(file_) != 0) error_number_ = errno != 0 ? errno : EIO;
  if (error_number_ != 0) {
    if (status == error::kNone) status = error::kOutputFileCreate;
    return {};
  }
  std::vector<PileScratchRecord> records(written_);
  std::rewind(file_);
  const std::size_t n = records.empty() ? 0 : std::fread(records.data(), sizeof(PileScratchRecord),
                                                         records.size(), file_);
  if (n != written_ && status == error::kNone) status = error::kInternal;
  records.resize(n);
  return records;
}

void EnvelopeScratchFile::Close() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace quarl
