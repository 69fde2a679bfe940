#include "results/plate_model_files.h"

#include <array>
#include <span>

#include "core/report_format.h"

namespace quarl {

namespace {

void Int(std::string& s, int w, long long v) {
  std::array<char, kMaxFieldWidth> b{};
  s.append(b.data(), static_cast<std::size_t>(FormatInteger(b, w, v)));
}
void Fix(std::string& s, int w, int d, double v) {
  std::array<char, kMaxFieldWidth> b{};
  s.append(b.data(), static_cast<std::size_t>(FormatFixed(b, w, d, v)));
}
void Exp(std::string& s, int w, int d, double v) {
  std::array<char, kMaxFieldWidth> b{};
  s.append(b.data(), static_cast<std::size_t>(FormatScientific(b, w, d, v)));
}
void Text(std::string& s, const char* t) {
  s += ' ';
  s += t;
  s += '\n';
}

std::string SteppingLine(const GeneratedPlateInput& in) {
  std::string s;
  Fix(s, 10, 4, in.stepping.dt);
  Fix(s, 10, 4, 0.0);
  Fix(s, 10, 4, 1.0);
  Fix(s, 10, 4, in.stepping.dtmin);
  Int(s, 10, in.stepping.max_iterations);
  Exp(s, 13, 5, in.stepping.tolerance);
  return s + "\n";
}

std::string ElementNodes(const std::array<int, 8>& n) {
  std::string s;
  for (int v : n) Int(s, 8, v);
  return s;
}

std::string NodeCoordinates(const std::array<double, 2>& yz) {
  std::string s;
  Fix(s, 12, 4, 0.0);
  Fix(s, 12, 4, yz[0]);
  Fix(s, 12, 4, yz[1]);
  return s;
}

std::string MaterialValues(const PlateMaterial& m) {
  std::string s;
  Exp(s, 13, 5, m.e);
  Exp(s, 13, 5, m.nu);
  Exp(s, 13, 5, m.thickness);
  return s;
}

std::string LoadLine(const GeneratedLoad& l) {
  std::string s;
  for (double v : l) Exp(s, 13, 5, v);
  return s + "\n";
}

std::string PileLine(const GeneratedPile& p) {
  std::string s;
  for (double v : p.head) Exp(s, 13, 5, v);
  for (double v : p.direction) Exp(s, 13, 5, v);
  for (int i = 0; i < 3; ++i) Exp(s, 13, 5, p.release);
  return s + "\n";
}

void Full(std::string& s, double v) {
  std::array<char, kMaxFieldWidth> b{};
  s.append(b.data(), static_cast<std::size_t>(FormatScaled(b, 25, 16, v)));
}
void FullRow(std::string& s, std::span<const double> values) {
  for (double v : values) Full(s, v);
}
void Line(std::string& s) { s += '\n'; }

}  // namespace

std::string PlateAnalysisFileText(const PlateModel& m) {
  constexpr std::size_t kTitleWidth = 72;
  std::string s = m.title.substr(0, kTitleWidth);
  Line(s);
  const auto n = [](const auto& v) { return static_cast<long long>(v.size()); };
  for (long long v : {n(m.coords), n(m.elements), n(m.materials), static_cast<long long>(m.nodes_per_element),
                      static_cast<long long>(m.gauss_points), n(m.restraints), n(m.nodal_loads), n(m.nodal_springs),
                      n(m.element_loads), n(m.element_springs), n(m.point_loads), n(m.point_springs), n(m.edge_loads),
                      n(m.edge_springs), n(m.piles), m.pile_coupling ? 1LL : 0LL}) {
    Int(s, 8, v);
  }
  Line(s);
  Full(s, m.stepping.dt);
  Full(s, m.stepping.tini);
  Full(s, m.stepping.tend);
  Full(s, m.stepping.dtmin);
  Int(s, 8, m.stepping.max_iterations);
  Full(s, m.stepping.tolerance);
  Line(s);
  for (int e = 1; e <= m.element_count(); ++e) {
    const PlateElementRecord& el = m.elements[static_cast<std::size_t>(e - 1)];
    Int(s, 8, e);
    Int(s, 8, el.label);
    Int(s, 8, el.material);
    for (int a = 0; a < m.nodes_per_element; ++a) Int(s, 8, el.nodes[static_cast<std::size_t>(a)]);
    Line(s);
  }
  for (int i = 1; i <= m.node_count(); ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    Int(s, 8, i);
    Int(s, 8, k < m.node_labels.size() ? m.node_labels[k] : i);
    FullRow(s, m.coords[k]);
    Line(s);
  }
  for (const PlateRestraint& r : m.restraints) {
    Int(s, 8, r.node);
    for (int c : r.code) Int(s, 2, c);
    FullRow(s, r.value);
    Line(s);
  }
  for (std::size_t i = 0; i < m.materials.size(); ++i) {
    Int(s, 8, static_cast<long long>(i + 1));
    Full(s, m.materials[i].e);
    Full(s, m.materials[i].nu);
    Full(s, m.materials[i].thickness);
    Line(s);
  }
  for (const auto* rows : {&m.nodal_loads, &m.nodal_springs}) {
    for (const PlateNodalRow& r : *rows) {
      Int(s, 8, r.node);
      FullRow(s, r.values);
      Line(s);
    }
  }
  for (const auto* rows : {&m.element_loads, &m.element_springs}) {
    for (const PlateElementRow& r : *rows) {
      Int(s, 8, r.element);
      FullRow(s, r.values);
      Line(s);
    }
  }
  for (const auto* rows : {&m.point_loads, &m.point_springs}) {
    for (const PlatePointRow& r : *rows) {
      Full(s, r.at.x);
      Full(s, r.at.y);
      FullRow(s, r.values);
      Line(s);
    }
  }
  for (const auto* rows : {&m.edge_loads, &m.edge_springs}) {
    for (const PlateEdgeRow& r : *rows) {
      Int(s, 8, r.element);
      Int(s, 8, r.side);
      Int(s, 8, r.dof);
      FullRow(s, r.values);
      Line(s);
    }
  }
  for (const PlatePoint& p : m.piles) {
    Full(s, p.x);
    Full(s, p.y);
    Line(s);
  }
  return s;
}

std::string PlateModelFileText(const GeneratedPlateInput& in) {
  std::string s;
  Text(s, "TEST OF QUARL5_FC");
  const int nodes = static_cast<int>(in.mesh.yz.size());
  const int elements = static_cast<int>(in.mesh.elements.size());
  for (long long v : {static_cast<long long>(nodes), static_cast<long long>(elements), 1LL, 8LL, 2LL, 0LL, 0LL, 0LL,
                      0LL, 0LL, static_cast<long long>(in.loads.size()), 0LL, 0LL, 0LL,
                      static_cast<long long>(in.piles.size()), 1LL}) {
    Int(s, 8, v);
  }
  s += '\n';
  s += SteppingLine(in);
  for (int e = 1; e <= elements; ++e) {
    Int(s, 8, e);
    Int(s, 8, e);
    Int(s, 8, 1);
    s += ElementNodes(in.mesh.elements[static_cast<std::size_t>(e - 1)]) + "\n";
  }
  for (int n = 1; n <= nodes; ++n) {
    Int(s, 8, n);
    Int(s, 8, n);
    s += NodeCoordinates(in.mesh.yz[static_cast<std::size_t>(n - 1)]) + "\n";
  }
  Int(s, 8, 1);
  s += MaterialValues(in.material) + "\n";
  for (const GeneratedLoad& l : in.loads) s += LoadLine(l);
  for (const GeneratedPile& p : in.piles) s += PileLine(p);
  return s;
}

std::string PlateKeywordFileText(const GeneratedPlateInput& in) {
  std::string s;
  Text(s, "QUARL5_FC");
  Text(s, "TITLE");
  Text(s, "TEST OF QUARL5_FC");
  Text(s, "ELEMENT_DATA");
  Text(s, "QUAD8  REDUCED_INTEGRATION");
  for (std::size_t e = 0; e < in.mesh.elements.size(); ++e) {
    s += '*';
    Int(s, 8, static_cast<long long>(e + 1));
    Int(s, 8, 1);
    s += ElementNodes(in.mesh.elements[e]) + "\n";
  }
  Text(s, "END_ELEMENT_DATA");
  Text(s, "NODE_DATA");
  for (std::size_t n = 0; n < in.mesh.yz.size(); ++n) {
    s += '*';
    Int(s, 8, static_cast<long long>(n + 1));
    s += NodeCoordinates(in.mesh.yz[n]) + "\n";
  }
  Text(s, "END_NODE_DATA");
  Text(s, "MATERIAL_DATA");
  s += "*    ALL" + MaterialValues(in.material) + "\n";
  Text(s, "END_MATERIAL_DATA");
  Text(s, "CONCENTRATED_LOAD_DATA");
  for (const GeneratedLoad& l : in.loads) s.append(1, '*').append(LoadLine(l));
  Text(s, "END_CONCENTRATED_LOAD_DATA");
  Text(s, "TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (const GeneratedPile& p : in.piles) s.append(1, '*').append(PileLine(p));
  Text(s, "END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  Text(s, "TIME_STEPPING_DATA");
  s += SteppingLine(in);
  Text(s, "END_TIME_STEPPING_DATA");
  Text(s, "END_DATA");
  return s;
}

}  // namespace quarl
