#include "tests/support/tool_drop_ref.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

namespace tooldrop {

namespace {

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

constexpr double kNone = -std::numeric_limits<double>::infinity();

// Maximum of a concave function on [a, b]: samples, then golden section
// around the best one.
double Max1D(const std::function<double(double)>& f, double a, double b, double* at) {
  const int n = 64;
  double best = kNone, bx = a;
  for (int i = 0; i <= n; ++i) {
    const double x = a + (b - a) * i / n;
    const double v = f(x);
    if (v > best) {
      best = v;
      bx = x;
    }
  }
  double lo = std::max(a, bx - (b - a) / n), hi = std::min(b, bx + (b - a) / n);
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  for (int it = 0; it < 200 && hi - lo > 1e-14 * (1.0 + std::fabs(hi)); ++it) {
    if (f1 < f2) {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = f(x2);
    } else {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = f(x1);
    }
  }
  for (double x : {x1, x2, lo, hi}) {
    const double v = f(x);
    if (v > best) {
      best = v;
      bx = x;
    }
  }
  *at = bx;
  return best;
}

}  // namespace

double Profile(const Tool& t, double rho) {
  const double r3 = t.r2 + t.r * std::cos(t.ang);
  const double flank0 = t.r - t.r * std::sin(t.ang);
  const double cot = std::cos(t.ang) / std::sin(t.ang);
  switch (t.type) {
    case 1: return t.r1 - std::sqrt(std::max(0.0, t.r1 * t.r1 - rho * rho));
    case 3: return 0.0;
    case 4: {
      const double kap = t.r1 - t.r;
      return rho <= kap ? 0.0 : t.r - std::sqrt(std::max(0.0, t.r * t.r - (rho - kap) * (rho - kap)));
    }
    default: {  // 2 TPBALL (r2 0), 5 TPRADIUS
      if (rho <= t.r2) return 0.0;
      if (rho <= r3) {
        const double e = rho - t.r2;
        return t.r - std::sqrt(std::max(0.0, t.r * t.r - e * e));
      }
      const double g = t.rimArc;
      const double c = t.r1 - g;  // the old rim's plan radius
      if (g > 0.0 && rho > c + g * std::cos(t.ang)) {
        // The arc meets the flank where its normal is the flank's.
        const double m = c + g * std::cos(t.ang);
        const double hc = flank0 + (m - r3) * cot + g * std::sin(t.ang);
        return hc - std::sqrt(std::max(0.0, g * g - (rho - c) * (rho - c)));
      }
      return flank0 + (rho - r3) * cot;
    }
  }
}

double RefOffset(const Tool& t) { return t.type == 1 ? t.r1 : (t.type == 3 ? 0.0 : t.r); }

Drop DropTri(const Tool& t, const Tri& tri, double x, double y) {
  const V3 e1 = Sub(tri.b, tri.a), e2 = Sub(tri.c, tri.a);
  auto pt = [&](double s, double u) {
    return V3{tri.a[0] + s * e1[0] + u * e2[0], tri.a[1] + s * e1[1] + u * e2[1],
              tri.a[2] + s * e1[2] + u * e2[2]};
  };
  auto g = [&](const V3& p) {
    const double rho = std::hypot(p[0] - x, p[1] - y);
    if (rho > t.r1) return kNone;
    return p[2] - Profile(t, rho);
  };
  Drop d;
  double best = kNone;
  auto take = [&](const V3& p) {
    const double v = g(p);
    if (v > best) {
      best = v;
      d.touch = p;
    }
  };
  // Vertices and edges.
  const V3 vs[3] = {tri.a, tri.b, tri.c};
  for (int k = 0; k < 3; ++k) {
    const V3 p = vs[k], q = vs[(k + 1) % 3];
    take(p);
    auto on = [&](double w) { return V3{p[0] + w * (q[0] - p[0]), p[1] + w * (q[1] - p[1]), p[2] + w * (q[2] - p[2])}; };
    // The part of the edge within the disc.
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    const double A = dx * dx + dy * dy, B = 2 * ((p[0] - x) * dx + (p[1] - y) * dy);
    const double C = (p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) - t.r1 * t.r1;
    double lo = 0.0, hi = 1.0;
    if (A > 0.0) {
      const double disc = B * B - 4 * A * C;
      if (disc < 0.0) continue;
      lo = std::max(0.0, (-B - std::sqrt(disc)) / (2 * A));
      hi = std::min(1.0, (-B + std::sqrt(disc)) / (2 * A));
      if (lo > hi) continue;
    }
    double w;
    Max1D([&](double v) { return g(on(v)); }, lo, hi, &w);
    take(on(w));
  }
  // The rim circle of the tool inside the triangle (matters for flat parts).
  const V3 n = Cross(e1, e2);
  if (std::fabs(n[2]) > 1e-12) {
    auto inTri = [&](double px, double py, double* s, double* u) {
      const double det = e1[0] * e2[1] - e1[1] * e2[0];
      *s = ((px - tri.a[0]) * e2[1] - (py - tri.a[1]) * e2[0]) / det;
      *u = (e1[0] * (py - tri.a[1]) - e1[1] * (px - tri.a[0])) / det;
      return *s >= 0.0 && *u >= 0.0 && *s + *u <= 1.0;
    };
    auto rimPt = [&](double phi, bool* ok) {
      const double px = x + t.r1 * std::cos(phi), py = y + t.r1 * std::sin(phi);
      double s, u;
      *ok = inTri(px, py, &s, &u);
      V3 p = pt(s, u);
      p[0] = px;
      p[1] = py;
      return p;
    };
    auto f = [&](double phi) {
      bool ok;
      const V3 p = rimPt(phi, &ok);
      return ok ? g(p) : kNone;
    };
    // Sample the whole circle; refine around the best inside sample.
    const int n = 720;
    double bphi = 0.0, bv = kNone;
    for (int i = 0; i < n; ++i) {
      const double phi = 2 * std::numbers::pi * i / n;
      const double v = f(phi);
      if (v > bv) {
        bv = v;
        bphi = phi;
      }
    }
    if (bv > kNone) {
      double phi;
      const double h = 2 * std::numbers::pi / n;
      Max1D(f, bphi - h, bphi + h, &phi);
      bool ok;
      const V3 p = rimPt(phi, &ok);
      if (ok) take(p);
    }
    // The face: a grid of samples, then a pattern search inside.
    auto fs = [&](double s, double u) {
      if (s < 0.0 || u < 0.0 || s + u > 1.0) return kNone;
      return g(pt(s, u));
    };
    const int m = 24;
    double bs = -1, bu = -1;
    double bfv = kNone;
    for (int i = 0; i <= m; ++i) {
      for (int j = 0; i + j <= m; ++j) {
        const double v = fs(double(i) / m, double(j) / m);
        if (v > bfv) {
          bfv = v;
          bs = double(i) / m;
          bu = double(j) / m;
        }
      }
    }
    if (bfv > kNone) {
      double step = 1.0 / m;
      const double dirs[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, 1}};
      while (step > 1e-13) {
        bool moved = false;
        for (const auto& dv : dirs) {
          const double v = fs(bs + step * dv[0], bu + step * dv[1]);
          if (v > bfv) {
            bfv = v;
            bs += step * dv[0];
            bu += step * dv[1];
            moved = true;
          }
        }
        if (!moved) step *= 0.5;
      }
      take(pt(bs, bu));
    }
  }
  d.hit = best > kNone;
  d.tip = best;
  return d;
}

