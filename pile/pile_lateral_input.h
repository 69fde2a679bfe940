#pragma once
// The input of the laterally loaded pile solver for one pile group of the model: the
// section stiffnesses along the pile, the head conditions of both bending planes, the
// axial force, the distributed loads of the current case, the free-field soil movement
// and the control values of the case.
//
// Slot numbering as pile/lateral_node_slots.h. Section quantities are read at the
// distance of the slot below the head along the pile, (i - 4) h, so the fictitious slots
// above the head take the top section and those below the tip the sentinel section.
// Everything is written into caller-owned fixed-size records: nothing is allocated.

#include <span>

#include "core/case_loads.h"
#include "core/model_store.h"
#include "pile/lateral_pile_output.h"
#include "pile/lateral_pile_solver.h"
#include "pile/pile_nodes.h"
#include "pile/pile_transformation.h"

namespace quarl {

// Prescribed head values of the two bending planes: plane y takes the local 2
// displacement and the negated rotation about local 3; plane z the local 3
// displacement and the rotation about local 2.
struct LateralHeadValues {
  double deflection_y = 0.0;
  double rotation_y = 0.0;
  double deflection_z = 0.0;
  double rotation_z = 0.0;
};

// The loads of the current case on the pile.
struct LateralCaseLoads {
  // Factor on the soil movement data (the load fraction the cap iteration is at).
  double soil_movement_scale = 1.0;
  // The distributed loads of this pile group. A global load (axis 1) acts along global
  // Y (set_y) and Z (set_z) and is resolved on the local axes 2 and 3 (its axial
  // component is applied at the head by the case's loads, not here); a local load acts
  // along local 2 (set_y) and 3 (set_z).
  std::span<const PileDistributedLoad> distributed_loads;
};

// Fills `in` for pile group g. `axial_along_pile`: the axial force at every slot from
// the axial load transfer (slots 4 .. N + 4), or null for the head value everywhere.
// The caller has discretised the pile into `nodes`.
void BuildLateralPileInput(const ModelStore& store, int group, const PileNodes& nodes,
                           const PileTransformation& transformation, const LateralHeadValues& head,
                           double axial_force, const SlotArray* axial_along_pile,
                           const LateralCaseLoads& loads, LateralPileInput& in);

// The sections at slots 4 .. N + 4 for the stresses of the results pass.
void BuildSlotSections(const ModelStore& store, int group, int increments, double increment_length,
                       SlotSections& sections);

}  // namespace quarl
