#include "group/rigid_cap_solver.h"

#include <array>
#include <cmath>
#include <fstream>
#include <string>

#include "core/report_format.h"
#include "group/cap_iteration_report.h"
#include "group/group_factor_iteration.h"
#include "group/invert_matrix.h"
#include "group/parallel_pile_loop.h"
#include "group/table_l.h"

namespace quarl {

namespace {

// A fraction this close to the full load counts as the full load: the last fraction
// is clamped to 1 only from below it, and a solution that reached it is complete.
constexpr double kFullLoadTolerance = 1.0e-9;
// Convergence floors of the displacement measures (single-precision constants).
constexpr double kNegligibleMeasure = static_cast<double>(1.0e-12f);
constexpr double kLateNegligibleMeasure = static_cast<double>(1.0e-8f);
constexpr int kLateIteration = 40;
// The fraction value that ends the stepping after giving up (single precision).
constexpr double kGiveUpFraction = static_cast<double>(1.1f);
constexpr int kMixedOrder = 2 * kCapDofs;

using Matrix12 = std::array<double, kMixedOrder * kMixedOrder>;
using Vector12 = std::array<double, kMixedOrder>;

void RefuseOption(FileSet& files, std::string_view option, ErrorCode& status) {
  ReportChannel& runtime = files.runtime();
  runtime.PutLine("");
  runtime.Put("     ** ERROR **  OPTION NOT AVAILABLE IN THIS VERSION: ");
  runtime.Put(option);
  runtime.EndRecord();
  runtime.Flush();
  status = error::kNotAvailable;
}

bool AllFinite(const Vector6& v) {
  for (double x : v) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

double Norm3(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }
double MaxAbs3(double a, double b, double c) { return std::fmax(std::fabs(a), std::fmax(std::fabs(b), std::fabs(c))); }

CapConvergenceMeasures Measures(const Vector6& du, const Vector6& u) {
  CapConvergenceMeasures m;
  m.inc_dsp = Norm3(du[0], du[1], du[2]);
  m.tot_dsp = Norm3(u[0], u[1], u[2]);
  m.err_dsp = m.tot_dsp == 0.0 ? m.inc_dsp : m.inc_dsp / m.tot_dsp;
  m.inc_rot = Norm3(du[3], du[4], du[5]);
  m.tot_rot = Norm3(u[3], u[4], u[5]);
  m.err_rot = m.tot_rot == 0.0 ? m.inc_rot : m.inc_rot / m.tot_rot;
  m.max_dsp = MaxAbs3(du[0], du[1], du[2]);
  m.max_rot = MaxAbs3(du[3], du[4], du[5]);
  return m;
}

bool PartConverged(double err, double inc, double tot, double max_component, int iteration, double tol,
                   bool alternative, double alternative_tol) {
  if (err <= tol || inc <= kNegligibleMeasure || tot <= kNegligibleMeasure) return true;
  if (iteration > kLateIteration && (inc <= kLateNegligibleMeasure || tot <= kLateNegligibleMeasure)) return true;
  return alternative && max_component <= alternative_tol;
}

// Opens the warning scratch file for a warning pass: the named file, else memory.
ReportChannel& OpenWarningScratch(FileSet& files, RigidCapWorkspace& work) {
  ReportChannel& ch = files.channel(FileRole::kWarningScratch);
  const auto& path = files.names.of(FileRole::kWarningScratch);
  work.warning_scratch_on_disk = !path.empty() && ch.OpenFile(path);
  if (!work.warning_scratch_on_disk) ch.OpenMemory();
  return ch;
}

// Copies the lines of the last warning pass to the results and runtime files.
void CopyWarningScratch(FileSet& files, const RigidCapWorkspace& work) {
  const auto copy = [&](std::string_view line) {
    files.results().PutLine(line);
    files.runtime().PutLine(line);
  };
  if (work.warning_scratch_on_disk) {
    std::ifstream in(files.names.of(FileRole::kWarningScratch));
    std::string line;
    while (std::getline(in, line)) copy(line);
    return;
  }
  std::string_view text = files.channel(FileRole::kWarningScratch).memory();
  while (!text.empty()) {
    const auto end = text.find('\n');
    copy(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

CapPassiveData PassiveData(const ModelStore& store, const PileHeadResponder& responder) {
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

void ClipCoupling(Matrix6& k) {
  for (int i = 0; i < kCapDofs; ++i) {
    const double limit = 0.5 * std::fabs(At(k, i, i));
    for (int j = 0; j < kCapDofs; ++j) {
      if (j == i) continue;
      if (std::fabs(At(k, i, j)) > limit) At(k, i, j) = std::copysign(limit, At(k, i, j));
      if (std::fabs(At(k, j, i)) > limit) At(k, j, i) = std::copysign(limit, At(k, j, i));
    }
  }
}

void WriteTraceRows(ReportChannel& trace, const Matrix12& a) {
  if (!trace.is_open()) return;
  for (int r = 0; r < kMixedOrder; ++r) {
    trace.Put(" SS");
    for (int c = 0; c < kMixedOrder; ++c) PutScientific(trace, 13, 5, a[r * kMixedOrder + c]);
    trace.EndRecord();
  }
}

// Increment of the iteration. Returns false when the matrix is singular.
bool SolveIncrement(const Matrix6& k, const Vector6& r, bool mixed, const PrescribedCapMotion& motion,
                    double tcur, const Vector6& u, ReportChannel& trace, Vector6& du) {
  if (!mixed) {
    Matrix6 inverse = k;
    if (InvertMatrix(inverse, kCapDofs)) return false;
    for (int i = 0; i < kCapDofs; ++i) {
      double s = 0.0;
      for (int j = 0; j < kCapDofs; ++j) s += At(inverse, i, j) * r[j];
      du[i] = s;
    }
    return true;
  }
  const Matrix6 t = PointTransfer(motion.point);
  Matrix12 a{};
  Vector12 b{};
  for (int i = 0; i < kCapDofs; ++i) {
    for (int j = 0; j < kCapDofs; ++j) a[i * kMixedOrder + j] = At(k, i, j);
    b[i] = r[i];
  }
  for (int i = 0; i < kCapDofs; ++i) {
    const int row = kCapDofs + i;
    if (motion.load_flags[i] == 0) {
      double tu = 0.0;
      for (int j = 0; j < kCapDofs; ++j) {
        a[row * kMixedOrder + j] = At(t, i, j);
        a[j * kMixedOrder + row] = At(t, i, j);
        tu += At(t, i, j) * u[j];
      }
      b[row] = motion.values[i] * tcur - tu;
    } else {
      a[row * kMixedOrder + row] = 1.0;
    }
  }
  WriteTraceRows(trace, a);
  if (InvertMatrix(a, kMixedOrder)) return false;
  for (int i = 0; i < kCapDofs; ++i) {
    double s = 0.0;
    for (int j = 0; j < kMixedOrder; ++j) s += a[i * kMixedOrder + j] * b[j];
    du[i] = s;
  }
  return true;
}

void WriteProgress(FileSet& files, const ModelStore& store, const RigidCapRequest& request, int step,
                   double tcur, int iteration) {
  std::array<char, kCapProgressLineSize> line{};
  const int threads = PileLoopThreadCount(store.current.threads, store.processors.processor_count,
                                          store.piles.group_count);
  const int n = FormatCapProgressLine(line, request.is_combination, store.current.number, store.current.count,
                                      threads, store.processors.processor_count, step, tcur, iteration);
  files.WriteProgressLine(std::string_view(line.data(), static_cast<std::size_t>(n)));
}

// Fills the cap report and writes TABLE L.
void ReportCap(ModelStore& store, FileSet& files, const RigidCapRequest& request, const RigidCapResult& result,
               bool mixed) {
  CapReport report;
  report.origin_loads = result.equivalent_load;
  report.origin_displacements = result.displacements;
  report.iterations = result.iterations;
  if (mixed) {
    report.has_point = true;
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
  if (result.passive) {
    report.passive = true;
    report.passive_load = result.passive_load;
    report.passive_position =
        result.passive_load.resultant != 0.0 ? result.passive_load.moment / result.passive_load.resultant : 0.0;
    report.equivalent_diameter = store.cap.eq_diameter;
  }
  WriteTableL(files, store.units, store.labels, report);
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
  if (status != error::kNone) return;
  if (store.control.flexible_cap_option != 0) return RefuseOption(files, "FLEXIBLE PILE CAP", status);
  const bool passive = store.control.cap_passive_option >= 1;
  if (passive && store.cap.passive.passive_mode != 0) {
    return RefuseOption(files, "EMBEDDED CAP BY EQUIVALENT LATERAL SPRING", status);
  }

  const CurrentControl& ctl = store.current;
  CapIterationFlags& flags = work.flags;
  ReportChannel& runtime = files.runtime();
  ReportChannel& results = files.results();

  // 1. Start.
  flags.pass_mode = kPassIterate;
  flags.pile_warnings_enabled = false;
  flags.pile_status.store(kPileStatusClosed);
  flags.ResetWarningCounters();
  flags.soil_movement_scale = 1.0;
  WriteGlobalIterationsHeading(runtime);

  PileLoopContext ctx{&store, &responder, &flags, &work.loops, nullptr};
  const bool mixed = !request.is_combination && request.prescribed.active;
  const bool small_step = !store.soil_movement.points.empty() || mixed;
  const bool alternative = ctl.alt_tol_option != 0;
  const double f0 = ctl.load_factor_step > 0.0 ? ctl.load_factor_step : 1.0;
  const double fmin = ctl.load_factor_min;
  const int max_iterations = ctl.max_iter_foundation;
  const CapPassiveData passive_data = passive ? PassiveData(store, responder) : CapPassiveData{};

  Vector6 u{};
  Vector6 u_accepted{};
  double reached = 0.0;
  int total_iterations = 0;
  int last_iteration = 0;  // iteration of the last refresh of the group factors
  bool gave_up = false;
  Matrix6 last_tangent{};  // -dF/dU of the last iteration: the group's stiffness
  std::int32_t give_up_pile_status = kPileStatusClosed;

  // 2 - 4. Fractions.
  if (f0 <= 1.0) {
    double tcur = f0;
    double dtcur = f0;
    int step = 1;
    for (;;) {
      WriteLoadStepLine(runtime, step, tcur, dtcur);
      Vector6 previous_increment{};
      bool accepted = false;
      for (int i = 1;; ++i) {
        flags.pile_status.store(kPileStatusClosed);
        flags.ResetWarningCounters();
        WriteProgress(files, store, request, step, tcur, i);
        if (files.CheckStopRequest()) {
          status = error::kStopped;
          return;
        }
        RefreshGroupFactors(store, u, request.loads, i);
        last_iteration = i;
        flags.soil_movement_scale = tcur;

        // Warning pass: the forces at U, with the pile warnings written and counted.
        ReportChannel& scratch = OpenWarningScratch(files, work);
        flags.pile_warnings_enabled = true;
        ctx.warning_sink = &scratch;
        Vector6 f = FVEC(ctx, u, status);
        ctx.warning_sink = nullptr;
        flags.pile_warnings_enabled = false;
        scratch.Close();
        if (status != error::kNone) return;
        const std::int32_t pile_status = flags.pile_status.load();
        if (pile_status == kPileNoClosure || pile_status == kPileCurvesTooShort) break;

        Matrix6 k = STIFF(ctx, u, previous_increment, i, small_step, status);
        if (status != error::kNone) return;
        if (passive) {
          const CapPassiveLoad pl = CapPassiveForce(passive_data, u);
          const Matrix6 kp = CapPassiveStiffness(
              passive_data, u, StiffnessDifferenceSteps(store.units.is_si(), previous_increment, i, small_step));
          for (int a = 0; a < kCapDofs; ++a) f[a] += pl.force[a];
          for (int a = 0; a < kCapDofs * kCapDofs; ++a) k[a] += kp[a];
        }
        AddGroupFactorTangent(ctx, u, request.loads, previous_increment, i, small_step, k, status);
        if (status != error::kNone) return;
        for (int a = 0; a < kCapDofs * kCapDofs; ++a) last_tangent[a] = -k[a];
        Vector6 r{};
        for (int a = 0; a < kCapDofs; ++a) r[a] = -(tcur * request.loads[a] + f[a]);
        if (i == 1) {
          for (int a = 0; a < kCapDofs; ++a) {
            for (int b = a + 1; b < kCapDofs; ++b) {
              const double mean = (At(k, a, b) + At(k, b, a)) / 2.0;
              At(k, a, b) = mean;
              At(k, b, a) = mean;
            }
          }
          if (mixed) ClipCoupling(k);
        }

        Vector6 du{};
        if (!SolveIncrement(k, r, mixed, request.prescribed, tcur, u, files.channel(FileRole::kIterationTrace),
                            du)) {
          WriteSingularWarning(results, runtime);
          WriteCapStatusLine(files.status(), kCapStatusSingular, 0.0);
          runtime.Flush();
          result.displacements = u;
          result.iterations = total_iterations;
          result.load_fraction = reached;
          result.status_line = kCapStatusSingular;
          status = error::kSingularStiffness;
          return;
        }
        if (!AllFinite(du)) break;
        for (int a = 0; a < kCapDofs; ++a) u[a] += du[a];
        ++total_iterations;

        const CapConvergenceMeasures m = Measures(du, u);
        WriteIterationLines(runtime, i, m, alternative);
        runtime.Flush();
        const bool translations = PartConverged(m.err_dsp, m.inc_dsp, m.tot_dsp, m.max_dsp, i, ctl.tol_cap,
                                                alternative, ctl.alt_tol_deflection);
        const bool rotations = PartConverged(m.err_rot, m.inc_rot, m.tot_rot, m.max_rot, i, ctl.tol_cap,
                                             alternative, ctl.alt_tol_rotation);
        if (i > 1 && translations && rotations) {
          accepted = true;
          break;
        }
        if (i > max_iterations) break;
        previous_increment = du;
      }

      if (accepted) {
        u_accepted = u;
        reached = tcur;
        const double previous = tcur;
        tcur += dtcur;
        if (tcur > 1.0 && previous < 1.0 - kFullLoadTolerance) tcur = 1.0;
        if (tcur > 1.0) break;
        ++step;
        continue;
      }
      u = u_accepted;
      dtcur /= 2.0;
      if (fmin > dtcur) {
        give_up_pile_status = flags.pile_status.load();
        WriteGiveUpWarning(results, give_up_pile_status, max_iterations);
        WriteGiveUpWarning(runtime, give_up_pile_status, max_iterations);
        gave_up = true;
        tcur = kGiveUpFraction;
        break;
      }
      tcur -= dtcur;
    }
  }

  // 5. Pile warnings of the last force evaluation.
  if (WritePileWarningSummary(results, runtime, flags.bearing_warnings.load(), flags.pullout_warnings.load(),
                              flags.torsion_warnings.load(), store.control.extend_curves_option)) {
    flags.pile_status.store(kPileLimitWarnings);
  }
  CopyWarningScratch(files, work);

  // 6. Status line, results pass and the cap report.
  const bool complete = reached >= 1.0 - kFullLoadTolerance;
  const double percent = reached * 100.0;
  int line = kCapStatusPartialLoad;
  if (complete) {
    line = kCapStatusCompleted;
  } else if (gave_up && reached == 0.0) {
    line = give_up_pile_status == kPileNoClosure || give_up_pile_status == kPileCurvesTooShort
               ? kCapStatusNoPileConvergence
               : kCapStatusNoCapConvergence;
  }
  WriteCapStatusLine(files.status(), line, percent);

  // The results pass and the reports use the group factors of the final displacement.
  RefreshGroupFactors(store, u, request.loads, last_iteration);
  flags.pass_mode = kPassResults;
  store.printing_pass = true;
  flags.soil_movement_scale = reached;
  const Vector6 f = FVEC(ctx, u, status);
  flags.pass_mode = kPassIterate;
  store.printing_pass = false;

  result.displacements = u;
  result.load_fraction = reached;
  result.iterations = total_iterations;
  result.status_line = line;
  result.pile_forces = f;
  for (int a = 0; a < kCapDofs; ++a) result.equivalent_load[a] = reached * request.loads[a];
  if (passive) {
    result.passive = true;
    result.passive_load = CapPassiveForce(passive_data, u);
  }
  if (status != error::kNone) return;

  ReportCap(store, files, request, result, mixed);
  if (request.write_pile_results) request.write_pile_results(status);
  if (status != error::kNone) return;
  if (request.write_equivalent_stiffness) {
    flags.pass_mode = kPassEquivalentStiffness;
    FVEC(ctx, u, status);
    flags.pass_mode = kPassIterate;
    if (status != error::kNone) return;
    request.write_equivalent_stiffness(last_tangent, status);
    if (status != error::kNone) return;
  }

  // 7. Partial load.
  if (!complete) {
    WritePartialLoadWarning(results, percent);
    WritePartialLoadWarning(files.summary(), percent);
  }
  runtime.Flush();
}

}  // namespace quarl
