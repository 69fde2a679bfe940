#include "pile/lateral_pile_solver.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "core/report_format.h"
#include "pile/nonlinear_bending_stiffness.h"

namespace quarl {
namespace {

// Recursion rows of the elimination: y(i) = A(i) y(i+1) + B(i) y(i+2) + C(i).
struct Recursion {
  SlotArray a{};
  SlotArray b{};
  SlotArray c{};
};

// A deflection written as an affine function of the two fictitious deflections below
// the tip, u = y(N+5) and v = y(N+6): y = cu u + cv v + c0.
struct Affine {
  double cu = 0.0;
  double cv = 0.0;
  double c0 = 0.0;
};

Affine Combine(double s, const Affine& p, double t, const Affine& q, double constant) {
  return {s * p.cu + t * q.cu, s * p.cv + t * q.cv, s * p.c0 + t * q.c0 + constant};
}

void FillSlots(SlotArray& a, int last, double value) {
  std::fill(a.begin(), a.begin() + last + 1, value);
}

// Head rows: slot 4 carries the prescribed deflection, slot 3 the moment condition.
void HeadRows(const LateralHeadCondition& head, double h, double r_head, Recursion& rec) {
  const double x = head.deflection;
  rec.a[4] = 0.0;
  rec.b[4] = 0.0;
  rec.c[4] = x;
  rec.a[3] = 0.0;
  switch (head.connection) {
    case kConnectionFixed:  // prescribed rotation: (y(3) - y(5)) / 2h = theta
      rec.b[3] = 1.0;
      rec.c[3] = 2.0 * h * head.rotation;
      return;
    case kConnectionRestrained: {  // moment balanced by k_r (theta_head - theta)
      const double k = head.restraint;
      const double d = 2.0 * r_head + h * k;
      if (d != 0.0) {
        rec.b[3] = (h * k - 2.0 * r_head) / d;
        rec.c[3] = (2.0 * head.rotation * h * h * k + 4.0 * x * r_head) / d;
        return;
      }
      break;  // no stiffness and no restraint: as a pinned head
    }
    default:
      break;
  }
  // "PIN": zero curvature at the head, y(3) - 2 y(4) + y(5) = 0.
  rec.b[3] = -1.0;
  rec.c[3] = 2.0 * x;
}

// Solves one plane for fixed EI (r), axial force (q), soil modulus (es) and load (w).
void SolvePlane(int n, double h, const LateralHeadCondition& head, const SlotArray& r,
                const SlotArray& q, const SlotArray& es, const SlotArray& w, Recursion& rec,
                SlotArray& y) {
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const int tip = TipSlot(n);
  const int closing = ClosingSlot(n);

  FillSlots(rec.a, closing, 0.0);
  FillSlots(rec.b, closing, 0.0);
  FillSlots(rec.c, closing, 0.0);
  HeadRows(head, h, r[kPileHeadSlot], rec);

  // Forward elimination over the rows of the nodes below the head. Each row is
  //   y(i-2) R(i-1) + y(i-1) (-2R(i-1) - 2R(i) + Q h^2)
  //   + y(i) (R(i-1) + 4R(i) + R(i+1) - 2Q h^2 + Es h^4)
  //   + y(i+1) (-2R(i) - 2R(i+1) + Q h^2) + y(i+2) R(i+1) - W h^4 = 0,
  // reduced with the recursion rows of i-2 and i-1. A zero pivot contributes zero.
  for (int i = kPileHeadSlot + 1; i <= tip; ++i) {
    const double ra = r[i - 1];
    const double qh2 = q[i] * h2;
    const double d = rec.a[i - 2] * ra - 2.0 * r[i - 1] - 2.0 * r[i] + qh2;
    const double e = r[i - 1] + 4.0 * r[i] + r[i + 1] - 2.0 * qh2 + es[i] * h4 +
                     ra * rec.b[i - 2] + d * rec.a[i - 1];
    const double f = e != 0.0 ? -1.0 / e : 0.0;
    rec.a[i] = f * (-2.0 * r[i] - 2.0 * r[i + 1] + qh2 + d * rec.b[i - 1]);
    rec.b[i] = f * r[i + 1];
    rec.c[i] = f * (ra * rec.c[i - 2] - w[i] * h4 + d * rec.c[i - 1]);
  }

  // Tip closure. With u = y(tip+1), v = y(tip+2), the rows of the tip and the two slots
  // above it give y(tip), y(tip-1), y(tip-2) as affine functions of (u, v); then
  //   zero moment: y(tip-1) - 2 y(tip) + u = 0,
  //   zero shear:  v - y(tip-2) + k (u - y(tip-1)) = 0,  k = (Q h^2 - 2R) / R at the tip.
  const Affine yu{1.0, 0.0, 0.0};
  const Affine yv{0.0, 1.0, 0.0};
  const Affine y0 = Combine(rec.a[tip], yu, rec.b[tip], yv, rec.c[tip]);
  const Affine y1 = Combine(rec.a[tip - 1], y0, rec.b[tip - 1], yu, rec.c[tip - 1]);
  const Affine y2 = Combine(rec.a[tip - 2], y1, rec.b[tip - 2], y0, rec.c[tip - 2]);
  double u = 0.0;
  double v = 0.0;
  if (r[tip] != 0.0) {
    const double k = (q[tip] * h2 - 2.0 * r[tip]) / r[tip];
    const Affine m = Combine(1.0, y1, -2.0, y0, 0.0);
    const Affine mu = Combine(1.0, m, 1.0, yu, 0.0);
    const Affine s0 = Combine(1.0, yv, -1.0, y2, 0.0);
    const Affine s1 = Combine(-k, y1, k, yu, 0.0);
    const Affine s = Combine(1.0, s0, 1.0, s1, 0.0);
    const double det = mu.cu * s.cv - mu.cv * s.cu;
    if (det != 0.0) {
      u = (-mu.c0 * s.cv + mu.cv * s.c0) / det;
      v = (-mu.cu * s.c0 + mu.c0 * s.cu) / det;
    }
  }

  // Back substitution from the tip up to slot 1 (slots 1 and 2 have zero rows).
  y[closing] = 0.0;
  y[tip + 1] = u;
  y[tip + 2] = v;
  for (int i = tip; i >= 1; --i) y[i] = rec.a[i] * y[i + 1] + rec.b[i] * y[i + 2] + rec.c[i];
}

// True when every real slot of both planes moved by less than tol (NaN never closes).
bool Closed(int n, const SlotArray& y_new, const SlotArray& y_old, const SlotArray& z_new,
            const SlotArray& z_old, double tol) {
  for (int i = kPileHeadSlot; i <= TipSlot(n); ++i) {
    if (!(std::abs(y_new[i] - y_old[i]) < tol)) return false;
    if (!(std::abs(z_new[i] - z_old[i]) < tol)) return false;
  }
  return true;
}

void UpdateStiffness(const LateralPileInput& in, const LateralPlaneInput& plane,
                     LateralPlaneProfile& out) {
  NonlinearBendingStiffness(in.increments, in.increment_length, out.deflection,
                            plane.bending_stiffness, plane.mc_set, plane.axial_force, in.mc_sets,
                            out.bending_stiffness);
}

// Slope, moment, shear and soil reaction along one plane; returns the lateral force.
double PlaneResults(int n, double h, const SlotArray& q, const SlotArray& es,
                    LateralPlaneProfile& p) {
  const double h2 = h * h;
  const int tip = TipSlot(n);
  const SlotArray& y = p.deflection;
  const SlotArray& r = p.bending_stiffness;
  for (int i = kPileHeadSlot - 1; i <= tip + 1; ++i) {
    p.moment[i] = -r[i] * (y[i - 1] - 2.0 * y[i] + y[i + 1]) / h2;
  }
  double interior = 0.0;
  for (int i = kPileHeadSlot; i <= tip; ++i) {
    p.slope[i] = (y[i + 1] - y[i - 1]) / (2.0 * h);
    p.shear[i] = -(p.moment[i + 1] - p.moment[i - 1]) / (2.0 * h) + q[i] * p.slope[i];
    p.reaction[i] = es[i] * y[i];
    if (i != kPileHeadSlot && i != tip) interior += p.reaction[i] - p.load[i];
  }
  const double ends = p.reaction[kPileHeadSlot] - p.load[kPileHeadSlot] + p.reaction[tip] -
                      p.load[tip];
  const double lateral_force = h * (0.5 * ends + interior);
  // The head's shear is the force that balances the soil and the distributed load: the
  // central difference there would reach the second fictitious slot, which a head with
  // a prescribed deflection leaves without meaning.
  p.shear[kPileHeadSlot] = lateral_force;
  return lateral_force;
}

void ClearPlane(int last, LateralPlaneProfile& p) {
  FillSlots(p.deflection, last, 0.0);
  FillSlots(p.slope, last, 0.0);
  FillSlots(p.moment, last, 0.0);
  FillSlots(p.shear, last, 0.0);
  FillSlots(p.reaction, last, 0.0);
  FillSlots(p.load, last, 0.0);
}

}  // namespace

void FillAxialForce(int increments, double head_axial_force, std::span<const double> along_pile,
                    SlotArray& plane_y, SlotArray& plane_z) {
  const int tip = TipSlot(increments);
  const int last = tip + 2;
  if (along_pile.empty()) {
    for (int i = kPileHeadSlot - 1; i <= last; ++i) plane_y[i] = plane_z[i] = head_axial_force;
    return;
  }
  assert(along_pile.size() >= static_cast<std::size_t>(increments) + 3);
  const auto at = [&](int slot) { return along_pile[static_cast<std::size_t>(slot - kPileHeadSlot)]; };
  plane_y[kPileHeadSlot - 1] = 0.0;
  for (int i = kPileHeadSlot; i <= last; ++i) plane_y[i] = at(i);
  plane_z[kPileHeadSlot - 1] = at(kPileHeadSlot);
  for (int i = kPileHeadSlot; i <= tip; ++i) plane_z[i] = at(i);
  for (int i = tip + 1; i <= last; ++i) plane_z[i] = at(tip);
}

LateralPileResult SolveLaterallyLoadedPile(const LateralPileInput& in, SoilSprings& springs,
                                           LateralPileProfile& out, ErrorCode& status) {
  LateralPileResult result;
  if (status != error::kNone) return result;
  const int n = in.increments;
  assert(n >= 1 && n <= kMaxPileIncrements);
  const double h = in.increment_length;
  const int tip = TipSlot(n);
  const int closing = ClosingSlot(n);

  // Preparation: clear, starting moduli, loads, elastic (or first-segment) EI.
  ClearPlane(closing, out.y);
  ClearPlane(closing, out.z);
  FillSlots(out.secant_modulus, closing, 0.0);
  springs.InitialModulus(RealNodes(out.secant_modulus, n), status);
  if (status != error::kNone) return result;
  const bool both = !in.single_plane;
  for (int i = kPileHeadSlot; i <= tip; ++i) {
    out.y.load[i] = in.plane_y.distributed_load[i];
    if (both) out.z.load[i] = in.plane_z.distributed_load[i];
  }
  out.y.bending_stiffness = in.plane_y.bending_stiffness;
  out.z.bending_stiffness = in.plane_z.bending_stiffness;
  const bool nonlinear = !in.mc_sets.empty();
  if (nonlinear) {
    UpdateStiffness(in, in.plane_y, out.y);
    if (both) UpdateStiffness(in, in.plane_z, out.z);
  }

  Recursion rec;
  SlotArray previous_y{};
  SlotArray previous_z{};
  SlotArray resultant{};
  int iteration = 1;
  for (;;) {
    if (nonlinear && in.ei_from_previous_iteration && iteration > 1) {
      UpdateStiffness(in, in.plane_y, out.y);
      if (both) UpdateStiffness(in, in.plane_z, out.z);
    }
    previous_y = out.y.deflection;
    previous_z = out.z.deflection;
    SolvePlane(n, h, in.plane_y.head, out.y.bending_stiffness, in.plane_y.axial_force,
               out.secant_modulus, out.y.load, rec, out.y.deflection);
    if (both) {
      SolvePlane(n, h, in.plane_z.head, out.z.bending_stiffness, in.plane_z.axial_force,
                 out.secant_modulus, out.z.load, rec, out.z.deflection);
    }
    result.iterations = iteration;
    if (nonlinear && !in.ei_from_previous_iteration) {
      UpdateStiffness(in, in.plane_y, out.y);
      if (both) UpdateStiffness(in, in.plane_z, out.z);
    }
    if (iteration > 1 && Closed(n, out.y.deflection, previous_y, out.z.deflection, previous_z,
                                in.tolerance)) {
      break;
    }
    ++iteration;
    if (iteration > in.max_iterations) {
      result.pile_status = kPileStatusNoClosure;
      return result;
    }
    for (int i = kPileHeadSlot; i <= tip; ++i) {
      resultant[i] = std::hypot(out.y.deflection[i], out.z.deflection[i]);
    }
    const std::span<const double> no_movement;
    // A single plane moves the soil in plane y only: plane z's movement is read as zero.
    static constexpr SlotArray kStill{};
    const SlotArray& movement_z = both ? in.plane_z.soil_movement : kStill;
    springs.SecantModulus(RealNodes(resultant, n),
                          in.soil_movement ? RealNodes(in.plane_y.soil_movement, n) : no_movement,
                          in.soil_movement ? RealNodes(movement_z, n) : no_movement,
                          RealNodes(out.secant_modulus, n), status);
    if (status != error::kNone) return result;
    if (in.soil_movement) {
      for (int i = kPileHeadSlot; i <= tip; ++i) {
        out.y.load[i] = out.secant_modulus[i] * in.plane_y.soil_movement[i] +
                        in.plane_y.distributed_load[i];
        if (both) {
          out.z.load[i] = out.secant_modulus[i] * in.plane_z.soil_movement[i] +
                          in.plane_z.distributed_load[i];
        }
      }
    }
  }

  result.lateral_force_y = PlaneResults(n, h, in.plane_y.axial_force, out.secant_modulus, out.y);
  if (both) result.lateral_force_z = PlaneResults(n, h, in.plane_z.axial_force, out.secant_modulus, out.z);
  result.head_moment_y = out.y.moment[kPileHeadSlot];
  result.head_moment_z = out.z.moment[kPileHeadSlot];
  return result;
}

std::string_view FormatNoClosureWarning(int max_iterations, int pile_group, std::span<char> out) {
  constexpr std::string_view kLead = "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER ";
  constexpr std::string_view kMiddle = "  ITERATIONS          PILE GROUP";
  constexpr std::size_t kLength = kLead.size() + 5 + kMiddle.size() + 5 + 1;
  assert(out.size() >= kLength);
  if (out.size() < kLength) return {};
  std::size_t len = 0;
  const auto append = [&](std::string_view s) {
    std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(len));
    len += s.size();
  };
  append(kLead);
  len += static_cast<std::size_t>(FormatInteger(out.subspan(len, 5), 5, max_iterations));
  append(kMiddle);
  len += static_cast<std::size_t>(FormatInteger(out.subspan(len, 5), 5, pile_group));
  append("\n");
  return std::string_view(out.data(), len);
}

void WriteNoClosureWarning(ReportChannel& channel, int max_iterations, int pile_group) {
  std::array<char, 128> text{};
  channel.PutBlock(FormatNoClosureWarning(max_iterations, pile_group, text));
}

}  // namespace quarl
