// The quarl program with the real engine, as a user runs it: how a run that did not
// solve every case ends, where a bad input is reported, and runs that share a report
// folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/app/app_test_folder.h"

namespace quarl::app {
namespace {

namespace fs = std::filesystem;
using testing::ReadText;
using testing::TestFolder;

struct ProgramRun {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs the built program with `arguments`; stderr goes through a file of its own.
ProgramRun RunQuarl(const std::string& arguments, const fs::path& err_file) {
  const std::string command =
      std::string("'") + QUARL_BINARY_DIR + "/quarl' " + arguments + " 2>'" + err_file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}, {}};
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadText(err_file)};
}

std::string Example(const std::string& name) { return ReadText(fs::path(QUARL_SOURCE_DIR) / "examples" / name); }

// The example with one line replaced (the line must be there).
std::string Edited(std::string text, const std::string& line, const std::string& replacement) {
  const std::size_t at = text.find(line);
  if (at == std::string::npos) return {};
  return text.replace(at, line.size(), replacement);
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(FrontEndProgramOutcomeTest, CaseThatDoesNotConvergeIsNamedAndFails) {
  TestFolder folder;
  // Two iterations of each pile solution are too few for this load.
  const std::string text = Edited(Example("four_pile_clay.inp"), "\n0 0 0 1 0 100 100", "\n0 0 0 1 0 100 2");
  ASSERT_FALSE(text.empty());
  const fs::path input = folder.Write("case.inp", text);
  const ProgramRun run = RunQuarl("run " + Quoted(input), folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, kExitIncomplete) << run.out << run.err;
  EXPECT_TRUE(run.out.starts_with(
      "quarl: the analysis ran to its end, but not every load case and combination was solved:\n"
      "  load case 1 (SERVICE LOAD, DEAD PLUS LIVE WITH WIND): "))
      << run.out;
  EXPECT_EQ(run.out.find("ANALYSIS COMPLETED"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Status file: " + (folder.path() / "case.status").string()), std::string::npos);
}

struct LocatedCase {
  std::string name;
  std::string line;         // a line of four_pile_clay.inp
  std::string replacement;  // what replaces it
  int exit_code;
  std::string err_regex;    // what stderr must match, with INPUT for the input's path
};

void PrintTo(const LocatedCase& c, std::ostream* os) { *os << c.name; }

class FrontEndLocatedErrorTest : public ::testing::TestWithParam<LocatedCase> {};

TEST_P(FrontEndLocatedErrorTest, GoesToStandardErrorAsFileLineMessage) {
  const LocatedCase& c = GetParam();
  TestFolder folder;
  const std::string text = Edited(Example("four_pile_clay.inp"), c.line, c.replacement);
  ASSERT_FALSE(text.empty());
  const fs::path input = folder.Write("case.inp", text);
  const ProgramRun run = RunQuarl("run " + Quoted(input), folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
  std::string pattern = c.err_regex;
  pattern.replace(pattern.find("INPUT"), 5, std::regex_replace(input.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
  EXPECT_TRUE(std::regex_search(run.err, std::regex(pattern))) << run.err;
  EXPECT_NE(run.out.find("* ERROR IN ANALYSIS *"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FrontEndLocatedErrorTest,
    ::testing::Values(
        LocatedCase{"TextForAnInteger", "\n1 3 0 0 0", "\nx 3 0 0 0", 43,
                    R"((^|\n)INPUT:4: error: expected AN INTEGER FOR units_system, found "x" \(section CONTROL OPTIONS, record CONTROL RECORD \(21 INTEGERS\)\)\n)"},
        // 90 ft piles in a profile that ends at 80 ft: the message says by how much.
        LocatedCase{"PileBelowTheDeepestLayer", "\n60 60. 1", "\n90 90. 1", 43,
                    R"((^|\n)INPUT:26: error: expected THE PILE OF PILE GROUP 1 TO END ABOVE THE BOTTOM OF THE DEEPEST SOIL LAYER \(X = 80\.000 FT\), found ITS TIP AT X = 90\.000 FT, 10\.000 FT BELOW THE DEEPEST LAYER)"}),
    [](const ::testing::TestParamInfo<LocatedCase>& info) { return info.param.name; });

// A flexible cap on the engineer's own plate: the bundled plate model of the bundled
// flexible-cap example, then a plate model with the wrong number of piles.
TEST(FrontEndProgramPlateModelTest, RunsTheBundledPlateModel) {
  TestFolder folder;
  const fs::path input = folder.Write("cap.inp", Example("flexible_cap_four_piles.inp"));
  const fs::path model = fs::path(QUARL_SOURCE_DIR) / "examples" / "flexible_cap_four_piles.pmd";
  const std::string before = ReadText(model);
  const ProgramRun run =
      RunQuarl("run " + Quoted(input) + " --plate-model " + Quoted(model) + " --out " + Quoted(folder.path() / "out"),
               folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string out = ReadText(folder.path() / "out" / "cap_case1_plate.out");
  EXPECT_TRUE(out.starts_with(" FOUR PILES UNDER A 10 FT SQUARE CAP")) << out.substr(0, 200);
  EXPECT_NE(out.find("\n NODAL LOADS\n       9  0.000000E+00  0.000000E+00  0.200000E+05"), std::string::npos);
  EXPECT_NE(out.find("   STEP =    2   TIME =    1.0000\n"), std::string::npos);
  EXPECT_EQ(ReadText(model), before);
}

TEST(FrontEndProgramPlateModelTest, APlateModelErrorIsAFileLineMessage) {
  TestFolder folder;
  const fs::path input = folder.Write("cap.inp", Example("flexible_cap_four_piles.inp"));
  std::string text = ReadText(fs::path(QUARL_SOURCE_DIR) / "examples" / "flexible_cap_four_piles.pmd");
  text = Edited(text, "       4       1\n", "       3       1\n");
  ASSERT_FALSE(text.empty());
  const fs::path model = folder.Write("three.pmd", text);
  const ProgramRun run = RunQuarl("run " + Quoted(input) + " --plate-model " + Quoted(model), folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, 43) << run.out << run.err;
  EXPECT_NE(run.err.find(model.string() + ":2: error: expected NCTSTI = 4 PILE POSITIONS"), std::string::npos) << run.err;
}

TEST(FrontEndProgramPlateModelTest, RefusesAMissingPlateModelOrTheInputItself) {
  TestFolder folder;
  const fs::path input = folder.Write("cap.inp", Example("flexible_cap_four_piles.inp"));
  ProgramRun run = RunQuarl("run " + Quoted(input) + " --plate-model " + Quoted(folder.path() / "none.pmd"),
                            folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, kExitUsage);
  EXPECT_NE(run.err.find("cannot find the plate model file"), std::string::npos) << run.err;
  run = RunQuarl("run " + Quoted(input) + " --plate-model " + Quoted(input), folder.path() / "err.txt");
  EXPECT_EQ(run.exit_code, kExitUsage);
  EXPECT_NE(run.err.find("is the input data file of the run"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(folder.path() / "cap.results"));
}

// Two runs of different inputs into one report folder, twenty times over, all at once
// in pairs: each run has its own Names.dat, progress, stop and scratch files, so both
// complete and every report they name exists.
TEST(FrontEndProgramConcurrencyTest, TwoInputsIntoOneFolderTwentyTimes) {
  TestFolder folder;
  const fs::path out = folder.path() / "reports";
  const fs::path first = folder.Write("first.inp", Example("single_pile_elastic.inp"));
  const fs::path second = folder.Write("second.inp", Example("four_pile_clay.inp"));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    auto run_a = std::async(std::launch::async, [&] {
      return RunQuarl("run " + Quoted(first) + " --out " + Quoted(out) + " --threads 1", folder.path() / "err-a.txt");
    });
    auto run_b = std::async(std::launch::async, [&] {
      return RunQuarl("run " + Quoted(second) + " --out " + Quoted(out) + " --threads 1", folder.path() / "err-b.txt");
    });
    for (const ProgramRun& run : {run_a.get(), run_b.get()}) {
      ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
      ASSERT_TRUE(run.out.starts_with("ANALYSIS COMPLETED\n")) << run.out;
      const std::regex file_line("(Results|Summary) file: (.*)\n");
      int named = 0;
      for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), file_line); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(fs::exists((*it)[2].str())) << (*it)[2].str();
        ++named;
      }
      EXPECT_EQ(named, 2) << run.out;
    }
  }
  for (const auto& entry : fs::directory_iterator(out)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".quarl-run-")) << entry.path();
  }
  EXPECT_TRUE(ReadText(out / "first.status").find("ANALYSIS COMPLETED") != std::string::npos);
  EXPECT_TRUE(ReadText(out / "second.status").find("ANALYSIS COMPLETED") != std::string::npos);
}

}  // namespace
}  // namespace quarl::app
