// Local frames and rotations as 4 x 4 transformation matrices with their
// inverses, and the in-plane axes of a normal. Traced.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

constexpr double kZAxis[3] = {0.0, 0.0, 1.0};

void zfmxIdentity(double* m) {
  std::memset(m, 0, 16 * sizeof(double));
  m[0] = m[5] = m[10] = m[15] = 1.0;
}

// Translation by v: the identity with v in the fourth column.
void zfmxTranslation(const double* v, double* m) {
  zfmxIdentity(m);
  m[3] = v[0];
  m[7] = v[1];
  m[11] = v[2];
}

void zfmxSnapMatrices(const double* matrix, const double* matinv) {
  Bdgsnp("matrix", "%E", matrix, 16, 4);
  Bdgsnp("matinv", "%E", matinv, 16, 4);
}

}  // namespace

int zfmx00(const double* point, const double* nvec, double* matrix, double* matinv) {
  BDG_TRACE(61036, "zfmx00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("nvec", "%E", nvec, 3, 3);
  }

  double n[3], len = 0.0;
  if (zqvt04(3, nvec, &len, n) != 0) {
    if (snap) BdgSnpVal("status", "%d", -1);
    return BdgFail(snap, nullptr, -1);
  }

  double c[3];
  zqVecCross(n, kZAxis, c);
  // Along the z axis: no turn, or a half turn about x that maps -Z to Z.
  double u[3] = {1.0, 0.0, 0.0};
  double a = 0.0;
  if (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] < 1.0e-20) {
    if (!(n[2] > 0.0)) {
      u[0] = -1.0;
      a = -kZPi;
    }
  } else {
    zqvt04(3, c, &len, u);
    zqvt13(kZAxis, nvec, u, &a);
  }

  // Rotation by -a about u: it carries nvec onto +Z.
  const double ca = std::cos(a), sa = std::sin(a);
  const double ux = u[0], uy = u[1], uz = u[2];
  double R[16];
  R[0] = ca * (1.0 - ux * ux) + ux * ux;
  R[1] = (1.0 - ca) * ux * uy + sa * uz;
  R[2] = (1.0 - ca) * ux * uz - sa * uy;
  R[3] = 0.0;
  R[4] = (1.0 - ca) * ux * uy - sa * uz;
  R[5] = ca * (1.0 - uy * uy) + uy * uy;
  R[6] = (1.0 - ca) * uy * uz + sa * ux;
  R[7] = 0.0;
  R[8] = (1.0 - ca) * ux * uz + sa * uy;
  R[9] = (1.0 - ca) * uy * uz - sa * ux;
  R[10] = ca * (1.0 - uz * uz) + uz * uz;
  R[11] = 0.0;
  R[12] = R[13] = R[14] = 0.0;
  R[15] = 1.0;

  const double mp[3] = {-point[0], -point[1], -point[2]};
  double T[16];
  zfmxTranslation(mp, T);
  zqmx02(4, 4, R, 4, 4, T, matrix);

  int status = 0;
  if (zqmx03(4, matrix, matinv) != 0) status = -9;
  if (snap) {
    BdgSnpVal("status", "%d", status);
    zfmxSnapMatrices(matrix, matinv);
  }
  if (status != 0) return BdgFail(snap, nullptr, status);
  return 0;
}

int zfmx01(int dim, const double* point, const double* nvec, double rad, double* matrix,
           double* matinv) {
  BDG_TRACE(61506, "zfmx01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("point", "%E", point, 3, 3);
    if (dim == 3) Bdgsnp("nvec", "%E", nvec, 3, 3);
    BdgSnpVal("rad", "%E", rad);
  }
  if (dim != 2 && dim != 3) return BdgFail(snap, " dim error ", -1);

  double u[3] = {0.0, 0.0, 1.0};
  double len = 0.0;
  if (dim == 3 && zqvt04(3, nvec, &len, u) != 0) {
    return BdgFail(snap, " zqvt04() inv error ", -2);
  }

  const double c = std::cos(rad), s = std::sin(rad);
  const double ux = u[0], uy = u[1], uz = u[2];
  double R[16];
  R[0] = c * (1.0 - ux * ux) + ux * ux;
  R[1] = (1.0 - c) * ux * uy - s * uz;
  R[2] = (1.0 - c) * ux * uz + s * uy;
  R[3] = 0.0;
  R[4] = (1.0 - c) * ux * uy + s * uz;
  R[5] = c * (1.0 - uy * uy) + uy * uy;
  R[6] = (1.0 - c) * uy * uz - s * ux;
  R[7] = 0.0;
  R[8] = (1.0 - c) * ux * uz - s * uy;
  R[9] = (1.0 - c) * uy * uz + s * ux;
  R[10] = c * (1.0 - uz * uz) + uz * uz;
  R[11] = 0.0;
  R[12] = R[13] = R[14] = 0.0;
  R[15] = 1.0;

  const double pz = dim == 3 ? point[2] : 0.0;
  const double pp[3] = {point[0], point[1], pz};
  const double mp[3] = {-point[0], -point[1], -pz};
  double Tp[16], Tm[16], RT[16];
  zfmxTranslation(pp, Tp);
  zfmxTranslation(mp, Tm);
  zqmx02(4, 4, R, 4, 4, Tm, RT);
  zqmx02(4, 4, Tp, 4, 4, RT, matrix);

  if (zqmx03(4, matrix, matinv) != 0) return BdgFail(snap, " zqmx03() matinv error ", -2);
  if (snap) {
    BdgSnpVal("status", "%d", 0);
    zfmxSnapMatrices(matrix, matinv);
  }
  return 0;
}

