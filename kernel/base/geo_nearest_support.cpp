// Small routines used inside the iterations of the nearest-point queries:
// the foot test of a surface point, periodic folding of a parameter, the
// angle of rotation about an axis, Bezier evaluation with derivatives and
// the end test of a curve parameter. They carry no trace frame of their
// own; when the calling function is traced they write enter and exit lines
// and their values into its snap output.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"

namespace {

// Largest degree znpcRv has room for.
constexpr int kRvMaxDeg = 20;

}  // namespace

int znpsRp(const double* point, const double* val, const double* tol, int* status_p) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    BdgSnpLin("enter  znpsRp");
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("val", "%E", val, 9, 3);
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  const double* S = val;
  const double* Su = val + 3;
  const double* Sv = val + 6;
  double diff[3];
  zqvt01(3, S, point, diff);
  const double dd = zqDot(3, diff, diff);
  const double dd1 = zqDot(3, Su, Su);
  const double dd2 = zqDot(3, Sv, Sv);
  const double prod1 = zqDot(3, Su, diff);
  const double prod2 = zqDot(3, Sv, diff);
  *status_p = 0;
  if (tol[0] * tol[0] < dd) {
    const double a2 = tol[1] * tol[1];
    if (prod1 * prod1 > 1.0e-10 * dd1 && prod1 * prod1 > a2 * dd1 * dd) *status_p = 1;
    if (prod2 * prod2 > 1.0e-10 * dd2 && prod2 * prod2 > a2 * dd2 * dd) *status_p = 1;
  }
  if (snap) {
    Bdgsnp("val[0]", "%E", S, 3, 3);
    Bdgsnp("val[1]", "%E", Su, 3, 3);
    Bdgsnp("val[2]", "%E", Sv, 3, 3);
    Bdgsnp("diff", "%E", diff, 3, 3);
    BdgSnpVal("dd", "%E", dd);
    BdgSnpVal("dd1", "%E", dd1);
    BdgSnpVal("dd2", "%E", dd2);
    BdgSnpVal("prod1", "%E", prod1);
    BdgSnpVal("prod2", "%E", prod2);
    BdgSnpVal("status_p", "%d", *status_p);
    BdgSnpLin("exit   znpsRp");
  }
  return 0;
}

int znpcRn(double t, double ts, double te, double period, double* t_out) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    BdgSnpLin("enter : znpcRn");
    BdgSnpVal("t ", "%E", t);
    BdgSnpVal("ts", "%E", ts);
    BdgSnpVal("te", "%E", te);
    BdgSnpVal("period", "%E", period);
  }
  double e = t;
  if (period > 0.0) {
    // Whole periods, truncated towards zero (kept in double so that a far
    // parameter cannot overflow an integer).
    if (t < ts) {
      e = t + std::trunc((te - t) / period) * period;
      if (e < ts && (e + period) - te < ts - e) e += period;
    } else if (t > te) {
      e = t - std::trunc((t - ts) / period) * period;
      if (e > te && ts - (e - period) < e - te) e -= period;
    }
  }
  *t_out = e;
  const int status = (e < ts || e > te) ? 1 : 0;
  if (snap) {
    BdgSnpVal("t_out", "%E", *t_out);
    BdgSnpVal("kekka", "%d", status);
    BdgSnpLin("exit  : znpcRn");
  }
  return status;
}

