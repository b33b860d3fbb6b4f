// Nearest point on a Bezier-segmented curve below a bound on the squared
// distance: segments are visited nearest-break first, each searched as the
// polynomial squared distance by a bounded branch-and-bound over intervals
// with a local descent.
#include <cmath>

#include "kernel/base/ygeom.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr double kNone = 1e50;
constexpr int kMaxOrd = 34;           // room of the segment work arrays
constexpr int kMaxCoef = 2 * kMaxOrd + 2;
constexpr int kMaxCand = 6;

double Local(double r, double lb, double ub) {
  if (r <= lb) return 0.0;
  if (r >= ub) return 1.0;
  return (r - lb) / (ub - lb);
}

}  // namespace

int ynpcR34_01(int dim, const double* rcp, int n, double limit) {
  int nn = 0;
  double dd = kNone * kNone;
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = 0; k < dim; ++k) s += rcp[3 * i + k] * rcp[3 * i + k];
    if (s < dd) {
      dd = s;
      nn = i;
    }
  }
  double d1 = 0.0;
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = 0; k < dim; ++k) s += rcp[3 * i + k] * rcp[3 * nn + k];
    if (i == 0 || s < d1) d1 = s;
  }
  if (d1 > 0.0 && d1 * d1 > dd * limit) return 1;
  double sum[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < dim; ++k) sum[k] += rcp[3 * i + k];
  double rr = 0.0;
  for (int k = 0; k < dim; ++k) rr += sum[k] * sum[k];
  double d2 = 0.0;
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int k = 0; k < dim; ++k) s += rcp[3 * i + k] * sum[k];
    if (i == 0 || s < d2) d2 = s;
  }
  if (d2 > 0.0 && d2 * d2 > rr * limit) return 1;
  return 0;
}

int ynpcR34_02(int dim, int m, const double* rcp, double* coef) {
  for (int k = 0; k <= 2 * m; ++k) coef[k] = 0.0;
  for (int k = 0; k < dim; ++k) {
    double diff[kMaxOrd + 1], b[kMaxOrd + 1];
    for (int i = 0; i <= m; ++i) diff[i] = rcp[3 * i + k];
    double binom = 1.0;
    for (int s = 0; s <= m; ++s) {
      b[s] = binom * diff[0];
      for (int i = 0; i < m - s; ++i) diff[i] = diff[i + 1] - diff[i];
      binom = binom * (m - s) / (s + 1);
    }
    for (int i = 0; i <= m; ++i)
      for (int j = 0; j <= m; ++j) coef[i + j] += b[i] * b[j];
  }
  return 0;
}

int ynpcR34_05(int num, double* lo, double* hi) {
  int k = 0;
  for (int i = 1; i < num; ++i)
    if (hi[i] - lo[i] < hi[k] - lo[k]) k = i;
  const double l = lo[k], h = hi[k];
  lo[k] = lo[num - 1];
  hi[k] = hi[num - 1];
  lo[num - 1] = l;
  hi[num - 1] = h;
  return 0;
}

int ynpcR34_04(int n, const double* coef, double* c, double lo, double hi, double* x,
               int* m_p) {
  double y = *x;
  *m_p = 1;
  double vmin = c[0];
  for (int it = 0; it < 100; ++it) {
    double z = y;
    if (c[2] > 1e-10) {
      const double dy = -0.5 * c[1] / c[2];
      if (std::fabs(dy) < 1e-10) {
        *m_p = 3;
        break;
      }
      z = y + dy;
      if (z < lo) z = lo;
      if (z > hi) z = hi;
    } else if (c[1] > 1e-10) {
      z = lo;
    } else if (c[1] < -1e-10) {
      z = hi;
    } else {
      int t = 2;
      while (t <= n && !(std::fabs(c[t]) > 1e-10)) ++t;
      if (t > n) break;  // no significant coefficient: a collapsed segment
      if (t % 2 == 0) {
        if (c[t] > 0.0) {
          *m_p = t + 1;
          break;
        }
        z = (y - lo >= hi - y) ? lo : hi;
      } else {
        z = c[t] > 0.0 ? lo : hi;
      }
    }
    if ((y == lo && z == lo) || (y == hi && z == hi)) break;
    for (int tr = 0; tr < 10; ++tr) {
      c[n] = coef[n];
      for (int r = n - 1; r >= 0; --r) c[r] = z * c[r + 1] + coef[r];
      if (c[0] > vmin && std::fabs(z - y) > 1e-10) {
        z = (z + y) * 0.5;
        continue;
      }
      if (c[0] < vmin) vmin = c[0];
      for (int i = 1; i < n; ++i)
        for (int r = n - 1; r >= i; --r) c[r] = c[r + 1] * z + c[r];
      break;
    }
    const double dy = z - y;
    y = z;
    if (std::fabs(dy) < 1e-10) break;
  }
  *x = y;
  return 0;
}

