#pragma once
// Which of the 25 result columns a table along the piles prints, the four title lines
// of such a table, and the number field of its rows.

#include <array>
#include <cstdint>
#include <span>

#include "core/report_channel.h"
#include "core/result_column_titles.h"

namespace quarl {

// true: the column (0-based, in the order of pile_quantity) is printed.
using ResultColumnFlags = std::array<bool, kResultColumnCount>;

// What removes columns besides the requested list.
struct ColumnRules {
  bool is_2d = false;           // plane analysis
  bool axial_variation = true;  // "INCLUDE VARIATION OF AXIAL LOAD AT PILES" is on
  bool combinations = false;    // load combinations (or their envelopes) are processed
};

// The column selection, in this order: the requested list (entry > 0 prints); a plane
// analysis drops columns 3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23; the axial columns
// 1, 5, 6, 7, 8, 18 go when ls_flag > 0 (a user load-settlement curve) or the axial
// load variation is off; the demand/capacity columns 24, 25 go unless combinations are
// processed. Column numbers here are 1-based as the reports number them.
ResultColumnFlags SelectResultColumns(std::span<const std::int32_t, kResultColumnCount> requested,
                                      int ls_flag, const ColumnRules& rules);
// The same rules applied to a list that requests every column (the graphics file).
ResultColumnFlags SelectResultColumns(int ls_flag, const ColumnRules& rules);

// Header modes: the results file (with the depth column), the summary file and the
// summary scratch file (both with the pile column instead).
inline constexpr int kHeaderResults = 0;
inline constexpr int kHeaderSummary = 1;
inline constexpr int kHeaderSummaryScratch = 2;

// Four lines: title line 1, title line 2, the unit titles and the asterisk line. Each
// line starts with the leading cell (mode 0: 2 blanks and the depth cell framed by one
// blank each side; modes 1 and 2: 3 blanks and the pile cell framed likewise), then
// every selected column's 10-character cell framed by one blank each side. The caller
// passes the channel of the mode.
void WriteColumnHeader(ReportChannel& ch, int mode, const ResultColumnFlags& flags,
                       const ResultColumnTitles& titles);

// Field of a row of the table along the pile: WriteNumber's choice between fixed-point
// and scaled scientific, with the lower bound of the fixed-point range raised to
// 10^(3 - d) (0.1 for d = 4, at single precision), so that small values keep their
// significant digits in exponent form.
int FormatTableNumber(std::span<char> out, int w, int d, double x);
void WriteTableNumber(ReportChannel& ch, int w, int d, double x);

}  // namespace quarl
