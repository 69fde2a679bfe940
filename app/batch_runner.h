#pragma once
// `quarl batch`: many analyses, one `quarl run` process per input.
//
//   quarl batch INPUTS... --out DIR [-j N] [--force] [--plate-model FILE]
//   quarl batch INPUTS... --out DIR --slurm [--partition P] [--time T] [--mem M] [-j N] [--force]
//               [--plate-model FILE]
//   quarl batch --collect DIR
//   quarl batch --task K DIR
//
// INPUTS are input data files or folders (a sweep's folder, or any folder of .inp
// files). The first form runs every input as `quarl run INPUT --out DIR/<name>
// --threads 1` in a process of its own (adding `--plate-model FILE` when the batch is
// given one, or when the input comes from a sweep made with one: the batch's own wins),
// N at a time (default: every core), shows the runs done, failed and left, and writes
// the summary (app/batch_summary.h) when the last one has ended. A run that fails does not stop the others. Ctrl-C (or SIGTERM) starts no
// further run and asks the runs under way to stop after their current step; a second
// one makes them end at once. Runs found complete in DIR are skipped (--force runs them
// again).
//
// With --slurm nothing runs: the plan, the job-array script DIR/batch.slurm (one task
// per run not yet complete; -j N limits the tasks running at a time) and the manifest
// DIR/manifest.txt (one command line per task, for GNU parallel) are written.
// `--task K DIR` runs task K of DIR's plan (what each array task and manifest line does),
// and `--collect DIR` writes the summary of DIR.
//
// Processes are started from argument lists (posix_spawn), never through a shell; file
// names and values from the user never become shell text except inside single quotes in
// the script and manifest.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_plan.h"

namespace quarl::app {

// Exit statuses of `quarl batch` (a run's own status is in the summary):
//   0 every run completed; 5 every run ran to its end, some with pile failure warnings;
//   4 stopped by the user; 6 some run failed, did not solve every case, or did not run;
//   2 (kExitUsage) the batch was refused before any run started.

enum class BatchMode { kRun, kSlurm, kCollect, kTask };

struct BatchRequest {
  BatchMode mode = BatchMode::kRun;
  std::vector<std::filesystem::path> inputs;  // kRun, kSlurm
  std::filesystem::path out_dir;              // DIR
  int jobs = 0;                               // -j N; 0: every core (kRun), no limit (kSlurm)
  bool force = false;                         // --force: run complete runs again
  SlurmOptions slurm;                         // kSlurm
  std::optional<std::filesystem::path> plate_model;  // --plate-model FILE for every run (kRun, kSlurm)
  int task = 0;                               // kTask: 1-based
};

struct BatchParse {
  std::optional<BatchRequest> request;
  std::string error;  // one line, no prefix
};

// `args`: the words after "batch".
BatchParse ParseBatchRequest(std::span<const std::string_view> args);

// Runs the request; `program` is the quarl program each run starts (normally this one).
int RunBatch(const BatchRequest& request, const std::filesystem::path& program, std::ostream& out, std::ostream& err,
             bool err_is_terminal);

// The path of the running program (/proc/self/exe).
std::filesystem::path ThisProgram();

// The progress line: "[#####.....] 12 done, 1 failed, 7 left (2 running)", the bar
// `width` characters wide.
std::string BatchProgressLine(int done, int failed, int left, int running, int width = 30);

}  // namespace quarl::app
