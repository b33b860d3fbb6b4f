// The crease points of a ball's passes across concave folds: where a move
// steps from the centre sheet over one face to the sheet over the other,
// the ball dropped where its touch turns from the one face to the other;
// and the ends of the passes' runs along such folds carried on along them
// where the passes leave them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "base/bm_array.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/fold_creases_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"

namespace clm {
namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr double kSameSheet = 0.94;  // least cosine between touches on one face (20 degrees)
constexpr int kMaxHalvings = 30;     // halvings of the move that holds the turn of the touch

// The unit normal of the part at a dropped point's touch (from the touch
// to the ball's centre); false when the point touched nothing.
bool TouchNormal(const NSplbfPlyLPnt& q, double* n) {
  if (q.zchgflg != 1) return false;
  const double v[3] = {q.cpntA[0] - q.tpntA[0], q.cpntA[1] - q.tpntA[1], q.cpntA[2] - q.tpntA[2]};
  const double l = std::sqrt(zqDot3(v, v));
  if (!(l > 0.0)) return false;
  for (int k = 0; k < 3; ++k) n[k] = v[k] / l;
  return true;
}

// A probe at plan point (x, y), a copy of p, to be dropped from below
// everything.
void Probe(const NSplbfPlyLPnt& p, double x, double y, NSplbfPlyLPnt* q) {
  prj::ProbeAt(p, x, y, q);
}

// A point put in at the drop at: the flags of p, at's centre and touch.
NSplbfPlyLPnt PointAt(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& at) {
  NSplbfPlyLPnt q = p;
  std::memcpy(q.cpntA, at.cpntA, sizeof q.cpntA);
  std::memcpy(q.tpntA, at.tpntA, sizeof q.tpntA);
  q.xyA[0] = q.cpntA[0];
  q.xyA[1] = q.cpntA[1];
  return q;
}

// What lies between two points of a pass: no crease, the crease where the
// ball's touch turns from one face to the other, the fold point below the
// second or below the first (a point on a wall standing straight up).
enum : char { kNone = 0, kTurn, kBelowB, kBelowA };

// What is known of one CL point: its drop with the whole tool at its plan
// point and the normal of the part at the drop's touch.
struct Rest {
  NSplbfPlyLPnt drop;
  double n[3];
  bool touch;  // the drop touched the part
};

class Creases {
 public:
  Creases(NScmnfTarShp* tar, NSkvnfCalCnd* cal, const NSkvnfCntBnd* bounds)
      : tar_(tar), cal_(cal), tol_(cal->tol), bounds_(bounds) {}

  // Whether the touch point p lies outside the area's bounds (when given)
  // by more than a quarter of TOLERANCE.
  bool OutOfArea(const double* p) const {
    return bounds_ != nullptr && mch::OutsideBounds(*bounds_, p) > 0.25 * tol_;
  }

  // The crease point of the move from a to b (ra, rb their rests), in *x:
  // kTurn where the touch turns from a's face to b's, kBelowB and kBelowA
  // the fold point below the point on a wall; kNone when the move passes no
  // crease, or passes it within a quarter of TOLERANCE. Where the touch
  // turns at a wall standing straight up from b's face, a above it (on its
  // top edge) and b resting below, the ball on a's side stands at the
  // wall's top and the move passes the wall's foot too: *x the top, *foot
  // the foot (the last drop on b's side), *two true; where the move clears
  // the top outside the wall, *x the foot alone. *st: the status of a drop
  // that failed.
  int Between(const NSplbfPlyLPnt& a, const Rest& ra, const NSplbfPlyLPnt& b, const Rest& rb,
              NSplbfPlyLPnt* x, NSplbfPlyLPnt* foot, bool* two, int* st) {
    *st = 0;
    *two = false;
    if (!ra.touch || !rb.touch) return kNone;
    const bool aRests = Rests(a, ra), bRests = Rests(b, rb);
    const bool twoFaces = zqDot3(ra.n, rb.n) < kSameSheet;
    int kind = kNone;
    if (aRests && bRests) {
      if (!twoFaces || !Turn(a, ra.n, b, rb.n, x, st)) return kNone;
      kind = kTurn;
    } else if (aRests && Above(b, rb) && OnGround(a, rb.drop)) {
      *x = rb.drop;
      kind = kBelowB;
    } else if (bRests && Above(a, ra) && OnGround(b, ra.drop)) {
      *x = ra.drop;
      kind = kBelowA;
    } else if (aRests && Below(b, rb) && Foot(a, b, x, st)) {
      kind = kBelowB;
    } else if (*st == 0 && bRests && Below(a, ra) && Foot(b, a, x, st)) {
      kind = kBelowA;
    } else if (*st == 0 && (aRests || bRests) && twoFaces && Turn(a, ra.n, b, rb.n, x, st)) {
      // The other point stands off its drop on a steep face (its scan
      // model's chord across the face's curve) and on no wall: its drop
      // still tells the face, and the touch turns to it where the two
      // faces meet.
      kind = kTurn;
    } else {
      return kNone;
    }
    // Only a crease the move passes above by more than the budget.
    const auto passesAbove = [&](const NSplbfPlyLPnt& c) {
      double near[3];
      const double off = mch::SegDist(a.cpntA, b.cpntA, c.cpntA, 3, near);
      return off > 0.25 * tol_ && near[2] > c.cpntA[2];
    };
    // Down off a wall's top edge onto the floor the fold is the wall's
    // foot; the top comes in before it where the move passes below the top
    // (through the edge's round), not where a leaves the edge at the wall's
    // line and the move clears the top outside the wall.
    if (kind == kTurn && bRests && WallFoot(a, ra.n, b, rb.n, *x, foot, st) &&
        passesAbove(*foot)) {
      double near[3];
      const double off = mch::SegDist(a.cpntA, b.cpntA, x->cpntA, 3, near);
      if (off > 0.25 * tol_ && near[2] < x->cpntA[2])
        *two = true;
      else
        *x = *foot;
      return kind;
    }
    if (*st < 0) return kNone;
    return passesAbove(*x) ? kind : kNone;
  }

