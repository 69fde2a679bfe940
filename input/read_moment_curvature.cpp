// Section 10 of the input data file: moment-curvature data, reduction factors along
// depth, soil movement and the curve output request.

#include <string>

#include "input/pile_soil_readers.h"

namespace quarl {

namespace {

inline constexpr int kMaxCurveOutputValues = 50;

// Curves of one moment-curvature set. User curves carry no extra real; cross-section
// curves carry one between the axial force and the point count.
void ReadCurves(RecordReader& r, int count, bool with_extra, MomentCurvatureSet& set) {
  set.curves.assign(static_cast<std::size_t>(count), MomentCurvatureCurve{});
  for (auto& curve : set.curves) {
    if (!r.ok()) return;
    r.Record("MOMENT-CURVATURE CURVE, AXIAL FORCE");
    r.Real("axial force", curve.axial_force);
    if (with_extra) {
      r.Record("MOMENT-CURVATURE CURVE, SECOND VALUE");
      r.Real("value", curve.extra);
    }
    r.Record("MOMENT-CURVATURE CURVE, IDENTIFIER AND NUMBER OF POINTS");
    int points = 0;
    r.Skip("curve identifier");
    if (!r.Int("number of points", points)) return;
    if (!r.CheckCount("NUMBER OF POINTS OF A MOMENT-CURVATURE CURVE", points,
                      MomentCurvatureCurve::kMaxPoints)) {
      return;
    }
    curve.points.assign(static_cast<std::size_t>(points), MomentCurvaturePoint{});
    for (auto& pt : curve.points) {
      r.Record("MOMENT-CURVATURE CURVE, POINT");
      r.Real("moment", pt.moment);
      r.Real("curvature", pt.curvature);
    }
  }
}

// A set record (identifier, number of curves) and its curves.
void ReadSet(RecordReader& r, std::string_view record, bool with_extra, MomentCurvatureSet& set) {
  r.Record(record);
  int curves = 0;
  r.Int("set identifier", set.identifier);
  if (!r.Int("number of curves", curves)) return;
  if (!r.CheckCount("NUMBER OF CURVES OF A MOMENT-CURVATURE SET", curves,
                    MomentCurvatureSet::kMaxCurves)) {
    return;
  }
  ReadCurves(r, curves, with_extra, set);
}

void ReadUserSets(RecordReader& r, ModelStore& store) {
  r.Section("USER MOMENT-CURVATURE SETS");
  if (!r.Heading()) return;
  r.Record("NUMBER OF MOMENT-CURVATURE SETS");
  int n = 0;
  if (!r.Int("number of sets", n)) return;
  if (!r.CheckCount("NUMBER OF MOMENT-CURVATURE SETS", n, MomentCurvatureData::kMaxSets)) return;
  auto& sets = store.moment_curvature.user_sets;
  sets.assign(static_cast<std::size_t>(n), MomentCurvatureSet{});
  for (auto& set : sets) {
    if (!r.ok()) return;
    ReadSet(r, "MOMENT-CURVATURE SET, IDENTIFIER AND NUMBER OF CURVES", false, set);
  }
}

void ReadSectionCurves(RecordReader& r, const ControlOptions& control, ModelStore& store) {
  r.Section("CROSS-SECTION MOMENT-CURVATURE CURVES");
  if (!r.Heading()) return;
  r.Record("NUMBER OF CROSS SECTIONS WITH CURVES");
  int n = 0;
  if (!r.Int("number of cross sections", n)) return;
  const int count_line = r.line_number();
  if (!r.CheckCount("NUMBER OF CROSS SECTIONS WITH CURVES", n, store.cross_sections.count())) {
    return;
  }
  auto& blocks = store.moment_curvature.section_blocks;
  blocks.assign(static_cast<std::size_t>(n), SectionMomentCurvature{});
  for (auto& block : blocks) {
    if (!r.ok()) return;
    ReadSet(r, "CROSS SECTION, IDENTIFIER AND NUMBER OF CURVES", true, block.plane1);
    if (r.ok() && !control.is_2d()) {
      ReadSet(r, "CROSS SECTION, SECOND PLANE, IDENTIFIER AND NUMBER OF CURVES", true,
              block.plane2);
    }
  }
  if (!r.ok()) return;
  // Every nonlinear section that contributes a set needs its curves, and the merged
  // table must hold the user sets and the appended ones.
  int appended = 0;
  const auto& sections = store.cross_sections.sections;
  for (std::size_t t = 0; t < sections.size(); ++t) {
    const CrossSection& cs = sections[t];
    if (cs.nonlinear_flag != 1 || cs.nonlinear.type() == kNonlinearTypeWithoutCurves) continue;
    const bool missing = t >= blocks.size() || blocks[t].plane1.curves.empty() ||
                         (!control.is_2d() && blocks[t].plane2.curves.empty());
    if (missing) {
      r.Fail(count_line,
             "MOMENT-CURVATURE CURVES FOR THE NONLINEAR CROSS SECTION " + std::to_string(t + 1),
             "NONE");
      return;
    }
    appended += control.is_2d() ? 1 : 2;
  }
  const int total = static_cast<int>(store.moment_curvature.user_sets.size()) + appended;
  if (total > MomentCurvatureData::kMaxSets) {
    r.Fail(count_line,
           "MOMENT-CURVATURE SETS (USER AND CROSS-SECTION) FROM 0 TO " +
               std::to_string(MomentCurvatureData::kMaxSets) + " (THE LIMIT OF THIS TABLE)",
           std::to_string(total));
  }
}

void ReadDepthFactors(RecordReader& r, ModelStore& store) {
  r.Section("REDUCTION FACTORS ALONG DEPTH");
  if (!r.Heading()) return;
  r.Record("NUMBER OF REDUCTION FACTOR SETS");
  int n = 0;
  if (!r.Int("number of sets", n)) return;
  if (!r.CheckCount("NUMBER OF REDUCTION FACTOR SETS", n, DepthFactorTable::kMaxSets)) return;
  auto& sets = store.depth_factors.sets;
  sets.assign(static_cast<std::size_t>(n), ReductionFactorSet{});
  for (auto& set : sets) {
    if (!r.ok()) return;
    r.Record("REDUCTION FACTOR SET, IDENTIFIER AND NUMBER OF POINTS");
    int points = 0;
    r.Int("set identifier", set.identifier);
    if (!r.Int("number of points", points)) return;
    if (!r.CheckCount("NUMBER OF POINTS OF A REDUCTION FACTOR SET", points,
                      ReductionFactorSet::kMaxPoints)) {
      return;
    }
    set.points.assign(static_cast<std::size_t>(points), DepthFactorPoint{});
    for (auto& pt : set.points) {
      r.Record("REDUCTION FACTOR POINT");
      r.Real("depth", pt.depth);
      r.Real("p-factor", pt.p_factor);
      r.Real("y-factor", pt.y_factor);
    }
  }
}

void ReadSoilMovement(RecordReader& r, ModelStore& store) {
  r.Section("SOIL MOVEMENT");
  if (!r.Heading()) return;
  r.Record("NUMBER OF SOIL MOVEMENT POINTS");
  int n = 0;
  if (!r.Int("number of points", n)) return;
  if (!r.CheckCount("NUMBER OF SOIL MOVEMENT POINTS", n, SoilMovementProfile::kMaxPoints)) return;
  SoilMovementProfile& sm = store.soil_movement;
  sm.points.assign(static_cast<std::size_t>(n), SoilMovementPoint{});
  for (auto& pt : sm.points) {
    r.Record("SOIL MOVEMENT POINT");
    r.Real("depth", pt.depth);
    r.Real("movement in Y", pt.movement_y);
    r.Real("movement in Z", pt.movement_z);
  }
  // The copy in columns for the group solution.
  sm.depth.clear();
  sm.movement_y.clear();
  sm.movement_z.clear();
  for (const auto& pt : sm.points) {
    sm.depth.push_back(pt.depth);
    sm.movement_y.push_back(pt.movement_y);
    sm.movement_z.push_back(pt.movement_z);
  }
}

void ReadValueList(RecordReader& r, std::string_view name, std::vector<double>& values) {
  r.Record(std::string(name));
  int n = 0;
  if (!r.Int("count", n)) return;
  if (!r.CheckCount(name, n, kMaxCurveOutputValues)) return;
  values.assign(static_cast<std::size_t>(n), 0.0);
  if (n > 0) {
    r.Record(std::string(name) + ", VALUES");
    for (double& v : values) r.Real("value", v);
  }
}

void ReadCurveOutput(RecordReader& r, ModelStore& store) {
  r.Section("CURVE OUTPUT");
  if (!r.Heading()) return;
  PyOutputOptions& out = store.user_curves.py_output;
  r.Record("CURVE OUTPUT, NODE STEP AND FLAGS");
  r.Int("node step", out.node_step);
  r.Int("user deflection flag", out.user_deflection_flag);
  r.Int("user depth flag", out.user_depth_flag);
  if (r.ok() && out.user_deflection_flag == 1) {
    ReadValueList(r, "NUMBER OF CURVE OUTPUT DEFLECTIONS", out.deflections);
    for (double y : out.deflections) {
      if (r.ok() && !(y >= 0.0)) r.Fail(r.line_number(), "A DEFLECTION >= 0", std::to_string(y));
    }
  }
  if (r.ok() && out.user_depth_flag == 1) {
    ReadValueList(r, "NUMBER OF CURVE OUTPUT DEPTH VALUES", out.depth_values);
  }
  out.given = r.ok();
}

}  // namespace

void ReadMomentCurvatureAndDepthSections(RecordReader& reader, const ControlOptions& control,
                                         ModelStore& store) {
  if (!reader.ok()) return;
  if (control.user_mc_option >= 1) ReadUserSets(reader, store);
  if (reader.ok() && store.cross_sections.count() >= 1) ReadSectionCurves(reader, control, store);
  if (reader.ok() && control.depth_factor_option == 1) ReadDepthFactors(reader, store);
  if (reader.ok() && control.soil_movement_option == 1) ReadSoilMovement(reader, store);
  if (reader.ok() && control.curve_output_option == 1) ReadCurveOutput(reader, store);
}

}  // namespace quarl