int ynpcR34_03(int n, const double* coef, double lb, double ub, double limit, double* min_p,
               double* t_p) {
  double lo[33], hi[33];
  int cnt = 0;
  double mn = kNone, lim = limit;
  const double mid = (lb + ub) * 0.5;
  lo[cnt] = lb;
  hi[cnt++] = mid;
  lo[cnt] = mid;
  hi[cnt++] = ub;
  for (int pass = 0; pass < 30 && cnt > 0; ++pass) {
    if (cnt >= 10) ynpcR34_05(cnt, lo, hi);
    --cnt;
    const double l = lo[cnt], h = hi[cnt];
    if (h < l) continue;
    double x = (l + h) * 0.5;
    double c[kMaxCoef];
    for (int k = 0; k <= n; ++k) c[k] = coef[k];
    for (int i = 0; i < n; ++i)
      for (int r = n - 1; r >= i; --r) c[r] = c[r + 1] * x + c[r];
    int o = 1;
    if (c[0] < 2.0 * lim) {
      int mm = 1;
      ynpcR34_04(n, coef, c, l, h, &x, &mm);
      if (c[0] < lim) {
        mn = c[0];
        lim = c[0];
        *t_p = x;
      }
      int k = 1;
      while (k <= n && !(std::fabs(c[k]) > 1e-10)) ++k;
      o = k <= n ? k + 1 : mm;
    }
    const double dl = l - x, du = h - x;
    double sl = 0.0, su = 0.0;
    for (int v = n; v >= o; --v) {
      sl = std::fmin(sl + c[v] * std::pow(dl, v), 0.0);
      su = std::fmin(su + c[v] * std::pow(du, v), 0.0);
    }
    if (sl < -1e-10 && cnt < 33) {
      // The leading term is taken with its power of the half-width, as the
      // sums are: a bare coefficient can drop a half that holds the minimum.
      const double yl = o == 1 ? (c[0] - lim) * 0.95 / sl
                               : std::fabs(c[o - 1] * std::pow(dl, o - 1)) * 0.95 / sl;
      if (yl > -1.0) {
        lo[cnt] = l;
        hi[cnt++] = x - yl * dl;
      }
    }
    if (su < -1e-10 && cnt < 33) {
      const double yu = o == 1 ? (lim - c[0]) * 0.95 / su
                               : -0.95 * std::fabs(c[o - 1] * std::pow(du, o - 1)) / su;
      if (yu < 1.0) {
        lo[cnt] = x + yu * du;
        hi[cnt++] = h;
      }
    }
  }
  *min_p = mn < 0.0 ? 0.0 : mn;
  return 0;
}

int ynpcR34(int dim, const double* point, int ord, const double* cp, double lb, double ub,
            double limit, double* dist_p, double* t_p) {
  *dist_p = kNone;
  if (ord < 1 || ord > kMaxOrd) return 0;
  double rcp[3 * (kMaxOrd + 1)];
  for (int i = 0; i <= ord; ++i)
    for (int k = 0; k < 3; ++k) rcp[3 * i + k] = k < dim ? cp[3 * i + k] - point[k] : 0.0;
  if (ynpcR34_01(dim, rcp, ord + 1, limit) == 1) {
    *t_p = lb;
    return 0;
  }
  double coef[kMaxCoef];
  ynpcR34_02(dim, ord, rcp, coef);
  double mn = kNone;
  ynpcR34_03(2 * ord, coef, lb, ub, limit, &mn, t_p);
  *dist_p = mn;
  return 0;
}

