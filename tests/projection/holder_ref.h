// Reference geometry of the holder-touch tests: holder parts built from
// plain sizes, a measure of how far a point lies outside a part (convex, so
// searchable), and the part's lowest point over (x, y) found with it.
#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "model/nsglb.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"

namespace holderref {

constexpr double kInf = std::numeric_limits<double>::infinity();

inline void Unit(double* v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int k = 0; k < 3; ++k) v[k] /= n;
}
inline double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline NSprjfHldRnd Round(const double* p1, const double* j0, double l, double r1, double r2) {
  NSprjfHldRnd h{};
  std::memcpy(h.j, j0, sizeof h.j);
  Unit(h.j);
  h.csa = h.j[2];
  h.sna = std::hypot(h.j[0], h.j[1]);
  h.l = l;
  h.r1 = r1;
  h.r1r1 = r1 * r1;
  h.r2 = r2;
  h.r2r2 = r2 * r2;
  const double s = std::hypot(l, r2 - r1);
  h.tcsa = l / s;
  h.tsna = (r2 - r1) / s;
  for (int k = 0; k < 3; ++k) {
    h.p1[k] = p1[k];
    h.v12[k] = l * h.j[k];
    h.p2[k] = p1[k] + h.v12[k];
  }
  return h;
}

// A box with lower-face centre P, turned by angle a about z and tilted by
// b about its x edge.
inline NSprjfHldCub Box(const double* P, double a, double b, double lx, double ly, double lz) {
  NSprjfHldCub c{};
  const double vx[3] = {std::cos(a), std::sin(a), 0};
  const double vy0[3] = {-std::sin(a), std::cos(a), 0};
  for (int k = 0; k < 3; ++k) {
    c.vx[k] = vx[k];
    c.vy[k] = std::cos(b) * vy0[k] + (k == 2 ? std::sin(b) : 0);
    c.vz[k] = -std::sin(b) * vy0[k] + (k == 2 ? std::cos(b) : 0);
    c.j[k] = c.vz[k];
  }
  c.csa = c.j[2];
  c.sna = std::hypot(c.j[0], c.j[1]);
  c.lx = lx;
  c.ly = ly;
  c.lz = lz;
  const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  for (int q = 0; q < 4; ++q) {
    for (int k = 0; k < 3; ++k) {
      c.bottom[q][k] = P[k] + sx[q] * lx / 2 * c.vx[k] + sy[q] * ly / 2 * c.vy[k];
      c.upper[q][k] = c.bottom[q][k] + lz * c.vz[k];
    }
  }
  return c;
}

inline NSglbfPhLin Line(const double* a, const double* b) {
  NSglbfPhLin L{};
  const bool swap = a[2] > b[2];
  const double* lo = swap ? b : a;
  const double* hi = swap ? a : b;
  for (int k = 0; k < 3; ++k) {
    L.spnt[k] = lo[k];
    L.epnt[k] = hi[k];
    L.v12[k] = hi[k] - lo[k];
  }
  L.l12 = std::sqrt(Dot(L.v12, L.v12));
  L.flg = 1;
  L.v122d[0] = L.v12[0];
  L.v122d[1] = L.v12[1];
  L.l122d = std::hypot(L.v12[0], L.v12[1]);
  L.lsin = L.v12[2] / L.l12;
  L.lcos = L.l122d / L.l12;
  return L;
}

// How far X lies outside the part (negative inside): the largest of the
// violated bounds. Convex in X, as the parts are convex.
inline double OutRound(const NSprjfHldRnd& h, const double* X) {
  const double w[3] = {X[0] - h.p1[0], X[1] - h.p1[1], X[2] - h.p1[2]};
  const double t = Dot(h.j, w);
  const double rad = std::sqrt(std::fmax(0.0, Dot(w, w) - t * t));
  return std::fmax(rad - (h.r1 + (h.r2 - h.r1) * t / h.l), std::fmax(-t, t - h.l));
}
inline double OutBox(const NSprjfHldCub& c, const double* X) {
  const double w[3] = {X[0] - c.bottom[0][0], X[1] - c.bottom[0][1], X[2] - c.bottom[0][2]};
  const double* d[3] = {c.vx, c.vy, c.vz};
  const double s[3] = {c.lx, c.ly, c.lz};
  double g = -kInf;
  for (int k = 0; k < 3; ++k) {
    const double u = Dot(d[k], w);
    g = std::fmax(g, std::fmax(-u, u - s[k]));
  }
  return g;
}

inline double OutSphere(const double* c, double r, const double* X) {
  const double w[3] = {X[0] - c[0], X[1] - c[1], X[2] - c[2]};
  return std::sqrt(Dot(w, w)) - r;
}

using Outside = std::function<double(const double*)>;

// The part on the vertical line through (x, y) within [zlo, zhi]: its
// lowest point (+inf when the line misses the part) and the least outside
// measure along the line (positive when it misses). The deepest point by a
// golden-section search of the convex outside measure, then bisection down
// to the boundary.
struct Vertical {
  double low;
  double miss;
};
inline Vertical OnVertical(const Outside& out, double x, double y, double zlo, double zhi) {
  auto g = [&](double z) {
    const double X[3] = {x, y, z};
    return out(X);
  };
  double a = zlo, b = zhi;
  for (int it = 0; it < 80; ++it) {
    const double m1 = a + (b - a) * 0.382, m2 = a + (b - a) * 0.618;
    if (g(m1) < g(m2)) {
      b = m2;
    } else {
      a = m1;
    }
  }
  const double deep = 0.5 * (a + b);
  const double miss = g(deep);
  if (miss > 0) return {kInf, miss};
  double lo = zlo, hi = deep;
  for (int it = 0; it < 60; ++it) {
    const double m = 0.5 * (lo + hi);
    (g(m) <= 0 ? hi : lo) = m;
  }
  return {hi, miss};
}
inline double LowestOn(const Outside& out, double x, double y, double zlo, double zhi) {
  return OnVertical(out, x, y, zlo, zhi).low;
}

// Largest value of a quasi-concave f(u, v) over the triangle u, v >= 0,
// u + v <= 1 without plateaus below its top: golden-section searches, over
// v inside over u outside (each level ends at 1e-7).
inline double MaxOverTriangle(const std::function<double(double, double)>& f) {
  auto golden = [](const std::function<double(double)>& h, double a, double b) {
    constexpr double r = 0.6180339887498949;
    double x1 = b - r * (b - a), x2 = a + r * (b - a);
    double f1 = h(x1), f2 = h(x2);
    while (b - a > 1e-7) {
      if (f1 < f2) {
        a = x1;
        x1 = x2;
        f1 = f2;
        x2 = a + r * (b - a);
        f2 = h(x2);
      } else {
        b = x2;
        x2 = x1;
        f2 = f1;
        x1 = b - r * (b - a);
        f1 = h(x1);
      }
    }
    return std::fmax(std::fmax(f1, f2), std::fmax(h(a), h(b)));
  };
  return golden([&](double u) { return golden([&](double v) { return f(u, v); }, 0.0, 1.0 - u); },
                0.0, 1.0);
}

}  // namespace holderref
