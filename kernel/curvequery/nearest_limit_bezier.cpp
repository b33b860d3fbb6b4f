// The nearest point of a non-rational Bezier-segmented curve inside a range
// and within a distance limit: per segment, the squared distance as a
// polynomial in the local parameter and its global minimum by a
// branch-and-bound search on Taylor expansions with a local descent.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/ygeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kMaxDeg = 30;
constexpr int kMaxCoef = 2 * kMaxDeg + 1;
constexpr double kSmall = 1.0e-10;
// Above this degree the power form of the squared distance (degree 2m)
// loses too many digits to be minimised directly; such segments go to the
// single-segment search, which checks itself on the Bernstein form.
constexpr int kPowerFormDeg = 10;

double Horner(int d, const double* coef, double x) {
  double v = coef[d];
  for (int k = d - 1; k >= 0; --k) v = v * x + coef[k];
  return v;
}

// Taylor coefficients of the polynomial coef (degree d) at x into c.
void Taylor(int d, const double* coef, double x, double* c) {
  for (int k = 0; k <= d; ++k) c[k] = coef[k];
  for (int j = 0; j < d; ++j) {
    for (int k = d - 1; k >= j; --k) c[k] = c[k + 1] * x + c[k];
  }
}

// Local descent from *x inside [l, u]; c holds the Taylor coefficients at
// *x on entry and at the returned *x on exit. Returns the order hint.
int Descent(int d, const double* coef, double* c, double l, double u, double* x) {
  int hint = 1;
  double vmin = c[0];
  double y = *x;
  int evals = 0;
  for (int it = 0; it < 31; ++it) {
    double z = y;
    if (c[2] > kSmall) {
      const double dy = -c[1] / (2.0 * c[2]);
      if (std::fabs(dy) < kSmall) {
        hint = 3;
        break;
      }
      z = std::fmin(std::fmax(y + dy, l), u);
    } else if (c[1] > kSmall) {
      z = l;
    } else if (c[1] < -kSmall) {
      z = u;
    } else {
      int k = 2;
      while (k <= d && std::fabs(c[k]) <= kSmall) ++k;
      if (k > d) break;  // constant distance: keep the current point
      if (k % 2 == 0) {
        if (c[k] > 0.0) {
          hint = k + 1;
          break;
        }
        z = (y - l < u - y) ? u : l;
      } else {
        z = c[k] > 0.0 ? l : u;
      }
    }
    if ((y == l && z == l) || (y == u && z == u)) break;
    if (evals < 31) {
      double dz = Horner(d, coef, z);
      ++evals;
      while (dz > vmin && std::fabs(z - y) > kSmall && evals < 31) {
        z = (z + y) * 0.5;
        dz = Horner(d, coef, z);
        ++evals;
      }
      vmin = std::fmin(vmin, dz);
    }
    Taylor(d, coef, z, c);
    const double dy = z - y;
    y = z;
    if (std::fabs(dy) < kSmall) break;
  }
  *x = y;
  return hint;
}

}  // namespace

int ynpcR4_01(double ts, double te, int nsgm, const double* brk, double period, double* ts1,
              double* te1, double* ts2, double* te2) {
  *ts2 = 1.0e50;
  *te2 = -1.0e50;
  const double b0 = brk[0], bn = brk[nsgm];
  if (period < 0.0) {
    *ts1 = std::fmax(ts, b0);
    *te1 = std::fmin(te, bn);
    return 0;
  }
  if (period <= te - ts) {
    *ts1 = b0;
    *te1 = bn;
    return 0;
  }
  if (ts < b0) {
    const double k = std::trunc((b0 - ts) / period);
    ts += period * k;
    te += period * k;
    while (ts < b0) {
      ts += period;
      te += period;
    }
  } else if (ts >= bn) {
    const double k = std::trunc((ts - b0) / period);
    ts -= period * k;
    te -= period * k;
  }
  if (te > bn) {
    *ts2 = ts;
    *te2 = bn;
    *ts1 = b0;
    *te1 = te - period;
  } else {
    *ts1 = ts;
    *te1 = te;
  }
  return 0;
}

