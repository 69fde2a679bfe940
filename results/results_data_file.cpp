#include "results/results_data_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include <nlohmann/json.hpp>

#include "core/report_format.h"

namespace quarl {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kLastSlot = static_cast<int>(std::tuple_size_v<PileSlotArray>) - 1;
constexpr std::size_t kStreamBuffer = 1 << 20;

// Kinds of quantity, each with one unit in the document.
enum class Kind { kDepth, kLength, kRotation, kForce, kMoment, kForcePerLength, kStress, kFlexuralRigidity, kModulus, kRatio };

struct KindName {
  Kind kind;
  std::string_view name;
};
constexpr KindName kKindNames[] = {
    {Kind::kDepth, "depth"},   {Kind::kLength, "length"},   {Kind::kRotation, "rotation"},
    {Kind::kForce, "force"},   {Kind::kMoment, "moment"},   {Kind::kForcePerLength, "force_per_length"},
    {Kind::kStress, "stress"}, {Kind::kFlexuralRigidity, "flexural_rigidity"},
    {Kind::kModulus, "modulus"}, {Kind::kRatio, "ratio"}};

std::string Trimmed(std::string_view cell, std::string_view fallback) {
  const std::size_t first = cell.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(fallback);
  const std::size_t last = cell.find_last_not_of(' ');
  return std::string(cell.substr(first, last - first + 1));
}

// The unit text of each kind, from the labels the reports print (generic labels where
// the units system has none).
std::string UnitOf(const UnitLabels& l, Kind kind) {
  const std::string length = Trimmed(l.len_int2, "L");
  const std::string force = Trimmed(l.force_out3, "F");
  switch (kind) {
    case Kind::kDepth: return Trimmed(l.len_big2, "L");
    case Kind::kLength: return length;
    case Kind::kRotation: return std::string(l.rad);
    case Kind::kForce: return force;
    case Kind::kMoment: return force + "-" + length;
    case Kind::kForcePerLength: return force + "/" + length;
    case Kind::kStress:
    case Kind::kModulus: return force + "/" + length + "**2";
    case Kind::kFlexuralRigidity: return force + "-" + length + "**2";
    case Kind::kRatio: return "";
  }
  return "";
}

// The columns of a table along the pile, in document order. `quantity` is the index of
// the result quantity, or one of the data-only arrays below.
constexpr int kSlopeY = -1;
constexpr int kSlopeZ = -2;
constexpr int kSecantModulus = -3;

struct Column {
  std::string_view name;
  int quantity;
  Kind kind;
  bool space_only;  // absent from a plane analysis
  std::string_view description;
};

namespace q = pile_quantity;
constexpr Column kColumns[] = {
    {"axial_displacement", q::kAxialDisplacement, Kind::kLength, false, "axial displacement, local x"},
    {"deflection_y", q::kDeflectionY, Kind::kLength, false, "lateral deflection, local y"},
    {"deflection_z", q::kDeflectionZ, Kind::kLength, true, "lateral deflection, local z"},
    {"deflection_yz", q::kDeflectionYZ, Kind::kLength, true, "resultant lateral deflection"},
    {"displacement_x", q::kGlobalX, Kind::kLength, false, "displacement, global X"},
    {"displacement_y", q::kGlobalY, Kind::kLength, false, "displacement, global Y"},
    {"displacement_z", q::kGlobalZ, Kind::kLength, true, "displacement, global Z"},
    {"displacement_yz", q::kGlobalYZ, Kind::kLength, true, "resultant of the global Y and Z displacements"},
    {"slope_y", kSlopeY, Kind::kRotation, false, "slope dy/dx of the deflection y"},
    {"slope_z", kSlopeZ, Kind::kRotation, true, "slope dz/dx of the deflection z"},
    {"moment_z", q::kMomentZ, Kind::kMoment, false, "bending moment about local z (plane of y)"},
    {"moment_y", q::kMomentY, Kind::kMoment, true, "bending moment about local y (plane of z)"},
    {"moment_yz", q::kMomentYZ, Kind::kMoment, true, "resultant bending moment"},
    {"shear_y", q::kShearY, Kind::kForce, false, "shear, local y"},
    {"shear_z", q::kShearZ, Kind::kForce, true, "shear, local z"},
    {"shear_yz", q::kShearYZ, Kind::kForce, true, "resultant shear"},
    {"soil_reaction_y", q::kReactionY, Kind::kForcePerLength, false, "soil reaction, local y"},
    {"soil_reaction_z", q::kReactionZ, Kind::kForcePerLength, true, "soil reaction, local z"},
    {"soil_reaction_yz", q::kReactionYZ, Kind::kForcePerLength, true, "resultant soil reaction"},
    {"secant_modulus", kSecantModulus, Kind::kModulus, false, "secant soil modulus p/y of the last solution"},
    {"axial_force", q::kAxialForce, Kind::kForce, false, "axial force"},
    {"total_stress", q::kTotalStress, Kind::kStress, false, "total stress"},
    {"flexural_rigidity_z", q::kStiffnessZ, Kind::kFlexuralRigidity, false, "bending stiffness EI, plane of y"},
    {"flexural_rigidity_y", q::kStiffnessY, Kind::kFlexuralRigidity, true, "bending stiffness EI, plane of z"},
    {"distributed_load_y", q::kDistributedLoadY, Kind::kForcePerLength, false, "distributed load, local y"},
    {"distributed_load_z", q::kDistributedLoadZ, Kind::kForcePerLength, true, "distributed load, local z"},
    {"moment_ratio", q::kMomentRatio, Kind::kRatio, false, "moment demand / capacity"},
    {"shear_ratio", q::kShearRatio, Kind::kRatio, false, "shear demand / capacity"},
};

// Force-like kinds pass through the report's force conversion (kips when asked).
bool IsForceKind(Kind kind) {
  return kind == Kind::kForce || kind == Kind::kMoment || kind == Kind::kForcePerLength ||
         kind == Kind::kStress || kind == Kind::kFlexuralRigidity || kind == Kind::kModulus;
}

const PileSlotArray& ArrayOf(const PileNodeResults& nodes, int quantity) {
  switch (quantity) {
    case kSlopeY: return nodes.slope_y;
    case kSlopeZ: return nodes.slope_z;
    case kSecantModulus: return nodes.secant_modulus;
    default: return nodes.quantity[static_cast<std::size_t>(quantity)];
  }
}

bool ColumnPresent(const Column& c, bool is_2d) { return !(is_2d && c.space_only); }

int TipSlot(const PileNodeResults& nodes) {
  return std::clamp(nodes.increments + kPileHeadSlot, kPileHeadSlot, kLastSlot);
}

Json NodeTable(const ModelStore& store, const PileNodeResults& nodes) {
  const bool is_2d = store.control.is_2d();
  const int tip = TipSlot(nodes);
  const auto rows = static_cast<std::size_t>(tip - kPileHeadSlot + 1);
  Json table = Json::object();
  std::vector<double> values(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    values[r] = BigLengthForOutput(store.units, static_cast<double>(r) * nodes.increment_length);
  }
  table["depth"] = values;
  for (const Column& c : kColumns) {
    if (!ColumnPresent(c, is_2d)) continue;
    const PileSlotArray& a = ArrayOf(nodes, c.quantity);
    const bool force = IsForceKind(c.kind);
    for (std::size_t r = 0; r < rows; ++r) {
      const double v = a[static_cast<std::size_t>(kPileHeadSlot) + r];
      values[r] = force ? ForceForOutput(store.units, v) : v;
    }
    table[std::string(c.name)] = values;
  }
  return table;
}

std::array<double, 6> ForcesForOutput(const Units& units, const std::array<double, 6>& f) {
  std::array<double, 6> out{};
  for (std::size_t i = 0; i < 6; ++i) out[i] = ForceForOutput(units, f[i]);
  return out;
}

Json HeadObject(const ModelStore& store, const PileGroupResults& r) {
  Json head = Json::object();
  head["global_displacement"] = r.top.global_displacement;
  head["global_force"] = ForcesForOutput(store.units, r.top.global_force);
  head["local_displacement"] = r.top.local_displacement;
  head["local_force"] = ForcesForOutput(store.units, r.top.local_force);
  head["max_stress"] = ForceForOutput(store.units, r.nodes.max_stress);
  return head;
}

Json PileObject(const ModelStore& store, int group, const PileGroupResults& r) {
  Json pile = Json::object();
  pile["group"] = group;
  pile["increments"] = r.nodes.increments;
  pile["head"] = HeadObject(store, r);
  pile["nodes"] = NodeTable(store, r.nodes);
  return pile;
}

std::string NameOf(const std::string& name) { return std::string(TrimTrailingBlanks(name)); }

// 180 / pi applied to an angle of the arrangement once the echo has turned it to radians.
double Degrees(const PileArrangement& piles, double angle) {
  return piles.derived ? angle * 180.0 / std::numbers::pi : angle;
}

Json HeadCurve(const UserHeadCurve& curve, const Units& units, std::string_view value_name,
               std::string_view displacement_name, bool generated) {
  std::vector<double> value;
  std::vector<double> displacement;
  for (const UserHeadCurvePoint& p : curve.points) {
    value.push_back(ForceForOutput(units, p.value));
    displacement.push_back(p.displacement);
  }
  Json j = Json::object();
  j["generated"] = generated;
  j[std::string(displacement_name)] = displacement;
  j[std::string(value_name)] = value;
  return j;
}

}  // namespace

