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
    if (st == 1) continue;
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
