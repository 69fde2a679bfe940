#include "app/front_end.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/progress_watcher.h"
#include "app/run_file_names.h"
#include "app/stop_request.h"
#include "app/termination_message.h"

namespace quarl::app {

namespace fs = std::filesystem;

namespace {

static_assert(std::string_view(QUARL_VERSION_TEXT).size() <= kNamesShortWidth,
              "the version text must fit the 12 characters of Names.dat line 1");

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

// Makes `dir` the working directory for its lifetime; the engine finds Names.dat there.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const fs::path& dir) {
    previous_ = fs::current_path(error_);
    if (!error_) fs::current_path(dir, error_);
    entered_ = !error_;
  }
  ~WorkingDirectory() {
    if (!entered_) return;
    std::error_code ignored;
    fs::current_path(previous_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  const std::error_code& error() const { return error_; }

 private:
  fs::path previous_;
  std::error_code error_;
  bool entered_ = false;
};

// The private scratch folder of a run: created here, removed with everything in it
// when the run is over unless the user keeps it.
class ScratchFolder {
 public:
  ScratchFolder(fs::path dir, bool keep, std::ostream& err) : dir_(std::move(dir)), keep_(keep), err_(err) {}
  ~ScratchFolder() {
    if (!created_ || keep_) return;
    std::error_code ec;
    fs::remove_all(dir_, ec);
    if (ec) err_ << "quarl: could not remove the scratch folder " << Quoted(dir_) << ": " << ec.message() << "\n";
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::error_code Create() {
    std::error_code ec;
    created_ = fs::create_directory(dir_, ec);
    return ec;
  }

 private:
  fs::path dir_;
  bool keep_;
  std::ostream& err_;
  bool created_ = false;
};

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool WriteWholeFile(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return !file.fail();
}

int Refuse(std::ostream& err, const std::string& reason) {
  err << "quarl: " << reason << "\n";
  return kExitUsage;
}

}  // namespace

int RunFrontEnd(std::span<const std::string_view> args, const FrontEndStreams& io, EngineEntry engine) {
  const CommandLineParse parse = ParseCommandLine(args);
  if (!parse.command) {
    io.err << "quarl: " << parse.error << "\n" << "Try 'quarl --help' for more information.\n";
    return kExitUsage;
  }
  switch (parse.command->action) {
    case CommandAction::kHelp: io.out << UsageText(); return 0;
    case CommandAction::kVersion: io.out << VersionLine() << "\n"; return 0;
    case CommandAction::kPlot: return RunPlot(parse.command->plot, io.err);
    case CommandAction::kRun: break;
  }
  return RunAnalysis(*parse.command, io, engine);
}

int RunAnalysis(const CommandLine& command, const FrontEndStreams& io, EngineEntry engine) {
  std::error_code ec;
  if (!fs::exists(command.input, ec)) return Refuse(io.err, "cannot find the input data file " + Quoted(command.input));
  if (!fs::is_regular_file(command.input, ec)) return Refuse(io.err, "the input data file " + Quoted(command.input) + " is not a file");
  if (command.out_dir && fs::exists(*command.out_dir, ec) && !fs::is_directory(*command.out_dir, ec)) {
    return Refuse(io.err, "the output folder " + Quoted(*command.out_dir) + " is not a folder");
  }

  // Everything is checked before the first file is written.
  RunFileNames names = PlanRunFiles(command.input, command.out_dir, std::to_string(::getpid()));
  if (!command.results_data) names.paths[kResultsDataLine - kFirstPathLine].clear();
  if (std::string problem = FindNamesFileProblem(names); !problem.empty()) return Refuse(io.err, problem);
  if (std::string collision = FindNameCollision(names); !collision.empty()) return Refuse(io.err, collision);

  fs::create_directories(names.run_dir, ec);
  if (ec) return Refuse(io.err, "cannot create the output folder " + Quoted(names.run_dir) + ": " + ec.message());
  ScratchFolder scratch(names.scratch_dir, command.keep_scratch, io.err);
  if (std::error_code create_error = scratch.Create()) {
    return Refuse(io.err, "cannot create the scratch folder " + Quoted(names.scratch_dir) + ": " + create_error.message());
  }
  if (!WriteWholeFile(names.names_file, FormatNamesFile(names, QUARL_VERSION_TEXT))) {
    return Refuse(io.err, "cannot write " + Quoted(names.names_file));
  }
  // A stop file left at 1 by an earlier stopped run would stop this one at once; old
  // progress and runtime files would show stale text if the engine ends before
  // rewriting them.
  const fs::path& stop_file = names.at_line(kStopLine);
  const fs::path& progress_file = names.at_line(kProgressLine);
  const fs::path& runtime_file = names.at_line(kRuntimeLine);
  if (!WriteStopFile(stop_file, 0)) return Refuse(io.err, "cannot write the stop file " + Quoted(stop_file));
  fs::remove(progress_file, ec);
  fs::remove(runtime_file, ec);

  std::int32_t status = 0;
  {
    InterruptStopsRun interrupt(stop_file);
    ProgressWatcher watcher(progress_file, io.err, io.err_is_terminal, io.terminal_columns);
    WorkingDirectory working_directory(names.run_dir);
    if (working_directory.error()) {
      return Refuse(io.err, "cannot enter the output folder " + Quoted(names.run_dir) + ": " +
                                working_directory.error().message());
    }
    status = engine(QUARL_ENGINE_KEY);
  }

  const std::vector<std::string> message = TerminationMessage(ReadWholeFile(runtime_file));
  if (message.empty()) {
    io.out << "quarl: the engine ended with status " << status << "\n";
  } else {
    for (const std::string& line : message) io.out << line << "\n";
  }
  io.out << "Results file: " << names.at_line(kResultsLine).string() << "\n"
         << "Summary file: " << names.at_line(kSummaryLine).string() << "\n";
  if (const fs::path& data = names.at_line(kResultsDataLine); !data.empty() && fs::exists(data, ec)) {
    io.out << "Results data file: " << data.string() << "\n";
  }
  // The runtime file holds the details of an error (file, line and field of bad input).
  if (status != QUARL_STATUS_COMPLETED && status != QUARL_STATUS_STOPPED) {
    io.out << "Runtime file: " << runtime_file.string() << "\n";
  }
  return status;
}

int RunFromCommandLine(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  int columns = 0;
  if (winsize size{}; terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0) columns = size.ws_col;
  const FrontEndStreams io{std::cout, std::cerr, terminal, columns};
  return RunFrontEnd(args, io);
}

}  // namespace quarl::app
