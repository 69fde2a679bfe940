#include "results/result_columns.h"

#include <cmath>
#include <string_view>

#include "core/report_format.h"

namespace quarl {

namespace {

// 1-based column numbers of the rules.
constexpr std::array<int, 12> kPlaneAbsentColumns = {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23};
constexpr std::array<int, 6> kAxialColumns = {1, 5, 6, 7, 8, 18};
constexpr std::array<int, 2> kDemandCapacityColumns = {24, 25};

// The fixed-point range of the table fields with 4 digits: 0.1 and 10^4 at single precision.
constexpr double kLowerBound4 = static_cast<double>(0.1f);
constexpr double kUpperBound4 = static_cast<double>(1.0e4f);

template <std::size_t N>
void Remove(ResultColumnFlags& flags, const std::array<int, N>& columns) {
  for (int c : columns) flags[static_cast<std::size_t>(c - 1)] = false;
}

void ApplyRules(ResultColumnFlags& flags, int ls_flag, const ColumnRules& rules) {
  if (rules.is_2d) Remove(flags, kPlaneAbsentColumns);
  if (ls_flag > 0 || !rules.axial_variation) Remove(flags, kAxialColumns);
  if (!rules.combinations) Remove(flags, kDemandCapacityColumns);
}

// One title line: the leading cell, then the selected columns' cells.
void WriteTitleLine(ReportChannel& ch, int mode, const ResultColumnFlags& flags,
                    const ResultColumnTitles& titles, int line) {
  if (mode == kHeaderResults) {
    WriteBlanks(ch, 3);
    ch.Put(titles.depth_cells[static_cast<std::size_t>(line)]);
    WriteBlanks(ch, 1);
  } else {
    WriteBlanks(ch, 4);
    ch.Put(titles.pile_cells[static_cast<std::size_t>(line)]);
    WriteBlanks(ch, 1);
  }
  static constexpr std::string_view kAsterisks = "**********";
  for (int c = 0; c < kResultColumnCount; ++c) {
    if (!flags[static_cast<std::size_t>(c)]) continue;
    WriteBlanks(ch, 1);
    switch (line) {
      case 0: ch.Put(titles.line1[static_cast<std::size_t>(c)]); break;
      case 1: ch.Put(titles.line2[static_cast<std::size_t>(c)]); break;
      case 2: ch.Put(titles.units[static_cast<std::size_t>(c)]); break;
      default: ch.Put(kAsterisks); break;
    }
    WriteBlanks(ch, 1);
  }
  ch.EndRecord();
}

}  // namespace

ResultColumnFlags SelectResultColumns(std::span<const std::int32_t, kResultColumnCount> requested,
                                      int ls_flag, const ColumnRules& rules) {
  ResultColumnFlags flags{};
  for (int c = 0; c < kResultColumnCount; ++c) {
    flags[static_cast<std::size_t>(c)] = requested[static_cast<std::size_t>(c)] > 0;
  }
  ApplyRules(flags, ls_flag, rules);
  return flags;
}

ResultColumnFlags SelectResultColumns(int ls_flag, const ColumnRules& rules) {
  ResultColumnFlags flags{};
  flags.fill(true);
  ApplyRules(flags, ls_flag, rules);
  return flags;
}

void WriteColumnHeader(ReportChannel& ch, int mode, const ResultColumnFlags& flags,
                       const ResultColumnTitles& titles) {
  for (int line = 0; line < 4; ++line) WriteTitleLine(ch, mode, flags, titles, line);
}

int FormatTableNumber(std::span<char> out, int w, int d, double x) {
  const double ax = std::fabs(x);
  if (x == 0.0 || ax < 1e-50 || !std::isfinite(x)) return FormatNumber(out, w, d, x);
  // Single-precision bounds, as WriteNumber takes them; the tables print 4 digits, so
  // that case skips the powers.
  const double lo = d == 4 ? kLowerBound4 : static_cast<double>(static_cast<float>(std::pow(10.0, 3 - d)));
  const double hi = d == 4 ? kUpperBound4 : static_cast<double>(static_cast<float>(std::pow(10.0, d)));
  if (ax <= lo || ax >= hi) return FormatScaled(out, w, d, x);
  int k = static_cast<int>(std::trunc(std::log10(ax)));
  if (k < 0) k -= 1;
  const int p = d - k;
  if (p > d + 2) return FormatScaled(out, w, d, x);
  return FormatFixed(out, w, p, x);
}

void WriteTableNumber(ReportChannel& ch, int w, int d, double x) {
  char buf[kMaxFieldWidth];
  if (w > kMaxFieldWidth) {
    WriteBlanks(ch, w - kMaxFieldWidth);
    w = kMaxFieldWidth;
  }
  if (w <= 0) return;
  const int n = FormatTableNumber(std::span<char>(buf, sizeof buf), w, d, x);
  ch.Put(std::string_view(buf, static_cast<std::size_t>(n)));
}

}  // namespace quarl
