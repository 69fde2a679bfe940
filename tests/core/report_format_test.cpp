#include "core/report_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/report_channel.h"

// The number formatting as it was when every field went through snprintf, kept
// verbatim (only the call to WriteBlanks is qualified, so that the channel argument
// does not also find quarl::WriteBlanks; the text and integer channel routines,
// which print no real number, are left out). The equivalence test below holds the
// library's routines to it byte for byte on a large random corpus.
namespace reference {

using quarl::kMaxFieldWidth;
using quarl::ReportChannel;

namespace {

// Scratch size for one printf conversion. Fixed-point conversions are only
// attempted for magnitudes below 10^kMaxFieldWidth, so the integer part never
// exceeds kMaxFieldWidth digits; decimals are capped at kMaxDecimals.
constexpr int kMaxDecimals = 60;
constexpr int kScratch = 2 * kMaxFieldWidth + kMaxDecimals + 16;

// Trailing blanks of a general (G) field printed in fixed-point form.
constexpr int kGeneralBlanks = 4;

// Usable width of a field written into `out`.
int FieldWidth(std::span<char> out, int w) {
  if (w <= 0) return 0;
  return std::min({w, kMaxFieldWidth, static_cast<int>(out.size())});
}

int Asterisks(std::span<char> out, int w) {
  std::fill_n(out.data(), w, '*');
  return w;
}

// Right-aligns `len` characters of `text` in a field of w columns (len <= w).
int RightAlign(std::span<char> out, int w, const char* text, int len) {
  const int pad = w - len;
  std::fill_n(out.data(), pad, ' ');
  std::memcpy(out.data() + pad, text, static_cast<std::size_t>(len));
  return w;
}

// NaN and infinities: the words right-aligned, the short forms when the long
// ones do not fit, else asterisks.
int NonFinite(std::span<char> out, int w, double x) {
  if (std::isnan(x)) {
    return w >= 3 ? RightAlign(out, w, "NaN", 3) : Asterisks(out, w);
  }
  const bool neg = std::signbit(x);
  const char* long_form = neg ? "-Infinity" : "Infinity";
  const char* short_form = neg ? "-Inf" : "Inf";
  const int long_len = static_cast<int>(std::strlen(long_form));
  const int short_len = static_cast<int>(std::strlen(short_form));
  if (w >= long_len) return RightAlign(out, w, long_form, long_len);
  if (w >= short_len) return RightAlign(out, w, short_form, short_len);
  return Asterisks(out, w);
}

// Rounds |x| to `digits` significant digits and splits the result into its digit
// string and decimal exponent: |x| ~ 0.d1d2...dn * 10^exponent. The rounding is
// printf's (nearest, on the exact binary value), and the exponent is taken after
// rounding, so 9.99995 with 4 digits gives "1000" and exponent 2.
// `digits_out` receives exactly `digits` characters (no terminator).
void SignificantDigits(double ax, int digits, char* digits_out, int& exponent) {
  if (ax == 0.0) {
    std::fill_n(digits_out, digits, '0');
    exponent = 0;
    return;
  }
  char tmp[kScratch];
  // "d.ddde+xx": one digit, the point, digits-1 digits, the exponent.
  std::snprintf(tmp, sizeof tmp, "%.*e", digits - 1, ax);
  int n = 0;
  const char* p = tmp;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits_out[n++] = *p;
  }
  exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10)) + 1;
}

// Appends the exponent part of an E field: "E+xx" for two-digit exponents,
// "+xxx" (no letter) for three-digit exponents. Returns its length.
int ExponentPart(char* dst, int exponent) {
  const char sign = exponent < 0 ? '-' : '+';
  const int mag = exponent < 0 ? -exponent : exponent;
  if (mag <= 99) {
    dst[0] = 'E';
    dst[1] = sign;
    dst[2] = static_cast<char>('0' + mag / 10);
    dst[3] = static_cast<char>('0' + mag % 10);
  } else {
    dst[0] = sign;
    dst[1] = static_cast<char>('0' + mag / 100);
    dst[2] = static_cast<char>('0' + (mag / 10) % 10);
    dst[3] = static_cast<char>('0' + mag % 10);
  }
  return 4;
}

// Shared body of the E and 1PE styles. `scaled` puts one digit before the point
// and d after it; otherwise the mantissa is 0.d1...dd.
int FormatExponential(std::span<char> out, int w, int d, double x, bool scaled) {
  w = FieldWidth(out, w);
  if (w == 0) return 0;
  if (!std::isfinite(x)) return NonFinite(out, w, x);
  d = std::clamp(d, scaled ? 0 : 1, kMaxDecimals);
  const double ax = std::fabs(x);
  const int n_digits = scaled ? d + 1 : d;
  char digits[kMaxDecimals + 2];
  int exponent = 0;
  SignificantDigits(ax, n_digits, digits, exponent);
  if (scaled && ax != 0.0) exponent -= 1;
  if (exponent > 999 || exponent < -999) return Asterisks(out, w);
  const bool neg = std::signbit(x) && ax != 0.0;

  char buf[kScratch];
  int len = 0;
  if (neg) buf[len++] = '-';
  const int lead_zero_at = len;
  if (scaled) {
    buf[len++] = digits[0];
    buf[len++] = '.';
    std::memcpy(buf + len, digits + 1, static_cast<std::size_t>(d));
    len += d;
  } else {
    buf[len++] = '0';
    buf[len++] = '.';
    std::memcpy(buf + len, digits, static_cast<std::size_t>(d));
    len += d;
  }
  len += ExponentPart(buf + len, exponent);
  if (len <= w) return RightAlign(out, w, buf, len);
  // The "0." prefix loses its zero when the field has no room for it.
  if (!scaled && len - 1 <= w) {
    std::memmove(buf + lead_zero_at, buf + lead_zero_at + 1,
                 static_cast<std::size_t>(len - lead_zero_at - 1));
    return RightAlign(out, w, buf, len - 1);
  }
  return Asterisks(out, w);
}

