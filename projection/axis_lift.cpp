// The lift along a tilted tool axis that takes a flat disc out of the
// patches of the target shape (see prjAxisLift in nsprj.h).
//
// In the frame of a point (its tip at the origin, the axis as height), the
// end clears a patch by the most the patch stands above the end within the
// end's radius in plan and below the height limit: the patch's region (its
// outline, or its triangle) is cut at the height limit into a polygon. For
// a flat end the highest point of that polygon within the radius lies at
// one of its corners inside the radius, where one of its sides crosses the
// radius, or where the polygon's plane rises most along the rim of the
// radius. A rounded corner raises the end towards its rim; the polygon's
// height less that rise is concave in plan, so its most lies at a corner,
// at the most along a side (searched), or where the plane's rise matches
// the corner's slope in the direction the plane rises.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bm.h"
#include "base/bm_array.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"

namespace {

struct Frame {
  double o[3];     // tip
  double e[3][3];  // plan axes, then the tool axis
  double box[6];   // box of the cylinder of the end's radius from the tip up to the height limit
};

// Added to the cylinder's box and the ball round a patch's box: the
// rounding between boxes made in space and corners made in a frame.
constexpr double kSlack = 1e-7;

// A unit frame with e[2] along the unit axis a, and the box of the
// cylinder of radius r about it from the tip up to height top: only what
// lies in that cylinder can raise the end.
void MakeFrame(const double* tip, const double* a, double r, double top, Frame* f) {
  for (int c = 0; c < 3; ++c) {
    f->o[c] = tip[c];
    const double end = tip[c] + top * a[c];
    const double across = r * std::sqrt(std::max(0.0, 1.0 - a[c] * a[c])) + kSlack;
    f->box[2 * c] = std::min(tip[c], end) - across;
    f->box[2 * c + 1] = std::max(tip[c], end) + across;
  }
  const double h[3] = {std::fabs(a[2]) < 0.9 ? 0.0 : 1.0, 0.0, std::fabs(a[2]) < 0.9 ? 1.0 : 0.0};
  double u[3] = {a[1] * h[2] - a[2] * h[1], a[2] * h[0] - a[0] * h[2], a[0] * h[1] - a[1] * h[0]};
  const double l = zqLen3(u);
  for (double& v : u) v /= l;
  const double w[3] = {a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2], a[0] * u[1] - a[1] * u[0]};
  for (int c = 0; c < 3; ++c) {
    f->e[0][c] = u[c];
    f->e[1][c] = w[c];
    f->e[2][c] = a[c];
  }
}

void ToFrame(const Frame& f, const double* p, double* q) {
  const double d[3] = {p[0] - f.o[0], p[1] - f.o[1], p[2] - f.o[2]};
  for (int k = 0; k < 3; ++k) q[k] = zqDot3(f.e[k], d);
}

// A corner of a patch's region in a point's frame.
struct Corner {
  double v[3];
};

// The polygon v[0 .. n - 1] (frame coordinates) cut at height top into out
// (room for 2 n corners); the number of corners.
int ClipTop(const Corner* v, int n, double top, Corner* out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const double* p = v[i].v;
    const double* q = v[(i + 1) % n].v;
    const bool pin = p[2] <= top, qin = q[2] <= top;
    if (pin) out[m++] = v[i];
    if (pin != qin) {
      const double s = (top - p[2]) / (q[2] - p[2]);
      for (int c = 0; c < 3; ++c) out[m].v[c] = p[c] + s * (q[c] - p[c]);
      ++m;
    }
  }
  return m;
}

// Whether plan point (x, y) lies in the plan shadow of the polygon.
bool InShadow(const Corner* v, int n, double x, double y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double* a = v[i].v;
    const double* b = v[j].v;
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
  }
  return in;
}

