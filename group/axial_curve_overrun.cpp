#include "group/axial_curve_overrun.h"

#include "group/pile_offset_transfer.h"
#include "pile/pile_head_curves.h"
#include "pile/pile_transformation.h"

namespace quarl {

AxialCurveOverruns FindAxialCurveOverruns(const ModelStore& store, const Vector6& u) {
  AxialCurveOverruns out;
  for (int g = 1; g <= store.piles.group_count; ++g) {
    const UserHeadCurve* curve = LoadSettlementCurveOf(store, g);
    if (curve == nullptr || curve->points.empty()) continue;
    const PileGroup& pile = store.piles.group(g);
    const Vector6 head = HeadDisplacementFromOrigin(OffsetTransfer(pile), u);
    const double axial = MakePileTransformation(pile).ToLocal(head)[0];
    if (axial > curve->points.back().displacement) {
      out.bearing.push_back(g);
    } else if (axial < curve->points.front().displacement) {
      out.pull_out.push_back(g);
    }
  }
  return out;
}

}  // namespace quarl
