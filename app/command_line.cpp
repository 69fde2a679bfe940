#include "app/command_line.h"

#include <algorithm>

namespace quarl::app {

namespace {

constexpr std::string_view kOutOption = "--out";
constexpr std::string_view kOutPrefix = "--out=";

bool IsAnyOf(std::string_view word, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), word) != names.end();
}

CommandLineParse Failure(std::string message) { return CommandLineParse{std::nullopt, std::move(message)}; }

CommandLineParse Only(CommandAction action) {
  CommandLine command;
  command.action = action;
  return CommandLineParse{command, {}};
}

}  // namespace

CommandLineParse ParseCommandLine(std::span<const std::string_view> args) {
  // --help and --version end the parse wherever they stand, but not after "--", where
  // every word is a file name.
  const auto options_end = std::find(args.begin(), args.end(), std::string_view("--"));
  if (std::any_of(args.begin(), options_end, [](std::string_view w) { return IsAnyOf(w, {"--help", "-h"}); })) {
    return Only(CommandAction::kHelp);
  }
  if (std::any_of(args.begin(), options_end, [](std::string_view w) { return w == "--version"; })) {
    return Only(CommandAction::kVersion);
  }

  if (args.empty()) return Failure("missing command (expected 'run')");
  if (args.front().starts_with("-")) return Failure(std::string("unknown option '") + std::string(args.front()) + "'");
  if (args.front() == "plot") {
    PlotParse plot = ParsePlotRequest(args.subspan(1));
    if (!plot.request) return Failure("plot: " + plot.error);
    CommandLine command;
    command.action = CommandAction::kPlot;
    command.plot = std::move(*plot.request);
    return CommandLineParse{command, {}};
  }
  if (args.front() != "run") return Failure(std::string("unknown command '") + std::string(args.front()) + "' (expected 'run' or 'plot')");

  CommandLine command;
  bool have_input = false;
  bool only_names = false;  // after "--"
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view word = args[i];
    if (!only_names && word == "--") {
      only_names = true;
    } else if (!only_names && word == kOutOption) {
      if (command.out_dir) return Failure("--out given more than once");
      if (i + 1 >= args.size() || args[i + 1].empty()) return Failure("--out needs a folder");
      command.out_dir = std::filesystem::path(args[++i]);
    } else if (!only_names && word.starts_with(kOutPrefix)) {
      if (command.out_dir) return Failure("--out given more than once");
      if (word.size() == kOutPrefix.size()) return Failure("--out needs a folder");
      command.out_dir = std::filesystem::path(word.substr(kOutPrefix.size()));
    } else if (!only_names && word == "--keep-scratch") {
      command.keep_scratch = true;
    } else if (!only_names && word == "--no-json") {
      command.results_data = false;
    } else if (!only_names && word.starts_with("-") && word.size() > 1) {
      return Failure(std::string("unknown option '") + std::string(word) + "'");
    } else {
      if (have_input) return Failure(std::string("more than one input file ('") + command.input.string() + "', '" + std::string(word) + "')");
      if (word.empty()) return Failure("the input file name is empty");
      command.input = std::filesystem::path(word);
      have_input = true;
    }
  }
  if (!have_input) return Failure("missing input file");
  return CommandLineParse{command, {}};
}

std::string UsageText() {
  return "Usage: quarl run INPUT [--out DIR] [--keep-scratch]\n"
         "       quarl plot RESULTS.json [--case N] [--combination N] [--group G] [--out DIR]\n"
         "                               [--format png|svg|pdf]\n"
         "       quarl --help | --version\n"
         "\n"
         "Analyses the pile group described by the input data file INPUT and writes the\n"
         "reports INPUT's name with the extensions .echo .results .summary .plot .runtime\n"
         ".status .graphics .axial and .curves, the results data file .json, and the\n"
         "run-control file Names.dat, into DIR.\n"
         "A moment-curvature listing INPUT's name + .mcl beside INPUT is read if present.\n"
         "\n"
         "Options:\n"
         "  --out DIR       folder for the reports (created if needed; default: INPUT's folder)\n"
         "  --keep-scratch  keep the scratch and trace files of the run in\n"
         "                  DIR/.quarl-scratch-<name>-<process id> instead of removing them\n"
         "  --no-json       do not write the results data file INPUT's name + .json\n"
         "  --help          show this text and exit\n"
         "  --version       show the version and exit\n"
         "\n"
         "Ctrl-C asks the engine to stop after its current step; a second Ctrl-C aborts.\n"
         "Exit status: the engine's status (0 analysis completed, 4 stopped by the user,\n"
         "others an analysis error); 2 for a usage error or a run refused before it started.\n"
         "\n"
         "quarl plot draws, from the .json of a run, deflection, moment, shear and soil\n"
         "reaction against depth (cases overlaid), the plan of the pile layout and the\n"
         "load-settlement curves, into DIR (default: beside RESULTS.json); --case,\n"
         "--combination and --group choose what is drawn.\n";
}

std::string VersionLine() { return std::string("quarl ") + QUARL_VERSION_TEXT; }

}  // namespace quarl::app