// Fixed-point text of x with d decimals into `buf` (no terminator); returns its
// length, or -1 when it cannot fit w columns. A value that rounds to zero prints
// without a minus sign; the zero before the point is dropped when only that
// makes the value fit.
int FixedText(char* buf, int w, int d, double x) {
  const double ax = std::fabs(x);
  // 10^w or more has more than w integer digits.
  if (ax >= std::pow(10.0, w)) return -1;
  char tmp[kScratch];
  // '#' keeps the point when d is 0 ("12.").
  const int n = std::snprintf(tmp, sizeof tmp, "%#.*f", d, ax);
  if (n <= 0 || n >= static_cast<int>(sizeof tmp)) return -1;
  bool all_zero = true;
  for (int i = 0; i < n; ++i) {
    if (tmp[i] >= '1' && tmp[i] <= '9') {
      all_zero = false;
      break;
    }
  }
  const bool neg = std::signbit(x) && !all_zero;
  int len = 0;
  if (neg) buf[len++] = '-';
  std::memcpy(buf + len, tmp, static_cast<std::size_t>(n));
  len += n;
  if (len <= w) return len;
  // "0.dd" -> ".dd" when the field is one column short; not for d = 0, where
  // only the point would remain.
  const int zero_at = neg ? 1 : 0;
  if (d > 0 && tmp[0] == '0' && len - 1 <= w) {
    std::memmove(buf + zero_at, buf + zero_at + 1, static_cast<std::size_t>(len - zero_at - 1));
    return len - 1;
  }
  return -1;
}

// Shared body of the G and 1PG styles.
int FormatGeneralImpl(std::span<char> out, int w, int d, double x, bool scaled) {
  w = FieldWidth(out, w);
  if (w == 0) return 0;
  if (!std::isfinite(x)) return NonFinite(out, w, x);
  d = std::clamp(d, 1, kMaxDecimals);
  const double ax = std::fabs(x);
  // The choice uses the value rounded to d significant digits: 0.099996 with
  // d = 4 rounds to 0.1000 and prints fixed, 9999.6 rounds to 10^4 and does not.
  char digits[kMaxDecimals + 2];
  int exponent = 0;
  SignificantDigits(ax, d, digits, exponent);
  int decimals = -1;
  if (ax == 0.0) {
    decimals = d - 1;
  } else if (exponent >= 0 && exponent <= d) {
    decimals = d - exponent;
  }
  if (decimals < 0) return FormatExponential(out, w, d, x, scaled);
  const int fixed_w = w - kGeneralBlanks;
  char buf[kScratch];
  const int len = fixed_w > 0 ? FixedText(buf, fixed_w, decimals, x) : -1;
  if (len < 0) return Asterisks(out, w);
  RightAlign(out, fixed_w, buf, len);
  std::fill_n(out.data() + fixed_w, kGeneralBlanks, ' ');
  return w;
}

void WriteBlanks(ReportChannel& ch, int n) {
  static constexpr char kBlanks[] = "                                ";
  constexpr int kChunk = static_cast<int>(sizeof kBlanks) - 1;
  while (n > 0) {
    const int take = std::min(n, kChunk);
    ch.Put(std::string_view(kBlanks, static_cast<std::size_t>(take)));
    n -= take;
  }
}

// Writes a field produced by `format` (a Format* routine) onto the channel.
// Fields wider than kMaxFieldWidth are right-aligned behind leading blanks.
template <typename Formatter>
void PutField(ReportChannel& ch, int w, Formatter format) {
  if (w <= 0) return;
  if (w > kMaxFieldWidth) {
    reference::WriteBlanks(ch, w - kMaxFieldWidth);
    w = kMaxFieldWidth;
  }
  char buf[kMaxFieldWidth];
  const int n = format(std::span<char>(buf, sizeof buf), w);
  ch.Put(std::string_view(buf, static_cast<std::size_t>(n)));
}

constexpr int kFreeFormRealWidth = 16;
constexpr int kFreeFormRealDigits = 9;

int FormatInteger(std::span<char> out, int w, long long value, int min_digits) {
  w = FieldWidth(out, w);
  if (w == 0) return 0;
  // Magnitude as unsigned so that the most negative value is exact.
  unsigned long long mag =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char rev[24];
  int n = 0;
  do {
    rev[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  const int n_digits = std::max(n, std::min(min_digits, kMaxFieldWidth));
  const int len = n_digits + (value < 0 ? 1 : 0);
  if (len > w) return Asterisks(out, w);
  char* p = out.data();
  std::fill_n(p, w - len, ' ');
  p += w - len;
  if (value < 0) *p++ = '-';
  for (int i = n_digits - 1; i >= 0; --i) *p++ = i < n ? rev[i] : '0';
  return w;
}

int FormatFixed(std::span<char> out, int w, int d, double x) {
  w = FieldWidth(out, w);
  if (w == 0) return 0;
  if (!std::isfinite(x)) return NonFinite(out, w, x);
  d = std::clamp(d, 0, kMaxDecimals);
  char buf[kScratch];
  const int len = FixedText(buf, w, d, x);
  if (len < 0) return Asterisks(out, w);
  return RightAlign(out, w, buf, len);
}

int FormatScientific(std::span<char> out, int w, int d, double x) {
  return FormatExponential(out, w, d, x, false);
}

int FormatScaled(std::span<char> out, int w, int d, double x) {
  return FormatExponential(out, w, d, x, true);
}

int FormatGeneral(std::span<char> out, int w, int d, double x) {
  return FormatGeneralImpl(out, w, d, x, false);
}

int FormatScaledGeneral(std::span<char> out, int w, int d, double x) {
  return FormatGeneralImpl(out, w, d, x, true);
}

int FormatNumber(std::span<char> out, int w, int d, double x) {
  const double ax = std::fabs(x);
  if (x == 0.0 || ax < 1e-50) return FormatFixed(out, w, d, 0.0);
  if (!std::isfinite(x)) return FormatScaled(out, w, d, x);
  // The bounds are single-precision constants: 10^-3 as a float lies just above 0.001.
  const double lo = static_cast<double>(static_cast<float>(std::pow(10.0, 1 - d)));
  const double hi = static_cast<double>(static_cast<float>(std::pow(10.0, d)));
  if (ax <= lo || ax >= hi) return FormatScaled(out, w, d, x);
  int k = static_cast<int>(std::trunc(std::log10(ax)));
  if (k < 0) k -= 1;
  const int p = d - k;
  if (p > d + 2) return FormatScaled(out, w, d, x);
  return FormatFixed(out, w, p, x);
}

void PutFixed(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatFixed(b, fw, d, x); });
}

