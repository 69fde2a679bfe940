// The printed p-y curves (TABLE N), their plot file records and the curve data file,
// through whole runs of the engine: curves against hand values of the criteria in
// English and SI units, every skip rule, the units of the request, and the curve data
// file read back by its documented layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/run_engine.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::RunFolder;

// Printed values carry 6 significant digits (1PE16.5); header values 5 (WriteNumber 12.4).
constexpr double kPointTol = 1.0e-5;
constexpr double kHeaderTol = 1.0e-4;
// phi is converted to radians with the profile's pi, 3.14159 at single precision.
constexpr double kProfilePi = static_cast<double>(3.14159f);

struct Layer {
  int code = 1;
  double top = 0.0;     // X, ft or m
  double bottom = 0.0;  // X, ft or m
  std::array<double, 9> values{};  // the same at the top and at the bottom unless `lower`
  std::array<double, 9> lower{};
  bool varies = false;
};

struct Request {
  int group = 1;
  double depth = 0.0;  // ft or m
  std::vector<double> deflections;
};

struct Model {
  int units = 1;  // 1 English (16 in pipe, 40 ft), 2 SI (400 mm square, 12 m)
  int print_option = 1;
  int cap_passive = 0;
  double cap_thickness = 0.0;  // ft or m
  std::vector<std::array<double, 2>> heads = {{0.0, 0.0}};  // (Y, Z)
  double head_x = 0.0;
  std::vector<double> grounds;     // per group, depth of the ground below the head (ft, m)
  std::vector<int> group_py_sets;  // per group, 0 = generated curves
  std::vector<Layer> layers;
  std::vector<Request> requests;
  bool curve_output = false;
  bool binary = false;
  int node_step = 0;
  std::vector<double> output_deflections;
};

std::string Real(double v) {
  std::ostringstream s;
  s.precision(12);
  s << v;
  std::string t = s.str();
  if (t.find_first_of(".eE") == std::string::npos) t += '.';
  return t;
}

std::string BuildInput(const Model& m) {
  const bool si = m.units == 2;
  const bool user_py = !m.group_py_sets.empty() || [&] {
    for (const Layer& l : m.layers) {
      if (l.code == 5) return true;
    }
    return false;
  }();
  std::ostringstream s;
  s << "PRINTED P-Y CURVES\nTEST MODEL\n* CONTROL OPTIONS\n";
  s << m.units << " 3 " << m.cap_passive << " 0 " << (user_py ? 1 : 0) << " 0 0 0 0 0 "
    << m.print_option << " 0 0 0 0 0 0 0 0 " << (m.curve_output ? 1 : 0) << ' '
    << (m.binary ? 1 : 0) << '\n';
  s << "* PILE CAP\n";
  if (m.cap_passive > 0) {
    s << "3. 3. " << Real(m.cap_thickness) << " 0. 0. 0\n";
  } else {
    s << "0. 0. 0. 0. 0. 0\n";
  }
  s << "* LOAD CASES\n1 0 0 0 0\n0 0 1 1 0 100 100\n0.00001 0.00001 1. 0.1\nLATERAL\n";
  s << "0 0 0 0 0 0 0 0\n0 0 1. 0 0. 0. 0 0 0\n0\n25*1\n1\n";
  s << (si ? "100. 10. 0. 5. 0. 0. 0. 0. 0.\n" : "20000. 2000. 0. 1000. 0. 0. 0. 0. 0.\n");
  s << "0\n0\n";
  s << "* LOAD COMBINATIONS\n0 0 0 0 0\n* SETS OF DISTRIBUTED LOAD\n0\n";
  s << "* ARRANGEMENT OF PILE GROUPS\n" << m.heads.size() << '\n';
  for (std::size_t g = 0; g < m.heads.size(); ++g) {
    const int set = g < m.group_py_sets.size() ? m.group_py_sets[g] : 0;
    s << "2 2 1 " << set << " 0 0 0 0 1 1\n0. 0. 1. 1. 1. 1. 1.\n";
    const double ground = g < m.grounds.size() ? m.grounds[g] : 0.0;
    s << Real(m.head_x) << ' ' << Real(m.heads[g][0]) << ' ' << Real(m.heads[g][1])
      << " 0. 90. 0. " << Real(ground) << '\n';
  }
  const double length = si ? 12.0 : 40.0;
  s << "* PILE PROPERTIES\n1\n1 1\n40 " << Real(length) << " 1\n0. " << Real(length) << " 1\n";
  if (si) {
    s << "* CROSS SECTIONS\n1\n1 0 0 0\n'SQUARE 400 MM'\n400. 0. 400. 400. 0. 0. 0. 0.\n"
         "12.5E6 160000. 2.133E9 2.133E9 0. 45125. 0. 0. 30.0E6 0. 0\n0 0 0. 0 0\n'NONE'\n";
  } else {
    s << "* CROSS SECTIONS\n1\n1 0 1 0\n'STEEL PIPE 16 X 0.5'\n16. 15. 0. 0. 0. 0. 0. 0.\n"
         "11.2E6 24.35 731.9 731.9 0. 1.639E10 0. 0. 29.0E6 0. 0\n0 0 0. 0 0\n'NONE'\n";
  }
  s << "* SOIL LAYERS\n" << m.layers.size() << '\n';
  for (std::size_t i = 0; i < m.layers.size(); ++i) {
    const Layer& l = m.layers[i];
    s << i + 1 << ' ' << l.code << '\n' << Real(l.top) << ' ' << Real(l.bottom) << "\n2 9\n";
    for (const auto* row : {&l.values, l.varies ? &l.lower : &l.values}) {
      for (double v : *row) s << Real(v) << ' ';
      s << '\n';
    }
  }
  if (m.print_option == 1) {
    s << "* P-Y CURVES TO PRINT\n" << m.requests.size() << '\n';
    for (const Request& r : m.requests) {
      s << r.group << ' ' << Real(r.depth) << '\n' << r.deflections.size() << '\n';
      if (!r.deflections.empty()) {
        for (double y : r.deflections) s << Real(y) << ' ';
        s << '\n';
      }
    }
  }
  if (user_py) {
    // One set of two straight curves, p = 100 y at the top of the soil and far below it.
    s << "* USER P-Y CURVES\n1\n1 2\n0.\n2\n0. 0.\n100. 1.\n1000.\n2\n0. 0.\n100. 1.\n";
  }
  s << "* MOMENT-CURVATURE OF THE CROSS SECTIONS\n0\n";
  if (m.curve_output) {
    s << "* CURVE OUTPUT\n" << m.node_step << ' ' << (m.output_deflections.empty() ? 0 : 1)
      << " 0\n";
    if (!m.output_deflections.empty()) {
      s << m.output_deflections.size() << '\n';
      for (double y : m.output_deflections) s << Real(y) << ' ';
      s << '\n';
    }
  }
  return s.str();
}

