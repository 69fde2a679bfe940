#include "cap/flexible_cap.h"

#include "cap/plate_model_generator.h"
#include "cap/plate_pile_springs.h"
#include "cap/plate_points.h"

namespace quarl {

void SolveFlexibleCap(ModelStore& store, PileHeadResponder& responder, PileLoopWorkspace& loops,
                      CapIterationFlags& flags, ReportChannel* warning_sink, const Vector6& cap_load,
                      PlateRunReport& report, FlexibleCapResult& result, std::string& message, ErrorCode& status) {
  result = FlexibleCapResult{};
  if (status != error::kNone) return;
  result.model = BuildPlateModel(store, cap_load, message, status);
  if (status != error::kNone) return;
  flags.pass_mode = kPassIterate;
  flags.pile_warnings_enabled = false;
  flags.pile_status.store(kPileStatusClosed);
  flags.ResetWarningCounters();
  flags.soil_movement_scale = 1.0;
  GroupPlatePileSprings springs(PileLoopContext{&store, &responder, &flags, &loops, warning_sink});
  RunPlateAnalysis(result.model, &springs, report, result.plate, status);
  if (status == error::kInputData) message = result.plate.message;
  if (status != error::kNone) return;

  const std::size_t n = result.model.piles.size();
  result.head_displacements.assign(n, Vector6{});
  result.head_forces.assign(n, Vector6{});
  PlatePoint origin;
  std::vector<PlatePoint> at_origin(1, origin);
  LocatePlatePoints(result.model, at_origin);
  result.origin_displacement = PlateToGroup(InterpolateAtPoint(result.model, at_origin[0], result.plate.displacement));
  for (int a = 0; a < kCapDofs; ++a) result.applied_load[a] = result.plate.load_level * cap_load[a];
  if (result.plate.converged_steps == 0) return;

  // The results pass at the final displacement.
  flags.pass_mode = kPassResults;
  flags.soil_movement_scale = result.plate.load_level;
  std::vector<PlateRow> resistance(n);
  std::vector<PlateBlock> none;
  springs.Evaluate(result.plate.pile_heads, false, resistance, none, status);
  flags.pass_mode = kPassIterate;
  for (std::size_t i = 0; i < n; ++i) {
    result.head_displacements[i] = springs.HeadDisplacement(static_cast<int>(i + 1), result.plate.pile_heads[i]);
    const Vector6 r = PlateToGroup(resistance[i]);
    for (int a = 0; a < kCapDofs; ++a) result.head_forces[i][a] = -r[a];
  }
}

}  // namespace quarl
