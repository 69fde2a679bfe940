#include "core/report_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarl {

namespace {

// Scratch size for one conversion. Fixed-point conversions are only attempted for
// magnitudes below 10^kMaxFieldWidth, so the integer part never exceeds
// kMaxFieldWidth digits; decimals are capped at kMaxDecimals.
constexpr int kMaxDecimals = 60;
constexpr int kScratch = 2 * kMaxFieldWidth + kMaxDecimals + 16;

// Trailing blanks of a general (G) field printed in fixed-point form.
constexpr int kGeneralBlanks = 4;

// The doubles nearest to 10^-64 ... 10^64 (index j + kPow10Bias holds 10^j).
constexpr int kPow10Bias = 64;
constexpr double kPow10[] = {
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55,
    1e-54, 1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45,
    1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25,
    1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15,
    1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
    1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
    1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35,
    1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45,
    1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55,
    1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64,
};

// 10^j as a double for any j: the table inside its range, std::pow outside it.
double Pow10(int j) {
  if (j >= -kPow10Bias && j <= kPow10Bias) return kPow10[j + kPow10Bias];
  return std::pow(10.0, j);
}

// Exact decimal rounding in 128-bit integers. A finite double is m * 2^e with an
// integer m below 2^53; x * 10^p is then the fraction N / D with N = m * 2^e+ * 10^p+
// and D = 2^e- * 10^p- (the positive and negative parts of e and p). While N and D
// fit 128 bits, the quotient rounded to nearest, ties to even, is computed exactly,
// so the digits are those printf gives. Outside that range (magnitudes far from 1,
// or more than 19 digits) the callers use std::to_chars, which rounds the same way.
__extension__ typedef unsigned __int128 Uint128;

// 10^0 ... 10^38, the powers of ten that fit 128 bits.
constexpr int kMaxPow10In128 = 38;
constexpr std::array<Uint128, kMaxPow10In128 + 1> kPow10In128 = [] {
  std::array<Uint128, kMaxPow10In128 + 1> p{};
  Uint128 v = 1;
  for (auto& e : p) {
    e = v;
    v *= 10;
  }
  return p;
}();

// Powers of ten that fit 64 bits: 10^0 ... 10^19.
constexpr int kMaxPow10In64 = 19;

int BitLength(Uint128 v) {
  const auto hi = static_cast<std::uint64_t>(v >> 64);
  if (hi != 0) return 128 - std::countl_zero(hi);
  return 64 - std::countl_zero(static_cast<std::uint64_t>(v));
}

// x * 10^p10 for a positive finite x, as its integer part (`whole`) and its value
// rounded to nearest with ties to even (`rounded`). False when the fraction does
// not fit 128 bits or the rounded value does not fit 64 bits.
bool ScaleAndRound(double x, int p10, Uint128& whole, std::uint64_t& rounded) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = 0;
  if (biased == 0) {
    e = -1074;  // subnormal
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  const int tz = std::countr_zero(m);  // m != 0 for x > 0
  m >>= tz;
  e += tz;
  if (p10 > kMaxPow10In128 || p10 < -kMaxPow10In128) return false;
  Uint128 num = m;
  Uint128 den = 1;
  if (p10 >= 0) {
    if (BitLength(num) + BitLength(kPow10In128[static_cast<std::size_t>(p10)]) > 128) return false;
    num *= kPow10In128[static_cast<std::size_t>(p10)];
  } else {
    den = kPow10In128[static_cast<std::size_t>(-p10)];
  }
  if (e >= 0) {
    if (BitLength(num) + e > 127) return false;
    num <<= e;
  } else if (den == 1) {
    const int s = -e;
    if (s > 127) return false;
    whole = num >> s;
    const Uint128 rest = num & ((Uint128{1} << s) - 1);
    const Uint128 half = Uint128{1} << (s - 1);
    if (whole >= (Uint128{1} << 64) - 1) return false;
    rounded = static_cast<std::uint64_t>(whole);
    if (rest > half || (rest == half && (rounded & 1U) != 0)) ++rounded;
    return true;
  } else {
    if (BitLength(den) - e > 127) return false;
    den <<= -e;
  }
  whole = den == 1 ? num : num / den;
  const Uint128 rest = num - whole * den;
  if (whole >= (Uint128{1} << 64) - 1) return false;
  rounded = static_cast<std::uint64_t>(whole);
  const Uint128 other = den - rest;
  if (rest > other || (rest == other && (rounded & 1U) != 0)) ++rounded;
  return true;
}

constexpr std::uint64_t Pow10In64(int j) {
  return static_cast<std::uint64_t>(kPow10In128[static_cast<std::size_t>(j)]);
}

// Writes the n lowest decimal digits of v backwards, ending just before `end`, and
// returns where they start; v keeps the digits above them.
char* PutLowDigits(char* end, std::uint64_t& v, int n) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* p = end;
  for (; n >= 2; n -= 2) {
    const auto pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    p -= 2;
    p[0] = kPairs[pair];
    p[1] = kPairs[pair + 1];
  }
  if (n == 1) {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return p;
}

// Decimal digits of v, exactly `len` of them (leading zeros when v is shorter;
// v must have at most len digits).
void PutDigits(char* dst, std::uint64_t v, int len) { PutLowDigits(dst + len, v, len); }

// Number of decimal digits of v (1 for 0).
int DigitCount(std::uint64_t v) {
  // bit length * log10(2), then one more when v reaches the next power of ten.
  const int t = ((64 - std::countl_zero(v | 1)) * 1233) >> 12;
  return std::max(1, t + (v >= Pow10In64(t) ? 1 : 0));
}

// The decimal exponent E with 10^(E-1) <= x < 10^E for a positive finite x, within
// one: taken from the binary exponent (78913 / 2^18 is just below log10 2).
int DecimalExponentEstimate(double x) {
  const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52);
  const int b = biased != 0 ? biased - 1023 : std::ilogb(x);
  return ((b * 78913) >> 18) + 1;
}

