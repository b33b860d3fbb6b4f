// The convex corners of an MD area's outline, narrowed by the radius of a
// flat tip, reached by the CL of a divided area that pass beside them.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_reach_internal.h"

namespace clm {
namespace {

constexpr double kMinTurnSin = 0.1;  // sine of the smallest turn that is a corner

// The line's points without those lying on the straight between their
// neighbours (a line divided for the scan holds many): its vertices. Their
// count, in place.
int Vertices(int m, double (*v)[3]) {
  bool again = m > 3;
  while (again) {
    again = false;
    int k = 0;
    for (int i = 0; i < m; ++i) {
      const double* a = k > 0 ? v[k - 1] : v[m - 1];
      const double* b = v[(i + 1) % m];
      double t = 0.0;
      if (m - (i - k) > 3 && PlanSegDist(a, b, v[i], &t) < 1e-7 && t > 0.0 && t < 1.0) {
        again = true;
        continue;
      }
      if (k != i) std::memcpy(v[k], v[i], sizeof(double[3]));
      ++k;
    }
    m = k;
  }
  return m;
}

// An area's line as its vertices in plan order, and its turn (1
// counter-clockwise, -1 clockwise); m < 3 or turn 0 where it has no
// corners to reach.
struct Outline {
  double (*v)[3] = nullptr;
  int m = 0;
  double turn = 0.0;
};

// The outline of shape shp, its points held in held. 0; -1 memory.
int LoadOutline(BmAreaSet* held, const NSkvnfShpAr* shp, Outline* o) {
  const int m = LinePoints(held, shp, &o->v);
  if (m < 0) return -1;
  o->m = Vertices(m, o->v);
  o->turn = o->m < 3 ? 0.0 : PlanTurn(o->m, o->v);
  return 0;
}

// Vertex i of the outline with its neighbours a and b, the sides into and
// out of it (e1, e2) and their lengths.
struct Corner {
  const double *a, *c, *b;
  double e1[2], e2[2], l1, l2;
};

// Whether vertex i is a convex corner of the outline (turning by more than
// kMinTurnSin with the outline's walk), and the corner.
bool ConvexCorner(const Outline& o, int i, Corner* k) {
  k->a = o.v[(i + o.m - 1) % o.m];
  k->c = o.v[i];
  k->b = o.v[(i + 1) % o.m];
  k->e1[0] = k->c[0] - k->a[0];
  k->e1[1] = k->c[1] - k->a[1];
  k->e2[0] = k->b[0] - k->c[0];
  k->e2[1] = k->b[1] - k->c[1];
  k->l1 = std::hypot(k->e1[0], k->e1[1]);
  k->l2 = std::hypot(k->e2[0], k->e2[1]);
  return !(o.turn * (k->e1[0] * k->e2[1] - k->e1[1] * k->e2[0]) < kMinTurnSin * k->l1 * k->l2);
}

// The nearest stretch of the CL to c in plan: element path, segment (its
// first point) and foot fraction.
struct Nearest {
  NSplbfEltPPts* e = nullptr;
  int seg = 0;
  double t = 0.0, d = 1.0e300;
};

Nearest NearestStretch(NSplbfPthPts* pth, const double* c) {
  Nearest best;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    const int n = e->numPnt;
    if (n < 1 || e->pntsSP == nullptr) continue;
    for (int j = 0; j + 1 < n || j == 0; ++j) {
      const double* a = e->pntsSP[j].cpntA;
      const double* b = e->pntsSP[n > 1 ? j + 1 : j].cpntA;
      double t = 0.0;
      const double d = PlanSegDist(a, b, c, &t);
      if (d < best.d) best = {e, j, t, d};
      if (n == 1) break;
    }
  }
  return best;
}

// The CL run through c: c put in after the nearest stretch's first point,
// or before the first point or after the last of an open CL whose end lies
// nearest. The point is a copy of its neighbour at c in plan, at the height
// of the stretch there (the path output drops it again with the whole
// tool), or with ownHeight at c's; a cut end stays marked at the end. 0;
// -1 memory.
int PutThrough(const Nearest& at, const double* c, bool ownHeight = false) {
  NSplbfEltPPts* e = at.e;
  const int n = e->numPnt;
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmReallocAry(e->pntsSP, n + 1, sizeof(NSplbfPlyLPnt)));
  if (pts == nullptr) return -1;
  e->pntsSP = pts;
  const bool open = e->opnflg != 1;
  int k = at.seg + 1;  // place of the new point
  if (open && n > 1 && at.seg == 0 && at.t == 0.0) k = 0;
  if (open && at.seg + 1 >= n - 1 && at.t == 1.0) k = n;
  const double za = pts[at.seg].cpntA[2], zb = pts[at.seg + 1 < n ? at.seg + 1 : at.seg].cpntA[2];
  const double z = ownHeight ? c[2] : za + at.t * (zb - za);
  std::memmove(&pts[k + 1], &pts[k], sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(n - k));
  NSplbfPlyLPnt& q = pts[k];
  q = pts[k == 0 ? 1 : k - 1];  // a copy of its neighbour
  const bool end = k == 0 || k == n;
  NSplbfPlyLPnt& old = pts[k == 0 ? 1 : k - 1];
  const bool marked = end && old.xyA[0] == 1.0e9 && old.xyA[1] == 1.0e9;
  for (int a = 0; a < 2; ++a) {
    q.cpntA[a] = q.tpntA[a] = c[a];
    q.xyA[a] = marked ? 1.0e9 : c[a];
    if (marked) old.xyA[a] = old.cpntA[a];
  }
  q.cpntA[2] = q.tpntA[2] = z;
  e->numPnt = n + 1;
  EltEnds(e);
  return 0;
}

