#include "core/units.h"

namespace quarl {

namespace {

// Feet to inches and millimetres to metres. The factors are applied one at a time
// (never as 144, 1728, 10^6 or 10^12) so that every result matches the
// factor-by-factor order bit for bit.
constexpr double kInchesPerFoot = 12.0;
constexpr double kMillimetresPerMetre = 1000.0;
constexpr double kPoundsPerKip = 1000.0;

bool ReportsKips(const Units& u) { return u.system == 1 && u.kips_option == 1; }

}  // namespace

double BigLengthToInternal(const Units& u, double x) {
  if (u.is_si()) return x;
  return x * kInchesPerFoot;
}

double PerAreaToInternal(const Units& u, double x) {
  if (u.is_si()) return x;
  return x / kInchesPerFoot / kInchesPerFoot;
}

double PerVolumeToInternal(const Units& u, double x) {
  if (u.is_si()) return x;
  return x / kInchesPerFoot / kInchesPerFoot / kInchesPerFoot;
}

double SmallLengthToInternal(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x / kMillimetresPerMetre;
}

double SmallAreaToInternal(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x / kMillimetresPerMetre / kMillimetresPerMetre;
}

double SmallFourthPowerToInternal(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x / kMillimetresPerMetre / kMillimetresPerMetre / kMillimetresPerMetre /
         kMillimetresPerMetre;
}

double BigLengthForOutput(const Units& u, double x) {
  if (u.is_si()) return x;
  return x / kInchesPerFoot;
}

double PerAreaForOutput(const Units& u, double x) {
  if (u.is_si()) return x;
  return x * kInchesPerFoot * kInchesPerFoot;
}

double PerVolumeForOutput(const Units& u, double x) {
  if (u.is_si()) return x;
  return x * kInchesPerFoot * kInchesPerFoot * kInchesPerFoot;
}

double SmallLengthForOutput(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x * kMillimetresPerMetre;
}

double SmallAreaForOutput(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x * kMillimetresPerMetre * kMillimetresPerMetre;
}

double SmallFourthPowerForOutput(const Units& u, double x) {
  if (!u.is_si()) return x;
  return x * kMillimetresPerMetre * kMillimetresPerMetre * kMillimetresPerMetre *
         kMillimetresPerMetre;
}

// Only system 1 reports in kips; the generic system 3 keeps pounds whatever the option.
double ForceForOutput(const Units& u, double x) {
  if (ReportsKips(u)) return x / kPoundsPerKip;
  return x;
}

double ForceFromOutput(const Units& u, double x) {
  if (ReportsKips(u)) return x * kPoundsPerKip;
  return x;
}

// Any system other than 1, 2 or 3 has no name; the echo then prints four blanks.
std::string_view UnitsSystemName(int system) {
  switch (system) {
    case 1:
      return "ENGL";
    case 2:
      return "METR";
    case 3:
      return "OPEN";
    default:
      return "    ";
  }
}

UnitLabels SetUnitLabels(int sign, int kips_option) {
  // Default construction leaves every cell blank except the fixed ones
  // (slash to caret, blank1, star), which read the same in every system.
  UnitLabels l;
  if (sign > 0) {
    l.len_int3 = " IN";
    l.force4 = " LBS";
    l.len_int2 = "IN";
    l.force3 = "LBS";
    l.pressure5 = " PSI ";
    l.len_big3 = " FT";
    l.len_small3 = " IN";
    l.len_big2 = "FT";
    l.len_small2 = "IN";
    l.force_out4 = kips_option == 1 ? "KIPS" : " LBS";
    l.force_out3 = kips_option == 1 ? "KIP" : "LBS";
  } else if (sign < 0) {
    l.len_int3 = "  M";
    l.force4 = "  KN";
    l.len_int2 = " M";
    l.force3 = " KN";
    l.pressure5 = " KPA ";
    l.len_big3 = "  M";
    l.len_small3 = " MM";
    l.len_big2 = " M";
    l.len_small2 = "MM";
    l.force_out4 = "  KN";
    l.force_out3 = " KN";
  } else {
    l.len_int3 = "  L";
    l.force4 = "   F";
    l.len_int2 = " L";
    l.force3 = "F/L";
    l.len_big3 = "  L";
    l.len_small3 = "  L";
  }
  return l;
}

int UnitLabelSign(int system) {
  if (system == 2) return -1;
  if (system == 1) return 1;
  return 0;
}

}  // namespace quarl