  // Drops every point of e at its plan point into r (e->numPnt of them).
  int RestAll(const NSplbfEltPPts* e, Rest* r, NSplbfPlyLPnt* work) {
    const int n = e->numPnt;
    for (int i = 0; i < n; ++i) {
      const NSplbfPlyLPnt& p = e->pntsSP[i];
      Probe(p, p.cpntA[0], p.cpntA[1], &work[i]);
    }
    if (prj::DropWholeTool(tar_, cal_, n, work) < 0) return -2;
    for (int i = 0; i < n; ++i) {
      r[i].drop = work[i];
      r[i].touch = TouchNormal(work[i], r[i].n);
    }
    return 0;
  }

 private:
  // The point stands where the ball dropped at its plan point rests.
  bool Rests(const NSplbfPlyLPnt& p, const Rest& r) const {
    return std::fabs(p.cpntA[2] - r.drop.cpntA[2]) <= tol_;
  }
  // The point stands above the ball dropped at its plan point: on the
  // centre sheet of a wall standing straight up.
  bool Above(const NSplbfPlyLPnt& p, const Rest& r) const {
    return p.cpntA[2] > r.drop.cpntA[2] + tol_;
  }
  // The point stands below the ball dropped at its plan point: on the
  // centre sheet of a wall standing straight up, within TOLERANCE inside
  // it, where the drop lands on what the wall holds up.
  bool Below(const NSplbfPlyLPnt& p, const Rest& r) const {
    return p.cpntA[2] < r.drop.cpntA[2] - tol_;
  }
  // The fold point below the wall's point w, whose own drop misses it, seen
  // from the point g resting on the ground beside the wall: the last drop
  // along the move from g to w in plan that stays on the straight line
  // between them (within TOLERANCE), halving the move, in *x, where the
  // ground it rests on runs on to it from g. *st: the status of a drop
  // that failed.
  bool Foot(const NSplbfPlyLPnt& g, const NSplbfPlyLPnt& w, NSplbfPlyLPnt* x, int* st) {
    const double dz = w.cpntA[2] - g.cpntA[2];
    const auto onLine = [&](const NSplbfPlyLPnt& q, double u) {
      return q.zchgflg == 1 && q.cpntA[2] <= g.cpntA[2] + u * dz + tol_ ? 1 : 0;
    };
    return Halve(g, w.cpntA[0] - g.cpntA[0], w.cpntA[1] - g.cpntA[1], onLine, x, st) &&
           OnGround(g, *x);
  }
  // The fold point f below the wall's point lies on the ground the point p
  // rests on: the ball dropped halfway between them rests within TOLERANCE
  // of the straight line from p to f, which climbs or falls no steeper
  // than it runs.
  bool OnGround(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& f) {
    const double run = std::hypot(f.cpntA[0] - p.cpntA[0], f.cpntA[1] - p.cpntA[1]);
    if (!(std::fabs(f.cpntA[2] - p.cpntA[2]) <= run)) return false;
    NSplbfPlyLPnt q;
    Probe(p, 0.5 * (p.cpntA[0] + f.cpntA[0]), 0.5 * (p.cpntA[1] + f.cpntA[1]), &q);
    if (prj::DropWholeTool(tar_, cal_, 1, &q) < 0 || q.zchgflg != 1) return false;
    return std::fabs(q.cpntA[2] - 0.5 * (p.cpntA[2] + f.cpntA[2])) <= tol_;
  }