struct RunOutput {
  ErrorCode status = 0;
  std::string echo, plot, runtime, curves, data;  // data: the results data file
};

RunOutput RunModel(const Model& m, const char* name) {
  RunFolder folder(name);
  folder.WriteNames();
  folder.Write("Names.dat", folder.Read("Names.dat") + "run.json\n");
  folder.Write("run.inp", BuildInput(m));
  RunOutput run;
  RunEngine(folder.dir(), run.status);
  run.echo = folder.Read("run.echo");
  run.plot = folder.Read("run.plot");
  run.runtime = folder.Read("run.runtime");
  run.curves = folder.Read("run.curves");
  run.data = folder.Read("run.json");
  return run;
}

// One printed curve of TABLE N as read back from the echo.
struct ParsedCurve {
  bool found = false;
  std::vector<std::string> lines;  // from "CURVE NUMBER" to the last point or message
  std::map<std::string, double> header;  // label (trimmed, without "=") -> value
  std::vector<std::array<double, 2>> points;
};

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  const auto b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

ParsedCurve CurveOf(const std::string& echo, int n) {
  ParsedCurve c;
  const std::size_t table = echo.find("* TABLE N *   PRINTED P-Y CURVES");
  if (table == std::string::npos) return c;
  std::istringstream in(echo.substr(table));
  std::string line;
  char key[64];
  std::snprintf(key, sizeof key, "         CURVE NUMBER              =%5d", n);
  while (std::getline(in, line)) {
    if (line == key) {
      c.found = true;
      break;
    }
  }
  if (!c.found) return c;
  c.lines.push_back(line);
  bool in_points = false;
  while (std::getline(in, line)) {
    if (line.find("CURVE NUMBER") != std::string::npos) break;
    if (Trim(line).empty()) {
      if (in_points) break;
      continue;
    }
    c.lines.push_back(line);
    if (line.find("Y (") != std::string::npos) {
      in_points = true;
      continue;
    }
    if (in_points) {
      std::istringstream numbers(line);
      std::array<double, 2> p{};
      numbers >> p[0] >> p[1];
      if (numbers) c.points.push_back(p);
      continue;
    }
    const auto eq = line.find('=');
    if (eq != std::string::npos) {
      std::istringstream value(line.substr(eq + 1));
      double v = 0.0;
      if (value >> v) c.header[Trim(line.substr(0, eq))] = v;
    }
  }
  return c;
}

void ExpectRel(double expected, double actual, double tol, const std::string& what) {
  EXPECT_NEAR(actual, expected, tol * std::max(std::fabs(expected), 1.0e-12)) << what;
}

// ---------------------------------------------------------------------------------------
// Hand values of the criteria.

constexpr std::array<double, 17> kFractions = {0.0,  0.00025, 0.0025, 0.0075, 0.02, 0.04,
                                               0.06, 0.10,    0.15,   0.225,  0.30, 0.40,
                                               0.50, 0.65,    0.80,   1.0,    1.2};

struct SoftClayHand {
  double pu, y50;
  double p(double y) const { return y <= 8.0 * y50 ? 0.5 * pu * std::cbrt(y / y50) : pu; }
};

// Matlock soft clay: c, gamma' (force/length^3), depth x (= L, first layer), width b.
SoftClayHand SoftClay(double c, double gamma, double x, double b, double e50) {
  const double np = std::min(3.0 + gamma * x / c + 0.5 * x / b, 9.0);
  return {np * c * b, 2.5 * e50 * b};
}

struct SandHand {
  double pu, pm, ym, yu, yk, kx, m, n, c;
  double p(double y) const {
    if (y <= yk) return kx * y;
    if (y <= ym) return c * std::pow(y, 1.0 / n);
    if (y <= yu) return pm + m * (y - ym);
    return pu;
  }
};