void PutScientific(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatScientific(b, fw, d, x); });
}

void PutScaled(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatScaled(b, fw, d, x); });
}

void PutGeneral(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatGeneral(b, fw, d, x); });
}

void PutScaledGeneral(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatScaledGeneral(b, fw, d, x); });
}

void WriteNumber(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatNumber(b, fw, d, x); });
}

int FormatFreeFormReal(std::span<char> out, double x) {
  const int w = FieldWidth(out, kFreeFormRealWidth);
  if (w == 0) return 0;
  if (!std::isfinite(x)) return NonFinite(out, w, x);
  if (x == 0.0) x = 0.0;  // no sign on a negative zero
  char tmp[kScratch];
  const int n = std::snprintf(tmp, sizeof tmp, "%.*G", kFreeFormRealDigits, x);
  if (n <= 0 || n > w) return Asterisks(out, w);
  return RightAlign(out, w, tmp, n);
}

}  // namespace
}  // namespace reference

namespace quarl {
namespace {

// Field styles exercised by the table below.
enum class Style { kFixed, kScientific, kScaled, kGeneral, kScaledGeneral, kNumber };

struct RealCase {
  Style style;
  int w;
  int d;
  double x;
  std::string_view expected;
};

std::string FormatReal(const RealCase& c) {
  char buf[kMaxFieldWidth];
  const std::span<char> out(buf, sizeof buf);
  int n = 0;
  switch (c.style) {
    case Style::kFixed:
      n = FormatFixed(out, c.w, c.d, c.x);
      break;
    case Style::kScientific:
      n = FormatScientific(out, c.w, c.d, c.x);
      break;
    case Style::kScaled:
      n = FormatScaled(out, c.w, c.d, c.x);
      break;
    case Style::kGeneral:
      n = FormatGeneral(out, c.w, c.d, c.x);
      break;
    case Style::kScaledGeneral:
      n = FormatScaledGeneral(out, c.w, c.d, c.x);
      break;
    case Style::kNumber:
      n = FormatNumber(out, c.w, c.d, c.x);
      break;
  }
  return std::string(buf, static_cast<std::size_t>(n));
}

// The same case written through the channel helpers, to check they agree.
std::string PutReal(const RealCase& c) {
  ReportChannel ch;
  ch.OpenMemory();
  switch (c.style) {
    case Style::kFixed:
      PutFixed(ch, c.w, c.d, c.x);
      break;
    case Style::kScientific:
      PutScientific(ch, c.w, c.d, c.x);
      break;
    case Style::kScaled:
      PutScaled(ch, c.w, c.d, c.x);
      break;
    case Style::kGeneral:
      PutGeneral(ch, c.w, c.d, c.x);
      break;
    case Style::kScaledGeneral:
      PutScaledGeneral(ch, c.w, c.d, c.x);
      break;
    case Style::kNumber:
      WriteNumber(ch, c.w, c.d, c.x);
      break;
  }
  ch.EndRecord();
  std::string s = ch.memory();
  s.pop_back();  // the newline
  return s;
}

class RealFieldTest : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFieldTest, WritesExactField) {
  const RealCase& c = GetParam();
  EXPECT_EQ(FormatReal(c), c.expected) << "w=" << c.w << " d=" << c.d << " x=" << c.x;
  EXPECT_EQ(PutReal(c), c.expected) << "w=" << c.w << " d=" << c.d << " x=" << c.x;
}

// Fw.d: rounded to d decimals on the exact binary value, "0." only when there is room.
INSTANTIATE_TEST_SUITE_P(Fixed, RealFieldTest, ::testing::Values(
    RealCase{Style::kFixed, 10, 3, 123.456, "   123.456"},
    RealCase{Style::kFixed, 8, 2, -1.5, "   -1.50"},
    RealCase{Style::kFixed, 5, 2, 0.25, " 0.25"},
    RealCase{Style::kFixed, 4, 2, 0.25, "0.25"},
    RealCase{Style::kFixed, 3, 2, 0.25, ".25"},
    RealCase{Style::kFixed, 2, 2, 0.25, "**"},
    RealCase{Style::kFixed, 5, 2, -0.25, "-0.25"},
    RealCase{Style::kFixed, 4, 2, -0.25, "-.25"},
    RealCase{Style::kFixed, 3, 2, -0.25, "***"},  // the minus sign does not fit
    RealCase{Style::kFixed, 5, 2, -10.5, "*****"},
    RealCase{Style::kFixed, 6, 2, 10.5, " 10.50"},
    RealCase{Style::kFixed, 5, 0, 12.3, "  12."},
    RealCase{Style::kFixed, 5, 0, 0.3, "   0."},
    RealCase{Style::kFixed, 8, 2, -0.00001, "    0.00"},  // no sign on a rounded zero
    RealCase{Style::kFixed, 8, 2, -0.0, "    0.00"},
    RealCase{Style::kFixed, 3, 1, 0.0, "0.0"},
    RealCase{Style::kFixed, 2, 1, 0.0, ".0"},
    // 9.99995 is stored as 9.99995000000000011..., so it rounds up and carries.
    RealCase{Style::kFixed, 10, 4, 9.99995, "   10.0000"},
    RealCase{Style::kFixed, 7, 4, 9.99995, "10.0000"},
    RealCase{Style::kFixed, 6, 4, 9.99995, "******"},
    RealCase{Style::kFixed, 7, 2, 999.996, "1000.00"},
    RealCase{Style::kFixed, 6, 2, 999.996, "******"},
    RealCase{Style::kFixed, 8, 2, 0.125, "    0.12"},  // exact tie: to even, as printf
    RealCase{Style::kFixed, 12, 2, 1e70, "************"}));

// Ew.d: mantissa 0.d1...dd, exponent chosen after rounding.
INSTANTIATE_TEST_SUITE_P(Scientific, RealFieldTest, ::testing::Values(
    RealCase{Style::kScientific, 10, 4, 123.456, "0.1235E+03"},
    RealCase{Style::kScientific, 12, 4, 123.456, "  0.1235E+03"},
    RealCase{Style::kScientific, 10, 4, 9.99995, "0.1000E+02"},
    RealCase{Style::kScientific, 11, 4, -123.456, "-0.1235E+03"},
    RealCase{Style::kScientific, 10, 4, -123.456, "-.1235E+03"},
    RealCase{Style::kScientific, 9, 4, 123.456, ".1235E+03"},
    RealCase{Style::kScientific, 9, 4, -123.456, "*********"},
    RealCase{Style::kScientific, 12, 4, 0.0, "  0.0000E+00"},
    RealCase{Style::kScientific, 12, 4, -0.0, "  0.0000E+00"},
    RealCase{Style::kScientific, 12, 4, 1.5e-60, "  0.1500E-59"},
    RealCase{Style::kScientific, 12, 4, 0.05, "  0.5000E-01"},
    RealCase{Style::kScientific, 12, 4, 1e100, "  0.1000+101"},
    RealCase{Style::kScientific, 12, 4, 2.5e-101, "  0.2500-100"},
    RealCase{Style::kScientific, 12, 4, -1e-300, " -0.1000-299"}));

// 1PEw.d: one non-zero digit before the point, d decimals.
INSTANTIATE_TEST_SUITE_P(Scaled, RealFieldTest, ::testing::Values(
    RealCase{Style::kScaled, 12, 4, 123.456, "  1.2346E+02"},
    RealCase{Style::kScaled, 12, 4, -0.001, " -1.0000E-03"},
    RealCase{Style::kScaled, 11, 4, -0.001, "-1.0000E-03"},
    RealCase{Style::kScaled, 10, 4, -0.001, "**********"},
    RealCase{Style::kScaled, 12, 4, 9.99995, "  1.0000E+01"},
    RealCase{Style::kScaled, 12, 4, 0.0, "  0.0000E+00"},
    RealCase{Style::kScaled, 12, 4, 1e200, "  1.0000+200"},
    RealCase{Style::kScaled, 12, 4, 9.99999999e99, "  1.0000+100"},
    RealCase{Style::kScaled, 10, 2, -4.5e-7, " -4.50E-07"}));

// Gw.d: fixed with d significant digits and 4 blanks inside [0.1, 10^d), else Ew.d.
INSTANTIATE_TEST_SUITE_P(General, RealFieldTest, ::testing::Values(
    RealCase{Style::kGeneral, 12, 4, 123.456, "   123.5    "},
    RealCase{Style::kGeneral, 12, 4, 0.5, "  0.5000    "},
    RealCase{Style::kGeneral, 12, 4, -0.5, " -0.5000    "},
    RealCase{Style::kGeneral, 12, 4, 0.05, "  0.5000E-01"},
    RealCase{Style::kGeneral, 12, 4, 12345.6, "  0.1235E+05"},
    RealCase{Style::kGeneral, 12, 4, 9999.4, "   9999.    "},
    RealCase{Style::kGeneral, 12, 4, 9999.6, "  0.1000E+05"},   // rounds to 10^4
    RealCase{Style::kGeneral, 12, 4, 0.099996, "  0.1000    "},  // rounds to 0.1
    RealCase{Style::kGeneral, 12, 4, 9.99995, "   10.00    "},
    RealCase{Style::kGeneral, 12, 4, 0.0, "   0.000    "},
    RealCase{Style::kGeneral, 6, 4, 123.456, "******"},
    RealCase{Style::kScaledGeneral, 12, 4, 123.456, "   123.5    "},
    RealCase{Style::kScaledGeneral, 12, 4, 0.05, "  5.0000E-02"},
    RealCase{Style::kScaledGeneral, 12, 4, 12345.6, "  1.2346E+04"}));

// WriteNumber with d = 4: fixed-point with d - k decimals or scaled scientific.
INSTANTIATE_TEST_SUITE_P(Number, RealFieldTest, ::testing::Values(
    RealCase{Style::kNumber, 12, 4, 123.456, "      123.46"},     // k = 2, 2 decimals
    RealCase{Style::kNumber, 12, 4, 0.5, "      0.5000"},         // k = 0, 4 decimals
    RealCase{Style::kNumber, 12, 4, 0.05, "    0.050000"},        // k = -2, 6 decimals
    RealCase{Style::kNumber, 12, 4, 0.011, "    0.011000"},       // k = -2, 6 decimals
    RealCase{Style::kNumber, 12, 4, 0.1, "    0.100000"},         // log10 = -1 exactly: k = -2
    RealCase{Style::kNumber, 12, 4, 0.001234, "  1.2340E-03"},    // k = -3, p = 7 > 6
    RealCase{Style::kNumber, 12, 4, 0.0011, "  1.1000E-03"},      // k = -3, p = 7 > 6
    RealCase{Style::kNumber, 12, 4, 0.001, "  1.0000E-03"},       // below the float bound
    RealCase{Style::kNumber, 12, 4, 12345.0, "  1.2345E+04"},     // >= 10^4
    RealCase{Style::kNumber, 12, 4, 10000.0, "  1.0000E+04"},
    RealCase{Style::kNumber, 12, 4, 9999.4, "      9999.4"},      // k = 3, 1 decimal
    RealCase{Style::kNumber, 12, 4, 9999.99, "     10000.0"},     // k = 3, carries
    RealCase{Style::kNumber, 12, 4, 9.99995, "     10.0000"},     // k = 0, carries
    RealCase{Style::kNumber, 12, 4, 1e-60, "      0.0000"},       // below 1e-50: zero
    RealCase{Style::kNumber, 12, 4, -1e-60, "      0.0000"},
    RealCase{Style::kNumber, 12, 4, 0.0, "      0.0000"},
    RealCase{Style::kNumber, 12, 4, -123.456, "     -123.46"},
    RealCase{Style::kNumber, 12, 4, -0.5, "     -0.5000"},
    RealCase{Style::kNumber, 12, 4, -0.05, "   -0.050000"},
    RealCase{Style::kNumber, 12, 4, -0.011, "   -0.011000"},
    RealCase{Style::kNumber, 12, 4, -0.0011, " -1.1000E-03"},
    RealCase{Style::kNumber, 12, 4, -0.001, " -1.0000E-03"},
    RealCase{Style::kNumber, 12, 4, -9999.4, "     -9999.4"},
    RealCase{Style::kNumber, 12, 4, -10000.0, " -1.0000E+04"},
    RealCase{Style::kNumber, 6, 4, 123.456, "123.46"},
    RealCase{Style::kNumber, 5, 4, 123.456, "*****"},
    RealCase{Style::kNumber, 8, 4, -12345.0, "********"},
    RealCase{Style::kNumber, 10, 2, 3.14159, "      3.14"}));     // d = 2: k = 0, 2 decimals

struct IntegerCase {
  int w;
  long long value;
  int min_digits;
  std::string_view expected;
};

class IntegerFieldTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerFieldTest, WritesExactField) {
  const IntegerCase& c = GetParam();
  char buf[kMaxFieldWidth];
  const int n = FormatInteger(std::span<char>(buf, sizeof buf), c.w, c.value, c.min_digits);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), c.expected);
  ReportChannel ch;
  ch.OpenMemory();
  PutInteger(ch, c.w, c.value, c.min_digits);
  ch.EndRecord();
  EXPECT_EQ(ch.memory(), std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Integer, IntegerFieldTest, ::testing::Values(
    IntegerCase{5, 42, 0, "   42"},
    IntegerCase{5, -42, 0, "  -42"},
    IntegerCase{6, 0, 0, "     0"},
    IntegerCase{2, 123, 0, "**"},
    IntegerCase{2, -5, 0, "-5"},
    IntegerCase{1, -5, 0, "*"},
    IntegerCase{4, 7, 2, "  07"},   // dates
    IntegerCase{2, 7, 2, "07"},
    IntegerCase{2, 12, 2, "12"},
    IntegerCase{3, -7, 2, "-07"},
    IntegerCase{2, -7, 2, "**"},
    IntegerCase{4, 0, 2, "  00"},
    IntegerCase{20, LLONG_MIN, 0, "-9223372036854775808"}));

