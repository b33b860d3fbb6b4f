// Crossing records from the start pairs of the general search: each pair
// is refined by Newton, repeats are dropped, the parameters are put into
// the curves' ranges and the end classes come from the end-point test.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

// End class of the record's point on one curve. 0; -9.
int ClassEnd(BdgTrcGuard& trc, YCrv* crv, int which, const double* x, double t, bool bounded,
             double ts, double te, double tol[2], double* cls) {
  int flag = 0;
  const int st = yktp00(crv, x, tol, &flag);
  if (st < 0) return -9;
  *cls = 0.0;
  if (st == 0) return 0;
  if (flag == 1) {
    *cls = -10.0;
  } else if (flag == 2) {
    *cls = 10.0;
  } else if (flag == 3) {
    const bool snap = trc.snapping();
    if (!bounded) {
      if (snap) BdgSnpLin(which == 1 ? "crv1:端点があるのに無限レンジ!!" : "crv2:端点があるのに無限レンジ!!");
      return -9;
    }
    if (std::fabs(t - ts) < std::fabs(t - te)) {
      *cls = -10.0;
      if (snap) BdgSnpLin(which == 1 ? "crv1:交点は始点に一致" : "crv2:交点は始点に一致");
    } else {
      *cls = 10.0;
      if (snap) BdgSnpLin(which == 1 ? "crv1:交点は終点に一致" : "crv2:交点は終点に一致");
    }
  }
  return 0;
}

// Point and tangent of a base curve at t pulled onto its range; z cleared
// in the plane. 0; -9.
int PointTangent(int dim, const YCrv* crv, double* t, const double* tol, double e[6]) {
  double tc = *t;
  if (ybcv02(crv->bcrv_p, *t, tol, &tc) < 0) return -9;
  if (yvcv00(crv->bcrv_p, tc, 1, e) != 0) return -9;
  if (dim == 2) e[2] = e[5] = 0.0;
  *t = tc;
  return 0;
}

double Gap2(int dim, const double* e1, const double* e2) {
  double s = 0.0;
  for (int k = 0; k < dim; ++k) s += (e1[k] - e2[k]) * (e1[k] - e2[k]);
  return s;
}

// Moves the start parameters x towards a crossing by damped Gauss-Newton
// steps on the gap between the two curve points: each step solves the
// linearised gap in the least-squares sense and is halved until the gap
// shrinks. Unlike Newton on the stationary conditions of the distance,
// these steps cannot settle on a crest where the distance is stationary
// but not zero. The result is a start for the refinement; 0; -9.
int CloseGap(int dim, const YCrv* crv1, const YCrv* crv2, const double* tol, double x[2]) {
  double e1[6], e2[6];
  if (PointTangent(dim, crv1, &x[0], tol, e1) != 0 || PointTangent(dim, crv2, &x[1], tol, e2) != 0)
    return -9;
  double f = Gap2(dim, e1, e2);
  const double good = 0.01 * tol[0] * tol[0];
  for (int it = 0; it < 50 && f > good; ++it) {
    double a11 = 0.0, a12 = 0.0, a22 = 0.0, b1 = 0.0, b2 = 0.0;
    for (int k = 0; k < dim; ++k) {
      const double r = e1[k] - e2[k];
      a11 += e1[3 + k] * e1[3 + k];
      a12 -= e1[3 + k] * e2[3 + k];
      a22 += e2[3 + k] * e2[3 + k];
      b1 -= r * e1[3 + k];
      b2 += r * e2[3 + k];
    }
    const double det = a11 * a22 - a12 * a12;
    if (!(std::fabs(det) > 1e-14 * a11 * a22)) break;  // tangents parallel
    const double dx[2] = {(b1 * a22 - b2 * a12) / det, (a11 * b2 - a12 * b1) / det};
    bool better = false;
    double lam = 1.0;
    for (int h = 0; h < 30 && !better; ++h, lam *= 0.5) {
      double y[2] = {x[0] + lam * dx[0], x[1] + lam * dx[1]};
      double g1[6], g2[6];
      if (PointTangent(dim, crv1, &y[0], tol, g1) != 0 || PointTangent(dim, crv2, &y[1], tol, g2) != 0)
        return -9;
      const double fy = Gap2(dim, g1, g2);
      if (!(fy < f)) continue;
      better = true;
      f = fy;
      x[0] = y[0];
      x[1] = y[1];
      for (int k = 0; k < 6; ++k) {
        e1[k] = g1[k];
        e2[k] = g2[k];
      }
    }
    if (!better) break;
  }
  return 0;
}

}  // namespace