// Reese sand, static, at x/b = 6 (A = 0.88, B = 0.50 from the last table entries).
SandHand Sand(double phi_degrees, double gamma, double k, double x, double b) {
  const double phi = phi_degrees * kProfilePi / 180.0;
  const double alpha = phi / 2.0;
  const double beta = std::numbers::pi / 4.0 + phi / 2.0;
  const double k0 = 0.4;
  const double ka = std::pow(std::tan(std::numbers::pi / 4.0 - phi / 2.0), 2);
  const double pst =
      gamma * x *
      (k0 * x * std::tan(phi) * std::sin(beta) / (std::tan(beta - phi) * std::cos(alpha)) +
       std::tan(beta) / std::tan(beta - phi) * (b + x * std::tan(beta) * std::tan(alpha)) +
       k0 * x * std::tan(beta) * (std::tan(phi) * std::sin(beta) - std::tan(alpha)) - ka * b);
  const double psd =
      b * gamma * x * (ka * (std::pow(std::tan(beta), 8) - 1.0) + k0 * std::tan(phi) * std::pow(std::tan(beta), 4));
  const double ps = std::min(pst, psd);
  SandHand h{};
  h.pu = 0.88 * ps;
  h.pm = 0.50 * ps;
  h.ym = b / 60.0;
  h.yu = 3.0 * b / 80.0;
  h.kx = k * x;
  h.m = (h.pu - h.pm) / (h.yu - h.ym);
  h.n = h.pm / (h.m * h.ym);
  h.c = h.pm / std::pow(h.ym, 1.0 / h.n);
  h.yk = std::pow(h.c / h.kx, h.n / (h.n - 1.0));
  return h;
}

// Layers of the tests (parameters: gamma', c, phi, k, Er, e50, J, side friction, tip).
Layer SoftClayLayer(int units, double top, double bottom) {
  Layer l;
  l.code = 1;
  l.top = top;
  l.bottom = bottom;
  l.values = units == 2 ? std::array<double, 9>{8.0, 30.0, 0, 0, 0, 0.02, 0, 20.0, 200.0}
                        : std::array<double, 9>{0.0289, 4.5, 0, 0, 0, 0.02, 0, 2.0, 25.0};
  return l;
}

Layer SandLayer(int units, double top, double bottom) {
  Layer l;
  l.code = 4;
  l.top = top;
  l.bottom = bottom;
  l.values = units == 2 ? std::array<double, 9>{10.0, 0, 35.0, 16000.0, 0, 0, 0, 40.0, 3000.0}
                        : std::array<double, 9>{0.0365, 0, 35.0, 60.0, 0, 0, 0, 6.0, 500.0};
  return l;
}

// ---------------------------------------------------------------------------------------
// Curves against hand values, in both unit systems.

struct UnitsCase {
  int units;
  const char* name;
  double to_internal;    // long length (ft, m) to the internal length (in, m)
  double width;          // b, internal length
  const char* y_label;   // the "Y" column heading
  const char* p_label;
  const char* depth_unit;
};

void PrintTo(const UnitsCase& u, std::ostream* os) { *os << u.name; }

const UnitsCase kEnglish{1, "English", 12.0, 16.0, "Y (IN)", "P (LBS/IN)", " FT"};
const UnitsCase kSI{2, "SI", 1.0, 0.4, "Y (M)", "P (KN/M)", "  M"};

class PrintedCurveUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(PrintedCurveUnits, SoftClayCurveMatchesMatlockAtTheRequestedDepth) {
  const UnitsCase& u = GetParam();
  Model m;
  m.units = u.units;
  const double depth = u.units == 2 ? 3.0 : 10.0;  // ft or m below the origin (= ground)
  m.layers = {SoftClayLayer(u.units, 0.0, u.units == 2 ? 20.0 : 60.0)};
  m.requests = {{1, depth, {}}};
  const RunOutput run = RunModel(m, "pyc-clay");
  ASSERT_EQ(run.status, 0) << run.runtime;

  const ParsedCurve c = CurveOf(run.echo, 1);
  ASSERT_TRUE(c.found) << run.echo;
  const double x = depth * u.to_internal;
  const double cohesion = m.layers[0].values[1];
  const double gamma = m.layers[0].values[0];
  const SoftClayHand hand = SoftClay(cohesion, gamma, x, u.width, 0.02);
  char depth_line[80];
  std::snprintf(depth_line, sizeof depth_line, "         DEPTH BELOW ORIGIN        =%10.2f%s",
                depth, u.depth_unit);
  EXPECT_EQ(c.lines[2], depth_line);
  EXPECT_EQ(c.lines[3], "         NUMBER OF POINTS ON CURVE =   17");
  EXPECT_EQ(c.lines[4], "         P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA");
  ExpectRel(hand.pu, c.header.at("PU"), kHeaderTol, "pu");
  ExpectRel(x, c.header.at("EQ. DEPTH"), kHeaderTol, "equivalent depth");
  ASSERT_EQ(c.points.size(), 17u);
  EXPECT_EQ(c.points[0][0], 0.0);
  EXPECT_EQ(c.points[0][1], 0.0);
  for (std::size_t k = 0; k < 17; ++k) {
    const double y = kFractions[k] * 8.0 * hand.y50;
    ExpectRel(y, c.points[k][0], kPointTol, "y of point " + std::to_string(k + 1));
  }
  // Five deflections across the branches: small, at y50, the cube-root branch, at and
  // beyond 8 y50.
  for (std::size_t k : {2u, 7u, 12u, 15u, 16u}) {
    ExpectRel(hand.p(c.points[k][0]), c.points[k][1], kPointTol, "p of point " + std::to_string(k + 1));
  }
}

