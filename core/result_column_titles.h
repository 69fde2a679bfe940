#pragma once
// Titles of the 25 columns of the tables along the piles, built once after the
// control record from the unit labels (three lines of 10 characters per column),
// and the header cells of the depth and pile columns.

#include <array>
#include <string>

#include "core/units.h"

namespace quarl {

inline constexpr int kResultColumnCount = 25;
inline constexpr std::size_t kColumnTitleWidth = 10;

struct ResultColumnTitles {
  // Before the labels are set every title is blank.
  std::array<std::string, kResultColumnCount> line1;
  std::array<std::string, kResultColumnCount> line2;
  std::array<std::string, kResultColumnCount> units;
  std::array<std::string, 4> depth_cells;  // 10 characters each
  std::array<std::string, 4> pile_cells;   // 6 characters each
  std::string depth_text;                  // "x(" len_big2 ")", 5 characters

  ResultColumnTitles();
};

// Fills the titles for analysis type 2 (plane) or 3 (space). Columns a 2-D analysis
// never prints keep their 3-D titles.
void SetResultColumnTitles(int analysis_type, const UnitLabels& labels,
                           ResultColumnTitles& titles);

}  // namespace quarl
