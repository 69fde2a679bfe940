#include "app/parameter_sweep.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/file_text.h"

namespace quarl::app {

namespace fs = std::filesystem;

namespace {

std::string Located(const std::string& file, int line, const std::string& message) {
  return file + ":" + std::to_string(line) + ": error: " + message;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

ParameterTable ParseParameterTable(std::string_view text, const std::string& file_name, std::vector<std::string>& errors) {
  ParameterTable table;
  // Spreadsheets often start a CSV file with a UTF-8 byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Split into records of cells, each cell remembering where its record started.
  std::vector<std::vector<TableCell>> records;
  std::vector<TableCell> record;
  std::string cell;
  bool quoted = false;        // inside "..."
  bool was_quoted = false;    // the current cell was quoted (no trimming)
  bool after_quote = false;   // the closing quote has been read
  bool record_empty = true;   // nothing but blanks so far on this record
  int line = 1;
  int record_line = 1;
  auto end_cell = [&]() {
    record.push_back(TableCell{was_quoted ? cell : std::string(Trimmed(cell)), record_line});
    cell.clear();
    was_quoted = false;
    after_quote = false;
  };
  auto end_record = [&]() {
    end_cell();
    const bool blank = record_empty && record.size() == 1 && record.front().text.empty();
    const bool comment = !record.front().text.empty() && record.front().text.front() == '#';
    if (!blank && !comment) records.push_back(std::move(record));
    record.clear();
    record_empty = true;
  };
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size()) {
      if (quoted) {
        errors.push_back(Located(file_name, record_line, "a quoted cell is not closed before the end of the file"));
        return table;
      }
      if (!(record.empty() && cell.empty() && record_empty)) end_record();
      break;
    }
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell.push_back('"');
          ++i;
        } else {
          quoted = false;
          after_quote = true;
        }
      } else {
        if (c == '\n') ++line;
        cell.push_back(c);
      }
      continue;
    }
    if (c == '\n') {
      end_record();
      ++line;
      record_line = line;
    } else if (c == ',') {
      end_cell();
      record_empty = false;
    } else if (c == '"' && Trimmed(cell).empty() && !after_quote) {
      quoted = true;
      was_quoted = true;
      cell.clear();
      record_empty = false;
    } else if (after_quote) {
      if (c != ' ' && c != '\t' && c != '\r') {
        errors.push_back(Located(file_name, line, "expected a comma or the end of the line after a quoted cell, found '" +
                                                      std::string(1, c) + "'"));
        return table;
      }
    } else {
      cell.push_back(c);
      if (c != ' ' && c != '\t' && c != '\r') record_empty = false;
    }
  }
  if (records.empty()) {
    errors.push_back(Located(file_name, 1, "expected a header line naming the columns, found an empty table"));
    return table;
  }
  for (const TableCell& header : records.front()) {
    if (header.text.empty()) {
      errors.push_back(Located(file_name, header.line, "a column of the header line has no name"));
    } else if (std::find(table.columns.begin(), table.columns.end(), header.text) != table.columns.end()) {
      errors.push_back(Located(file_name, header.line, "column '" + header.text + "' is named twice"));
    }
    table.columns.push_back(header.text);
  }
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (records[r].size() != table.columns.size()) {
      errors.push_back(Located(file_name, records[r].front().line,
                               "expected " + std::to_string(table.columns.size()) + " cells, as the header has, found " +
                                   std::to_string(records[r].size())));
      continue;
    }
    table.rows.push_back(std::move(records[r]));
  }
  if (table.rows.empty() && errors.empty()) {
    errors.push_back(Located(file_name, records.front().front().line, "the table has a header line but no row"));
  }
  return table;
}

std::vector<Placeholder> FindPlaceholders(std::string_view text, const std::string& file_name,
                                          std::vector<std::string>& errors) {
  std::vector<Placeholder> found;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      continue;
    }
    if (text.compare(i, 2, "{{") != 0) continue;
    const std::size_t close = text.find("}}", i + 2);
    const std::size_t newline = text.find('\n', i);
    if (close == std::string_view::npos || close > newline) {
      errors.push_back(Located(file_name, line, "expected '}}' closing the placeholder on the same line"));
      i += 1;
      continue;
    }
    const std::string_view name = Trimmed(text.substr(i + 2, close - i - 2));
    if (name.empty() || !IsNameStart(name.front()) || !std::all_of(name.begin(), name.end(), IsNameChar)) {
      errors.push_back(Located(file_name, line, "expected a placeholder name of letters, digits and '_', found '{{" +
                                                    std::string(text.substr(i + 2, close - i - 2)) + "}}'"));
    } else {
      found.push_back(Placeholder{std::string(name), line});
    }
    i = close + 1;
  }
  return found;
}

