#include "input/input_data.h"

#include "core/report_format.h"
#include "input/control_sections.h"
#include "input/input_echo.h"
#include "input/list_reader.h"
#include "input/load_sections.h"

namespace quarl {

void ReadInputSections1To5(RecordReader& reader, ModelStore& store, FileSet& files) {
  ReadTitleAndControl(reader, store, files);
  if (!reader.ok()) return;
  ReadPileCapSection(reader, store);
  if (!reader.ok()) return;
  ReadLoadCases(reader, store);
  if (!reader.ok()) return;
  ReadLoadCombinations(reader, store);
  if (!reader.ok()) return;
  ReadDistributedLoadSets(reader, store);
}

void ReadInputData(ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != 0) return;
  RecordReader reader =
      RecordReader::FromFile(files.names.of(FileRole::kInput), files.runtime(), status);
  if (status != 0) return;
  ReadInputSections1To5(reader, store, files);
  if (status != 0) return;

  // The pile group, pile, soil and later sections are not read by this version: stop
  // here rather than analyse a model without piles.
  ReportChannel& rt = files.runtime();
  rt.EndRecord();
  WriteFreeForm(rt, "*** INPUT DATA FILE: SECTIONS NOT READ BY THIS VERSION ***");
  WriteFreeForm(rt, "FILE    : " + reader.file_name());
  WriteFreeFormInteger(rt, "LINE    :", reader.next_line_number());
  WriteFreeForm(rt, "THE SECTIONS AFTER THE SETS OF DISTRIBUTED LOAD (PILE GROUPS,");
  WriteFreeForm(rt, "PILE PROPERTIES, CROSS SECTIONS, SOILS AND CURVES) ARE NOT READ");
  WriteFreeForm(rt, "BY THIS VERSION; NO ANALYSIS IS MADE.");
  rt.Flush();
  status = error::kNotAvailable;
}

void ConvertInputUnits(ModelStore& store, ErrorCode& status) {
  if (status != 0) return;
  ConvertPileCapUnits(store);
  ConvertLoadUnits(store);
}

void EchoInputData(ModelStore& store, FileSet& files, ErrorCode& status) {
  if (status != 0) return;
  EchoGeneralAndPileCap(store, files.echo());
  EchoLoads(store, files.echo());
}

}  // namespace quarl