Drop DropAll(const Tool& t, const std::vector<Tri>& tris, double x, double y) {
  // The tool's lower surface never lies below its tip, so no point of a
  // triangle puts the tip higher than the triangle's highest vertex: the
  // triangles within reach are dropped onto from the highest down, and the
  // rest are skipped once the best tip is above their top (by more than the
  // rounding of a point inside a triangle).
  std::vector<std::pair<double, const Tri*>> near;
  for (const Tri& tri : tris) {
    if (std::min({tri.a[0], tri.b[0], tri.c[0]}) > x + t.r1 ||
        std::max({tri.a[0], tri.b[0], tri.c[0]}) < x - t.r1 ||
        std::min({tri.a[1], tri.b[1], tri.c[1]}) > y + t.r1 ||
        std::max({tri.a[1], tri.b[1], tri.c[1]}) < y - t.r1) {
      continue;
    }
    near.emplace_back(std::max({tri.a[2], tri.b[2], tri.c[2]}), &tri);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& l, const auto& r) { return l.first > r.first; });
  Drop best;
  for (const auto& [top, tri] : near) {
    if (best.hit && top + 1e-12 * (1.0 + std::fabs(top)) < best.tip) break;
    const Drop d = DropTri(t, *tri, x, y);
    if (d.hit && (!best.hit || d.tip > best.tip)) best = d;
  }
  return best;
}

