// Scans over a polyline given as a plain array of points: crossings with an
// axis-parallel line through a uv point (counted or collected) and the
// nearest point of the polyline.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"

namespace {

// Crossing point X of the segment P-Q with the line where coordinate d
// equals point[d], and the fraction f of the way from P.
void CrossPoint(const double* P, const double* Q, const double* point, int d, double* X,
                double* f) {
  const double a = std::fabs(P[d] - point[d]);
  const double b = std::fabs(Q[d] - point[d]);
  if (a + b > 1.0e-10) {
    for (int i = 0; i < 2; ++i) X[i] = P[i] * (b / (a + b)) + Q[i] * (a / (a + b));
    *f = a / (a + b);
  } else if (b > a) {
    X[0] = P[0];
    X[1] = P[1];
    *f = 0.0;
  } else {
    X[0] = Q[0];
    X[1] = Q[1];
    *f = 1.0;
  }
}

void SnapScanIn(bool snap, const double* point, int dir_flag, double ts, double te, int np,
                const double* pary_p) {
  if (!snap) return;
  Bdgsnp("point", "%E", point, 2, 2);
  BdgSnpVal("dir_flag", "%d", dir_flag);
  BdgSnpVal("ts", "%E", ts);
  BdgSnpVal("te", "%E", te);
  BdgSnpVal("np", "%d", np);
  geoSnapD(snap, "pary_p", pary_p, 2 * np, 2);
}

}  // namespace

