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

//
// A plane analysis (report.dofs 3) writes one line of three labels per block: loads
// "VERT. LOAD,", "HORI. LOAD," and "MOMENT,", displacements "VERTICAL,", "HORIZONTAL,"
// and "ROTATION,", the point "  COORD. X ," and "   COORD. Y ,", the count as
// "NUMBER OF ITERATIONS = " (3 columns), the passive block "HORI. LOAD,", "POSITION,",
// "EQ. DIAM,"; the graphics file gets three values per line, and the summary scratch
// file the load ("LOAD X,", "LOAD Y,", " MOM Z,") and displacement ("DISP X,",
// "DISP Y,", " ROT Z,") lines before the TABLE M heading.

#include "core/file_set.h"
#include "core/units.h"
#include "group/cap_solution_report.h"

namespace quarl {

void WriteTableL(FileSet& files, const Units& units, const UnitLabels& labels, const CapReport& report);

}  // namespace quarl
