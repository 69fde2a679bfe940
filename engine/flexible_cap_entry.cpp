#include "engine/flexible_cap_entry.h"

#include <cerrno>
#include <fstream>

#include "cap/flexible_cap.h"
#include "core/report_format.h"
#include "results/cap_iteration_report.h"
#include "results/cap_report_writer.h"
#include "results/plate_model_files.h"
#include "results/plate_report_writer.h"

namespace quarl {

namespace {

constexpr std::size_t kNamesWidth = 75;

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

// Opens a plate channel on its path (in memory when the run is).
bool OpenPlateChannel(FileSet& files, ReportChannel& ch, const std::filesystem::path& path, ErrorCode& status) {
  if (files.results().in_memory()) {
    ch.OpenMemory();
    return true;
  }
  if (ch.OpenFile(path, true)) return true;
  WriteFreeForm(files.runtime(), "** ERROR **  PLATE FILE CANNOT BE CREATED: " + path.string());
  files.runtime().Flush();
  status = error::kOutputFileCreate;
  return false;
}

void WriteHeadings(ModelStore& store, FileSet& files) {
  ReportChannel& plot = files.plot();
  const int stiffness_option = store.current.is_combination ? 0 : store.current.stiffness_option;
  plot.PutLine(" " + std::to_string(stiffness_option));
  plot.PutLine(" " + std::to_string(store.piles.group_count) + " 1 " + std::to_string(store.units.system));
  for (FileRole role : {FileRole::kResults, FileRole::kSummary}) {
    ReportChannel& ch = files.channel(role);
    for (int i = 0; i < 3; ++i) ch.EndRecord();
    ch.PutLine(std::string(17, ' ') + "*****     COMPUTATION RESULTS     *****");
    ch.EndRecord();
    for (int i = 0; i < 3; ++i) ch.EndRecord();
    ch.PutLine("     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE");
  }
}

}  // namespace

PlatePaths PlatePathsFor(const ModelStore& store, const FileSet& files) {
  const std::filesystem::path results = files.names.of(FileRole::kResults);
  const std::filesystem::path input = files.names.of(FileRole::kInput);
  const std::filesystem::path dir = results.has_parent_path() ? results.parent_path() : std::filesystem::path();
  const std::string stem = (input.empty() ? std::string("quarl") : input.stem().string()) +
                           (store.current.is_combination ? "_combo" : "_case") + std::to_string(store.current.number);
  PlatePaths p;
  p.names = dir / (stem + "_gslab.dat");
  p.keyword = dir / (stem + "_plate.key");
  p.model = dir / (stem + "_plate.mdl");
  p.output = dir / (stem + "_plate.out");
  p.step_data = dir / (stem + "_plate.stp");
  p.log = dir / (stem + "_plate.log");
  return p;
}

std::string PlateNamesText(const PlatePaths& paths) {
  std::string out;
  for (const auto* p : {&paths.keyword, &paths.model, &paths.output, &paths.step_data, &paths.log}) {
    std::string line = p->string().substr(0, kNamesWidth);
    line.resize(kNamesWidth, ' ');
    out += line + "\n";
  }
  return out;
}

void FlexibleCapEntry(ModelStore& store, FileSet& files, PileHeadResponder& responder, RigidCapWorkspace& work,
                      const CaseLoads& loads, const FlexibleCapResultsPass& write_pile_results, ErrorCode& status) {
  if (status != error::kNone) return;
  const bool in_memory = files.results().in_memory();
  const PlatePaths paths = PlatePathsFor(store, files);
  if (!in_memory) {
    for (const auto* p : {&paths.names, &paths.keyword, &paths.model, &paths.output, &paths.step_data, &paths.log}) {
      for (int r = 0; r < static_cast<int>(FileRole::kCount); ++r) {
        if (!SameFile(*p, files.names.paths[static_cast<std::size_t>(r)])) continue;
        WriteFreeForm(files.runtime(), "** ERROR **  THE PLATE FILE " + p->string() +
                                           " WOULD OVERWRITE A FILE OF THE RUN (NAMES.DAT LINE " +
                                           std::to_string(NamesLineOf(static_cast<FileRole>(r))) + ")");
        files.runtime().Flush();
        status = error::kOutputFileCreate;
        return;
      }
    }
  }
  const bool model_only = store.control.flexible_cap_option == kFlexibleCapModelOnly;
  if (!model_only) WriteHeadings(store, files);

  const auto write_file = [&](const std::filesystem::path& path, const std::string& text) {
    if (in_memory || status != error::kNone) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      WriteFreeForm(files.runtime(), "** ERROR **  PLATE FILE CANNOT BE CREATED: " + path.string());
      files.runtime().Flush();
      status = error::kOutputFileCreate;
    }
  };
  write_file(paths.names, PlateNamesText(paths));
  if (model_only) {
    // Option 2: the generated model as the plate model and keyword files; no analysis.
    const GeneratedPlateInput in = GeneratePlateInput(store, loads.load_at_origin);
    write_file(paths.model, PlateModelFileText(in));
    write_file(paths.keyword, PlateKeywordFileText(in));
    if (status != error::kNone) return;
    for (FileRole role : {FileRole::kResults, FileRole::kRuntime}) {
      WriteFreeForm(files.channel(role), "PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED: " + paths.model.string());
      WriteFreeForm(files.channel(role), "PLATE KEYWORD FILE: " + paths.keyword.string());
    }
    return;
  }
  if (status != error::kNone) return;
  ReportChannel output, step_data, log;
  if (!OpenPlateChannel(files, output, paths.output, status) || !OpenPlateChannel(files, step_data, paths.step_data, status) ||
      !OpenPlateChannel(files, log, paths.log, status)) {
    return;
  }
  output.PutLine(" FLEXIBLE PILE CAP");
  PlateReportWriter writer(output, step_data, log, files.runtime());
  FlexibleCapResult result;
  std::string message;
  CapReportWriter cap_report(files, store, false);
  SolveFlexibleCap(store, responder, work.loops, work.flags, &files.channel(FileRole::kWarningScratch),
                   loads.load_at_origin, writer, result, message, status);
  writer.Finish();
  const bool failed_output = output.failed() || step_data.failed() || log.failed();
  output.Close();
  step_data.Close();
  log.Close();
  if (status == error::kInputData) {
    WriteFreeForm(files.runtime(), "** ERROR **  " + message);
    WriteFreeForm(files.results(), "** ERROR **  " + message);
    files.runtime().Flush();
    return;
  }
  if (status == error::kSingularStiffness) {
    cap_report.SingularStiffness();
    cap_report.StatusLine(kCapStatusSingular, 0.0);
    return;
  }
  if (status != error::kNone) return;
  if (failed_output) {
    files.ReportWriteFailure(paths.output, EIO, status);
    return;
  }
  const int line = result.plate.complete ? kCapStatusCompleted : kCapStatusPartialLoad;
  if (result.plate.converged_steps > 0) {
    // TABLE L with the plate's displacement at the origin and the load reached.
    CapReport table;
    table.dofs = kCapDofs;
    table.origin_loads = result.applied_load;
    table.origin_displacements = result.origin_displacement;
    table.iterations = result.plate.iterations;
    cap_report.CapTable(table);
    write_pile_results(result.applied_load, result.origin_displacement, result.plate.load_level,
                       result.plate.iterations, line, result, status);
  }
  if (status != error::kNone) return;
  cap_report.StatusLine(line, result.plate.load_level * 100.0);
  if (!result.plate.complete) cap_report.PartialLoad(result.plate.load_level * 100.0);
  cap_report.Flush();
}

}  // namespace quarl
