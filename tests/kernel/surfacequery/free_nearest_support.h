// Shared set-up of the free-form nearest-point tests: surfaces built from a
// smooth height field, a plain tensor-product evaluation of them written
// here (Cox-de Boor bases, rational when weighted), and the brute-force
// nearest point: a dense parameter grid refined by a projected Newton
// iteration on finite differences.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "tests/kernel/base/eval_test_support.h"

namespace freenear {

using V3 = std::array<double, 3>;

inline V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
inline V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A smooth height field and its derivatives (x, y, xy).
struct Height {
  double a = 0.4, fx = 1.3, fy = 1.1, c = 0.05;
  double F(double x, double y) const { return a * std::sin(fx * x) * std::cos(fy * y) + c * x * y; }
  double Fx(double x, double y) const {
    return a * fx * std::cos(fx * x) * std::cos(fy * y) + c * y;
  }
  double Fy(double x, double y) const {
    return -a * fy * std::sin(fx * x) * std::sin(fy * y) + c * x;
  }
  double Fxy(double x, double y) const {
    return -a * fx * fy * std::cos(fx * x) * std::sin(fy * y) + c;
  }
};

// A C1 bicubic Bezier-form net of nu x nv unit patches over the height
// field: every control point takes the position, slopes and twist of its
// nearest patch corner (Hermite data), so neighbouring patches join
// smoothly.  Breaks brku, brkv (any increasing values) only reparametrise.
inline evaltest::FreeSrfShape HermiteNet(int nu, int nv, const Height& h,
                                        const std::vector<double>& brku,
                                        const std::vector<double>& brkv) {
  evaltest::FreeSrfShape s;
  s.brku = brku;
  s.brkv = brkv;
  s.nup = 3 * nu + 1;
  s.nvp = 3 * nv + 1;
  for (int J = 0; J < s.nvp; ++J) {
    for (int I = 0; I < s.nup; ++I) {
      const int ci = (I + 1) / 3, cj = (J + 1) / 3;  // nearest corner
      const double di = (I - 3 * ci) / 3.0, dj = (J - 3 * cj) / 3.0;
      const double x = ci, y = cj;
      s.cp.push_back(x + di);
      s.cp.push_back(y + dj);
      s.cp.push_back(h.F(x, y) + di * h.Fx(x, y) + dj * h.Fy(x, y) + di * dj * h.Fxy(x, y));
    }
  }
  return s;
}

// Plain evaluation of a free surface shape.
class RefSurface {
 public:
  explicit RefSurface(const evaltest::FreeSrfShape& s)
      : s_(s),
        ku_(evaltest::ClampedKnots(s.mu, s.brku, s.unimltu, {})),
        kv_(evaltest::ClampedKnots(s.mv, s.brkv, s.unimltv, {})) {}

  double U0() const { return s_.brku.front(); }
  double U1() const { return s_.brku.back(); }
  double V0() const { return s_.brkv.front(); }
  double V1() const { return s_.brkv.back(); }

  V3 At(double u, double v) const {
    std::vector<double> nu = Basis(s_.mu, ku_, s_.nup, u);
    std::vector<double> nv = Basis(s_.mv, kv_, s_.nvp, v);
    const bool rat = s_.rat == YRAT;
    const int dim = rat ? 4 : 3;
    double num[3] = {0, 0, 0}, den = 0.0;
    for (int j = 0; j < s_.nvp; ++j) {
      if (nv[j] == 0.0) continue;
      for (int i = 0; i < s_.nup; ++i) {
        const double b = nu[i] * nv[j];
        if (b == 0.0) continue;
        const double* p = &s_.cp[static_cast<size_t>(dim) * (j * s_.nup + i)];
        const double w = rat ? p[3] : 1.0;
        const double f = (rat && s_.homo == YNO) ? w : 1.0;
        for (int c = 0; c < 3; ++c) num[c] += b * f * p[c];
        den += b * w;
      }
    }
    return {num[0] / den, num[1] / den, num[2] / den};
  }

 private:
  // All basis functions of degree m at t (clamped knots, t in range).
  static std::vector<double> Basis(int m, const std::vector<double>& k, int ncp, double t) {
    std::vector<double> N(k.size(), 0.0);
    int s = m;
    for (int i = m; i < ncp; ++i) {
      if (k[i] <= t && k[i] < k[i + 1]) s = i;
    }
    N[s] = 1.0;
    for (int d = 1; d <= m; ++d) {
      std::vector<double> M(k.size(), 0.0);
      for (int i = 0; i + d + 1 < static_cast<int>(k.size()); ++i) {
        double v = 0.0;
        const double a = k[i + d] - k[i], b = k[i + d + 1] - k[i + 1];
        if (a > 0) v += (t - k[i]) / a * N[i];
        if (b > 0) v += (k[i + d + 1] - t) / b * N[i + 1];
        M[i] = v;
      }
      N = M;
    }
    N.resize(ncp);
    return N;
  }