TEST_P(PrintedCurveUnits, SandCurveMatchesReeseAtTheRequestedDepth) {
  const UnitsCase& u = GetParam();
  Model m;
  m.units = u.units;
  // x / b = 6: 8 ft below the ground for the 16 in pipe, 2.4 m for the 400 mm pile.
  const double depth = u.units == 2 ? 2.4 : 8.0;
  m.layers = {SandLayer(u.units, 0.0, u.units == 2 ? 20.0 : 60.0)};
  m.requests = {{1, depth, {}}};
  const RunOutput run = RunModel(m, "pyc-sand");
  ASSERT_EQ(run.status, 0) << run.runtime;

  const ParsedCurve c = CurveOf(run.echo, 1);
  ASSERT_TRUE(c.found) << run.echo;
  const double x = depth * u.to_internal;
  const SandHand hand = Sand(35.0, m.layers[0].values[0], m.layers[0].values[3], x, u.width);
  EXPECT_EQ(c.lines[4], "         P-Y CURVE COMPUTED USING SAND CRITERIA");
  ExpectRel(hand.pu, c.header.at("PU"), kHeaderTol, "pu");
  ExpectRel(0.88, c.header.at("A"), kHeaderTol, "A");
  ExpectRel(0.50, c.header.at("B"), kHeaderTol, "B");
  ASSERT_EQ(c.points.size(), 17u);
  EXPECT_EQ(c.points[0][0], 0.0);
  for (std::size_t k = 0; k < 17; ++k) {
    ExpectRel(kFractions[k] * hand.yu, c.points[k][0], kPointTol, "y of point " + std::to_string(k + 1));
  }
  // The hand curve has its parabola (yk < ym); points on the straight start, the
  // parabola, the straight segment, at yu and beyond.
  ASSERT_LT(hand.yk, hand.ym);
  bool on_start = false, on_parabola = false, on_segment = false;
  for (std::size_t k = 1; k < 17; ++k) {
    const double y = c.points[k][0];
    on_start |= y <= hand.yk;
    on_parabola |= y > hand.yk && y <= hand.ym;
    on_segment |= y > hand.ym && y < hand.yu;
    ExpectRel(hand.p(y), c.points[k][1], kPointTol, "p of point " + std::to_string(k + 1));
  }
  EXPECT_TRUE(on_start && on_parabola && on_segment);
}

