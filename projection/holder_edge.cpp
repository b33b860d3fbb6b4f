// Edge contact of holder parts: where a cylinder, cone or box, moved along
// z with x and y fixed, first rests on a segment. In the vertical plane of
// the segment, with s its parameter and z the height, the part is a convex
// region; the rest position minimises z minus the segment's height at s
// over that region, so it lies at a vertex of the region's outline or
// where the outline is tangent to the level lines. Every such point is a
// candidate; the least value among those on the part and the segment wins.
#include <cmath>
#include <limits>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"

namespace {

constexpr double kTiny = 1e-14;

// A line a s + b z + c = 0 of the (s, z) plane; also a constraint >= 0.
struct Lin2 {
  double a, b, c;
};

// Quadratic Q(s, z) = ss s^2 + 2 sz s z + zz z^2 + 2 s0 s + 2 z0 z + k.
struct Quad2 {
  double ss, sz, zz, s0, z0, k;
  double At(double s, double z) const {
    return ss * s * s + 2 * sz * s * z + zz * z * z + 2 * s0 * s + 2 * z0 * z + k;
  }
};

struct Seg {
  double q1[3], d[3];
  double len;
};

Seg MakeSeg(const NSglbfPhLin* lin) {
  Seg g{};
  for (int k = 0; k < 3; ++k) {
    g.q1[k] = lin->spnt[k];
    g.d[k] = lin->epnt[k] - lin->spnt[k];
  }
  g.len = std::sqrt(g.d[0] * g.d[0] + g.d[1] * g.d[1] + g.d[2] * g.d[2]);
  return g;
}

// n . X + c over X = (q1.x + s d.x, q1.y + s d.y, z) as a line of (s, z).
Lin2 Plane(const Seg& g, const double* n, double c) {
  return {n[0] * g.d[0] + n[1] * g.d[1], n[2], n[0] * g.q1[0] + n[1] * g.q1[1] + c};
}

// The best candidate so far.
struct Best {
  double value = std::numeric_limits<double>::max();
  double s = 0, z = 0;
  bool found = false;
};

// Points where line L meets the conic Q = 0 (both roots).
int Meet(const Lin2& L, const Quad2& Q, double out[2][2]) {
  const double nn = L.a * L.a + L.b * L.b;
  if (nn < kTiny * kTiny) return 0;
  const double ps = -L.c * L.a / nn, pz = -L.c * L.b / nn;
  const double ds = -L.b, dz = L.a;
  const double A = Q.ss * ds * ds + 2 * Q.sz * ds * dz + Q.zz * dz * dz;
  const double B = (Q.ss * ps + Q.sz * pz + Q.s0) * ds + (Q.sz * ps + Q.zz * pz + Q.z0) * dz;
  const double C = Q.At(ps, pz);
  double u[2];
  int n = 0;
  const double scale = std::fabs(A) + std::fabs(B) + std::fabs(C);
  if (std::fabs(A) <= 1e-13 * scale) {
    if (std::fabs(B) <= 1e-13 * scale) return 0;
    u[n++] = -C / (2 * B);
  } else {
    double disc = B * B - A * C;
    if (disc < 0) {
      if (disc < -1e-12 * B * B - 1e-18) return 0;
      disc = 0;
    }
    const double r = std::sqrt(disc);
    u[n++] = (-B + r) / A;
    u[n++] = (-B - r) / A;
  }
  for (int i = 0; i < n; ++i) {
    out[i][0] = ps + u[i] * ds;
    out[i][1] = pz + u[i] * dz;
  }
  return n;
}

bool Cross(const Lin2& L, const Lin2& M, double* s, double* z) {
  const double det = L.a * M.b - L.b * M.a;
  if (std::fabs(det) < kTiny) return false;
  *s = (L.b * M.c - L.c * M.b) / det;
  *z = (L.c * M.a - L.a * M.c) / det;
  return true;
}

// The least value over the candidates of a region bounded by the lines
// lin[0..n) (each >= 0 inside) and, when quad is given, Q <= 0; onPart
// tells (with the reach tolerance) whether a point of the plane belongs to
// the part. The lines s = 0 and s = 1 close the region.
template <class OnPart>
Best Lowest(const Seg& g, const Lin2* lin, int n, const Quad2* quad, double tol, OnPart onPart) {
  // tol: how far a contact may fall beyond an end of the segment.
  Lin2 all[10];
  int m = 0;
  for (int i = 0; i < n; ++i) all[m++] = lin[i];
  all[m++] = {1, 0, 0};
  all[m++] = {-1, 0, 1};
  const double tL = g.len > 0 ? tol / g.len : 0;
  Best best;
  auto consider = [&](double s, double z) {
    if (!std::isfinite(s) || !std::isfinite(z)) return;
    if (s < -tL || s > 1 + tL) return;
    s = std::fmin(1.0, std::fmax(0.0, s));
    const double X[3] = {g.q1[0] + s * g.d[0], g.q1[1] + s * g.d[1], z};
    if (!onPart(X)) return;
    const double v = z - (g.q1[2] + s * g.d[2]);
    if (v < best.value) {
      best.value = v;
      best.s = s;
      best.z = z;
      best.found = true;
    }
  };
  for (int i = 0; i < m; ++i) {
    for (int k = i + 1; k < m; ++k) {
      double s, z;
      if (Cross(all[i], all[k], &s, &z)) consider(s, z);
    }
  }
  if (quad != nullptr) {
    const Quad2& Q = *quad;
    double p[2][2];
    for (int i = 0; i < m; ++i) {
      const int c = Meet(all[i], Q, p);
      for (int r = 0; r < c; ++r) consider(p[r][0], p[r][1]);
    }
    // Tangency with the level lines of z - d.z s.
    const double dz = g.d[2];
    const Lin2 tan = {Q.ss + dz * Q.sz, Q.sz + dz * Q.zz, Q.s0 + dz * Q.z0};
    const int c = Meet(tan, Q, p);
    for (int r = 0; r < c; ++r) consider(p[r][0], p[r][1]);
  }
  return best;
}


// Cylinder (r2 = r1) or truncated cone with radii grown by grow.
Best RoundLowest(const NSprjfHldRnd* h, const Seg& g, double segTol, double grow) {
  const double tol = segTol * 1e-3;  // candidates lie on the outline
  const double* j = h->j;
  const double l = h->l;
  const double r1 = h->r1 + grow;
  const double kk = l > 0 ? (h->r2 - h->r1) / l : 0.0;
  const double W0[3] = {g.q1[0] - h->p1[0], g.q1[1] - h->p1[1], -h->p1[2]};
  const double a[3] = {g.d[0], g.d[1], 0};
  const double b[3] = {0, 0, 1};
  auto M = [&](const double* u, const double* v) {
    return zqDot3(u, v) - (1 + kk * kk) * zqDot3(j, u) * zqDot3(j, v);
  };
  Quad2 Q{M(a, a),
          M(a, b),
          M(b, b),
          M(a, W0) - r1 * kk * zqDot3(j, a),
          M(b, W0) - r1 * kk * zqDot3(j, b),
          M(W0, W0) - 2 * r1 * kk * zqDot3(j, W0) - r1 * r1};
  const double c0 = -zqDot3(j, h->p1);
  const double mj[3] = {-j[0], -j[1], -j[2]};
  const Lin2 lin[2] = {Plane(g, j, c0), Plane(g, mj, l - c0)};
  auto onPart = [&](const double* X) {
    const double w[3] = {X[0] - h->p1[0], X[1] - h->p1[1], X[2] - h->p1[2]};
    const double t = zqDot3(j, w);
    if (t < -tol || t > l + tol) return false;
    const double tc = std::fmin(l, std::fmax(0.0, t));
    const double rad2 = std::fmax(0.0, zqDot3(w, w) - t * t);
    const double rr = r1 + kk * tc + tol;
    return rad2 <= rr * rr;
  };
  return Lowest(g, lin, 2, &Q, segTol, onPart);
}

int Finish(const Best& b, const Seg& g, double pz, double* pcA, double* ptA) {
  if (!b.found) return -1;
  for (int k = 0; k < 3; ++k) ptA[k] = g.q1[k] + b.s * g.d[k];
  pcA[2] = pz - b.value;
  return 0;
}

int RoundLin(const NSprjfHldRnd* h, const NSglbfPhLin* lin, const double* tolA, double* pcA,
             double* ptA) {
  const Seg g = MakeSeg(lin);
  const double tol = tolA[0];
  Best b = RoundLowest(h, g, tol, 0.0);
  // A segment passing just outside the part is still in reach.
  if (!b.found) b = RoundLowest(h, g, tol, tol);
  return Finish(b, g, h->p1[2], pcA, ptA);
}

}  // namespace

