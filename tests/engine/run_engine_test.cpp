#include "engine/run_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/quarl_engine.h"
#include "engine/run_report.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::RunFolder;

// Changes the working directory for the lifetime of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

constexpr std::string_view kMinimalInput =
    "Example title\n"
    "second title line\n"
    "CONTROL RECORD\n";

TEST(Iquarl, WrongKeyReturnsOneAndTouchesNoFile) {
  RunFolder folder("wrong-key");
  folder.WriteNames();
  folder.Write("run.inp", kMinimalInput);
  const ScopedCwd cwd(folder.dir());
  EXPECT_EQ(IQUARL(QUARL_ENGINE_KEY + 1), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "run.runtime"));
  EXPECT_FALSE(std::filesystem::exists(folder / "run.progress"));
}

TEST(Iquarl, StopFileHoldingOneStopsBeforeTheInputIsRead) {
  RunFolder folder("stop-at-start");
  folder.WriteNames();
  folder.Write("run.inp", "");  // an empty input would be an input error if it were read
  folder.Write("run.stop", "1\n");
  const ScopedCwd cwd(folder.dir());
  EXPECT_EQ(IQUARL(QUARL_ENGINE_KEY), QUARL_STATUS_STOPPED);
  EXPECT_EQ(folder.Read("run.progress"), " - ANALYSIS STARTED\n");
  EXPECT_EQ(folder.Read("run.runtime"), "");  // closed before the header
}

class StopFileContents : public ::testing::TestWithParam<std::string> {};

TEST_P(StopFileContents, AnythingButOneIsIgnored) {
  RunFolder folder("stop-ignored");
  folder.WriteNames();
  folder.Write("run.inp", "");
  folder.Write("run.stop", GetParam());
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kInputData);  // the input was read, and found empty
}

INSTANTIATE_TEST_SUITE_P(Values, StopFileContents,
                         ::testing::Values("2\n", "0\n", "stop\n", "", "11\n", "-1\n"));

TEST(RunEngine, UnwritableProgressFileDoesNotStopTheRun) {
  RunFolder folder("progress-unwritable");
  folder.WriteNames("run.inp", 27, "no-such-folder/run.progress");
  folder.Write("run.inp", "");
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kInputData);
  EXPECT_NE(folder.Read("run.runtime").find("ERROR IN INPUT DATA FILE"), std::string::npos);
}

TEST(RunEngine, MissingOrShortNamesFile) {
  RunFolder folder("names");
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kNamesFile);
  folder.WriteNames("run.inp", 26);
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kNamesFile);
  EXPECT_FALSE(std::filesystem::exists(folder / "run.runtime"));
}

TEST(RunEngine, MissingInputFileIsReportedInTheRuntimeFile) {
  RunFolder folder("no-input");
  folder.WriteNames("absent.inp");
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kInputFileOpen);
  const std::string runtime = folder.Read("run.runtime");
  EXPECT_NE(runtime.find("INPUT DATA FILE CANNOT BE OPENED: " + (folder / "absent.inp").string()),
            std::string::npos);
  EXPECT_NE(runtime.find("     INPUT DATA FILE CANNOT BE OPENED\n"), std::string::npos);
}

TEST(RunEngine, OutputFileThatCannotBeCreatedIsNamed) {
  RunFolder folder("no-output");
  folder.Write("run.inp", kMinimalInput);
  folder.WriteNames();
  // Make the results file path a directory: it cannot be created as a file.
  std::filesystem::create_directories(folder / "run.results");
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kOutputFileCreate);
  EXPECT_NE(folder.Read("run.runtime").find("OUTPUT FILE CANNOT BE CREATED: " +
                                            (folder / "run.results").string()),
            std::string::npos);
}

TEST(RunEngine, EveryReportStartsWithTheRunHeader) {
  RunFolder folder("header");
  folder.WriteNames();
  folder.Write("run.inp", kMinimalInput);
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  const std::string rule = "     " + std::string(73, '=') + "\n";
  for (const char* name : {"run.results", "run.echo", "run.graphics", "run.summary"}) {
    const std::string text = folder.Read(name);
    EXPECT_EQ(text.substr(0, rule.size()), rule) << name;
    EXPECT_NE(text.find("  QUARL for " + PlatformName() + ", Version 0.1.0-test  "), std::string::npos)
        << name;
  }
  const std::string results = folder.Read("run.results");
  EXPECT_NE(results.find("     Path to file locations      : " + folder.dir().string() + "/\n"),
            std::string::npos);
  EXPECT_NE(results.find("     Name of input data file     : run.inp\n"), std::string::npos);
  EXPECT_NE(results.find("Time and Date of Analysis"), std::string::npos);
  const std::string runtime = folder.Read("run.runtime");
  const std::string program_line = "\n            QUARL for " + PlatformName() + ", Version ";
  EXPECT_EQ(runtime.substr(0, program_line.size()), program_line);
  EXPECT_NE(runtime.find("     READING * TITLE AND VERSION\n"), std::string::npos);
}

}  // namespace
}  // namespace quarl