// The request's deflections are lateral deflections in the unit of the "Y" column (in,
// or m in SI), its depth an X coordinate in the long unit of the echo (ft, m).
TEST_P(PrintedCurveUnits, RequestedDeflectionsAreInTheUnitOfTheYColumn) {
  const UnitsCase& u = GetParam();
  Model m;
  m.units = u.units;
  const double depth = u.units == 2 ? 3.0 : 10.0;
  m.layers = {SoftClayLayer(u.units, 0.0, u.units == 2 ? 20.0 : 60.0)};
  const std::vector<double> ys = u.units == 2 ? std::vector<double>{0.0, 0.001, 0.01, 0.05}
                                              : std::vector<double>{0.0, 0.05, 0.5, 2.0};
  m.requests = {{1, depth, ys}};
  const RunOutput run = RunModel(m, "pyc-units");
  ASSERT_EQ(run.status, 0) << run.runtime;
  const ParsedCurve c = CurveOf(run.echo, 1);
  ASSERT_TRUE(c.found);
  const SoftClayHand hand = SoftClay(m.layers[0].values[1], m.layers[0].values[0],
                                     depth * u.to_internal, u.width, 0.02);
  EXPECT_EQ(c.lines[3], "         NUMBER OF POINTS ON CURVE =    4");
  ASSERT_EQ(c.points.size(), ys.size());
  for (std::size_t k = 0; k < ys.size(); ++k) {
    EXPECT_DOUBLE_EQ(ys[k], c.points[k][0]);
    ExpectRel(hand.p(ys[k]), c.points[k][1], kPointTol, "p");
  }
  // The column heading names the unit the deflections were read in.
  const std::string heading = "         " + std::string(16 - std::strlen(u.y_label), ' ') +
                              u.y_label + std::string(16 - std::strlen(u.p_label), ' ') + u.p_label;
  EXPECT_NE(run.echo.find(heading + "\n"), std::string::npos) << heading;
  // The echo of the request shows its depth in the same long unit as the curve.
  EXPECT_NE(run.echo.find(std::string("      DEPTH (") + std::string(u.depth_unit).substr(1) + ")"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Units, PrintedCurveUnits, ::testing::Values(kEnglish, kSI),
                         [](const ::testing::TestParamInfo<UnitsCase>& info) {
                           return std::string(info.param.name);
                         });


// ---------------------------------------------------------------------------------------
// Skip rules, in their order, with their messages.

TEST(PrintedCurveSkips, EveryRuleWritesItsMessageAndAnEmptyPlotRecord) {
  Model m;
  m.heads = {{0.0, 0.0}, {6.0, 0.0}};
  m.group_py_sets = {0, 1};  // group 2 on input p-y curve set 1
  // The layer of user curves lies below the 40 ft piles: a group without a p-y set
  // that reached it would be an input error.
  Layer user = SoftClayLayer(1, 45.0, 60.0);
  user.code = 5;
  m.layers = {SoftClayLayer(1, 2.0, 45.0), user};
  m.requests = {{1, 2.0, {}},    // exactly at the soil top
                {1, 60.0, {}},   // exactly at the soil bottom
                {2, 10.0, {}},   // valid depth, group with a user p-y set
                {1, 50.0, {}},   // in the layer of user curves
                {1, 1.0, {}},    // above the soil top
                {1, 2.5, {}}};   // below the soil top, above the ground of group 1
  m.grounds = {3.0, 0.0};
  const RunOutput run = RunModel(m, "pyc-skips");
  ASSERT_EQ(run.status, 0) << run.runtime;
  const std::vector<std::vector<std::string>> expected = {
      {"         CURVE NUMBER              =    1", "         PILE GROUP NUMBER         =    1",
       "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        2.00 FT,",
       "         IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       2.00 FT"},
      {"         CURVE NUMBER              =    2", "         PILE GROUP NUMBER         =    1",
       "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,          60.00 FT,",
       "         IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      60.00 FT"},
      {"         CURVE NUMBER              =    3", "         PILE GROUP NUMBER         =    2",
       "         CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE",
       "         IS SET FOR THIS PILE (    1)"},
      {"         CURVE NUMBER              =    4", "         PILE GROUP NUMBER         =    1",
       "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,          50.00 FT,",
       "         IS WITHIN LAYER   2, WHICH IS SET AS USER DEFINED P-Y CURVES"},
      {"         CURVE NUMBER              =    5", "         PILE GROUP NUMBER         =    1",
       "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        1.00 FT,",
       "         IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       2.00 FT"},
      {"         CURVE NUMBER              =    6", "         PILE GROUP NUMBER         =    1",
       "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,           2.50 FT,",
       "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       3.00 FT"}};
  for (int n = 1; n <= 6; ++n) {
    const ParsedCurve c = CurveOf(run.echo, n);
    ASSERT_TRUE(c.found) << n;
    EXPECT_EQ(c.lines, expected[static_cast<std::size_t>(n - 1)]) << "curve " << n;
  }
  EXPECT_NE(run.echo.find("\n\n\n\n\n     * TABLE N *   PRINTED P-Y CURVES\n\n"
                          "     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    6\n"),
            std::string::npos);
  EXPECT_NE(run.plot.find("* GENERATED P-Y CURVES *\nNUMBER OF CURVES  :    6\n"
                          "    1    1    0\n    2    1    0\n    3    2    0\n"
                          "    4    1    0\n    5    1    0\n    6    1    0\n"),
            std::string::npos)
      << run.plot;
}

// A curve at pile-cap level: the cap slot (group count + 1) of an embedded cap, with the
// cap's width; only one per run.
TEST(PrintedCurveSkips, CapLevelCurveUsesTheCapWidthAndOnlyOneIsPrinted) {
  Model m;
  m.cap_passive = 1;
  m.cap_thickness = 4.0;
  m.head_x = 4.0;  // pile heads 4 ft below the origin: the cap spans X 0 to 4 ft
  m.layers = {SoftClayLayer(1, 1.0, 60.0)};
  m.requests = {{2, -0.5, {}},  // above the cap top
                {2, 5.0, {}},   // below the cap bottom
                {2, 1.0, {}},   // at the ground surface
                {2, 3.0, {}},   // the curve
                {2, 2.0, {}}};  // a second one
  const RunOutput run = RunModel(m, "pyc-cap");
  ASSERT_EQ(run.status, 0) << run.runtime;
  EXPECT_EQ(CurveOf(run.echo, 1).lines[3], "         IS ABOVE TOP OF REQUIRED PILE,       0.00 FT");
  EXPECT_EQ(CurveOf(run.echo, 2).lines[3], "         IS BELOW TIP OF REQUIRED PILE,       4.00 FT");
  EXPECT_EQ(CurveOf(run.echo, 3).lines[3],
            "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       1.00 FT");
  const ParsedCurve cap = CurveOf(run.echo, 4);
  ASSERT_TRUE(cap.found);
  EXPECT_EQ(cap.lines[1], "         AT PILE CAP LEVEL, DEPTH  =      3.00 FT");
  // Soft clay with the cap's width: in a space analysis the diagonal of the 3 x 3 ft cap.
  const double b = std::sqrt(2.0) * 36.0;
  const SoftClayHand hand = SoftClay(4.5, 0.0289, 24.0, b, 0.02);
  ExpectRel(b, cap.header.at("DIAMETER"), kHeaderTol, "cap width");
  ExpectRel(hand.pu, cap.header.at("PU"), kHeaderTol, "pu");
  const ParsedCurve second = CurveOf(run.echo, 5);
  EXPECT_EQ(second.lines[2], "         CURVE NOT GENERATED SINCE ONLY ONE CURVE ");
  EXPECT_EQ(second.lines[3], "         AT PILE CAP LEVEL CAN BE PRINTED ");

  // The results data file keeps every request: the four skipped ones with their
  // reasons, the cap-level curve with its points at full precision.
  const auto doc = nlohmann::json::parse(run.data, nullptr, false);
  ASSERT_FALSE(doc.is_discarded());
  const auto& curves = doc.at("py_curves");
  ASSERT_EQ(curves.size(), 5u);
  for (int n : {1, 2, 3, 5}) {
    const auto& c = curves[static_cast<std::size_t>(n - 1)];
    EXPECT_TRUE(c.at("skipped").get<bool>()) << n;
    EXPECT_TRUE(c.at("y").empty()) << n;
  }
  EXPECT_EQ(curves[1].at("reason").get<std::string>(),
            "CURVE NOT GENERATED SINCE REQUIRED DEPTH,           5.00 FT, IS BELOW TIP OF REQUIRED PILE,       4.00 FT");
  EXPECT_EQ(Trim(CurveOf(run.echo, 2).lines[2]) + " " + Trim(CurveOf(run.echo, 2).lines[3]),
            curves[1].at("reason").get<std::string>());
  EXPECT_EQ(curves[4].at("reason").get<std::string>(),
            "CURVE NOT GENERATED SINCE ONLY ONE CURVE AT PILE CAP LEVEL CAN BE PRINTED");
  const auto& c = curves[3];
  EXPECT_FALSE(c.at("skipped").get<bool>());
  EXPECT_TRUE(c.at("cap_level").get<bool>());
  EXPECT_EQ(c.at("group").get<int>(), 2);
  EXPECT_EQ(c.at("depth").get<double>(), 3.0);
  EXPECT_EQ(c.at("criterion").get<std::string>(), "SOFT CLAY CRITERIA");
  EXPECT_EQ(c.at("units"), nlohmann::json({{"depth", "FT"}, {"y", "IN"}, {"p", "LBS/IN"}}));
  ASSERT_EQ(c.at("y").size(), cap.points.size());
  for (std::size_t k = 0; k < cap.points.size(); ++k) {
    // the printed points carry 6 significant digits
    ExpectRel(cap.points[k][0], c.at("y")[k].get<double>(), 5e-6, "y");
    ExpectRel(cap.points[k][1], c.at("p")[k].get<double>(), 5e-6, "p");
  }
  bool diameter = false;
  for (const auto& h : c.at("parameters")) {
    if (h.at("label") == "DIAMETER") {
      diameter = true;
      ExpectRel(b, h.at("value").get<double>(), 1e-12, "diameter");
    }
  }
  EXPECT_TRUE(diameter);
}

// ---------------------------------------------------------------------------------------
// Input checks of the request.

TEST(PrintedCurveInput, OptionOtherThanZeroOrOneIsALocatedInputError) {
  for (int option : {2, -1}) {
    Model m;
    m.print_option = option;
    m.layers = {SoftClayLayer(1, 0.0, 60.0)};
    const RunOutput run = RunModel(m, "pyc-option");
    EXPECT_EQ(run.status, 43);
    EXPECT_NE(run.runtime.find(" LINE    :           4\n"), std::string::npos) << run.runtime;
    EXPECT_NE(run.runtime.find("EXPECTED: print_py_option 0"), std::string::npos);
    EXPECT_NE(run.runtime.find("FOUND   : " + std::to_string(option) + "\n"), std::string::npos);
  }
}

TEST(PrintedCurveInput, NegativeDeflectionIsALocatedInputError) {
  Model m;
  m.layers = {SoftClayLayer(1, 0.0, 60.0)};
  m.requests = {{1, 10.0, {0.0, -0.5}}};
  const RunOutput run = RunModel(m, "pyc-negative");
  EXPECT_EQ(run.status, 43);
  EXPECT_NE(run.runtime.find("EXPECTED: A DEFLECTION >= 0"), std::string::npos) << run.runtime;
}

// ---------------------------------------------------------------------------------------
// The curve data file read back by its documented layouts.

struct FileCurve {
  int group = 0, node = 0, code = 0;
  double depth = 0.0;
  std::vector<std::array<double, 2>> points;
};

std::int32_t I32(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(u);
}
double F64(const std::string& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

struct BinaryFile {
  std::array<std::int32_t, 10> header{};
  std::vector<FileCurve> curves;
  std::vector<std::array<double, 8>> sections;  // node, depth, six quantities
};

BinaryFile ReadBinary(const std::string& b) {
  BinaryFile f;
  EXPECT_EQ(b.substr(0, 8), "QUARLPYC");
  for (std::size_t i = 0; i < 10; ++i) f.header[i] = I32(b, 8 + 4 * i);
  const auto k = static_cast<std::size_t>(f.header[4]);
  const auto curve_size = static_cast<std::size_t>(f.header[8]);
  const auto section_size = static_cast<std::size_t>(f.header[9]);
  std::size_t at = 48;
  for (int r = 0; r < f.header[6]; ++r, at += curve_size) {
    FileCurve c;
    c.group = I32(b, at);
    c.node = I32(b, at + 4);
    const int used = I32(b, at + 8);
    c.code = I32(b, at + 12);
    c.depth = F64(b, at + 16);
    EXPECT_LE(static_cast<std::size_t>(used), k);
    for (int p = 0; p < used; ++p) {
      c.points.push_back({F64(b, at + 24 + 16 * static_cast<std::size_t>(p)),
                          F64(b, at + 32 + 16 * static_cast<std::size_t>(p))});
    }
    f.curves.push_back(c);
  }
  for (int r = 0; r < f.header[7]; ++r, at += section_size) {
    std::array<double, 8> s{};
    s[0] = I32(b, at + 4);
    for (std::size_t q = 0; q < 7; ++q) s[q + 1] = F64(b, at + 16 + 8 * q);
    f.sections.push_back(s);
  }
  EXPECT_EQ(at, b.size());
  return f;
}

// The text form: header, then per group its record and per node a node line followed by
// point lines; after all groups the section part.
std::vector<FileCurve> ReadTextCurves(const std::string& text, int groups) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::vector<FileCurve> curves;
  int seen_groups = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string t; fields >> t;) f.push_back(t);
    if (f.size() == 3 && f[1].find('E') == std::string::npos) {
      if (++seen_groups > groups) break;  // the section part begins
      continue;
    }
    if (f.size() == 2) {
      FileCurve c;
      c.group = seen_groups;
      c.node = std::stoi(f[0]);
      c.depth = std::stod(f[1]);
      curves.push_back(c);
    } else if (f.size() == 3) {
      curves.back().points.push_back({std::stod(f[1]), std::stod(f[2])});
    }
  }
  return curves;
}

