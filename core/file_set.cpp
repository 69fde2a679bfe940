#include "core/file_set.h"

#include <cstdio>
#include <fstream>

#include "core/report_format.h"

namespace quarl {

namespace {

// Names.dat lines of the roles, in FileRole order.
constexpr std::array<int, static_cast<int>(FileRole::kCount)> kNamesLine = {
    5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

std::string FixedField(std::string line, std::size_t width) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.resize(width, ' ');
  return line;
}

}  // namespace

int NamesLineOf(FileRole role) { return kNamesLine[static_cast<int>(role)]; }

RunNames ReadNamesFile(const std::filesystem::path& names_path, std::string& message,
                       ErrorCode& status) {
  RunNames names;
  if (status != 0) return names;
  std::ifstream in(names_path);
  if (!in) {
    message = "RUN-CONTROL FILE " + names_path.string() + " CANNOT BE OPENED";
    status = error::kNamesFile;
    return names;
  }
  std::array<std::string, kNamesLineCount + kNamesOptionalLineCount> lines;
  int count = 0;
  std::string line;
  while (count < static_cast<int>(lines.size()) && std::getline(in, line)) lines[count++] = line;
  if (count < kNamesLineCount) {
    message = "RUN-CONTROL FILE " + names_path.string() + " HOLDS " + std::to_string(count) +
              " LINES, 27 ARE REQUIRED";
    status = error::kNamesFile;
    return names;
  }
  names.version = FixedField(lines[0], kNamesShortWidth);
  names.unused = {FixedField(lines[1], kNamesPathWidth), FixedField(lines[2], kNamesPathWidth),
                  FixedField(lines[3], kNamesShortWidth)};
  for (int r = 0; r < static_cast<int>(FileRole::kCount); ++r) {
    names.paths[r] = std::string(TrimTrailingBlanks(FixedField(lines[kNamesLine[r] - 1], kNamesPathWidth)));
  }
  return names;
}

bool FileSet::OpenOutput(FileRole role, bool buffered, ErrorCode& status) {
  if (status != 0) return false;
  if (channel(role).in_memory()) return true;  // a run held in memory keeps its channels
  const auto& path = names.of(role);
  if (!path.empty() && channel(role).OpenFile(path, buffered)) return true;
  status = error::kOutputFileCreate;
  WriteFreeForm(runtime(), "OUTPUT FILE CANNOT BE CREATED: " + path.string());
  runtime().Flush();
  return false;
}

void FileSet::OpenAllInMemory() {
  for (auto& ch : channels_) ch.OpenMemory();
}

void FileSet::CloseAll() {
  for (auto& ch : channels_) ch.Close();
}

void FileSet::WriteProgressLine(std::string_view text) const {
  const auto& path = names.of(FileRole::kProgress);
  if (path.empty()) return;
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return;
  std::fputc(' ', f);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fputc('\n', f);
  std::fclose(f);
}

bool FileSet::CheckStopRequest() const {
  const auto& path = names.of(FileRole::kStop);
  if (path.empty()) return false;
  std::ifstream in(path);
  std::string token;
  if (!(in >> token)) return false;
  // One integer in free form: the value ends at a blank, a comma or a slash.
  token = token.substr(0, token.find_first_of(",/"));
  return token == "1" || token == "+1";
}

}  // namespace quarl
