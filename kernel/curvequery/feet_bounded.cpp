// Perpendicular feet on lines and circles, and the end-point test that
// decides whether a foot of the base curve lies on the bounded curve or
// makes one of its ends a virtual foot.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/yfeet.h"

namespace {


void Copy3(const double* a, double* b) {
  for (int i = 0; i < 3; ++i) b[i] = a[i];
}

// Whether the end at parameter e counts as a foot of hpnt: within tol[0] of
// it, and the point coincides with it or sees it at a right angle.
int EndAccepted(int dim, const double* point, const YBcrv* b, const double* tol,
                const double* hpnt, double e, double* epnt, bool* ok) {
  double val[6];
  if (yvcv00(b, e, 1, val) != 0) return -9;
  Copy3(val, epnt);
  *ok = false;
  const double t2 = tol[0] * tol[0];
  if (!(zqDist2(dim, hpnt, val) < t2)) return 0;
  if (zqDist2(dim, point, val) < t2) {
    *ok = true;
    return 0;
  }
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = point[i] - val[i];
  *ok = zkvt02(dim, v, &val[3], tol[1]) == 0;
  return 0;
}

}  // namespace

int yhpcBx(int dim, const double* point, const YCrv* crv_p, const double* tol, double hpara,
           const double* hpnt, int* vir_chk, double* n_hpara, double* n_hpnt) {
  BDG_TRACE(61141, "yhpcBx");
  const bool snap = bdg_trc.snapping();
  *vir_chk = 0;
  double prmo = 0.0;
  const int in = yicv04(crv_p, hpara, &prmo);
  if (in < 0) return BdgFail(-9);
  if (in == 0) {
    n_hpara[0] = prmo;
    Copy3(hpnt, n_hpnt);
    if (snap) BdgSnpVal("n_hpara", "%E", prmo);
    return 0;
  }
  const YBcrv* b = crv_p->bcrv_p;
  for (int side = 0; side < 2; ++side) {
    double e = 0.0;
    const int st = side == 0 ? yicv05(crv_p, &e) : yicv06(crv_p, &e);
    if (st < 0) return BdgFail(-9);
    if (st != 0) continue;  // that end is unbounded
    double epnt[3];
    bool ok = false;
    if (EndAccepted(dim, point, b, tol, hpnt, e, epnt, &ok) != 0) return BdgFail(-9);
    if (!ok) continue;
    n_hpara[*vir_chk] = e;
    Copy3(epnt, &n_hpnt[3 * *vir_chk]);
    ++*vir_chk;
  }
  if (snap) BdgSnpVal("vir_chk", "%d", *vir_chk);
  return *vir_chk > 0 ? 0 : 1;
}

int yhpcAa(int dim, const double* point, const YCrv* crv_p, int, const double*,
           const double* tol, int max_num, YHead** head_p) {
  BDG_TRACE(61132, "yhpcAa");
  *head_p = nullptr;
  const YBcrv* b = crv_p->bcrv_p;
  const auto* lin = static_cast<const YLinAtr*>(b->attribute_u);
  double hpnt[3] = {0.0, 0.0, 0.0}, hprm = 0.0, hdst = 0.0;
  const int st = zhpl00(dim, point, b->dim, lin->pnt, lin->drc_vec, tol[0], tol[1], hpnt, &hprm,
                        &hdst);
  if (st < 0) return BdgFail(st);
  if (st == 1) return 1;
  int vir = 0;
  double npar[2], npnt[6];
  const int bx = yhpcBx(dim, point, crv_p, tol, hprm, hpnt, &vir, npar, npnt);
  if (bx < 0) return BdgFail(bx);
  if (bx == 1) return 1;
  int num = vir == 2 ? 2 : 1;
  if (num > max_num) num = max_num;
  if (ywponcvA1(crv_p, num, npnt, npar, tol[0], head_p) != 0) {
    *head_p = nullptr;
    return BdgFail(-9);
  }
  return 0;
}

int yhpcBh(const double* x_vec, const double* y_vec, const double* p_vec, double* o_vec) {
  BDG_TRACE(61143, "yhpcBh");
  double len = 0.0, n[3], a[3];
  if (zqUnitCross(x_vec, y_vec, &len, n) != 0) return 1;
  if (zqUnitCross(n, p_vec, &len, a) != 0) return 2;
  if (zqUnitCross(a, n, &len, o_vec) != 0) return BdgFail(-9);
  return 0;
}