Model TwoGroupModel() {
  Model m;
  m.heads = {{0.0, 0.0}, {6.0, 0.0}};
  m.grounds = {0.0, 5.0};  // the ground lies 5 ft below the head of group 2
  Layer sand = SandLayer(1, 0.0, 10.0);
  m.layers = {sand, SoftClayLayer(1, 10.0, 60.0)};
  m.requests = {{1, 8.0, {}}, {2, 8.0, {}}, {1, 20.0, {}}};
  m.curve_output = true;
  m.node_step = 4;  // nodes 1, 5, 9, ..., 41 at X = 0, 4, 8, ..., 40 ft
  return m;
}

void ExpectSameCurve(const ParsedCurve& printed, const FileCurve& file, const std::string& what) {
  ASSERT_EQ(printed.points.size(), file.points.size()) << what;
  for (std::size_t k = 0; k < file.points.size(); ++k) {
    ExpectRel(printed.points[k][0], file.points[k][0], kPointTol, what + " y");
    ExpectRel(printed.points[k][1], file.points[k][1], kPointTol, what + " p");
  }
}

const FileCurve* Find(const std::vector<FileCurve>& curves, int group, int node) {
  for (const FileCurve& c : curves) {
    if (c.group == group && c.node == node) return &c;
  }
  return nullptr;
}