int znpsRr(const double* origin, const double* rev_vec, const double* pnt1, const double* pnt2,
           int sense, double* ang_p) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    BdgSnpLin("enter : znpsRr");
    Bdgsnp("origin ", "%E", origin, 3, 3);
    Bdgsnp("rev_vec", "%E", rev_vec, 3, 3);
    Bdgsnp("pnt1   ", "%E", pnt1, 3, 3);
    Bdgsnp("pnt2   ", "%E", pnt2, 3, 3);
  }
  double diff1[3], diff2[3], z1 = 0.0, z2 = 0.0, xyz1[3], xyz2[3];
  zqvt01(3, pnt1, origin, diff1);
  zqvt01(3, pnt2, origin, diff2);
  zqvt02(3, diff1, rev_vec, &z1);
  zqvt02(3, diff2, rev_vec, &z2);
  for (int i = 0; i < 3; ++i) {
    xyz1[i] = diff1[i] - z1 * rev_vec[i];
    xyz2[i] = diff2[i] - z2 * rev_vec[i];
  }
  double r = 0.0, x[3];
  zqvt04(3, xyz1, &r, x);
  if (snap) {
    Bdgsnp("diff1", "%E", diff1, 3, 3);
    Bdgsnp("diff2", "%E", diff2, 3, 3);
    BdgSnpVal("z1  ", "%E", z1);
    BdgSnpVal("z2  ", "%E", z2);
    Bdgsnp("xyz1", "%E", xyz1, 3, 3);
    Bdgsnp("xyz2", "%E", xyz2, 3, 3);
    BdgSnpVal("r   ", "%E", r);
  }
  if (r < 1.0e-10) {
    *ang_p = 0.0;
  } else {
    double y[3], px = 0.0, py = 0.0;
    if (sense == 1) {
      zqVecCross(rev_vec, x, y);
    } else {
      zqVecCross(x, rev_vec, y);
    }
    zqvt02(3, xyz2, x, &px);
    zqvt02(3, xyz2, y, &py);
    *ang_p = (px == 0.0 && py == 0.0) ? 0.0 : std::atan2(py, px);
    if (snap) {
      Bdgsnp("x ", "%E", x, 3, 3);
      Bdgsnp("y ", "%E", y, 3, 3);
      BdgSnpVal("px", "%E", px);
      BdgSnpVal("py", "%E", py);
    }
  }
  if (snap) {
    BdgSnpVal("ang_p", "%E", *ang_p);
    BdgSnpLin("exit  : znpsRr");
  }
  return 0;
}

int znpcRv(double t, int ord, const double* cp, int d_ord, double* val) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    BdgSnpLin("enter : znpcRv");
    BdgSnpVal("t    ", "%E", t);
    BdgSnpVal("ord  ", "%d", ord);
    if (ord >= 0 && ord <= kRvMaxDeg) Bdgsnp("cp   ", "%E", cp, 3 * (ord + 1), 3);
    BdgSnpVal("d_ord", "%d", d_ord);
  }
  // The working polygon has room for a degree of at most 20.
  if (ord < 0 || ord > kRvMaxDeg) {
    if (snap) BdgSnpLin("exit  : znpcRv");
    return -1;
  }
  for (int c = 0; c < 3; ++c) {
    double A[kRvMaxDeg + 1], D[kRvMaxDeg + 1];
    for (int r = 0; r <= ord; ++r) A[r] = cp[3 * r + c];
    int m = ord;
    double factor = 1.0;
    for (int k = 0; k <= d_ord; ++k) {
      if (m < 0) {
        val[3 * k + c] = 0.0;
        continue;
      }
      if (d_ord > 0) {
        for (int r = 0; r < m; ++r) D[r] = A[r + 1] - A[r];
      }
      for (int lvl = m; lvl > 0; --lvl) {
        for (int r = 0; r < lvl; ++r) A[r] = A[r] * (1.0 - t) + A[r + 1] * t;
      }
      val[3 * k + c] = factor * A[0];
      if (d_ord > 0) {
        for (int r = 0; r < m; ++r) A[r] = D[r];
      }
      factor *= (ord - k);
      --m;
    }
  }
  if (snap) {
    if (d_ord >= 0) Bdgsnp("val", "%E", val, 3 * (d_ord + 1), 3);
    BdgSnpLin("exit  : znpcRv");
  }
  return 0;
}

int znpcRe(int dim, const double* val, double ts, double te, double t, const double* tol,
           int* ends_p) {
  const bool snap = BdgCallerSnaps();
  if (snap) {
    BdgSnpLin("enter  znpcRe");
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("val", "%E", val, 6, 3);
    BdgSnpVal("ts ", "%E", ts);
    BdgSnpVal("te ", "%E", te);
    BdgSnpVal("t  ", "%E", t);
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  double dd = 0.0;
  for (int i = 0; i < dim && i < 3; ++i) dd += val[3 + i] * val[3 + i];
  const double ds = std::fabs(t - ts);
  const double de = std::fabs(te - t);
  const double t2 = tol[0] * tol[0];
  *ends_p = YOFF;
  if (de <= ds) {
    if (de * de * dd <= t2) *ends_p = YEON;
  } else if (ds * ds * dd <= t2) {
    *ends_p = YSON;
  }
  if (snap) {
    BdgSnpVal("dd", "%E", dd);
    BdgSnpVal("ds", "%E", ds);
    BdgSnpVal("de", "%E", de);
    BdgSnpLin(*ends_p == YSON ? "ends_p  :  YSON"
                              : (*ends_p == YEON ? "ends_p  :  YEON" : "ends_p  :  YOFF"));
    BdgSnpLin("exit   znpcRe");
  }
  return 0;
}
