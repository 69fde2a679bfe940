#include "pile/pile_head_curves.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "pile/axial_pile_model.h"
#include "soil/axial_curve_listing.h"
#include "soil/load_settlement_curve.h"
#include "soil/torque_rotation_curve.h"

namespace quarl {

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

struct Listing {
  ReportChannel* curves = nullptr;    // axial curve file; null: no listing
  ReportChannel* transfer = nullptr;  // load-transfer detail file
  const UnitLabels* labels = nullptr;
};

std::span<const double> NodeX(const AxialPileModel& m) {
  return {m.node_x.data(), Index(m.increments + 1)};
}
std::span<const TzCurve> NodeCurves(const AxialPileModel& m) {
  return {m.tz.data(), Index(m.increments + 1)};
}

// One load-settlement run (pull-out side or push side) of a built model.
RunPoints LoadSettlementRun(const AxialPileModel& m, double tip_area, const Listing& out,
                            std::vector<WalkState>& profiles, const WarningSink& sink,
                            ErrorCode& status) {
  // A failed pull-out run ends the curve: its tip warning is written once.
  if (status != 0) return {};
  const QwCurve qw = TipCurveOf(m, tip_area, status);
  if (status != 0) {
    WriteHeadCurveTipWarning(sink, status);
    return {};
  }
  const RunMovements w = LoadSettlementTipMovements(m.units_system, m.width);
  profiles.assign(Index(kHeadCurveRunPoints * (m.increments + 1)), WalkState{});
  const RunPoints points =
      RunLoadSettlement(m.axial_nodes(), m.axial_segments(), qw, w, profiles, status);
  if (status != 0 || out.curves == nullptr) return points;
  WriteSideTransferCurves(*out.curves, *out.labels, m.property, NodeX(m), NodeCurves(m), false,
                          0.0);
  WriteQwCurve(*out.curves, *out.labels, m.property, qw);
  WriteLoadSettlementPoints(*out.curves, *out.labels, points);
  WriteSideTransferCurves(*out.transfer, *out.labels, m.property, NodeX(m), NodeCurves(m), false,
                          0.0);
  WriteLoadTransferProfiles(*out.transfer, *out.labels, NodeX(m), profiles, w);
  return points;
}

void BuildLoadSettlement(const AxialPileModel& m, const Listing& out,
                         std::vector<WalkState>& profiles, const WarningSink& sink,
                         GeneratedHeadCurve& curve, ErrorCode& status) {
  const RunPoints pull = LoadSettlementRun(m, kPullOutTipArea, out, profiles, sink, status);
  const RunPoints push = LoadSettlementRun(m, m.tip.area, out, profiles, sink, status);
  if (status != 0) return;
  curve = AssembleHeadCurve(pull, push);
}

void BuildTorqueRotation(const ModelStore& store, const AxialPileModel& m, const Listing& out,
                         const WarningSink& sink, GeneratedHeadCurve& curve, ErrorCode& status) {
  const PileSectionTable& sections =
      store.section_properties.properties[Index(m.property - 1)];
  for (int k = 0; k < sections.section_count(); ++k) {
    const SectionPropertyEntry& s = sections.entries[Index(k)];
    if (s.top.torsional_rigidity <= kZeroTorsionalRigidity ||
        s.bottom.torsional_rigidity <= kZeroTorsionalRigidity) {
      WriteZeroTorsionalRigidity(sink);
    }
  }
  const RunMovements theta = TorqueRotationTipRotations(m.units_system, m.width);
  RunPoints runs[2]{};
  const double areas[2] = {kPullOutTipArea, m.tip.area};
  for (int run = 0; run < 2; ++run) {
    QwTipSoil tip = m.tip;
    tip.area = areas[run];
    CheckTorsionTip(tip, status);
    if (status != 0) {
      WriteHeadCurveTipWarning(sink, status);
      return;
    }
    runs[run] = RunTorqueRotation(m.torsion_nodes(), m.torsion_segments(), theta, {}, status);
    if (status != 0) return;
    if (out.curves == nullptr) continue;
    if (run == 0) {
      WriteSideTransferCurves(*out.curves, *out.labels, m.property, NodeX(m), NodeCurves(m),
                              true, 0.5 * m.width);
    }
    WriteTorqueRotationPoints(*out.curves, *out.labels, runs[run]);
  }
  curve = AssembleHeadCurve(runs[0], runs[1]);
}

void BuildAll(ModelStore& store, FileSet& files, bool with_listing, ErrorCode& status) {
  if (status != 0) return;
  const WarningSink sink{&files.results(), &files.runtime()};
  Listing out;
  if (with_listing) {
    out = {&files.channel(FileRole::kAxialCurves), &files.channel(FileRole::kLoadTransfer),
           &store.labels};
  }
  const int groups = store.piles.group_count;
  GeneratedHeadCurves& generated = store.generated_curves;
  generated.load_settlement.assign(Index(groups), GeneratedHeadCurve{});
  generated.torque_rotation.assign(Index(groups), GeneratedHeadCurve{});

  auto model = std::make_unique<AxialPileModel>();
  std::vector<WalkState> profiles;
  for (int g = 1; g <= groups && status == 0; ++g) {
    if (!UsesGeneratedLoadSettlement(store, g)) continue;
    BuildAxialPileModel(store, g, *model, sink, status);
    BuildLoadSettlement(*model, out, profiles, sink, generated.load_settlement[Index(g - 1)],
                        status);
  }
  for (int g = 1; g <= groups && status == 0; ++g) {
    if (!UsesGeneratedTorqueRotation(store, g)) continue;
    BuildAxialPileModel(store, g, *model, sink, status);
    BuildTorqueRotation(store, *model, out, sink, generated.torque_rotation[Index(g - 1)],
                        status);
  }
}

}  // namespace

void BuildPileHeadCurves(ModelStore& store, FileSet& files, ErrorCode& status) {
  BuildAll(store, files, true, status);
}

void RebuildPileHeadCurves(ModelStore& store, FileSet& files, ErrorCode& status) {
  BuildAll(store, files, false, status);
}

bool UsesGeneratedLoadSettlement(const ModelStore& store, int group) {
  return !store.piles.group(group).has_user_ls();
}

bool UsesGeneratedTorqueRotation(const ModelStore& store, int group) {
  return !store.control.is_2d() && !store.piles.group(group).has_user_tr();
}

const UserHeadCurve* LoadSettlementCurveOf(const ModelStore& store, int group) {
  const int n = store.piles.group(group).ls_curve;
  const auto& user = store.user_curves.load_settlement;
  if (n > 0) return Index(n) <= user.size() ? &user[Index(n - 1)] : nullptr;
  const GeneratedHeadCurve* c = store.generated_curves.load_settlement_of(group);
  return c != nullptr ? &c->head : nullptr;
}

const UserHeadCurve* TorqueRotationCurveOf(const ModelStore& store, int group) {
  const int n = store.piles.group(group).tr_curve;
  const auto& user = store.user_curves.torque_rotation;
  if (n > 0) return Index(n) <= user.size() ? &user[Index(n - 1)] : nullptr;
  const GeneratedHeadCurve* c = store.generated_curves.torque_rotation_of(group);
  return c != nullptr ? &c->head : nullptr;
}

}  // namespace quarl
