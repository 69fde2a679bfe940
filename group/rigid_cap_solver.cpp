#include "group/rigid_cap_solver.h"

#include <array>
#include <cmath>
#include <string_view>

#include "group/axial_curve_overrun.h"
#include "group/group_factor_iteration.h"

namespace quarl {

namespace {

// Components of the convergence measures: translations along X, Y, Z; rotations.
constexpr std::array<int, 3> kSpaceTranslations = {0, 1, 2};
constexpr std::array<int, 3> kSpaceRotations = {3, 4, 5};

void RefuseOption(FileSet& files, std::string_view option, ErrorCode& status) {
  ReportChannel& runtime = files.runtime();
  runtime.PutLine("");
  runtime.Put("     ** ERROR **  OPTION NOT AVAILABLE IN THIS VERSION: ");
  runtime.Put(option);
  runtime.EndRecord();
  runtime.Flush();
  status = error::kNotAvailable;
}

}  // namespace

CapPassiveData PassiveDataOf(const ModelStore& store, const PileHeadResponder& responder) {
  CapPassiveData d;
  const int n = store.piles.group_count;
  if (n <= 0) return d;
  double e = 0.0;
  double q = 0.0;
  for (int g = 0; g < n; ++g) {
    e += store.piles.groups[g].ground;
    q += responder.CapSoilResistance(g + 1);
  }
  d.mean_embedment = e / n;
  d.mean_resistance = q / n;
  d.cap_thickness = store.cap.thickness_xx;
  d.last_head_x = store.piles.groups[n - 1].x;
  return d;
}

bool RefuseUnavailableCapOptions(const ModelStore& store, FileSet& files, ErrorCode& status,
                                 bool has_cap_spring) {
  if (status != error::kNone) return true;
  if (store.control.flexible_cap_option != 0 && !store.control.is_2d()) {
    RefuseOption(files, "FLEXIBLE PILE CAP", status);
  } else if (store.control.cap_passive_option >= 1 && store.cap.passive.passive_mode != 0 && !has_cap_spring) {
    RefuseOption(files, "EMBEDDED CAP BY EQUIVALENT LATERAL SPRING", status);
  }
  return status != error::kNone;
}

namespace {

// The point-of-definition block of TABLE L in a space analysis.
void SpacePointBlock(const RigidCapRequest& request, const RigidCapResult& result, CapReport& report) {
  report.point = request.prescribed.point;
  const Matrix6 t = PointTransfer(report.point);
  for (int i = 0; i < kCapDofs; ++i) {
    double s = 0.0;
    for (int j = 0; j < kCapDofs; ++j) s += At(t, i, j) * result.displacements[j];
    report.point_displacements[i] = s;
  }
  // The load the piles carry, as forces at the point and moments about it.
  const auto& p = report.point;
  Vector6 l{};
  for (int i = 0; i < kCapDofs; ++i) l[i] = -result.pile_forces[i];
  report.point_loads = {l[0], l[1], l[2], l[3] - (p[1] * l[2] - p[2] * l[1]),
                        l[4] - (p[2] * l[0] - p[0] * l[2]), l[5] - (p[0] * l[1] - p[1] * l[0])};
}

}  // namespace

PrescribedCapMotion PrescribedMotionOf(const LoadCase& load_case) {
  PrescribedCapMotion m;
  if (load_case.specified_flag != 1) return m;
  m.active = true;
  m.load_flags = load_case.specified.load_flags;
  m.point = load_case.specified.point;
  for (int i = 0; i < kCapDofs; ++i) {
    m.values[i] = m.load_flags[i] == 0 ? load_case.specified.displacements[i] * load_case.scale_factor : 0.0;
  }
  return m;
}

Vector6 SpecifiedLoadAtOrigin(const LoadCase& load_case) {
  Vector6 l{};
  if (load_case.specified_flag != 1) return l;
  const auto& s = load_case.specified;
  for (int i = 0; i < kCapDofs; ++i) l[i] = s.load_flags[i] == 0 ? 0.0 : s.loads[i];
  const double xp = s.point[0], yp = s.point[1], zp = s.point[2];
  const Vector6 p = {l[0], l[1], l[2], l[3] + yp * l[2] - zp * l[1], l[4] + zp * l[0] - xp * l[2],
                     l[5] + xp * l[1] - yp * l[0]};
  Vector6 out{};
  for (int i = 0; i < kCapDofs; ++i) out[i] = p[i] * load_case.scale_factor;
  return out;
}

Matrix6 PointTransfer(const std::array<double, 3>& p) {
  Matrix6 t{};
  for (int i = 0; i < kCapDofs; ++i) At(t, i, i) = 1.0;
  At(t, 0, 4) = p[2];
  At(t, 0, 5) = -p[1];
  At(t, 1, 3) = -p[2];
  At(t, 1, 5) = p[0];
  At(t, 2, 3) = p[1];
  At(t, 2, 4) = -p[0];
  return t;
}

void SolveRigidCap(ModelStore& store, FileSet& files, PileHeadResponder& responder,
                   RigidCapWorkspace& work, const RigidCapRequest& request, RigidCapResult& result,
                   ErrorCode& status) {
  result = RigidCapResult{};
  const bool passive = store.control.cap_passive_option >= 1;
  CapSpringResponder* const spring = passive && store.cap.passive.passive_mode != 0 ? request.cap_spring : nullptr;
  if (RefuseUnavailableCapOptions(store, files, status, spring != nullptr)) return;

  CapSolutionReport none;
  CapSolutionReport& sink = request.report != nullptr ? *request.report : none;
  CapIterationFlags& flags = work.flags;
  PileLoopContext ctx{&store, &responder, &flags, &work.loops, nullptr};
  const bool mixed = !request.is_combination && request.prescribed.active;
  const bool small_step = !store.soil_movement.points.empty() || mixed;
  // Refreshed after every force evaluation at the current U: the piles' analyses find
  // the cap's soil resistance at the deflection U gives their heads.
  CapPassiveData passive_data;

  LoadSteppingProblem problem;
  SetRigidCapProblem(request, mixed, kSpaceDofs, kSpaceTranslations, kSpaceRotations,
                     mixed ? PointTransfer(request.prescribed.point) : Matrix6{}, problem);
  problem.resistance_forces = false;
  problem.force = [&](const Vector6& u, ErrorCode& s) {
    ctx.warning_sink = &files.channel(FileRole::kWarningScratch);
    Vector6 f = FVEC(ctx, u, s);
    ctx.warning_sink = nullptr;
    if (spring != nullptr) {
      AddCapSpringForce(*spring, u, f, s);
    } else if (passive && s == error::kNone) {
      passive_data = PassiveDataOf(store, responder);
      const CapPassiveLoad pl = CapPassiveForce(passive_data, u);
      for (int a = 0; a < kCapDofs; ++a) f[a] += pl.force[a];
    }
    return f;
  };
  problem.stiffness = [&](const Vector6& u, const Vector6& previous_increment, int iteration, ErrorCode& s) {
    Matrix6 k = STIFF(ctx, u, previous_increment, iteration, small_step, s);
    if (spring != nullptr) {
      AddCapSpringStiffness(*spring, u, previous_increment, iteration, small_step, k, s);
    } else if (passive && s == error::kNone) {
      const Matrix6 kp = CapPassiveStiffness(
          passive_data, u, StiffnessDifferenceSteps(store.units.is_si(), previous_increment, iteration, small_step));
      for (int a = 0; a < kCapDofs * kCapDofs; ++a) k[a] += kp[a];
    }
    AddGroupFactorTangent(ctx, u, request.loads, previous_increment, iteration, small_step, k, s);
    return k;
  };
  // The group reduction factors follow the cap displacement: refreshed at the start of
  // every iteration and, for the results pass and the reports, at the final displacement.
  problem.before_iteration = [&](const Vector6& u, int iteration) {
    RefreshGroupFactors(store, u, request.loads, iteration);
  };
  problem.results_pass = [&](const Vector6& u, ErrorCode& s) {
    const Vector6 f = FVEC(ctx, u, s);
    if (passive && s == error::kNone) passive_data = PassiveDataOf(store, responder);
    return f;
  };
  // A singular matrix: name the pile groups whose axial displacement lies beyond their
  // load-settlement curves (no axial stiffness left there).
  problem.singular = [&](const Vector6& u) {
    const AxialCurveOverruns overruns = FindAxialCurveOverruns(store, u);
    sink.SingularCause(overruns.bearing, overruns.pull_out);
  };

  problem.equivalent_stiffness_pass = request.equivalent_stiffness_pass;
  problem.equivalent_pass = [&](const Vector6& u, ErrorCode& s) { (void)FVEC(ctx, u, s); };

  LoadSteppingOutcome outcome;
  SolveByLoadStepping(store, files, flags, work.stepping, sink, problem, outcome, status);
  RigidCapTail tail;
  tail.dofs = kSpaceDofs;
  tail.mixed = mixed;
  tail.point_block = [&](const RigidCapResult& r, CapReport& report) { SpacePointBlock(request, r, report); };
  if (passive) {
    tail.passive_load = [&](const Vector6& u, ErrorCode& s) {
      return spring != nullptr ? PassiveLoadOfSpring(spring->Force(u, s), u) : CapPassiveForce(passive_data, u);
    };
  }
  CompleteRigidCapSolution(store, sink, request, outcome, request.loads, tail, result, status);
}

void SetRigidCapProblem(const RigidCapRequest& request, bool mixed, int dofs, std::span<const int> translations,
                        std::span<const int> rotations, const Matrix6& point_transfer,
                        LoadSteppingProblem& problem) {
  problem.dofs = dofs;
  problem.translations = translations;
  problem.rotations = rotations;
  problem.is_combination = request.is_combination;
  problem.loads = request.loads;
  problem.mixed = mixed;
  if (mixed) {
    problem.load_flags = request.prescribed.load_flags;
    problem.prescribed = request.prescribed.values;
    problem.point_transfer = point_transfer;
  }
}

void CompleteRigidCapSolution(const ModelStore& store, CapSolutionReport& sink, const RigidCapRequest& request,
                              const LoadSteppingOutcome& outcome, const Vector6& loads, const RigidCapTail& tail,
                              RigidCapResult& result, ErrorCode& status) {
  result.displacements = outcome.displacements;
  result.load_fraction = outcome.load_fraction;
  result.iterations = outcome.iterations;
  result.status_line = outcome.status_line;
  result.pile_forces = outcome.pile_forces;
  for (int a = 0; a < tail.dofs; ++a) result.equivalent_load[a] = outcome.load_fraction * loads[a];
  if (tail.passive_load) {
    result.passive = true;
    result.passive_load = tail.passive_load(outcome.displacements, status);
  }
  if (status != error::kNone) return;
  if (request.equivalent_stiffness_pass) {
    if (request.write_equivalent_stiffnesses) request.write_equivalent_stiffnesses(status);
    sink.Flush();
    return;
  }

  // TABLE L.
  CapReport report;
  report.dofs = tail.dofs;
  report.origin_loads = result.equivalent_load;
  report.origin_displacements = result.displacements;
  report.iterations = result.iterations;
  if (tail.mixed && tail.point_block) {
    report.has_point = true;
    tail.point_block(result, report);
  }
  if (result.passive) {
    report.passive = true;
    report.passive_load = result.passive_load;
    report.passive_position =
        result.passive_load.resultant != 0.0 ? result.passive_load.moment / result.passive_load.resultant : 0.0;
    report.equivalent_diameter = store.cap.eq_diameter;
  }
  sink.CapTable(report);
  if (request.write_pile_results) request.write_pile_results(status);
  if (status != error::kNone) return;
  FinishLoadStepping(sink, outcome);
}

}  // namespace quarl