struct TextCase {
  int w;
  std::string_view text;
  std::string_view expected;
};

class TextFieldTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTest, WritesExactField) {
  const TextCase& c = GetParam();
  char buf[kMaxFieldWidth];
  const int n = FormatText(std::span<char>(buf, sizeof buf), c.w, c.text);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), c.expected);
  ReportChannel ch;
  ch.OpenMemory();
  PutText(ch, c.w, c.text);
  ch.EndRecord();
  EXPECT_EQ(ch.memory(), std::string(c.expected) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Text, TextFieldTest, ::testing::Values(
    TextCase{6, "ABC", "   ABC"},
    TextCase{3, "ABC", "ABC"},
    TextCase{3, "ABCDEF", "ABC"},
    TextCase{4, "", "    "},
    TextCase{0, "ABC", ""}));

// Memory channel helpers: the whole captured text of a sequence of writes.
class ReportLineTest : public ::testing::Test {
 protected:
  void SetUp() override { ch_.OpenMemory(); }
  const std::string& Text() const { return ch_.memory(); }
  ReportChannel ch_;
};

TEST_F(ReportLineTest, EndLineAddsOneBlank) {
  WriteBlanks(ch_, 5);
  WriteText3(ch_, "PILE");
  WriteInteger(ch_, 4, 12);
  WriteNumber(ch_, 12, 4, 0.5);
  EndLine(ch_);
  EXPECT_EQ(Text(), "     PIL  12      0.5000 \n");
}

