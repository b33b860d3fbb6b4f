// Bezier-segmented B-spline forms of a line segment, a circular arc and an
// elliptic arc over a parameter range, the segment count of a span for a
// tolerance, the segment angle of a circle conversion, and the reversal of
// tables of doubles and points.
#include <climits>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"

namespace {

// Break points ts .. te in nsgm equal steps. A range given from the higher
// to the lower parameter steps downwards, so the break points never run
// back on themselves.
void FillBreaks(double ts, double te, int nsgm, double* brk) {
  const double step = (te - ts) / nsgm;
  brk[0] = ts;
  for (int i = 1; i < nsgm; ++i) brk[i] = brk[i - 1] + step;
  brk[nsgm] = te;
}

// Point and tangent of the conic center + ra cos t bx + rb sin t by.
void ConicAt(int dim, const double* center, const double* bx, const double* by, double ra,
             double rb, double t, double* p, double* d) {
  const double c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < 3; ++i) {
    if (i < dim) {
      p[i] = center[i] + ra * c * bx[i] + rb * s * by[i];
      d[i] = rb * c * by[i] - ra * s * bx[i];
    } else {
      p[i] = 0.0;
      d[i] = 0.0;
    }
  }
}

void SnapConicIn(bool snap, int dim, const double* center, const double* base_x,
                 const double* base_y, double ts, double te, int ncp, int nsgm, int option) {
  if (!snap) return;
  BdgSnpVal("dim", "%d", dim);
  Bdgsnp("center", "%E", center, 3, 3);
  Bdgsnp("base_x", "%E", base_x, 3, 3);
  Bdgsnp("base_y", "%E", base_y, 3, 3);
  BdgSnpVal("ts", "%E", ts);
  BdgSnpVal("te", "%E", te);
  BdgSnpVal("ncp", "%d", ncp);
  BdgSnpVal("nsgm", "%d", nsgm);
  BdgSnpVal("option", "%d", option);
}

void SnapFormOut(bool snap, int status, int nbrk, const double* brk, int ncp, const double* cp) {
  if (!snap) return;
  BdgSnpVal("status", "%d", status);
  if (nbrk > 0) Bdgsnp("brk", "%E", brk, nbrk, nbrk);
  if (ncp > 0) Bdgsnp("cp", "%E", cp, 3 * ncp, 3);
}

// Common frame of the circular and elliptic arcs: breaks, then segment
// by segment the middle control point from mid(). mid answers 0 or -9.
template <typename Mid>
int ConicForm(bool snap, int dim, const double* center, const double* base_x,
              const double* base_y, double ra, double rb, double ts, double te, int ncp,
              int nsgm, int option, double* brk, double* cp, Mid mid) {
  if (option == 1) {
    SnapFormOut(snap, 0, 0, brk, 0, cp);
    return 0;
  }
  if (nsgm < 1 || dim < 2 || dim > 3) {
    SnapFormOut(snap, -9, 0, brk, 0, cp);
    return BdgFail(snap, nullptr, -9);
  }
  FillBreaks(ts, te, nsgm, brk);
  if (option == 2) {
    SnapFormOut(snap, 0, nsgm + 1, brk, 0, cp);
    return 0;
  }
  if (ncp < 1) {
    SnapFormOut(snap, -9, nsgm + 1, brk, 0, cp);
    return BdgFail(snap, nullptr, -9);
  }
  double P0[3], T0[3], P1[3], T1[3];
  ConicAt(dim, center, base_x, base_y, ra, rb, brk[0], P0, T0);
  std::memcpy(cp, P0, sizeof P0);
  int written = 1;
  for (int i = 0; i < nsgm; ++i) {
    ConicAt(dim, center, base_x, base_y, ra, rb, brk[i + 1], P1, T1);
    double M[3] = {0.0, 0.0, 0.0};
    if (mid(i, P0, T0, P1, T1, M) != 0 || 2 * i + 3 > ncp) {
      SnapFormOut(snap, -9, nsgm + 1, brk, written, cp);
      return BdgFail(snap, nullptr, -9);
    }
    std::memcpy(cp + 3 * (2 * i + 1), M, sizeof M);
    std::memcpy(cp + 3 * (2 * i + 2), P1, sizeof P1);
    written += 2;
    std::memcpy(P0, P1, sizeof P0);
    std::memcpy(T0, T1, sizeof T0);
  }
  SnapFormOut(snap, 0, nsgm + 1, brk, written, cp);
  return 0;
}

}  // namespace