// The corners where the narrowed outline meets the reach of a removal
// area: places r in from a side of the outline (its line as read) and r
// off a removal area as read (r from one of its vertices, or r off one of
// its sides), where the flat touches both and lies off every removal area.
// The removal area's reach is rounded at its convex vertices, as the flat
// swung round the vertex reaches, so such a corner lies beyond the sharp
// corner of the removal area grown by r, which the levels follow; a level
// ending there would leave the corner's ground uncut. The CL passing
// nearest to each, within reach and not within tol, is run through it.
// *put counts those. 0; -1 memory.
int ReachRemovalCorners(BmAreaSet* held, const NSkvnfMidGudHd* hd, const Outline& o,
                        NSplbfPthPts* pth, double r, double tol, double reach, int* put) {
  struct Removal {
    double (*w)[3];
    int m;
  };
  auto* rmv = held->Take<Removal>(hd->numRmv > 0 ? hd->numRmv : 1);
  if (rmv == nullptr) return -1;
  int nr = 0;
  for (int k = 0; k < hd->numRmv; ++k) {
    if (hd->rmvSP[k].id == -1) continue;
    double(*w)[3] = nullptr;
    const int mw = LinePoints(held, hd->rmvSP[k].bfrshp, &w);
    if (mw < 0) return -1;
    if (mw >= 3) rmv[nr++] = {w, Vertices(mw, w)};
  }
  // Whether the flat at p touches the narrowed outline and removal area
  // `own` and lies off every removal area.
  auto corner = [&](const double* p, int own) {
    bool inside = false;
    if (std::fabs(LineDist(p, o.m, o.v, &inside) - r) > tol || !inside) return false;
    for (int k = 0; k < nr; ++k) {
      const double d = LineDist(p, rmv[k].m, rmv[k].w, &inside);
      if (inside || d < r - tol || (k == own && d > r + tol)) return false;
    }
    return true;
  };
  for (int i = 0; i < o.m; ++i) {
    const double* a = o.v[i];
    const double* b = o.v[(i + 1) % o.m];
    const double l = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (l < tol) continue;
    // The side moved in by r: a0 + s u.
    const double u[2] = {(b[0] - a[0]) / l, (b[1] - a[1]) / l};
    const double a0[2] = {a[0] - o.turn * r * u[1], a[1] + o.turn * r * u[0]};
    for (int k = 0; k < nr; ++k) {
      const Removal& rm = rmv[k];
      for (int j = 0; j < rm.m; ++j) {
        double at[4][3];
        int n = 0;
        // r from vertex j.
        const double* c = rm.w[j];
        const double d0[2] = {a0[0] - c[0], a0[1] - c[1]};
        const double pu = d0[0] * u[0] + d0[1] * u[1];
        const double disc = pu * pu - (d0[0] * d0[0] + d0[1] * d0[1]) + r * r;
        for (int sgn = -1; disc >= 0.0 && sgn <= 1; sgn += 2) {
          const double t = -pu + sgn * std::sqrt(disc);
          at[n][0] = a0[0] + t * u[0];
          at[n][1] = a0[1] + t * u[1];
          at[n++][2] = a[2];
        }
        // r off the side from vertex j, on either hand.
        const double* e = rm.w[(j + 1) % rm.m];
        const double le = std::hypot(e[0] - c[0], e[1] - c[1]);
        const double v[2] = {le > 0.0 ? (e[0] - c[0]) / le : 0.0, le > 0.0 ? (e[1] - c[1]) / le : 0.0};
        const double cross = u[0] * v[1] - u[1] * v[0];
        for (int sgn = -1; std::fabs(cross) > 1e-9 && sgn <= 1; sgn += 2) {
          const double c0[2] = {c[0] - sgn * r * v[1], c[1] + sgn * r * v[0]};
          const double t = ((c0[0] - a0[0]) * v[1] - (c0[1] - a0[1]) * v[0]) / cross;
          at[n][0] = a0[0] + t * u[0];
          at[n][1] = a0[1] + t * u[1];
          at[n++][2] = a[2];
        }
        for (int q = 0; q < n; ++q) {
          if (!corner(at[q], k)) continue;
          const Nearest near = NearestStretch(pth, at[q]);
          if (near.e == nullptr || near.d <= tol || near.d > reach) continue;
          if (PutThrough(near, at[q]) != 0) return -1;
          ++*put;
        }
      }
    }
  }
  return 0;
}

}  // namespace

