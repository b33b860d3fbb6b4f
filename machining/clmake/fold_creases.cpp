// The crease points of a ball's passes across concave folds: where a move
// steps from the centre sheet over one face to the sheet over the other,
// the ball dropped where its touch turns from the one face to the other.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/fold_creases_internal.h"
#include "machining/offset/mch_helpers.h"
#include "projection/nsprj.h"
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
  *q = p;
  q->cpntA[0] = q->xyA[0] = x;
  q->cpntA[1] = q->xyA[1] = y;
  q->cpntA[2] = kNoFloor;
  q->zchgflg = 0;
}

// What is known of one CL point: its drop with the whole tool at its plan
// point and the normal of the part at the drop's touch.
struct Rest {
  NSplbfPlyLPnt drop;
  double n[3];
  bool touch;  // the drop touched the part
};

class Creases {
 public:
  Creases(NScmnfTarShp* tar, NSkvnfCalCnd* cal) : tar_(tar), cal_(cal), tol_(cal->tol) {}

  // The crease point of the move from a to b (ra, rb their rests), in *x;
  // false when the move passes no crease, or passes it within a quarter of
  // TOLERANCE. *st: the status of a drop that failed.
  bool Between(const NSplbfPlyLPnt& a, const Rest& ra, const NSplbfPlyLPnt& b, const Rest& rb,
               NSplbfPlyLPnt* x, int* st) {
    *st = 0;
    if (!ra.touch || !rb.touch) return false;
    const bool aRests = Rests(a, ra), bRests = Rests(b, rb);
    if (aRests && bRests) {
      if (zqDot3(ra.n, rb.n) >= kSameSheet) return false;
      if (!Turn(a, ra, b, rb, x, st)) return false;
    } else if (aRests && Above(b, rb)) {
      if (!OnGround(a, rb.drop)) return false;
      *x = rb.drop;
    } else if (bRests && Above(a, ra)) {
      if (!OnGround(b, ra.drop)) return false;
      *x = ra.drop;
    } else {
      return false;
    }
    // Only a crease the move passes above by more than the budget.
    double near[3];
    const double off = mch::SegDist(a.cpntA, b.cpntA, x->cpntA, 3, near);
    return off > 0.25 * tol_ && near[2] > x->cpntA[2];
  }

  // Drops every point of e at its plan point into r (e->numPnt of them).
  int RestAll(const NSplbfEltPPts* e, Rest* r, NSplbfPlyLPnt* work) {
    const int n = e->numPnt;
    for (int i = 0; i < n; ++i) {
      const NSplbfPlyLPnt& p = e->pntsSP[i];
      Probe(p, p.cpntA[0], p.cpntA[1], &work[i]);
    }
    if (mch::DropWholeTool(tar_, cal_, n, work) < 0) return -2;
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
  // The fold point f below the wall's point lies on the ground the point p
  // rests on: the ball dropped halfway between them rests within TOLERANCE
  // of the straight line from p to f, which climbs or falls no steeper
  // than it runs.
  bool OnGround(const NSplbfPlyLPnt& p, const NSplbfPlyLPnt& f) {
    const double run = std::hypot(f.cpntA[0] - p.cpntA[0], f.cpntA[1] - p.cpntA[1]);
    if (!(std::fabs(f.cpntA[2] - p.cpntA[2]) <= run)) return false;
    NSplbfPlyLPnt q;
    Probe(p, 0.5 * (p.cpntA[0] + f.cpntA[0]), 0.5 * (p.cpntA[1] + f.cpntA[1]), &q);
    if (mch::DropWholeTool(tar_, cal_, 1, &q) < 0 || q.zchgflg != 1) return false;
    return std::fabs(q.cpntA[2] - 0.5 * (p.cpntA[2] + f.cpntA[2])) <= tol_;
  }
  // Where along the move from a to b in plan the ball's touch turns from
  // a's face to b's (halving the move, each drop taken by the face whose
  // normal its touch's lies nearer), the ball dropped there in *x.
  bool Turn(const NSplbfPlyLPnt& a, const Rest& ra, const NSplbfPlyLPnt& b, const Rest& rb,
            NSplbfPlyLPnt* x, int* st) {
    const double dx = b.cpntA[0] - a.cpntA[0], dy = b.cpntA[1] - a.cpntA[1];
    const double len = std::hypot(dx, dy);
    const double fine = 0.1 * mch::Dist();
    if (!(len > fine)) return false;
    double lo = 0.0, hi = 1.0;
    bool found = false;
    for (int k = 0; k < kMaxHalvings && (hi - lo) * len > 0.01 * fine; ++k) {
      const double u = 0.5 * (lo + hi);
      NSplbfPlyLPnt q;
      Probe(a, a.cpntA[0] + u * dx, a.cpntA[1] + u * dy, &q);
      if (const int ds = mch::DropWholeTool(tar_, cal_, 1, &q); ds < 0) {
        *st = ds;
        return false;
      }
      double n[3];
      if (!TouchNormal(q, n)) return false;
      (zqDot3(n, ra.n) >= zqDot3(n, rb.n) ? lo : hi) = u;
      *x = q;
      found = true;
    }
    return found;
  }

  NScmnfTarShp* tar_;
  NSkvnfCalCnd* cal_;
  double tol_;
};

// The crease points of element path e. *added grows by the points put in.
int EltCreases(std::int32_t uid, Creases* c, NSplbfEltPPts* e, int* added) {
  const int n = e->numPnt;
  if (e->pntsSP == nullptr || n < 2) return 0;
  BmAreaSet held{uid};
  auto* rest = held.Take<Rest>(n);
  auto* work = held.Take<NSplbfPlyLPnt>(n);
  auto* cross = held.Take<NSplbfPlyLPnt>(n - 1);
  auto* has = held.TakeZero<char>(n - 1);
  if (rest == nullptr || work == nullptr || cross == nullptr || has == nullptr) return -1;
  if (c->RestAll(e, rest, work) != 0) return -2;
  int m = 0;
  for (int i = 0; i + 1 < n; ++i) {
    int st = 0;
    has[i] = c->Between(e->pntsSP[i], rest[i], e->pntsSP[i + 1], rest[i + 1], &cross[i], &st)
                 ? 1
                 : 0;
    if (st < 0) return -2;
    m += has[i];
  }
  if (m == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + m, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    out[k++] = e->pntsSP[i];
    if (i + 1 < n && has[i] != 0) {
      // The crease point keeps the flags of the point before it.
      NSplbfPlyLPnt q = e->pntsSP[i];
      std::memcpy(q.cpntA, cross[i].cpntA, sizeof q.cpntA);
      std::memcpy(q.tpntA, cross[i].tpntA, sizeof q.tpntA);
      q.xyA[0] = q.cpntA[0];
      q.xyA[1] = q.cpntA[1];
      out[k++] = q;
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = n + m;
  EltEnds(e);
  *added += m;
  return 0;
}

}  // namespace

int PutFoldCreases(std::int32_t uid, NSplbfEltPPts* first, int* added) {
  if (added != nullptr) *added = 0;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return 0;
  Creases c(NSkvnxPrmSet.tarShpSP, cal);
  int count = 0;
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (const int st = EltCreases(uid, &c, e, &count); st != 0) return st;
  }
  if (added != nullptr) *added = count;
  return 0;
}

}  // namespace clm