// The highest height of the polygon v[0 .. n - 1], lying in the plane of
// normal nrm (frame coordinates), within plan radius r of the axis;
// -DBL_MAX when none of it lies there.
double HighestIn(const Corner* v, int n, const double* nrm, double r) {
  double best = -DBL_MAX;
  const double rr = r * r;
  for (int i = 0; i < n; ++i) {
    const double* p = v[i].v;
    const double* q = v[(i + 1) % n].v;
    if (p[0] * p[0] + p[1] * p[1] <= rr) best = std::max(best, p[2]);
    // Where the side crosses the rim: |p + s (q - p)|^2 = r^2 in plan.
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    const double A = dx * dx + dy * dy;
    if (A <= 0.0) continue;
    const double B = 2.0 * (p[0] * dx + p[1] * dy);
    const double C = p[0] * p[0] + p[1] * p[1] - rr;
    const double D = B * B - 4.0 * A * C;
    if (D < 0.0) continue;
    for (const double sg : {-1.0, 1.0}) {
      const double s = (-B + sg * std::sqrt(D)) / (2.0 * A);
      if (s >= 0.0 && s <= 1.0) best = std::max(best, p[2] + s * (q[2] - p[2]));
    }
  }
  if (n < 3) return best;
  // The plane z = g0 x + g1 y + g2 rises most along the rim in the
  // direction (g0, g1).
  const double nl = zqLen3(nrm);
  if (!(nl > 0.0) || std::fabs(nrm[2]) < 1e-9 * nl) return best;
  const double g0 = -nrm[0] / nrm[2], g1 = -nrm[1] / nrm[2];
  const double gl = std::hypot(g0, g1);
  const double x = gl > 0.0 ? r * g0 / gl : 0.0, y = gl > 0.0 ? r * g1 / gl : 0.0;
  const double* a = v[0].v;
  if (InShadow(v, n, x, y)) best = std::max(best, a[2] + g0 * (x - a[0]) + g1 * (y - a[1]));
  return best;
}

// How far the end rises above its tip at plan distance rho from the axis:
// nothing over the flat of radius r - rc, then the corner's quarter circle
// of radius rc up to the rim at r.
double Rise(double rho, double r, double rc) {
  const double d = rho - (r - rc);
  if (d <= 0.0) return 0.0;
  return rc - std::sqrt(std::max(0.0, rc * rc - d * d));
}