// Copies and fills of 0 to 64 characters (a field at most), as two overlapping
// pieces of fixed size: for the short fields of varying length a library call or
// a string instruction costs more than the copy itself. The ranges must not overlap.
constexpr int kMaxShort = 64;

template <int kPiece>
void CopyTwoPieces(char* dst, const char* src, int n) {
  char head[kPiece];
  char tail[kPiece];
  std::memcpy(head, src, kPiece);
  std::memcpy(tail, src + n - kPiece, kPiece);
  std::memcpy(dst, head, kPiece);
  std::memcpy(dst + n - kPiece, tail, kPiece);
}

void CopyShort(char* dst, const char* src, int n) {
  assert(n <= kMaxShort);
  if (n >= 32) {
    CopyTwoPieces<32>(dst, src, n);
  } else if (n >= 16) {
    CopyTwoPieces<16>(dst, src, n);
  } else if (n >= 8) {
    CopyTwoPieces<8>(dst, src, n);
  } else if (n >= 4) {
    CopyTwoPieces<4>(dst, src, n);
  } else if (n > 0) {
    dst[0] = src[0];
    dst[n / 2] = src[n / 2];
    dst[n - 1] = src[n - 1];
  }
}

void FillShort(char* dst, char c, int n) {
  assert(n <= kMaxShort);
  char pattern[32];
  std::memset(pattern, c, sizeof pattern);
  if (n >= 32) {
    std::memcpy(dst, pattern, 32);
    std::memcpy(dst + n - 32, pattern, 32);
  } else if (n >= 16) {
    std::memcpy(dst, pattern, 16);
    std::memcpy(dst + n - 16, pattern, 16);
  } else if (n >= 8) {
    std::memcpy(dst, pattern, 8);
    std::memcpy(dst + n - 8, pattern, 8);
  } else if (n >= 4) {
    std::memcpy(dst, pattern, 4);
    std::memcpy(dst + n - 4, pattern, 4);
  } else if (n > 0) {
    dst[0] = c;
    dst[n / 2] = c;
    dst[n - 1] = c;
  }
}

int Asterisks(std::span<char> out, int w) {
  FillShort(out.data(), '*', w);
  return w;
}

// Usable width of a field written into `out`.
int FieldWidth(std::span<char> out, int w) {
  if (w <= 0) return 0;
  return std::min({w, kMaxFieldWidth, static_cast<int>(out.size())});
}

