// Roots in [0, 1] of scalar Bezier functions of degree 1 to 3: closed forms
// where a control value is zero, the sign pattern of the control values to
// count the roots, the extremes of a cubic to separate them, and a
// safeguarded Newton iteration on each bracket.
#include <cmath>

#include "base/bdg.h"
#include "kernel/intersect/intersect_internal.h"

namespace {

constexpr double kStepTol = 1.0e-10;
// Iteration caps that keep the loops finite when floating-point steps stall.
constexpr int kBracketIter = 50;
constexpr int kHalvings = 60;
constexpr int kQuadNewtonIter = 100;

bool SameSign(double a, double b) { return (a > 0.0 && b > 0.0) || (a < 0.0 && b < 0.0); }
bool Opposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

void SnapRoots(const char* label, int ns, const double* roots) {
  if (!yxccSnapping()) return;
  BdgSnpVal("n_p", "%d", ns);
  if (ns > 0) Bdgsnp(label, "%E", roots, ns, ns);
}

// Extremes of the cubic in [0, 1], ascending; returns their count.
int CubicExtremes(const double c[4], double ext[2]) {
  const double d1 = c[1] - c[0];
  const double d2 = c[2] - c[1];
  const double a[3] = {d1, 2.0 * (d2 - d1), (c[3] - c[0]) - 3.0 * d2};
  const double det = 4.0 * (d2 * d2 - (c[3] - c[2]) * d1);
  if (det < 0.0) return 0;
  double x[2];
  int n = 0;
  yxccR14_02(a, det, &n, x);
  // An extreme outside the interval does not separate roots inside it.
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (x[i] >= 0.0 && x[i] <= 1.0) ext[k++] = x[i];
  }
  if (yxccSnapping()) {
    BdgSnpVal("det", "%E", det);
    BdgSnpVal("nb", "%d", k);
  }
  return k;
}