TEST_F(ReportLineTest, EndLineOnEmptyLineWritesOneBlank) {
  EndLine(ch_);
  EXPECT_EQ(Text(), " \n");
}

TEST_F(ReportLineTest, WriteBlanksIgnoresNonPositiveCounts) {
  WriteBlanks(ch_, 0);
  WriteBlanks(ch_, -3);
  WriteText1(ch_, "X");
  WriteBlanks(ch_, 40);  // longer than one chunk of blanks
  WriteText1(ch_, "Y");
  ch_.EndRecord();
  EXPECT_EQ(Text(), std::string("X") + std::string(40, ' ') + "Y\n");
}

TEST_F(ReportLineTest, WriteTextTakesFirstCharactersAndPadsShortTexts) {
  WriteText1(ch_, "ABC");
  WriteText2(ch_, "ABCD");
  WriteText3(ch_, "AB");
  WriteText2(ch_, "");
  WriteText1(ch_, "|");
  ch_.EndRecord();
  EXPECT_EQ(Text(), "AABAB   |\n");
}

TEST_F(ReportLineTest, WriteTrimmedDropsTrailingBlanks) {
  std::string title(256, ' ');
  title.replace(0, 14, "  PILE GROUP 1");
  WriteTrimmed(ch_, title);
  ch_.EndRecord();
  WriteTrimmed(ch_, std::string(256, ' '));
  ch_.EndRecord();
  EXPECT_EQ(Text(), "  PILE GROUP 1\n\n");
}

TEST_F(ReportLineTest, RuleIsFiveBlanksAnd73Characters) {
  WriteRule(ch_, '=');
  WriteRule(ch_, '-');
  const std::string indent(5, ' ');
  EXPECT_EQ(Text(), indent + std::string(73, '=') + "\n" + indent + std::string(73, '-') + "\n");
}