int NStchCylLin(const NSprjfHldRnd* cyl, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA) {
  NSprjfHldRnd c = *cyl;
  c.r2 = c.r1;  // one radius
  return RoundLin(&c, lin, tolA, pcA, ptA);
}

int NStchConLin(const NSprjfHldRnd* con, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA) {
  return RoundLin(con, lin, tolA, pcA, ptA);
}

int NStchCubLin(const NSprjfHldCub* cub, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA) {
  const Seg g = MakeSeg(lin);
  const double tol = tolA[0];
  const double* c0 = cub->bottom[0];
  const double* dir[3] = {cub->vx, cub->vy, cub->vz};
  const double size[3] = {cub->lx, cub->ly, cub->lz};
  Lin2 L[6];
  for (int k = 0; k < 3; ++k) {
    const double* v = dir[k];
    const double mv[3] = {-v[0], -v[1], -v[2]};
    L[2 * k] = Plane(g, v, -zqDot3(v, c0));
    L[2 * k + 1] = Plane(g, mv, zqDot3(v, c0) + size[k]);
  }
  auto onPart = [&](const double* X) {
    const double w[3] = {X[0] - c0[0], X[1] - c0[1], X[2] - c0[2]};
    for (int k = 0; k < 3; ++k) {
      const double u = zqDot3(dir[k], w);
      if (u < -tol || u > size[k] + tol) return false;
    }
    return true;
  };
  const Best b = Lowest(g, L, 6, nullptr, tol, onPart);
  // The reference point is the centre of the lower face.
  const double pz = c0[2] + (cub->lx / 2) * cub->vx[2] + (cub->ly / 2) * cub->vy[2];
  return Finish(b, g, pz, pcA, ptA);
}
