#pragma once
// `quarl sweep`: one input data file per row of a table of parameters.
//
//   quarl sweep TEMPLATE PARAMETERS.csv --out DIR [--plate-model FILE]
//
// TEMPLATE is an input data file in which named placeholders, `{{su_top}}`, stand where
// values stand. PARAMETERS.csv has a header line naming its columns: `name` (the name
// of the run; optional: runs are then named <template stem>-<row number>) and one
// column per placeholder; every further line is one run. The sweep writes DIR/<name>.inp
// for every row (and DIR/<name>.mcl when TEMPLATE has a moment-curvature listing beside
// it) and DIR/sweep.json, which `quarl batch DIR` reads for the parameters of each run.
// With --plate-model, sweep.json also names FILE (absolute path) and `quarl batch DIR`
// runs every input with `--plate-model FILE`; FILE must exist, is only read, and is not
// copied (a plate model holds no placeholders).
//
// Everything is checked before the first file is written: a placeholder without its
// column, a column without its placeholder, a repeated column or run name, a run name
// that is not a plain file name, and a value that is not one plain word of the input
// (empty, or holding blanks, commas, slashes, stars, quotes or control characters,
// which would change how many values the record holds) are reported as
// "file:line: error: ..." lines. Whether a value is a number is left to the run's own
// input check, which names the line of the generated input: a value never adds or
// removes a line, so the line numbers of a generated input are those of the template.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarl::app {

// One cell of a table, with the line it came from (1 = the header line).
struct TableCell {
  std::string text;
  int line = 0;
};

struct ParameterTable {
  std::vector<std::string> columns;          // header, in order
  std::vector<std::vector<TableCell>> rows;  // each with columns.size() cells
};

// Reads comma-separated values: RFC 4180 quoting ("..." with "" for a quote, which may
// hold commas and line breaks), blanks around unquoted cells trimmed, blank lines and
// lines whose first character is '#' skipped, a leading UTF-8 byte order mark and
// carriage returns of CRLF line ends ignored. Errors are appended to `errors` as
// "<file>:<line>: error: ..." lines; the table is valid only when none were added.
ParameterTable ParseParameterTable(std::string_view text, const std::string& file_name, std::vector<std::string>& errors);

// A placeholder `{{ name }}` found in a template.
struct Placeholder {
  std::string name;
  int line = 0;
};

// Every placeholder of `text` in order. A "{{" that does not open a placeholder of a
// name ([A-Za-z_][A-Za-z0-9_]*, blanks allowed inside the braces) is an error.
std::vector<Placeholder> FindPlaceholders(std::string_view text, const std::string& file_name,
                                          std::vector<std::string>& errors);

// `text` with every placeholder replaced by the value of its column in `columns`.
std::string FillTemplate(std::string_view text, std::span<const std::string> columns,
                         std::span<const TableCell> values);

// True for a name made of letters, digits, '.', '_' and '-' that does not start with
// '.' or '-' and has at most kMaxRunNameLength characters.
inline constexpr std::size_t kMaxRunNameLength = 64;
bool IsPlainRunName(std::string_view name);

// Why `value` cannot stand in the input as one value (empty when it can).
std::string ValueProblem(std::string_view value);

struct SweepRequest {
  std::filesystem::path template_file;
  std::filesystem::path parameters;
  std::filesystem::path out_dir;
  std::optional<std::filesystem::path> plate_model;  // --plate-model FILE, for every run of the batch
};

struct SweepParse {
  std::optional<SweepRequest> request;
  std::string error;  // one line, no prefix
};

// `args`: the words after "sweep".
SweepParse ParseSweepRequest(std::span<const std::string_view> args);

// Writes the inputs and sweep.json; returns 0, or kExitUsage with the errors on `err`.
int RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err);

}  // namespace quarl::app
