#include "engine/group_analysis.h"

#include <memory>

#include "engine/stiffness_estimation.h"
#include "group/analyse_pile_responder.h"
#include "group/cap_iteration_report.h"
#include "results/group_factor_tables.h"
#include "results/result_writer.h"
#include "group/rigid_cap_solver.h"
#include "soil/extent_warning.h"

namespace quarl {

namespace {

PrescribedCapMotion PrescribedMotion(const CaseLoads& loads) {
  PrescribedCapMotion motion;
  motion.active = loads.has_specified;
  motion.load_flags = loads.load_flags;
  motion.values = loads.prescribed;
  motion.point = loads.point;
  return motion;
}

// The rigid-cap solution of a space analysis, on the per-pile analysis of the model.
// The workspace (per-thread scratch of the pile loops) lives across the cases of a run.
void SolveCase(RigidCapWorkspace& work, ModelStore& store, FileSet& files, const CaseLoads& loads,
               ErrorCode& status) {
  if (status != 0) return;
  store.pile_results.resize(static_cast<std::size_t>(store.piles.group_count));
  AnalysePileResponder responder(store, WarningSink{&files.results(), &files.runtime()}, &loads);
  RigidCapRequest request;
  request.is_combination = store.current.is_combination;
  request.loads = loads.load_at_origin;
  if (!request.is_combination) request.prescribed = PrescribedMotion(loads);
  RigidCapResult result;
  // Called by the solver after its results pass, where the pile tables belong.
  request.write_pile_results = [&](ErrorCode& s) {
    WriteCaseResults(store, files, result.equivalent_load, result.displacements, s);
    if (s == 0) WriteCombinedGroupFactors(store, files);
  };
  SolveRigidCap(store, files, responder, work, request, result, status);
}

// The estimation points of a load case: cap analyses under the loads the estimation
// asks for, with the case's distributed loads on the piles; their pile tables are not
// written.
void EstimateCase(RigidCapWorkspace& work, ModelStore& store, FileSet& files, const LoadCase& lc, int number,
                  const CaseLoads& loads, ErrorCode& status) {
  if (status != 0) return;
  store.pile_results.resize(static_cast<std::size_t>(store.piles.group_count));
  AnalysePileResponder responder(store, WarningSink{&files.results(), &files.runtime()}, &loads);
  const EstimationSolve solve = [&](const Vector6& load, bool equivalent_pass, Vector6& u, ErrorCode& s) {
    RigidCapRequest request;
    request.loads = load;
    if (equivalent_pass) {
      request.write_equivalent_stiffness = [&](const Matrix6& tangent, ErrorCode& st) {
        WriteEquivalentStiffnessFile(store, files, number, tangent, st);
      };
    }
    RigidCapResult result;
    SolveRigidCap(store, files, responder, work, request, result, s);
    u = result.displacements;
    return s == 0 && result.status_line == kCapStatusCompleted;
  };
  RunStiffnessEstimation(store, files, lc, number, loads.load_at_origin, solve, status);
}

}  // namespace

LoadCaseSteps DefaultLoadCaseSteps() {
  auto work = std::make_shared<RigidCapWorkspace>();
  return LoadCaseSteps{
      [work](ModelStore& store, FileSet& files, const CaseLoads& loads, ErrorCode& status) {
        SolveCase(*work, store, files, loads, status);
      },
      &WriteEnvelopes,
      [work](ModelStore& store, FileSet& files, const LoadCase& lc, int number, const CaseLoads& loads,
             ErrorCode& status) { EstimateCase(*work, store, files, lc, number, loads, status); }};
}

}  // namespace quarl
