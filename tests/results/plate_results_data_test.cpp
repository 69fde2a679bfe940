// The plate object of the results data file, from a hand-made plate result: the arrays
// in node order with one value per node, the units of the run's internal system, the
// group axes of the nodes, and the piles; the option-2 object with its files.

#include "results/plate_results_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/units.h"

namespace quarl {
namespace {

using Json = nlohmann::json;

// One 4-node element, 2 m x 1 m, nodes anticlockwise from (0, 0); one pile at its centre.
FlexibleCapResult OneElementPlate() {
  FlexibleCapResult r;
  PlateModel& m = r.model;
  m.nodes_per_element = 4;
  m.gauss_points = 1;
  m.coords = {{0.0, 0.0}, {2.0, 0.0}, {2.0, 1.0}, {0.0, 1.0}};
  PlateElementRecord e;
  e.label = 7;
  e.nodes = {1, 2, 3, 4};
  m.elements = {e};
  m.materials = {PlateMaterial{2.5e7, 0.2, 0.6}};
  m.piles = {PlatePoint{1.0, 0.5, 1, 0.0, 0.0}};
  r.plate.load_level = 0.75;
  r.plate.converged_steps = 3;
  r.plate.iterations = 11;
  r.plate.complete = false;
  r.plate.pile_heads = {PlateRow{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}};
  r.head_displacements = {Vector6{0.3, 0.1, 0.2, 0.6, 0.5, -0.4}};
  r.head_forces = {Vector6{-100.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  PlateStepResults& s = r.last_step;
  s.step = 3;
  s.tcur = 0.75;
  s.displacement.resize(24);
  s.reactions.resize(24);
  for (int i = 0; i < 24; ++i) {
    s.displacement(i) = i + 0.5;  // node n, freedom q: 6 (n - 1) + q + 0.5
    s.reactions(i) = -i;
  }
  s.nodal.resize(4);
  for (int n = 0; n < 4; ++n) {
    for (int q = 0; q < 8; ++q) s.nodal[static_cast<std::size_t>(n)][static_cast<std::size_t>(q)] = 10.0 * n + q;
  }
  PlateGaussStress g;
  g.element = 1;
  g.point = 1;
  g.x = 1.0;
  g.y = 0.5;
  g.values = {1, 2, 3, 4, 5, 6, 7, 8};
  s.gauss = {g};
  return r;
}

TEST(PlateResultsData, ArraysUnitsAndPilesOfAnAnalysedPlate) {
  ModelStore store;
  store.units.system = 2;
  store.labels = SetUnitLabels(-1, 0);
  const Json j = Json::parse(PlateResultsJson(store, OneElementPlate(), {{"output", "a_case1_plate.out"}}));
  EXPECT_EQ(j["status"], "analysed");
  EXPECT_EQ(j["files"]["output"], "a_case1_plate.out");
  EXPECT_EQ(j["load_level"], 0.75);
  EXPECT_EQ(j["steps"], 3);
  EXPECT_EQ(j["iterations"], 11);
  EXPECT_EQ(j["completed"], false);
  EXPECT_EQ(j["step"], 3);

  // SI: lengths in M, forces in KN, membrane stresses per area, moments per length.
  const Json& u = j["units"];
  EXPECT_EQ(u["x"], "M");
  EXPECT_EQ(u["w"], "M");
  EXPECT_EQ(u["bx"], "RAD");
  EXPECT_EQ(u["z_force"], "KN");
  EXPECT_EQ(u["xz_moment"], "KN-M");
  EXPECT_EQ(u["sigma_xx"], "KN/M**2");
  EXPECT_EQ(u["moment_xy"], "KN-M/M");
  EXPECT_EQ(u["shear_yz"], "KN/M");
  EXPECT_EQ(u["youngs_modulus"], "KN/M**2");

  const Json& mesh = j["mesh"];
  EXPECT_EQ(mesh["nodes"]["node"], Json({1, 2, 3, 4}));
  EXPECT_EQ(mesh["nodes"]["group_x"], Json({0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(mesh["nodes"]["group_y"], Json({0.0, 2.0, 2.0, 0.0}));
  EXPECT_EQ(mesh["nodes"]["group_z"], Json({0.0, 0.0, 1.0, 1.0}));
  EXPECT_EQ(mesh["elements"][0]["label"], 7);
  EXPECT_EQ(mesh["elements"][0]["nodes"], Json({1, 2, 3, 4}));
  EXPECT_EQ(mesh["materials"][0]["thickness"], 0.6);

  // Node-major vectors become one array per freedom.
  EXPECT_EQ(j["displacements"]["u"], Json({0.5, 6.5, 12.5, 18.5}));
  EXPECT_EQ(j["displacements"]["rz"], Json({5.5, 11.5, 17.5, 23.5}));
  EXPECT_EQ(j["reactions"]["z_force"], Json({-2.0, -8.0, -14.0, -20.0}));
  EXPECT_EQ(j["nodal_resultants"]["moment_x"], Json({3.0, 13.0, 23.0, 33.0}));
  EXPECT_EQ(j["gauss_resultants"]["element"], Json({1}));
  EXPECT_EQ(j["gauss_resultants"]["shear_yz"], Json({8.0}));

  ASSERT_EQ(j["piles"].size(), 1u);
  const Json& pile = j["piles"][0];
  EXPECT_EQ(pile["group"], 1);
  EXPECT_EQ(pile["located"], true);
  EXPECT_EQ(pile["displacement"], Json({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
  EXPECT_EQ(pile["head_force"][0], -100.0);
}

TEST(PlateResultsData, NoConvergedIncrementLeavesTheArraysEmpty) {
  ModelStore store;
  store.labels = SetUnitLabels(1, 1);  // English with kips: the plate stays in LBS
  FlexibleCapResult r = OneElementPlate();
  r.last_step = PlateStepResults{};
  r.plate.converged_steps = 0;
  const Json j = Json::parse(PlateResultsJson(store, r, {}));
  EXPECT_EQ(j["units"]["z_force"], "LBS");
  EXPECT_EQ(j["units"]["w"], "IN");
  EXPECT_TRUE(j["displacements"]["w"].empty());
  EXPECT_TRUE(j["nodal_resultants"]["sigma_xx"].empty());
  EXPECT_EQ(j["mesh"]["nodes"]["node"].size(), 4u);
}

TEST(PlateResultsData, ModelWrittenListsItsFiles) {
  const Json j = Json::parse(PlateModelWrittenJson({{"model", "b_case2_plate.mdl"}, {"keyword", "b_case2_plate.key"}}));
  EXPECT_EQ(j, Json::parse(R"({"status":"model_written","files":{"model":"b_case2_plate.mdl","keyword":"b_case2_plate.key"}})"));
}

}  // namespace
}  // namespace quarl