int yxccBj(int dim, YCrv* crv1, YCrv* crv2, int inum, YXccPair ipair[], double tol[2],
           int* xnum_p, YXccInf xary[]) {
  BDG_TRACE(61312, "yxccBj");
  *xnum_p = 0;
  if (inum < 0) return yxccFail(-1);
  int n = 0;
  for (int i = 0; i < inum; ++i) {
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0}, t1 = 0.0, t2 = 0.0;
    int st = yxccBp(dim, crv1, crv2, ipair[i][3], ipair[i][7], tol, p1, &t1, p2, &t2);
    if (st < 0) return yxccFail(-9);
    if (st == 1) {
      // A start pair comes from the nearest points of two chords, which may
      // lie as far from the curves as the chord tolerance; on a shallow
      // crossing the refinement can then leave for the crest next to it.
      // When the chords themselves cross, a crossing is near: try once
      // more from a start moved onto it.
      double gap2 = 0.0;
      for (int k = 0; k < dim; ++k)
        gap2 += (ipair[i][k] - ipair[i][4 + k]) * (ipair[i][k] - ipair[i][4 + k]);
      if (!(gap2 <= tol[0] * tol[0])) continue;
      double x[2] = {ipair[i][3], ipair[i][7]};
      if (CloseGap(dim, crv1, crv2, tol, x) != 0) return yxccFail(-9);
      st = yxccBp(dim, crv1, crv2, x[0], x[1], tol, p1, &t1, p2, &t2);
      if (st < 0) return yxccFail(-9);
      if (st == 1) continue;
    }
    bool repeat = false;
    for (int k = 0; k < n && !repeat; ++k)
      repeat = std::fabs(xary[k][IDX_T1] - t1) <= 1e-8 && std::fabs(xary[k][IDX_T2] - t2) <= 1e-8;
    if (repeat) continue;
    double o1 = 0.0, o2 = 0.0;
    st = yxccBq(crv1, crv2, t1, t2, &o1, &o2);
    if (st < 0) return yxccFail(-9);
    if (st == 1) continue;
    double* r = xary[n];
    for (int k = 0; k < kXccInfLen; ++k) r[k] = 0.0;
    for (int k = 0; k < 3; ++k) {
      r[IDX_X1 + k] = p1[k];
      r[IDX_X2 + k] = p2[k];
    }
    r[IDX_T1] = o1;
    r[IDX_T2] = o2;
    ++n;
  }
  double ts[2] = {0, 0}, te[2] = {0, 0};
  bool bounded[2] = {false, false};
  YCrv* crv[2] = {crv1, crv2};
  for (int k = 0; k < 2; ++k) {
    const int st = yicv07(crv[k], &ts[k], &te[k]);
    if (st < 0) return yxccFail(-9);
    bounded[k] = st == 0;
  }
  for (int i = 0; i < n; ++i) {
    double* r = xary[i];
    if (ClassEnd(bdg_trc, crv1, 1, r + IDX_X1, r[IDX_T1], bounded[0], ts[0], te[0], tol,
                 &r[IDX_END1]) < 0)
      return yxccFail(-9);
    if (ClassEnd(bdg_trc, crv2, 2, r + IDX_X2, r[IDX_T2], bounded[1], ts[1], te[1], tol,
                 &r[IDX_END2]) < 0)
      return yxccFail(-9);
    r[IDX_ACT1] = r[IDX_DUP1] = r[IDX_ACT2] = r[IDX_DUP2] = 0.0;
    double s = 0.0;
    for (int k = 0; k < dim; ++k) {
      const double d = r[IDX_X1 + k] - r[IDX_X2 + k];
      s += d * d;
    }
    r[IDX_DST] = std::sqrt(s);
  }
  *xnum_p = n;
  return 0;
}

int yxccCm(int dim, int inum, YXccPair ipair[], double pnt[3], double tol[2],
           YXccPair* nst_ipair) {
  BDG_TRACE(61330, "yxccCm");
  if (inum <= 0) return yxccFail(-9);
  auto score = [&](const double* p) {
    double s = 0.0;
    for (int k = 0; k < dim; ++k) {
      const double a = pnt[k] - p[k], b = pnt[k] - p[4 + k], c = p[k] - p[4 + k];
      s += a * a + b * b + c * c;
    }
    return s;
  };
  int best = 0;
  double bs = score(ipair[0]);
  if (bs > tol[0]) {
    for (int i = 1; i < inum; ++i) {
      const double s = score(ipair[i]);
      if (s < bs) {
        best = i;
        bs = s;
        if (s <= tol[0]) break;
      }
    }
  }
  for (int k = 0; k < 8; ++k) {
    const double w = ipair[0][k];
    ipair[0][k] = ipair[best][k];
    ipair[best][k] = w;
  }
  for (int k = 0; k < 8; ++k) (*nst_ipair)[k] = ipair[0][k];
  return 0;
}
