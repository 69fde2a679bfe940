#include "pile/pile_limit_warning.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/report_format.h"
#include "core/warning_code.h"

namespace quarl {
namespace {

struct LimitText {
  std::string_view message;
  std::string_view displacement_label;
  std::string_view force_label;
};

constexpr std::string_view kAxialDisplacement = "AX. DISP.=";
constexpr std::string_view kAxialForce = "AX. FORCE=";
constexpr std::string_view kRotation = "ROTATION =";
constexpr std::string_view kTorque = "T. MOMENT=";

LimitText TextOf(PileLimit limit, bool plane) {
  if (plane) {
    switch (limit) {
      case PileLimit::kBearingFailure:
        return {"APPARENT FAILURE IN BEARING     ", kAxialDisplacement, kAxialForce};
      case PileLimit::kBearingMaximum:
        return {"MAXIMUM LOAD REACHED IN BEARING  ", kAxialDisplacement, kAxialForce};
      case PileLimit::kPullOutMaximum:
        return {"MAXIMUM LOAD REACHED IN PULLOUT  ", kAxialDisplacement, kAxialForce};
      default:
        break;
    }
  }
  switch (limit) {
    case PileLimit::kBearingFailure:
      return {"APPARENT FAILURE IN BEARING    ,", kAxialDisplacement, kAxialForce};
    case PileLimit::kBearingMaximum:
      return {"REACHED MAXIMUM LOAD IN BEARING  ", kAxialDisplacement, kAxialForce};
    case PileLimit::kPullOutFailure:
      return {"APPARENT FAILURE IN PULL OUT    ", kAxialDisplacement, kAxialForce};
    case PileLimit::kPullOutMaximum:
      return {"REACHED MAXIMUM LOAD IN PULLOUT  ", kAxialDisplacement, kAxialForce};
    case PileLimit::kTorsionFailure:
      return {"APPARENT FAILURE IN TORSION     ", kRotation, kTorque};
    case PileLimit::kTorsionMaximum:
      return {"MAXIMUM MOMENT REACHED IN TORSION ", kRotation, kTorque};
  }
  return {};
}

ErrorCode WarningCodeOf(PileLimit limit) {
  switch (limit) {
    case PileLimit::kBearingFailure: return warning::kBearingFailure;
    case PileLimit::kBearingMaximum: return warning::kBearingMaximum;
    case PileLimit::kPullOutFailure: return warning::kPullOutFailure;
    case PileLimit::kPullOutMaximum: return warning::kPullOutMaximum;
    case PileLimit::kTorsionFailure: return warning::kTorsionFailure;
    case PileLimit::kTorsionMaximum: return warning::kTorsionMaximum;
  }
  return 0;
}

bool IsTorsion(PileLimit limit) {
  return limit == PileLimit::kTorsionFailure || limit == PileLimit::kTorsionMaximum;
}
bool IsBearing(PileLimit limit) {
  return limit == PileLimit::kBearingFailure || limit == PileLimit::kBearingMaximum;
}

}  // namespace

std::string_view FormatPileLimitWarning(PileLimit limit, int group, double displacement,
                                        double curve_limit, double force, std::span<char> out,
                                        bool plane) {
  constexpr std::size_t kCapacity = 256;
  assert(out.size() >= kCapacity);
  if (out.size() < kCapacity) return {};
  const LimitText text = TextOf(limit, plane);
  std::size_t len = 0;
  const auto append = [&](std::string_view s) {
    std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(len));
    len += s.size();
  };
  const auto number = [&](double x) {
    len += static_cast<std::size_t>(FormatScientific(out.subspan(len, 12), 12, 4, x));
  };
  append("\n     ** WARNING **  ");
  append(text.message);
  append("  PILE GROUP");
  len += static_cast<std::size_t>(FormatInteger(out.subspan(len, 5), 5, group));
  append("\n                    ");
  append(text.displacement_label);
  number(displacement);
  append(" > ");
  number(curve_limit);
  append("     ");
  append(text.force_label);
  number(force);
  append("\n");
  return std::string_view(out.data(), len);
}

void PileWarningControl::Report(PileLimit limit, int group, double displacement,
                                double curve_limit, double force) const {
  if (!enabled) return;
  std::array<char, 256> buffer{};
  const std::string_view lines =
      FormatPileLimitWarning(limit, group, displacement, curve_limit, force, buffer, plane);
  if (text != nullptr) {
    text->append(lines);
  } else if (sink != nullptr) {
    sink->Write(lines, false);
  }
  std::atomic<std::int32_t>* counter =
      IsTorsion(limit) ? torsion_warnings : (IsBearing(limit) ? bearing_warnings : pullout_warnings);
  if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
  if (tally != nullptr) tally->Add(WarningCodeOf(limit));
}

}  // namespace quarl
