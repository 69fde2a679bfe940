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
    if (path.size() < 75) {
      EXPECT_TRUE(EndsWith(path, kTails[count])) << path;
    }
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

namespace quarl {
namespace {

std::string OptionTwo() {
  std::string text = Example();
  const std::string from = "1 3 0 1 0 0 0";
  text.replace(text.find(from), from.size(), "1 3 0 2 0 0 0");
  return text;
}

// Names.dat with line 30 naming a plate model file (no results data file, no thread count).
void NamePlateModel(const RunFolder& folder, const std::string& path) {
  folder.Write("Names.dat", folder.Read("Names.dat") + "\n\n" + path + "\n");
}

// The results file from the computation results on (the header carries the date).
std::string Computation(const std::string& results) {
  const std::size_t at = results.find("*****     COMPUTATION RESULTS     *****");
  return at == std::string::npos ? std::string() : results.substr(at);
}

TEST(FlexibleCapPlateModelFile, OptionTwoModelGivesTheGeneratedPlatesAnswer) {
  RunFolder generated("plate-generated");
  generated.WriteNames();
  ASSERT_EQ(RunExample(generated), 0) << generated.Read("run.runtime");

  RunFolder written("plate-written");
  written.WriteNames();
  written.Write("run.inp", OptionTwo());
  ErrorCode status = 0;
  RunEngine(written.dir(), status);
  ASSERT_EQ(status, 0) << written.Read("run.runtime");
  const std::string pmd = written.Read("run_case1_plate.pmd");
  ASSERT_FALSE(pmd.empty());
  EXPECT_EQ(pmd.rfind(" FLEXIBLE PILE CAP\n", 0), 0u);
  EXPECT_NE(written.Read("run.results").find("PLATE MODEL FILE FOR --plate-model (WITHOUT THE CASE LOAD): "),
            std::string::npos);
  // 96 nodes, 25 elements, 1 material, 8 nodes, 2 x 2 points, no loads (the case load is
  // added when the file is run), 4 piles acting.
  EXPECT_EQ(pmd.substr(pmd.find('\n') + 1, 129),
            "      96      25       1       8       2       0       0       0       0       0       0       0"
            "       0       0       4       1\n");

  RunFolder from_file("plate-from-file");
  from_file.WriteNames();
  from_file.Write("model.pmd", pmd);
  NamePlateModel(from_file, (from_file.dir() / "model.pmd").string());
  ASSERT_EQ(RunExample(from_file), 0) << from_file.Read("run.runtime");
  EXPECT_EQ(from_file.Read("model.pmd"), pmd);  // only read

  // The same plate displacements and stresses at every node, the same pile results.
  EXPECT_EQ(from_file.Read("run_case1_plate.stp"), generated.Read("run_case1_plate.stp"));
  const std::string results = Computation(generated.Read("run.results"));
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(Computation(from_file.Read("run.results")), results);
  // The plate output echoes the file's model.
  const std::string out = from_file.Read("run_case1_plate.out");
  // The first line as the generated plate's output has it.
  EXPECT_EQ(out.rfind(" FLEXIBLE PILE CAP\n", 0), 0u) << out.substr(0, 200);
  EXPECT_NE(out.find(" NPOIN =   96 NELEM =   25"), std::string::npos);
  EXPECT_NE(out.find("\n CONCENTRATED TOTAL STIFFNESSES\n       X          Y \n"), std::string::npos);
  EXPECT_NE(out.find("\n MAXIMUM FRONTWIDTH ENCOUNTERED =   96\n"), std::string::npos);
}

TEST(FlexibleCapPlateModelFile, APileCountOtherThanTheInputsStopsTheRun) {
  RunFolder folder("plate-pile-count");
  folder.WriteNames();
  // One 4-node element, three piles: the input has four.
  folder.Write("model.pmd",
               " THREE PILES\n 4 1 1 4 2 0 0 0 0 0 0 0 0 0 3 1\n 1. 0. 1. 0.1 10 0.\n"
               " 1 1 1 1 2 3 4\n 1 1 -60. -60.\n 2 2 60. -60.\n 3 3 60. 60.\n 4 4 -60. 60.\n"
               " 1 5.E5 0.2 24.\n -36. -36.\n 36. -36.\n 36. 36.\n");
  NamePlateModel(folder, "model.pmd");
  EXPECT_EQ(RunExample(folder), error::kInputData);
  const std::string runtime = folder.Read("run.runtime");
  EXPECT_NE(runtime.find("model.pmd"), std::string::npos) << runtime;
  EXPECT_NE(runtime.find("EXPECTED: NCTSTI = 4 PILE POSITIONS, ONE FOR EACH PILE GROUP OF THE INPUT DATA FILE"),
            std::string::npos)
      << runtime;
  EXPECT_NE(runtime.find("FOUND   : 3"), std::string::npos);
}

TEST(FlexibleCapPlateModelFile, TheInputDataFileIsNoPlateModel) {
  RunFolder folder("plate-is-input");
  folder.WriteNames();
  NamePlateModel(folder, "run.inp");
  EXPECT_EQ(RunExample(folder), error::kInputFileOpen);
  EXPECT_NE(folder.Read("run.runtime").find("THE PLATE MODEL FILE"), std::string::npos);
  EXPECT_NE(folder.Read("run.runtime").find("IS THE INPUT DATA FILE"), std::string::npos);
}

TEST(FlexibleCapPlateModelFile, AFailedCheckStopsTheRunWithTheDiagnosisOnThePlateOutput) {
  RunFolder folder("plate-check");
  folder.WriteNames();
  // Gauss points 4: control check error 10.
  folder.Write("model.pmd",
               " FOUR GAUSS POINTS\n 4 1 1 4 4 0 0 0 0 0 0 0 0 0 4 1\n 1. 0. 1. 0.1 10 0.\n"
               " 1 1 1 1 2 3 4\n");
  NamePlateModel(folder, "model.pmd");
  EXPECT_EQ(RunExample(folder), error::kInputData);
  const std::string out = folder.Read("run_case1_plate.out");
  EXPECT_NE(out.find("\n\n *** DIAGNOSIS BY CHECK1, ERROR 10\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n      1 1 1 1 2 3 4\n"), std::string::npos);
  EXPECT_NE(folder.Read("run.runtime").find("FAILED ITS CONTROL CHECK (CHECK1)"), std::string::npos);
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

// The axial forces of the piles on the cap (group X), summed, from the results data file.
double PileForceSumX(const std::string& json) {
  double sum = 0.0;
  const std::string key = "\"global_force\":[";
  for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
    sum += std::stod(json.substr(at + key.size()));
  }
  return sum;
}

// The bundled plate model with a pressure on element 4: the piles carry the case load,
// the corner column and the pressure times the element's area.
TEST(FlexibleCapPlateModelFile, AnElementLoadOfTheFileReachesThePiles) {
  std::string model = ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/flexible_cap_four_piles.pmd");
  const std::string control = "       9       4       1       4       2       0       1       0       0";
  ASSERT_NE(model.find(control), std::string::npos);
  model.replace(model.find(control), control.size(),
                "       9       4       1       4       2       0       1       0       1");
  const std::string piles = "  -36. -36.\n";
  model.insert(model.find(piles), "  4  0. 0. 10. 0. 0. 0.\n");  // 10 psi over 60 in x 60 in

  double sums[2] = {0.0, 0.0};
  for (int with_pressure = 0; with_pressure < 2; ++with_pressure) {
    RunFolder folder(with_pressure ? "plate-element-load" : "plate-no-element-load");
    folder.WriteNames();
    folder.Write("model.pmd",
                 with_pressure ? model
                               : ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/flexible_cap_four_piles.pmd"));
    folder.Write("Names.dat", folder.Read("Names.dat") + "run.json\n\nmodel.pmd\n");
    ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
    sums[with_pressure] = PileForceSumX(folder.Read("run.json"));
    EXPECT_NE(folder.Read("run.json").find("model.pmd\""), std::string::npos);  // among the plate's files
    if (with_pressure) {
      EXPECT_NE(folder.Read("run_case1_plate.out").find("\n DISTRIBUTED LOADS\n       4"), std::string::npos);
    }
  }
  // Case load 400000 lb, column 20000 lb, pressure 36000 lb; the iteration's tolerance.
  EXPECT_NEAR(sums[0], -420000.0, 420.0);
  EXPECT_NEAR(sums[1], -456000.0, 456.0);
  EXPECT_NEAR(sums[1] - sums[0], -36000.0, 100.0);
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

// The iteration trace goes beside the run's own iteration trace (Names.dat line 22).
TEST(FlexibleCapRun, WritesTheIterationTraceBesideTheRunsTrace) {
  RunFolder folder("plate-trace");
  folder.WriteNames();
  std::filesystem::create_directory(folder.dir() / "scratch");
  folder.ReplaceNamesLine(22, "scratch/itertrace");
  ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
  const std::string trace = folder.Read("scratch/run_case1_plate.trc");
  EXPECT_EQ(trace.rfind("\nSTEP     1   TCUR   =    1.0000  DT =     1.0000\nITER =     1    1\nDSDIS\n    1", 0), 0u)
      << trace.substr(0, 300);
  EXPECT_NE(trace.find("\nASDIS + TSDIS\n"), std::string::npos);
  EXPECT_NE(trace.find("\nITER =    1 ERR1 ="), std::string::npos);
  // The final pile pass: one line per pile, "DDD  " and six values.
  int piles = 0;
  for (std::size_t at = trace.find("\nDDD  "); at != std::string::npos; at = trace.find("\nDDD  ", at + 1)) {
    EXPECT_EQ(trace.find('\n', at + 1) - at - 1, 5u + 6u * 14u);
    ++piles;
  }
  EXPECT_EQ(piles, 4);
  EXPECT_FALSE(std::filesystem::exists(folder.dir() / "run_case1_plate.trc"));
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

// A plate model file given to a rigid cap is not used, and the runtime file says so.
TEST(FlexibleCapPlateModelFile, ARigidCapSaysItDoesNotUseThePlateModel) {
  RunFolder folder("plate-rigid");
  folder.WriteNames();
  folder.Write("run.inp", ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/four_pile_clay.inp"));
  folder.Write("model.pmd", ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/flexible_cap_four_piles.pmd"));
  NamePlateModel(folder, "model.pmd");
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, 0) << folder.Read("run.runtime");
  EXPECT_NE(folder.Read("run.runtime").find("model.pmd IS NOT USED: ONLY A FLEXIBLE CAP ANALYSED AS A PLATE (OPTION 1) READS ONE"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.dir() / "run_case1_plate.out"));
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

TEST(FlexibleCapPlateModelFile, AMissingPlateModelIsAFileOpenFailure) {
  for (const char* name : {"missing.pmd", "folder"}) {
    RunFolder folder("plate-missing");
    folder.WriteNames();
    std::filesystem::create_directory(folder.dir() / "folder");
    NamePlateModel(folder, name);
    EXPECT_EQ(RunExample(folder), error::kInputFileOpen) << name;
    const std::string runtime = folder.Read("run.runtime");
    EXPECT_NE(runtime.find("*** THE PLATE MODEL FILE CANNOT BE READ ***"), std::string::npos) << runtime;
    EXPECT_NE(runtime.find(name), std::string::npos);
  }
}

}  // namespace
}  // namespace quarl

namespace quarl {
namespace {

TEST(FlexibleCapPlateModelFile, APileAwayFromItsHeadOrOutsideTheMeshIsNamed) {
  std::string model = ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/flexible_cap_four_piles.pmd");
  RunFolder bundled("plate-piles-bundled");
  bundled.WriteNames();
  bundled.Write("model.pmd", model);
  NamePlateModel(bundled, "model.pmd");
  ASSERT_EQ(RunExample(bundled), 0) << bundled.Read("run.runtime");
  EXPECT_EQ(bundled.Read("run.runtime").find("** WARNING **  PILE GROUP"), std::string::npos);

  model.replace(model.find("   36. -36.\n"), 12, "   30. -36.\n");
  model.replace(model.find("   36.  36.\n"), 12, "   90.  36.\n");
  RunFolder folder("plate-piles-moved");
  folder.WriteNames();
  folder.Write("model.pmd", model);
  NamePlateModel(folder, "model.pmd");
  ASSERT_EQ(RunExample(folder), 0) << folder.Read("run.runtime");
  const std::string results = folder.Read("run.results");
  EXPECT_NE(results.find("** WARNING **  PILE GROUP 2 STANDS AT Y, Z = 36, -36 BUT AT 30, -36 IN THE PLATE MODEL FILE"),
            std::string::npos)
      << results.substr(0, 3000);
  EXPECT_NE(results.find("** WARNING **  PILE GROUP 4 LIES OUTSIDE THE MESH OF THE PLATE MODEL FILE: IT CARRIES NOTHING"),
            std::string::npos);
}

}  // namespace
}  // namespace quarl
