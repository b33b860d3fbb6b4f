// Nearest points of two infinite lines and of two segments, the parallel
// test of two vectors, the nearest point of a segment to a point, and the
// nearest of a set of point records.
#include <cmath>
#include <cstddef>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"

namespace {

// One candidate pair of znlnD0.
struct SegPair {
  double s;
  double t;
  double p[3];  // point on segment 1
  double q[3];  // point on segment 2
  double d2;    // squared distance
};

// Candidate with the nearest point q of segment a-b to p, placed on the
// segment given by on_second (true: segment 2 carries the projection).
SegPair Project(const double* a, const double* b, const double* p, bool on_second,
                double fixed) {
  SegPair c{};
  double u = 0.0, q[3];
  zqPntSegNear(a, b, p, &c.d2, &u, q);
  if (on_second) {
    c.s = fixed;
    c.t = u;
    geoCopy(3, q, c.q);
  } else {
    c.s = u;
    c.t = fixed;
    geoCopy(3, q, c.p);
  }
  return c;
}

}  // namespace

int zqVecParallel(int n, const double* u, const double* v) {
  if (n < 1) return -1;
  double lu = 0.0, lv = 0.0;
  for (int i = 0; i < n; ++i) {
    lu += u[i] * u[i];
    lv += v[i] * v[i];
  }
  lu = std::sqrt(lu);
  lv = std::sqrt(lv);
  if (lu <= 1.0e-10 || lv <= 1.0e-10) return 2;
  double dm = 0.0, dp = 0.0;
  for (int i = 0; i < n; ++i) {
    const double a = u[i] / lu, b = v[i] / lv;
    dm += (a - b) * (a - b);
    dp += (a + b) * (a + b);
  }
  if (std::sqrt(dm) <= 1.0e-10) return 0;
  if (std::sqrt(dp) <= 1.0e-10) return 0;
  return 1;
}

