#pragma once
// A two-pile model for the result writer tests, with results filled in directly.
//
// English units (inches and pounds, long lengths in feet), space analysis, two vertical
// pile groups on generated load-settlement curves, N = 4 increments of 24 in (2 ft).
// Pile 1 along the pile (slot 4 + i, depth 2 i ft):
//   i   deflection y (in)   moment z (lb-in)   shear y (lb)
//   0        0.5              -30000             2500
//   1        0.375            -15000             1500
//   2        0.25               6000              500
//   3        0.125              3000             -250
//   4        0                     0                0
// Pile 2 holds twice these values. Pile tops: pile 1 displacements
// {0.25, 0.5, 0, 0, 0, -0.0025}, forces {-1500, -2500, 0, 0, 0, 37500}, stress 1500;
// pile 2 displacements {0.5, 0.5, 0, 0, 0, -0.005}, forces {-3000, -2500, 0, 0, 0, 37500},
// stress 3000. Local values equal the global ones (vertical piles).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/file_set.h"
#include "core/model_store.h"
#include "core/pile_results.h"

namespace quarl::test {

inline constexpr int kResultModelIncrements = 4;
inline constexpr double kResultModelIncrement = 24.0;  // in

inline PileGroupResults ResultModelPile(int group) {
  const double f = group == 1 ? 1.0 : 2.0;
  PileGroupResults r;
  r.nodes.increments = kResultModelIncrements;
  r.nodes.increment_length = kResultModelIncrement;
  const std::array<double, 5> deflection = {0.5, 0.375, 0.25, 0.125, 0.0};
  const std::array<double, 5> moment = {-30000.0, -15000.0, 6000.0, 3000.0, 0.0};
  const std::array<double, 5> shear = {2500.0, 1500.0, 500.0, -250.0, 0.0};
  for (int i = 0; i <= kResultModelIncrements; ++i) {
    const auto s = static_cast<std::size_t>(kPileHeadSlot + i);
    r.nodes.quantity[pile_quantity::kDeflectionY][s] = f * deflection[static_cast<std::size_t>(i)];
    r.nodes.quantity[pile_quantity::kMomentZ][s] = f * moment[static_cast<std::size_t>(i)];
    r.nodes.quantity[pile_quantity::kShearY][s] = f * shear[static_cast<std::size_t>(i)];
  }
  r.nodes.max_stress = 1500.0 * f;
  r.top.global_displacement = {0.25 * f, 0.5, 0.0, 0.0, 0.0, -0.0025 * f};
  r.top.global_force = {-1500.0 * f, -2500.0, 0.0, 0.0, 0.0, 37500.0};
  r.top.local_displacement = r.top.global_displacement;
  r.top.local_force = r.top.global_force;
  return r;
}

struct ResultModel {
  std::unique_ptr<ModelStore> store = std::make_unique<ModelStore>();
  FileSet files;

  ResultModel() {
    ModelStore& s = *store;
    s.units.system = 1;
    s.labels = SetUnitLabels(1, 0);
    s.control.analysis_type = 3;
    SetResultColumnTitles(3, s.labels, s.result_titles);
    s.piles.group_count = 2;
    s.piles.groups.resize(3);
    for (PileGroup& g : s.piles.groups) g.ls_curve = -1;  // generated curves
    s.load_cases.resize(2);
    for (LoadCase& lc : s.load_cases) lc.result_columns.fill(1);
    s.load_combinations.resize(1);
    s.load_combinations[0].result_columns.fill(1);
    s.current.number = 1;
    s.current.count = 2;
    s.current.threads = 1;
    s.current.print_option = 2;
    s.current.print_every = 1;
    s.current.axial_variation = 1;
    s.processors.processor_count = 2;
    s.pile_results = {ResultModelPile(1), ResultModelPile(2)};
    files.OpenAllInMemory();
  }

  // Requests only the columns (1-based) of the list, for the current load case.
  void RequestColumns(std::initializer_list<int> columns) {
    auto& list = store->load_cases[0].result_columns;
    list.fill(0);
    for (int c : columns) list[static_cast<std::size_t>(c - 1)] = 1;
  }
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The index of the first line equal to `line` at or after `from`; -1 when none.
inline int FindLine(const std::vector<std::string>& lines, const std::string& line, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<std::size_t>(i)] == line) return i;
  }
  return -1;
}

}  // namespace quarl::test