int zksgA0(int dim, const double* pnt, const double* drc_vec, double ts, double te, int option,
           double* brk, double* cp) {
  BDG_TRACE(61184, "zksgA0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("pnt", "%E", pnt, 3, 3);
    Bdgsnp("drc_vec", "%E", drc_vec, 3, 3);
    BdgSnpVal("ts", "%E", ts);
    BdgSnpVal("te", "%E", te);
    BdgSnpVal("option", "%d", option);
  }
  int nbrk = 0, ncp = 0;
  if (option != 1) {
    brk[0] = ts;
    brk[1] = te;
    nbrk = 2;
    if (option != 2) {
      const int n = dim < 3 ? dim : 3;
      for (int i = 0; i < n; ++i) {
        cp[i] = pnt[i] + ts * drc_vec[i];
        cp[3 + i] = pnt[i] + te * drc_vec[i];
      }
      ncp = 2;
    }
  }
  SnapFormOut(snap, 0, nbrk, brk, ncp, cp);
  return 0;
}

int zksgA1(int dim, const double* center, const double* base_x, const double* base_y,
           double rad, double ts, double te, int ncp, int nsgm, int option, double* brk,
           double* cp) {
  BDG_TRACE(61185, "zksgA1");
  const bool snap = bdg_trc.snapping();
  SnapConicIn(snap, dim, center, base_x, base_y, ts, te, ncp, nsgm, option);
  if (snap) BdgSnpVal("rad", "%E", rad);
  // The middle control point is where the two end tangents cross. The
  // tangent must point along the travel direction of the range.
  const double sense = te < ts ? -1.0 : 1.0;
  auto mid = [dim, sense](int, const double* P0, const double* T0, const double* P1,
                          const double*, double* M) {
    double dist = 0.0, u[3] = {0.0, 0.0, 0.0}, ut = 0.0;
    if (zqvt09(dim, P1, P0, &dist, u) != 0) return -9;
    double tl = 0.0;
    zqvt02(3, u, T0, &ut);
    zqvt06(3, T0, &tl);
    // At a half turn or beyond the tangents no longer meet ahead.
    if (!(sense * ut > 1.0e-12 * tl)) return -9;
    const double k = (dist / 2.0) / ut;
    for (int i = 0; i < 3; ++i) M[i] = P0[i] + T0[i] * k;
    return 0;
  };
  return ConicForm(snap, dim, center, base_x, base_y, rad, rad, ts, te, ncp, nsgm, option, brk,
                   cp, mid);
}

int zksgA2(int dim, const double* center, const double* base_x, const double* base_y,
           double arad, double brad, double ts, double te, int ncp, int nsgm, int option,
           double* brk, double* cp) {
  BDG_TRACE(61186, "zksgA2");
  const bool snap = bdg_trc.snapping();
  SnapConicIn(snap, dim, center, base_x, base_y, ts, te, ncp, nsgm, option);
  if (snap) {
    BdgSnpVal("arad", "%E", arad);
    BdgSnpVal("brad", "%E", brad);
  }
  auto mid = [&](int i, const double* P0, const double* T0, const double* P1, const double* T1,
                 double* M) {
    double l0 = 0.0, l1 = 0.0, u0[3], u1[3];
    if (zqvt04(3, T0, &l0, u0) != 0 || zqvt04(3, T1, &l1, u1) != 0) return -9;
    double xp[kGeoNstLen];
    const int sx = zxln00(dim, dim, P0, u0, dim, P1, u1, 0.01, 0.001, xp);
    if (sx == 0) {
      geoCopy(3, xp + kGeoNstPnt1, M);
      return 0;
    }
    if (sx != 2) return -9;
    // Coincident tangent lines: place the middle point by the long-axis
    // ends that the segment passes.
    const double lo = brk[i] < brk[i + 1] ? brk[i] : brk[i + 1];
    const double hi = brk[i] < brk[i + 1] ? brk[i + 1] : brk[i];
    double tout = 0.0;
    if (zbpr00(lo, hi, 0.0, kZ2Pi, 1, 1.0e-10, &tout) == 0) {
      geoMsg(snap, "*** 長軸端０の跨ぎあり ***");
      for (int k = 0; k < 3; ++k) M[k] = k < dim ? center[k] + arad * base_x[k] : 0.0;
    } else if (zbpr00(lo, hi, kZPi, kZ2Pi, 1, 1.0e-10, &tout) != 0) {
      geoMsg(snap, "*** 長軸端の跨ぎなし ***");
      for (int k = 0; k < 3; ++k) M[k] = (P0[k] + P1[k]) / 2.0;
    } else {
      geoMsg(snap, "*** 長軸端πの跨ぎあり ***");
      for (int k = 0; k < 3; ++k) M[k] = k < dim ? center[k] - arad * base_x[k] : 0.0;
    }
    return 0;
  };
  return ConicForm(snap, dim, center, base_x, base_y, arad, brad, ts, te, ncp, nsgm, option,
                   brk, cp, mid);
}