 public:
  // Where along the move from a to b in plan the ball's touch turns from
  // a's face (normal na) to b's (nb), halving the move, each drop taken by
  // the face whose normal its touch's lies nearer; the ball dropped there,
  // on a's side (where a wall stands straight up from a's face, at its
  // foot), in *x. *st: the status of a drop that failed.
  bool Turn(const NSplbfPlyLPnt& a, const double* na, const NSplbfPlyLPnt& b, const double* nb,
            NSplbfPlyLPnt* x, int* st) {
    const auto onA = [&](const NSplbfPlyLPnt& q, double) {
      double n[3];
      if (!TouchNormal(q, n)) return -1;
      return zqDot3(n, na) >= zqDot3(n, nb) ? 1 : 0;
    };
    return Halve(a, b.cpntA[0] - a.cpntA[0], b.cpntA[1] - a.cpntA[1], onA, x, st);
  }
  // Below the top x of a wall standing straight up from b's face, found
  // from a (above, on the wall's top edge): the wall's foot, where the
  // touch turns from b's face seen from b, more than TOLERANCE lower, in
  // *foot. *st: the status of a drop that failed.
  bool WallFoot(const NSplbfPlyLPnt& a, const double* na, const NSplbfPlyLPnt& b,
                const double* nb, const NSplbfPlyLPnt& x, NSplbfPlyLPnt* foot, int* st) {
    if (!(x.cpntA[2] > b.cpntA[2] + tol_)) return false;
    return Turn(b, nb, a, na, foot, st) && foot->cpntA[2] < x.cpntA[2] - tol_;
  }
  NScmnfTarShp* tar() const { return tar_; }
  NSkvnfCalCnd* cal() const { return cal_; }
  double tol() const { return tol_; }

 private:
  // The last place along the move from a by (dx, dy) in plan, found by
  // halving, where the tool dropped there lies on a's side by `side`
  // (1 a's side, 0 beyond, -1 give up): that drop in *x. *st: the status
  // of a drop that failed.
  template <class Side>
  bool Halve(const NSplbfPlyLPnt& a, double dx, double dy, Side side, NSplbfPlyLPnt* x, int* st) {
    const double len = std::hypot(dx, dy);
    const double fine = 0.1 * mch::Dist();
    if (!(len > fine)) return false;
    double lo = 0.0, hi = 1.0;
    bool found = false;
    for (int k = 0; k < kMaxHalvings && (hi - lo) * len > 0.01 * fine; ++k) {
      const double u = 0.5 * (lo + hi);
      NSplbfPlyLPnt q;
      Probe(a, a.cpntA[0] + u * dx, a.cpntA[1] + u * dy, &q);
      if (const int ds = prj::DropWholeTool(tar_, cal_, 1, &q); ds < 0) {
        *st = ds;
        return false;
      }
      const int on = side(q, u);
      if (on < 0) return false;
      if (on == 1) {
        lo = u;
        *x = q;
        found = true;
      } else {
        hi = u;
      }
    }
    return found;
  }

