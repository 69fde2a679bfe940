#pragma once
// Units systems of the input data file and the conversions between the input's
// display units and the engine's internal units.
//
//   1 "ENGL": long lengths ft, short lengths in, forces lb (or kips), stresses psi;
//             internal inches and pounds.
//   2 "METR": long lengths m, short lengths mm, forces kN, stresses kPa;
//             internal metres and kilonewtons.
//   3 "OPEN": generic labels, converted like system 1.
// Every conversion tests only whether the system is 2. Divisions and
// multiplications are applied one factor at a time (x / 12 / 12 / 12), so that
// results match that order to the last bit.

#include <array>
#include <string_view>

namespace quarl {

enum class UnitsSystem : int { kEnglish = 1, kSI = 2, kGeneric = 3 };

// The conversion context: the units system as read (any integer) and the kips option.
struct Units {
  int system = 1;
  int kips_option = 0;
  bool is_si() const { return system == 2; }
};

double BigLengthToInternal(const Units& u, double x);
double PerAreaToInternal(const Units& u, double x);
double PerVolumeToInternal(const Units& u, double x);
double SmallLengthToInternal(const Units& u, double x);
double SmallAreaToInternal(const Units& u, double x);
double SmallFourthPowerToInternal(const Units& u, double x);
double BigLengthForOutput(const Units& u, double x);
double PerAreaForOutput(const Units& u, double x);
double PerVolumeForOutput(const Units& u, double x);
double SmallLengthForOutput(const Units& u, double x);
double SmallAreaForOutput(const Units& u, double x);
double SmallFourthPowerForOutput(const Units& u, double x);
double ForceForOutput(const Units& u, double x);
double ForceFromOutput(const Units& u, double x);

// Name of a units system as the echo prints it ("ENGL", "METR", "OPEN").
std::string_view UnitsSystemName(int system);

// Fixed-width unit label cells that report formats concatenate (" IN" "**" "2").
// Each cell holds exactly its width in characters.
struct UnitLabels {
  std::string_view len_int3 = "   ";
  std::string_view force4 = "    ";
  std::string_view len_int2 = "  ";
  std::string_view force3 = "   ";
  std::string_view slash = "/";
  std::string_view dash = "-";
  std::string_view power = "**";
  std::string_view two = "2";
  std::string_view three = "3";
  std::string_view blank2 = "  ";
  std::string_view four = "4";
  std::string_view rad = "RAD";
  std::string_view deg = "DEG";
  std::string_view caret = "^";
  std::string_view pressure5 = "     ";
  std::string_view blank1 = " ";
  std::string_view star = "*";
  std::string_view len_big3 = "   ";
  std::string_view len_small3 = "   ";
  std::string_view len_big2 = "  ";
  std::string_view len_small2 = "  ";
  std::string_view force_out4 = "    ";
  std::string_view force_out3 = "   ";
};

// sign > 0: English labels; sign < 0: SI labels; 0: generic labels.
UnitLabels SetUnitLabels(int sign, int kips_option);
// The sign SetUnitLabels takes for a units system (2 -> -1, 1 -> +1, other -> 0).
int UnitLabelSign(int system);

}  // namespace quarl
