#include "app/run_outcome.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace quarl::app {

namespace {

constexpr std::string_view kBlanks = " \t\r";
// The runtime line of a case whose flexible cap's plate model was written, not analysed;
// the path of the model file follows.
constexpr std::string_view kPlateModelWritten = "PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED:";

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
}

// Runs of blanks made one, so that texts differing only in spacing compare equal.
std::string OneBlankBetweenWords(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : Trimmed(text)) {
    if (c == ' ' || c == '\t') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The case a line opens: "LOAD CASE :     3" or "LOAD COMB. :    1" (leading blanks
// allowed). Returns false for any other line.
bool CaseHeading(std::string_view line, bool& combination, int& number) {
  const std::string_view t = Trimmed(line);
  std::string_view rest;
  if (t.starts_with("LOAD CASE :")) {
    combination = false;
    rest = t.substr(11);
  } else if (t.starts_with("LOAD COMB. :")) {
    combination = true;
    rest = t.substr(12);
  } else {
    return false;
  }
  rest = Trimmed(rest);
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  return ec == std::errc() && end == rest.data() + rest.size();
}

// A solution line of the status file: a code, one or more blanks, its text.
bool SolutionLine(std::string_view line, CaseResult& result, double& percent) {
  const std::string_view t = Trimmed(line);
  int code = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
  if (ec != std::errc() || end == t.data() + t.size() || *end != ' ') return false;
  const std::string_view text = Trimmed(t.substr(static_cast<std::size_t>(end - t.data())));
  switch (code) {
    case 1:
      if (!text.starts_with("ANALYSIS COMPLETED")) return false;
      result = CaseResult::kCompleted;
      return true;
    case 2: {
      if (!text.starts_with("SOLUTION AT")) return false;
      const std::string_view number = Trimmed(text.substr(11));
      double value = 0.0;
      std::from_chars(number.data(), number.data() + number.size(), value);
      percent = value;
      result = CaseResult::kPartialLoad;
      return true;
    }
    case 3: result = CaseResult::kNoCapConvergence; return text.starts_with("NO CONVERGENCE");
    case 6: result = CaseResult::kNoPileConvergence; return text.starts_with("NO CONVERGENCE");
    case 7: result = CaseResult::kSingular; return text.starts_with("SINGULAR");
    case 9: result = CaseResult::kSkipped; return text.starts_with("ANALYSIS NOT PERFORMED");
    default: return false;
  }
}

bool IsFailureWarning(std::string_view text) {
  return text.find("FAIL") != std::string_view::npos || text.find("REACHED MAXIMUM") != std::string_view::npos;
}

void AddDistinct(std::vector<std::string>& list, std::string text) {
  if (text.empty()) return;
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

CaseOutcome* FindCase(std::vector<CaseOutcome>& cases, bool combination, int number) {
  for (CaseOutcome& c : cases) {
    if (c.combination == combination && c.number == number) return &c;
  }
  return nullptr;
}

CaseOutcome& CaseFor(std::vector<CaseOutcome>& cases, bool combination, int number) {
  if (CaseOutcome* found = FindCase(cases, combination, number)) return *found;
  CaseOutcome c;
  c.combination = combination;
  c.number = number;
  cases.push_back(std::move(c));
  return cases.back();
}

}  // namespace

bool RunOutcome::any_incomplete() const {
  return std::any_of(cases.begin(), cases.end(), [](const CaseOutcome& c) {
    return c.result != CaseResult::kCompleted && c.result != CaseResult::kSkipped;
  });
}

bool RunOutcome::only_plate_models_unsolved() const {
  bool any = false;
  for (const CaseOutcome& c : cases) {
    if (c.result == CaseResult::kCompleted || c.result == CaseResult::kSkipped) continue;
    if (c.result != CaseResult::kPlateModelWritten) return false;
    any = true;
  }
  return any;
}

bool RunOutcome::any_failure_warning() const {
  return std::any_of(cases.begin(), cases.end(), [](const CaseOutcome& c) { return !c.failure_warnings.empty(); });
}

RunOutcome ReadRunOutcome(std::string_view status_text, std::string_view runtime_text) {
  RunOutcome outcome;

  CaseOutcome* current = nullptr;
  for (std::string_view line : SplitLines(status_text)) {
    bool combination = false;
    int number = 0;
    if (CaseHeading(line, combination, number)) {
      current = &CaseFor(outcome.cases, combination, number);
      continue;
    }
    CaseResult result{};
    double percent = 0.0;
    if (current != nullptr && SolutionLine(line, result, percent)) {
      current->result = result;  // the last solution line of the case counts
      current->load_percent = percent;
    }
  }

  const std::vector<std::string_view> lines = SplitLines(runtime_text);
  current = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = Trimmed(lines[i]);
    bool combination = false;
    int number = 0;
    if (CaseHeading(t, combination, number)) {
      current = &CaseFor(outcome.cases, combination, number);
      continue;
    }
    if (current != nullptr && current->result == CaseResult::kUnfinished && t.starts_with(kPlateModelWritten)) {
      // The case's status block has no solution line: the plate model was its result.
      current->result = CaseResult::kPlateModelWritten;
      current->plate_model = std::string(Trimmed(t.substr(kPlateModelWritten.size())));
      continue;
    }
    if (current != nullptr && current->name.empty()) {
      for (std::string_view label : {"CASE NAME :", "COMB. NAME :"}) {
        if (t.starts_with(label)) current->name = std::string(Trimmed(t.substr(label.size())));
      }
    }
    std::string warning;
    if (t.starts_with("** WARNING **")) {
      warning = OneBlankBetweenWords(t.substr(13));
    } else if (t == "**** WARNING ****") {
      for (std::size_t k = i + 1; k < lines.size(); ++k) {
        if (!Trimmed(lines[k]).empty()) {
          warning = OneBlankBetweenWords(lines[k]);
          break;
        }
      }
    }
    if (warning.empty()) continue;
    if (current == nullptr) {
      AddDistinct(outcome.early_warnings, std::move(warning));
    } else if (IsFailureWarning(warning)) {
      AddDistinct(current->failure_warnings, std::move(warning));
    } else {
      AddDistinct(current->other_warnings, std::move(warning));
    }
  }
  return outcome;
}

std::string CaseLabel(const CaseOutcome& c) {
  std::string label = (c.combination ? "load combination " : "load case ") + std::to_string(c.number);
  if (!c.name.empty()) label += " (" + c.name + ")";
  return label;
}

std::string ResultText(const CaseOutcome& c) {
  switch (c.result) {
    case CaseResult::kCompleted: return "solved for the full load";
    case CaseResult::kPartialLoad: {
      char percent[32];
      std::snprintf(percent, sizeof percent, "%.2f", c.load_percent);
      return std::string("solved for ") + percent + "% of the load only";
    }
    case CaseResult::kNoCapConvergence: return "no convergence of the pile cap";
    case CaseResult::kNoPileConvergence: return "no convergence of the piles";
    case CaseResult::kSingular: return "singular stiffness matrix, not solved";
    case CaseResult::kSkipped: return "not analysed (skipped by the input)";
    case CaseResult::kPlateModelWritten:
      return c.plate_model.empty() ? "plate model written, not analysed"
                                   : "plate model written, not analysed: " + c.plate_model;
    case CaseResult::kUnfinished: return "not finished";
  }
  return "not finished";
}

}  // namespace quarl::app
