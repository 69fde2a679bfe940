#pragma once
// Fixed-width number and text fields of the reports, and the line-building helpers.
//
// Every number a report prints goes through this module. The field styles are those
// of classic fixed-format engineering reports:
//   Integer      Iw / Iw.m   right-aligned, optionally zero-padded to m digits
//   Fixed        Fw.d        rounded to d decimals, "0." when the field has room
//   Scientific   Ew.d        0.ddddE+xx, mantissa in [0.1, 1)
//   Scaled       1PEw.d      d.ddddE+xx, one non-zero digit before the point
//   General      Gw.d        fixed with d significant digits and 4 trailing blanks
//                            when 0.1 <= |x| < 10^d (|x| rounded to d digits),
//                            else scientific; zero as fixed with d-1 decimals
//   Scaled general 1PGw.d    as Gw.d, with the scaled form instead of Ew.d
//   Text         Aw          right-aligned when shorter, first w characters when longer
// A value that does not fit its field prints as w asterisks; so does a minus sign
// that does not fit. Rounding is to nearest on the exact binary value; a carry is
// propagated before the layout is chosen (9.99996 in F7.4 is "10.0000", 9.99995 in
// E10.4 is "0.1000E+02"). A value that rounds to zero prints without a minus sign
// ("0.00", never "-0.00"). Exponents of three digits drop the letter, as the
// classic reports do ("0.1000+100", "1.0000-123"); NaN and infinities print as
// "NaN", "Infinity" (or "Inf") right-aligned. Iw with no minimum (m = 0) prints a
// zero as "0". Formatting never allocates: each Format* routine writes into the
// caller's buffer and returns the number of characters written (always exactly w,
// clamped to the buffer and to kMaxFieldWidth).

#include <cstddef>
#include <span>
#include <string_view>

#include "core/report_channel.h"

namespace quarl {

// Large enough for any field the reports use. The Put* and Write* helpers write a
// wider field as leading blanks followed by a field of this width.
inline constexpr int kMaxFieldWidth = 64;

int FormatInteger(std::span<char> out, int w, long long value, int min_digits = 0);
int FormatFixed(std::span<char> out, int w, int d, double x);
int FormatScientific(std::span<char> out, int w, int d, double x);
int FormatScaled(std::span<char> out, int w, int d, double x);
int FormatGeneral(std::span<char> out, int w, int d, double x);
int FormatScaledGeneral(std::span<char> out, int w, int d, double x);
int FormatText(std::span<char> out, int w, std::string_view text);
// WriteNumber's choice between fixed-point and scaled scientific (see WriteNumber).
int FormatNumber(std::span<char> out, int w, int d, double x);

// Channel versions of the field styles.
void PutInteger(ReportChannel& ch, int w, long long value, int min_digits = 0);
void PutFixed(ReportChannel& ch, int w, int d, double x);
void PutScientific(ReportChannel& ch, int w, int d, double x);
void PutScaled(ReportChannel& ch, int w, int d, double x);
void PutGeneral(ReportChannel& ch, int w, int d, double x);
void PutScaledGeneral(ReportChannel& ch, int w, int d, double x);
void PutText(ReportChannel& ch, int w, std::string_view text);

// The line-building helpers. Each appends to the current line of `ch`; EndLine
// writes one blank and ends the line, so every line built with them ends in a blank.
//
// WriteNumber: 0 or |x| < 1e-50 prints a fixed-point zero with d decimals; with
// lo = 10^(1-d) and hi = 10^d taken at single precision, |x| <= lo or |x| >= hi
// prints scaled scientific with d decimals; otherwise k = floor-toward-zero of
// log10|x| (minus 1 when negative), p = d - k, scaled scientific when p > d + 2,
// else fixed-point with p decimals.
void WriteNumber(ReportChannel& ch, int w, int d, double x);
void WriteInteger(ReportChannel& ch, int w, long long value);
void WriteBlanks(ReportChannel& ch, int n);
// The first 1, 2 or 3 characters of the text; a shorter text is padded with blanks
// on the right so that the columns after it stay in place.
void WriteText1(ReportChannel& ch, std::string_view text);
void WriteText2(ReportChannel& ch, std::string_view text);
void WriteText3(ReportChannel& ch, std::string_view text);
// The text without its trailing blanks (empty when it is all blank).
std::string_view TrimTrailingBlanks(std::string_view text);
// The text without its trailing blanks; nothing when it is all blank.
void WriteTrimmed(ReportChannel& ch, std::string_view text);
void EndLine(ReportChannel& ch);

// Free-form lines: one blank, then the items, then the end of the line (no
// trailing blank is added). A text is written as it is; an integer as a
// right-aligned field of 12 columns; a double as a right-aligned field of 16
// columns holding up to 9 significant digits without trailing zeros, in
// exponent form below 1E-4 and from 1E+9 on ("0.3", "1234.5678", "1.5E+20"),
// a negative zero as "0".
void WriteFreeForm(ReportChannel& ch, std::string_view text);
void WriteFreeFormInteger(ReportChannel& ch, std::string_view text_before, long long value,
                          std::string_view text_after = {});
int FormatFreeFormInteger(std::span<char> out, long long value);  // 12 columns
int FormatFreeFormReal(std::span<char> out, double x);     // 16 columns

// A rule: 5 blanks and 73 copies of `c` (the reports' separator lines), then the
// end of the line with no trailing blank.
void WriteRule(ReportChannel& ch, char c);

}  // namespace quarl
