#include "core/report_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace quarl {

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

// Writes a field produced by `format` (a Format* routine) onto the channel.
// Fields wider than kMaxFieldWidth are right-aligned behind leading blanks.
template <typename Formatter>
void PutField(ReportChannel& ch, int w, Formatter format) {
  if (w <= 0) return;
  if (w > kMaxFieldWidth) {
    WriteBlanks(ch, w - kMaxFieldWidth);
    w = kMaxFieldWidth;
  }
  char buf[kMaxFieldWidth];
  const int n = format(std::span<char>(buf, sizeof buf), w);
  ch.Put(std::string_view(buf, static_cast<std::size_t>(n)));
}

// The first n characters of text, padded with blanks on the right when shorter.
void WriteTextN(ReportChannel& ch, std::string_view text, std::size_t n) {
  const std::size_t take = std::min(n, text.size());
  ch.Put(text.substr(0, take));
  for (std::size_t i = take; i < n; ++i) ch.Put(' ');
}

constexpr int kFreeFormIntegerWidth = 12;
constexpr int kFreeFormRealWidth = 16;
constexpr int kFreeFormRealDigits = 9;
constexpr int kRuleIndent = 5;
constexpr int kRuleLength = 73;

}  // namespace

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

int FormatText(std::span<char> out, int w, std::string_view text) {
  w = FieldWidth(out, w);
  if (w == 0) return 0;
  if (static_cast<int>(text.size()) >= w) {
    std::memcpy(out.data(), text.data(), static_cast<std::size_t>(w));
    return w;
  }
  return RightAlign(out, w, text.data(), static_cast<int>(text.size()));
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

void PutInteger(ReportChannel& ch, int w, long long value, int min_digits) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatInteger(b, fw, value, min_digits); });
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

void PutText(ReportChannel& ch, int w, std::string_view text) {
  if (w <= 0) return;
  const auto width = static_cast<std::size_t>(w);
  if (text.size() >= width) {
    ch.Put(text.substr(0, width));
    return;
  }
  WriteBlanks(ch, static_cast<int>(width - text.size()));
  ch.Put(text);
}

void WriteNumber(ReportChannel& ch, int w, int d, double x) {
  PutField(ch, w, [&](std::span<char> b, int fw) { return FormatNumber(b, fw, d, x); });
}

void WriteInteger(ReportChannel& ch, int w, long long value) { PutInteger(ch, w, value); }

void WriteBlanks(ReportChannel& ch, int n) {
  static constexpr char kBlanks[] = "                                ";
  constexpr int kChunk = static_cast<int>(sizeof kBlanks) - 1;
  while (n > 0) {
    const int take = std::min(n, kChunk);
    ch.Put(std::string_view(kBlanks, static_cast<std::size_t>(take)));
    n -= take;
  }
}

void WriteText1(ReportChannel& ch, std::string_view text) { WriteTextN(ch, text, 1); }
void WriteText2(ReportChannel& ch, std::string_view text) { WriteTextN(ch, text, 2); }
void WriteText3(ReportChannel& ch, std::string_view text) { WriteTextN(ch, text, 3); }

void WriteTrimmed(ReportChannel& ch, std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return;
  ch.Put(text.substr(0, last + 1));
}

void EndLine(ReportChannel& ch) {
  ch.Put(' ');
  ch.EndRecord();
}

void WriteFreeForm(ReportChannel& ch, std::string_view text) {
  ch.Put(' ');
  ch.Put(text);
  ch.EndRecord();
}

void WriteFreeFormInteger(ReportChannel& ch, std::string_view text_before, long long value,
                          std::string_view text_after) {
  ch.Put(' ');
  ch.Put(text_before);
  char buf[kFreeFormIntegerWidth];
  const int n = FormatFreeFormInteger(std::span<char>(buf, sizeof buf), value);
  ch.Put(std::string_view(buf, static_cast<std::size_t>(n)));
  ch.Put(text_after);
  ch.EndRecord();
}

int FormatFreeFormInteger(std::span<char> out, long long value) {
  return FormatInteger(out, kFreeFormIntegerWidth, value);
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

void WriteRule(ReportChannel& ch, char c) {
  WriteBlanks(ch, kRuleIndent);
  char line[kRuleLength];
  std::fill_n(line, kRuleLength, c);
  ch.Put(std::string_view(line, kRuleLength));
  ch.EndRecord();
}

}  // namespace quarl
