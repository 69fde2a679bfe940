#include "app/stop_request.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/app/app_test_folder.h"

namespace quarl::app {
namespace {

using testing::ReadText;
using testing::TestFolder;

TEST(StopRequestTest, WriteStopFileReplacesTheValue) {
  TestFolder folder;
  const auto stop = folder.Write("case.stop", "1\n");
  ASSERT_TRUE(WriteStopFile(stop, 0));
  EXPECT_EQ(ReadText(stop), "0\n");
}

TEST(StopRequestTest, FirstInterruptWritesOneAndHandlerIsRestoredAfterwards) {
  TestFolder folder;
  const auto stop = folder.Write("case.stop", "0\n");
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  {
    InterruptStopsRun interrupt(stop);
    EXPECT_FALSE(interrupt.stop_requested());
    ASSERT_EQ(std::raise(SIGINT), 0);  // handled on this thread before raise returns
    EXPECT_TRUE(interrupt.stop_requested());
    EXPECT_EQ(ReadText(stop), "1\n");
  }
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace quarl::app