void ResultsDataFile::Open(const std::filesystem::path& path, ReportChannel& messages, ErrorCode& status) {
  if (status != error::kNone || path.empty()) return;
  path_ = path;
  buffer_.resize(kStreamBuffer);
  out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    status = error::kOutputFileCreate;
    WriteFreeForm(messages, "OUTPUT FILE CANNOT BE CREATED: " + path.string());
    messages.Flush();
    return;
  }
  out_ << "{\"schema\":" << Json(kResultsSchemaName).dump() << ",\"schema_version\":" << kResultsSchemaVersion;
}

void ResultsDataFile::Member(std::string_view key) { out_ << ',' << Json(key).dump() << ':'; }

void ResultsDataFile::WriteRun(const ModelStore& store, std::string_view version,
                               const std::filesystem::path& input) {
  if (!is_open()) return;
  Json program = Json::object();
  program["name"] = "quarl";
  program["version"] = Trimmed(version, "");
  Member("program");
  out_ << program.dump();

  const bool is_2d = store.control.is_2d();
  Json run = Json::object();
  run["input"] = input.string();
  run["title"] = NameOf(store.title);
  run["analysis"] = is_2d ? "plane" : "space";
  Json units = Json::object();
  units["system"] = store.units.system;
  units["system_name"] = UnitsSystemName(store.units.system);
  units["kips"] = store.units.system == 1 && store.units.kips_option == 1;
  for (const KindName& k : kKindNames) units[std::string(k.name)] = UnitOf(store.labels, k.kind);
  run["units"] = units;
  Json columns = Json::array();
  columns.push_back({{"name", "depth"}, {"kind", "depth"}, {"unit", UnitOf(store.labels, Kind::kDepth)},
                     {"description", "depth below the pile head along the pile"}});
  for (const Column& c : kColumns) {
    if (!ColumnPresent(c, is_2d)) continue;
    const auto kind = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                   [&](const KindName& k) { return k.kind == c.kind; });
    columns.push_back({{"name", c.name}, {"kind", kind->name}, {"unit", UnitOf(store.labels, c.kind)},
                       {"description", c.description}});
  }
  run["node_columns"] = columns;

  Json cap = Json::object();
  cap["length_y"] = BigLengthForOutput(store.units, store.cap.length_yy);
  cap["width_z"] = BigLengthForOutput(store.units, store.cap.width_zz);
  cap["thickness_x"] = BigLengthForOutput(store.units, store.cap.thickness_xx);
  run["cap"] = cap;

  Json groups = Json::array();
  const PileArrangement& piles = store.piles;
  for (int g = 1; g <= piles.group_count && g <= static_cast<int>(piles.groups.size()); ++g) {
    const PileGroup& p = piles.group(g);
    Json j = Json::object();
    j["group"] = g;
    j["x"] = BigLengthForOutput(store.units, p.x);
    j["y"] = BigLengthForOutput(store.units, p.y);
    j["z"] = BigLengthForOutput(store.units, p.z);
    j["alpha"] = Degrees(piles, p.alpha);
    j["beta"] = Degrees(piles, p.beta);
    j["theta"] = Degrees(piles, p.theta);
    j["pile_property"] = p.pile_property;
    j["piles"] = p.pile_multiplier;
    j["user_load_settlement_curve"] = std::max(p.ls_curve, 0);
    j["user_torque_rotation_curve"] = std::max(p.tr_curve, 0);
    groups.push_back(std::move(j));
  }
  run["pile_groups"] = groups;
  Member("run");
  out_ << run.dump();
}