int ynpcR4_02(const double* point, int m, const double* seg_cp, double* coef) {
  for (int k = 0; k <= 2 * m; ++k) coef[k] = 0.0;
  double dk[kMaxDeg + 1];
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k <= m; ++k) dk[k] = seg_cp[3 * k + j] - point[j];
    for (int q = 1; q <= m; ++q) {
      for (int r = m; r >= q; --r) dk[r] -= dk[r - 1];
    }
    double f = 1.0;
    for (int k = 1; k <= m; ++k) {
      f = f * (m + 1 - k) / k;
      dk[k] *= f;
    }
    for (int q = 0; q <= m; ++q) {
      coef[2 * q] += dk[q] * dk[q];
      for (int r = q + 1; r <= m; ++r) coef[q + r] += 2.0 * dk[q] * dk[r];
    }
  }
  return 0;
}

int ynpcR4_03(int m, const double* brk, const double* cp, double t, int seg, double* xyz) {
  const double s = (t - brk[seg]) / (brk[seg + 1] - brk[seg]);
  double w[kMaxDeg + 1];
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k <= m; ++k) w[k] = cp[3 * (seg * m + k) + j];
    for (int r = 1; r <= m; ++r) {
      for (int k = 0; k <= m - r; ++k) w[k] = (1.0 - s) * w[k] + s * w[k + 1];
    }
    xyz[j] = w[0];
  }
  return 0;
}

int ynpcR4_10(int d, const double* coef, double lb, double ub, double bound, double* min_p,
              double* t_p) {
  if (BdgCallerSnaps()) BdgSnpLin("enter : ynpcR4_10");
  *min_p = 1.0e50;
  double lower[33], upper[33];
  int n = 1;
  lower[0] = lb;
  upper[0] = ub;
  double lim = bound;
  double c[kMaxCoef];
  for (int iter = 0; iter < 31 && n > 0; ++iter) {
    if (n >= 10) {
      int best = -1;
      double wmin = 1.0e50;
      for (int i = 0; i < n; ++i) {
        if (upper[i] - lower[i] < wmin) {
          wmin = upper[i] - lower[i];
          best = i;
        }
      }
      if (best >= 0 && best != n - 1) {
        std::swap(lower[best], lower[n - 1]);
        std::swap(upper[best], upper[n - 1]);
      }
    }
    --n;
    const double l = lower[n], u = upper[n];
    if (u < l) continue;
    double x = (l + u) * 0.5;
    Taylor(d, coef, x, c);
    int q = 1;
    if (2.0 * lim > c[0]) {
      const int hint = Descent(d, coef, c, l, u, &x);
      // The minimum is taken from the polynomial at the returned point, so
      // that the distance reported always belongs to the point reported.
      c[0] = Horner(d, coef, x);
      if (c[0] < lim) {
        *min_p = c[0];
        *t_p = x;
        lim = c[0];
      }
      q = hint;
      for (int k = 1; k <= d; ++k) {
        if (std::fabs(c[k]) > kSmall) {
          q = 1 + k;
          break;
        }
      }
    }
    const double hl = l - x, hu = u - x;
    double sl = 0.0, su = 0.0;
    for (int k = d; k >= q; --k) {
      sl = std::fmin(0.0, sl + c[k] * std::pow(hl, k));
      su = std::fmin(0.0, su + c[k] * std::pow(hu, k));
    }
    if (sl < -kSmall && n < 33) {
      const double yl = q == 1 ? 0.95 * (c[0] - lim) / sl : 0.95 * std::fabs(c[q - 1]) / sl;
      if (yl > -1.0) {
        lower[n] = l;
        upper[n] = x - yl * hl;
        ++n;
      }
    }
    if (su < -kSmall && n < 33) {
      const double yu = q == 1 ? 0.95 * (lim - c[0]) / su : -0.95 * std::fabs(c[q - 1]) / su;
      if (yu < 1.0) {
        lower[n] = x + yu * hu;
        upper[n] = u;
        ++n;
      }
    }
  }
  if (*min_p < 0.0) *min_p = 0.0;
  if (BdgCallerSnaps()) {
    BdgSnpVal("min_p", "%E", *min_p);
    BdgSnpLin("exit  : ynpcR4_10");
  }
  return 0;
}