// Right-aligns `len` characters of `text` in a field of w columns (len <= w).
int RightAlign(std::span<char> out, int w, const char* text, int len) {
  const int pad = w - len;
  FillShort(out.data(), ' ', pad);
  CopyShort(out.data() + pad, text, len);
  return w;
}

// NaN and infinities: the words right-aligned, the short forms when the long
// ones do not fit, else asterisks.
int NonFinite(std::span<char> out, int w, double x) {
  if (std::isnan(x)) {
    return w >= 3 ? RightAlign(out, w, "NaN", 3) : Asterisks(out, w);
  }
  const bool neg = std::signbit(x);
  const std::string_view long_form = neg ? "-Infinity" : "Infinity";
  const std::string_view short_form = neg ? "-Inf" : "Inf";
  const int long_len = static_cast<int>(long_form.size());
  const int short_len = static_cast<int>(short_form.size());
  if (w >= long_len) return RightAlign(out, w, long_form.data(), long_len);
  if (w >= short_len) return RightAlign(out, w, short_form.data(), short_len);
  return Asterisks(out, w);
}

// Significant digits through std::to_chars: "d.ddde+xx" with digits-1 decimals.
void SignificantDigitsByChars(double ax, int digits, char* digits_out, int& exponent) {
  char tmp[kScratch];
  const auto r = std::to_chars(tmp, tmp + sizeof tmp, ax, std::chars_format::scientific, digits - 1);
  int n = 0;
  const char* p = tmp;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits_out[n++] = *p;
  }
  int e10 = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, e10);
  exponent = e10 + 1;
}