// The most by which the polygon v[0 .. n - 1], lying in the plane of normal
// nrm (frame coordinates), stands above an end of plan radius r whose rim
// is rounded by a corner of radius rc, within that radius; -DBL_MAX when
// none of it lies there.
double MostAboveRounded(const Corner* v, int n, const double* nrm, double r, double rc) {
  double best = -DBL_MAX;
  const double rr = r * r;
  auto above = [&](double x, double y, double z) { return z - Rise(std::hypot(x, y), r, rc); };
  for (int i = 0; i < n; ++i) {
    const double* p = v[i].v;
    const double* q = v[(i + 1) % n].v;
    if (p[0] * p[0] + p[1] * p[1] <= rr) best = std::max(best, above(p[0], p[1], p[2]));
    // The part of the side within the radius, then the most along it: the
    // height less the rise is concave along a straight side.
    const double dx = q[0] - p[0], dy = q[1] - p[1];
    const double A = dx * dx + dy * dy;
    if (A <= 0.0) continue;
    const double B = 2.0 * (p[0] * dx + p[1] * dy);
    const double C = p[0] * p[0] + p[1] * p[1] - rr;
    const double D = B * B - 4.0 * A * C;
    if (D < 0.0) continue;
    double lo = std::max(0.0, (-B - std::sqrt(D)) / (2.0 * A));
    double hi = std::min(1.0, (-B + std::sqrt(D)) / (2.0 * A));
    if (lo > hi) continue;
    auto at = [&](double s) {
      return above(p[0] + s * dx, p[1] + s * dy, p[2] + s * (q[2] - p[2]));
    };
    best = std::max({best, at(lo), at(hi)});
    constexpr double kGold = 0.6180339887498949;
    double s1 = hi - kGold * (hi - lo), s2 = lo + kGold * (hi - lo);
    double f1 = at(s1), f2 = at(s2);
    const double len = std::sqrt(A);
    while ((hi - lo) * len > 1e-7) {
      if (f1 >= f2) {
        hi = s2, s2 = s1, f2 = f1;
        s1 = hi - kGold * (hi - lo), f1 = at(s1);
      } else {
        lo = s1, s1 = s2, f1 = f2;
        s2 = lo + kGold * (hi - lo), f2 = at(s2);
      }
    }
    best = std::max({best, f1, f2});
  }
  if (n < 3) return best;
  // Inside: where the plane z = g0 x + g1 y + g2, rising by s = |g| per unit
  // towards (g0, g1), rises as steeply as the corner (at rc s / sqrt(1 +
  // s^2) past the flat), or at the middle on a level plane.
  const double nl = zqLen3(nrm);
  if (!(nl > 0.0) || std::fabs(nrm[2]) < 1e-9 * nl) return best;
  const double g0 = -nrm[0] / nrm[2], g1 = -nrm[1] / nrm[2];
  const double gl = std::hypot(g0, g1);
  const double rho = std::min(r, r - rc + rc * gl / std::sqrt(1.0 + gl * gl));
  const double x = gl > 0.0 ? rho * g0 / gl : 0.0, y = gl > 0.0 ? rho * g1 / gl : 0.0;
  const double* a = v[0].v;
  if (InShadow(v, n, x, y)) {
    best = std::max(best, above(x, y, a[2] + g0 * (x - a[0]) + g1 * (y - a[1])));
  }
  return best;
}

struct LiftCtx {
  int numPnt;
  const Frame* frames;
  double radius, corner, top;
  double* liftA;
  BmArray<Corner>* work;  // the corners of a patch, then those cut at top
};

// The patch's region in the frame of f into c->work (its corners, then
// room for those cut at top): the outline where it has one, else the
// triangle; the triangle's normal into nrm. The number of corners; -1 no
// memory.
int Region(const HdPatch2& p, const Frame& f, const LiftCtx& c, double* nrm) {
  const int n = p.numout > 0 && p.outA != nullptr ? p.numout : 3;
  BmArray<Corner>& w = *c.work;
  if (!w.Reserve(3 * static_cast<std::int64_t>(n))) return -1;
  w.Clear();
  double t[3][3];
  ToFrame(f, p.pnt1, t[0]);
  ToFrame(f, p.pnt2, t[1]);
  ToFrame(f, p.pnt3, t[2]);
  const double u[3] = {t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
  const double v[3] = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
  nrm[0] = u[1] * v[2] - u[2] * v[1];
  nrm[1] = u[2] * v[0] - u[0] * v[2];
  nrm[2] = u[0] * v[1] - u[1] * v[0];
  for (int k = 0; k < n; ++k) {
    Corner q{};
    if (n == 3 && p.numout <= 0) {
      for (int i = 0; i < 3; ++i) q.v[i] = t[k][i];
    } else {
      const bplySP& o = p.outA[k];
      for (int i = 0; i < 3; ++i) q.v[i] = t[0][i] + o.s * u[i] + o.t * v[i];
    }
    (void)w.Push(q);
  }
  return n;
}

// Whether box b lies clear of the cylinder's box of frame f.
bool Apart(const double* b, const Frame& f) {
  return b[1] < f.box[0] || b[0] > f.box[1] || b[3] < f.box[2] || b[2] > f.box[3] ||
         b[5] < f.box[4] || b[4] > f.box[5];
}

// Whether the ball round the patch box b lies, in the frame f, wholly
// below height lift, wholly above the height limit or wholly farther than
// the end's radius from the axis: then no part of the patch (which its box
// holds) raises the end above lift, and its region need not be made.
bool OutOfReach(const double* b, const Frame& f, const LiftCtx& c, double lift) {
  const double mid[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  const double h = std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) +
                             (b[5] - b[4]) * (b[5] - b[4])) / 2 + kSlack;
  double q[3];
  ToFrame(f, mid, q);
  return q[2] + h < lift || q[2] - h > c.top ||
         q[0] * q[0] + q[1] * q[1] > (c.radius + h) * (c.radius + h);
}

