// Nearest point on a surface turned from a Bezier-form curve: the curve
// query in the meridian plane when the curve lies in one plane through the
// axis, else Newton's method per segment on the distance to the circles the
// curve points describe about the axis.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/ykernel.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/yinvert.h"

int ynpsQ4_03(double r, const double* org, const double* rev_vec, int ord, const double* cp,
              double v, double* f0, double* f1, double* f2, double* step) {
  BDG_TRACE(BDG_ID_ynpsQ4_03, "ynpsQ4_03");
  double val[9] = {};
  znpcRv(v, ord, cp, 2, val);
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = val[i] - org[i];
  const double* c1 = val + 3;
  const double* c2 = val + 6;
  const double x = zqDot(3, c, rev_vec), x1 = zqDot(3, c1, rev_vec), x2 = zqDot(3, c2, rev_vec);
  double q[3], q1[3], q2[3];
  for (int i = 0; i < 3; ++i) {
    q[i] = c[i] - x * rev_vec[i];
    q1[i] = c1[i] - x1 * rev_vec[i];
    q2[i] = c2[i] - x2 * rev_vec[i];
  }
  const double rho2 = zqDot(3, q, q);
  const double rho = rho2 > 0.0 ? std::sqrt(rho2) : 0.0;
  // On the axis the radius has no derivatives: they are taken as 0.
  double r1 = 0.0, r2 = 0.0;
  if (rho > 0.0) {
    r1 = zqDot(3, q, q1) / rho;
    r2 = (zqDot(3, q1, q1) + zqDot(3, q, q2) - r1 * r1) / rho;
  }
  *f0 = (rho - r) * (rho - r) + x * x;
  *f1 = 2.0 * ((rho - r) * r1 + x * x1);
  *f2 = 2.0 * ((rho - r) * r2 + r1 * r1 + x * x2 + x1 * x1);
  if (*f2 > 0.0) *step = -*f1 / *f2;
  else if (*f1 < -1.0e-10) *step = 0.5;
  else if (*f1 > 1.0e-10) *step = -0.5;
  else *step = 0.0;
  return 0;
}

int ynpsQ4_02(double r, const double* org, const double* rev_vec, int ord, const double* cp,
              double lb, double ub, double* f0_p, double* v_p) {
  BDG_TRACE(BDG_ID_ynpsQ4_02, "ynpsQ4_02");
  double best = 1.0e50, bestv = lb;
  // Starts at one, three, five and seven eighths, held within lb..ub (a
  // start outside whose first step is tiny would otherwise be answered from
  // outside the range), then at lb and ub, so that a minimum near an end of
  // the interval is not lost to a farther valley.
  for (int i = 0; i < 6; ++i) {
    double v = i < 4 ? std::fmin(std::fmax((2.0 * i + 1.0) / 8.0, lb), ub) : (i == 4 ? lb : ub);
    double f0 = 0.0, f1 = 0.0, f2 = 0.0, step = 0.0;
    ynpsQ4_03(r, org, rev_vec, ord, cp, v, &f0, &f1, &f2, &step);
    int small = 0;
    for (int it = 0; it < 20; ++it) {
      double vv = v + step;
      if (vv < lb) {
        if (v == lb) break;
        vv = lb;
      }
      if (vv > ub) {
        if (v == ub) break;
        vv = ub;
      }
      if (std::fabs(vv - v) < 1.0e-10) {
        if (++small > 1) break;
      } else {
        small = 0;
      }
      const double kept = f0;
      bool taken = false;
      for (int k = 0; k < 5; ++k) {
        ynpsQ4_03(r, org, rev_vec, ord, cp, vv, &f0, &f1, &f2, &step);
        if (std::fabs(step) < 1.0e-10 || f0 <= kept) {
          taken = true;
          break;
        }
        vv = 0.5 * (vv + v);
      }
      if (!taken) vv = 0.5 * (vv + v);
      v = vv;
    }
    if (f0 < best) {
      best = f0;
      bestv = v;
    }
  }
  *f0_p = best;
  *v_p = bestv;
  return 0;
}

