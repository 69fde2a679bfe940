#pragma once
// The p-y criteria behind one interface.
//
// A criterion is prepared once per node from a CriterionInput (soil values, depths,
// diameter, loading) into a PreparedCurve holding its constants (pu, y50, ...); the
// prepared curve is then evaluated at any number of deflections without allocation.
// The criterion of a code comes from one table (codes 1 to 14; any other code is soft
// clay). A new criterion adds its header, its alternative in PreparedCurve and its row
// in the table.
//
// Bad soil data set the status and leave a curve that gives no reaction: 21 (weak rock
// with zero strength), 28/29 (silt: phi = 0, ground slope steeper than phi), 30/31
// (sand and API sand: the same). User curves that do not reach the node are reported
// by the curve's own status (kUserCurvesShortStatus), not through ErrorCode.

#include <string_view>
#include <variant>

#include "core/error_code.h"
#include "soil/api_sand.h"
#include "soil/criterion_input.h"
#include "soil/elastic_subgrade.h"
#include "soil/liquefied_sand.h"
#include "soil/sand.h"
#include "soil/silt.h"
#include "soil/soft_clay.h"
#include "soil/stiff_clay_free_water.h"
#include "soil/stiff_clay_no_free_water.h"
#include "soil/user_py_curves.h"
#include "soil/vuggy_limestone.h"
#include "soil/weak_rock.h"

namespace quarl {

using PreparedCurve =
    std::variant<SoftClayCurve, StiffClayFreeWaterCurve, StiffClayNoFreeWaterCurve, SandCurve,
                 UserCurvesAtNode, VuggyLimestoneCurve, SiltCurve, ApiSandCurve, WeakRockCurve,
                 LiquefiedSandCurve, ElasticSubgradeCurve>;

// The code whose criterion runs for a layer code: the code itself for 1 to 14, else 1.
int ResolvedCriterionCode(int code);

// The criterion line of the printed curves ("SOFT CLAY CRITERIA", ...) for a code.
std::string_view CriterionPrintedName(int code);

// Constants of the curve of in.code at one node. Returns at once (a soft clay curve
// without resistance) when status is already non-zero.
PreparedCurve PrepareCriterion(const CriterionInput& in, ErrorCode& status);

// The reaction at relative deflection u >= 0 with the small-deflection rule: below
// kSmallDeflection, Es = Es0 and p = Es0 u; otherwise p from the curve and Es = p / u.
CriterionResult EvaluateCriterion(const PreparedCurve& curve, double u);

// Es0, the modulus used for deflections below kSmallDeflection.
double SmallDeflectionModulus(const PreparedCurve& curve);

// The resistance per length that the node contributes to the cumulative resistance of
// the layers above a lower layer (its equivalent depth).
double CumulativeResistance(const PreparedCurve& curve);

// Header values and default reference deflections of the printed curve (none for user
// curves, which are not printed).
PrintedCurveData PrintedCurve(const PreparedCurve& curve);

// Prepare and evaluate in one call (one deflection).
CriterionResult CriterionReaction(const CriterionInput& in, double u, ErrorCode& status);

}  // namespace quarl
