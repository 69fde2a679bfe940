#pragma once
// The laterally loaded pile solver: a beam-column on nonlinear Winkler springs,
// discretised by central finite differences along its axis and bent in its two local
// planes at once.
//
// Plane y is bending in the local x-y plane (deflection along local y, EI about local
// z); plane z is bending in the local x-z plane (deflection along local z, EI about
// local y). The soil's secant modulus is read at the resultant deflection of both
// planes, so the planes are coupled through the soil and the solution iterates: solve
// both planes with the current moduli, read new moduli, until two successive solutions
// agree within the tolerance at every real node.
//
// Per node the equation solved (times h^4) is the beam-column
//   (EI y'')'' + Q y'' + Es y = W,
// Q the axial force (compression positive), Es the secant soil modulus, W the lateral
// load per length. The head deflection is prescribed; the head carries zero moment
// ("PIN"), a prescribed rotation ("FIX") or a rotational spring ("RES"); the tip is free
// (zero moment, zero shear including the axial term).
//
// Units are the model's internal units throughout. Nothing is allocated and nothing is
// written: the outcome (closed or not) is part of the result, and the caller writes
// the non-closure warning with WriteNoClosureWarning.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/error_code.h"
#include "core/moment_curvature.h"
#include "core/pile_group.h"
#include "core/report_channel.h"
#include "pile/lateral_node_slots.h"
#include "pile/soil_springs.h"

namespace quarl {

// pile_status of a pile whose iteration did not close.
inline constexpr std::int32_t kPileStatusNoClosure = 1;

struct LateralHeadCondition {
  std::int32_t connection = kConnectionPinned;  // kConnectionPinned, kConnectionFixed, kConnectionRestrained
  double deflection = 0.0;  // prescribed head deflection X, length
  // Prescribed head rotation theta, radians, positive when (y(3) - y(5)) / (2h) is
  // positive (the deflection decreases downward). Used by "FIX" and "RES".
  double rotation = 0.0;
  double restraint = 0.0;   // "RES": rotational restraint k_r, moment per radian, >= 0
};

// One bending plane. Slot ranges as noted; other slots are not read.
struct LateralPlaneInput {
  LateralHeadCondition head;
  SlotArray bending_stiffness{};  // elastic EI, slots 3 .. N + 6 (force x length^2)
  SlotArray axial_force{};        // Q, slots 3 .. N + 6, compression positive (see FillAxialForce)
  SlotArray distributed_load{};   // load per length, slots 4 .. N + 4
  SlotArray soil_movement{};      // free-field soil movement, slots 4 .. N + 4
  SlotIndexArray mc_set{};        // merged moment-curvature set per slot 4 .. N + 4, 0 = elastic
};

struct LateralPileInput {
  std::int32_t increments = 0;    // N, 1 .. kMaxPileIncrements
  double increment_length = 0.0;  // h
  LateralPlaneInput plane_y;
  LateralPlaneInput plane_z;
  // True when the run has soil movement: W then includes Es x movement, and the soil
  // springs receive the movement of every node.
  bool soil_movement = false;
  // The merged moment-curvature sets; empty when the run has none (elastic EI).
  std::span<const MomentCurvatureSet> mc_sets;
  // "USE EI FROM PREVIOUS ITERATION": EI recomputed at the start of each iteration
  // from the deflections of the previous one, instead of after every solution.
  bool ei_from_previous_iteration = false;
  // Plane analysis: plane y alone is solved; plane z keeps zero deflections, loads and
  // results, so the soil modulus is read at |y| (the space solution with nothing in
  // plane z, without its cost).
  bool single_plane = false;
  double tolerance = 0.0;          // TOL on |y_new - y_previous|, length
  std::int32_t max_iterations = 1; // MAXIT
};

// The state of the pile after a call: per plane and per slot the deflection and the
// results along the pile, and the secant modulus shared by both planes. The caller
// owns it (one per thread); the solver overwrites slots 1 .. N + 7.
struct LateralPlaneProfile {
  SlotArray deflection{};
  SlotArray slope{};              // (y(i+1) - y(i-1)) / 2h
  SlotArray moment{};             // -EI (y(i-1) - 2 y(i) + y(i+1)) / h^2
  SlotArray shear{};              // -(M(i+1) - M(i-1)) / 2h + Q slope
  SlotArray reaction{};           // soil reaction Es y, force per length
  SlotArray bending_stiffness{};  // EI used in the last solution
  SlotArray load{};               // W of the last solution
};

struct LateralPileProfile {
  LateralPlaneProfile y;
  LateralPlaneProfile z;
  SlotArray secant_modulus{};  // Es of the last solution
};

struct LateralPileResult {
  std::int32_t pile_status = 0;  // 0 closed; kPileStatusNoClosure after MAXIT solutions
  std::int32_t iterations = 0;   // solutions computed
  // Integral along the pile of (soil reaction - W), trapezoid rule with half weight at
  // the head and the tip: the lateral force the pile exerts at its head.
  double lateral_force_y = 0.0;
  double lateral_force_z = 0.0;
  double head_moment_y = 0.0;  // moment at the head slot, plane y
  double head_moment_z = 0.0;
};

// Axial force per slot of both planes from the axial force at the head. With
// `along_pile` (the axial force at slots 4 .. N + 6 from the axial analysis; empty when
// the variation of axial load is off or the group has an input L-S curve) plane y takes
// the array value at slots 4 .. N + 6 and 0 at slot 3, and plane z the array value at
// the real slots, the head value above the head and the tip value below the tip;
// without it every slot 3 .. N + 6 of both planes takes the head value.
void FillAxialForce(int increments, double head_axial_force, std::span<const double> along_pile,
                    SlotArray& plane_y, SlotArray& plane_z);

// Solves the pile. Returns at once, with a zero result, when status is non-zero on
// entry; a failure of the soil springs ends the call with the springs' status. On
// non-closure the result carries pile_status = kPileStatusNoClosure and zero forces
// and `profile` holds the last solution.
LateralPileResult SolveLaterallyLoadedPile(const LateralPileInput& input, SoilSprings& springs,
                                           LateralPileProfile& profile, ErrorCode& status);

// The non-closure warning: two empty lines, then "     ** WARNING **  NO CLOSURE OF A
// LLP AFTER ", MAXIT (5 columns), "  ITERATIONS", 10 blanks, "PILE GROUP" and the group
// (5 columns), each line ending in '\n'. Written into `out` (128 characters suffice);
// returns the used part. No allocation. The analysis writes it to the results file and
// then the runtime file, as one block.
std::string_view FormatNoClosureWarning(int max_iterations, int pile_group, std::span<char> out);

// Writes the non-closure warning to `channel` as one block, so warnings of piles solved
// on other threads do not split it.
void WriteNoClosureWarning(ReportChannel& channel, int max_iterations, int pile_group);

}  // namespace quarl
