#include "input/input_data.h"

#include <fstream>
#include <string>

#include "core/report_format.h"

namespace quarl {

namespace {
constexpr std::size_t kTitleWidth = 80;

// Reads one line as a fixed-width field of 80 characters (blank-padded, cut).
bool ReadFixedLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.resize(kTitleWidth, ' ');
  return true;
}
}  // namespace

void ReadInputData(ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != 0) return;
  (void)store;
  std::ifstream in(files.names.of(FileRole::kInput));
  ReportChannel& rt = files.runtime();
  std::string title, title2, heading;
  if (!in || !ReadFixedLine(in, title) || !ReadFixedLine(in, title2)) {
    WriteFreeForm(rt, "INPUT DATA FILE: END OF FILE IN THE TITLE LINES");
    status = error::kInputData;
    return;
  }
  rt.PutLine("");
  rt.PutLine(std::string(12, ' ') + title);
  rt.PutLine("");
  rt.PutLine("");
  rt.PutLine("     READING * TITLE AND VERSION");
  if (!ReadFixedLine(in, heading)) {
    WriteFreeForm(rt, "INPUT DATA FILE: END OF FILE BEFORE THE FIRST SECTION HEADING");
    status = error::kInputData;
    return;
  }
  rt.PutLine("     READING " + heading);
  rt.Flush();
}

void ConvertInputUnits(ModelStore& store, ErrorCode& status) {
  if (status != 0) return;
  (void)store;
}

void EchoInputData(ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != 0) return;
  (void)store;
  (void)files;
}

}  // namespace quarl
