// Four fixed-head pipe piles in soft clay over stiff clay under 400 kips vertical, 10 kips
// along Z and a lateral load along Y that grows from 20 to 25 kips in six load cases.
// On the cube-root p-y curves of the soft clay the Newton step of the cap overshoots
// far beyond the solution for some of these loads, until the piles stand past the ends
// of their axial curves and the stiffness there is singular. That trial state is no
// equilibrium: every case must solve, the cap must move further as the load grows, and
// the pile-head forces must carry the load.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_code.h"
#include "engine/run_engine.h"
#include "tests/engine/run_fixture.h"

namespace quarl {
namespace {

using testing::RunFolder;

constexpr std::array<double, 6> kLateralLoads = {20000.0, 21000.0, 22000.0,
                                                 23000.0, 24000.0, 25000.0};  // lb, along Y
constexpr double kVerticalLoad = 400000.0;  // lb, along X
constexpr double kLoadZ = 10000.0;          // lb
// Pile heads (Y, Z) in inches: the +-3 ft corners of the input below, in group order.
constexpr std::array<std::array<double, 2>, 4> kHeads = {{{-36.0, -36.0}, {36.0, -36.0}, {-36.0, 36.0}, {36.0, 36.0}}};

// The reports print five significant digits: an axial force of about 1e5 lb to 5 lb, a
// head moment of about 2e5 lb-in to 5 lb-in. Summed over four piles (the axial forces
// at a 36 in lever arm) the rounding stays below 20 lb and 740 lb-in; the margin covers
// the residual the cap tolerance (1e-5 of the displacement) leaves.
constexpr double kForceBalanceTol = 40.0;     // lb
constexpr double kMomentBalanceTol = 1000.0;  // lb-in

std::string LoadCaseBlock(double lateral) {
  std::ostringstream s;
  s << "0 0 0 1 0 100 100\n"
       "0.00001 0.0001 1. 0.1\n"
       "LATERAL LOAD "
    << static_cast<int>(lateral)
    << " LB\n"
       "0 0 0 0 0 0 0 0\n"
       "2 6 1. 0 0. 0. 0 0 0\n"
       "0\n"
       "25*1\n"
       "1\n"
    << kVerticalLoad << ". " << lateral << ". 0. " << kLoadZ
    << ". 0. 0. 0. 0. 0.\n"
       "0\n"
       "0\n";
  return s.str();
}

std::string SweepInput() {
  std::ostringstream s;
  s << "FOUR PILES UNDER A RIGID CAP, SOFT CLAY OVER STIFF CLAY\n"
       "LATERAL LOADS FROM 20 TO 25 KIPS\n"
       "* CONTROL OPTIONS\n"
       "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
       "* PILE CAP\n"
       "10. 10. 4. 0. 0. 0\n"
       "* LOAD CASES\n"
    << kLateralLoads.size() << " 0 0 0 0\n";
  for (double lateral : kLateralLoads) s << LoadCaseBlock(lateral);
  s << "* LOAD COMBINATIONS\n"
       "0 0 0 0 0\n"
       "* SETS OF DISTRIBUTED LOAD\n"
       "0\n"
       "* ARRANGEMENT OF PILE GROUPS\n"
       "4\n";
  for (const auto& head : kHeads) {
    s << "2 2 1 0 0 0 0 0 1 1\n"
         "0. 0. 1. 1. 1. 1. 1.\n"
         "0. "
      << head[0] / 12.0 << ". " << head[1] / 12.0 << ". 0. 90. 0. 0.\n";
  }
  s << "* PILE PROPERTIES\n"
       "1\n"
       "1 1\n"
       "60 60. 1\n"
       "0. 60. 1\n"
       "* CROSS SECTIONS\n"
       "1\n"
       "1 0 1 0\n"
       "'STEEL PIPE 16 X 0.5'\n"
       "16. 15. 0. 0. 0. 0. 0. 0.\n"
       "11.2E6 24.35 731.9 731.9 0. 1.639E10 0. 0. 29.0E6 0. 0\n"
       "0 0 0. 0 0\n"
       "'NONE'\n"
       "* SOIL LAYERS\n"
       "2\n"
       "1 1\n"
       "0. 15.\n"
       "2 6\n"
       "0.0289 2.78 0. 0. 0. 0.02\n"
       "0.0289 5.56 0. 0. 0. 0.02\n"
       "2 3\n"
       "15. 80.\n"
       "2 6\n"
       "0.0347 10.4 0. 0. 0. 0.005\n"
       "0.0347 20.8 0. 0. 0. 0.005\n"
       "* MOMENT-CURVATURE OF THE CROSS SECTIONS\n"
       "0\n";
  return s.str();
}

// The first `count` numbers (at most 6) of the line below the first line at or after
// `from` that holds `label`; `from` moves past them.
std::array<double, 6> NumbersAfter(const std::string& text, std::size_t& from, const std::string& label,
                                   int count) {
  std::array<double, 6> v{};
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << label;
    from = text.size();
    return v;
  }
  const std::size_t line = text.find('\n', at) + 1;
  const std::size_t end = text.find('\n', line);
  std::istringstream numbers(text.substr(line, end - line));
  for (int k = 0; k < count; ++k) numbers >> v[static_cast<std::size_t>(k)];
  EXPECT_TRUE(numbers) << text.substr(line, end - line);
  from = end;
  return v;
}

struct CaseResults {
  std::array<double, 6> cap{};                         // U at the origin
  std::array<std::array<double, 6>, 4> pile_forces{};  // global, at each head
};

std::vector<CaseResults> ReadCases(const std::string& results) {
  std::vector<CaseResults> cases;
  std::size_t from = 0;
  constexpr std::string_view kCapTitle = "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *";
  while ((from = results.find(kCapTitle, from)) != std::string::npos) {
    CaseResults c;
    const std::array<double, 6> translations = NumbersAfter(results, from, "VERTICAL ,", 3);
    const std::array<double, 6> rotations = NumbersAfter(results, from, "ANGLE ROT. X,", 3);
    for (int k = 0; k < 3; ++k) {
      c.cap[static_cast<std::size_t>(k)] = translations[static_cast<std::size_t>(k)];
      c.cap[static_cast<std::size_t>(k + 3)] = rotations[static_cast<std::size_t>(k)];
    }
    for (auto& f : c.pile_forces) {
      from = results.find("* PILE TOP DISPLACEMENTS AND REACTIONS *", from);
      if (from == std::string::npos) {
        ADD_FAILURE() << "missing pile-top table";
        return cases;
      }
      f = NumbersAfter(results, from, "FOR. X,", 6);
    }
    cases.push_back(c);
  }
  return cases;
}

TEST(SoftClayLateralSweep, EveryLoadSolvesWithGrowingDisplacementAndBalancedPiles) {
  RunFolder folder("soft-clay-lateral-sweep");
  folder.WriteNames();
  folder.Write("run.inp", SweepInput());
  ErrorCode status = 0;
  RunEngine(folder.dir(), status);
  EXPECT_EQ(status, error::kNone);

  const std::string status_file = folder.Read("run.status");
  std::size_t completed = 0;
  for (std::size_t at = 0; (at = status_file.find("    1 ANALYSIS COMPLETED", at)) != std::string::npos; ++at) {
    ++completed;
  }
  EXPECT_EQ(completed, kLateralLoads.size()) << status_file;
  EXPECT_EQ(status_file.find("SINGULAR"), std::string::npos) << status_file;

  const std::vector<CaseResults> cases = ReadCases(folder.Read("run.results"));
  ASSERT_EQ(cases.size(), kLateralLoads.size());
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const double lateral = kLateralLoads[c];
    SCOPED_TRACE("lateral load " + std::to_string(static_cast<int>(lateral)) + " lb");
    if (c > 0) {
      // More load along Y moves the cap further along Y, and through the soil, whose
      // modulus is read at the resultant deflection, further along Z as well.
      EXPECT_GT(cases[c].cap[1], cases[c - 1].cap[1]);
      EXPECT_GT(cases[c].cap[2], cases[c - 1].cap[2]);
    }
    // Statics of the cap: the forces of the piles on the cap, carried to the origin,
    // balance the load there (no moment is applied).
    std::array<double, 6> sum{};
    for (std::size_t p = 0; p < kHeads.size(); ++p) {
      const auto& f = cases[c].pile_forces[p];
      const double y = kHeads[p][0];
      const double z = kHeads[p][1];
      for (int k = 0; k < 6; ++k) sum[static_cast<std::size_t>(k)] += f[static_cast<std::size_t>(k)];
      // r x F with r = (0, y, z).
      sum[3] += y * f[2] - z * f[1];
      sum[4] += z * f[0];
      sum[5] += -y * f[0];
    }
    EXPECT_NEAR(sum[0], -kVerticalLoad, kForceBalanceTol);
    EXPECT_NEAR(sum[1], -lateral, kForceBalanceTol);
    EXPECT_NEAR(sum[2], -kLoadZ, kForceBalanceTol);
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(sum[static_cast<std::size_t>(k)], 0.0, kMomentBalanceTol) << "moment " << k;
  }
}

}  // namespace
}  // namespace quarl
