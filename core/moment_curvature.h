#pragma once
// Moment-curvature data: the user sets (TABLE J), the curves the front end supplies per
// nonlinear cross section, and the merged table the pile solver uses.

#include <cstdint>
#include <vector>

namespace quarl {

struct MomentCurvaturePoint {
  double moment = 0.0;     // force x length, as read
  double curvature = 0.0;  // radians per length, as read
};

struct MomentCurvatureCurve {
  static constexpr int kMaxPoints = 199;
  double axial_force = 0.0;
  double extra = 0.0;  // the further real of a cross-section curve, kept and not used
  std::vector<MomentCurvaturePoint> points;
};

struct MomentCurvatureSet {
  static constexpr int kMaxCurves = 24;
  std::int32_t identifier = 0;  // read and not used
  std::vector<MomentCurvatureCurve> curves;  // in input order, one per axial force
};

// The curves of one cross section as supplied: one block per bending plane (the
// second only in a space analysis).
struct SectionMomentCurvature {
  MomentCurvatureSet plane1;
  MomentCurvatureSet plane2;
};

struct MomentCurvatureData {
  static constexpr int kMaxSets = 150;
  static constexpr int kMaxSectionBlocks = 100;

  std::vector<MomentCurvatureSet> user_sets;           // sets 1..NU of TABLE J
  std::vector<SectionMomentCurvature> section_blocks;  // in input order, as read
  // The merged table: the user sets keep their numbers 1..NU; the sets appended from
  // the nonlinear cross sections follow. Set n at index n - 1.
  std::vector<MomentCurvatureSet> merged;
  // Per cross section (index c - 1): the merged set numbers of its two bending planes,
  // 0 when the section has no set of its own. Filled by the merge.
  std::vector<std::int32_t> section_set_plane1;
  std::vector<std::int32_t> section_set_plane2;
};

}  // namespace quarl
