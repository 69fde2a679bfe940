#pragma once
// The flat-shell element of a flexible cap: shape functions, Gauss rule, element
// stiffness and stress resultants.
//
// The plate lies in its own (x, y) plane with z along its normal. Each node carries six
// freedoms, in this order (kPlateDofs per node):
//   0 u   displacement along x          3 bx  rotation of the normal in the x-z plane
//   1 v   displacement along y          4 by  rotation of the normal in the y-z plane
//   2 w   deflection along z            5 rz  rotation about the normal (drilling)
// bx and by are slopes: under a rigid tilt, w = bx x + by y. Lengths and forces are
// in the caller's units (internal units of the run), rotations in radians.
//
// Elements have 4 (bilinear), 8 (serendipity) or 9 (Lagrangian) nodes in natural
// coordinates (s, t) in [-1, 1]: corners (-1,-1), (1,-1), (1,1), (-1,1), then the
// mid-sides of sides 1-2, 2-3, 3-4, 4-1, then the centre. The corners must run
// anticlockwise about z, so that the Jacobian determinant is positive.
//
// Stiffness: membrane (Nxx, Nyy, Nxy), Mindlin bending (Mx, My, Mxy) with transverse
// shear (Qxz, Qyz, shear factor 5/6), all on the element's NGAUS x NGAUS rule, and a
// drilling term: the penalty kDrillingFactor G t (rz - (dv/dx - du/dy)/2)^2 over the
// area on the 3 x 3 rule. It ties rz to the in-plane rotation of the membrane (so a
// torque held by the piles reaches the plate), vanishes under every rigid motion and
// constant strain, and keeps rz from being a free mode of the element.
//
// Kernels: no I/O. A zero or negative Jacobian determinant is reported as a status.

#include <array>
#include <span>

#include <Eigen/Dense>

namespace quarl {

inline constexpr int kPlateDofs = 6;
inline constexpr int kPlateMaxNodes = 9;
inline constexpr int kPlateResultants = 8;

// Young's modulus E, Poisson's ratio nu, thickness t.
struct PlateMaterial {
  double e = 0.0;
  double nu = 0.0;
  double thickness = 0.0;
};

// Shape function values and natural derivatives at one point (first `nodes` slots).
struct PlateShape {
  std::array<double, kPlateMaxNodes> n{};
  std::array<double, kPlateMaxNodes> ds{};
  std::array<double, kPlateMaxNodes> dt{};
};

// nodes: 4, 8 or 9. Other counts leave the values zero.
PlateShape PlateShapeFunctions(int nodes, double s, double t);

// The NGAUS-point Gauss rule along one direction (1 to 3 points): the textbook abscissae
// and weights held in single precision.
struct PlateGaussRule {
  int points = 0;
  std::array<double, 3> abscissa{};
  std::array<double, 3> weight{};
};
PlateGaussRule PlateGaussPoints(int ngaus);

// The fixed constants of the element.
inline constexpr double kShearDivisor = 2.4000000953674316;  // Ds = E t / (2.4 (1 + nu)), i.e. 5/6 G t
inline constexpr double kDrillingFactor = 1.0e-3;            // drilling penalty over G t

// Constitutive matrices: membrane (per unit thickness; the element multiplies by t),
// bending, and the shear stiffness on both shear strains.
Eigen::Matrix3d MembraneMatrix(const PlateMaterial& m);
Eigen::Matrix3d BendingMatrix(const PlateMaterial& m);
double ShearStiffness(const PlateMaterial& m);

// Cartesian derivatives at one point of the isoparametric map. det <= 0: a zero or
// negative area.
struct PlatePointMap {
  PlateShape shape;
  std::array<double, kPlateMaxNodes> dx{};
  std::array<double, kPlateMaxNodes> dy{};
  double det = 0.0;
  double x = 0.0;  // the mapped point
  double y = 0.0;
};
PlatePointMap MapPlatePoint(std::span<const std::array<double, 2>> coords, double s, double t);

enum class PlateElementStatus { kOk, kZeroArea };

// Element stiffness (6 nodes x 6 freedoms square, node-major) of the element with node
// coordinates `coords` (4, 8 or 9 nodes). Returns kZeroArea, with k unchanged past the
// failing point, when a Jacobian determinant is zero or negative.
PlateElementStatus PlateElementStiffness(std::span<const std::array<double, 2>> coords, const PlateMaterial& m,
                                         int ngaus, Eigen::MatrixXd& k);

// The eight stress resultants at natural point (s, t) for the element displacements
// `d` (6 per node): Nxx, Nyy, Nxy (membrane stresses, force per area), Mx, My, Mxy
// (moments per length), Qxz, Qyz (shear forces per length).
std::array<double, kPlateResultants> PlateStressResultants(std::span<const std::array<double, 2>> coords,
                                                           const PlateMaterial& m, double s, double t,
                                                           std::span<const double> d);

}  // namespace quarl
