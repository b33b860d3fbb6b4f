// The nearest point of one non-rational Bezier segment: the squared
// distance along the segment is a polynomial in the local parameter; its
// least value below a limit is found by branch-and-bound over
// sub-intervals with a Newton refinement in each.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/curvequery/nearest_internal.h"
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

// Value, first and second derivative of the segment of control vectors q
// at s, by de Casteljau (stable also where the power form is not).
void BezVal(int dim, int ord, const double (*q)[3], double s, double* c, double* d1,
            double* d2) {
  double b[kMaxOrd + 1][3];
  for (int i = 0; i <= ord; ++i)
    for (int j = 0; j < dim; ++j) b[i][j] = q[i][j];
  for (int j = 0; j < dim; ++j) {
    d1[j] = 0.0;
    d2[j] = 0.0;
  }
  for (int r = 1; r <= ord; ++r) {
    const int top = ord - r;  // points left after this level: top + 1
    if (top == 1) {
      for (int j = 0; j < dim; ++j) d2[j] = ord * (ord - 1) * (b[2][j] - 2.0 * b[1][j] + b[0][j]);
    }
    if (top == 0) {
      for (int j = 0; j < dim; ++j) d1[j] = ord * (b[1][j] - b[0][j]);
    }
    for (int i = 0; i <= top; ++i)
      for (int j = 0; j < dim; ++j) b[i][j] = (1.0 - s) * b[i][j] + s * b[i + 1][j];
  }
  for (int j = 0; j < dim; ++j) c[j] = b[0][j];
}

double Sq(int dim, const double* v) {
  double s = 0.0;
  for (int j = 0; j < dim; ++j) s += v[j] * v[j];
  return s;
}

// The power form loses digits for high degrees: the squared distance is
// taken again from the segment itself at the parameter found, and a few
// Newton steps on the segment polish the parameter inside lb..ub.
void Polish(int dim, int ord, const double (*q)[3], double lb, double ub, double* dist_p,
            double* t_p) {
  double c[3], d1[3], d2[3];
  double s = *t_p;
  BezVal(dim, ord, q, s, c, d1, d2);
  double best = Sq(dim, c);
  for (int it = 0; it < 8; ++it) {
    double g = 0.0, gd = 0.0;
    for (int j = 0; j < dim; ++j) {
      g += c[j] * d1[j];
      gd += d1[j] * d1[j] + c[j] * d2[j];
    }
    if (!(gd > 0.0)) break;
    double sn = s - g / gd;
    if (sn < lb) sn = lb;
    if (sn > ub) sn = ub;
    if (sn == s) break;
    double cn[3], e1[3], e2[3];
    BezVal(dim, ord, q, sn, cn, e1, e2);
    const double dn = Sq(dim, cn);
    if (!(dn < best)) break;
    best = dn;
    s = sn;
    for (int j = 0; j < dim; ++j) {
      c[j] = cn[j];
      d1[j] = e1[j];
      d2[j] = e2[j];
    }
  }
  *t_p = s;
  *dist_p = best;
}

// The power-form search keeps at most 30 intervals and, above degree 10,
// loses too many digits for its interval bounds: beside a nearer minimum it
// can settle on a farther one (a quartic span shows it). Every search of
// degree 2 or more is checked by a branch-and-bound on the Bernstein form,
// whose coefficients bound the polynomial from below on each sub-interval.
constexpr int kPowerFormSafeOrd = 1;
constexpr int kBernMax = 2 * kMaxOrd + 1;

struct BernNode {
  double lo, hi;
  double b[kBernMax];
};

// Splits the Bernstein coefficients b (degree n) at the middle.
void SplitHalf(int n, const double* b, double* left, double* right) {
  double w[kBernMax];
  for (int i = 0; i <= n; ++i) w[i] = b[i];
  for (int r = 0; r <= n; ++r) {
    left[r] = w[0];
    right[n - r] = w[n - r];
    for (int i = 0; i < n - r; ++i) w[i] = 0.5 * (w[i] + w[i + 1]);
  }
}

// Restricts the Bernstein coefficients to the sub-interval lb..ub of 0..1.
void Restrict(int n, double* b, double lb, double ub) {
  double w[kBernMax];
  // Right part from lb: de Casteljau at lb, keep the right polygon.
  for (int i = 0; i <= n; ++i) w[i] = b[i];
  for (int r = 0; r <= n; ++r) {
    b[n - r] = w[n - r];
    for (int i = 0; i < n - r; ++i) w[i] = (1.0 - lb) * w[i] + lb * w[i + 1];
  }
  if (lb >= 1.0) return;
  const double s = (ub - lb) / (1.0 - lb);
  // Left part up to s: keep the left polygon.
  for (int i = 0; i <= n; ++i) w[i] = b[i];
  for (int r = 0; r <= n; ++r) {
    b[r] = w[0];
    for (int i = 0; i < n - r; ++i) w[i] = (1.0 - s) * w[i] + s * w[i + 1];
  }
}

