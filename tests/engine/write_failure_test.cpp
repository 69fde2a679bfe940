// A report that cannot be written (a full disk) ends the run with the output-file
// status and a message naming the file and the system's reason, and the run never
// says it completed. /dev/full stands for the full disk: it opens, and refuses every
// write with ENOSPC.

#include <gtest/gtest.h>

#include <string>

#include "core/error_code.h"
#include "engine/run_engine.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::ReadWholeFile;
using testing::RunFolder;

constexpr std::string_view kFullDevice = "/dev/full";
constexpr std::string_view kMessage = "OUTPUT FILE CANNOT BE WRITTEN: /dev/full: No space left on device";

struct FullFileCase {
  std::string name;
  int names_line;  // the Names.dat line pointed at /dev/full
};

class WriteFailure : public ::testing::TestWithParam<FullFileCase> {};

TEST_P(WriteFailure, EndsWithTheOutputFileStatusAndNamesTheFile) {
  const FullFileCase& c = GetParam();
  RunFolder folder("full-" + c.name);
  folder.WriteNames();
  folder.Write("run.inp", ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/four_pile_clay.inp"));
  folder.ReplaceNamesLine(c.names_line, kFullDevice);
  ::testing::internal::CaptureStderr();
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, error::kOutputFileCreate);
  const std::string runtime = folder.Read("run.runtime");
  EXPECT_EQ(runtime.find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_NE(runtime.find("     OUTPUT FILE CANNOT BE CREATED OR WRITTEN\n"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find(kMessage), std::string::npos) << runtime;
  EXPECT_EQ(err, "");  // the runtime file carries the message
}

INSTANTIATE_TEST_SUITE_P(
    Reports, WriteFailure,
    ::testing::Values(FullFileCase{"echo", 6}, FullFileCase{"results", 7}, FullFileCase{"summary", 8},
                      FullFileCase{"status", 11}, FullFileCase{"graphics", 12},
                      FullFileCase{"axial", 14}, FullFileCase{"envelope_scratch", 17},
                      FullFileCase{"summary_scratch", 26}),
    [](const auto& info) { return info.param.name; });

TEST(WriteFailure, FullRuntimeFileIsToldOnTheStandardErrorStream) {
  RunFolder folder("full-runtime");
  folder.WriteNames();
  folder.Write("run.inp", ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/four_pile_clay.inp"));
  folder.ReplaceNamesLine(10, kFullDevice);
  ::testing::internal::CaptureStderr();
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, error::kOutputFileCreate);
  EXPECT_NE(err.find(std::string("quarl engine: ") + std::string(kMessage) + "\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace quarl