int ReachMdCorners(std::int32_t uid, const NSkvnfMidGudHd* hd, NSplbfPthPts* pth, double r,
                   double tol, double reach) {
  if (hd == nullptr || hd->areSP == nullptr || pth == nullptr || !(r > 0.0)) return 0;
  BmAreaSet held{uid};
  Outline o;
  if (LoadOutline(&held, hd->areSP[0].bfrshp, &o) != 0) return -1;
  if (o.m < 3 || o.turn == 0.0) return 0;
  const int m = o.m;
  const double(*v)[3] = o.v;
  const double turn = o.turn;
  int put = 0;
  for (int i = 0; i < m; ++i) {
    Corner cn;
    if (!ConvexCorner(o, i, &cn)) continue;
    const double* c = cn.c;
    const double *e1 = cn.e1, *e2 = cn.e2;
    const double l1 = cn.l1, l2 = cn.l2;
    // The corner of the outline moved in by r off both sides (the outward
    // normals n1, n2); where the sides close in sharper than that leaves
    // room for, the outline was left as read.
    const double n1[2] = {turn * e1[1] / l1, -turn * e1[0] / l1};
    const double n2[2] = {turn * e2[1] / l2, -turn * e2[0] / l2};
    const double q = 1.0 + n1[0] * n2[0] + n1[1] * n2[1];
    if (q < 1.0 / 8.0 || l1 < r || l2 < r) continue;
    const double in[3] = {c[0] - r * (n1[0] + n2[0]) / q, c[1] - r * (n1[1] + n2[1]) / q, c[2]};
    // The flat there must lie wholly inside the outline (where the area is
    // narrower, its outline was left as read) and off every removal area.
    bool inside = false;
    bool away = LineDist(in, m, v, &inside) >= r - tol && inside;
    for (int k = 0; k < hd->numRmv && away; ++k) {
      const NSkvnfMidAr& rm = hd->rmvSP[k];
      if (rm.id == -1) continue;
      double(*w)[3] = nullptr;
      const int mw = LinePoints(&held, rm.bfrshp, &w);
      if (mw < 0) return -1;
      away = mw < 3 || (LineDist(in, mw, w, &inside) >= r - tol && !inside);
    }
    if (!away) continue;
    const Nearest at = NearestStretch(pth, in);
    if (at.e == nullptr || at.d <= tol || at.d > reach) continue;
    if (PutThrough(at, in) != 0) return -1;
    ++put;
  }
  if (ReachRemovalCorners(&held, hd, o, pth, r, tol, reach, &put) != 0) return -1;
  if (put > 0) WidenPathBox(pth);
  return 0;
}

