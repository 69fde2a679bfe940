#pragma once
// The run driver: one complete analysis, from Names.dat to the termination report.

#include <filesystem>

#include "core/error_code.h"
#include "core/file_set.h"
#include "core/model_store.h"

namespace quarl {

// Reads Names.dat (in `working_dir`), opens the file set, writes the first progress
// line and checks the stop file. Status error::kNamesFile, kInputFileOpen or
// kOutputFileCreate when a file is missing or cannot be created; 4 on a stop request,
// in which case the files are closed again.
void OpenRunFiles(const std::filesystem::path& working_dir, ModelStore& store, FileSet& files,
                  ErrorCode& status);

// Runs the whole analysis described by `working_dir`/Names.dat and leaves the final
// status in `status`. Never throws.
void RunEngine(const std::filesystem::path& working_dir, ErrorCode& status);

}  // namespace quarl