// Every point against every patch of the chunk within its reach.
int LiftChunk(void* ctx, Plyhedron2* ph, const NScmnfTarSrf* /*srf*/, NSprjfCtTlSet* /*set*/) {
  const LiftCtx& c = *static_cast<const LiftCtx*>(ctx);
  for (int i = 0; i < c.numPnt; ++i) {
    const Frame& f = c.frames[i];
    if (Apart(ph->box, f)) continue;
    for (std::int32_t k = 0; k < ph->numpatch; ++k) {
      const HdPatch2& p = ph->patchA[k];
      if (p.setflg == 0) continue;
      if (p.boxP != nullptr && (Apart(p.boxP, f) || OutOfReach(p.boxP, f, c, c.liftA[i]))) continue;
      double nrm[3];
      const int n = Region(p, f, c, nrm);
      if (n < 0) return -1;
      Corner* corners = c.work->data();
      double hi = -DBL_MAX;
      for (int j = 0; j < n; ++j) hi = std::max(hi, corners[j].v[2]);
      if (hi <= c.liftA[i]) continue;
      const int m = ClipTop(corners, n, c.top, corners + n);
      if (m == 0) continue;
      const double most = c.corner > 0.0
                              ? MostAboveRounded(corners + n, m, nrm, c.radius, c.corner)
                              : HighestIn(corners + n, m, nrm, c.radius);
      c.liftA[i] = std::max(c.liftA[i], most);
    }
  }
  return 0;
}

}  // namespace

int prjAxisLift(NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, int numPnt,
                const double (*tipA)[3], const double (*axisA)[3], double radius, double corner,
                double top, double* liftA) {
  if (tar == nullptr || cal == nullptr || tipA == nullptr || axisA == nullptr || liftA == nullptr ||
      numPnt < 0 || !(radius > 0.0) || !(corner >= 0.0) || corner > radius || !(top > 0.0)) {
    return -1;
  }
  if (numPnt == 0) return 0;
  auto* frames = static_cast<Frame*>(BmAllocAry(uid, numPnt, sizeof(Frame)));
  if (frames == nullptr) return -1;
  double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (int i = 0; i < numPnt; ++i) {
    MakeFrame(tipA[i], axisA[i], radius, top, &frames[i]);
    liftA[i] = 0.0;
    for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], tipA[i][c]), hi[c] = std::max(hi[c], tipA[i][c]);
  }
  const double reach = std::hypot(radius, top) + cal->dist;
  Plyhedron2* wph = nullptr;
  if (NSprjWmAlloc(uid, &wph) != 0) {
    BmFreeArea(frames);
    return -1;
  }
  BmArray<Corner> corners(uid);
  LiftCtx c{numPnt, frames, radius, corner, top, liftA, &corners};
  NSprjfWrkMsh w{};
  w.wph = wph;
  w.uid = uid;
  w.who = "NSprjPlyLPnt";
  w.chgTol = cal->dist;
  NSprjfWmWalk k{lo[2] - reach, {lo[0] - reach, hi[0] + reach, lo[1] - reach, hi[1] + reach},
                 true, cal->ctTlSetSP, cal->itfTlSetSP, nullptr, LiftChunk, &c};
  int st = NSprjWmWalk(&w, tar, cal, &k);
  if (const int fs = NSprjWmFree(wph); fs != 0 && st == 0) st = fs;
  BmFreeArea(frames);
  return st < 0 ? -2 : 0;
}