int ynpcR4(const double* point, int m, int nsgm, const double* brk, const double* cp, int form,
           double ts, double te, double limit, double* dist_p, double* t_p, double* xyz) {
  BDG_TRACE(65710, "ynpcR4");
  *dist_p = 1.0e50;
  // The work arrays hold degree 30 at most.
  if (m < 1 || m > kMaxDeg) {
    BdgErrSts(-50);
    return -50;
  }
  const double period = form == YPERIODIC ? brk[nsgm] - brk[0] : -1.0;
  double ts1 = 0.0, te1 = 0.0, ts2 = 0.0, te2 = 0.0;
  ynpcR4_01(ts, te, nsgm, brk, period, &ts1, &te1, &ts2, &te2);
  const double lim2 = limit * limit;
  double lim = lim2, best_d2 = 1.0e50, best_t = 0.0;
  int best = -1;
  double coef[kMaxCoef];
  for (int i = 0; i < nsgm; ++i) {
    const bool in1 = brk[i] < te1 && brk[i + 1] > ts1;
    const bool in2 = brk[i] < te2 && brk[i + 1] > ts2;
    if (!in1 && !in2) continue;
    const double* seg = cp + 3 * i * m;
    if (zkhuM0(point, m + 1, seg, lim) == 1) continue;
    const double h = brk[i + 1] - brk[i];
    auto local = [&](bool in, double rs, double re, double* lb, double* ub) {
      if (!in) {
        *lb = 1.0;
        *ub = 0.0;
        return;
      }
      *lb = brk[i] < rs ? (rs - brk[i]) / h : 0.0;
      *ub = brk[i + 1] > re ? (re - brk[i]) / h : 1.0;
    };
    double lb1 = 0.0, ub1 = 0.0, lb2 = 0.0, ub2 = 0.0;
    local(in1, ts1, te1, &lb1, &ub1);
    local(in2, ts2, te2, &lb2, &ub2);
    if (m <= kPowerFormDeg) ynpcR4_02(point, m, seg, coef);
    const double lbs[2] = {lb1, lb2}, ubs[2] = {ub1, ub2};
    for (int r = 0; r < 2; ++r) {
      if (!(ubs[r] >= lbs[r])) continue;
      double mn = 0.0, u = 0.0;
      if (m > kPowerFormDeg) {
        ynpcR14(3, point, m, seg, lbs[r], ubs[r], lim, &mn, &u);
      } else {
        ynpcR4_10(2 * m, coef, lbs[r], ubs[r], lim, &mn, &u);
        // The power-form search keeps 30 intervals and can pass a nearer
        // minimum by; the single-segment search checks below what it found.
        double mc = 0.0, uc = 0.0;
        ynpcR14(3, point, m, seg, lbs[r], ubs[r], mn < lim ? mn : lim, &mc, &uc);
        if (mc < 1.0e50 && mc < mn) {
          mn = mc;
          u = uc;
        }
      }
      if (mn < 1.0e50) {
        // The value compared is the squared distance of the point itself,
        // not the polynomial's value, so that the distance reported always
        // belongs to the point reported.
        double q[3];
        ynpcR4_03(m, brk, cp, brk[i] + h * u, i, q);
        mn = (q[0] - point[0]) * (q[0] - point[0]) + (q[1] - point[1]) * (q[1] - point[1]) +
             (q[2] - point[2]) * (q[2] - point[2]);
      }
      if (mn < lim) {
        best_t = brk[i] + h * u;
        best = i;
        best_d2 = mn;
        lim = mn;
      }
    }
  }
  if (best < 0 || best_d2 > lim2) {
    *dist_p = 1.0e50;
    return 1;
  }
  ynpcR4_03(m, brk, cp, best_t, best, xyz);
  *t_p = best_t;
  *dist_p = std::sqrt(best_d2);
  if (BdgCallerSnaps()) BdgSnpVal("dist_p", "%E", *dist_p);
  return 0;
}