int ynpsQ4_01(double r, const double* org, const double* rev_vec, int ord, int nsgm,
              const double* brk, const double* cp, double period,
              const YaPrmRange* prm_range_p, double* uv, double* xyz) {
  BDG_TRACE(BDG_ID_ynpsQ4_01, "ynpsQ4_01");
  const bool has_ts = prm_range_p != nullptr && prm_range_p->ts > -1.0e20;
  const bool has_te = prm_range_p != nullptr && prm_range_p->te < 1.0e20;
  double iv[2][2];
  int niv = 1;
  if (has_ts && period > 0.0) {
    double t0 = prm_range_p->ts;
    znpcRn(prm_range_p->ts, brk[0], brk[nsgm], period, &t0);
    const double t1 = prm_range_p->te - prm_range_p->ts + t0;
    if (t1 > brk[nsgm]) {
      niv = 2;
      iv[0][0] = brk[0];
      iv[0][1] = t1 - period;
      iv[1][0] = t0;
      iv[1][1] = brk[nsgm];
    } else {
      iv[0][0] = t0;
      iv[0][1] = t1;
    }
  } else {
    iv[0][0] = has_ts ? prm_range_p->ts : brk[0];
    iv[0][1] = has_te ? prm_range_p->te : brk[nsgm];
  }
  double best = 1.0e50, bests = 0.0;
  int bestseg = 1;
  auto local = [](double t, double b0, double b1) {
    if (t <= b0) return 0.0;
    if (t < b1) return (t - b0) / (b1 - b0);
    return 1.0;
  };
  for (int i = 1; i <= nsgm; ++i) {
    for (int k = 0; k < niv; ++k) {
      const double lb = local(iv[k][0], brk[i - 1], brk[i]);
      const double ub = local(iv[k][1], brk[i - 1], brk[i]);
      if (ub > lb) {
        double f0 = 0.0, s = 0.0;
        ynpsQ4_02(r, org, rev_vec, ord, cp + 3L * (i - 1) * ord, lb, ub, &f0, &s);
        if (f0 < best) {
          best = f0;
          uv[1] = brk[i - 1] + s * (brk[i] - brk[i - 1]);
          bestseg = i;
          bests = s;
        }
      }
    }
  }
  znpcRv(bests, ord, cp + 3L * (bestseg - 1) * ord, 0, xyz);
  return 0;
}

int ynpsQ4(const double* point, const double* rev_org, const double* rev_vec,
           const YBcrv* bcrv_p, int ord, int nsgm, const double* brk, const double* cp,
           double period, const YaPrmRange* prm_range_p, int rlflag, const double* tol,
           double* uv) {
  BDG_TRACE(BDG_ID_ynpsQ4, "ynpsQ4");
  const bool snap = bdg_trc.snapping();
  uv[0] = uv[1] = 0.0;
  const double d[3] = {point[0] - rev_org[0], point[1] - rev_org[1], point[2] - rev_org[2]};
  const double h = zqDot(3, d, rev_vec);
  double org[3];
  for (int i = 0; i < 3; ++i) org[i] = rev_org[i] + h * rev_vec[i];
  const double e0[3] = {point[0] - org[0], point[1] - org[1], point[2] - org[2]};
  const double r = std::sqrt(zqDot(3, e0, e0));
  const int ncp = nsgm * ord + 1;
  double rmax = -1.0;
  int far = 0;
  for (int k = 0; k < ncp; ++k) {
    const double dp[3] = {cp[3 * k] - org[0], cp[3 * k + 1] - org[1], cp[3 * k + 2] - org[2]};
    const double z = zqDot(3, dp, rev_vec);
    const double r2 = zqDot(3, dp, dp) - z * z;
    if (r2 > rmax) {
      rmax = r2;
      far = k;
    }
  }
  double e[3] = {0.0, 0.0, 0.0}, dev = -1.0;
  if (rmax > 1.0e-10) {
    const double* pf = cp + 3 * far;
    const double dp[3] = {pf[0] - org[0], pf[1] - org[1], pf[2] - org[2]};
    const double z = zqDot(3, dp, rev_vec);
    double rad[3], len = 0.0;
    for (int i = 0; i < 3; ++i) rad[i] = dp[i] - z * rev_vec[i];
    if (zqvt04(3, rad, &len, e) != 0 || len < 1.0e-10) {
      rmax = 0.0;
    } else {
      double n[3];
      zqVecCross(rev_vec, e, n);
      const double nf = zqDot(3, n, pf);
      for (int k = 0; k < ncp; ++k) dev = std::fmax(dev, std::fabs(zqDot(3, n, cp + 3 * k) - nf));
    }
  }
  double xyz[3] = {org[0], org[1], org[2]};
  int status = 0;
  double dist = 0.0, t = 0.0;
  int ends = 0;
  if (rmax <= 1.0e-10) {
    ynpcP0(3, point, bcrv_p, prm_range_p, 1.0e50, tol, &dist, &t, xyz, &ends);
    uv[1] = t;
    uv[0] = 0.0;
    if (snap) BdgSnpLinF("uv %.17g %.17g status 1", uv[0], uv[1]);
    return 1;
  }
  if (dev >= 1.0e-6) {
    ynpsQ4_01(r, org, rev_vec, ord, nsgm, brk, cp, period, prm_range_p, uv, xyz);
  } else {
    double pntp[3], pntn[3], xp[3], xn[3], dp = 0.0, dn = 0.0, tp = 0.0, tn = 0.0;
    for (int i = 0; i < 3; ++i) {
      pntp[i] = org[i] + r * e[i];
      pntn[i] = org[i] - r * e[i];
    }
    const int sp = ynpcP0(3, pntp, bcrv_p, prm_range_p, 1.0e50, tol, &dp, &tp, xp, &ends);
    const int sn = ynpcP0(3, pntn, bcrv_p, prm_range_p, 1.0e50, tol, &dn, &tn, xn, &ends);
    const bool neg = dn < dp;
    uv[1] = neg ? tn : tp;
    for (int i = 0; i < 3; ++i) xyz[i] = neg ? xn[i] : xp[i];
    status = neg ? sn : sp;
  }
  znpsRr(rev_org, rev_vec, xyz, point, rlflag, &uv[0]);
  if (snap) BdgSnpLinF("uv %.17g %.17g status %d", uv[0], uv[1], status);
  return status;
}