void ResultsDataFile::OpenSection(const ModelStore& store, Section section) {
  if (section_ == section) return;
  CloseSection(store, true);
  section_ = section;
  listed_ = 0;
  Member(section == Section::kCases ? "load_cases" : "load_combinations");
  out_ << '[';
  if (section == Section::kCases) cases_done_ = true;
  if (section == Section::kCombinations) combinations_done_ = true;
}

// Lists the skipped cases (or combinations) numbered below `number` not yet listed.
void ResultsDataFile::WriteSkippedUpTo(const ModelStore& store, int number) {
  const bool combination = section_ == Section::kCombinations;
  const int count = combination ? static_cast<int>(store.load_combinations.size())
                                : static_cast<int>(store.load_cases.size());
  for (int n = listed_ + 1; n < number && n <= count; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const bool skipped = combination ? store.load_combinations[i].skip == 1 : store.load_cases[i].skip == 1;
    if (!skipped) continue;
    Json j = Json::object();
    j["number"] = n;
    j["name"] = NameOf(combination ? store.load_combinations[i].name : store.load_cases[i].name);
    j["skipped"] = true;
    out_ << (listed_ > 0 ? "," : "") << j.dump();
    listed_ = n;
  }
}

void ResultsDataFile::CloseSection(const ModelStore& store, bool run_finished) {
  if (section_ == Section::kNone) return;
  if (run_finished) WriteSkippedUpTo(store, 1 << 30);
  out_ << ']';
  section_ = Section::kNone;
}