int zacl02(int dim, const double* pnt1, const double* pnt2, const double* tan1,
           const double* tan2, double tol, int* nsgm_p) {
  BDG_TRACE(60546, "zacl02");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("tol", "%E", tol);
  }
  if (!(tol >= 1.0e-16)) return -9;
  double c[3], t1[3], t2[3];
  for (int i = 0; i < 3; ++i) {
    const bool used = i < 2 || dim != 2;
    c[i] = used ? pnt2[i] - pnt1[i] : 0.0;
    t1[i] = used ? tan1[i] : 0.0;
    t2[i] = used ? tan2[i] : 0.0;
  }
  double x1[3], x2[3], l1 = 0.0, l2 = 0.0;
  zqVecCross(t1, c, x1);
  zqVecCross(t2, c, x2);
  zqvt06(3, x1, &l1);
  zqvt06(3, x2, &l2);
  const double n = std::sqrt((l1 + l2) / (8.0 * tol)) + 1.0;
  // A count beyond the range of an int cannot be made.
  if (!(n < static_cast<double>(INT_MAX))) return -9;
  *nsgm_p = static_cast<int>(n);
  if (snap) BdgSnpVal("nsgm_p", "%d", *nsgm_p);
  return 0;
}

int zwaclTBJ0(double tol, double* ang) {
  BDG_TRACE(63802, "zwaclTBJ0");
  const bool snap = bdg_trc.snapping();
  static const double kThreshold[7] = {5e-10, 3.3e-8, 3.7e-7, 4e-6, 2.4e-5, 2.7e-4, 1.0};
  static const double kAngle[7] = {kZPi / 36.0, kZPi / 36.0, kZPi / 18.0, kZPi / 9.0,
                                   kZPi / 6.0,  kZPi / 4.0,  kZPi / 3.0};
  int row = 6;
  for (int i = 0; i < 7; ++i) {
    if (kThreshold[i] >= tol) {
      row = i;
      break;
    }
  }
  *ang = kAngle[row];
  if (snap) {
    BdgSnpVal("zwaclTBJ0:tol", "%E", tol);
    BdgSnpVal("zwaclTBJ0:ang", "%E", *ang);
    BdgSnpVal("zwaclTBJ0:status", "%d", 0);
  }
  return 0;
}

namespace {

// Reverses num elements of width doubles each from tbl into otbl (which may
// be tbl itself).
void ReverseTable(const double* tbl, int num, int width, double* otbl) {
  if (otbl != tbl) {
    for (int i = 0; i < num; ++i) {
      std::memmove(otbl + static_cast<long>(width) * i,
                   tbl + static_cast<long>(width) * (num - 1 - i), width * sizeof(double));
    }
    return;
  }
  for (int i = 0; i < num / 2; ++i) {
    double* a = otbl + static_cast<long>(width) * i;
    double* b = otbl + static_cast<long>(width) * (num - 1 - i);
    for (int k = 0; k < width; ++k) {
      const double w = a[k];
      a[k] = b[k];
      b[k] = w;
    }
  }
}

}  // namespace

int zwrvsTBJ0(const double* tbl, int num, double* otbl) {
  BDG_TRACE(63831, "zwrvsTBJ0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    geoSnapD(snap, "zwrvsTBJ0: tbl", tbl, num, num);
    BdgSnpVal("zwrvsTBJ0: num", "%d", num);
  }
  ReverseTable(tbl, num, 1, otbl);
  geoSnapD(snap, "zwrvsTBJ0: otbl", otbl, num, num);
  return 0;
}

int zwrvsTBJ1(const double* tbl, int num, double* otbl) {
  BDG_TRACE(63832, "zwrvsTBJ1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    geoSnapD(snap, "zwrvsTBJ1: tbl", tbl, 3 * num, 3);
    BdgSnpVal("zwrvsTBJ1: num", "%d", num);
  }
  ReverseTable(tbl, num, 3, otbl);
  geoSnapD(snap, "zwrvsTBJ1: otbl", otbl, 3 * num, 3);
  return 0;
}
