#include "core/result_column_titles.h"

#include <string_view>

namespace quarl {

namespace {

enum class UnitKind { kLength, kForce, kForceLength, kForcePerLength, kForcePerArea, kForceArea, kNone };

struct ColumnTitle {
  std::string_view line1;
  std::string_view line2;
  UnitKind unit;
};

// Space analysis titles, columns 1 to 25.
constexpr std::array<ColumnTitle, kResultColumnCount> kTitles3D = {{
    {"  DISPL.  ", "   x-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "   y-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "   z-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "  y-z-DIR ", UnitKind::kLength},
    {"  DISPL.  ", "   X-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "   Y-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "   Z-DIR  ", UnitKind::kLength},
    {"  DISPL.  ", "  Y-Z-DIR ", UnitKind::kLength},
    {"  MOMENT  ", "   z-DIR  ", UnitKind::kForceLength},
    {"  MOMENT  ", "   y-DIR  ", UnitKind::kForceLength},
    {"  MOMENT  ", "  y-z-DIR ", UnitKind::kForceLength},
    {"   SHEAR  ", "   y-DIR  ", UnitKind::kForce},
    {"   SHEAR  ", "   z-DIR  ", UnitKind::kForce},
    {"   SHEAR  ", "  y-z-DIR ", UnitKind::kForce},
    {"SOIL REACT", "   y-DIR  ", UnitKind::kForcePerLength},
    {"SOIL REACT", "   z-DIR  ", UnitKind::kForcePerLength},
    {"SOIL REACT", "  y-z-DIR ", UnitKind::kForcePerLength},
    {" AXIAL F. ", "   x-DIR  ", UnitKind::kForce},
    {"   TOTAL  ", "  STRESS  ", UnitKind::kForcePerArea},
    {"FLEX. RIG.", "   z-DIR  ", UnitKind::kForceArea},
    {"FLEX. RIG.", "   y-DIR  ", UnitKind::kForceArea},
    {"DIST. LOAD", "   y-DIR  ", UnitKind::kForcePerLength},
    {"DIST. LOAD", "   z-DIR  ", UnitKind::kForcePerLength},
    {" DEM./CAP.", "  MOMENT  ", UnitKind::kNone},
    {" DEM./CAP.", "   SHEAR  ", UnitKind::kNone},
}};

// Plane analysis titles of the columns it prints (1-based column numbers).
struct PlaneTitle {
  int column;
  std::string_view line1;
  std::string_view line2;
};
constexpr std::array<PlaneTitle, 13> kTitles2D = {{
    {1, "  DISPL.  ", "   x-DIR  "},
    {2, "  DISPL.  ", "   y-DIR  "},
    {5, "  DISPL.  ", "   X-DIR  "},
    {6, "  DISPL.  ", "   Y-DIR  "},
    {9, "  BENDING ", "  MOMENT  "},
    {12, "   SHEAR  ", "   FORCE  "},
    {15, "   SOIL   ", " REACTION "},
    {18, "   AXIAL  ", "   FORCE  "},
    {19, "   TOTAL  ", "  STRESS  "},
    {20, " FLEXURAL ", " RIGIDITY "},
    {22, "DISTRIBUT.", "   LOAD   "},
    {24, " DEM./CAP.", "  MOMENT  "},
    {25, " DEM./CAP.", "   SHEAR  "},
}};

std::string UnitTitle(UnitKind kind, const UnitLabels& u) {
  std::string s;
  switch (kind) {
    case UnitKind::kLength:
      s.append(4, ' ').append(u.len_int2).append(4, ' ');
      break;
    case UnitKind::kForce:
      s.append(4, ' ').append(u.force_out3).append(3, ' ');
      break;
    case UnitKind::kForceLength:
      s.append(2, ' ').append(u.force_out3).append("-").append(u.len_int2).append(2, ' ');
      break;
    case UnitKind::kForcePerLength:
      s.append(2, ' ').append(u.force_out3).append("/").append(u.len_int2).append(2, ' ');
      break;
    case UnitKind::kForcePerArea:
      s.append(1, ' ').append(u.force_out3).append("/").append(u.len_int2).append("**").append("2");
      break;
    case UnitKind::kForceArea:
      s.append(1, ' ').append(u.force_out3).append("-").append(u.len_int2).append("**").append("2");
      break;
    case UnitKind::kNone:
      s.append(kColumnTitleWidth, ' ');
      break;
  }
  return s;
}

}  // namespace

ResultColumnTitles::ResultColumnTitles() {
  const std::string blank(kColumnTitleWidth, ' ');
  line1.fill(blank);
  line2.fill(blank);
  units.fill(blank);
  depth_cells.fill(blank);
  pile_cells.fill(std::string(6, ' '));
  depth_text = "x(  )";
}

void SetResultColumnTitles(int analysis_type, const UnitLabels& labels,
                           ResultColumnTitles& titles) {
  for (int c = 0; c < kResultColumnCount; ++c) {
    titles.line1[c] = kTitles3D[c].line1;
    titles.line2[c] = kTitles3D[c].line2;
    titles.units[c] = UnitTitle(kTitles3D[c].unit, labels);
  }
  if (analysis_type == 2) {
    for (const PlaneTitle& t : kTitles2D) {
      titles.line1[t.column - 1] = t.line1;
      titles.line2[t.column - 1] = t.line2;
    }
  }
  titles.depth_cells = {"     x    ", std::string(10, ' '),
                        std::string(4, ' ') + std::string(labels.len_big2) + std::string(4, ' '),
                        std::string(10, '*')};
  titles.pile_cells = {" PILE ", std::string(6, ' '), std::string(6, ' '), std::string(6, '*')};
  // The depths of the extremes are written in the long length unit (feet or metres),
  // like the depth column of the tables along the piles.
  titles.depth_text = "x(" + std::string(labels.len_big2) + ")";
}

}  // namespace quarl