// Bisection fallback of the quadratic: f(0) and f(1) have opposite signs.
double QuadBisect(const double c[3]) {
  auto f = [&](double t) {
    const double s = 1.0 - t;
    return c[0] * s * s + 2.0 * c[1] * s * t + c[2] * t * t;
  };
  double lo = 0.0, hi = 1.0, flo = c[0];
  for (int i = 0; i < 200 && hi - lo > 1.0e-16; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double fm = f(mid);
    if (fm == 0.0) return mid;
    if (SameSign(fm, flo)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// Appends the roots of the quadratic factor a (discriminant det) of a cubic
// with a zero end value: a double root only strictly inside (0, 1); simple
// roots all, or with strict only those strictly inside.
void AppendQuadRoots(const double a[3], double det, bool strict, int* ns, double roots[]) {
  if (det == 0.0) {
    if (a[2] != 0.0) {
      const double r = -0.5 * a[1] / a[2];
      if (r > 0.0 && r < 1.0) roots[(*ns)++] = r;
    }
  } else if (det > 0.0) {
    double x[2];
    int n = 0;
    yxccR14_02(a, det, &n, x);
    for (int i = 0; i < n; ++i) {
      if (!strict || (x[i] > 0.0 && x[i] < 1.0)) roots[(*ns)++] = x[i];
    }
  }
}

}  // namespace

int yxccR14_10(const double c[2], int* ns, double roots[]) {
  if (c[0] == c[1]) {
    // The segment lies on the line (both values 0): report both ends, as the
    // higher degrees do; equal non-zero values have no root.
    if (c[0] == 0.0) {
      *ns = 2;
      roots[0] = 0.0;
      roots[1] = 1.0;
    } else {
      *ns = 0;
    }
  } else {
    *ns = 1;
    roots[0] = c[0] / (c[0] - c[1]);
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_20(const double c[3], int* ns, double roots[]) {
  const double d0 = c[1] - c[0];
  const double d2 = (c[2] - c[1]) - d0;
  if (c[0] == 0.0) {
    roots[0] = 0.0;
    if (c[2] == 0.0) {
      *ns = 2;
      roots[1] = 1.0;
    } else if (SameSign(c[1], c[2])) {
      *ns = 1;
    } else {
      *ns = 2;
      roots[1] = c[1] / (c[1] - c[2] / 2.0);
    }
  } else if (c[2] == 0.0) {
    if (SameSign(c[1], c[0])) {
      *ns = 1;
      roots[0] = 1.0;
    } else {
      *ns = 2;
      roots[0] = c[0] / (c[0] - 2.0 * c[1]);
      roots[1] = 1.0;
    }
  } else if (SameSign(c[0], c[2])) {
    const double disc = c[1] * c[1] - c[2] * c[0];
    if (yxccSnapping()) BdgSnpVal("det", "%E", disc);
    if (disc < 0.0) {
      *ns = 0;
    } else if (disc == 0.0) {
      *ns = 1;
      roots[0] = -d0 / d2;
    } else {
      const double r = std::sqrt(disc);
      double x1 = (-d0 - r) / d2, x2 = (-d0 + r) / d2;
      if (d2 <= 0.0) {
        const double w = x1;
        x1 = x2;
        x2 = w;
      }
      *ns = 2;
      roots[0] = x1;
      roots[1] = x2;
    }
  } else {
    // One root between ends of opposite sign: Newton from the end of larger
    // slope, capped, with bisection when it does not settle inside [0, 1].
    double t = std::fabs(c[1] - c[0]) <= std::fabs(c[2] - c[1]) ? 1.0 : 0.0;
    bool settled = false;
    for (int i = 0; i < kQuadNewtonIter; ++i) {
      const double f = c[0] + (2.0 * d0 + d2 * t) * t;
      const double df = 2.0 * (d2 * t + d0);
      const double dx = -f / df;
      t += dx;
      if (!std::isfinite(t)) break;
      if (std::fabs(dx) <= kStepTol) {
        settled = true;
        break;
      }
    }
    if (!settled || !(t >= 0.0 && t <= 1.0)) t = QuadBisect(c);
    *ns = 1;
    roots[0] = t;
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_30(const double c[4], int* ns, double roots[]) {
  if (yxccSnapping()) Bdgsnp("v", "%E", c, 4, 4);
  if (c[0] == 0.0) return c[3] == 0.0 ? yxccR14_31(c, ns, roots) : yxccR14_32(c, ns, roots);
  if (c[3] == 0.0) return yxccR14_32(c, ns, roots);
  if (c[0] > 0.0) {
    if (c[3] < 0.0) {
      return (c[1] >= 0.0 || c[2] <= 0.0) ? yxccR14_35(c, ns, roots)
                                           : yxccR14_34(c, ns, roots);
    }
    return yxccR14_33(c, ns, roots);
  }
  if (c[3] > 0.0) {
    return (c[1] <= 0.0 || c[2] >= 0.0) ? yxccR14_35(c, ns, roots) : yxccR14_34(c, ns, roots);
  }
  return yxccR14_33(c, ns, roots);
}

int yxccR14_31(const double c[4], int* ns, double roots[]) {
  roots[0] = 0.0;
  if (Opposite(c[1], c[2])) {
    *ns = 3;
    roots[1] = c[1] / (c[1] - c[2]);
    roots[2] = 1.0;
  } else {
    *ns = 2;
    roots[1] = 1.0;
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_32(const double c[4], int* ns, double roots[]) {
  if (c[0] == 0.0) {
    roots[0] = 0.0;
    *ns = 1;
    if (c[1] == 0.0) {
      if (Opposite(c[2], c[3])) {
        *ns = 2;
        roots[1] = c[2] / (c[2] - c[3] / 3.0);
      }
    } else if (!((c[1] > 0.0 && c[2] >= 0.0 && c[3] > 0.0) ||
                 (c[1] < 0.0 && c[2] <= 0.0 && c[3] < 0.0))) {
      // f(t) / t.
      const double a[3] = {3.0 * c[1], 3.0 * (c[2] - 2.0 * c[1]), 3.0 * (c[1] - c[2]) + c[3]};
      const double det = 9.0 * c[2] * c[2] - 12.0 * c[3] * c[1];
      AppendQuadRoots(a, det, true, ns, roots);
    }
  } else {
    // c[3] == 0: root 1 comes last.
    *ns = 0;
    if (c[2] == 0.0) {
      if (Opposite(c[1], c[0])) roots[(*ns)++] = c[0] / (c[0] - 3.0 * c[1]);
    } else if (!((c[2] > 0.0 && c[1] >= 0.0 && c[0] > 0.0) ||
                 (c[2] < 0.0 && c[1] <= 0.0 && c[0] < 0.0))) {
      // f(t) / (1 - t).
      const double a[3] = {c[0], 3.0 * c[1] - 2.0 * c[0], 3.0 * (c[2] - c[1]) + c[0]};
      const double det = 9.0 * c[1] * c[1] - 12.0 * c[2] * c[0];
      AppendQuadRoots(a, det, false, ns, roots);
    }
    roots[(*ns)++] = 1.0;
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_33(const double c[4], int* ns, double roots[]) {
  double ext[2];
  const int ne = CubicExtremes(c, ext);
  *ns = 0;
  for (int i = 0; i < ne; ++i) {
    double fe = 0.0, de = 0.0;
    yxccR14_39(c, ext[i], &fe, &de);
    if (yxccSnapping()) BdgSnpVal("f00", "%E", fe);
    if (fe == 0.0) {
      *ns = 1;
      roots[0] = ext[i];
      break;
    }
    if (Opposite(fe, c[0])) {
      *ns = 2;
      yxccR14_38(c, 0.0, ext[i], c[0], fe, &roots[0]);
      yxccR14_38(c, ext[i], 1.0, fe, c[3], &roots[1]);
      break;
    }
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_34(const double c[4], int* ns, double roots[]) {
  double ext[2];
  const int ne = CubicExtremes(c, ext);
  *ns = 1;
  if (ne == 0) {
    yxccR14_38(c, 0.0, 1.0, c[0], c[3], &roots[0]);
  } else if (ne == 1) {
    double fe = 0.0, de = 0.0;
    yxccR14_39(c, ext[0], &fe, &de);
    if (fe == 0.0) {
      roots[0] = ext[0];
    } else if (Opposite(fe, c[0])) {
      yxccR14_38(c, 0.0, ext[0], c[0], fe, &roots[0]);
    } else {
      yxccR14_38(c, ext[0], 1.0, fe, c[3], &roots[0]);
    }
  } else {
    double f1 = 0.0, f2 = 0.0, de = 0.0;
    yxccR14_39(c, ext[0], &f1, &de);
    yxccR14_39(c, ext[1], &f2, &de);
    if (f1 == 0.0) {
      *ns = 2;
      roots[0] = ext[0];
      yxccR14_38(c, ext[1], 1.0, f2, c[3], &roots[1]);
    } else if (f2 == 0.0) {
      *ns = 2;
      yxccR14_38(c, 0.0, ext[0], c[0], f1, &roots[0]);
      roots[1] = ext[1];
    } else if (Opposite(f1, f2)) {
      *ns = 3;
      yxccR14_38(c, 0.0, ext[0], c[0], f1, &roots[0]);
      yxccR14_38(c, ext[0], ext[1], f1, f2, &roots[1]);
      yxccR14_38(c, ext[1], 1.0, f2, c[3], &roots[2]);
    } else if (Opposite(f1, c[0])) {
      yxccR14_38(c, 0.0, ext[0], c[0], f1, &roots[0]);
    } else {
      yxccR14_38(c, ext[1], 1.0, f2, c[3], &roots[0]);
    }
  }
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_35(const double c[4], int* ns, double roots[]) {
  *ns = 1;
  yxccR14_38(c, 0.0, 1.0, c[0], c[3], &roots[0]);
  SnapRoots("root", *ns, roots);
  return 0;
}

int yxccR14_02(const double a[3], double det, int* n, double x[]) {
  *n = 0;
  if (det < 0.0) return 0;
  if (det == 0.0) {
    if (a[2] != 0.0) {
      *n = 1;
      x[0] = -0.5 * a[1] / a[2];
    }
    return 0;
  }
  const double r = std::sqrt(det);
  if (a[2] == 0.0) {
    *n = 1;
    x[0] = -a[0] / a[1];
    return 0;
  }
  if (std::fabs(a[2]) < std::fabs(a[0])) {
    // In s = 1 / x, whose roots are the better conditioned here.
    const double s1 = a[1] <= 0.0 ? 0.5 * (-a[1] + r) / a[0] : 0.5 * (-a[1] - r) / a[0];
    const double s2 = (a[2] / a[0]) / s1;
    const double hi = s1 > s2 ? s1 : s2, lo = s1 > s2 ? s2 : s1;
    if (hi >= 1.0) x[(*n)++] = 1.0 / hi;
    if (lo >= 1.0) x[(*n)++] = 1.0 / lo;
    return 0;
  }
  const double x1 = a[1] <= 0.0 ? 0.5 * (-a[1] + r) / a[2] : 0.5 * (-a[1] - r) / a[2];
  const double x2 = (a[0] / a[2]) / x1;
  const double lo = x1 < x2 ? x1 : x2, hi = x1 < x2 ? x2 : x1;
  if (lo >= 0.0 && lo <= 1.0) x[(*n)++] = lo;
  if (hi >= 0.0 && hi <= 1.0) x[(*n)++] = hi;
  return 0;
}

int yxccR14_38(const double c[4], double lb, double ub, double fl, double fu, double* root) {
  double x = std::fabs(fu) <= std::fabs(fl) ? ub : lb;
  double f0 = 0.0, f1 = 0.0;
  yxccR14_39(c, x, &f0, &f1);
  for (int it = 0; it < kBracketIter; ++it) {
    if (f0 == 0.0) break;
    if (SameSign(f0, fl)) {
      lb = x;
      fl = f0;
    } else {
      ub = x;
      fu = f0;
    }
    double dx = 0.0, y = 0.0;
    if (std::fabs(f1) >= kStepTol) {
      dx = -f0 / f1;
      y = x + dx;
    } else if (std::fabs(f0) < kStepTol) {
      break;
    } else {
      y = 1.0e50;
    }
    if (y < lb || y > ub) {
      x = 0.5 * (lb + ub);
      yxccR14_39(c, x, &f0, &f1);
      continue;
    }
    if (std::fabs(dx) < kStepTol) {
      x = y;
      break;
    }
    double fy = 0.0, dy = 0.0;
    yxccR14_39(c, y, &fy, &dy);
    for (int h = 0; h < kHalvings && std::fabs(fy) >= std::fabs(f0); ++h) {
      dx *= 0.5;
      y = x + dx;
      yxccR14_39(c, y, &fy, &dy);
    }
    x = y;
    f0 = fy;
    f1 = dy;
  }
  *root = x;
  if (yxccSnapping()) BdgSnpVal("root", "%E", x);
  return 0;
}

int yxccR14_39(const double c[4], double t, double* f0, double* f1) {
  if (t < 0.5) {
    const double d1 = c[1] - c[0];
    const double d2 = c[2] - c[1];
    const double d3 = d2 - d1;
    const double d4 = ((c[3] - c[2]) - d2) - d3;
    *f0 = (3.0 * d1 + (3.0 * d3 + d4 * t) * t) * t + c[0];
    *f1 = 3.0 * ((2.0 * d3 + d4 * t) * t + d1);
  } else {
    const double w = 1.0 - t;
    const double e1 = c[2] - c[3];
    const double e2 = c[1] - c[2];
    const double e3 = e2 - e1;
    const double e4 = ((c[0] - c[1]) - e2) - e3;
    *f0 = (3.0 * e1 + (3.0 * e3 + e4 * w) * w) * w + c[3];
    *f1 = -3.0 * ((2.0 * e3 + e4 * w) * w + e1);
  }
  return 0;
}

bool yxccSnapping() {
  return BdgSnpMode == 1 && BdgChain != nullptr && BdgChain->lvl > 0;
}