std::vector<Tri> PlaneMesh(double a, double b, double c, double x0, double x1, double y0,
                           double y1, int n) {
  std::vector<Tri> v;
  auto P = [&](int i, int j) {
    const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * j / n;
    return V3{x, y, a * x + b * y + c};
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      v.push_back({P(i, j), P(i + 1, j), P(i + 1, j + 1)});
      v.push_back({P(i, j), P(i + 1, j + 1), P(i, j + 1)});
    }
  }
  return v;
}

namespace {
std::vector<Tri> Param(int nu, int nv, const std::function<V3(double, double)>& f) {
  std::vector<Tri> v;
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) {
      const double u0 = double(i) / nu, u1 = double(i + 1) / nu;
      const double w0 = double(j) / nv, w1 = double(j + 1) / nv;
      v.push_back({f(u0, w0), f(u1, w0), f(u1, w1)});
      v.push_back({f(u0, w0), f(u1, w1), f(u0, w1)});
    }
  }
  return v;
}
}  // namespace

std::vector<Tri> SphereMesh(const V3& c, double rad, int nu, int nv) {
  return Param(nu, nv, [&](double u, double w) {
    const double th = 2 * std::numbers::pi * u, ph = 0.5 * std::numbers::pi * w;
    return V3{c[0] + rad * std::cos(ph) * std::cos(th), c[1] + rad * std::cos(ph) * std::sin(th),
              c[2] + rad * std::sin(ph)};
  });
}

std::vector<Tri> TorusMesh(const V3& c, double R, double r, int nu, int nv) {
  return Param(nu, nv, [&](double u, double w) {
    const double th = 2 * std::numbers::pi * u, ph = std::numbers::pi * w;
    const double rr = R + r * std::cos(ph);
    return V3{c[0] + rr * std::cos(th), c[1] + rr * std::sin(th), c[2] + r * std::sin(ph)};
  });
}

std::vector<Tri> StepMesh(double h, int n) {
  std::vector<Tri> v = PlaneMesh(0, 0, 0, 0, 10, 0, 20, n);
  const std::vector<Tri> up = PlaneMesh(0, 0, h, 10, 20, 0, 20, n);
  v.insert(v.end(), up.begin(), up.end());
  for (int j = 0; j < n; ++j) {
    const double y0 = 20.0 * j / n, y1 = 20.0 * (j + 1) / n;
    v.push_back({{10, y0, 0}, {10, y1, 0}, {10, y1, h}});
    v.push_back({{10, y0, 0}, {10, y1, h}, {10, y0, h}});
  }
  return v;
}

std::vector<Tri> TerrainMesh(double x0, double x1, double y0, double y1, int n, double z0,
                             double amp, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> h(-amp, amp);
  std::vector<double> z(static_cast<std::size_t>((n + 1) * (n + 1)));
  for (double& v : z) v = z0 + h(rng);
  auto P = [&](int i, int j) {
    return V3{x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * j / n,
              z[static_cast<std::size_t>(i * (n + 1) + j)]};
  };
  std::vector<Tri> v;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      v.push_back({P(i, j), P(i + 1, j), P(i, j + 1)});
      v.push_back({P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)});
    }
  }
  return v;
}

std::vector<Tri> SoupMesh(int count, double lo, double hi, double size, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(lo, hi), off(-size, size);
  std::vector<Tri> v;
  for (int i = 0; i < count; ++i) {
    const V3 a = {pos(rng), pos(rng), pos(rng)};
    v.push_back({a, {a[0] + off(rng), a[1] + off(rng), a[2] + off(rng)},
                 {a[0] + off(rng), a[1] + off(rng), a[2] + off(rng)}});
  }
  return v;
}

}  // namespace tooldrop
