// The nearest point of one non-rational Bezier segment: the squared
// distance along the segment is a polynomial in the local parameter; its
// least value below a limit is found by branch-and-bound over
// sub-intervals with a Newton refinement in each.
#include <cmath>

#include "base/bdg.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kMaxOrd = 30;
constexpr int kMaxCoef = 2 * kMaxOrd + 1;

// 1 when the control polygon lies wholly beyond a plane at a squared
// distance above limit, seen along the nearest control vector or along the
// sum of the control vectors.
int PreTest(int dim, const double (*q)[3], int npnt, double limit) {
  const int nd = dim == 2 ? 2 : 3;
  double dd = 1e300;
  int p = 0;
  double sum[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < npnt; ++i) {
    double d = 0.0;
    for (int j = 0; j < nd; ++j) {
      d += q[i][j] * q[i][j];
      sum[j] += q[i][j];
    }
    if (d < dd) {
      dd = d;
      p = i;
    }
  }
  double d1 = 1e300, d2 = 1e300, ss = 0.0;
  for (int j = 0; j < nd; ++j) ss += sum[j] * sum[j];
  for (int i = 0; i < npnt; ++i) {
    double a = 0.0, b = 0.0;
    for (int j = 0; j < nd; ++j) {
      a += q[i][j] * q[p][j];
      b += q[i][j] * sum[j];
    }
    if (a < d1) d1 = a;
    if (b < d2) d2 = b;
  }
  if (d1 > 0.0 && d1 * d1 > dd * limit) return 1;
  if (d2 > 0.0 && d2 * d2 > limit * ss) return 1;
  return 0;
}

// The 2 ord + 1 power-form coefficients of the squared distance.
void Coefficients(int dim, int ord, const double (*q)[3], double* c) {
  for (int k = 0; k <= 2 * ord; ++k) c[k] = 0.0;
  double b[kMaxOrd + 1];
  for (int j = 0; j < dim; ++j) {
    for (int k = 0; k <= ord; ++k) b[k] = q[k][j];
    for (int s = 1; s <= ord; ++s)
      for (int k = ord; k >= s; --k) b[k] -= b[k - 1];
    double cb = 1.0;
    for (int k = 1; k <= ord; ++k) {
      cb = cb * (ord - k + 1) / k;
      b[k] *= cb;
    }
    for (int g = 0; g <= ord; ++g) {
      c[2 * g] += b[g] * b[g];
      for (int h = g + 1; h <= ord; ++h) c[g + h] += 2.0 * b[g] * b[h];
    }
  }
}

// aa = Taylor coefficients of the degree-n polynomial c at x.
void Taylor(int n, const double* c, double x, double* aa) {
  for (int k = 0; k <= n; ++k) aa[k] = c[k];
  for (int r = 0; r < n; ++r)
    for (int k = n - 1; k >= r; --k) aa[k] += aa[k + 1] * x;
}

double Horner(int n, const double* c, double x) {
  double v = c[n];
  for (int k = n - 1; k >= 0; --k) v = v * x + c[k];
  return v;
}

// Newton refinement inside L..U from *y; aa is left as the Taylor
// coefficients at the returned *y (so its constant is the value there).
void Refine(int n, const double* c, double* aa, double L, double U, double* y, int* m,
            bool trace) {
  double vmin = aa[0];
  *m = 1;
  for (int pass = 0;; ++pass) {
    if (pass >= 50) {
      if (trace) BdgSnpLinF("ynpcR14_04 maxloop over1 %d", pass);
      break;
    }
    double z = *y;
    if (aa[2] > 1e-10) {
      const double dy = -aa[1] * 0.5 / aa[2];
      if (std::fabs(dy) < 1e-10) {
        *m = 3;
        break;
      }
      z = *y + dy;
      if (z < L) z = L;
      if (z > U) z = U;
    } else if (aa[1] > 1e-10) {
      z = L;
    } else if (aa[1] < -1e-10) {
      z = U;
    } else {
      int e = 0;
      for (int k = 2; k <= n; ++k)
        if (std::fabs(aa[k]) > 1e-10) {
          e = k;
          break;
        }
      if (e == 0) break;  // a segment collapsed to a point: stay
      if (e % 2 == 0) {
        if (aa[e] > 0.0) {
          *m = e + 1;
          break;
        }
        z = (*y - L >= U - *y) ? L : U;
      } else {
        z = aa[e] > 0.0 ? L : U;
      }
    }
    if ((*y == L && z == L) || (*y == U && z == U)) break;
    double pz = Horner(n, c, z);
    int tries = 0;
    while (pz > vmin && std::fabs(z - *y) > 1e-10 && tries < 50) {
      z = (z + *y) / 2.0;
      pz = Horner(n, c, z);
      ++tries;
    }
    if (tries >= 50 && trace) BdgSnpLin("ynpcR14_04 maxloop2 ");
    if (pz < vmin) vmin = pz;
    const double move = std::fabs(z - *y);
    *y = z;
    Taylor(n, c, *y, aa);
    if (move < 1e-10) break;
  }
}

