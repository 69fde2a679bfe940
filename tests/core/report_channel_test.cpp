// Write failures of the report channels: /dev/full accepts the open and refuses every
// write with ENOSPC, as a full disk does.

#include "core/report_channel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include <unistd.h>

#include "core/file_set.h"

namespace quarl {
namespace {

const std::filesystem::path kFullDevice = "/dev/full";

TEST(ReportChannel, WriteToAFullDeviceIsSeenAtTheFlush) {
  ReportChannel ch;
  ASSERT_TRUE(ch.OpenFile(kFullDevice));
  ch.PutLine("a line that does not fit");
  EXPECT_FALSE(ch.failed());  // still in the stream's buffer
  ch.Flush();
  EXPECT_TRUE(ch.failed());
  EXPECT_EQ(ch.error_number(), ENOSPC);
}

TEST(ReportChannel, BufferedWriteToAFullDeviceIsSeenAtTheCloseAndKeptAfterIt) {
  ReportChannel ch;
  ASSERT_TRUE(ch.OpenFile(kFullDevice, /*buffered=*/true));
  for (int i = 0; i < 100; ++i) ch.PutLine("RESULTS LINE");
  ch.Close();
  EXPECT_FALSE(ch.is_open());
  EXPECT_TRUE(ch.failed());
  EXPECT_EQ(ch.error_number(), ENOSPC);
  EXPECT_EQ(ch.path(), kFullDevice);
}

TEST(ReportChannel, LargeWriteToAFullDeviceFailsAtTheWrite) {
  ReportChannel ch;
  ASSERT_TRUE(ch.OpenFile(kFullDevice));
  ch.PutBlock(std::string(1 << 20, 'x'));  // larger than any stream buffer
  EXPECT_TRUE(ch.failed());
  EXPECT_EQ(ch.error_number(), ENOSPC);
}

TEST(ReportChannel, ReopeningClearsTheFailure) {
  ReportChannel ch;
  ASSERT_TRUE(ch.OpenFile(kFullDevice));
  ch.PutLine("x");
  ch.Close();
  ASSERT_TRUE(ch.failed());
  ch.OpenMemory();
  EXPECT_FALSE(ch.failed());
  ch.PutLine("kept");
  EXPECT_EQ(ch.memory(), "kept\n");
}

TEST(ReportChannel, WritableFileNeverFails) {
  const auto path = std::filesystem::temp_directory_path() / ("quarl-channel-ok-" + std::to_string(::getpid()));
  ReportChannel ch;
  ASSERT_TRUE(ch.OpenFile(path, true));
  for (int i = 0; i < 1000; ++i) ch.PutLine("RESULTS LINE");
  ch.Flush();
  ch.Close();
  EXPECT_FALSE(ch.failed());
  std::filesystem::remove(path);
}

TEST(FileSetWrites, FailedReportSetsTheOutputFileStatusAndNamesFileAndReason) {
  FileSet files;
  files.runtime().OpenMemory();
  ASSERT_TRUE(files.results().OpenFile(kFullDevice));
  files.results().PutLine("TABLE L");
  files.results().Close();
  ErrorCode status = 0;
  EXPECT_TRUE(files.CheckWrites(status));
  EXPECT_EQ(status, error::kOutputFileCreate);
  EXPECT_EQ(files.runtime().memory(), " OUTPUT FILE CANNOT BE WRITTEN: /dev/full: No space left on device\n");
  // Told once, however often the files are checked; the status stays.
  status = 0;
  EXPECT_TRUE(files.CheckWrites(status));
  EXPECT_EQ(status, error::kOutputFileCreate);
  EXPECT_EQ(files.runtime().memory(), " OUTPUT FILE CANNOT BE WRITTEN: /dev/full: No space left on device\n");
}

TEST(FileSetWrites, ErrorOfTheAnalysisIsKeptAndAStopIsReplaced) {
  for (const auto& [before, after] : {std::pair{error::kStopped, error::kOutputFileCreate},
                                      std::pair{error::kSingularStiffness, error::kSingularStiffness},
                                      std::pair{error::kInputData, error::kInputData}}) {
    FileSet files;
    files.runtime().OpenMemory();
    ASSERT_TRUE(files.summary().OpenFile(kFullDevice));
    files.summary().PutLine("SUMMARY");
    files.summary().Close();
    ErrorCode status = before;
    files.CheckWrites(status);
    EXPECT_EQ(status, after) << before;
  }
}

TEST(FileSetWrites, FailedRuntimeFileIsToldOnTheStandardErrorStream) {
  FileSet files;
  ASSERT_TRUE(files.runtime().OpenFile(kFullDevice));
  files.runtime().PutLine("     ANALYSIS COMPLETED");
  files.runtime().Close();
  ::testing::internal::CaptureStderr();
  ErrorCode status = 0;
  files.CheckWrites(status);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, error::kOutputFileCreate);
  EXPECT_EQ(err, "quarl engine: OUTPUT FILE CANNOT BE WRITTEN: /dev/full: No space left on device\n");
}

TEST(FileSetWrites, NoFailureChangesNothing) {
  FileSet files;
  files.OpenAllInMemory();
  files.results().PutLine("x");
  ErrorCode status = 0;
  EXPECT_FALSE(files.CheckWrites(status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(files.runtime().memory(), "");
}

}  // namespace
}  // namespace quarl
