// The flexible cap in a whole run: the plate files beside the reports, the names file,
// and a plate path that would overwrite a file of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/file_set.h"
#include "engine/flexible_cap_entry.h"
#include "engine/run_engine.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::ReadWholeFile;
using testing::RunFolder;

std::string Example() { return ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/flexible_cap_four_piles.inp"); }

ErrorCode RunExample(const RunFolder& folder) {
  folder.Write("run.inp", Example());
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  return status;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names.dat with the results data file run.json on line 28.
void WriteNamesWithDataFile(const RunFolder& folder) {
  folder.WriteNames();
  folder.Write("Names.dat", folder.Read("Names.dat") + "run.json\n");
}

// The example with the flexible-cap option 2: the plate model files only.
std::string ModelOnlyExample() {
  std::string text = Example();
  const std::string from = "1 3 0 1 0 0 0";
  EXPECT_NE(text.find(from), std::string::npos);
  if (text.find(from) != std::string::npos) text.replace(text.find(from), from.size(), "1 3 0 2 0 0 0");
  return text;
}

TEST(FlexibleCapRun, WritesThePlateFilesBesideTheReports) {
  RunFolder folder("flexible-cap");
  folder.WriteNames();
  ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
  EXPECT_NE(folder.Read("run.status").find("ANALYSIS COMPLETED"), std::string::npos);
  const std::string results = folder.Read("run.results");
  EXPECT_NE(results.find("* TABLE I *   COMPUTATION ON INDIVIDUAL PILE"), std::string::npos);
  EXPECT_NE(results.find("* TABLE L *   COMPUTATION ON PILE CAP"), std::string::npos);
  EXPECT_NE(results.find("* PILE TOP DISPLACEMENTS AND REACTIONS *"), std::string::npos);

  const std::string out = folder.Read("run_case1_plate.out");
  EXPECT_NE(out.find("\n MAXIMUM FRONTWIDTH ENCOUNTERED =   96\n"), std::string::npos);
  EXPECT_NE(out.find("   STEP =    1   TIME =    1.0000\n"), std::string::npos);
  EXPECT_NE(out.find("MAXIMUM STRESSES"), std::string::npos);
  const std::string steps = folder.Read("run_case1_plate.stp");
  EXPECT_EQ(steps.rfind("STEP_DATA\n14\nUX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ\n", 0), 0u);
  EXPECT_TRUE(EndsWith(steps, "END_STEP_DATA\n"));
  // 5 x 5 elements: (2 5 + 1) 6 + 5 (5 + 1) = 96 nodes, each a line of 5 + 14 x 12 characters.
  const std::size_t first = steps.find("STEP       1\n");
  ASSERT_NE(first, std::string::npos);
  std::istringstream lines(steps.substr(first));
  std::string line;
  std::getline(lines, line);
  int nodes = 0;
  while (std::getline(lines, line) && line != "END_STEP_DATA") {
    EXPECT_EQ(line.size(), 5u + 14u * 12u) << line;
    ++nodes;
  }
  EXPECT_EQ(nodes, 96);
  EXPECT_NE(folder.Read("run_case1_plate.log").find("STEP     1   TCUR   =    1.0000  DT =     1.0000"),
            std::string::npos);

  std::istringstream names(folder.Read("run_case1_gslab.dat"));
  int count = 0;
  const char* kTails[] = {"run_case1_plate.key", "run_case1_plate.mdl", "run_case1_plate.out",
                          "run_case1_plate.stp", "run_case1_plate.log"};
  while (std::getline(names, line)) {
    ASSERT_LT(count, 5);
    EXPECT_EQ(line.size(), 75u);
    const std::string path = line.substr(0, line.find_last_not_of(' ') + 1);
    if (path.size() < 75) EXPECT_TRUE(EndsWith(path, kTails[count])) << path;
    ++count;
  }
  EXPECT_EQ(count, 5);
}

// The plate covers the cap as given, 10 by 10 ft, not the wider cap the passive
// resistance of an embedded cap would use (its diagonal).
TEST(FlexibleCapRun, ThePlateCoversTheCapAsGiven) {
  RunFolder folder("flexible-cap-extent");
  WriteNamesWithDataFile(folder);
  ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
  const auto doc = nlohmann::json::parse(folder.Read("run.json"), nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  const auto& nodes = doc["load_cases"][0]["plate"]["mesh"]["nodes"];
  for (const char* axis : {"x", "y"}) {
    const std::vector<double> v = nodes[axis].get<std::vector<double>>();
    ASSERT_EQ(v.size(), 96u) << axis;
    EXPECT_DOUBLE_EQ(*std::min_element(v.begin(), v.end()), -60.0) << axis;
    EXPECT_DOUBLE_EQ(*std::max_element(v.begin(), v.end()), 60.0) << axis;
  }
  EXPECT_DOUBLE_EQ(doc["run"]["cap"]["width_z"].get<double>(), 10.0);
}

TEST(FlexibleCapRun, RefusesAPlatePathThatNamesAFileOfTheRun) {
  RunFolder folder("flexible-cap-clash");
  folder.WriteNames();
  folder.ReplaceNamesLine(8, "run_case1_plate.out");  // the summary file
  folder.Write("run_case1_plate.out", "");
  EXPECT_EQ(RunExample(folder), error::kOutputFileCreate);
  EXPECT_NE(folder.Read("run.runtime").find("WOULD OVERWRITE A FILE OF THE RUN (NAMES.DAT LINE 8)"), std::string::npos);
}

TEST(FlexibleCapRun, OptionTwoWritesTheModelFilesOnly) {
  RunFolder folder("flexible-cap-model");
  folder.WriteNames();
  std::string text = Example();
  const std::string from = "1 3 0 1 0 0 0";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "1 3 0 2 0 0 0");
  folder.Write("run.inp", text);
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  ASSERT_EQ(status, 0) << folder.Read("run.runtime");
  const std::string model = folder.Read("run_case1_plate.mdl");
  // 5 x 5 elements, 96 nodes, the cap load alone (no twist), four piles.
  EXPECT_EQ(model.rfind(" TEST OF QUARL5_FC\n"
                        "      96      25       1       8       2       0       0       0       0       0"
                        "       1       0       0       0       4       1\n",
                        0),
            0u);
  EXPECT_TRUE(EndsWith(folder.Read("run_case1_plate.key"), " END_TIME_STEPPING_DATA\n END_DATA\n"));
  const std::string results = folder.Read("run.results");
  EXPECT_NE(results.find("PLATE MODEL OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED"), std::string::npos);
  EXPECT_EQ(results.find("* TABLE L *"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "run_case1_plate.out"));
}

// Option 2 analyses nothing: the engine's final lines say that the plate models were
// written (not "ANALYSIS COMPLETED"), its status stays 0, and the results data file lists
// the case as not analysed with the paths of its files.
TEST(FlexibleCapRun, OptionTwoEndsWithThePlateModelLines) {
  RunFolder folder("flexible-cap-model-end");
  WriteNamesWithDataFile(folder);
  folder.Write("run.inp", ModelOnlyExample());
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  ASSERT_EQ(status, 0) << folder.Read("run.runtime");
  const std::string runtime = folder.Read("run.runtime");
  EXPECT_NE(runtime.find("\n     \n"
                         "     PLATE MODELS OF THE FLEXIBLE CAP WRITTEN,\n"
                         "     NOT ANALYSED\n"
                         "     (THE RUNTIME FILE SAYS WHERE, ABOVE)\n"
                         "     Execution Time    :"),
            std::string::npos)
      << runtime;
  EXPECT_EQ(runtime.find("ANALYSIS COMPLETED"), std::string::npos);

  const auto doc = nlohmann::json::parse(folder.Read("run.json"), nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  EXPECT_EQ(doc["schema_version"], 3);
  EXPECT_EQ(doc["status"]["code"], 0);
  EXPECT_FALSE(doc["status"]["completed"]);
  EXPECT_TRUE(doc["status"]["plate_models_only"]);
  ASSERT_EQ(doc["load_cases"].size(), 1u);
  const auto& c = doc["load_cases"][0];
  EXPECT_FALSE(c["skipped"]);
  EXPECT_FALSE(c["analysed"]);
  EXPECT_FALSE(c.contains("piles"));
  EXPECT_EQ(c["plate"]["status"], "model_written");
  EXPECT_TRUE(EndsWith(c["plate"]["files"]["model"].get<std::string>(), "run_case1_plate.mdl"));
  EXPECT_TRUE(EndsWith(c["plate"]["files"]["keyword"].get<std::string>(), "run_case1_plate.key"));
}

// The plate of an analysed flexible cap in the results data file: the whole mesh, one
// value per node of every nodal array, the piles located in the plate, and the pile
// forces on the cap balancing the load the case reached.
TEST(FlexibleCapRun, ResultsDataFileHoldsThePlate) {
  RunFolder folder("flexible-cap-json");
  WriteNamesWithDataFile(folder);
  ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
  const auto doc = nlohmann::json::parse(folder.Read("run.json"), nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  ASSERT_EQ(doc["load_cases"].size(), 1u);
  const auto& c = doc["load_cases"][0];
  EXPECT_TRUE(c["analysed"]);
  ASSERT_TRUE(c["plate"].is_object());
  const auto& plate = c["plate"];
  EXPECT_EQ(plate["status"], "analysed");
  EXPECT_TRUE(plate["completed"]);
  EXPECT_EQ(plate["load_level"], 1.0);
  EXPECT_EQ(plate["units"]["w"], "IN");
  EXPECT_EQ(plate["units"]["moment_x"], "LBS-IN/IN");
  EXPECT_EQ(plate["mesh"]["nodes_per_element"], 8);
  EXPECT_EQ(plate["mesh"]["elements"].size(), 25u);
  EXPECT_EQ(plate["mesh"]["nodes"]["x"].size(), 96u);
  for (const char* key : {"u", "v", "w", "bx", "by", "rz"}) EXPECT_EQ(plate["displacements"][key].size(), 96u) << key;
  for (const char* key : {"sigma_xx", "moment_x", "shear_yz"}) {
    EXPECT_EQ(plate["nodal_resultants"][key].size(), 96u) << key;
    EXPECT_EQ(plate["gauss_resultants"][key].size(), 25u * 4u) << key;
  }
  EXPECT_TRUE(EndsWith(plate["files"]["output"].get<std::string>(), "run_case1_plate.out"));
  // The plate's x and y are the group's Y and Z.
  EXPECT_EQ(plate["mesh"]["nodes"]["group_y"], plate["mesh"]["nodes"]["x"]);
  EXPECT_EQ(plate["mesh"]["nodes"]["group_z"], plate["mesh"]["nodes"]["y"]);

  ASSERT_EQ(plate["piles"].size(), 4u);
  std::array<double, 3> sum{};
  for (const auto& pile : plate["piles"]) {
    EXPECT_TRUE(pile["located"]);
    for (std::size_t a = 0; a < 3; ++a) sum[a] += pile["head_force"][a].get<double>();
  }
  // The English units without the kips option: the cap load is in LBS as the head forces.
  const auto& load = c["cap"]["load"];
  for (std::size_t a = 0; a < 3; ++a) {
    const double p = load[a].get<double>();
    EXPECT_NEAR(sum[a], -p, 1e-6 * std::max(1.0, std::abs(p))) << a;
  }
}

TEST(FlexibleCapRun, NamesFileCutsLongPathsTo75Characters) {
  PlatePaths p;
  p.keyword = std::string(80, 'k');
  p.model = "m";
  const std::string text = PlateNamesText(p);
  EXPECT_EQ(text.substr(0, 76), std::string(75, 'k') + "\n");
  EXPECT_EQ(text.substr(76, 76), "m" + std::string(74, ' ') + "\n");
  EXPECT_EQ(text.size(), 5u * 76u);
}

}  // namespace
}  // namespace quarl
