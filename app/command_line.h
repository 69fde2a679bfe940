#pragma once
// The command line of the quarl front end:
//
//   quarl run INPUT [--out DIR] [--keep-scratch] [--no-json]
//   quarl plot RESULTS.json [--case N] [--combination N] [--group G] [--out DIR] [--format png|svg|pdf]
//   quarl --help
//   quarl --version
//
// Parsing only looks at the words; whether INPUT exists is checked when the run starts.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/plot_command.h"

namespace quarl::app {

// Exit code for a usage error and for a run the front end refuses before the engine is
// called (missing input, names that clash, paths too long for Names.dat, ...).
inline constexpr int kExitUsage = 2;

enum class CommandAction { kRun, kPlot, kHelp, kVersion };

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::filesystem::path input;                   // the input data file (kRun only)
  std::optional<std::filesystem::path> out_dir;  // --out DIR; absent: the folder of INPUT
  bool keep_scratch = false;                     // --keep-scratch
  bool results_data = true;                      // false with --no-json: no <stem>.json
  PlotRequest plot;                              // kPlot only
};

struct CommandLineParse {
  std::optional<CommandLine> command;  // set when the words form a valid command
  std::string error;                   // what is wrong otherwise (one line, no prefix)
};

// `args` are the words after the program name. --help and --version are recognised
// anywhere on the line and win over everything else (--help first).
CommandLineParse ParseCommandLine(std::span<const std::string_view> args);

// The help text printed by `quarl --help`; ends with a newline.
std::string UsageText();

// "quarl " followed by the version text, without a newline.
std::string VersionLine();

}  // namespace quarl::app