TEST(CurveDataFile, BinaryRecordsGiveTheNumbersOfThePrintedCurves) {
  Model m = TwoGroupModel();
  m.binary = true;
  const RunOutput run = RunModel(m, "pyc-binary");
  ASSERT_EQ(run.status, 0) << run.runtime;
  const BinaryFile f = ReadBinary(run.curves);
  EXPECT_EQ(f.header, (std::array<std::int32_t, 10>{1, 2, 3, 1, 17, 4, 22, 22, 24 + 16 * 17, 72}));
  ASSERT_EQ(f.curves.size(), 22u);
  for (int g = 1; g <= 2; ++g) {
    for (int j = 0; j < 11; ++j) {
      const FileCurve& c = f.curves[static_cast<std::size_t>(11 * (g - 1) + j)];
      EXPECT_EQ(c.group, g);
      EXPECT_EQ(c.node, 1 + 4 * j);
      EXPECT_DOUBLE_EQ(c.depth, 4.0 * j);
    }
  }
  // Node 1 of group 1 lies at the ground and nodes 1 and 5 of group 2 above it: no soil,
  // no points.
  for (std::size_t i : {0u, 11u, 12u}) {
    EXPECT_TRUE(f.curves[i].points.empty()) << i;
    EXPECT_EQ(f.curves[i].code, 0) << i;
  }
  EXPECT_EQ(f.curves[1].code, 4);
  EXPECT_EQ(f.curves[13].code, 4);
  EXPECT_EQ(f.curves[5].code, 1);

  const ParsedCurve g1 = CurveOf(run.echo, 1);
  const ParsedCurve g2 = CurveOf(run.echo, 2);
  const ParsedCurve g1_deep = CurveOf(run.echo, 3);
  ExpectSameCurve(g1, f.curves[2], "group 1 at 8 ft");
  ExpectSameCurve(g2, f.curves[13], "group 2 at 8 ft");
  ExpectSameCurve(g1_deep, f.curves[5], "group 1 at 20 ft");
  // The ground of group 2 is 5 ft lower: its sand curve at the same X is weaker.
  ExpectRel(96.0, g1.header.at("DEPTH BELOW GROUND SURFACE"), kHeaderTol, "L of group 1");
  ExpectRel(36.0, g2.header.at("DEPTH BELOW GROUND SURFACE"), kHeaderTol, "L of group 2");
  EXPECT_LT(g2.header.at("PU"), g1.header.at("PU"));
  // Soft clay under the stronger sand: the printed curve uses the pile's equivalent
  // depth, deeper than the true depth.
  EXPECT_GT(g1_deep.header.at("EQ. DEPTH"), g1_deep.header.at("DEPTH BELOW GROUND SURFACE"));

  // Sections: the 16 in pipe, area, inertias, E and Mn as entered.
  ASSERT_EQ(f.sections.size(), 22u);
  EXPECT_EQ(f.sections[3], (std::array<double, 8>{13, 12.0, 16.0, 24.35, 731.9, 731.9, 29.0e6, 0.0}));
}