  evaltest::FreeSrfShape s_;
  std::vector<double> ku_, kv_;
};

// Random points near the surface: a surface point moved along its normal
// by 0.05 to 2 (to the other side for every below_every-th point when
// below_every is above 0) and shifted sideways by up to 0.3, so that some
// land beyond the border.
inline std::vector<V3> PointsNear(const RefSurface& r, int n, unsigned seed, int below_every) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> uu(r.U0(), r.U1()), vv(r.V0(), r.V1());
  std::uniform_real_distribution<double> hh(0.05, 2.0), side(-0.3, 0.3);
  std::vector<V3> out;
  for (int k = 0; k < n; ++k) {
    const double u = uu(rng), v = vv(rng), e = 1e-6;
    const V3 s = r.At(u, v);
    const V3 su = Sub(r.At(std::min(u + e, r.U1()), v), r.At(std::max(u - e, r.U0()), v));
    const V3 sv = Sub(r.At(u, std::min(v + e, r.V1())), r.At(u, std::max(v - e, r.V0())));
    const V3 nrm = Cross(su, sv);
    const bool below = below_every > 0 && k % below_every == below_every - 1;
    const double len = Norm(nrm), h = (below ? -1.0 : 1.0) * hh(rng);
    V3 p;
    for (int c = 0; c < 3; ++c) p[c] = s[c] + h * nrm[c] / len;
    p[0] += side(rng);
    p[1] += side(rng);
    out.push_back(p);
  }
  return out;
}

struct Foot {
  double u = 0, v = 0, dist = 1e300;
  V3 p{0, 0, 0};
};

// Brute-force nearest point: a grid of points, evaluated once, and the
// best grid minima refined by a projected Newton iteration on central
// differences, kept inside the parameter rectangle.
class BruteNearest {
 public:
  BruteNearest(const RefSurface& s, int nu, int nv) : s_(s), nu_(nu), nv_(nv) {
    for (int j = 0; j <= nv; ++j) {
      for (int i = 0; i <= nu; ++i) grid_.push_back(s.At(Gu(i), Gv(j)));
    }
  }

  Foot Near(const V3& p) const {
    std::vector<double> d(grid_.size());
    for (size_t k = 0; k < grid_.size(); ++k) d[k] = Norm(Sub(grid_[k], p));
    // Local minima of the grid (8-neighbourhood), best first.
    std::vector<std::pair<double, int>> mins;
    for (int j = 0; j <= nv_; ++j) {
      for (int i = 0; i <= nu_; ++i) {
        const double dk = d[Idx(i, j)];
        bool low = true;
        for (int dj = -1; dj <= 1 && low; ++dj) {
          for (int di = -1; di <= 1 && low; ++di) {
            const int a = i + di, b = j + dj;
            if ((di == 0 && dj == 0) || a < 0 || b < 0 || a > nu_ || b > nv_) continue;
            if (d[Idx(a, b)] < dk) low = false;
          }
        }
        if (low) mins.push_back({dk, Idx(i, j)});
      }
    }
    std::sort(mins.begin(), mins.end());
    Foot best;
    for (size_t m = 0; m < mins.size() && m < 6; ++m) {
      const int k = mins[m].second;
      Foot f = Refine(p, Gu(k % (nu_ + 1)), Gv(k / (nu_ + 1)));
      if (f.dist < best.dist) best = f;
    }
    return best;
  }

 private:
  int Idx(int i, int j) const { return j * (nu_ + 1) + i; }
  double Gu(int i) const { return s_.U0() + (s_.U1() - s_.U0()) * i / nu_; }
  double Gv(int j) const { return s_.V0() + (s_.V1() - s_.V0()) * j / nv_; }

  double D2(const V3& p, double u, double v) const {
    const V3 r = Sub(s_.At(u, v), p);
    return Dot(r, r);
  }

