#pragma once
// TABLE L: the cap block of a load case or combination, written after the results pass.
//
// Results file: the heading, the point of definition blocks of a load case with
// specified displacements, the equivalent load and the displacement at the origin, the
// number of global iterations (also to the runtime file), the passive resistance block
// of an embedded cap and the TABLE M heading. Summary file: the same blocks without
// the iteration count. Graphics file: the compact copy (heading, load, displacement,
// each with its six values on one line) and the TABLE M heading. Summary scratch file:
// the TABLE M heading.
//
// Each block is a title line, then lines of three labels with their unit labels
// (right-aligned in 20 columns after 5 blanks) each followed by a line of the three
// values (WriteNumber, 20 columns, 6 digits). Loads and moments pass through
// ForceForOutput; lengths and displacements are printed in internal units.

#include <array>

#include "core/file_set.h"
#include "core/units.h"
#include "group/cap_passive_load.h"
#include "group/cap_vectors.h"

namespace quarl {

struct CapReport {
  bool has_point = false;                // load case with a point of definition
  std::array<double, 3> point{};         // X, Y, Z of the point
  Vector6 point_loads{};                 // pile reactions carried to the point
  Vector6 point_displacements{};         // displacement of the cap at the point
  Vector6 origin_loads{};                // load fraction reached x the load at the origin
  Vector6 origin_displacements{};        // U
  int iterations = 0;                    // global iterations of the case
  bool passive = false;                  // embedded cap with passive resistance
  CapPassiveLoad passive_load;
  double passive_position = 0.0;         // M / H: X of the passive resultant
  double equivalent_diameter = 0.0;
};

void WriteTableL(FileSet& files, const Units& units, const UnitLabels& labels, const CapReport& report);

}  // namespace quarl
