#pragma once
// One load case of the input: its loads, its run parameters and printing options, and
// the load type table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/distributed_load.h"
#include "core/result_column_titles.h"
#include "core/run_parameters.h"

namespace quarl {

inline constexpr int kMaxLoadCases = 100;
inline constexpr int kMaxConcentratedLoads = 100;
inline constexpr int kMaxDistributedLoads = 100;
inline constexpr int kMaxStiffnessLevels = 100;
// Parameters that follow the levels in a stiffness list of 13 or more values.
inline constexpr int kStiffnessParameterCount = 12;
inline constexpr int kDefaultStiffnessLevelCount = 10;
inline constexpr std::size_t kLoadTypeTextWidth = 32;

// One concentrated load, the nine values in input order. Forces and moments as read;
// coordinates in long-length units, internal after conversion. A 2-D analysis uses
// vertical, horizontal_y, moment_z, x and y.
struct ConcentratedLoad {
  double vertical = 0.0;      // along X
  double horizontal_y = 0.0;
  double moment_z = 0.0;
  double horizontal_z = 0.0;
  double moment_y = 0.0;
  double moment_x = 0.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Prescribed displacements or loads at a point (specified_flag 1).
struct SpecifiedDisplacements {
  std::array<std::int32_t, 6> load_flags{};  // per DOF: 0 displacement prescribed, else a load
  std::array<double, 6> displacements{};     // as read (internal length units, radians)
  std::array<double, 6> loads{};             // as read
  std::array<double, 3> point{};             // X, Y, Z: long length, internal after conversion
};

// The 12 parameters of a stiffness list of 13 or more values, in list order.
struct StiffnessParameters {
  double target_method = 0.0;      // non-zero: the levels are displacement levels
  double target_dof = 0.0;         // 1 to 6
  std::array<double, 6> target_values{};
  double target_tolerance = 0.0;   // percent
  double target_iterations = 0.0;
  double axial_load_effect = 0.0;  // 1: consider axial loads in piles
  double scale_target_only = 0.0;
};

struct LoadCase {
  std::string name;  // 80 characters
  std::int32_t load_type = 0;
  RunParameters run;

  // Record 4.
  std::int32_t stiffness_option = 0;  // >= 1: foundation stiffness computed
  std::int32_t stiffness_matrix_option = 0;
  std::int32_t diagonal_only_option = 0;
  std::array<std::int32_t, 3> driver_integers{};  // read by the analysis driver
  std::int32_t specified_flag = 0;  // 1: the specified displacements record follows

  // Record 5.
  std::int32_t print_option = 0;  // 0 cap only; 1 cap and pile heads; 2 also along the piles
  std::int32_t print_every = 0;   // node interval along the piles
  double scale_factor = 1.0;
  std::int32_t alt_tol_option = 0;
  double alt_tol_deflection = 0.0;
  double alt_tol_rotation = 0.0;
  std::int32_t axial_variation = 0;
  std::int32_t skip = 0;  // 1: echoed, not analysed
  std::int32_t ei_previous = 0;

  std::int32_t record6 = 0;  // read and not used
  std::array<std::int32_t, kResultColumnCount> result_columns{};

  std::vector<ConcentratedLoad> concentrated_loads;
  std::vector<DistributedLoad> distributed_loads;
  std::vector<double> stiffness_levels;  // the list as read (levels, then parameters)
  SpecifiedDisplacements specified;
};

// Text of a load type code, 32 characters, blank-padded ("Special, Sp" for any code
// outside 0 to 11).
std::string_view LoadTypeText(int code);

// Resultant of the concentrated loads at the origin. 2-D: {vertical, horizontal,
// moment, 0, 0, 0}; 3-D: {Px, Py, Pz, Mx, My, Mz}. Zero for a case with specified
// displacements. Coordinates as stored (internal units once converted).
std::array<double, 6> EquivalentLoadAtOrigin(const LoadCase& load_case, bool is_2d);

// Foundation stiffness lists. A list of 13 or more values holds n - 12 levels followed
// by the 12 parameters; a shorter list holds levels only.
bool HasStiffnessParameters(const LoadCase& load_case);
int StiffnessLevelCount(const LoadCase& load_case);
StiffnessParameters GetStiffnessParameters(const LoadCase& load_case);
// With stiffness_option >= 1 and an empty list: the ten default load levels 0.1
// (single precision) and log10(k), k = 2 .. 10.
void ApplyDefaultStiffnessLevels(LoadCase& load_case);

}  // namespace quarl
