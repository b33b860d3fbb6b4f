// Tests of points against boxes, the xy box of a point set, and the extent
// of a circle or an arc along a direction (with its amplitude-and-phase
// helper).
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr double kThreePi = 3.0 * kZPi;

}  // namespace

int zkpb01(int dim, const double* pnt, const double* box, double told, double* dist_p,
           int* status_p, double* pnto) {
  BDG_TRACE(60415, "zkpb01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("pnt", "%E", pnt, dim == 2 ? 2 : 3, 3);
    Bdgsnp("box", "%E", box, 6, 3);
    BdgSnpVal("told", "%E", told);
  }
  *dist_p = 0.0;
  *status_p = 0;
  const bool box_ok = box[3] >= box[0] && box[1] <= box[4] && (dim != 3 || box[5] >= box[2]);
  if ((dim != 2 && dim != 3) || !box_ok) {
    if (snap) BdgSnpVal("status", "%d", -9);
    return BdgFail(snap, nullptr, -9);
  }
  int inside = 0;
  for (int k = 0; k < 3; ++k) {
    const double p = k < dim ? pnt[k] : 0.0;
    const double lo = k < dim ? box[k] : 0.0;
    const double hi = k < dim ? box[3 + k] : 0.0;
    if (lo <= p && p <= hi) {
      pnto[k] = p;
      ++inside;
    } else if (p < lo) {
      pnto[k] = lo;
    } else {
      pnto[k] = hi;
    }
  }
  int status;
  if (inside == 3) {
    geoZero(3, pnto);
    status = 2;
  } else {
    *status_p = inside == 2 ? 0 : 1;
    double d = 0.0;
    if (znpp00(dim, pnt, pnto, &d) != 0) {
      if (snap) BdgSnpVal("status", "%d", -9);
      return BdgFail(snap, "Error dist occured at znpp00", -9);
    }
    if (told > d) {
      status = 1;
      *dist_p = 0.0;
      for (int k = 0; k < 3; ++k) pnto[k] = k < dim ? pnt[k] : 0.0;
    } else {
      status = 0;
      *dist_p = d;
    }
  }
  if (snap) {
    BdgSnpVal("dist_p", "%E", *dist_p);
    BdgSnpVal("status_p", "%d", *status_p);
    Bdgsnp("pnto", "%E", pnto, 3, 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zkpb02(int dim, const double* point, int num, const double* pary, double upper_dist) {
  BDG_TRACE(66143, "zkpb02");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("num", "%d", num);
    BdgSnpVal("upper_dist", "%E", upper_dist);
  }
  // An empty point set has no box to test against.
  if ((dim != 2 && dim != 3) || num < 1) {
    if (snap) BdgSnpVal("status", "%d", -1);
    return BdgFail(snap, nullptr, -1);
  }
  if (snap) Bdgsnp("point", "%E", point, dim, dim);
  double box[6];
  for (int k = 0; k < 3; ++k) {
    box[k] = pary[k];
    box[3 + k] = pary[k];
  }
  for (int i = 1; i < num; ++i) {
    const double* p = pary + 3L * i;
    for (int k = 0; k < dim; ++k) {
      if (p[k] < box[k]) box[k] = p[k];
      if (p[k] > box[3 + k]) box[3 + k] = p[k];
    }
  }
  if (snap) Bdgsnp("** box **", "%E", box, 6, 3);
  int status = 0;
  for (int k = 0; k < dim && status == 0; ++k) {
    double excess = 0.0;
    if (point[k] - box[3 + k] > upper_dist) {
      excess = point[k] - box[3 + k];
      status = 1;
    } else if (box[k] - point[k] > upper_dist) {
      excess = box[k] - point[k];
      status = 1;
    }
    if (status == 1 && snap) BdgSnpVal("** dist **", "%E", excess);
  }
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

int zkclM0(int dim, double ra, double rb, const double* centre, const double* base_x,
           const double* base_y, double ts, double te, const double* pnt, const double* dir,
           int arc_flag, int out_flag, double tol, double* ts_p, double* te_p) {
  BDG_TRACE(66497, "zkclM0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("ra", "%E", ra);
    BdgSnpVal("rb", "%E", rb);
    Bdgsnp("centre", "%E", centre, 3, 3);
    Bdgsnp("base_x", "%E", base_x, 3, 3);
    Bdgsnp("base_y", "%E", base_y, 3, 3);
    BdgSnpVal("ts", "%E", ts);
    BdgSnpVal("te", "%E", te);
    Bdgsnp("pnt", "%E", pnt, 3, 3);
    Bdgsnp("dir", "%E", dir, 3, 3);
    BdgSnpVal("arc_flag", "%d", arc_flag);
    BdgSnpVal("out_flag", "%d", out_flag);
    BdgSnpVal("tol", "%E", tol);
  }
  double diff[3], c0 = 0.0, bx = 0.0, by = 0.0;
  zqvt01(3, centre, pnt, diff);
  if (zqvt02(dim, diff, dir, &c0) != 0 || zqvt02(dim, base_x, dir, &bx) != 0 ||
      zqvt02(dim, base_y, dir, &by) != 0) {
    if (snap) BdgSnpVal("status=", "%d", -30);
    return BdgFail(snap, nullptr, -30);
  }
  const double A = ra * bx;
  const double B = rb * by;
  double lo, hi;
  bool apart = false;
  if (arc_flag == 0) {
    const double amp = std::sqrt(A * A + B * B);
    lo = c0 - amp;
    hi = c0 + amp;
    *ts_p = lo;
    *te_p = hi;
  } else {
    double amp = 0.0, alpha = 0.0;
    if (zbsi00(A, B, &amp, &alpha) != 0) {
      if (snap) BdgSnpVal("status=", "%d", -30);
      return BdgFail(snap, nullptr, -30);
    }
    if (amp == 0.0 && std::fabs(c0) > tol) apart = true;
    if (te < ts) {
      const double w = ts;
      ts = te;
      te = w;
    }
    const double span = te - ts;
    const double fs = c0 + A * std::cos(ts) + B * std::sin(ts);
    const double fe = c0 + A * std::cos(te) + B * std::sin(te);
    lo = fs < fe ? fs : fe;
    hi = fs < fe ? fe : fs;
    double m = ts - alpha;
    if (std::fabs(m) < 1.0e-9) {
      m = 0.0;
    } else {
      m = zqPrdFold(m, 0.0, kZ2Pi);
    }
    const double o = m + span;
    constexpr double e = 1.0e-9;
    if ((m - e < 0.0 && o + e > 0.0) || (m - e < kZ2Pi && o + e > kZ2Pi)) {
      if (c0 + amp > hi) hi = c0 + amp;
    }
    if ((m - e < kZPi && o + e > kZPi) || (m - e < kThreePi && o + e > kThreePi)) {
      if (c0 - amp < lo) lo = c0 - amp;
    }
    if (out_flag == 1) {
      *ts_p = lo;
      *te_p = hi;
    }
  }
  const int status = (apart || std::fabs(lo) > tol || std::fabs(hi) > tol) ? 1 : 0;
  if (snap) {
    BdgSnpVal("*ts_p", "%E", lo);
    BdgSnpVal("*te_p", "%E", hi);
    BdgSnpVal("status=", "%d", status);
  }
  return status;
}

int zkpbJ0(int nump, const double* pnt, double told, double* box) {
  BDG_TRACE(63803, "zkpbJ0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("nump", "%d", nump);
    BdgSnpVal("told", "%E", told);
  }
  double lo[2] = {HUGE_VAL, HUGE_VAL};
  double hi[2] = {-HUGE_VAL, -HUGE_VAL};
  for (int i = 0; i < nump; ++i) {
    for (int k = 0; k < 2; ++k) {
      const double v = pnt[3L * i + k];
      if (v < lo[k]) lo[k] = v;
      if (v > hi[k]) hi[k] = v;
    }
  }
  box[0] = lo[0] - told;
  box[1] = lo[1] - told;
  box[2] = 0.0;
  box[3] = hi[0] + told;
  box[4] = hi[1] + told;
  box[5] = 0.0;
  if (snap) {
    Bdgsnp("box", "%E", box, 6, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zbsi00(double coef_a, double coef_b, double* amp_p, double* alpha_p) {
  BDG_TRACE(66225, "zbsi00");
  const bool snap = bdg_trc.snapping();
  const double s = coef_a * coef_a + coef_b * coef_b;
  if (s >= 1.0e-10) {
    *amp_p = std::sqrt(s);
    *alpha_p = std::atan2(coef_b, coef_a);
  } else {
    *amp_p = 0.0;
    *alpha_p = 0.0;
  }
  if (snap) {
    BdgSnpVal("coef_a", "%E", coef_a);
    BdgSnpVal("coef_b", "%E", coef_b);
    BdgSnpVal("*amp_p", "%E", *amp_p);
    BdgSnpVal("*alpha_p", "%E", *alpha_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