  Foot Refine(const V3& p, double u, double v) const {
    const double hu = 1e-5 * (s_.U1() - s_.U0()), hv = 1e-5 * (s_.V1() - s_.V0());
    auto clamp = [&](double& a, double& b) {
      a = std::min(std::max(a, s_.U0()), s_.U1());
      b = std::min(std::max(b, s_.V0()), s_.V1());
    };
    double f = D2(p, u, v);
    for (int it = 0; it < 60; ++it) {
      // Differences taken inside the rectangle (one-sided at its edges).
      const double ua = std::max(u - hu, s_.U0()), ub = std::min(u + hu, s_.U1());
      const double va = std::max(v - hv, s_.V0()), vb = std::min(v + hv, s_.V1());
      const V3 S = s_.At(u, v);
      V3 Su = Sub(s_.At(ub, v), s_.At(ua, v)), Sv = Sub(s_.At(u, vb), s_.At(u, va));
      for (int c = 0; c < 3; ++c) {
        Su[c] /= (ub - ua);
        Sv[c] /= (vb - va);
      }
      const V3 r = Sub(S, p);
      double g[2] = {Dot(Su, r), Dot(Sv, r)};
      // Hessian of |S - p|^2 / 2 by differences of the gradient.
      auto grad = [&](double a, double b, double* out) {
        const double a0 = std::max(a - hu, s_.U0()), a1 = std::min(a + hu, s_.U1());
        const double b0 = std::max(b - hv, s_.V0()), b1 = std::min(b + hv, s_.V1());
        const V3 q = Sub(s_.At(a, b), p);
        V3 du = Sub(s_.At(a1, b), s_.At(a0, b)), dv = Sub(s_.At(a, b1), s_.At(a, b0));
        out[0] = Dot(du, q) / (a1 - a0);
        out[1] = Dot(dv, q) / (b1 - b0);
      };
      const double eu = 1e-4 * (s_.U1() - s_.U0()), ev = 1e-4 * (s_.V1() - s_.V0());
      double gu[2], gv[2];
      const double up = std::min(u + eu, s_.U1()), vp = std::min(v + ev, s_.V1());
      const double um = up - eu, vm = vp - ev;
      double g0u[2], g0v[2];
      grad(up, v, gu);
      grad(um, v, g0u);
      grad(u, vp, gv);
      grad(u, vm, g0v);
      double H[2][2] = {{(gu[0] - g0u[0]) / eu, (gu[1] - g0u[1]) / eu},
                        {(gv[0] - g0v[0]) / ev, (gv[1] - g0v[1]) / ev}};
      H[0][1] = H[1][0] = 0.5 * (H[0][1] + H[1][0]);
      // Coordinates held at a rectangle edge when the gradient pushes out.
      bool fix[2] = {(u <= s_.U0() && g[0] > 0) || (u >= s_.U1() && g[0] < 0),
                     (v <= s_.V0() && g[1] > 0) || (v >= s_.V1() && g[1] < 0)};
      double d[2] = {0, 0};
      if (!fix[0] && !fix[1]) {
        const double det = H[0][0] * H[1][1] - H[0][1] * H[1][0];
        if (H[0][0] > 0 && det > 0) {
          d[0] = -(H[1][1] * g[0] - H[0][1] * g[1]) / det;
          d[1] = -(-H[1][0] * g[0] + H[0][0] * g[1]) / det;
        } else {
          const double sc = std::fabs(H[0][0]) + std::fabs(H[1][1]) + 1e-12;
          d[0] = -g[0] / sc;
          d[1] = -g[1] / sc;
        }
      } else {
        for (int c = 0; c < 2; ++c) {
          if (fix[c]) continue;
          d[c] = H[c][c] > 0 ? -g[c] / H[c][c] : -g[c] / (std::fabs(H[c][c]) + 1e-12);
        }
      }
      double t = 1.0;
      bool moved = false;
      for (int k = 0; k < 40; ++k) {
        double nu2 = u + t * d[0], nv2 = v + t * d[1];
        clamp(nu2, nv2);
        const double fn = D2(p, nu2, nv2);
        if (fn < f) {
          moved = std::fabs(nu2 - u) > 1e-15 || std::fabs(nv2 - v) > 1e-15;
          u = nu2;
          v = nv2;
          f = fn;
          break;
        }
        t *= 0.5;
      }
      if (!moved) break;
    }
    Foot r;
    r.u = u;
    r.v = v;
    r.p = s_.At(u, v);
    r.dist = std::sqrt(f);
    return r;
  }

  const RefSurface& s_;
  int nu_, nv_;
  std::vector<V3> grid_;
};

}  // namespace freenear