  NScmnfTarShp* tar_;
  NSkvnfCalCnd* cal_;
  double tol_;
  const NSkvnfCntBnd* bounds_;
};

// The crease points of element path e; *rest: the rests of its points as
// they then are. *added grows by the points put in.
int EltCreases(std::int32_t uid, Creases* c, NSplbfEltPPts* e, BmArray<Rest>* rest,
               int* added) {
  const int n = e->numPnt;
  if (e->pntsSP == nullptr || n < 1) return 0;
  BmAreaSet held{uid};
  auto* work = held.Take<NSplbfPlyLPnt>(n);
  auto* cross = held.Take<NSplbfPlyLPnt>(n);
  auto* foot = held.Take<NSplbfPlyLPnt>(n);
  auto* has = held.TakeZero<char>(n);
  auto* two = held.TakeZero<bool>(n);
  if (work == nullptr || cross == nullptr || foot == nullptr || has == nullptr ||
      two == nullptr || !rest->SetSize(n))
    return -1;
  Rest* r = rest->data();
  if (c->RestAll(e, r, work) != 0) return -2;
  for (int i = 0; i + 1 < n; ++i) {
    int st = 0;
    has[i] = static_cast<char>(c->Between(e->pntsSP[i], r[i], e->pntsSP[i + 1], r[i + 1],
                                          &cross[i], &foot[i], &two[i], &st));
    if (st < 0) return -2;
  }
  // A lone point standing above the ground between two resting ones is no
  // wall: it keeps its place, and gets no fold point below it.
  for (int i = 0; i + 2 < n; ++i)
    if (has[i] == kBelowB && has[i + 1] == kBelowA) has[i] = has[i + 1] = kNone;
  int m = 0;
  for (int i = 0; i + 1 < n; ++i) m += has[i] == kNone ? 0 : two[i] ? 2 : 1;
  if (m == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + m, sizeof(NSplbfPlyLPnt)));
  BmArray<Rest> grown{uid};
  if (out == nullptr || !grown.SetSize(n + m)) {
    if (out != nullptr) BmFreeArea(out);
    return -1;
  }
  Rest* g = grown.data();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    g[k] = r[i];
    out[k++] = e->pntsSP[i];
    if (i + 1 >= n || has[i] == kNone) continue;
    // A crease point keeps the flags of the point before it.
    for (int j = 0; j < (two[i] ? 2 : 1); ++j) {
      const NSplbfPlyLPnt& x = j == 0 ? cross[i] : foot[i];
      g[k].drop = x;
      g[k].touch = TouchNormal(x, g[k].n);
      out[k++] = PointAt(e->pntsSP[i], x);
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = n + m;
  EltEnds(e);
  *rest = static_cast<BmArray<Rest>&&>(grown);
  *added += m;
  return 0;
}

// The runs of a pass along a concave fold. Where a pass runs along the
// fold, the ball touching both faces, and leaves it onto one of them, the
// other face's foot beyond the run's end lies out of the pass's reach, and
// out of the reach of the pass beside it until that one comes into the
// fold: the levels of the offset leave a stretch of the fold between the
// place where one leaves it and the next comes into it. The run's end is
// carried on along the fold, as far as no other pass within half the pitch
// cuts that face's foot (a few pitches at most), and back.

constexpr double kKinkSlope = 0.3;   // least change of the drop's slope across a fold
constexpr double kRunReach = 1.5;    // pitches a run's end is carried along the fold at most
constexpr double kRunStep = 0.25;    // pitches between the points carried along the fold
constexpr double kAcrossFold = 1.0;  // least sum of the cosines between the normal of a run in
                                     // plan and the fold's at its last two points

// Whether a point lies in a concave fold: the ball dropped a short step
// off it on either side across the pass stands higher on average than the
// point, by a change of slope of kKinkSlope at least. A resting point is
// measured from its drop; a point below its drop (at the foot of a wall
// standing straight up, the wall's centre sheet a rounding's width
// outside it, so that its own drop lands on what the wall holds up) from
// itself, and only where the drop on one side rests at its height. m: the
// unit direction in plan towards the face that rises from the fold.
struct Kink {
  bool fold = false;
  double m[2] = {0.0, 0.0};
};

int FindKinks(Creases* c, const NSplbfEltPPts* e, const Rest* rest, const bool* rests,
              const bool* feet, NSplbfPlyLPnt* work, Kink* kink, double step) {
  const int n = e->numPnt;
  // The unit direction across the pass at point i, (0, 0) where the pass
  // stands still in plan.
  auto across = [&](int i, double* u) {
    const double* a = e->pntsSP[i > 0 ? i - 1 : i].cpntA;
    const double* b = e->pntsSP[i + 1 < n ? i + 1 : i].cpntA;
    const double dx = b[0] - a[0], dy = b[1] - a[1], l = std::hypot(dx, dy);
    u[0] = l > 0.0 ? -dy / l : 0.0;
    u[1] = l > 0.0 ? dx / l : 0.0;
    return l > 0.0;
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    kink[i] = Kink{};
    double u[2];
    if ((!rests[i] && !feet[i]) || !across(i, u)) continue;
    const NSplbfPlyLPnt& p = e->pntsSP[i];
    Probe(p, p.cpntA[0] + step * u[0], p.cpntA[1] + step * u[1], &work[m++]);
    Probe(p, p.cpntA[0] - step * u[0], p.cpntA[1] - step * u[1], &work[m++]);
  }
  if (m == 0) return 0;
  if (prj::DropWholeTool(c->tar(), c->cal(), m, work) < 0) return -2;
  m = 0;
  for (int i = 0; i < n; ++i) {
    double u[2];
    if ((!rests[i] && !feet[i]) || !across(i, u)) continue;
    const NSplbfPlyLPnt* q = &work[m];
    m += 2;
    if (q[0].zchgflg != 1 || q[1].zchgflg != 1) continue;
    const double h = rests[i] ? rest[i].drop.cpntA[2] : e->pntsSP[i].cpntA[2];
    if (!rests[i] && !(std::fmin(q[0].cpntA[2], q[1].cpntA[2]) <= h + c->tol() &&
                       std::fmin(q[0].cpntA[2], q[1].cpntA[2]) >= h - c->tol()))
      continue;
    if (!(q[0].cpntA[2] + q[1].cpntA[2] - 2.0 * h > kKinkSlope * step)) continue;
    const double side = q[0].cpntA[2] >= q[1].cpntA[2] ? 1.0 : -1.0;
    kink[i].fold = true;
    kink[i].m[0] = side * u[0];
    kink[i].m[1] = side * u[1];
  }
  return 0;
}

// A run's end to carry along its fold: the CL of the chain count as other
// passes, but points lo..hi of e (the run and the point the pass leaves it
// for); up: the pass leaves the fold up the rising face, and leaves the
// floor's foot behind (else the rising face's).
struct Carry {
  const NSplbfEltPPts* chain;
  const NSplbfEltPPts* e;
  int lo, hi;
  bool up;
};

// Whether another pass within `reach` of the fold point x cuts the foot of
// the face the run's end leaves behind: a pass on that face's side of the
// fold, or in it.
bool Covered(const Carry& k, const double* x, const double* m, double reach, double tol,
             double side) {
  for (const NSplbfEltPPts* f = k.chain; f != nullptr; f = f->nextSP) {
    if (f->pntsSP == nullptr) continue;
    bool near = true;
    for (int a = 0; a < 3; ++a)
      near = near && x[a] >= f->boxAA[a][0] - reach && x[a] <= f->boxAA[a][1] + reach;
    if (!near) continue;
    for (int i = 0; i < f->numPnt; ++i) {
      const bool own = f == k.e && i >= k.lo && i <= k.hi;
      if (own) continue;
      const double* a = f->pntsSP[i].cpntA;
      const double* b = i + 1 < f->numPnt && !(f == k.e && i + 1 >= k.lo && i + 1 <= k.hi)
                            ? f->pntsSP[i + 1].cpntA
                            : a;
      double y[3];
      if (!(mch::SegDist(a, b, x, 3, y) <= reach)) continue;
      const double s = (y[0] - x[0]) * m[0] + (y[1] - x[1]) * m[1];
      if (k.up ? (s <= side && y[2] <= x[2] + tol) : s >= -side) return true;
    }
  }
  return false;
}

// The points of the fold beyond the run's end x0 (in plan along t0, m0
// towards the rising face), up to kRunReach pitches and until another pass
// covers them, appended to out; their count. *st: -1 memory, -2 a drop
// failed.
int CarryAlong(Creases* c, const Carry& k, const NSplbfPlyLPnt& x0, const double* t0,
               const double* m0, BmArray<NSplbfPlyLPnt>* out, int* st) {
  const double pitch = NSkvnxPthPit;
  const double step = kRunStep * pitch, reach = 0.5 * pitch;
  const double side = 0.05 * pitch, tol = c->tol();
  double t[2] = {t0[0], t0[1]}, m[2] = {m0[0], m0[1]};
  NSplbfPlyLPnt x = x0;
  int count = 0;
  for (double len = 0.0; len < kRunReach * pitch;) {
    const double qx = x.cpntA[0] + step * t[0], qy = x.cpntA[1] + step * t[1];
    NSplbfPlyLPnt lo, hi;
    Probe(x, qx - step * m[0], qy - step * m[1], &lo);
    Probe(x, qx + step * m[0], qy + step * m[1], &hi);
    if (prj::DropWholeTool(c->tar(), c->cal(), 1, &lo) < 0 ||
        prj::DropWholeTool(c->tar(), c->cal(), 1, &hi) < 0) {
      *st = -2;
      return count;
    }
    double nl[3], nh[3];
    if (!TouchNormal(lo, nl) || !TouchNormal(hi, nh) || zqDot3(nl, nh) >= kSameSheet) break;
    NSplbfPlyLPnt y;
    if (!c->Turn(lo, nl, hi, nh, &y, st)) {
      if (*st < 0) *st = -2;
      break;
    }
    const double dx = y.cpntA[0] - x.cpntA[0], dy = y.cpntA[1] - x.cpntA[1];
    const double d = std::hypot(dx, dy);
    if (!(d > 0.5 * step) || !(d < 2.0 * step)) break;
    // The fold beyond the area's outline is no part of the area: its
    // contacts stay inside (the centres, for the 2D offset's passes).
    if (c->OutOfArea(NSkvnxAreDim == 1 ? y.cpntA : y.tpntA)) break;
    t[0] = dx / d;
    t[1] = dy / d;
    const double turn = m[0] * -t[1] + m[1] * t[0] >= 0.0 ? 1.0 : -1.0;
    m[0] = -t[1] * turn;
    m[1] = t[0] * turn;
    len += d;
    if (!out->Push(PointAt(x0, y))) {
      *st = -1;
      return count;
    }
    ++count;
    x = y;
    if (Covered(k, y.cpntA, m, reach, tol, side)) break;
  }
  return count;
}

// The direction in plan of the crease where faces of normals n0 and n1
// meet, turned to agree with t (t itself where the faces' crease stands
// upright), and across it m towards the face that rises from the fold, as
// mk (across the pass) tells; false where mk cannot tell the side.
bool FoldFrame(const double* n0, const double* n1, const double* mk, double* t, double* m) {
  double cr[3];
  zqVecCross(n0, n1, cr);
  const double l = std::hypot(cr[0], cr[1]);
  if (l > 1.0e-9) {
    const double sgn = cr[0] * t[0] + cr[1] * t[1] >= 0.0 ? 1.0 : -1.0;
    t[0] = sgn * cr[0] / l;
    t[1] = sgn * cr[1] / l;
  }
  m[0] = -t[1];
  m[1] = t[0];
  const double side = m[0] * mk[0] + m[1] * mk[1];
  if (std::fabs(side) < 0.1) return false;
  if (side < 0.0) m[0] = -m[0], m[1] = -m[1];
  return true;
}

// Whether the lone fold point a of e lies where the pass crosses the fold:
// its neighbours rest on two faces. Crossing it at a slant, the passes
// meet the fold a pitch over the sine of their angle to it apart, and each
// leaves the foot of one face on one side of its crossing, and of the other
// face on the other side, to the pass beside it: up to pitch / (1 + sine)
// from every pass, where the pitch leaves half of it.
bool Crossing(const NSplbfEltPPts* e, const Rest* rest, int a) {
  if (a < 1 || a + 1 >= e->numPnt) return false;
  const Rest& r0 = rest[a - 1];
  const Rest& r1 = rest[a + 1];
  return r0.touch && r1.touch && zqDot3(r0.n, r1.n) < kSameSheet;
}

// The stretch of e round its point a that lies within `reach` of it in
// plan, widening *lo .. *hi: the pass's own points about a crossing,
// which cut the foot of neither face beyond it.
void OwnStretch(const NSplbfEltPPts* e, int a, double reach, int* lo, int* hi) {
  const double* c = e->pntsSP[a].cpntA;
  auto near = [&](int i) {
    const double* q = e->pntsSP[i].cpntA;
    return std::hypot(q[0] - c[0], q[1] - c[1]) < reach;
  };
  while (*lo > 0 && near(*lo - 1)) --*lo;
  while (*hi + 1 < e->numPnt && near(*hi + 1)) ++*hi;
}

// A detour of a run's end: put in after point `after`, the points carried
// along the fold out (first .. first + count - 1 of the pool) and back to
// the run's end, or to the fold point `base` that comes in after `after`.
struct Detour {
  int after;
  std::int64_t first;
  int count;
  std::int64_t base = -1;  // a fold point put in after `after` (in the pool), else -1
};

// Where the move from point i of e to the next crosses a concave fold
// without a point in it (the pass's point beside the fold stands a hair
// off its sheets, and the move passes the crease within the budget): the
// ball dropped where its touch turns from the one face to the other, in *x
// (the flags of point i), and in m the unit direction in plan across the
// move towards the face that rises from the fold. 1 found, 0 none, -2 a
// drop failed.
int MoveCrossing(Creases* c, const NSplbfEltPPts* e, const Rest* rest, int i, double step,
                 NSplbfPlyLPnt* x, double* m) {
  const Rest& r0 = rest[i];
  const Rest& r1 = rest[i + 1];
  if (!r0.touch || !r1.touch || zqDot3(r0.n, r1.n) >= kSameSheet) return 0;
  const NSplbfPlyLPnt& a = e->pntsSP[i];
  const NSplbfPlyLPnt& b = e->pntsSP[i + 1];
  const double dx = b.cpntA[0] - a.cpntA[0], dy = b.cpntA[1] - a.cpntA[1];
  const double l = std::hypot(dx, dy);
  if (!(l > 0.0)) return 0;
  NSplbfPlyLPnt y;
  int st = 0;
  if (!c->Turn(a, r0.n, b, r1.n, &y, &st)) return st < 0 ? -2 : 0;
  const double u[2] = {-dy / l, dx / l};
  NSplbfPlyLPnt q[2];
  Probe(y, y.cpntA[0] + step * u[0], y.cpntA[1] + step * u[1], &q[0]);
  Probe(y, y.cpntA[0] - step * u[0], y.cpntA[1] - step * u[1], &q[1]);
  if (prj::DropWholeTool(c->tar(), c->cal(), 2, q) < 0) return -2;
  if (q[0].zchgflg != 1 || q[1].zchgflg != 1) return 0;
  if (!(q[0].cpntA[2] + q[1].cpntA[2] - 2.0 * y.cpntA[2] > kKinkSlope * step)) return 0;
  const double side = q[0].cpntA[2] >= q[1].cpntA[2] ? 1.0 : -1.0;
  m[0] = side * u[0];
  m[1] = side * u[1];
  *x = PointAt(a, y);
  return 1;
}

// The runs of element path e along concave folds, each end the pass
// leaves the fold from carried on along it. *added grows by the points put
// in.
int EltRuns(std::int32_t uid, Creases* c, const NSplbfEltPPts* chain, NSplbfEltPPts* e,
            const Rest* rest, int* added) {
  const int n = e->numPnt;
  if (e->pntsSP == nullptr || n < 3 || !(NSkvnxPthPit > 0.0)) return 0;
  BmAreaSet held{uid};
  auto* work = held.Take<NSplbfPlyLPnt>(2 * static_cast<std::int64_t>(n));
  auto* rests = held.TakeZero<bool>(n);
  auto* feet = held.TakeZero<bool>(n);
  auto* kink = held.Take<Kink>(n);
  if (work == nullptr || rests == nullptr || feet == nullptr || kink == nullptr) return -1;
  const double tol = c->tol();
  for (int i = 0; i < n; ++i) {
    const double dz = e->pntsSP[i].cpntA[2] - rest[i].drop.cpntA[2];
    rests[i] = rest[i].touch && std::fabs(dz) <= tol;
    feet[i] = rest[i].touch && dz < -tol;
  }
  if (FindKinks(c, e, rest, rests, feet, work, kink, 10.0 * mch::Dist()) != 0) return -2;
  BmArray<NSplbfPlyLPnt> pool{uid};
  BmArray<Detour> detours{uid};
  const double reachOwn = (kRunReach + 0.5) * NSkvnxPthPit;
  for (int a = 0; a < n;) {
    if (!kink[a].fold) {
      // A move crossing a fold with no point in it: both ends carried from
      // the fold point put in on the move.
      NSplbfPlyLPnt x;
      double mk[2] = {0.0, 0.0};
      const int found = a + 1 < n && !kink[a + 1].fold
                            ? MoveCrossing(c, e, rest, a, 10.0 * mch::Dist(), &x, mk)
                            : 0;
      if (found < 0) return -2;
      if (found == 1) {
        const std::int64_t base = pool.size();
        if (!pool.Push(x)) return -1;
        bool used = false;
        for (int end = 0; end < 2; ++end) {
          const int off = end == 0 ? a : a + 1;
          const double* p = e->pntsSP[a].cpntA;
          const double* q = e->pntsSP[a + 1].cpntA;
          const double l = std::hypot(q[0] - p[0], q[1] - p[1]);
          const double sgn = end == 0 ? -1.0 : 1.0;
          double t[2] = {sgn * (q[0] - p[0]) / l, sgn * (q[1] - p[1]) / l};
          double m[2];
          if (!FoldFrame(rest[a].n, rest[a + 1].n, mk, t, m)) continue;
          int lo = a, hi = a + 1;
          OwnStretch(e, a, reachOwn, &lo, &hi);
          const Carry k{chain, e, lo, hi, e->pntsSP[off].cpntA[2] > x.cpntA[2] + tol};
          int st = 0;
          const std::int64_t first = pool.size();
          const int count = CarryAlong(c, k, x, t, m, &pool, &st);
          if (st < 0) return st == -1 ? -1 : -2;
          if (count > 0 && !detours.Push(Detour{a, first, count, base})) return -1;
          used = used || count > 0;
        }
        if (!used) pool.Truncate(base);
      }
      ++a;
      continue;
    }
    int b = a;
    while (b + 1 < n && kink[b + 1].fold) ++b;
    const bool crossing = b == a && Crossing(e, rest, a);
    // Each end of the run that the pass comes into the fold at or leaves
    // it from: the run's end, the point before it in the run, and the
    // point off the fold. A pass crossing the fold has both ends at its
    // one point in the fold, each leaving it for one face.
    for (int end = 0; end < 2 && (b > a || crossing); ++end) {
      const int at = end == 0 ? a : b;
      const int in = crossing ? (end == 0 ? a + 1 : a - 1) : (end == 0 ? a + 1 : b - 1);
      const int off = end == 0 ? a - 1 : b + 1;
      if (off < 0 || off >= n) continue;
      const double* p = e->pntsSP[at].cpntA;
      const double* q = e->pntsSP[in].cpntA;
      double t[2] = {p[0] - q[0], p[1] - q[1]};
      const double lt = std::hypot(t[0], t[1]);
      if (!(lt > 0.0)) continue;
      t[0] /= lt;
      t[1] /= lt;
      // Across the run, towards the face that rises from the fold, as the
      // probes at its last two points found it. A crossing pass is carried
      // along the crease of the faces its neighbours rest on.
      double m[2] = {-t[1], t[0]};
      if (crossing) {
        if (!FoldFrame(rest[a - 1].n, rest[a + 1].n, kink[at].m, t, m)) continue;
      } else {
        const double across = m[0] * (kink[at].m[0] + kink[in].m[0]) +
                              m[1] * (kink[at].m[1] + kink[in].m[1]);
        if (std::fabs(across) < kAcrossFold) continue;
        if (across < 0.0) m[0] = -m[0], m[1] = -m[1];
      }
      int lo = std::min(a, off), hi = std::max(b, off);
      if (crossing) OwnStretch(e, a, reachOwn, &lo, &hi);
      const Carry k{chain, e, lo, hi, e->pntsSP[off].cpntA[2] > p[2] + tol};
      int st = 0;
      const std::int64_t first = pool.size();
      const int count = CarryAlong(c, k, e->pntsSP[at], t, m, &pool, &st);
      if (st < 0) return st == -1 ? -1 : -2;
      if (count > 0 && !detours.Push(Detour{at, first, count})) return -1;
    }
    a = b + 1;
  }
  if (detours.empty()) return 0;
  // Out along the fold and back to the run's end: 2 count points each.
  // A fold point put in comes once, before the first detour from it.
  std::int64_t more = 0;
  for (std::int64_t d = 0; d < detours.size(); ++d) {
    const Detour& r = detours.data()[d];
    more += 2 * r.count;
    if (r.base >= 0 && (d == 0 || detours.data()[d - 1].base != r.base)) ++more;
  }
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + more, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  std::int64_t k = 0, d = 0;
  for (int i = 0; i < n; ++i) {
    out[k++] = e->pntsSP[i];
    for (; d < detours.size() && detours.data()[d].after == i; ++d) {
      const Detour& r = detours.data()[d];
      if (r.base >= 0 && (d == 0 || detours.data()[d - 1].base != r.base))
        out[k++] = pool.data()[r.base];
      const NSplbfPlyLPnt* x = pool.data() + r.first;
      for (int j = 0; j < r.count; ++j) out[k++] = x[j];
      for (int j = r.count - 2; j >= 0; --j) out[k++] = x[j];
      out[k++] = r.base >= 0 ? pool.data()[r.base] : e->pntsSP[i];
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = static_cast<std::int32_t>(n + more);
  EltEnds(e);
  *added += static_cast<int>(more);
  return 0;
}

}  // namespace

int PutFoldCreases(std::int32_t uid, NSplbfEltPPts* first, const NSkvnfCntBnd* bounds,
                   int* added) {
  if (added != nullptr) *added = 0;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return 0;
  Creases c(NSkvnxPrmSet.tarShpSP, cal, bounds);
  int count = 0;
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    BmArray<Rest> rest{uid};
    int st = EltCreases(uid, &c, e, &rest, &count);
    if (st == 0 && rest.size() == e->numPnt) st = EltRuns(uid, &c, first, e, rest.data(), &count);
    if (st != 0) return st;
  }
  if (added != nullptr) *added = count;
  return 0;
}

}  // namespace clm