// Global minimum on lb..ub by Bernstein bounds, starting from the bound
// *best at *t (1e50 when none); improves both where it finds better.
void BernsteinSearch(int dim, int ord, const double (*q)[3], double lb, double ub, double* best,
                     double* t) {
  const int n = 2 * ord;
  double binom[kMaxOrd + 1], binom2[kBernMax];
  binom[0] = 1.0;
  for (int k = 1; k <= ord; ++k) binom[k] = binom[k - 1] * (ord - k + 1) / k;
  binom2[0] = 1.0;
  for (int k = 1; k <= n; ++k) binom2[k] = binom2[k - 1] * (n - k + 1) / k;
  BernNode stack[64];
  int top = 0;
  BernNode& root = stack[top++];
  root.lo = lb;
  root.hi = ub;
  for (int k = 0; k <= n; ++k) root.b[k] = 0.0;
  for (int i = 0; i <= ord; ++i)
    for (int k = 0; k <= ord; ++k) {
      double dot = 0.0;
      for (int j = 0; j < dim; ++j) dot += q[i][j] * q[k][j];
      root.b[i + k] += dot * binom[i] * binom[k] / binom2[i + k];
    }
  Restrict(n, root.b, lb, ub);
  // Whether the parameter handed in is a point at rest (a settled Newton
  // minimum): a convex node that holds it has no other minimum.
  const double t_in = *t, best_in = *best;
  bool t_rest = false;
  auto at_rest = [&](double s) {
    double c[3], d1[3], d2[3];
    BezVal(dim, ord, q, s, c, d1, d2);
    double g = 0.0;
    for (int j = 0; j < dim; ++j) g += c[j] * d1[j];
    return std::fabs(g) <= 1e-9 * std::sqrt(Sq(dim, c) * Sq(dim, d1)) + 1e-300;
  };
  if (best_in < 1e50 && t_in > lb && t_in < ub) t_rest = at_rest(t_in);
  BernNode node;
  for (int iter = 0; iter < 4000 && top > 0; ++iter) {
    const BernNode& from = stack[--top];
    node.lo = from.lo;
    node.hi = from.hi;
    for (int k = 0; k <= n; ++k) node.b[k] = from.b[k];
    double mn = node.b[0], mx = node.b[0];
    for (int k = 1; k <= n; ++k) {
      mn = node.b[k] < mn ? node.b[k] : mn;
      mx = node.b[k] > mx ? node.b[k] : mx;
    }
    const double slack = 1e-12 * (1.0 + std::fabs(*best));
    if (mn >= *best - slack) continue;
    // Ends of the interval are exact values.
    if (node.b[0] < *best) {
      *best = node.b[0];
      *t = node.lo;
    }
    if (node.b[n] < *best) {
      *best = node.b[n];
      *t = node.hi;
    }
    // A convex node (no negative second difference of its coefficients)
    // holds one minimum: at an end, taken above, or where Newton from its
    // middle comes to rest inside it (else the node is split as any other).
    bool convex = true;
    for (int k = 1; k < n && convex; ++k)
      convex = node.b[k + 1] - 2.0 * node.b[k] + node.b[k - 1] >= 0.0;
    if (convex) {
      if (node.b[1] >= node.b[0] || node.b[n] <= node.b[n - 1]) continue;
      if (t_rest && t_in >= node.lo && t_in <= node.hi) continue;
      double d = 0.0, s = 0.5 * (node.lo + node.hi);
      Polish(dim, ord, q, lb, ub, &d, &s);
      if (at_rest(s) && s >= node.lo && s <= node.hi) {
        if (d < *best) {
          *best = d;
          *t = s;
        }
        continue;
      }
    }
    if (node.hi - node.lo < 1e-6 || mx - mn < slack || top >= 62) {
      double d = 0.0, s = 0.5 * (node.lo + node.hi);
      Polish(dim, ord, q, lb, ub, &d, &s);
      if (d < *best) {
        *best = d;
        *t = s;
      }
      continue;
    }
    const double mid = 0.5 * (node.lo + node.hi);
    BernNode& l = stack[top++];
    BernNode& r = stack[top++];
    SplitHalf(n, node.b, l.b, r.b);
    l.lo = node.lo;
    l.hi = mid;
    r.lo = mid;
    r.hi = node.hi;
    // The half with the smaller bound goes on top.
    double ml = l.b[0], mr = r.b[0];
    for (int k = 1; k <= n; ++k) {
      ml = l.b[k] < ml ? l.b[k] : ml;
      mr = r.b[k] < mr ? r.b[k] : mr;
    }
    if (ml < mr) {
      std::swap(l.lo, r.lo);
      std::swap(l.hi, r.hi);
      for (int k = 0; k <= n; ++k) std::swap(l.b[k], r.b[k]);
    }
  }
  // A better point found is polished once more from where it lies.
  if (*best == best_in && *t == t_in) return;
  double d = 0.0, s = *t;
  Polish(dim, ord, q, lb, ub, &d, &s);
  if (d < *best) {
    *best = d;
    *t = s;
  }
}

}  // namespace

int ynpcR14(int dim, const double* point, int ord, const double* cp, double lb, double ub,
            double limit, double* dist_p, double* t_p) {
  BDG_TRACE(BDG_ID_ynpcR14, "ynpcR14");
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
  if (*dist_p < 1e50) Polish(dim, ord, q, lb, ub, dist_p, t_p);
  if (ord > kPowerFormSafeOrd) {
    double best = *dist_p < 1e50 ? *dist_p : limit;
    double t = *dist_p < 1e50 ? *t_p : lb;
    BernsteinSearch(dim, ord, q, lb, ub, &best, &t);
    if (best < limit && (best < *dist_p || *dist_p >= 1e50)) {
      *dist_p = best;
      *t_p = t;
    }
  }
  if (*dist_p >= limit) *dist_p = 1e50;
  if (*dist_p < 0.0) *dist_p = 0.0;
  return 0;
}