namespace {

// The offset (tool centre less touch) of the touches on the area's offset
// line nearest to corner c on either side of it (the sides from a to c and
// from c to b, each touch on the side it lies nearer), when the two agree
// within tol; false where a side has none or they part (the faces under
// the two sides differ). A point whose centre does not stand R from its
// touch lies on a chord of the smoothing, its touch unknown.
bool CornerOffset(const NSkvnfShpAr* off, const double* a, const double* c, const double* b, double R,
                  double tol, double* d) {
  if (off == nullptr || off->pntFstSP == nullptr || !(R > 0.0)) return false;
  const NSkvnfArePnt* best[2] = {nullptr, nullptr};
  double bd[2] = {1.0e300, 1.0e300};
  int k = 0;
  for (const NSkvnfArePnt* p = off->pntFstSP; p != nullptr && k < off->numpnt; p = p->nxvSP, ++k) {
    if (std::fabs(zqDist3(p->ofp, p->pnt) - R) > 0.1 * R + tol) continue;
    const int side = PlanSegDist(a, c, p->pnt) <= PlanSegDist(c, b, p->pnt) ? 0 : 1;
    const double dist = std::hypot(p->pnt[0] - c[0], p->pnt[1] - c[1]);
    if (dist < bd[side]) best[side] = p, bd[side] = dist;
  }
  if (best[0] == nullptr || best[1] == nullptr) return false;
  for (int i = 0; i < 3; ++i) {
    const double d0 = best[0]->ofp[i] - best[0]->pnt[i], d1 = best[1]->ofp[i] - best[1]->pnt[i];
    if (std::fabs(d0 - d1) > tol) return false;
    d[i] = 0.5 * (d0 + d1);
  }
  return true;
}

}  // namespace

int ReachMdBallCorners(std::int32_t uid, const NSkvnfMidGudHd* hd, NSplbfPthPts* pth, double R,
                       double tol, double reach) {
  if (hd == nullptr || hd->areSP == nullptr || pth == nullptr || !(R > 0.0)) return 0;
  const NSkvnfMidAr& area = hd->areSP[0];
  if (area.dim != 2 || area.aftshp == nullptr) return 0;
  BmAreaSet held{uid};
  Outline o;
  if (LoadOutline(&held, area.bfrshp, &o) != 0) return -1;
  if (o.m < 3 || o.turn == 0.0) return 0;
  int put = 0;
  for (int i = 0; i < o.m; ++i) {
    Corner cn;
    if (!ConvexCorner(o, i, &cn)) continue;
    const double *a = cn.a, *c = cn.c, *b = cn.b;
    // Not a corner inside a removal area, whose CL are cut away.
    bool away = true;
    for (int k = 0; k < hd->numRmv && away; ++k) {
      const NSkvnfMidAr& rm = hd->rmvSP[k];
      if (rm.id == -1) continue;
      double(*w)[3] = nullptr;
      const int mw = LinePoints(&held, rm.bfrshp, &w);
      if (mw < 0) return -1;
      bool inside = false;
      away = mw < 3 || (LineDist(c, mw, w, &inside) > tol || !inside);
    }
    double d[3];
    if (!away || !CornerOffset(area.aftshp, a, c, b, R, tol, d)) continue;
    const double in[3] = {c[0] + d[0], c[1] + d[1], c[2] + d[2]};
    const Nearest at = NearestStretch(pth, in);
    if (at.e == nullptr || at.d <= tol || at.d > reach) continue;
    if (PutThrough(at, in, true) != 0) return -1;
    ++put;
  }
  if (put > 0) WidenPathBox(pth);
  return 0;
}

}  // namespace clm
