#include "input/group_factor_echo.h"

#include <array>
#include <string>
#include <string_view>

#include "core/report_format.h"
#include "core/units.h"
#include "group/group_factor_iteration.h"
#include "input/pile_soil_echo.h"
#include "results/group_factor_tables.h"

namespace quarl {

namespace {

void Line(ReportChannel& ch, std::string_view text) {
  WriteBlanks(ch, 5);
  ch.Put(text);
  EndLine(ch);
}

void DiameterLine(const ModelStore& store, ReportChannel& ch) {
  WriteBlanks(ch, 5);
  ch.Put("PILE DIAMETER = ");
  PutFixed(ch, 10, 3, SmallLengthForOutput(store.units, CommonGroupFactorDiameter(store)));
  ch.Put(store.labels.len_small3);
  EndLine(ch);
}

}  // namespace

void WriteTableK(const ModelStore& store, ReportChannel& ch) {
  const int option = store.control.group_factor_option;
  if (option < 1) return;
  const bool plane = store.control.is_2d();
  const bool average = store.control.diameter_ratio_option != 0;
  const GroupReductionFactors& f = store.group_factors;
  WriteTableTitle(ch, "* TABLE K *   REDUCTION FACTORS        ");
  if (option == 1 || option == 3) {
    ch.PutLine("");
    if (!average) {
      DiameterLine(store, ch);
    } else if (option == 1) {
      Line(ch, "AVERAGE DIAMETER IS USED TO GET RATIO S/B");
    }
  }
  if (plane) {
    ch.PutLine("");
    Line(ch, "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
    WriteGroupFactorRows(ch, f.p_y, f.y_y);
    return;
  }
  const std::array<double, 2> signs = StartingGroupFactorSigns(store);
  for (int d = 0; d < 2; ++d) {
    const bool along_y = d == 0;
    const std::string_view sign = signs[static_cast<std::size_t>(d)] < 0.0 ? "(-)" : "(+)";
    ch.PutLine("");
    Line(ch, "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS");
    Line(ch, along_y ? "ALONG Y-DIRECTION" : "ALONG Z-DIRECTION");
    if (option == 1) {
      Line(ch, "ESTIMATED ASSUMING MOVEMENT IN");
      Line(ch, std::string(along_y ? "THE DIRECTION OF Y-FORCE " : "THE DIRECTION OF Z-FORCE ") + std::string(sign));
    } else if (option == 3) {
      Line(ch, "ESTIMATED BASED ON DEFINED MOVEMENT IN");
      Line(ch, std::string(along_y ? "THE Y-DIRECTION OF " : "THE Z-DIRECTION OF ") + std::string(sign));
    }
    if (along_y) {
      WriteGroupFactorRows(ch, f.p_y, f.y_y);
    } else {
      WriteGroupFactorRows(ch, f.p_z, f.y_z);
    }
  }
}

void EchoGroupReductionFactors(ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != 0) return;
  PrepareGroupFactors(store);
  WriteTableK(store, files.results());
}

}  // namespace quarl
