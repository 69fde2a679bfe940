#include "results/printed_py_curves.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/report_format.h"
#include "core/units.h"
#include "pile/pile_soil_state.h"
#include "soil/printed_py_curve.h"
#include "soil/py_criterion.h"
#include "soil/soil_profile_eval.h"

namespace quarl {
namespace {

constexpr std::string_view kIndent = "         ";  // 9 blanks before every curve line
// Points closer than this to the ground surface carry no soil (as in the analysis).
constexpr double kAtGroundTolerance = 1.0e-6;

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

class CurvePrinter {
 public:
  CurvePrinter(const ModelStore& store, FileSet& files, std::vector<PrintedPyCurveRecord>* kept)
      : store_(store), report_(files.echo()), plot_(files.plot()), runtime_(files.runtime()), kept_(kept) {}

  void Heading(int count) {
    report_.EndRecord();
    report_.PutLine("     * GENERATED P-Y CURVES *");
    report_.EndRecord();
    report_.Put("     NUMBER OF CURVES  :");
    PutInteger(report_, 5, count);
    report_.EndRecord();
    plot_.PutLine("* GENERATED P-Y CURVES *");
    plot_.Put("NUMBER OF CURVES  :");
    PutInteger(plot_, 5, count);
    plot_.EndRecord();
  }