int zfmx02(int dim, const double* e1, const double* e2, const double* e3, const double* p1,
           const double* f1, const double* f2, const double* f3, const double* p2,
           double* matrix, double* matinv) {
  BDG_TRACE(61487, "zfmx02");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("e1", "%E", e1, 3, 3);
    Bdgsnp("e2", "%E", e2, 3, 3);
    if (dim == 3) Bdgsnp("e3", "%E", e3, 3, 3);
    Bdgsnp("p1", "%E", p1, 3, 3);
    Bdgsnp("f1", "%E", f1, 3, 3);
    Bdgsnp("f2", "%E", f2, 3, 3);
    if (dim == 3) Bdgsnp("f3", "%E", f3, 3, 3);
    Bdgsnp("p2", "%E", p2, 3, 3);
  }
  if (dim != 2 && dim != 3) return BdgFail(snap, " dim error ", -1);

  // Frames as matrices whose columns are the axes and the origin.
  double E[16], F[16];
  zfmxIdentity(E);
  zfmxIdentity(F);
  const double* ec[4] = {e1, e2, e3, p1};
  const double* fc[4] = {f1, f2, f3, p2};
  const int nrow = dim;
  for (int j = 0; j < 4; ++j) {
    if (dim == 2 && j == 2) continue;
    for (int i = 0; i < nrow; ++i) {
      E[4 * i + j] = ec[j][i];
      F[4 * i + j] = fc[j][i];
    }
  }

  double Finv[16];
  if (zqmx03(4, F, Finv) != 0) return BdgFail(snap, " zqmx03() f_inv error ", -2);
  zqmx02(4, 4, Finv, 4, 4, E, matrix);
  if (zqmx03(4, matrix, matinv) != 0) return BdgFail(snap, " zqmx03() matinv error ", -2);

  double det = 0.0;
  zqMtxDet(4, matrix, &det);
  const int status = det < 0.0 ? 1 : 0;
  if (snap) {
    BdgSnpVal("status", "%d", status);
    zfmxSnapMatrices(matrix, matinv);
    BdgSnpVal("det_p", "%E", det);
  }
  return status;
}

int zfmx03(const double* point, const double* nvec, const double* base_x, double* matrix,
           double* matinv) {
  BDG_TRACE(63725, "zfmx03");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("zfmx03:point", "%E", point, 3, 3);
    Bdgsnp("zfmx03:nvec ", "%E", nvec, 3, 3);
    Bdgsnp("zfmx03:base_x ", "%E", base_x, 3, 3);
  }
  std::memset(matrix, 0, 16 * sizeof(double));
  std::memset(matinv, 0, 16 * sizeof(double));

  double n[3], x[3], y[3], len = 0.0;
  if (zqvt04(3, nvec, &len, n) != 0) return BdgFail(snap, "zfmx03: nvec error", -1);
  if (zqvt04(3, base_x, &len, x) != 0) return BdgFail(snap, "zfmx03: base_x error", -1);
  zqVecCross(n, x, y);

  const double* rows[3] = {x, y, n};
  for (int i = 0; i < 3; ++i) {
    const double* r = rows[i];
    matrix[4 * i + 0] = r[0];
    matrix[4 * i + 1] = r[1];
    matrix[4 * i + 2] = r[2];
    matrix[4 * i + 3] = -(r[0] * point[0] + r[1] * point[1] + r[2] * point[2]);
  }
  matrix[15] = 1.0;

  if (zqmx03(4, matrix, matinv) != 0) return BdgFail(snap, "zfmx03: zqmx03 error", -1);
  if (snap) {
    BdgSnpVal("zfmx03:status", "%d", 0);
    Bdgsnp("zfmx03:matrix", "%E", matrix, 16, 4);
    Bdgsnp("zfmx03:matrix", "%E", matinv, 16, 4);
  }
  return 0;
}

int zwcrcdA0(const double* nvect, double* xvect, double* yvect) {
  BDG_TRACE(61446, "zwcrcdA0");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("nvect", "%E", nvect, 3, 3);

  // The coordinate axis along which the normal has its smallest component.
  int k = 0;
  double small = std::fabs(nvect[0]);
  for (int i = 1; i < 3; ++i) {
    if (std::fabs(nvect[i]) < small) {
      small = std::fabs(nvect[i]);
      k = i;
    }
  }
  double e[3] = {0.0, 0.0, 0.0};
  e[k] = 1.0;
  const double en = nvect[k];
  double v[3], len = 0.0;
  for (int i = 0; i < 3; ++i) v[i] = e[i] - en * nvect[i];
  if (zqvt04(3, v, &len, xvect) != 0) return BdgFail(snap, " zqvt04() システムエラー ", -30);
  zqVecCross(nvect, xvect, v);
  if (zqvt04(3, v, &len, yvect) != 0) return BdgFail(snap, " zqvt04() システムエラー ", -30);
  if (snap) {
    Bdgsnp("xvect", "%E", xvect, 3, 3);
    Bdgsnp("yvect", "%E", yvect, 3, 3);
  }
  return 0;
}
