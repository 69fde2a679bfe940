#include "group/pile_offset_transfer.h"

namespace quarl {

Matrix6 OffsetTransfer(double cx, double cy, double cz) {
  Matrix6 t{};
  for (int i = 0; i < kCapDofs; ++i) At(t, i, i) = 1.0;
  At(t, 3, 1) = -cz;
  At(t, 3, 2) = cy;
  At(t, 4, 0) = cz;
  At(t, 4, 2) = -cx;
  At(t, 5, 0) = -cy;
  At(t, 5, 1) = cx;
  return t;
}

Vector6 HeadDisplacementFromOrigin(const Matrix6& t_offset, const Vector6& u_origin) {
  Vector6 u{};
  for (int i = 0; i < kCapDofs; ++i) {
    double s = 0.0;
    for (int k = 0; k < kCapDofs; ++k) s += At(t_offset, k, i) * u_origin[k];
    u[i] = s;
  }
  return u;
}

Vector6 OriginForceFromHead(const Matrix6& t_offset, const Vector6& f_head) {
  Vector6 f{};
  for (int i = 0; i < kCapDofs; ++i) {
    double s = 0.0;
    for (int k = 0; k < kCapDofs; ++k) s += At(t_offset, i, k) * f_head[k];
    f[i] = s;
  }
  return f;
}

Matrix6 OriginStiffnessFromHead(const Matrix6& t_offset, const Matrix6& k_head) {
  Matrix6 tk{};
  for (int i = 0; i < kCapDofs; ++i) {
    for (int j = 0; j < kCapDofs; ++j) {
      double s = 0.0;
      for (int k = 0; k < kCapDofs; ++k) s += At(t_offset, i, k) * At(k_head, k, j);
      At(tk, i, j) = s;
    }
  }
  Matrix6 out{};
  for (int i = 0; i < kCapDofs; ++i) {
    for (int j = 0; j < kCapDofs; ++j) {
      double s = 0.0;
      for (int k = 0; k < kCapDofs; ++k) s += At(tk, i, k) * At(t_offset, j, k);
      At(out, i, j) = s;
    }
  }
  return out;
}

}  // namespace quarl