// Rounds |x| to `digits` significant digits and splits the result into its digit
// string and decimal exponent: |x| ~ 0.d1d2...dn * 10^exponent. The rounding is
// printf's (nearest, on the exact binary value), and the exponent is taken after
// rounding, so 9.99995 with 4 digits gives "1000" and exponent 2.
// `digits_out` receives exactly `digits` characters (no terminator).
void SignificantDigits(double ax, int digits, char* digits_out, int& exponent) {
  if (ax == 0.0) {
    FillShort(digits_out, '0', digits);
    exponent = 0;
    return;
  }
  if (digits <= kMaxPow10In64) {
    // Find E with 10^(E-1) <= ax < 10^E from the integer part of ax * 10^(digits-E),
    // which lies in [10^(digits-1), 10^digits) exactly for the right E.
    int e10 = DecimalExponentEstimate(ax);
    const std::uint64_t low = Pow10In64(digits - 1);
    const std::uint64_t high = Pow10In64(digits);
    for (int attempt = 0; attempt < 3; ++attempt) {
      Uint128 whole = 0;
      std::uint64_t rounded = 0;
      if (!ScaleAndRound(ax, digits - e10, whole, rounded)) break;
      if (whole < low) {
        --e10;
        continue;
      }
      if (whole >= high) {
        ++e10;
        continue;
      }
      if (rounded == high) {  // carry into a new digit: 0.999..96 -> 0.1000 * 10
        digits_out[0] = '1';
        FillShort(digits_out + 1, '0', digits - 1);
        exponent = e10 + 1;
      } else {
        PutDigits(digits_out, rounded, digits);
        exponent = e10;
      }
      return;
    }
  }
  SignificantDigitsByChars(ax, digits, digits_out, exponent);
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
  // The digits go straight to their place after "-0." or "-d." (the first of
  // them is then moved before the point in the scaled form).
  char buf[kScratch];
  const bool neg = std::signbit(x) && ax != 0.0;
  const int lead_zero_at = neg ? 1 : 0;
  int exponent = 0;
  SignificantDigits(ax, n_digits, buf + lead_zero_at + (scaled ? 1 : 2), exponent);
  if (scaled && ax != 0.0) exponent -= 1;
  if (exponent > 999 || exponent < -999) return Asterisks(out, w);
  if (neg) buf[0] = '-';
  if (scaled) {
    buf[lead_zero_at] = buf[lead_zero_at + 1];
  } else {
    buf[lead_zero_at] = '0';
  }
  buf[lead_zero_at + 1] = '.';
  int len = lead_zero_at + 2 + d;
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

// Fixed-point digits of |x| rounded to d decimals, with the point, into `tmp`
// ("12.50", "0.05", "12." for d = 0); returns the length. `nonzero` tells whether
// any digit is not 0 (a value that rounds to zero prints without its sign).
int FixedDigits(char* tmp, char* end, int d, double ax, bool& nonzero) {
  Uint128 whole = 0;
  std::uint64_t rounded = 0;
  if (ax == 0.0 || ScaleAndRound(ax, d, whole, rounded)) {
    if (ax == 0.0) rounded = 0;
    nonzero = rounded != 0;
    constexpr int kMaxDigitsIn64 = 20;
    if (d >= kMaxDigitsIn64) {
      // Below 1: "0.", zeros, then the 20 digits that 64 bits can hold.
      tmp[0] = '0';
      tmp[1] = '.';
      FillShort(tmp + 2, '0', d - kMaxDigitsIn64);
      PutDigits(tmp + 2 + d - kMaxDigitsIn64, rounded, kMaxDigitsIn64);
      return d + 2;
    }
    // The d decimals, the point, and the integer part (at least one digit).
    const int int_len = std::max(DigitCount(rounded) - d, 1);
    const int len = int_len + 1 + d;
    std::uint64_t v = rounded;
    char* p = PutLowDigits(tmp + len, v, d);
    *--p = '.';
    PutLowDigits(p, v, int_len);
    return len;
  }
  const auto r = std::to_chars(tmp, end - 1, ax, std::chars_format::fixed, d);
  int n = static_cast<int>(r.ptr - tmp);
  if (d == 0) tmp[n++] = '.';  // the point is kept ("12.")
  nonzero = std::any_of(tmp, tmp + n, [](char c) { return c >= '1' && c <= '9'; });
  return n;
}

// Fixed-point text of x with d decimals, built in `buf` (kScratch characters)
// and returned in `text` (no terminator); returns its length, or -1 when it cannot
// fit w columns. A value that rounds to zero prints
// without a minus sign; the zero before the point is dropped when only that
// makes the value fit.
int FixedText(char* buf, int w, int d, double x, const char*& text) {
  const double ax = std::fabs(x);
  // 10^w or more has more than w integer digits.
  if (ax >= Pow10(w)) return -1;
  // The digits are written after a place for the sign; without one they move up.
  bool nonzero = false;
  const int n = FixedDigits(buf + 1, buf + kScratch, d, ax, nonzero);
  const bool neg = std::signbit(x) && nonzero;
  text = buf + 1;
  if (neg) {
    buf[0] = '-';
    text = buf;
  }
  const int len = n + (neg ? 1 : 0);
  if (len <= w) return len;
  // "0.dd" -> ".dd" when the field is one column short; not for d = 0, where
  // only the point would remain. The sign, if any, moves onto the zero.
  if (d > 0 && buf[1] == '0' && len - 1 <= w) {
    buf[1] = text[0];
    text += 1;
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
  if (fixed_w <= 0) return Asterisks(out, w);
  // The fixed form is the value rounded to `decimals` decimals, which are the same
  // digits (a carry to 10^k rounds to 10^k on the coarser grid too): the first
  // `exponent` of them before the point, "0" when there are none; zero is "0."
  // with d - 1 zeros.
  const int int_digits = ax == 0.0 ? 1 : exponent;
  const bool neg = std::signbit(x) && ax != 0.0;
  char buf[kScratch];
  int len = 0;
  if (neg) buf[len++] = '-';
  const int zero_at = len;
  if (int_digits == 0) {
    buf[len++] = '0';
  } else {
    CopyShort(buf + len, digits, int_digits);
    len += int_digits;
  }
  buf[len++] = '.';
  CopyShort(buf + len, digits + int_digits, decimals);
  len += decimals;
  const char* text = buf;
  if (len > fixed_w) {
    // "0.dd" -> ".dd" when the field is one column short, as in the F style.
    if (!(decimals > 0 && buf[zero_at] == '0' && len - 1 <= fixed_w)) return Asterisks(out, w);
    buf[zero_at] = neg ? '-' : ' ';
    text = buf + 1;
    len -= 1;
  }
  RightAlign(out, fixed_w, text, len);
  FillShort(out.data() + fixed_w, ' ', kGeneralBlanks);
  return w;
}

// WriteNumber's magnitude of ax > 0: trunc(log10 ax), less one when negative.
// Away from the powers of ten it follows from the table: with
// 10^j <= ax < 10^(j+1), trunc(log10 ax) is j for j >= 0 and j + 1 below.
// Within kNearPowerOfTen of a power of ten the logarithm itself decides, as it
// may round to the integer (log10 of the double 0.1 is exactly -1).
int NumberMagnitude(double ax) {
  constexpr double kNearPowerOfTen = 1e-12;  // far above log10's error of a few ulps
  // floor(log10 ax) within one, kept inside the table (the ends go to the logarithm).
  int j = std::clamp(DecimalExponentEstimate(ax) - 1, -kPow10Bias, kPow10Bias - 1);
  while (j > -kPow10Bias && ax < kPow10[j + kPow10Bias]) --j;
  while (j < kPow10Bias - 1 && ax >= kPow10[j + 1 + kPow10Bias]) ++j;
  int t = 0;
  if (j <= -kPow10Bias || j >= kPow10Bias - 1 || ax < kPow10[j + kPow10Bias] * (1.0 + kNearPowerOfTen) ||
      ax > kPow10[j + 1 + kPow10Bias] * (1.0 - kNearPowerOfTen)) {
    t = static_cast<int>(std::trunc(std::log10(ax)));
  } else {
    t = j >= 0 ? j : j + 1;
  }
  return t < 0 ? t - 1 : t;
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
  const char* text = nullptr;
  const int len = FixedText(buf, w, d, x, text);
  if (len < 0) return Asterisks(out, w);
  return RightAlign(out, w, text, len);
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
  const double lo = static_cast<double>(static_cast<float>(Pow10(1 - d)));
  const double hi = static_cast<double>(static_cast<float>(Pow10(d)));
  if (ax <= lo || ax >= hi) return FormatScaled(out, w, d, x);
  const int k = NumberMagnitude(ax);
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

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

void WriteTrimmed(ReportChannel& ch, std::string_view text) { ch.Put(TrimTrailingBlanks(text)); }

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
  // As printf's %.9G: the value rounded to 9 significant digits, d.dddddddd * 10^e;
  // fixed-point when -4 <= e < 9, else with an exponent of at least two digits;
  // trailing zeros of the fraction dropped, and the point when nothing follows it.
  constexpr int kP = kFreeFormRealDigits;
  char digits[kP];
  int exponent = 0;
  SignificantDigits(std::fabs(x), kP, digits, exponent);
  const int e = exponent - 1;
  char tmp[2 * kP + 8];
  int n = 0;
  if (std::signbit(x)) tmp[n++] = '-';
  // Significant digits after the first, without the trailing zeros.
  int last = kP;
  while (last > 1 && digits[last - 1] == '0') --last;
  if (e >= -4 && e < kP) {
    if (e >= 0) {
      CopyShort(tmp + n, digits, e + 1);
      n += e + 1;
      if (last > e + 1) {
        tmp[n++] = '.';
        CopyShort(tmp + n, digits + e + 1, last - e - 1);
        n += last - e - 1;
      }
    } else {
      tmp[n++] = '0';
      if (last > 1 || digits[0] != '0') {  // not zero
        tmp[n++] = '.';
        FillShort(tmp + n, '0', -e - 1);
        n += -e - 1;
        CopyShort(tmp + n, digits, last);
        n += last;
      }
    }
  } else {
    tmp[n++] = digits[0];
    if (last > 1) {
      tmp[n++] = '.';
      CopyShort(tmp + n, digits + 1, last - 1);
      n += last - 1;
    }
    tmp[n++] = 'E';
    tmp[n++] = e < 0 ? '-' : '+';
    const int mag = e < 0 ? -e : e;
    if (mag >= 100) tmp[n++] = static_cast<char>('0' + mag / 100);
    tmp[n++] = static_cast<char>('0' + (mag / 10) % 10);
    tmp[n++] = static_cast<char>('0' + mag % 10);
  }
  if (n > w) return Asterisks(out, w);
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