int zxlnE1(const double* point, int dir_flag, double ts, double te, int np,
           const double* pary_p, int* xnum_p) {
  BDG_TRACE(60922, "zxlnE1");
  const bool snap = bdg_trc.snapping();
  SnapScanIn(snap, point, dir_flag, ts, te, np, pary_p);
  *xnum_p = 0;
  const int d = dir_flag == 0 ? 0 : 1;
  const double lo = ts < te ? ts : te;
  const double hi = ts < te ? te : ts;
  if (snap) {
    BdgSnpVal("** range_s **", "%E", lo);
    BdgSnpVal("** range_e **", "%E", hi);
  }
  for (int j = 0; j + 1 < np; ++j) {
    const double* P = pary_p + 2L * j;
    const double* Q = P + 2;
    const bool up_p = P[d] >= point[d];
    const bool up_q = Q[d] >= point[d];
    if (up_p == up_q) continue;
    geoMsg(snap, "*  軸の跨ぎあり **");
    double X[2], f = 0.0;
    CrossPoint(P, Q, point, d, X, &f);
    const double t = X[1 - d] - point[1 - d];
    if (snap) BdgSnpVal("** t **", "%E", t);
    if (lo <= t && t <= hi) {
      ++*xnum_p;
      geoMsg(snap, "** カウント更新 **");
    } else {
      geoMsg(snap, "** レンジ外 **");
    }
  }
  if (snap) {
    BdgSnpVal("*xnum_p", "%d", *xnum_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zxlnE0(const double* point, int dir_flag, double ts, double te, int np,
           const double* pary_p, int max_num, int* xnum_p, double* xpnt_p, double* xt_p,
           double* xsgt_p) {
  BDG_TRACE(60919, "zxlnE0");
  const bool snap = bdg_trc.snapping();
  SnapScanIn(snap, point, dir_flag, ts, te, np, pary_p);
  if (snap) BdgSnpVal("max_num", "%d", max_num);
  *xnum_p = 0;
  const int d = dir_flag == 0 ? 0 : 1;
  const double lo = ts < te ? ts : te;
  const double hi = ts < te ? te : ts;
  const double* last = np >= 1 ? pary_p + 2L * (np - 1) : pary_p;
  const bool closed = np >= 1 && std::fabs(pary_p[0] - last[0]) <= 1.0e-10 &&
                      std::fabs(pary_p[1] - last[1]) <= 1.0e-10;
  if (snap) BdgSnpVal("** cls_flag **", "%d", closed ? 1 : 0);
  const double B = point[d];
  int status = 0;
  for (int j = 0; j + 1 < np && status == 0; ++j) {
    const double* P = pary_p + 2L * j;
    const double* Q = P + 2;
    const double A = P[d], C = Q[d];
    bool cross;
    if (closed || (j != 0 && j != np - 2)) {
      cross = (A >= B && C < B) || (A < B && C >= B);
    } else if (j == 0) {
      cross = (A > B - 1.0e-10 && C < B) || (A < B + 1.0e-10 && C >= B);
    } else {
      cross = (A >= B && C < B + 1.0e-10) || (A < B && C > B - 1.0e-10);
    }
    if (snap) {
      BdgSnpVal("** i **", "%d", j);
      BdgSnpVal("** x_flag **", "%d", cross ? 1 : 0);
    }
    if (!cross) continue;
    double X[2], f = 0.0;
    CrossPoint(P, Q, point, d, X, &f);
    const double t = X[1 - d] - point[1 - d];
    if (!(lo <= t && t <= hi)) continue;
    if (*xnum_p > 0) {
      const double* prev = xpnt_p + 2L * (*xnum_p - 1);
      const double gap = std::fabs(X[0] - prev[0]) + std::fabs(X[1] - prev[1]);
      if (snap) BdgSnpVal("** 重複交点判定値 **", "%E", gap);
      if (gap <= 1.0e-10) continue;
    }
    if (*xnum_p >= max_num) {
      status = 1;
      break;
    }
    double* x = xpnt_p + 2L * *xnum_p;
    x[0] = X[0];
    x[1] = X[1];
    xt_p[*xnum_p] = t;
    xsgt_p[*xnum_p] = j + f;
    ++*xnum_p;
  }
  if (snap) {
    BdgSnpVal("*xnum_p", "%d", *xnum_p);
    geoSnapD(snap, "xpnt_p", xpnt_p, 2 * *xnum_p, 2);
    geoSnapD(snap, "xt_p", xt_p, *xnum_p, 1);
    geoSnapD(snap, "xsgt_p", xsgt_p, *xnum_p, 1);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int znplE0(int dim, const double* point_p, int np, const double* pary_p, double* hpnt_p,
           double* hsgt_p, double* hdist_p) {
  BDG_TRACE(60918, "znplE0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    geoSnapD(snap, "point_p", point_p, dim, dim);
    BdgSnpVal("np", "%d", np);
    geoSnapD(snap, "pary_p", pary_p, dim * np, dim);
  }
  double best = 1.0e100;
  for (int j = 0; j + 1 < np; ++j) {
    const double* P = pary_p + static_cast<long>(dim) * j;
    const double* Q = P + dim;
    double dd = 0.0, pd = 0.0;
    for (int i = 0; i < dim; ++i) {
      const double Di = Q[i] - P[i];
      dd += Di * Di;
      pd += (point_p[i] - P[i]) * Di;
    }
    double s = 0.0;
    if (dd > 1.0e-10) {
      s = pd / dd;
      if (s < 0.0) s = 0.0;
      if (s > 1.0) s = 1.0;
    }
    double e2 = 0.0;
    for (int i = 0; i < dim; ++i) {
      const double Fi = P[i] + s * (Q[i] - P[i]);
      e2 += (point_p[i] - Fi) * (point_p[i] - Fi);
    }
    if (e2 < best) {
      best = e2;
      for (int i = 0; i < dim; ++i) hpnt_p[i] = P[i] + s * (Q[i] - P[i]);
      *hsgt_p = j + s;
    }
  }
  *hdist_p = std::sqrt(best);
  if (snap) {
    if (np >= 2) {
      geoSnapD(snap, "hpnt_p", hpnt_p, dim, dim);
      BdgSnpVal("*hsgt_p", "%E", *hsgt_p);
    }
    BdgSnpVal("*hdist_p", "%E", *hdist_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