TEST_F(ReportLineTest, FreeFormLineStartsWithOneBlank) {
  WriteFreeForm(ch_, "    ");
  WriteFreeForm(ch_, "     ANALYSIS COMPLETED");
  EXPECT_EQ(Text(), "     \n      ANALYSIS COMPLETED\n");
}

TEST_F(ReportLineTest, FreeFormIntegerIsTwelveColumns) {
  WriteFreeFormInteger(ch_, "    ", 7, ", UNKNOWN CODE");
  WriteFreeFormInteger(ch_, "N =", -123456);
  EXPECT_EQ(Text(), "                7, UNKNOWN CODE\n N =     -123456\n");
}

TEST_F(ReportLineTest, WideFieldsPadOnTheLeft) {
  PutFixed(ch_, kMaxFieldWidth + 6, 2, 1.5);
  PutText(ch_, kMaxFieldWidth + 1, "X");
  ch_.EndRecord();
  EXPECT_EQ(Text(), std::string(kMaxFieldWidth + 2, ' ') + "1.50" + std::string(kMaxFieldWidth, ' ') +
                        "X\n");
}

TEST(ReportFormatTest, ClosedChannelDropsEverything) {
  ReportChannel ch;
  WriteNumber(ch, 12, 4, 1.0);
  EndLine(ch);
  WriteRule(ch, '=');
  EXPECT_TRUE(ch.memory().empty());
}

TEST(ReportFormatTest, FormatClampsToBufferSize) {
  char buf[4];
  EXPECT_EQ(FormatInteger(std::span<char>(buf, sizeof buf), 10, 5), 4);
  EXPECT_EQ(std::string_view(buf, 4), "   5");
}

struct FreeFormRealCase {
  double x;
  std::string_view expected;
};

class FreeFormRealTest : public ::testing::TestWithParam<FreeFormRealCase> {};

