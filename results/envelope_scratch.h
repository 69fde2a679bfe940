#pragma once
// The envelope scratch file: one record per pile group, written by the results writer
// in pile order and read back, in the same order, by the summary tables.
//
// A record holds the four pile-top rows and the four rows of extremes along the pile,
// with every value already in report units (forces, moments and stresses through
// ForceForOutput, depths through BigLengthForOutput). Records are stored as raw binary
// images of PileScratchRecord, so every double reads back bit for bit. The file lives
// at the path the file set names for it; with no path it is kept in memory.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/error_code.h"
#include "core/result_column_titles.h"

namespace quarl {

struct PileScratchRecord {
  std::int32_t group = 0;                     // 1-based pile group number
  std::array<double, 6> global_displacement{};
  std::array<double, 7> global_force{};       // six forces and moments, then the stress
  std::array<double, 6> local_displacement{};
  std::array<double, 7> local_force{};        // axial, lateral y, z, moments x, y, z, stress
  // Extremes of the 25 quantities over the head to tip slots, and the depth below the
  // head where each first occurs.
  std::array<double, kResultColumnCount> minimum{};
  std::array<double, kResultColumnCount> minimum_depth{};
  std::array<double, kResultColumnCount> maximum{};
  std::array<double, kResultColumnCount> maximum_depth{};
};

class EnvelopeScratchFile {
 public:
  EnvelopeScratchFile() = default;
  ~EnvelopeScratchFile();
  EnvelopeScratchFile(const EnvelopeScratchFile&) = delete;
  EnvelopeScratchFile& operator=(const EnvelopeScratchFile&) = delete;

  // Starts a new file (truncating an old one). An empty path keeps the records in
  // memory. A file that cannot be created sets status to error::kOutputFileCreate.
  void Open(const std::filesystem::path& path, ErrorCode& status);
  void Append(const PileScratchRecord& record);
  // Ends writing. Returns every record in the order written. A write or flush that
  // failed (a full disk) sets status to error::kOutputFileCreate, error_number() then
  // tells why; a short read of a file written in full sets error::kInternal.
  std::vector<PileScratchRecord> ReadBack(ErrorCode& status);
  void Close();

  const std::filesystem::path& path() const { return path_; }
  // The system's error number of the first failed write or flush (0 when none).
  int error_number() const { return error_number_; }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::vector<PileScratchRecord> memory_;
  std::size_t written_ = 0;
  int error_number_ = 0;
};

}  // namespace quarl
