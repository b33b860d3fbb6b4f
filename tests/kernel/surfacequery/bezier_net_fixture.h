// Free surfaces in Bezier form for the nearest-point tests, a plain
// Bernstein evaluator of them, and a brute-force nearest point (dense grid
// of surface points, the best ones refined by a projected Newton descent)
// that shares nothing with the kernel's searches.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "kernel/base/ykernel.h"

namespace bnet {

using V3 = std::array<double, 3>;

// A non-rational Bezier-segmented surface over its own arrays.
struct Net {
  int mu = 3, mv = 3, nsgmu = 1, nsgmv = 1;
  std::vector<double> bu, bv, cp;
  YSrfBsplAry ary{};
  YSrfExp exp{};
  YBsrf bsrf{};
  int nu() const { return mu * nsgmu + 1; }
  int nv() const { return mv * nsgmv + 1; }
  double* at(int a, int b) { return &cp[3 * (static_cast<size_t>(b) * nu() + a)]; }
  const double* at(int a, int b) const { return &cp[3 * (static_cast<size_t>(b) * nu() + a)]; }
  // Links the records to the arrays (after every change of the vectors).
  void Link(YeForm fu = YOPEN, YeForm fv = YOPEN) {
    ary = {bu.data(), bv.data(), nullptr, nullptr, cp.data(), nullptr, nullptr};
    exp = {YBSPLARY, YBFSRF, mu, mv, nu(), nv(), nsgmu, nsgmv, YNRAT, YNRAT, YNO, fu, fv,
           mu, mv, 0, 0, 0, 0, nullptr, &ary, nullptr};
    bsrf = {YBFSRF, nullptr, YPRMEXP, &exp};
  }
};

// Control point (a, b) at x = x0 + a / mu, y = y0 + b / mv, z = h(x, y);
// then every control point on a break is set to the midpoint of its two
// neighbours across the break, so the patches join with continuous
// tangent planes.  Breaks bu[i] = u0 + du i, bv[j] = v0 + dv j.
inline void HeightNet(Net& n, int mu, int mv, int nsgmu, int nsgmv,
                      const std::function<double(double, double)>& h, double u0 = 1.0,
                      double du = 0.5, double v0 = 2.0, double dv = 0.75) {
  n.mu = mu;
  n.mv = mv;
  n.nsgmu = nsgmu;
  n.nsgmv = nsgmv;
  n.bu.clear();
  n.bv.clear();
  for (int i = 0; i <= nsgmu; ++i) n.bu.push_back(u0 + du * i);
  for (int j = 0; j <= nsgmv; ++j) n.bv.push_back(v0 + dv * j);
  n.cp.assign(3 * static_cast<size_t>(n.nu()) * n.nv(), 0.0);
  for (int b = 0; b < n.nv(); ++b)
    for (int a = 0; a < n.nu(); ++a) {
      double* p = n.at(a, b);
      p[0] = static_cast<double>(a) / mu;
      p[1] = static_cast<double>(b) / mv;
      p[2] = h(p[0], p[1]);
    }
  for (int b = 0; b < n.nv(); ++b)
    for (int k = 1; k < nsgmu; ++k) {
      double* p = n.at(k * mu, b);
      p[2] = (n.at(k * mu - 1, b)[2] + n.at(k * mu + 1, b)[2]) / 2.0;
    }
  for (int a = 0; a < n.nu(); ++a)
    for (int k = 1; k < nsgmv; ++k) {
      double* p = n.at(a, k * mv);
      p[2] = (n.at(a, k * mv - 1)[2] + n.at(a, k * mv + 1)[2]) / 2.0;
    }
  n.Link();
}

// Bernstein basis of degree m at s and its first two derivatives.
inline void Basis(int m, double s, double* b0, double* b1, double* b2) {
  // Bernstein values of degrees m - 2 .. m by the triangle recurrence.
  double t[3][40];
  double row[40] = {1.0};
  if (m == 2) t[0][0] = 1.0;
  for (int deg = 1; deg <= m; ++deg) {
    double next[40];
    for (int k = 0; k <= deg; ++k)
      next[k] = (k < deg ? (1.0 - s) * row[k] : 0.0) + (k > 0 ? s * row[k - 1] : 0.0);
    for (int k = 0; k <= deg; ++k) row[k] = next[k];
    if (deg >= m - 2) std::copy(row, row + deg + 1, t[deg - (m - 2)]);
  }
  if (m < 2) {
    // Degrees below 2 are not used by the tests' surfaces.
    for (int k = 0; k <= m; ++k) b0[k] = row[k], b1[k] = 0.0, b2[k] = 0.0;
    return;
  }
  auto at = [&](int which, int deg, int k) { return (k < 0 || k > deg) ? 0.0 : t[which][k]; };
  for (int k = 0; k <= m; ++k) {
    b0[k] = t[2][k];
    b1[k] = m * (at(1, m - 1, k - 1) - at(1, m - 1, k));
    b2[k] = m * (m - 1) * (at(0, m - 2, k - 2) - 2.0 * at(0, m - 2, k - 1) + at(0, m - 2, k));
  }
}

// Segment (0-based) of t and its local parameter.
inline int Seg(const std::vector<double>& brk, double t, double* s, double* len) {
  const int n = static_cast<int>(brk.size()) - 1;
  int k = 0;
  while (k < n - 1 && t > brk[k + 1]) ++k;
  *len = brk[k + 1] - brk[k];
  *s = (t - brk[k]) / *len;
  return k;
}

// S, Su, Sv, Suu, Suv, Svv at global (u, v), 18 doubles (only S, 3
// doubles, when full is false).
inline void Eval(const Net& n, double u, double v, double* out, bool full = true) {
  double su, sv, lu, lv;
  const int iu = Seg(n.bu, u, &su, &lu), iv = Seg(n.bv, v, &sv, &lv);
  double a0[40], a1[40], a2[40], c0[40], c1[40], c2[40];
  Basis(n.mu, su, a0, a1, a2);
  Basis(n.mv, sv, c0, c1, c2);
  const int nr = full ? 6 : 1;
  std::fill(out, out + 3 * nr, 0.0);
  const int nu = n.nu();
  for (int e = 0; e <= n.mv; ++e)
    for (int f = 0; f <= n.mu; ++f) {
      const double* p = &n.cp[3 * (static_cast<size_t>(iv * n.mv + e) * nu + iu * n.mu + f)];
      const double w[6] = {a0[f] * c0[e],      a1[f] * c0[e] / lu,        a0[f] * c1[e] / lv,
                           a2[f] * c0[e] / (lu * lu), a1[f] * c1[e] / (lu * lv),
                           a0[f] * c2[e] / (lv * lv)};
      for (int r = 0; r < nr; ++r)
        for (int k = 0; k < 3; ++k) out[3 * r + k] += w[r] * p[k];
    }
}

inline V3 Point(const Net& n, double u, double v) {
  double o[3];
  Eval(n, u, v, o, false);
  return {o[0], o[1], o[2]};
}

inline double Dist2(const Net& n, const V3& p, double u, double v) {
  const V3 s = Point(n, u, v);
  return (s[0] - p[0]) * (s[0] - p[0]) + (s[1] - p[1]) * (s[1] - p[1]) +
         (s[2] - p[2]) * (s[2] - p[2]);
}

// Unit normal Su x Sv at (u, v), turned to point up (z >= 0).
inline V3 Normal(const Net& n, double u, double v) {
  double o[18];
  Eval(n, u, v, o);
  V3 c{o[4] * o[8] - o[5] * o[7], o[5] * o[6] - o[3] * o[8], o[3] * o[7] - o[4] * o[6]};
  const double l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double sg = c[2] < 0.0 ? -1.0 : 1.0;
  for (double& x : c) x *= sg / l;
  return c;
}

struct Ref {
  double dist;
  double u, v;
};

// Projected Newton descent on |S - p|^2 from (u, v) inside the domain.
inline Ref Refine(const Net& n, const V3& p, double u, double v) {
  const double ulo = n.bu.front(), uhi = n.bu.back(), vlo = n.bv.front(), vhi = n.bv.back();
  double f = Dist2(n, p, u, v);
  for (int it = 0; it < 100; ++it) {
    double o[18];
    Eval(n, u, v, o);
    const double d[3] = {o[0] - p[0], o[1] - p[1], o[2] - p[2]};
    auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    double g[2] = {dot(o + 3, d), dot(o + 6, d)};
    // A direction at its border with the descent pointing out is held.
    bool hold[2] = {(u <= ulo && g[0] > 0) || (u >= uhi && g[0] < 0),
                    (v <= vlo && g[1] > 0) || (v >= vhi && g[1] < 0)};
    const double h00 = dot(o + 3, o + 3) + dot(o + 9, d), h01 = dot(o + 3, o + 6) + dot(o + 12, d),
                 h11 = dot(o + 6, o + 6) + dot(o + 15, d);
    double st[2] = {0.0, 0.0};
    if (hold[0] && !hold[1]) {
      st[1] = h11 > 0 ? -g[1] / h11 : -g[1];
    } else if (hold[1] && !hold[0]) {
      st[0] = h00 > 0 ? -g[0] / h00 : -g[0];
    } else if (!hold[0]) {
      const double det = h00 * h11 - h01 * h01;
      if (h00 > 0 && det > 0) {
        st[0] = (h01 * g[1] - h11 * g[0]) / det;
        st[1] = (h01 * g[0] - h00 * g[1]) / det;
      } else {
        const double s = 1.0 / (dot(o + 3, o + 3) + dot(o + 6, o + 6));
        st[0] = -g[0] * s;
        st[1] = -g[1] * s;
      }
    }
    if (std::fabs(st[0]) + std::fabs(st[1]) < 1e-13) break;
    double lam = 1.0, nu = u, nv = v, nf = f;
    bool better = false;
    for (int k = 0; k < 60 && lam * (std::fabs(st[0]) + std::fabs(st[1])) > 1e-15; ++k, lam /= 2) {
      nu = std::clamp(u + lam * st[0], ulo, uhi);
      nv = std::clamp(v + lam * st[1], vlo, vhi);
      nf = Dist2(n, p, nu, nv);
      if (nf < f) {
        better = true;
        break;
      }
    }
    if (!better) break;
    const bool tiny = std::fabs(nu - u) < 1e-14 && std::fabs(nv - v) < 1e-14;
    u = nu;
    v = nv;
    f = nf;
    if (tiny) break;
  }
  return {std::sqrt(f), u, v};
}

// Surface points of a grid of (g + 1)^2 parameter pairs per patch: u, v,
// x, y, z each.  Made once per surface, searched for every point.
struct Grid {
  std::vector<std::array<double, 5>> pts;
};

inline Grid MakeGrid(const Net& n, int g = 12) {
  Grid gr;
  for (int j = 0; j < n.nsgmv; ++j)
    for (int i = 0; i < n.nsgmu; ++i)
      for (int b = 0; b <= g; ++b)
        for (int a = 0; a <= g; ++a) {
          const double u = n.bu[i] + (n.bu[i + 1] - n.bu[i]) * a / g;
          const double v = n.bv[j] + (n.bv[j + 1] - n.bv[j]) * b / g;
          const V3 s = Point(n, u, v);
          gr.pts.push_back({u, v, s[0], s[1], s[2]});
        }
  return gr;
}

// Global nearest point: the best `keep` grid points refined.
inline Ref BruteNearest(const Net& n, const Grid& gr, const V3& p, int keep = 10) {
  std::vector<std::array<double, 3>> cand;  // f, u, v
  cand.reserve(gr.pts.size());
  for (const auto& q : gr.pts) {
    const double f = (q[2] - p[0]) * (q[2] - p[0]) + (q[3] - p[1]) * (q[3] - p[1]) +
                     (q[4] - p[2]) * (q[4] - p[2]);
    cand.push_back({f, q[0], q[1]});
  }
  const size_t k = std::min<size_t>(keep, cand.size());
  std::partial_sort(cand.begin(), cand.begin() + static_cast<long>(k), cand.end());
  Ref best{std::sqrt(cand[0][0]), cand[0][1], cand[0][2]};
  for (size_t c = 0; c < k; ++c) {
    const Ref r = Refine(n, p, cand[c][1], cand[c][2]);
    if (r.dist < best.dist) best = r;
  }
  return best;
}

inline Ref BruteNearest(const Net& n, const V3& p, int g = 12, int keep = 10) {
  return BruteNearest(n, MakeGrid(n, g), p, keep);
}

// A smooth height field with several hills and valleys.
inline double Hills(double x, double y) {
  return 0.6 * std::sin(1.3 * x + 0.4) * std::cos(1.1 * y) + 0.25 * std::sin(2.9 * x * y / 3.0) +
         0.15 * std::cos(2.3 * x - 1.7 * y);
}

// Steeper, shorter waves: many local minima of the distance for points
// lying well above the surface.
inline double Ripples(double x, double y) {
  return 0.35 * std::sin(3.1 * x + 0.3) * std::sin(2.7 * y + 0.9) + 0.2 * std::cos(4.3 * x * y / 4.0);
}

}  // namespace bnet
