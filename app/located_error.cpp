#include "app/located_error.h"

#include <charconv>
#include <vector>

namespace quarl::app {

namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kHeading = "*** ERROR IN THE INPUT DATA FILE ***";
// The fields of the block follow its heading in this order, one line each.
constexpr std::size_t kFieldLines = 6;

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// The value of "LABEL: value" when the line carries `label`.
bool FieldValue(std::string_view line, std::string_view label, std::string& value) {
  const std::string_view t = Trimmed(line);
  if (!t.starts_with(label)) return false;
  std::string_view rest = Trimmed(t.substr(label.size()));
  if (!rest.starts_with(":")) return false;
  value = std::string(Trimmed(rest.substr(1)));
  return true;
}

}  // namespace

std::optional<LocatedError> FindLocatedError(std::string_view runtime_text) {
  std::vector<std::string_view> lines;
  for (std::string_view text = runtime_text; !text.empty();) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  for (std::size_t i = 0; i + kFieldLines < lines.size(); ++i) {
    if (Trimmed(lines[i]) != kHeading) continue;
    LocatedError error;
    std::string line_text;
    if (!FieldValue(lines[i + 1], "FILE", error.file) || !FieldValue(lines[i + 2], "LINE", line_text) ||
        !FieldValue(lines[i + 3], "SECTION", error.section) || !FieldValue(lines[i + 4], "RECORD", error.record) ||
        !FieldValue(lines[i + 5], "EXPECTED", error.expected) || !FieldValue(lines[i + 6], "FOUND", error.found)) {
      continue;
    }
    const auto [end, ec] = std::from_chars(line_text.data(), line_text.data() + line_text.size(), error.line);
    if (ec != std::errc() || end != line_text.data() + line_text.size()) continue;
    return error;
  }
  return std::nullopt;
}

std::string FormatLocatedError(const LocatedError& error) {
  std::string text = error.file + ":" + std::to_string(error.line) + ": error: ";
  text += "expected " + error.expected;
  if (!error.found.empty()) text += ", found " + error.found;
  std::string where;
  if (!error.section.empty()) where += "section " + error.section;
  if (!error.record.empty()) where += std::string(where.empty() ? "" : ", ") + "record " + error.record;
  if (!where.empty()) text += " (" + where + ")";
  return text;
}

}  // namespace quarl::app