TEST_P(FreeFormRealTest, SixteenColumnsNineDigits) {
  char buf[kMaxFieldWidth];
  const int n = FormatFreeFormReal(std::span<char>(buf, sizeof buf), GetParam().x);
  EXPECT_EQ(std::string_view(buf, static_cast<std::size_t>(n)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FreeForm, FreeFormRealTest, ::testing::Values(
    FreeFormRealCase{0.3, "             0.3"},
    FreeFormRealCase{1234.5678, "       1234.5678"},
    FreeFormRealCase{1.0 / 3.0, "     0.333333333"},
    FreeFormRealCase{-2.0, "              -2"},
    FreeFormRealCase{1.5e20, "         1.5E+20"},
    FreeFormRealCase{-1.23456789e-100, "-1.23456789E-100"},
    FreeFormRealCase{-0.0, "               0"}));


// Equivalence with the snprintf-based reference on a random corpus (fixed seed):
// every field style, report widths and random widths/digits, values of random
// magnitude and sign, exact binary ties, integers, decimal halfway strings and
// their neighbours, neighbours of powers of ten and of the WriteNumber bounds.

constexpr std::uint64_t kCorpusSeed = 0x51A7'2024'0F0F'1234ULL;
constexpr int kCorpusValues = 200000;

// The widths and digits the reports use.
struct ReportFormat {
  int w;
  int d;
};
constexpr ReportFormat kReportFormats[] = {
    {12, 4}, {16, 8}, {15, 8}, {13, 4}, {11, 4}, {16, 4}, {14, 4}, {10, 3}, {15, 7},
    {12, 5}, {9, 3},  {14, 5}, {17, 5}, {16, 5}, {22, 4}, {18, 4}, {10, 2}, {17, 4}};

class CorpusValueSource {
 public:
  explicit CorpusValueSource(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

  double Next() {
    const double sign = (rng_() & 1U) != 0 ? -1.0 : 1.0;
    switch (Below(16)) {
      case 0:  // random binary magnitude 2^-200 .. 2^200 (about 1e-60 .. 1e60)
      case 1:
      case 2:
      case 3:
        return sign * RandomMagnitude(-200, 200);
      case 4:  // report-like magnitudes 2^-30 .. 2^30
      case 5:
      case 6:
        return sign * RandomMagnitude(-30, 30);
      case 7: {  // any finite double, subnormals and 1e+-300 included
        double x = 0.0;
        do {
          const std::uint64_t b = rng_();
          std::memcpy(&x, &b, sizeof x);
        } while (!std::isfinite(x));
        return x;
      }
      case 8: {  // integers of 1 to 18 digits
        const int digits = Between(1, 18);
        std::uint64_t limit = 1;
        for (int i = 0; i < digits; ++i) limit *= 10;
        return sign * static_cast<double>(rng_() % limit);
      }
      case 9: {  // exact binary values, decimal ties at some number of digits
        const double m = static_cast<double>(rng_() % (1ULL << 24));
        return sign * std::ldexp(m, -Between(1, 30));
      }
      case 10:  // decimal strings ending in 5 (halfway at the digit before), +-0..2 ulps
      case 11:
      case 12:
        return sign * Nudge(DecimalHalfway());
      case 13: {  // powers of ten and runs of nines, +-0..2 ulps
        char text[64];
        const int e = Between(-60, 60);
        if ((rng_() & 1U) != 0) {
          std::snprintf(text, sizeof text, "1e%d", e);
        } else {
          const int nines = Between(1, 17);
          std::string s = "0.";
          s.append(static_cast<std::size_t>(nines), '9');
          if ((rng_() & 1U) != 0) s.push_back('5');
          std::snprintf(text, sizeof text, "%se%d", s.c_str(), e);
        }
        return sign * Nudge(std::strtod(text, nullptr));
      }
      case 14: {  // the bounds of WriteNumber: float powers of ten, 1e-50
        const int j = Between(-12, 12);
        const double bound = (rng_() % 5U) == 0 ? 1e-50 : PowerAsFloat(j);
        return sign * Nudge(bound);
      }
      default: {  // exact short decimals (0.25, 12.5, 0.0125 ...) at small exponents
        char text[64];
        // Drawn one after the other: the order of a call's arguments is the compiler's
        // choice. The exponent comes first, as in the corpus the digest below sums up.
        const int exponent = Between(-9, 6);
        const int mantissa = Between(1, 99999);
        std::snprintf(text, sizeof text, "%de%d", mantissa, exponent);
        return sign * std::strtod(text, nullptr);
      }
    }
  }

 private:
  double RandomMagnitude(int lo_exp, int hi_exp) {
    const double frac = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
    return std::ldexp(1.0 + frac, Between(lo_exp, hi_exp));
  }

  // "0.ddd...d5e<e>" with 0 to 16 random digits before the 5.
  double DecimalHalfway() {
    char digits[20] = {};
    const int count = Between(0, 16);
    for (int i = 0; i < count; ++i) digits[i] = static_cast<char>('0' + Below(10));
    const int e = (rng_() & 3U) == 0 ? Between(-60, 60) : Between(-8, 8);
    char text[64];
    std::snprintf(text, sizeof text, "0.%s5e%d", digits, e);
    return std::strtod(text, nullptr);
  }

  double PowerAsFloat(int j) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", j);
    return static_cast<double>(std::strtof(text, nullptr));
  }

  // The value or one of its neighbours up to 2 ulps away.
  double Nudge(double x) {
    const int steps = Between(-2, 2);
    const double toward = steps < 0 ? -HUGE_VAL : HUGE_VAL;
    for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, toward);
    return x;
  }

  std::mt19937_64 rng_;
};

enum class CorpusStyle { kFixed, kScientific, kScaled, kGeneral, kScaledGeneral, kNumber };
constexpr int kCorpusStyles = 6;

template <typename Fn>
std::string FieldOf(int out_size, Fn format) {
  char buf[kMaxFieldWidth];
  const int n = format(std::span<char>(buf, static_cast<std::size_t>(out_size)));
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string NewField(CorpusStyle s, int out_size, int w, int d, double x) {
  return FieldOf(out_size, [&](std::span<char> b) {
    switch (s) {
      case CorpusStyle::kFixed: return FormatFixed(b, w, d, x);
      case CorpusStyle::kScientific: return FormatScientific(b, w, d, x);
      case CorpusStyle::kScaled: return FormatScaled(b, w, d, x);
      case CorpusStyle::kGeneral: return FormatGeneral(b, w, d, x);
      case CorpusStyle::kScaledGeneral: return FormatScaledGeneral(b, w, d, x);
      case CorpusStyle::kNumber: return FormatNumber(b, w, d, x);
    }
    return 0;
  });
}

std::string ReferenceField(CorpusStyle s, int out_size, int w, int d, double x) {
  return FieldOf(out_size, [&](std::span<char> b) {
    switch (s) {
      case CorpusStyle::kFixed: return reference::FormatFixed(b, w, d, x);
      case CorpusStyle::kScientific: return reference::FormatScientific(b, w, d, x);
      case CorpusStyle::kScaled: return reference::FormatScaled(b, w, d, x);
      case CorpusStyle::kGeneral: return reference::FormatGeneral(b, w, d, x);
      case CorpusStyle::kScaledGeneral: return reference::FormatScaledGeneral(b, w, d, x);
      case CorpusStyle::kNumber: return reference::FormatNumber(b, w, d, x);
    }
    return 0;
  });
}

template <typename PutFn>
std::string ChannelText(PutFn put) {
  ReportChannel ch;
  ch.OpenMemory();
  put(ch);
  ch.EndRecord();
  return ch.memory();
}

std::string NewPut(CorpusStyle s, int w, int d, double x) {
  return ChannelText([&](ReportChannel& ch) {
    switch (s) {
      case CorpusStyle::kFixed: PutFixed(ch, w, d, x); break;
      case CorpusStyle::kScientific: PutScientific(ch, w, d, x); break;
      case CorpusStyle::kScaled: PutScaled(ch, w, d, x); break;
      case CorpusStyle::kGeneral: PutGeneral(ch, w, d, x); break;
      case CorpusStyle::kScaledGeneral: PutScaledGeneral(ch, w, d, x); break;
      case CorpusStyle::kNumber: WriteNumber(ch, w, d, x); break;
    }
  });
}

std::string ReferencePut(CorpusStyle s, int w, int d, double x) {
  return ChannelText([&](ReportChannel& ch) {
    switch (s) {
      case CorpusStyle::kFixed: reference::PutFixed(ch, w, d, x); break;
      case CorpusStyle::kScientific: reference::PutScientific(ch, w, d, x); break;
      case CorpusStyle::kScaled: reference::PutScaled(ch, w, d, x); break;
      case CorpusStyle::kGeneral: reference::PutGeneral(ch, w, d, x); break;
      case CorpusStyle::kScaledGeneral: reference::PutScaledGeneral(ch, w, d, x); break;
      case CorpusStyle::kNumber: reference::WriteNumber(ch, w, d, x); break;
    }
  });
}

// FNV-1a over every reference field, each followed by a newline.
class CorpusDigest {
 public:
  void Add(std::string_view field) {
    for (const char c : field) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::uint64_t value() const { return h_; }

 private:
  void Mix(unsigned char c) {
    h_ ^= c;
    h_ *= 0x100000001B3ULL;
  }
  std::uint64_t h_ = 0xCBF29CE484222325ULL;
};

struct CorpusOutcome {
  long long fields = 0;
  long long mismatches = 0;
  std::uint64_t digest = 0;
};

// Runs the whole corpus once (both tests below read the outcome).
const CorpusOutcome& RunCorpus() {
  static const CorpusOutcome outcome = [] {
    CorpusOutcome o;
    CorpusDigest digest;
    CorpusValueSource src(kCorpusSeed);
    constexpr int kReportedMismatches = 20;
    auto check = [&](std::string_view what, const std::string& got, const std::string& want, int w,
                     int d, double x) {
      ++o.fields;
      digest.Add(want);
      if (got == want) return;
      if (++o.mismatches <= kReportedMismatches) {
        char hex[40];
        std::snprintf(hex, sizeof hex, "%a", x);
        ADD_FAILURE() << what << " w=" << w << " d=" << d << " x=" << hex << " got \"" << got
                      << "\" want \"" << want << "\"";
      }
    };
    constexpr double kSpecials[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN(), DBL_MAX, -DBL_MAX,
                                    DBL_MIN, DBL_TRUE_MIN, 1e-50, -1e-50, 0.5, 9.99995, 0.1, 1e100};
    for (int i = 0; i < kCorpusValues; ++i) {
      const double x = i < static_cast<int>(std::size(kSpecials)) ? kSpecials[i] : src.Next();
      for (int s = 0; s < kCorpusStyles; ++s) {
        const auto style = static_cast<CorpusStyle>(s);
        const ReportFormat& f = kReportFormats[src.Below(static_cast<int>(std::size(kReportFormats)))];
        check("report", NewField(style, kMaxFieldWidth, f.w, f.d, x),
              ReferenceField(style, kMaxFieldWidth, f.w, f.d, x), f.w, f.d, x);
        // Random width and digits, now and then out of range or on a short buffer.
        const int w = src.Between(-1, 70);
        const int d = src.Below(16) == 0 ? src.Between(-3, 66) : src.Between(0, 20);
        const int out_size = src.Below(8) == 0 ? src.Between(1, kMaxFieldWidth) : kMaxFieldWidth;
        check("random", NewField(style, out_size, w, d, x), ReferenceField(style, out_size, w, d, x), w,
              d, x);
      }
      // One style through the channel, wide fields included.
      const auto style = static_cast<CorpusStyle>(src.Below(kCorpusStyles));
      const int w = src.Between(0, 80);
      const int d = src.Between(0, 12);
      check("put", NewPut(style, w, d, x), ReferencePut(style, w, d, x), w, d, x);
      check("free-form", FieldOf(kMaxFieldWidth, [&](std::span<char> b) { return FormatFreeFormReal(b, x); }),
            FieldOf(kMaxFieldWidth, [&](std::span<char> b) { return reference::FormatFreeFormReal(b, x); }),
            16, 9, x);
      const long long n = static_cast<long long>(src.Bits()) >> src.Below(64);
      const int iw = src.Between(0, 24);
      const int m = src.Between(0, 6);
      check("integer", FieldOf(kMaxFieldWidth, [&](std::span<char> b) { return FormatInteger(b, iw, n, m); }),
            FieldOf(kMaxFieldWidth, [&](std::span<char> b) { return reference::FormatInteger(b, iw, n, m); }),
            iw, m, static_cast<double>(n));
    }
    o.digest = digest.value();
    return o;
  }();
  return outcome;
}

TEST(ReportFormatEquivalenceTest, MatchesSnprintfReferenceOnRandomCorpus) {
  const CorpusOutcome& o = RunCorpus();
  EXPECT_EQ(o.mismatches, 0) << "of " << o.fields << " fields";
  // 200000 values: 12 style fields, one channel write, one free-form and one integer each.
  EXPECT_EQ(o.fields, 15LL * kCorpusValues);
}

// The reference output itself, summed up: the corpus as the snprintf routines wrote it
// when it was generated. A change of the generator or of the reference shows here.
TEST(ReportFormatEquivalenceTest, ReferenceCorpusIsUnchanged) {
  EXPECT_EQ(RunCorpus().digest, 0x14A56F16FB54D48DULL);
}

// Around every power of ten and every single-precision bound of WriteNumber, for all
// digit counts: the places where the magnitude and the field width tests decide.
TEST(ReportFormatEquivalenceTest, MatchesSnprintfReferenceAroundPowersOfTen) {
  constexpr int kUlps = 3;
  std::vector<double> centres;
  for (int j = -70; j <= 70; ++j) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", j);
    centres.push_back(std::strtod(text, nullptr));
    centres.push_back(static_cast<double>(std::strtof(text, nullptr)));
  }
  long long mismatches = 0;
  for (const double centre : centres) {
    double x = centre;
    for (int i = 0; i < kUlps; ++i) x = std::nextafter(x, 0.0);
    for (int step = -kUlps; step <= kUlps; ++step, x = std::nextafter(x, HUGE_VAL)) {
      if (x == 0.0 || !std::isfinite(x)) continue;
      for (const double v : {x, -x}) {
        for (int d = -3; d <= 70; ++d) {
          for (int s = 0; s < kCorpusStyles; ++s) {
            const auto style = static_cast<CorpusStyle>(s);
            // WriteNumber's bounds depend on d; the other styles need only a few.
            if (style != CorpusStyle::kNumber && (d < 0 || d > 12 || d == 6 || d == 7 || d == 9 || d == 10)) {
              continue;
            }
            for (const int w : {12, kMaxFieldWidth}) {
              const std::string got = NewField(style, kMaxFieldWidth, w, d, v);
              const std::string want = ReferenceField(style, kMaxFieldWidth, w, d, v);
              if (got != want && ++mismatches <= 20) {
                ADD_FAILURE() << "style " << s << " w=" << w << " d=" << d << " x=" << v << " got \""
                              << got << "\" want \"" << want << "\"";
              }
            }
          }
        }
        // The width test of Fw.d: 10^w and its neighbours in fields of every width.
        for (int w = 1; w <= kMaxFieldWidth; ++w) {
          const std::string got = NewField(CorpusStyle::kFixed, kMaxFieldWidth, w, 0, v);
          const std::string want = ReferenceField(CorpusStyle::kFixed, kMaxFieldWidth, w, 0, v);
          if (got != want && ++mismatches <= 20) {
            ADD_FAILURE() << "F" << w << ".0 x=" << v << " got \"" << got << "\" want \"" << want << "\"";
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace quarl
