#pragma once
// Label cells of the pile-top values, shared by the pile-top block of the results
// file and the summary tables: each label followed by its unit label.

#include <array>
#include <string>

#include "core/units.h"

namespace quarl {

// The six cells of a pile-top line. local: pile axes instead of global axes;
// forces: reactions instead of displacements.
//   global displacements " DISP. X,IN" "DISP. Y,IN" "DISP. Z,IN" "ROT. X,RAD" ...
//   global reactions     " FOR. X,LBS" ... "MOM X,LBS-IN" ...
//   local displacements  " DISP. x,IN" ... "ROT. x,RAD" ...
//   local reactions      "  AXIAL,LBS" "LAT. y,LBS" "LAT. z,LBS" "MOM x,LBS-IN" ...
inline std::array<std::string, 6> PileTopLabelCells(bool local, bool forces, const UnitLabels& l) {
  const std::string len(l.len_int2);
  const std::string rad(l.rad);
  const std::string force(l.force_out3);
  const std::string moment = force + std::string(l.dash) + len;
  if (!forces) {
    if (local) {
      return {" DISP. x," + len, "DISP. y," + len, "DISP. z," + len,
              "ROT. x," + rad, "ROT. y," + rad, "ROT. z," + rad};
    }
    return {" DISP. X," + len, "DISP. Y," + len, "DISP. Z," + len,
            "ROT. X," + rad, "ROT. Y," + rad, "ROT. Z," + rad};
  }
  if (local) {
    return {"  AXIAL," + force, "LAT. y," + force, "LAT. z," + force,
            "MOM x," + moment, "MOM y," + moment, "MOM z," + moment};
  }
  return {" FOR. X," + force, "FOR. Y," + force, "FOR. Z," + force,
          "MOM X," + moment, "MOM Y," + moment, "MOM Z," + moment};
}

// Unit of the pile-top stress: force_out3 "/" len_int2 "**" "2".
inline std::string StressUnitCell(const UnitLabels& l) {
  return std::string(l.force_out3) + std::string(l.slash) + std::string(l.len_int2) +
         std::string(l.power) + std::string(l.two);
}

}  // namespace quarl