std::string FillTemplate(std::string_view text, std::span<const std::string> columns, std::span<const TableCell> values) {
  std::string filled;
  filled.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find("{{", at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    const std::string_view name = Trimmed(text.substr(open + 2, close - open - 2));
    const auto column = std::find(columns.begin(), columns.end(), name);
    filled.append(text.substr(at, open - at));
    if (column == columns.end()) {
      filled.append(text.substr(open, close + 2 - open));  // checked before: never reached
    } else {
      filled.append(values[static_cast<std::size_t>(column - columns.begin())].text);
    }
    at = close + 2;
  }
  filled.append(text.substr(at));
  return filled;
}

bool IsPlainRunName(std::string_view name) {
  if (name.empty() || name.size() > kMaxRunNameLength || name.front() == '.' || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

std::string ValueProblem(std::string_view value) {
  if (value.empty()) return "the value is empty";
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "the value holds a control character";
    if (c == ' ' || c == '\t') return "the value holds a blank, which would make it two values";
    if (c == ',') return "the value holds a comma, which would make it two values";
    if (c == '/') return "the value holds '/', which ends a record early";
    if (c == '*') return "the value holds '*', a repeat count";
    if (c == '\'' || c == '"') return "the value holds a quote";
    if (c == '{' || c == '}') return "the value holds a brace";
  }
  return {};
}

SweepParse ParseSweepRequest(std::span<const std::string_view> args) {
  SweepRequest request;
  std::vector<std::string_view> files;
  bool have_out = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (word == "--out") {
      if (have_out) return {std::nullopt, "--out given more than once"};
      if (i + 1 >= args.size() || args[i + 1].empty()) return {std::nullopt, "--out needs a folder"};
      request.out_dir = fs::path(args[++i]);
      have_out = true;
    } else if (word == "--plate-model" || word.starts_with("--plate-model=")) {
      if (request.plate_model) return {std::nullopt, "--plate-model given more than once"};
      std::string_view file;
      if (word == "--plate-model") {
        if (i + 1 < args.size()) file = args[++i];
      } else {
        file = word.substr(std::string_view("--plate-model=").size());
      }
      if (file.empty()) return {std::nullopt, "--plate-model needs a plate model file"};
      request.plate_model = fs::path(file);
    } else if (word.starts_with("-") && word.size() > 1) {
      return {std::nullopt, "unknown option '" + std::string(word) + "'"};
    } else {
      if (word.empty()) return {std::nullopt, "a file name is empty"};
      files.push_back(word);
    }
  }
  if (files.size() != 2) return {std::nullopt, "expected a template and a parameter table (TEMPLATE PARAMETERS.csv)"};
  if (!have_out) return {std::nullopt, "missing --out DIR (the folder for the generated inputs)"};
  request.template_file = fs::path(files[0]);
  request.parameters = fs::path(files[1]);
  return {request, {}};
}