TEST(CurveDataFile, TextFormHoldsTheSameCurvesAsTheBinaryForm) {
  Model m = TwoGroupModel();
  const RunOutput text_run = RunModel(m, "pyc-text");
  ASSERT_EQ(text_run.status, 0) << text_run.runtime;
  EXPECT_EQ(text_run.curves.substr(0, 31), "         2         3         1\n");
  EXPECT_EQ(text_run.curves.substr(31, 31), "         1         5         1\n");
  const std::vector<FileCurve> text = ReadTextCurves(text_run.curves, 2);
  m.binary = true;
  const RunOutput binary_run = RunModel(m, "pyc-text-bin");
  const BinaryFile binary = ReadBinary(binary_run.curves);
  ASSERT_EQ(text.size(), binary.curves.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(text[i].group, binary.curves[i].group);
    EXPECT_EQ(text[i].node, binary.curves[i].node);
    EXPECT_DOUBLE_EQ(text[i].depth, binary.curves[i].depth);
    ASSERT_EQ(text[i].points.size(), binary.curves[i].points.size());
    for (std::size_t k = 0; k < text[i].points.size(); ++k) {
      ExpectRel(binary.curves[i].points[k][1], text[i].points[k][1], 1.0e-7, "p");
    }
  }
  const ParsedCurve g2 = CurveOf(text_run.echo, 2);
  const FileCurve* file = Find(text, 2, 9);
  ASSERT_NE(file, nullptr);
  ExpectSameCurve(g2, *file, "text, group 2 at 8 ft");
}

TEST(CurveDataFile, UserDeflectionsAreTheAbscissaeOfEveryCurve) {
  Model m = TwoGroupModel();
  m.binary = true;
  m.output_deflections = {0.0, 0.1, 1.0};
  m.requests = {{1, 8.0, {0.0, 0.1, 1.0}}};
  const RunOutput run = RunModel(m, "pyc-userdefl");
  ASSERT_EQ(run.status, 0) << run.runtime;
  const BinaryFile f = ReadBinary(run.curves);
  EXPECT_EQ(f.header[4], 3);
  EXPECT_EQ(f.header[8], 24 + 16 * 3);
  ExpectSameCurve(CurveOf(run.echo, 1), f.curves[2], "group 1 at 8 ft");
  EXPECT_EQ(f.curves[2].points[1][0], 0.1);
}

// Input p-y curves are written like the generated ones: a pile group on a TABLE G set
// (p = 100 y up to its last point at y = 1 on both curves of the set) and a code 5 layer under a soft clay.
TEST(CurveDataFile, InputPyCurvesAreEvaluatedAtTheSameDeflections) {
  Model m;
  m.heads = {{0.0, 0.0}, {6.0, 0.0}};
  m.group_py_sets = {0, 1};
  // Group 2 is on input p-y curve set 1; the layer of user curves lies below the 40 ft
  // piles (a group without a p-y set that reached it would be an input error).
  Layer user = SoftClayLayer(1, 45.0, 60.0);
  user.code = 5;
  m.layers = {SoftClayLayer(1, 0.0, 45.0), user};
  m.print_option = 0;
  m.curve_output = true;
  m.binary = true;
  m.node_step = 10;
  m.output_deflections = {0.0, 0.5, 2.0};
  const RunOutput run = RunModel(m, "pyc-user");
  ASSERT_EQ(run.status, 0) << run.runtime;
  const BinaryFile f = ReadBinary(run.curves);
  ASSERT_EQ(f.curves.size(), 10u);
  for (const FileCurve& c : f.curves) {
    const bool on_user = c.group == 2;
    if (!on_user) continue;
    EXPECT_EQ(c.code, 5) << c.group << " " << c.node;
    ASSERT_EQ(c.points.size(), 3u);
    for (const auto& pt : c.points) {
      ExpectRel(100.0 * std::min(pt[0], 1.0), pt[1], 1.0e-12, "p = 100 y up to y = 1");
    }
  }
  EXPECT_EQ(f.curves[2].code, 1);  // group 1 at 20 ft: the soft clay above the boundary
}

// The reading script of examples/README.md, run on a binary file, prints the curves the
// documented layout holds.
TEST(CurveDataFile, ReadmeScriptReadsTheBinaryFile) {
  if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string readme =
      testing::ReadWholeFile(std::string(QUARL_SOURCE_DIR) + "/examples/README.md");
  const std::size_t start = readme.find("```python\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```", start + 10);
  ASSERT_NE(end, std::string::npos);
  Model m = TwoGroupModel();
  m.binary = true;
  RunFolder folder("pyc-script");
  folder.WriteNames();
  folder.Write("run.inp", BuildInput(m));
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  ASSERT_EQ(status, 0);
  folder.Write("read_curves.py", readme.substr(start + 10, end - start - 10));
  const std::string command = "cd '" + folder.dir().string() +
                              "' && python3 read_curves.py run.curves > script.out 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.Read("script.out");
  const BinaryFile f = ReadBinary(folder.Read("run.curves"));
  std::ostringstream expected;
  for (const FileCurve& c : f.curves) {
    char line[128];
    std::snprintf(line, sizeof line, "group %d node %d depth %.4f code %d\n", c.group, c.node,
                  c.depth, c.code);
    expected << line;
    for (const auto& pt : c.points) {
      std::snprintf(line, sizeof line, "  %15.8e %15.8e\n", pt[0], pt[1]);
      expected << line;
    }
  }
  EXPECT_EQ(folder.Read("script.out"), expected.str());
}

}  // namespace
}  // namespace quarl