int znln00(int nstdim, int dim1, const double* pnt1, const double* dir1, int dim2,
           const double* pnt2, const double* dir2, double told, double tola, double* nstinf) {
  BDG_TRACE(60258, "znln00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("nstdim", "%d", nstdim);
    BdgSnpVal("dim1", "%d", dim1);
    BdgSnpVal("dim2", "%d", dim2);
    BdgSnpVal("told", "%E", told);
  }
  geoZero(kGeoNstLen, nstinf);
  const double tol_sys = told / 100.0 < 1.0e-5 ? told / 100.0 : 1.0e-5;
  if (nstdim < 2 || nstdim > 3 || dim1 < 2 || dim1 > 3 || dim2 < 2 || dim2 > 3) {
    return BdgFail(snap, "zqvt06 -1- error", -9);
  }
  double len1 = 0.0, len2 = 0.0;
  zqvt06(nstdim, dir1, &len1);
  zqvt06(nstdim, dir2, &len2);
  const int s_flag = (tol_sys >= len1 ? 1 : 0) + (tol_sys >= len2 ? 2 : 0);
  if (snap) {
    BdgSnpVal("tol_sys", "%E", tol_sys);
    BdgSnpVal("s_flag", "%d", s_flag);
  }
  double hpnt[3] = {0.0, 0.0, 0.0}, hprm = 0.0, hdst = 0.0;
  int status = 0;
  if (s_flag == 0) {
    const int h_flag = zqVecParallel(nstdim, dir1, dir2);
    if (snap) BdgSnpVal("h_flag", "%d", h_flag);
    bool parallel = h_flag == 0;
    if (h_flag != 0 && h_flag != 1) return BdgFail(snap, "h_flag default error", -9);
    double solv[2] = {0.0, 0.0};
    if (!parallel) {
      double inn_a, inn_b, inn_c, inn_d, inn_e, w[3];
      zqvt02(nstdim, dir1, dir1, &inn_a);
      zqvt02(nstdim, dir1, dir2, &inn_b);
      zqvt02(nstdim, dir2, dir2, &inn_c);
      zqvt01(nstdim, pnt1, pnt2, w);
      zqvt02(nstdim, dir1, w, &inn_d);
      zqvt02(nstdim, dir2, w, &inn_e);
      const double equ[6] = {-inn_a, inn_b, inn_d, -inn_b, inn_c, inn_e};
      if (snap) Bdgsnp("equ", "%E", equ, 6, 3);
      if (zbeq00(equ, solv) != 0) {
        parallel = true;
      } else if (snap) {
        Bdgsnp("solv", "%E", solv, 2, 2);
      }
    }
    if (parallel) {
      if (zhpl00(nstdim, pnt1, dim2, pnt2, dir2, told, tola, hpnt, &hprm, &hdst) < 0) {
        return BdgFail(snap, h_flag == 0 ? "zhpl00 -3- error" : "zhpl00 -4- error", -9);
      }
      if (snap) BdgSnpVal("hdst", "%E", hdst);
      status = told >= hdst ? 2 : 1;
    } else {
      const double s = solv[0], t = solv[1];
      for (int i = 0; i < dim1; ++i) nstinf[kGeoNstPnt1 + i] = pnt1[i] + s * dir1[i];
      nstinf[kGeoNstPrm1] = s;
      for (int i = 0; i < dim2; ++i) nstinf[kGeoNstPnt2 + i] = pnt2[i] + t * dir2[i];
      nstinf[kGeoNstPrm2] = t;
      znpp00(nstdim, nstinf + kGeoNstPnt1, nstinf + kGeoNstPnt2, nstinf + kGeoNstDist);
    }
  } else if (s_flag == 1) {
    if (zhpl00(nstdim, pnt1, dim2, pnt2, dir2, told, tola, nstinf + kGeoNstPnt2,
               nstinf + kGeoNstPrm2, nstinf + kGeoNstDist) < 0) {
      geoZero(kGeoNstLen, nstinf);
      return BdgFail(snap, "zhpl00 -1- error", -9);
    }
    geoCopy(dim1, pnt1, nstinf + kGeoNstPnt1);
  } else if (s_flag == 2) {
    if (zhpl00(nstdim, pnt2, dim1, pnt1, dir1, told, tola, nstinf + kGeoNstPnt1,
               nstinf + kGeoNstPrm1, nstinf + kGeoNstDist) < 0) {
      geoZero(kGeoNstLen, nstinf);
      return BdgFail(snap, "zhpl00 -2- error", -9);
    }
    geoCopy(dim2, pnt2, nstinf + kGeoNstPnt2);
  } else {
    double d2 = 0.0;
    for (int i = 0; i < nstdim; ++i) d2 += (pnt1[i] - pnt2[i]) * (pnt1[i] - pnt2[i]);
    status = tol_sys * tol_sys >= d2 ? 2 : 1;
  }
  if (snap) {
    Bdgsnp("nstinf", "%E", nstinf, kGeoNstLen, 4);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

void zqPntSegNear(const double* a, const double* b, const double* p, double* dist2, double* u,
                  double* q) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l2 = zqDot(3, d, d);
  if (l2 < 1.0e-10) {
    double sa = 0.0, sb = 0.0;
    for (int i = 0; i < 3; ++i) {
      sa += std::fabs(p[i] - a[i]);
      sb += std::fabs(p[i] - b[i]);
    }
    if (sb <= sa) {
      geoCopy(3, b, q);
      *u = 1.0;
    } else {
      geoCopy(3, a, q);
      *u = 0.0;
    }
  } else {
    const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double v = zqDot(3, w, d) / l2;
    if (v > 0.0 && v < 1.0) {
      for (int i = 0; i < 3; ++i) q[i] = a[i] + v * d[i];
      *u = v;
    } else if (v >= 1.0) {
      geoCopy(3, b, q);
      *u = 1.0;
    } else {
      geoCopy(3, a, q);
      *u = 0.0;
    }
  }
  const double e[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
  *dist2 = zqDot(3, e, e);
}

int znlnD0(int nstdim, int dim1, const double* ps1, const double* pe1, int dim2,
           const double* ps2, const double* pe2, double told, double tola, double* nstinf) {
  BDG_TRACE(60547, "znlnD0");
  (void)dim1;
  (void)dim2;
  (void)told;
  (void)tola;
  const bool snap = bdg_trc.snapping();
  geoZero(kGeoNstLen, nstinf);
  const int n = nstdim == 2 ? 2 : 3;
  double P0[3] = {0.0, 0.0, 0.0}, P1[3] = {0.0, 0.0, 0.0};
  double Q0[3] = {0.0, 0.0, 0.0}, Q1[3] = {0.0, 0.0, 0.0};
  geoCopy(n, ps1, P0);
  geoCopy(n, pe1, P1);
  geoCopy(n, ps2, Q0);
  geoCopy(n, pe2, Q1);
  double d1[3], d2[3], r[3];
  for (int i = 0; i < 3; ++i) {
    d1[i] = P1[i] - P0[i];
    d2[i] = Q1[i] - Q0[i];
    r[i] = Q0[i] - P0[i];
  }
  const double a = zqDot(3, d1, d1), c = zqDot(3, d2, d2), b = zqDot(3, d1, d2);
  const double e = zqDot(3, d1, r), f = zqDot(3, d2, r);

  SegPair best{};
  if (a < 1.0e-7) {
    best = Project(Q0, Q1, P0, true, 0.0);
  } else if (c < 1.0e-7) {
    best = Project(P0, P1, Q0, false, 0.0);
  } else {
    const double det = a * c - b * b;
    if (b * b / (a * c) > 0.9999999) {
      const SegPair cand[4] = {Project(Q0, Q1, P0, true, 0.0), Project(Q0, Q1, P1, true, 1.0),
                               Project(P0, P1, Q0, false, 0.0), Project(P0, P1, Q1, false, 1.0)};
      best = cand[0];
      for (int k = 1; k < 4; ++k) {
        if (cand[k].d2 < best.d2) best = cand[k];
      }
      // Nearly parallel segments may still cross: the interior pair wins
      // when it lies on both segments and is nearer than every end pair.
      if (det > 1.0e-14 * a * c) {
        const double s = (e * c - b * f) / det, t = (b * e - a * f) / det;
        if (s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0) {
          SegPair in{};
          in.s = s;
          in.t = t;
          for (int i = 0; i < 3; ++i) {
            in.p[i] = P0[i] + s * d1[i];
            in.q[i] = Q0[i] + t * d2[i];
          }
          const double w[3] = {in.p[0] - in.q[0], in.p[1] - in.q[1], in.p[2] - in.q[2]};
          in.d2 = zqDot(3, w, w);
          if (in.d2 < best.d2) best = in;
        }
      }
    } else {
      const double s = (e * c - b * f) / det, t = (b * e - a * f) / det;
      if (s >= 0.0 && s <= 1.0) {
        if (t >= 0.0 && t <= 1.0) {
          best.s = s;
          best.t = t;
          for (int i = 0; i < 3; ++i) {
            best.p[i] = P0[i] + s * d1[i];
            best.q[i] = Q0[i] + t * d2[i];
          }
          const double w[3] = {best.p[0] - best.q[0], best.p[1] - best.q[1],
                               best.p[2] - best.q[2]};
          best.d2 = zqDot(3, w, w);
        } else {
          best = Project(P0, P1, t < 0.0 ? Q0 : Q1, false, t < 0.0 ? 0.0 : 1.0);
        }
      } else {
        const double* pe = s < 0.0 ? P0 : P1;
        const SegPair A = Project(Q0, Q1, pe, true, s < 0.0 ? 0.0 : 1.0);
        if (t >= 0.0 && t <= 1.0) {
          best = A;
        } else {
          const SegPair B = Project(P0, P1, t < 0.0 ? Q0 : Q1, false, t < 0.0 ? 0.0 : 1.0);
          best = A.d2 < B.d2 ? A : B;
        }
      }
    }
  }
  // End points exactly.
  if (best.s == 0.0) geoCopy(3, P0, best.p);
  if (best.s == 1.0) geoCopy(3, P1, best.p);
  if (best.t == 0.0) geoCopy(3, Q0, best.q);
  if (best.t == 1.0) geoCopy(3, Q1, best.q);
  geoCopy(3, best.p, nstinf + kGeoNstPnt1);
  nstinf[kGeoNstPrm1] = best.s;
  geoCopy(3, best.q, nstinf + kGeoNstPnt2);
  nstinf[kGeoNstPrm2] = best.t;
  nstinf[kGeoNstDist] = best.d2;
  if (snap) {
    Bdgsnp("nstinf", "%E", nstinf, kGeoNstLen, 4);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int znpp01(int dim, const double* pnt, int rec_num, int rec_size, int rec_pos,
           const double* pnta, double* dst_p, int* index_p) {
  BDG_TRACE(60495, "znpp01");
  const bool snap = bdg_trc.snapping();
  int status = 0;
  if (dim != 2 && dim != 3) {
    status = -1;
  } else if (rec_num <= 0) {
    status = -2;
  } else if (rec_size < dim) {
    status = -3;
  } else if (rec_pos < 0) {
    status = -4;
  } else if (rec_size - rec_pos < dim) {
    status = -5;
  }
  if (status != 0) return BdgFail(snap, nullptr, status);
  if (snap) {
    Bdgsnp("pnt", "%E", pnt, dim, dim);
    Bdgsnp(" pnta     : ", "%E", pnta, rec_num * rec_size, rec_size);
  }
  *dst_p = 1.7976931348623157e308;
  for (int i = 0; i < rec_num; ++i) {
    double d = 0.0;
    const double* p = pnta + static_cast<std::size_t>(rec_size) * i + rec_pos;
    if (znpp00(dim, pnt, p, &d) != 0) return BdgFail(snap, nullptr, -9);
    if (*dst_p > d) {
      *dst_p = d;
      *index_p = i;
    }
  }
  if (snap) {
    BdgSnpVal("dst_p", "%E", *dst_p);
    BdgSnpVal(" index_p   : ", "%d", *index_p);
  }
  return 0;
}