int RunSweep(const SweepRequest& request, std::ostream& out, std::ostream& err) {
  std::string template_text;
  std::string table_text;
  if (!ReadFileText(request.template_file, template_text)) {
    err << "quarl: cannot read the template '" << request.template_file.string() << "'\n";
    return kExitUsage;
  }
  if (!ReadFileText(request.parameters, table_text)) {
    err << "quarl: cannot read the parameter table '" << request.parameters.string() << "'\n";
    return kExitUsage;
  }
  std::vector<std::string> errors;
  const std::string template_name = request.template_file.string();
  const std::string table_name = request.parameters.string();
  const std::vector<Placeholder> placeholders = FindPlaceholders(template_text, template_name, errors);
  const ParameterTable table = ParseParameterTable(table_text, table_name, errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) err << e << "\n";
    return kExitUsage;
  }

  // Columns and placeholders must match one to one (the name column apart).
  const auto name_column = std::find(table.columns.begin(), table.columns.end(), "name");
  std::set<std::string> reported;
  for (const Placeholder& p : placeholders) {
    if (p.name == "name") {
      errors.push_back(Located(template_name, p.line, "'name' names the run and cannot be a placeholder"));
    } else if (std::find(table.columns.begin(), table.columns.end(), p.name) == table.columns.end() &&
               reported.insert(p.name).second) {
      errors.push_back(Located(template_name, p.line,
                               "placeholder '{{" + p.name + "}}' has no column in " + table_name));
    }
  }
  std::vector<std::string> parameters;
  for (const std::string& column : table.columns) {
    if (column == "name") continue;
    parameters.push_back(column);
    const bool used = std::any_of(placeholders.begin(), placeholders.end(), [&](const Placeholder& p) { return p.name == column; });
    if (!used) errors.push_back(Located(table_name, 1, "column '" + column + "' has no placeholder {{" + column + "}} in " + template_name));
  }

  // Run names and values.
  const std::string stem = request.template_file.stem().string();
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<TableCell>& row = table.rows[r];
    std::string name;
    if (name_column != table.columns.end()) {
      const TableCell& cell = row[static_cast<std::size_t>(name_column - table.columns.begin())];
      name = cell.text;
      if (!IsPlainRunName(name)) {
        errors.push_back(Located(table_name, cell.line,
                                 "expected a run name of letters, digits, '.', '_' and '-' (not first), at most " +
                                     std::to_string(kMaxRunNameLength) + " characters, found '" + name + "'"));
      }
    } else {
      const std::string number = std::to_string(r + 1);
      const std::size_t width = std::to_string(table.rows.size()).size();
      name = stem + "-" + std::string(width - number.size(), '0') + number;
      if (!IsPlainRunName(name)) {
        errors.push_back(Located(table_name, row.front().line,
                                 "the table has no 'name' column and the template's name does not make a plain run name"));
      }
    }
    if (!seen.insert(name).second) errors.push_back(Located(table_name, row.front().line, "run name '" + name + "' is used twice"));
    names.push_back(name);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (table.columns[c] == "name") continue;
      if (const std::string problem = ValueProblem(row[c].text); !problem.empty()) {
        errors.push_back(Located(table_name, row[c].line, "column '" + table.columns[c] + "', run '" + name + "': " + problem +
                                                              " (found '" + row[c].text + "')"));
      }
    }
  }

  std::error_code ec;
  if (request.plate_model && !fs::is_regular_file(*request.plate_model, ec)) {
    errors.push_back("quarl: cannot find the plate model file '" + request.plate_model->string() + "'");
  }
  const fs::path sweep_file = request.out_dir / "sweep.json";
  const bool earlier_sweep = fs::exists(sweep_file, ec);
  if (fs::exists(request.out_dir, ec) && !fs::is_directory(request.out_dir, ec)) {
    errors.push_back("quarl: the output folder '" + request.out_dir.string() + "' is not a folder");
  } else if (!earlier_sweep) {
    for (const std::string& name : names) {
      if (fs::exists(request.out_dir / (name + ".inp"), ec)) {
        errors.push_back("quarl: '" + (request.out_dir / (name + ".inp")).string() +
                         "' exists and the folder holds no earlier sweep: it is left as it is");
        break;
      }
    }
  }
  if (!errors.empty()) {
    for (const std::string& e : errors) err << e << "\n";
    err << "quarl: no input was written\n";
    return kExitUsage;
  }

  fs::create_directories(request.out_dir, ec);
  if (ec) {
    err << "quarl: cannot create the output folder '" << request.out_dir.string() << "': " << ec.message() << "\n";
    return kExitUsage;
  }
  fs::path listing = request.template_file;
  listing.replace_extension(".mcl");
  std::string listing_text;
  const bool has_listing = fs::is_regular_file(listing, ec) && ReadFileText(listing, listing_text);

  nlohmann::ordered_json sweep = {{"schema", "quarl-sweep"}, {"schema_version", 1},
                                  {"template", fs::absolute(request.template_file).lexically_normal().string()},
                                  {"parameters", parameters}, {"runs", nlohmann::json::array()}};
  if (request.plate_model) sweep["plate_model"] = fs::absolute(*request.plate_model).lexically_normal().string();
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const fs::path input = request.out_dir / (names[r] + ".inp");
    if (!WriteFileAtomically(input, FillTemplate(template_text, table.columns, table.rows[r])) ||
        (has_listing && !WriteFileAtomically(request.out_dir / (names[r] + ".mcl"), listing_text))) {
      err << "quarl: cannot write '" << input.string() << "'\n";
      return kExitUsage;
    }
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      if (table.columns[c] != "name") values[table.columns[c]] = table.rows[r][c].text;
    }
    sweep["runs"].push_back({{"name", names[r]}, {"input", names[r] + ".inp"}, {"parameters", values}});
  }
  // sweep.json last: a folder that has it holds every input it lists.
  if (!WriteFileAtomically(sweep_file, sweep.dump(2) + "\n")) {
    err << "quarl: cannot write '" << sweep_file.string() << "'\n";
    return kExitUsage;
  }
  out << "Wrote " << names.size() << " inputs from " << request.template_file.string() << " into "
      << request.out_dir.string() << "/\n"
      << "Run them with: quarl batch " << request.out_dir.string() << " --out RESULTS_DIR\n";
  return 0;
}

}  // namespace quarl::app