// Moves the narrowest pending interval to the top of the stack.
void Narrowest(int count, double* lower, double* upper) {
  int best = count - 1;
  double w = upper[best] - lower[best];
  for (int i = 0; i < count; ++i) {
    if (upper[i] - lower[i] < w) {
      w = upper[i] - lower[i];
      best = i;
    }
  }
  if (best != count - 1) {
    double t = lower[best];
    lower[best] = lower[count - 1];
    lower[count - 1] = t;
    t = upper[best];
    upper[best] = upper[count - 1];
    upper[count - 1] = t;
  }
}

double IPow(double h, int k) {
  double v = 1.0;
  for (int i = 0; i < k; ++i) v *= h;
  return v;
}

// Least value of the degree-n polynomial c on lb..ub below limit.
void Minimum(int n, const double* c, double lb, double ub, double limit, double* dist_p,
             double* t_p, bool trace) {
  *dist_p = 1e50;
  double lim = limit;
  double lower[33], upper[33];
  int count = 1;
  lower[0] = lb;
  upper[0] = ub;
  double aa[kMaxCoef];
  for (int iter = 0; iter < 30 && count > 0; ++iter) {
    if (count >= 10) Narrowest(count, lower, upper);
    --count;
    const double L = lower[count], U = upper[count];
    if (U < L) continue;
    double x = (L + U) / 2.0;
    Taylor(n, c, x, aa);
    int m = 1;
    if (aa[0] < 2.0 * lim) {
      int mr = 1;
      Refine(n, c, aa, L, U, &x, &mr, trace);
      if (aa[0] < lim) {
        *t_p = x;
        lim = aa[0];
        *dist_p = lim;
      }
      m = mr;
      for (int k = 1; k <= n; ++k)
        if (std::fabs(aa[k]) > 1e-10) {
          m = k + 1;
          break;
        }
    }
    const double hl = L - x, hu = U - x;
    double sl = 0.0, su = 0.0;
    for (int k = n; k >= m; --k) {
      sl = std::fmin(0.0, sl + aa[k] * IPow(hl, k));
      su = std::fmin(0.0, su + aa[k] * IPow(hu, k));
    }
    if (sl < -1e-10 && count < 31) {
      const double yl = m == 1 ? (aa[0] - lim) * 0.95 / sl
                               : std::fabs(aa[m - 1] * IPow(hl, m - 1)) * 0.95 / sl;
      if (yl > -1.0) {
        lower[count] = L;
        upper[count] = x - yl * hl;
        ++count;
      }
    }
    if (su < -1e-10 && count < 31) {
      const double yu = m == 1 ? (lim - aa[0]) * 0.95 / su
                               : -0.95 * std::fabs(aa[m - 1] * IPow(hu, m - 1)) / su;
      if (yu < 1.0) {
        lower[count] = x + yu * hu;
        upper[count] = U;
        ++count;
      }
    }
  }
  if (*dist_p < 0.0) *dist_p = 0.0;
}

}  // namespace

int ynpcR14(int dim, const double* point, int ord, const double* cp, double lb, double ub,
            double limit, double* dist_p, double* t_p) {
  BDG_TRACE(0, "ynpcR14");
  double q[kMaxOrd + 1][3] = {};
  for (int i = 0; i <= ord; ++i)
    for (int j = 0; j < dim; ++j) q[i][j] = cp[3 * i + j] - point[j];
  *dist_p = 1e50;
  if (PreTest(dim, q, ord + 1, limit) == 1) {
    *t_p = lb;
    return 0;
  }
  double c[kMaxCoef];
  Coefficients(dim, ord, q, c);
  Minimum(2 * ord, c, lb, ub, limit, dist_p, t_p, bdg_trc.snapping());
  return 0;
}
