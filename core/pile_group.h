#pragma once
// Pile groups of the arrangement (the rows of TABLE D) and the extra slot of the cap.
//
// A pile group is one pile at its head, or in a plane analysis a row of identical
// piles. Groups are stored in input order: group number g (1-based, as the reports
// print it) lives at index g - 1. After the echo one more slot, index group_count,
// holds the pile cap (the embedded-cap analysis treats it like a short pile).

#include <cstdint>
#include <string_view>
#include <vector>

namespace quarl {

// Head connection codes of a pile group (both planes use the same codes).
inline constexpr int kConnectionPinned = 1;
inline constexpr int kConnectionFixed = 2;
inline constexpr int kConnectionRestrained = 3;

// "PIN", "FIX", "RES" for codes 1 to 3; three blanks for any other code.
constexpr std::string_view ConnectionName(int code) {
  switch (code) {
    case kConnectionPinned: return "PIN";
    case kConnectionFixed: return "FIX";
    case kConnectionRestrained: return "RES";
    default: return "   ";
  }
}

struct PileGroup {
  // Record 1. The plane form fills connection_z (its only connection), the space form both.
  std::int32_t connection_z = kConnectionPinned;  // "CONN.Z-Z" (plane form: "CONNECT")
  std::int32_t connection_y = kConnectionPinned;  // "CONN.Y-Y"
  std::int32_t pile_property = 0;                 // pile property set number, 1-based
  std::int32_t py_curve_set = 0;                  // user p-y set of TABLE G, 0 = generated curves
  // User load-settlement / torque-rotation curve number as read (0 = none). After the
  // echo a 0 is replaced by the negated generated curve number: positive numbers name a
  // user curve, negative numbers a generated one.
  std::int32_t ls_curve = 0;
  std::int32_t tr_curve = 0;
  std::int32_t rfl_set = 0;                       // reduction-factor set of TABLE J1, 0 = none
  std::int32_t stored_int = 0;                    // space form, kept as read
  std::int32_t generated_ls = 0;                  // generated load-settlement curve number
  std::int32_t generated_tr = 0;                  // generated torque-rotation curve number

  // Record 2.
  double pile_multiplier = 1.0;  // number of piles the group stands for (plane form); 1 in space
  double spring_z = 0.0;         // rotational head spring about Z ("SPRING", "SPz"), as read
  double spring_y = 0.0;         // rotational head spring about Y ("SPy"), as read
  double spacing = 0.0;          // out-of-plane spacing of the row (plane form), long length
  double p_factor_y = 0.0;       // group p-factor, movement along Y (plane form: the p-factor)
  double y_factor_y = 0.0;       // group y-factor, movement along Y (plane form: the y-factor)
  double p_factor_z = 0.0;       // group p-factor, movement along Z
  double y_factor_z = 0.0;       // group y-factor, movement along Z
  double axial_factor = 0.0;     // factor on axial load ("FACT.AX.LD")

  // Record 3: head coordinates (long lengths; internal after conversion), the angles
  // (degrees as read; radians after the echo of the arrangement) and the ground.
  // The plane form stores its batter ("SLOPE") in alpha.
  double x = 0.0;       // vertical, positive downward ("VERT", "CorX")
  double y = 0.0;       // "HOR", "CorY"
  double z = 0.0;       // "CorZ"
  double alpha = 0.0;
  double beta = 0.0;
  double theta = 0.0;
  double ground = 0.0;  // depth of the ground surface below the pile head

  // True when the load-settlement (torque-rotation) curve is a user curve.
  bool has_user_ls() const { return ls_curve > 0; }
  bool has_user_tr() const { return tr_curve > 0; }
};

struct PileArrangement {
  static constexpr int kMaxGroups = 2500;

  std::int32_t group_count = 0;
  // group_count entries after reading, group_count + 1 (the cap slot last) after the echo.
  std::vector<PileGroup> groups;
  // X of the top of the cap: the smallest head X minus the cap thickness (internal units).
  double cap_top_x = 0.0;
  // Input line of each group's first record (messages about the numbers it names).
  std::vector<int> group_lines;
  // True once the echo has turned the angles into radians and filled the cap slot.
  bool derived = false;

  const PileGroup& group(int number) const { return groups[static_cast<std::size_t>(number - 1)]; }
  PileGroup& group(int number) { return groups[static_cast<std::size_t>(number - 1)]; }
  // The cap slot (valid after the echo).
  const PileGroup& cap_slot() const { return groups[static_cast<std::size_t>(group_count)]; }
};

}  // namespace quarl