void ResultsDataFile::WriteCase(const ModelStore& store, const CaseOutcome& outcome,
                                const StatusMessage& message_of) {
  if (!is_open()) return;
  const bool combination = store.current.is_combination;
  OpenSection(store, combination ? Section::kCombinations : Section::kCases);
  const int number = store.current.number;
  WriteSkippedUpTo(store, number);

  const auto i = static_cast<std::size_t>(number - 1);
  Json head = Json::object();
  head["number"] = number;
  if (combination) {
    head["name"] = i < store.load_combinations.size() ? NameOf(store.load_combinations[i].name) : "";
  } else if (i < store.load_cases.size()) {
    head["name"] = NameOf(store.load_cases[i].name);
    head["load_type"] = std::string(TrimTrailingBlanks(LoadTypeText(store.load_cases[i].load_type)));
  }
  head["skipped"] = false;
  head["completed"] = outcome.status_line == 1;
  head["status_line"] = outcome.status_line;
  head["load_fraction"] = outcome.load_fraction;
  head["iterations"] = outcome.iterations;
  Json cap = Json::object();
  cap["load"] = ForcesForOutput(store.units, outcome.load);
  cap["displacement"] = outcome.displacement;
  head["cap"] = cap;
  Json warnings = Json::array();
  if (outcome.warnings != nullptr) {
    for (ErrorCode code = 1; code < WarningTally::kCodes; ++code) {
      const std::int32_t count = outcome.warnings->of(code);
      if (count == 0) continue;
      Json w = Json::object();
      w["code"] = code;
      w["count"] = count;
      w["text"] = message_of ? message_of(code) : std::string();
      Json run_entry = w;
      run_entry[combination ? "load_combination" : "load_case"] = number;
      if (!warnings_.empty()) warnings_ += ',';
      warnings_ += run_entry.dump();
      warnings.push_back(std::move(w));
    }
  }
  head["warnings"] = warnings;

  // The case's members, then its pile groups one at a time, so that only one pile's
  // tree is held at once.
  std::string text = head.dump();
  text.pop_back();  // the closing brace: the piles member follows
  out_ << (listed_ > 0 ? "," : "") << text << ",\"piles\":[";
  const int groups = std::min(store.piles.group_count, static_cast<int>(store.pile_results.size()));
  for (int g = 1; g <= groups; ++g) {
    if (g > 1) out_ << ',';
    out_ << PileObject(store, g, store.pile_results[static_cast<std::size_t>(g - 1)]).dump();
  }
  out_ << "]}";
  listed_ = number;
}

