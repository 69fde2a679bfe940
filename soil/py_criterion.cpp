#include "soil/py_criterion.h"

#include <array>

#include "core/soil_layer.h"

namespace quarl {
namespace {

struct CriterionRow {
  PreparedCurve (*prepare)(const CriterionInput&, ErrorCode&);
  std::string_view printed_name;
};

template <typename Curve, Curve (*Prepare)(const CriterionInput&, ErrorCode&)>
PreparedCurve Wrap(const CriterionInput& in, ErrorCode& status) {
  return PreparedCurve(Prepare(in, status));
}

PreparedCurve PrepareUserCurves(const CriterionInput& in, ErrorCode& status) {
  if (status != error::kNone || in.user_curves == nullptr) {
    UserCurvesAtNode none;
    none.status = in.user_curves == nullptr ? kUserCurvesShortStatus : 0;
    return none;
  }
  return LocateUserPyCurves(*in.user_curves, in.node_x);
}

// Row n is the criterion of code n; row 0 is the criterion of unknown codes.
constexpr CriterionRow kSoftClayRow{&Wrap<SoftClayCurve, PrepareSoftClay>, "SOFT CLAY CRITERIA"};
const std::array<CriterionRow, 15> kCriterionTable = {{
    kSoftClayRow,
    kSoftClayRow,
    {&Wrap<StiffClayFreeWaterCurve, PrepareStiffClayFreeWater>,
     "STIFF CLAY WITH FREE WATER CRITERIA"},
    {&Wrap<StiffClayNoFreeWaterCurve, PrepareStiffClayNoFreeWater>,
     "STIFF CLAY WITHOUT FREE WATER CRITERIA"},
    {&Wrap<SandCurve, PrepareSand>, "SAND CRITERIA"},
    {&PrepareUserCurves, "BETWEEN USER-DEFINED P-Y CURVES"},
    {&Wrap<VuggyLimestoneCurve, PrepareVuggyLimestone>, "VUGGY LIMESTONE CRITERIA"},
    {&Wrap<SiltCurve, PrepareSilt>, "SILT CRITERIA"},
    {&Wrap<ApiSandCurve, PrepareApiSand>, "API SAND CRITERIA"},
    {&Wrap<WeakRockCurve, PrepareWeakRock>, "WEAK ROCK CRITERIA"},
    {&Wrap<StiffClayNoFreeWaterCurve, PrepareStiffClayNoFreeWater>,
     "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE"},
    {&Wrap<LiquefiedSandCurve, PrepareLiquefiedSand>, "LIQUEFIED SAND CRITERIA"},
    {&Wrap<ElasticSubgradeCurve, PrepareElasticSubgrade>, "ELASTIC SUBGRADE CRITERIA"},
    {&Wrap<SoftClayCurve, PrepareSoftClay>, "SOFT CLAY WITH USER DEFINED J CRITERIA"},
    {&Wrap<SoftClayCurve, PrepareSoftClay>, "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA"},
}};

// Per-curve operations, one overload per prepared curve type.
double Reaction(const SoftClayCurve& c, double u) { return SoftClayReaction(c, u); }
double Reaction(const StiffClayFreeWaterCurve& c, double u) { return StiffClayFreeWaterReaction(c, u); }
double Reaction(const StiffClayNoFreeWaterCurve& c, double u) { return StiffClayNoFreeWaterReaction(c, u); }
double Reaction(const SandCurve& c, double u) { return SandReaction(c, u); }
double Reaction(const UserCurvesAtNode& c, double u) { return UserCurvesReaction(c, u); }
double Reaction(const VuggyLimestoneCurve& c, double u) { return VuggyLimestoneReaction(c, u); }
double Reaction(const SiltCurve& c, double u) { return SiltReaction(c, u); }
double Reaction(const ApiSandCurve& c, double u) { return ApiSandReaction(c, u); }
double Reaction(const WeakRockCurve& c, double u) { return WeakRockReaction(c, u); }
double Reaction(const LiquefiedSandCurve& c, double u) { return LiquefiedSandReaction(c, u); }
double Reaction(const ElasticSubgradeCurve& c, double u) { return ElasticSubgradeReaction(c, u); }

double Cumulative(const SoftClayCurve& c) { return SoftClayCumulativeResistance(c); }
double Cumulative(const StiffClayFreeWaterCurve& c) { return StiffClayFreeWaterCumulativeResistance(c); }
double Cumulative(const StiffClayNoFreeWaterCurve& c) { return StiffClayNoFreeWaterCumulativeResistance(c); }
double Cumulative(const SandCurve& c) { return SandCumulativeResistance(c); }
double Cumulative(const UserCurvesAtNode& c) { return UserCurvesReaction(c, 1.0e30); }
double Cumulative(const VuggyLimestoneCurve& c) { return VuggyLimestoneCumulativeResistance(c); }
double Cumulative(const SiltCurve& c) { return SiltCumulativeResistance(c); }
double Cumulative(const ApiSandCurve& c) { return ApiSandCumulativeResistance(c); }
double Cumulative(const WeakRockCurve& c) { return WeakRockCumulativeResistance(c); }
double Cumulative(const LiquefiedSandCurve& c) { return LiquefiedSandCumulativeResistance(c); }
double Cumulative(const ElasticSubgradeCurve& c) { return ElasticSubgradeCumulativeResistance(c); }

PrintedCurveData Printed(const SoftClayCurve& c) { return SoftClayPrintedCurve(c); }
PrintedCurveData Printed(const StiffClayFreeWaterCurve& c) { return StiffClayFreeWaterPrintedCurve(c); }
PrintedCurveData Printed(const StiffClayNoFreeWaterCurve& c) { return StiffClayNoFreeWaterPrintedCurve(c); }
PrintedCurveData Printed(const SandCurve& c) { return SandPrintedCurve(c); }
PrintedCurveData Printed(const UserCurvesAtNode&) { return {}; }
PrintedCurveData Printed(const VuggyLimestoneCurve& c) { return VuggyLimestonePrintedCurve(c); }
PrintedCurveData Printed(const SiltCurve& c) { return SiltPrintedCurve(c); }
PrintedCurveData Printed(const ApiSandCurve& c) { return ApiSandPrintedCurve(c); }
PrintedCurveData Printed(const WeakRockCurve& c) { return WeakRockPrintedCurve(c); }
PrintedCurveData Printed(const LiquefiedSandCurve& c) { return LiquefiedSandPrintedCurve(c); }
PrintedCurveData Printed(const ElasticSubgradeCurve& c) { return ElasticSubgradePrintedCurve(c); }

}  // namespace

int ResolvedCriterionCode(int code) {
  return code >= criterion::kSoftClay && code <= criterion::kModSoftClayInitialK
             ? code
             : criterion::kSoftClay;
}

std::string_view CriterionPrintedName(int code) {
  return kCriterionTable[static_cast<std::size_t>(ResolvedCriterionCode(code))].printed_name;
}

PreparedCurve PrepareCriterion(const CriterionInput& in, ErrorCode& status) {
  if (status != error::kNone) return SoftClayCurve{};
  const auto row = static_cast<std::size_t>(ResolvedCriterionCode(in.code));
  return kCriterionTable[row].prepare(in, status);
}

double SmallDeflectionModulus(const PreparedCurve& curve) {
  return std::visit([](const auto& c) { return c.es0; }, curve);
}

CriterionResult EvaluateCriterion(const PreparedCurve& curve, double u) {
  return std::visit(
      [u](const auto& c) {
        CriterionResult r;
        if (u < kSmallDeflection) {
          r.es = c.es0;
          r.p = c.es0 * u;
        } else {
          r.p = Reaction(c, u);
          r.es = r.p / u;
        }
        return r;
      },
      curve);
}

double CumulativeResistance(const PreparedCurve& curve) {
  return std::visit([](const auto& c) { return Cumulative(c); }, curve);
}

PrintedCurveData PrintedCurve(const PreparedCurve& curve) {
  return std::visit([](const auto& c) { return Printed(c); }, curve);
}

CriterionResult CriterionReaction(const CriterionInput& in, double u, ErrorCode& status) {
  const PreparedCurve curve = PrepareCriterion(in, status);
  if (status != error::kNone) return {};
  return EvaluateCriterion(curve, u);
}

}  // namespace quarl