  void Request(int n, const PrintCurveRequest& request, ErrorCode& status) {
    const int g = request.pile_group;
    const double d = request.depth;
    const bool cap_level = g == store_.piles.group_count + 1;
    const SoilProfile& profile = store_.soil_profile;
    const bool no_soil = profile.layer_count() == 0;
    const double soil_top = no_soil ? 0.0 : profile.layer_top.front();
    const double soil_bottom =
        no_soil ? 0.0 : *std::max_element(profile.layer_bottom.begin(), profile.layer_bottom.end());

    if (cap_level) {
      const PileGroup& cap = store_.piles.cap_slot();
      const double cap_top = store_.piles.cap_top_x;
      const double cap_bottom = cap.x + store_.cap.thickness_xx;
      const double ground = cap.x + cap.ground;
      if (d < cap.x) return Skip(n, g, d, "IS ABOVE TOP OF REQUIRED PILE, ", cap.x);
      if (d < cap_top) return Skip(n, g, d, "IS ABOVE TOP OF PILE CAP, ", cap_top);
      if (d > cap_bottom) return Skip(n, g, d, "IS BELOW TIP OF REQUIRED PILE, ", cap_bottom);
      if (d <= ground) {
        return Skip(n, g, d, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, ", ground);
      }
      if (cap_curve_printed_) {
        SkipLines(n, g, d, "CURVE NOT GENERATED SINCE ONLY ONE CURVE ",
                  "AT PILE CAP LEVEL CAN BE PRINTED ");
        return;
      }
    } else {
      if (d <= soil_top) {
        return Skip(n, g, d, "IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ", soil_top, "  ");
      }
    }
    if (d >= soil_bottom) {
      return Skip(n, g, d, "IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ", soil_bottom, "     ");
    }
    const PileGroup& group = store_.piles.group(g);
    if (!cap_level && group.py_curve_set > 0) {
      std::array<char, kMaxFieldWidth> field{};
      const int w = FormatInteger(field, 5, group.py_curve_set);
      SkipLines(n, g, d, "CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE",
                "IS SET FOR THIS PILE (" + std::string(field.data(), static_cast<std::size_t>(w)) +
                    ")");
      return;
    }
    const int layer = LayerIndexAt(profile, d);
    if (layer >= 0 && profile.layer_criterion[static_cast<std::size_t>(layer)] ==
                          criterion::kUserCurves) {
      std::array<char, kMaxFieldWidth> field{};
      const int w = FormatInteger(field, 3, layer + 1);
      SkipLines(n, g, d, DepthLine(d, "     "),
                "IS WITHIN LAYER " + std::string(field.data(), static_cast<std::size_t>(w)) +
                    ", WHICH IS SET AS USER DEFINED P-Y CURVES");
      return;
    }

    // Below the top of the soil but above the ground surface of this pile group (its
    // ground lies deeper than the top of the soil): no soil reaction there.
    const double pile_ground = group.x + group.ground;
    if (!cap_level && d - pile_ground < kAtGroundTolerance) {
      return Skip(n, g, d, "IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE, ", pile_ground);
    }

    // The curve. Warnings of the criterion (small deflections, refused soil values)
    // follow the curve they belong to.
    SoilReactionSettings settings = PrintingSettingsOf(store_);
    PileSoilState state;
    if (cap_level) {
      settings.cap_mode = true;
      const double ground = group.x + group.ground;
      for (int j = 0; j < profile.layer_count() && j < kMaxProfileLayers; ++j) {
        state.layer_equivalent_depth[static_cast<std::size_t>(j)] =
            profile.layer_top[static_cast<std::size_t>(j)] - ground;
      }
    } else {
      PileNodes nodes;
      PrepareSoilStateOfPile(store_, g, settings, nodes, state, status);
      if (status != error::kNone) return;
    }
    ReportChannel warnings;
    warnings.OpenMemory();
    const WarningSink sink{&warnings, &runtime_};
    PrintedPyCurve curve;
    ComputePrintedPyCurve(store_, g, d, request.deflections, settings, state, sink, curve, status);
    if (status == error::kNone && curve.source == CurveSource::kCriterion) {
      WriteCurve(n, g, d, cap_level, curve);
      if (cap_level) cap_curve_printed_ = true;
    }
    warnings.Close();
    report_.PutBlock(warnings.memory());
  }

 private:
  // The two curve header lines every skipped and printed curve starts with.
  void CurveLines(int n, int g, bool cap_level) {
    report_.EndRecord();
    report_.EndRecord();
    report_.Put(kIndent);
    report_.Put("CURVE NUMBER              =");
    PutInteger(report_, 5, n);
    report_.EndRecord();
    if (cap_level) return;
    report_.Put(kIndent);
    report_.Put("PILE GROUP NUMBER         =");
    PutInteger(report_, 5, g);
    report_.EndRecord();
  }

  // A depth in long lengths, F10.2, a blank and the unit.
  std::string Depth(double x) const {
    std::array<char, kMaxFieldWidth> field{};
    const int w = FormatFixed(field, 10, 2, BigLengthForOutput(store_.units, x));
    return std::string(field.data(), static_cast<std::size_t>(w)) + " " +
           std::string(store_.labels.len_big2);
  }

  std::string DepthLine(double d, std::string_view gap) const {
    return "CURVE NOT GENERATED SINCE REQUIRED DEPTH," + std::string(gap) + Depth(d) + ",";
  }

  // Keeps the record of request n (a skipped curve when nothing more is added).
  PrintedPyCurveRecord* Keep(int n, int g, double d) {
    if (kept_ == nullptr) return nullptr;
    PrintedPyCurveRecord& r = kept_->emplace_back();
    r.number = n;
    r.group = g;
    r.cap_level = g == store_.piles.group_count + 1;
    r.depth = d;
    r.skipped = true;
    return &r;
  }

  void SkipLines(int n, int g, double d, const std::string& first, const std::string& second) {
    if (PrintedPyCurveRecord* r = Keep(n, g, d)) {
      r->reason = std::string(TrimTrailingBlanks(first)) + " " + std::string(TrimTrailingBlanks(second));
    }
    CurveLines(n, g, false);
    report_.PutLine(std::string(kIndent) + first);
    report_.PutLine(std::string(kIndent) + second);
    PutInteger(plot_, 5, n);
    PutInteger(plot_, 5, g);
    PutInteger(plot_, 5, 0);
    plot_.EndRecord();
  }

  // "CURVE NOT GENERATED SINCE REQUIRED DEPTH," d "," and the reason with its level.
  void Skip(int n, int g, double d, std::string_view reason, double level,
            std::string_view gap = "     ") {
    SkipLines(n, g, d, DepthLine(d, gap), std::string(reason) + Depth(level));
  }

  void WriteCurve(int n, int g, double d, bool cap_level, const PrintedPyCurve& curve) {
    const UnitLabels& l = store_.labels;
    if (PrintedPyCurveRecord* r = Keep(n, g, d)) {
      r->skipped = false;
      r->criterion_code = curve.code;
      r->criterion = std::string(CriterionPrintedName(curve.code));
      for (int k = 0; k < curve.data.header_count; ++k) {
        const auto& h = curve.data.header[static_cast<std::size_t>(k)];
        std::string_view label = TrimTrailingBlanks(h.label);
        if (label.ends_with('=')) label.remove_suffix(1);
        r->header.push_back({std::string(TrimTrailingBlanks(label)), h.value});
      }
      r->equivalent_depth = curve.data.equivalent_depth;
      for (int k = 0; k < curve.point_count; ++k) {
        r->y.push_back(curve.points[static_cast<std::size_t>(k)].y);
        r->p.push_back(curve.points[static_cast<std::size_t>(k)].p);
      }
    }
    CurveLines(n, g, cap_level);
    report_.Put(kIndent);
    report_.Put(cap_level ? "AT PILE CAP LEVEL, DEPTH  =" : "DEPTH BELOW ORIGIN        =");
    report_.Put(Depth(d));
    report_.EndRecord();
    report_.Put(kIndent);
    report_.Put("NUMBER OF POINTS ON CURVE =");
    PutInteger(report_, 5, curve.point_count);
    report_.EndRecord();
    report_.EndRecord();
    report_.PutLine(std::string(kIndent) + "P-Y CURVE COMPUTED USING " +
                    std::string(CriterionPrintedName(curve.code)));
    report_.EndRecord();
    for (int k = 0; k < curve.data.header_count; ++k) {
      const auto& h = curve.data.header[static_cast<std::size_t>(k)];
      report_.Put(kIndent);
      report_.Put(h.label);
      WriteNumber(report_, 12, 4, h.value);
      EndLine(report_);
    }
    report_.Put(kIndent);
    report_.Put("EQ. DEPTH =");
    WriteNumber(report_, 12, 4, curve.data.equivalent_depth);
    EndLine(report_);
    report_.EndRecord();
    const std::string len(TrimLeadingBlanks(l.len_int2));
    const std::string force(TrimLeadingBlanks(l.force3));
    report_.Put(kIndent);
    PutText(report_, 16, "Y (" + len + ")");
    PutText(report_, 16, "P (" + force + "/" + len + ")");
    report_.EndRecord();
    PutInteger(plot_, 5, n);
    PutInteger(plot_, 5, g);
    PutInteger(plot_, 5, curve.point_count);
    plot_.EndRecord();
    for (int k = 0; k < curve.point_count; ++k) {
      const PrintedPoint& pt = curve.points[static_cast<std::size_t>(k)];
      report_.Put(kIndent);
      PutScaled(report_, 16, 5, pt.y);
      PutScaled(report_, 16, 5, pt.p);
      report_.EndRecord();
      PutScientific(plot_, 15, 8, pt.y);
      PutScientific(plot_, 15, 8, pt.p);
      plot_.EndRecord();
    }
  }

  const ModelStore& store_;
  ReportChannel& report_;
  ReportChannel& plot_;
  ReportChannel& runtime_;
  std::vector<PrintedPyCurveRecord>* kept_;
  bool cap_curve_printed_ = false;
};

}  // namespace

void PrintGeneratedPyCurves(const ModelStore& store, FileSet& files, ErrorCode& status,
                            std::vector<PrintedPyCurveRecord>* kept) {
  if (status != error::kNone) return;
  const auto& requests = store.user_curves.print_requests;
  if (kept != nullptr) kept->clear();
  CurvePrinter printer(store, files, kept);
  printer.Heading(static_cast<int>(requests.size()));
  for (std::size_t n = 0; n < requests.size() && status == error::kNone; ++n) {
    printer.Request(static_cast<int>(n + 1), requests[n], status);
  }
}

}  // namespace quarl