void ResultsDataFile::WriteEnvelopes(const ModelStore& store, bool is_combination) {
  if (!is_open()) return;
  CloseSection(store, true);
  const EnvelopeSet& set = store.envelopes.of(is_combination);
  Member(is_combination ? "load_combination_envelopes" : "load_case_envelopes");
  (is_combination ? combination_envelopes_ : case_envelopes_) = true;
  if (set.cap_updates == 0) {
    out_ << "null";
    return;
  }
  Json head = Json::object();
  head["cases"] = set.cap_updates;
  Json cap = Json::object();
  cap["load_min"] = ForcesForOutput(store.units, set.cap.load_min);
  cap["load_max"] = ForcesForOutput(store.units, set.cap.load_max);
  cap["displacement_min"] = set.cap.displacement_min;
  cap["displacement_max"] = set.cap.displacement_max;
  head["cap"] = cap;
  std::string text = head.dump();
  text.pop_back();
  out_ << text << ",\"piles\":[";
  const int groups = std::min({store.piles.group_count, static_cast<int>(set.pile_min.size()),
                               static_cast<int>(set.pile_max.size())});
  for (int g = 1; g <= groups; ++g) {
    const auto gi = static_cast<std::size_t>(g - 1);
    if (g > 1) out_ << ',';
    out_ << "{\"group\":" << g << ",\"minimum\":" << PileObject(store, g, set.pile_min[gi]).dump()
         << ",\"maximum\":" << PileObject(store, g, set.pile_max[gi]).dump() << '}';
  }
  out_ << "]}";
}

void ResultsDataFile::Finish(const ModelStore& store, ErrorCode final_status, const StatusMessage& message_of,
                             ReportChannel& messages, ErrorCode& status) {
  if (!is_open()) return;
  CloseSection(store, final_status == error::kNone);
  if (!cases_done_) {
    Member("load_cases");
    out_ << "[]";
  }
  if (!combinations_done_) {
    Member("load_combinations");
    out_ << "[]";
  }
  if (!case_envelopes_) {
    Member("load_case_envelopes");
    out_ << "null";
  }
  if (!combination_envelopes_) {
    Member("load_combination_envelopes");
    out_ << "null";
  }

  Json curves = Json::array();
  const PileArrangement& piles = store.piles;
  for (int g = 1; g <= piles.group_count; ++g) {
    const GeneratedHeadCurve* ls = store.generated_curves.load_settlement_of(g);
    const GeneratedHeadCurve* tr = store.generated_curves.torque_rotation_of(g);
    if (ls == nullptr && tr == nullptr) continue;
    Json j = Json::object();
    j["group"] = g;
    j["load_settlement"] = ls ? HeadCurve(ls->head, store.units, "load", "settlement", true) : Json();
    j["torque_rotation"] = tr ? HeadCurve(tr->head, store.units, "torque", "rotation", true) : Json();
    curves.push_back(std::move(j));
  }
  Member("head_curves");
  out_ << curves.dump();
  // Members of results this build does not compute yet; later versions fill them.
  Member("py_curves");
  out_ << "[]";
  Member("plate");
  out_ << "null";
  Member("stiffness_estimation");
  out_ << "null";

  Json run_status = Json::object();
  run_status["code"] = final_status;
  run_status["completed"] = final_status == error::kNone;
  run_status["message"] = message_of ? message_of(final_status) : std::string();
  Member("status");
  out_ << run_status.dump();
  Member("warnings");
  out_ << '[' << warnings_ << "]}\n";
  out_.flush();
  const bool failed = !out_;
  out_.close();
  if (failed && status == error::kNone) {
    status = error::kOutputFileCreate;
    WriteFreeForm(messages, "OUTPUT FILE CANNOT BE WRITTEN: " + path_.string());
  }
}

}  // namespace quarl