int ynpcQ2_01(int dim, const double* point, int m, const double* brk, const double* cp, int sgm,
              double ts1, double te1, double ts2, double te2, double limit, int ncand,
              const int* cand, double* dist_p, int* sgm_p, double* t_p) {
  *dist_p = kNone;
  for (int i = 0; i < ncand; ++i)
    if (sgm == cand[i] || sgm == cand[i] + 1) return 0;
  const double lb = brk[sgm - 1], ub = brk[sgm];
  const double* scp = &cp[3 * m * (sgm - 1)];
  double b = limit;
  const double r[2][2] = {{ts1, te1}, {ts2, te2}};
  for (int k = 0; k < 2; ++k) {
    const double l = Local(r[k][0], lb, ub), u = Local(r[k][1], lb, ub);
    if (!(u > l)) continue;
    double d = kNone, s = 0.0;
    ynpcR34(dim, point, m, scp, l, u, b, &d, &s);
    if (d < b) {
      *dist_p = d;
      b = d;
      *sgm_p = sgm;
      *t_p = (1.0 - s) * lb + s * ub;
    }
  }
  return 0;
}

int ynpcQ2(int dim, const double* point, int m, int nsgm, const double* brk, const double* cp,
           double period, double ts, double te, double limit, double* dist_p, double* t_p,
           double* xyz) {
  *dist_p = kNone;
  if (m < 1 || m > kMaxOrd) return -50;
  double ts1 = ts, te1 = te, ts2 = kNone, te2 = -kNone;
  if (period > 0.0) {
    double t0 = ts;
    znpcRn(ts, brk[0], brk[nsgm], period, &t0);
    const double t1 = te + t0 - ts;
    if (t1 <= brk[nsgm]) {
      ts1 = t0;
      te1 = t1;
    } else {
      ts1 = brk[0];
      te1 = t1 - period;
      ts2 = t0;
      te2 = brk[nsgm];
    }
  }
  // Breaks within a range, nearest control point first (ties keep order).
  int cand[kMaxCand + 1], ncand = 0;
  double cd[kMaxCand + 1];
  for (int k = 0; k <= nsgm; ++k) {
    const double bk = brk[k];
    if (!((ts1 <= bk && bk <= te1) || (ts2 <= bk && bk <= te2))) continue;
    const double d = zqDist2(dim, &cp[3 * m * k], point);
    int pos = ncand;
    while (pos > 0 && cd[pos - 1] > d) {
      cand[pos] = cand[pos - 1];
      cd[pos] = cd[pos - 1];
      --pos;
    }
    cand[pos] = k;
    cd[pos] = d;
    if (ncand < kMaxCand) ++ncand;
  }
  double b = limit;
  int seg = 0;
  auto visit = [&](int s, int nc) {
    double d = kNone;
    ynpcQ2_01(dim, point, m, brk, cp, s, ts1, te1, ts2, te2, b, nc, cand, &d, &seg, t_p);
    if (d < b) {
      *dist_p = d;
      b = d;
    }
  };
  for (int h = 0; h < ncand; ++h) {
    const int k = cand[h];
    if (k > 0) visit(k, h);
    if (k < nsgm) visit(k + 1, h);
  }
  for (int s = 1; s <= nsgm; ++s) visit(s, ncand);
  if (*dist_p < kNone) {
    if (m <= 3) {
      ynpcR91(3, m, brk, cp, seg, *t_p, xyz);
    } else {
      zsBezCrvVal3(3, m, nsgm, cp, brk, period > 0.0 ? 1 : 0, 0, *t_p, -1, xyz);
      // The squared distance of the point returned, as for every degree.
      *dist_p = zqDist2(dim, xyz, point);
    }
  }
  return 0;
}
