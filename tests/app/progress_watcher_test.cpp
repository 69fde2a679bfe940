#include "app/progress_watcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/app/app_test_folder.h"

namespace quarl::app {
namespace {

struct ProgressTextCase {
  std::string name;
  std::string contents;
  std::string text;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ProgressTextCase& c, std::ostream* os) { *os << c.name; }

class ProgressTextTest : public ::testing::TestWithParam<ProgressTextCase> {};

TEST_P(ProgressTextTest, TakesTheFirstLineWithoutItsBlanks) {
  EXPECT_EQ(ProgressText(GetParam().contents), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ProgressTextTest,
    ::testing::Values(ProgressTextCase{"FreeFormLine", " - ANALYSIS STARTED\n", "- ANALYSIS STARTED"},
                      ProgressTextCase{"FollowedByEmptyLines", " - ANALYSIS FOR LOAD CASE   1/  3 STARTED\n\n\n",
                                       "- ANALYSIS FOR LOAD CASE   1/  3 STARTED"},
                      ProgressTextCase{"BlankLinesFirst", "\n   \n - STEP  \r\n", "- STEP"},
                      ProgressTextCase{"NoNewline", " - STEP", "- STEP"},
                      ProgressTextCase{"Empty", "", ""},
                      ProgressTextCase{"OnlyBlanks", "  \n\n", ""}),
    [](const ::testing::TestParamInfo<ProgressTextCase>& info) { return info.param.name; });

TEST(ProgressDisplayTest, PlainOutputPrintsEachNewTextOnce) {
  ProgressDisplay display(/*terminal=*/false);
  EXPECT_EQ(display.Show(" - ANALYSIS STARTED\n"), "- ANALYSIS STARTED\n");
  EXPECT_EQ(display.Show(" - ANALYSIS STARTED\n"), "");
  EXPECT_EQ(display.Show(""), "");  // caught while the engine rewrites the file
  EXPECT_EQ(display.Show(" - ANALYSIS FOR LOAD CASE   1/  1 STARTED\n\n\n"), "- ANALYSIS FOR LOAD CASE   1/  1 STARTED\n");
  EXPECT_EQ(display.Finish(), "");
}

TEST(ProgressDisplayTest, TerminalRewritesOneLine) {
  ProgressDisplay display(/*terminal=*/true);
  EXPECT_EQ(display.Finish(), "");  // nothing on screen yet
  EXPECT_EQ(display.Show(" - A\n"), "\r- A\x1b[K");
  EXPECT_EQ(display.Show(" - A\n"), "");
  EXPECT_EQ(display.Show(" - B\n"), "\r- B\x1b[K");
  EXPECT_EQ(display.Finish(), "\n");
  EXPECT_EQ(display.Finish(), "");
}

TEST(ProgressDisplayTest, TerminalLineIsCutToTheWidth) {
  ProgressDisplay display(/*terminal=*/true, /*columns=*/6);
  EXPECT_EQ(display.Show(" - ANALYSIS STARTED\n"), "\r- ANA\x1b[K");
}

TEST(ProgressWatcherTest, StopShowsTheLastReading) {
  testing::TestFolder folder;
  const auto progress = folder.Write("case.progress", " - ANALYSIS FOR LOAD CASE   2/  2 FINISHED\n\n\n");
  std::ostringstream out;
  ProgressWatcher watcher(progress, out, /*terminal=*/false, 0);
  watcher.Stop();
  EXPECT_EQ(out.str(), "- ANALYSIS FOR LOAD CASE   2/  2 FINISHED\n");
}

TEST(ProgressWatcherTest, MissingFileShowsNothing) {
  testing::TestFolder folder;
  std::ostringstream out;
  {
    ProgressWatcher watcher(folder.path() / "none.progress", out, /*terminal=*/true, 80);
  }
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace quarl::app