int yhpcBa(int dim, const double* point, const YBcrv* bcrv_p, int ip_flag, const double* ip,
           const double* tol, int* num_p, double* hpara, double* hpnt) {
  BDG_TRACE(61135, "yhpcBa");
  const bool snap = bdg_trc.snapping();
  const auto* cir = static_cast<const YCirAtr*>(bcrv_p->attribute_u);
  const bool flat = bcrv_p->dim == 2;
  double c[3], bx[3], by[3];
  Copy3(cir->center, c);
  Copy3(cir->base_x, bx);
  Copy3(cir->base_y, by);
  if (flat) c[2] = bx[2] = by[2] = 0.0;
  double n[3], len = 0.0;
  if (zqUnitCross(bx, by, &len, n) != 0) return BdgFail(-9);
  // Vector from the centre, z dropped for a plane circle.
  auto from_c = [&](const double* p, double* v) {
    for (int i = 0; i < 3; ++i) v[i] = p[i] - c[i];
    if (flat) v[2] = 0.0;
  };
  int status = 0;
  const double t2 = tol[0] * tol[0];
  if (zqDist2(dim, point, c) < t2) {
    status = 2;
    *num_p = 1;
    hpara[0] = 0.0;
    if (ip_flag == 1 && !(zqDist2(dim, ip, c) < t2)) {
      double v[3], o[3];
      from_c(ip, v);
      if (yhpcBh(bx, by, v, o) == 0) {
        double ang = 0.0;
        if (zqvt13(bx, o, n, &ang) == 0) hpara[0] = ang;
      }
    }
  } else {
    double v[3], o[3];
    from_c(point, v);
    const int bh = yhpcBh(bx, by, v, o);
    if (bh < 0) return BdgFail(-9);
    if (bh != 0) {
      *num_p = 1;
      hpara[0] = 0.0;
    } else {
      double a1 = 0.0, a2 = 0.0, mo[3] = {-o[0], -o[1], -o[2]};
      if (zqvt13(bx, o, n, &a1) != 0 || zqvt13(bx, mo, n, &a2) != 0) return BdgFail(-9);
      *num_p = 2;
      hpara[0] = a1 < a2 ? a1 : a2;
      hpara[1] = a1 < a2 ? a2 : a1;
    }
  }
  for (int i = 0; i < *num_p; ++i) {
    if (yvcv00(bcrv_p, hpara[i], 0, &hpnt[3 * i]) != 0) return BdgFail(-9);
  }
  if (snap) {
    BdgSnpVal("num", "%d", *num_p);
    Bdgsnp("hpara", "%E", hpara, *num_p, *num_p);
  }
  return status;
}

namespace {

// Index of the nearer of two points to ip (the second only if strictly
// nearer).
int Nearer(int dim, const double* ip, const double* pnts) {
  return zqDist2(dim, ip, &pnts[3]) < zqDist2(dim, ip, pnts) ? 1 : 0;
}

}  // namespace

int yhpcAb(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p) {
  BDG_TRACE(61133, "yhpcAb");
  *head_p = nullptr;
  const YBcrv* b = crv_p->bcrv_p;
  int ncand = 0;
  double cpar[2], cpnt[6];
  const int ba = yhpcBa(dim, point, b, ip_flag, ip, tol, &ncand, cpar, cpnt);
  if (ba < 0) return BdgFail(ba);
  if (ba == 2) {
    double prmo = 0.0;
    const int in = yicv04(crv_p, cpar[0], &prmo);
    if (in < 0) return BdgFail(-9);
    if (in == 0) {
      cpar[0] = prmo;
    } else {
      double sp = 0.0;
      if (yicv05(crv_p, &sp) != 0) return BdgFail(-9);
      cpar[0] = sp;
      if (yvcv00(b, sp, 0, cpnt) != 0) return BdgFail(-9);
    }
  }
  // Real feet (two at most) and virtual end feet (kept to two).
  int nr = 0, nv = 0;
  double rpar[2], rpnt[6], vpar[2], vpnt[6];
  for (int i = 0; i < ncand; ++i) {
    int vir = 0;
    double npar[2], npnt[6];
    if (yhpcBx(dim, point, crv_p, tol, cpar[i], &cpnt[3 * i], &vir, npar, npnt) != 0) continue;
    if (vir == 0) {
      rpar[nr] = npar[0];
      Copy3(npnt, &rpnt[3 * nr]);
      ++nr;
      continue;
    }
    for (int k = 0; k < vir && nv < 2; ++k) {
      vpar[nv] = npar[k];
      Copy3(&npnt[3 * k], &vpnt[3 * nv]);
      ++nv;
    }
  }
  if (nr == 0 && nv == 0) return 1;
  int nout = 0;
  double opar[3], opnt[9];
  auto put = [&](double t, const double* p) {
    opar[nout] = t;
    Copy3(p, &opnt[3 * nout]);
    ++nout;
  };
  if (max_num <= nr || nv == 0) {
    if (ip_flag == 1 && nr == 2) {
      const int k = Nearer(dim, ip, rpnt);
      put(rpar[k], &rpnt[3 * k]);
    } else {
      for (int i = 0; i < nr; ++i) put(rpar[i], &rpnt[3 * i]);
    }
  } else if (nr == 0) {
    if (ip_flag == 1 && nv == 2) {
      const int k = Nearer(dim, ip, vpnt);
      put(vpar[k], &vpnt[3 * k]);
    } else {
      for (int i = 0; i < nv; ++i) put(vpar[i], &vpnt[3 * i]);
    }
  } else if (ip_flag == 1) {
    put(rpar[0], rpnt);
  } else {
    int nvk = max_num - nr;
    if (nvk > nv) nvk = nv;
    if (vpar[0] > rpar[0]) {
      put(rpar[0], rpnt);
      for (int i = 0; i < nvk; ++i) put(vpar[i], &vpnt[3 * i]);
    } else if (vpar[nvk - 1] < rpar[0]) {
      for (int i = 0; i < nvk; ++i) put(vpar[i], &vpnt[3 * i]);
      put(rpar[0], rpnt);
    } else {
      put(vpar[0], vpnt);
      put(rpar[0], rpnt);
      if (nvk > 1) put(vpar[1], &vpnt[3]);
    }
  }
  const int num = nout < max_num ? nout : max_num;
  if (ywponcvA1(crv_p, num, opnt, opar, tol[0], head_p) != 0) {
    *head_p = nullptr;
    return BdgFail(-9);
  }
  return 0;
}
