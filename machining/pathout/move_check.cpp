// The straight moves of an element path checked against the part: the tool
// is dropped at samples along every move between two consecutive points,
// and where the part stands above the move by more than a quarter of
// TOLERANCE the sample where it stands highest becomes a point of the path
// (at its drop height), after which the two moves it leaves are checked
// the same way against the same samples.
//
// The samples lie close enough for the part between two of them to rise at
// most another quarter of TOLERANCE above the straight line through them:
// the centre of a ball of radius r rides on a surface whose sections curve
// by at most 2.83 / r where they climb at 45 degrees or less; where the
// part's height above the move changes more steeply between two samples,
// more are put between them. The rest of TOLERANCE is the mesh's and the
// drop's.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "base/bm_array.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr double kFar = 999999999.0;  // 2D working coordinate of a point without one
constexpr double kNoFloor = -1.0e9;   // height a sample is dropped from
constexpr int kMaxRounds = 10;        // rounds of samples put between steep ones

// One sample of a move: where along the move (0 at its start, 1 at its
// end), its height on the move and the dropped point.
struct Sample {
  int seg;       // the move: from point seg to point seg + 1
  double u;      // parameter along the move
  double line;   // height of the move there
  bool dropped;  // p holds the drop already
  NSplbfPlyLPnt p;
  // A ball's drop, thinner by the budget, where the dropped ball stands
  // above the move by more than the budget (else left very high).
  double thin;
};

using Samples = BmArray<Sample>;

// Appends the sample at u along move seg of pts, to be dropped from the
// move's height with `fromLine` (a drop at or below the move then leaves it
// at the move's height, which is all that the gouge check asks of it), else
// from below everything. top (when not null) is the drop height already
// known at the move's end u (0 or 1). The array starts at 256 samples and
// grows by doubling. False when it cannot grow.
bool AddSample(Samples* s, const NSplbfPlyLPnt* pts, int seg, double u, bool fromLine,
               const double* top = nullptr) {
  if (s->empty() && !s->Reserve(256)) return false;
  const double* a = pts[seg].cpntA;
  const double* b = pts[seg + 1].cpntA;
  Sample m;
  m.seg = seg;
  m.u = u;
  m.p = pts[seg];
  for (int c = 0; c < 3; ++c) m.p.cpntA[c] = u == 1.0 ? b[c] : a[c] + u * (b[c] - a[c]);
  m.line = m.p.cpntA[2];
  m.thin = -kNoFloor;
  m.dropped = top != nullptr;
  m.p.cpntA[2] = top != nullptr ? *top : fromLine ? m.line : kNoFloor;
  m.p.zchgflg = 0;
  return s->Push(m);
}

// Drops points pts[0 .. m - 1] with the tool thinner by `by` (its radius
// less that, DISTANCE at a tenth): the whole tool at such a drop reaches
// into the part by `by` at most. With `above`, a point's drop stops at its
// first touch above above[k]. The status of the drop.
int DropThinner(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* pts, double by,
                const double* above = nullptr) {
  const prj::CalToolScope thinner(cal, cal->ctTlSetSP->calToolSP->r1 - by);
  return above != nullptr ? NSprjPlyLPntAbove(tar, cal, m, pts, above)
                          : NSprjPlyLPnt(tar, cal, 0, m, pts);
}

// Drops the samples first .. n - 1 that are not dropped yet. 0; -1 no
// memory; -2 the drop failed.
int DropFrom(Samples* s, int first, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid) {
  const int n = static_cast<int>(s->size());
  int m = 0;
  for (int k = first; k < n; ++k) m += (*s)[k].dropped ? 0 : 1;
  if (m == 0) return 0;
  auto* pts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, m, sizeof(NSplbfPlyLPnt)));
  if (pts == nullptr) return -1;
  for (int k = first, j = 0; k < n; ++k) {
    if (!(*s)[k].dropped) pts[j++] = (*s)[k].p;
  }
  const int st = prj::DropWholeTool(tar, cal, m, pts);
  if (st >= 0) {
    for (int k = first, j = 0; k < n; ++k) {
      if (!(*s)[k].dropped) (*s)[k].p = pts[j++], (*s)[k].dropped = true;
    }
  }
  BmFreeArea(pts);
  return st < 0 ? -2 : 0;
}

// The points of e dropped again with the whole tool (from below
// everything, DISTANCE at a tenth) and moved to the drop where the tool
// kind asks it. A ball's points stand on the scan model, ball centres
// already; where the model's facets round a convex edge, a vertex or the
// rim of a hole more coarsely than the meshes, the ball at a point reaches
// past the touch point of the whole tool dropped on the meshes there by
// more than lift, and the point is lifted to the drop's height. (The
// height alone does not tell: beside a vertical wall a ball a hair nearer
// to its top edge than the radius drops onto the edge, far above a point
// that touches the wall only.) A point met in two element paths (a cut's
// end, an approach's or a retract's) is lifted alike in both. Every other
// tool kind's point takes the drop's height, the height of the tool's own
// reference point (a point the tool touches nothing under keeps its own).
// *moved (when not null) gets the number of points a ball lifted, where it
// lifted any; tops (when not null, a ball's) the height of the part under
// each point, at least the point's own height before it is lifted (it is
// dropped from there). 0; -1 no memory; -2 the drop failed (e is then
// unchanged).
int Redrop(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, bool ball,
           double lift, int* moved, double* tops = nullptr) {
  NSplbfPlyLPnt* pts = e->pntsSP;
  const int n = e->numPnt;
  auto* drop = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (drop == nullptr) return -1;
  for (int k = 0; k < n; ++k) {
    drop[k] = pts[k];
    drop[k].cpntA[2] = ball ? pts[k].cpntA[2] : kNoFloor;
    drop[k].zchgflg = 0;
  }
  // A flat or bull-nose end a hair nearer to a wall's top edge than its
  // radius drops onto the edge, far above where it only touches the wall:
  // where the tool thinner by `lift` drops lower by more than TOLERANCE,
  // the point takes that drop.
  NSplbfPlyLPnt* thin = nullptr;
  if (!ball && lift > 0) {
    thin = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
    if (thin == nullptr) {
      BmFreeArea(drop);
      return -1;
    }
  }
  const int st = ball ? prj::DropWholeTool(tar, cal, n, drop)
                      : prj::DropTouchingTool(tar, cal, n, drop, thin, lift);
  if (thin != nullptr) BmFreeArea(thin);
  if (st >= 0 && ball) {
    int count = 0;
    for (int k = 0; k < n; ++k) {
      if (tops != nullptr) tops[k] = drop[k].cpntA[2];
      const double* c = pts[k].cpntA;
      const double* d = drop[k].cpntA;
      const double* t = drop[k].tpntA;
      if (!(d[2] > c[2])) continue;
      if (zqDist3(d, t) - zqDist3(c, t) > lift) {
        pts[k].cpntA[2] = drop[k].cpntA[2];
        e->boxAA[2][1] = std::max(e->boxAA[2][1], pts[k].cpntA[2]);
        ++count;
      }
    }
    if (count > 0) {
      e->stPntA[2] = pts[0].cpntA[2];
      e->edPntA[2] = pts[n - 1].cpntA[2];
      if (moved != nullptr) *moved = count;
    }
  } else if (st >= 0) {
    double lo = pts[0].cpntA[2], hi = lo;
    for (int k = 0; k < n; ++k) {
      if (drop[k].cpntA[2] > kNoFloor) pts[k].cpntA[2] = drop[k].cpntA[2];
      lo = std::min(lo, pts[k].cpntA[2]);
      hi = std::max(hi, pts[k].cpntA[2]);
    }
    e->boxAA[2][0] = lo;
    e->boxAA[2][1] = hi;
    e->stPntA[2] = pts[0].cpntA[2];
    e->edPntA[2] = pts[n - 1].cpntA[2];
  }
  BmFreeArea(drop);
  return st < 0 ? -2 : 0;
}

// Height of the part over a sample (very low where nothing is under it).
double Top(const Sample& m) { return m.p.cpntA[2]; }

// The points a flat or bull-nose end's cutting path needs between its
// dropped points: where a move passes above the tool dropped on the part
// by more than TOLERANCE / 4 (over the floor at the foot of a face the
// tool slides down, its drop height kinks between two points and the move
// cuts across), the sample the move passes highest above becomes a point
// at its drop height, after which the two moves it leaves are examined
// the same way. 0; -1 no memory; -2 a drop failed.
int FillUnder(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid);

// A ball's point whose ball reaches into the part sideways (on a wall's
// chord in the scan model) is pushed out of it: a lift cannot move it off
// a wall. kPushDirs directions it is tried along: kAzimuths round the plan
// at each of kElevations elevations from level (steps of 22.5 degrees),
// and straight up.
constexpr int kAzimuths = 16, kElevations = 4;
constexpr int kPushDirs = kAzimuths * kElevations + 1;
constexpr double kDeepest = 10.0;  // TOLERANCEs a point is pushed at most
constexpr int kPushRounds = 3;     // pushes of one point (into a corner)
// TOLERANCEs a point may reach into the part and stay: the moves check
// gives a move a quarter of TOLERANCE before it puts points in, and a
// point reaching in by more than half of that leaves its moves along a
// curved wall little of it.
constexpr double kPushReach = 0.125;

void PushDir(int i, double* d) {
  if (i == kPushDirs - 1) {
    d[0] = d[1] = 0.0;
    d[2] = 1.0;
    return;
  }
  const double az = 2.0 * kZPi * (i % kAzimuths) / kAzimuths;
  const double el = 0.125 * kZPi * (i / kAzimuths);
  d[0] = std::cos(el) * std::cos(az);
  d[1] = std::cos(el) * std::sin(az);
  d[2] = std::sin(el);
}

// Whether the ball thinner by `by` at each of pts[0 .. m - 1] reaches into
// the part: dropped from its own height (the floor the drop keeps), it
// rises. in[k] gets it; pts are dropped (their heights lost). The drop of
// a point stops at its first touch above the rise that tells. The status
// of the drop.
int ReachesIn(NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, int m, NSplbfPlyLPnt* pts,
              double by, bool* in) {
  BmAreaSet held(uid);
  auto* level = held.Take<double>(m);
  if (level == nullptr) return -1;
  const double rise = 1.0e-3 * cal->tol;
  for (int k = 0; k < m; ++k) {
    level[k] = pts[k].cpntA[2] + rise;
    pts[k].zchgflg = 0;
  }
  if (DropThinner(tar, cal, m, pts, by, level) < 0) return -2;
  for (int k = 0; k < m; ++k) in[k] = pts[k].zchgflg == 1 && pts[k].cpntA[2] > level[k];
  return 0;
}

// How far the ball at p reaches into the part (the ball thinner by `from`
// is known to reach in): its radius less the largest radius a ball at p
// keeps clear of the part with, bracketed by doubling how much thinner the
// ball is, then halved down to `fine` and taken on the clear side. -1
// where the ball thinner by kDeepest TOLERANCEs reaches in too (no chord
// of a wall is that far off). *st: the status of a drop that failed.
double DepthAt(NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, const NSplbfPlyLPnt& p,
               double from, double fine, int* st) {
  const double deepest = kDeepest * cal->tol;
  auto reaches = [&](double by, bool* hit) {
    NSplbfPlyLPnt q = p;
    return ReachesIn(tar, cal, uid, 1, &q, by, hit);
  };
  double in = from, clear = from;
  for (bool hit = true; hit;) {
    if (clear >= deepest) return -1.0;
    in = clear;
    clear = std::min(2.0 * clear, deepest);
    if ((*st = reaches(clear, &hit)) != 0) return -1.0;
  }
  while (clear - in > fine) {
    const double by = 0.5 * (clear + in);
    bool hit = false;
    if ((*st = reaches(by, &hit)) != 0) return -1.0;
    (hit ? in : clear) = by;
  }
  return clear;
}

// The point p pushed out of the part by `depth`: along the direction of
// kPushDirs whose push leaves the ball reaching in least (within TOLERANCE
// / 64, / 32, ... / 2 in turn; of equals the one that changes the height
// least, then the first), its touch point the ball's end along it. False
// when none is within TOLERANCE / 2.
// The directions go by rising elevation, so the first one whose push
// clears is the one taken: they are tried a ring of one elevation at a
// time, and the rings above the first that has a clear direction are
// never dropped.
bool PushOut(NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, NSplbfPlyLPnt* p,
             double depth, int* st) {
  BmAreaSet held(uid);
  auto* cand = held.Take<NSplbfPlyLPnt>(kAzimuths);
  auto* in = held.Take<bool>(kAzimuths);
  if (cand == nullptr || in == nullptr) {
    *st = -1;
    return false;
  }
  const double r = cal->ctTlSetSP->calToolSP->r1;
  for (double by = cal->tol / 64.0; by <= 0.5 * cal->tol; by *= 2.0) {
    int best = -1;
    for (int first = 0; first < kPushDirs && best < 0; first += kAzimuths) {
      const int m = first + kAzimuths <= kPushDirs ? kAzimuths : kPushDirs - first;
      for (int j = 0; j < m; ++j) {
        double d[3];
        PushDir(first + j, d);
        cand[j] = *p;
        for (int c = 0; c < 3; ++c) cand[j].cpntA[c] = p->cpntA[c] + depth * d[c];
      }
      if ((*st = ReachesIn(tar, cal, uid, m, cand, by, in)) != 0) return false;
      for (int j = 0; j < m && best < 0; ++j) best = in[j] ? -1 : first + j;
    }
    if (best < 0) continue;
    double d[3];
    PushDir(best, d);
    for (int c = 0; c < 3; ++c) {
      p->cpntA[c] += depth * d[c];
      p->tpntA[c] = p->cpntA[c] - r * d[c];
    }
    if (p->xyA[0] < kFar && p->xyA[1] < kFar) {
      p->xyA[0] = p->cpntA[0];
      p->xyA[1] = p->cpntA[1];
    }
    return true;
  }
  return false;
}

// The points of e whose ball reaches into the part by more than kPushReach
// TOLERANCEs in any direction pushed out of it (PushOut, again where the
// push leaves it reaching in into another face, kPushRounds times at
// most); a point no push brings within that stays. changed[k] set for each
// point pushed. 0; -1 no memory; -2 a drop failed.
int PushPoints(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
               bool* changed) {
  const int n = e->numPnt;
  const double t = cal->tol, reach = kPushReach * t;
  BmAreaSet work(uid);
  auto* probe = work.Take<NSplbfPlyLPnt>(n);
  auto* in = work.Take<bool>(n);
  if (probe == nullptr || in == nullptr) return -1;
  std::memcpy(static_cast<void*>(probe), e->pntsSP,
              sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(n));
  if (int st = ReachesIn(tar, cal, uid, n, probe, reach, in); st != 0) return st;
  for (int k = 0; k < n; ++k) {
    NSplbfPlyLPnt p = e->pntsSP[k];
    bool out = !in[k];
    for (int round = 0; round < kPushRounds && !out; ++round) {
      int st = 0;
      const double depth = DepthAt(tar, cal, uid, p, reach, t / 200.0, &st);
      if (st != 0) return st;
      if (depth < 0.0 || !PushOut(tar, cal, uid, &p, depth, &st)) {
        if (st != 0) return st;
        break;
      }
      NSplbfPlyLPnt q = p;
      bool still = false;
      if ((st = ReachesIn(tar, cal, uid, 1, &q, reach, &still)) != 0) return st;
      out = !still;
    }
    if (in[k] && out) {
      e->pntsSP[k] = p;
      changed[k] = true;
    }
  }
  return 0;
}

}  // namespace

bool kvnLevelArea(const NSkvnfSlvPrm* slv) {
  if (slv == nullptr) return false;
  if (NSkvnxMDFlg == 1) return slv->areDim == 2;
  return (slv->areDim == 1 || slv->areDim == 2) && slv->areTyp >= 1 && slv->areTyp <= 3;
}

int kvnDropCL(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
              KvnLvlIdx* levels) {
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  if (cal->ctTlSetSP->tltyp == NSPRJ_BALL) return 0;
  if (e->numPnt < 1 || e->pntsSP == nullptr) return 0;
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  const double graze = kind == NSPRJ_FLAT || kind == NSPRJ_RADIUS ? cal->tol / 4.0 : 0.0;
  if (int st = Redrop(e, tar, cal, uid, false, graze, nullptr); st != 0) return st;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  // The levels of a RECT, CLOSE or RING area, offset over the faces or in
  // plan, or of the parts of an MD area, slide their resting points into
  // folds; lifted points visit their folds on the passes of a GUIDE area
  // and of the 2D area types here, on the levels of a CLOSE or RING area
  // and the passes of a 3D GUIDE area laid at a pitch once they are paired
  // with the levels before them (kvnVisitFolds).
  if (e->movtyp == 3 && slv != nullptr && slv->pthAxis != 5) {
    const bool md = NSkvnxMDFlg == 1;
    const bool level = kvnLevelArea(slv);
    // The passes of a 3D GUIDE area laid at a pitch visit their folds once
    // paired with the passes before them (kvnVisitFolds), as the levels of
    // a CLOSE or RING area do.
    const bool guide3d = slv->areDim == 2 && slv->areTyp == 4;
    const bool passes = !md && (slv->areDim == 1 || (guide3d && !(slv->pthPit > 0.0)));
    if (level) {
      if (int st = kvnFoldCorners(e, tar, cal, uid, slv->pthPit, nullptr); st != 0) return st;
    }
    const int how = (level ? kvnSlideResting : 0) + (passes ? kvnSlideLifted : 0);
    if (how != 0) {
      if (int st = kvnSlideFold(e, tar, cal, uid, slv->pthPit, nullptr, levels, how); st != 0)
        return st;
    }
    // The passes of a 2D GUIDE area, straight in plan, walk along the
    // creases of two faces they cross and visit the floor's corners they
    // pass by.
    if (!md && slv->areDim == 1 && slv->areTyp == 4) {
      if (int st = kvnWalkCreases(e, tar, cal, uid, slv->pthPit, nullptr); st != 0) return st;
      if (int st = kvnVisitFootCorners(e, tar, cal, uid, 2.0 * slv->pthPit, nullptr); st != 0)
        return st;
    }
  }
  return FillUnder(e, tar, cal, uid);
}

int kvnVisitFolds(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                  KvnLvlIdx* levels) {
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (e->movtyp != 3 || slv == nullptr || slv->pthAxis == 5 || e->numPnt < 2 ||
      e->pntsSP == nullptr) {
    return 0;
  }
  int slid = 0;
  if (int st = kvnSlideFold(e, tar, cal, uid, slv->pthPit, &slid, levels, kvnSlideLifted);
      st != 0) {
    return st;
  }
  // The moves to and from a fold run over the face the point hung on.
  return slid > 0 ? FillUnder(e, tar, cal, uid) : 0;
}

int kvnWalkPass(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                double pitch) {
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  if (e->movtyp != 3 || e->numPnt < 2 || e->pntsSP == nullptr) return 0;
  int put = 0;
  if (int st = kvnWalkCreases(e, tar, cal, uid, pitch, &put); st != 0) return st;
  // The moves of a walk run along the crease, under which the part may rise.
  return put > 0 ? FillUnder(e, tar, cal, uid) : 0;
}

double kvnMoveStep(const NSkvnfCalCnd* cal) {
  const double t = cal->tol;
  const NSprjfCtTlSet* ct = cal->ctTlSetSP;
  const NSprjfCalTool* tool = ct != nullptr ? ct->calToolSP : nullptr;
  double r = 0.0;
  if (tool != nullptr) r = ct->tltyp == 1 || ct->tltyp == 2 ? tool->r1 : tool->r;
  // Sag of a section of curvature 2.83 / r over the step: a quarter of t.
  const double step = std::sqrt(8.0 * r * (t / 4.0) / 2.83);
  return std::max(step, t);
}

namespace {

bool BySeg(const Sample& x, const Sample& y) { return x.seg != y.seg ? x.seg < y.seg : x.u < y.u; }

// Sorts the samples by move and parameter. They come in that order but
// for those put between others; no two share a move and a parameter, so
// an array already in order is left as it is, without moving its records.
void SortBySeg(Samples* s) {
  if (!std::is_sorted(s->begin(), s->end(), BySeg)) std::sort(s->begin(), s->end(), BySeg);
}

// How far a sample's drop stands above its move (none where the move
// clears the part), or with `below` how far the move stands above the drop
// (none where the tool finds nothing under it).
double Off(const Sample& m, bool below) {
  if (!below) return std::max(Top(m) - m.line, 0.0);
  return Top(m) > kNoFloor ? std::max(m.line - Top(m), 0.0) : 0.0;
}

// The dropped samples of every move of pts[0 .. n - 1] that runs some way
// in plan (a move that stays over one place passes only heights between
// those of its ends), sorted by move and parameter. For the gouge check a
// sample is dropped from its move's height: where the part stays below the
// move, the sample stands at the move, and the drop skips what lies lower; where the part's
// height above the move (with `below`, the move's height above the part)
// changes between two neighbouring samples by more than they lie apart in
// plan, samples go between them, round after round. tops (when not null)
// holds the drop height at every point, which the samples at the moves'
// ends take rather than being dropped again. 0; -1 no memory; -2 a drop
// failed.
int SampleMoves(const NSplbfPlyLPnt* pts, int n, double step, double fine, NScmnfTarShp* tar,
                NSkvnfCalCnd* cal, std::int32_t uid, Samples* sp, bool below = false,
                const double* tops = nullptr) {
  Samples& s = *sp;
  // The number of samples per move (0 for a move that stays over one
  // place), so that the array is taken once at its size.
  BmAreaSet work(uid);
  auto* per = work.Take<int>(n);
  if (per == nullptr) return -1;
  std::int64_t count = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = pts[i].cpntA;
    const double* b = pts[i + 1].cpntA;
    const double plan = PlanLen(a, b);
    per[i] = 0;
    if (plan < fine) continue;
    const double len = std::sqrt(plan * plan + (b[2] - a[2]) * (b[2] - a[2]));
    per[i] = static_cast<int>(std::ceil(len / step));
    count += per[i] + 1;
  }
  if (count > 0 && !s.Reserve(std::max<std::int64_t>(count, 256))) return -1;
  for (int i = 0; i + 1 < n; ++i) {
    if (per[i] == 0) continue;
    const int k = per[i];
    for (int j = 0; j <= k; ++j) {
      const double* top = tops == nullptr ? nullptr : j == 0 ? &tops[i] : j == k ? &tops[i + 1] : nullptr;
      if (!AddSample(&s, pts, i, static_cast<double>(j) / k, !below, top)) return -1;
    }
  }
  if (s.empty()) return 0;
  if (int st = DropFrom(&s, 0, tar, cal, uid); st != 0) return st;
  for (int round = 0; round < kMaxRounds; ++round) {
    SortBySeg(&s);
    const int before = static_cast<int>(s.size());
    for (int k = 0; k + 1 < before; ++k) {
      const Sample& x = s[k];
      const Sample& y = s[k + 1];
      if (x.seg != y.seg) continue;
      const double plan = PlanLen(x.p.cpntA, y.p.cpntA);
      if (plan < fine) continue;
      const double fx = Off(x, below), fy = Off(y, below);
      if (std::fabs(fx - fy) <= plan) continue;
      if (!AddSample(&s, pts, x.seg, 0.5 * (x.u + y.u), !below)) return -1;
    }
    if (static_cast<int>(s.size()) == before) break;
    if (int st = DropFrom(&s, before, tar, cal, uid); st != 0) return st;
  }
  SortBySeg(&s);
  return 0;
}

// A ball (or a flat or bull-nose end) whose drop stands above a move may
// still clear the part on the move: beside a vertical wall a tool a hair
// nearer to its top edge than the radius drops onto the edge, far above a
// move that only touches the wall. Where the tool thinner by the budget
// drops below the move there, the whole tool on the move reaches into the
// part by the budget at most; so a sample counts as standing above a chord
// only where that thinner tool, dropped there, does too. The thinner drop
// is made only for the samples that come to be asked (those standing above
// their chord by the most), a batch at a time.
struct ThinDrop {
  NScmnfTarShp* tar;
  NSkvnfCalCnd* cal;
  std::int32_t uid;
  double by;  // how much thinner
};

constexpr double kThinUnknown = -2.0e9;  // a sample's thin before it is dropped

// Whether a ball of radius r at c on the move, risen by its drop to touch
// t, came off a wall's side onto its top edge: t lies beyond the reach of
// the ball on the move, so the part under the move is not what lifted it.
bool OffTheSide(const double* c, const NSplbfPlyLPnt& drop, double r) {
  return drop.cpntA[2] > c[2] && zqDist3(c, drop.tpntA) > r;
}

// Drops the thinner tool at samples idx[0 .. m - 1] (from their moves'
// heights: below those they stand at them) into their thin. A ball that
// the thinner drop lifts off a wall's side onto its top edge (OffTheSide)
// reaches into the wall beside the move only: there the ball thinner by
// half of TOLERANCE is dropped instead, so that a move a hair nearer to
// the wall than the radius (within the mesh's share of TOLERANCE) keeps
// its height and does not get a point on the wall's top. 0; -1 no memory;
// -2 the drop failed.
int DropThin(Samples* sp, const std::int32_t* idx, int m, const ThinDrop& d) {
  if (m == 0) return 0;
  Samples& s = *sp;
  BmAreaSet held(d.uid);
  auto* pts = held.Take<NSplbfPlyLPnt>(m);
  auto* side = held.Take<NSplbfPlyLPnt>(m);
  auto* at = held.Take<std::int32_t>(m);
  if (pts == nullptr || side == nullptr || at == nullptr) return -1;
  for (int j = 0; j < m; ++j) {
    pts[j] = s[idx[j]].p;
    pts[j].cpntA[2] = s[idx[j]].line;
  }
  if (DropThinner(d.tar, d.cal, m, pts, d.by) < 0) return -2;
  const bool ball = d.cal->ctTlSetSP->tltyp == NSPRJ_BALL;
  const double r = d.cal->ctTlSetSP->calToolSP->r1 - d.by;
  int ns = 0;
  for (int j = 0; j < m; ++j) {
    s[idx[j]].thin = pts[j].cpntA[2];
    double c[3];
    std::memcpy(c, s[idx[j]].p.cpntA, sizeof c);
    c[2] = s[idx[j]].line;
    if (!ball || !OffTheSide(c, pts[j], r)) continue;
    side[ns] = s[idx[j]].p;
    side[ns].cpntA[2] = c[2];
    at[ns++] = idx[j];
  }
  if (ns == 0) return 0;
  if (DropThinner(d.tar, d.cal, ns, side, 0.5 * d.cal->tol) < 0) return -2;
  for (int j = 0; j < ns; ++j) s[at[j]].thin = side[j].cpntA[2];
  return 0;
}

// A range of samples to examine: [lo, hi] between two kept ends, whose
// heights at the ends are their chord's.
struct Range {
  int lo, hi;
};

// Per move, the samples that become points: the one standing highest
// above the chord between the points kept (the first of equals), while
// one stands above it by more than the budget (with `below`, the one the
// chord passes highest above, where the tool finds the part under it);
// keep[k] marks them. With thin, a sample counts only where its thinner
// drop stands above the chord too, by more than rounding (a thinner tool
// clear of the part stays at its move's height, which on a level move is
// the chord's, give or take the last bits): a range whose choice waits on a thinner
// drop not made yet is put by until a batch of them is made (the ranges
// are disjoint, so the order they are settled in changes nothing). *total
// gets their number. 0; -1 no memory; -2 a drop failed.
int MarkKept(Samples* sp, double budget, std::int32_t* keep, bool below, const ThinDrop* thin,
             std::int32_t uid, int* total) {
  Samples& s = *sp;
  const int ns = static_cast<int>(s.size());
  *total = 0;
  if (ns == 0) return 0;
  // Work: the ranges to examine, the ranges put by and the samples whose
  // thinner drop they wait on (each at most one range per sample).
  BmAreaSet work(uid);
  auto* stack = work.Take<Range>(ns + 1);
  auto* later = work.Take<Range>(ns + 1);
  auto* need = work.Take<std::int32_t>(ns + 1);
  if (stack == nullptr || later == nullptr || need == nullptr) return -1;
  const double rise = thin != nullptr ? 1.0e-3 * thin->cal->tol : 0.0;
  int top = 0;
  // Samples k and last of a move are its own ends (u 0 and 1): the chord
  // of a range runs between the heights of its end samples on the path
  // (the ends' own heights, or a kept sample's drop height).
  for (int k = 0; k < ns;) {
    int last = k;
    while (last + 1 < ns && s[last + 1].seg == s[k].seg) ++last;
    stack[top++] = {k, last};
    k = last + 1;
  }
  while (top > 0) {
    int put = 0, asked = 0;
    while (top > 0) {
      const Range r = stack[--top];
      if (r.hi - r.lo < 2) continue;
      const Sample& a = s[r.lo];
      const Sample& b = s[r.hi];
      const double za = keep[r.lo] != 0 ? Top(a) : a.line;
      const double zb = keep[r.hi] != 0 ? Top(b) : b.line;
      int worst = -1;
      double most = budget;
      for (int j = r.lo + 1; j < r.hi; ++j) {
        const double w = (s[j].u - a.u) / (b.u - a.u);
        const double chord = za + w * (zb - za);
        const double over = below ? chord - Top(s[j]) : Top(s[j]) - chord;
        if (!(over > most)) continue;
        const bool counts = below ? Top(s[j]) > kNoFloor
                                  : s[j].thin == kThinUnknown || s[j].thin > chord + rise;
        if (counts) {
          most = over;
          worst = j;
        }
      }
      if (worst < 0) continue;
      if (!below && s[worst].thin == kThinUnknown) {
        later[put++] = r;
        need[asked++] = worst;
        continue;
      }
      keep[worst] = 1;
      ++*total;
      stack[top++] = {r.lo, worst};
      stack[top++] = {worst, r.hi};
    }
    if (put == 0) break;
    if (thin == nullptr) return -2;
    if (const int st = DropThin(sp, need, asked, *thin); st != 0) return st;
    for (int i = 0; i < put; ++i) stack[top++] = later[i];
  }
  return 0;
}

// The points of e with the kept samples between them into out (its box
// grown by them); the number of points.
int WithKept(NSplbfEltPPts* e, const Samples& s, const std::int32_t* keep, NSplbfPlyLPnt* out) {
  const NSplbfPlyLPnt* pts = e->pntsSP;
  const int ns = static_cast<int>(s.size());
  int o = 0, k = 0;
  for (int i = 0; i < e->numPnt; ++i) {
    out[o++] = pts[i];
    for (; k < ns && s[k].seg <= i; ++k) {
      if (s[k].seg < i || keep[k] == 0) continue;
      NSplbfPlyLPnt q = pts[i];
      std::memcpy(q.cpntA, s[k].p.cpntA, sizeof q.cpntA);
      std::memcpy(q.tpntA, s[k].p.tpntA, sizeof q.tpntA);
      q.figId = s[k].p.figId;
      if (q.xyA[0] < kFar && q.xyA[1] < kFar) {
        q.xyA[0] = q.cpntA[0];
        q.xyA[1] = q.cpntA[1];
      }
      out[o++] = q;
      for (int c = 0; c < 3; ++c) {
        e->boxAA[c][0] = std::min(e->boxAA[c][0], q.cpntA[c]);
        e->boxAA[c][1] = std::max(e->boxAA[c][1], q.cpntA[c]);
      }
    }
  }
  return o;
}

int FillUnder(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid) {
  const int n = e->numPnt;
  if (n < 2) return 0;
  const double t = cal->tol;
  Samples s(uid);
  if (int st = SampleMoves(e->pntsSP, n, kvnMoveStep(cal), t / 2.0, tar, cal, uid, &s, true);
      st != 0) {
    return st;
  }
  if (s.empty()) return 0;
  BmAreaSet work(uid);
  auto* keep = work.TakeZero<std::int32_t>(s.size());
  if (keep == nullptr) return -1;
  int total = 0;
  if (int st = MarkKept(&s, t / 4.0, keep, true, nullptr, uid, &total); st != 0) return st;
  if (total == 0) return 0;
  auto* out = work.Take<NSplbfPlyLPnt>(n + total);
  if (out == nullptr) return -1;
  e->numPnt = WithKept(e, s, keep, out);
  BmFreeArea(e->pntsSP);
  e->pntsSP = work.Give(out);
  return 0;
}

}  // namespace

int kvnChkMoves(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                int* added) {
  if (added != nullptr) *added = 0;
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const int n = e->numPnt;
  NSplbfPlyLPnt* pts = e->pntsSP;
  if (n < 2 || pts == nullptr) return 0;
  const double t = cal->tol;
  const double budget = t / 4.0;
  const double step = kvnMoveStep(cal);
  const double fine = t / 2.0;  // shortest gap between samples
  // A ball's points are dropped again first; the drop heights found there
  // serve the samples at the moves' ends.
  BmAreaSet work(uid);
  double* tops = nullptr;
  if (cal->ctTlSetSP->tltyp == NSPRJ_BALL) {
    tops = work.Take<double>(n);
    if (tops == nullptr) return -1;
    if (int st = Redrop(e, tar, cal, uid, true, budget, added, tops); st != 0) return st;
  }

  Samples s(uid);
  if (int st = SampleMoves(pts, n, step, fine, tar, cal, uid, &s, false, tops); st != 0) return st;
  if (s.empty()) return 0;
  // A ball, flat or bull-nose end's samples count above their chords only
  // where the tool thinner by the budget stands above them too.
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  const bool thinned = kind == NSPRJ_BALL || kind == NSPRJ_FLAT || kind == NSPRJ_RADIUS;
  const ThinDrop thin{tar, cal, uid, budget};
  if (thinned) {
    for (Sample& x : s) x.thin = kThinUnknown;
  }
  auto* keep = work.TakeZero<std::int32_t>(s.size());
  if (keep == nullptr) return -1;
  int total = 0;
  if (int st = MarkKept(&s, budget, keep, false, thinned ? &thin : nullptr, uid, &total); st != 0) {
    return st;
  }
  if (total == 0) return 0;
  auto* out = work.Take<NSplbfPlyLPnt>(n + total);
  if (out == nullptr) return -1;
  const int o = WithKept(e, s, keep, out);
  BmFreeArea(e->pntsSP);
  e->pntsSP = work.Give(out);
  e->numPnt = o;
  if (added != nullptr) *added += total;
  return 0;
}

int kvnPlaceBall(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                 int* moved) {
  if (moved != nullptr) *moved = 0;
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const int n = e->numPnt;
  if (cal->ctTlSetSP->tltyp != NSPRJ_BALL || n < 1 || e->pntsSP == nullptr) return 0;
  BmAreaSet work(uid);
  auto* changed = work.TakeZero<bool>(n);
  auto* z = work.Take<double>(n);
  if (changed == nullptr || z == nullptr) return -1;
  // Lifted where the ball hangs on the part lower than it may, then pushed
  // out sideways where it still reaches in: a lift cannot move a point off
  // a wall.
  for (int k = 0; k < n; ++k) z[k] = e->pntsSP[k].cpntA[2];
  int lifted = 0;
  if (int st = Redrop(e, tar, cal, uid, true, cal->tol / 4.0, &lifted); st != 0) return st;
  if (int st = PushPoints(e, tar, cal, uid, changed); st != 0) return st;
  int count = 0;
  for (int k = 0; k < n; ++k) {
    const NSplbfPlyLPnt& p = e->pntsSP[k];
    if (!changed[k] && p.cpntA[2] == z[k]) continue;
    ++count;
    for (int c = 0; c < 3; ++c) {
      e->boxAA[c][0] = std::min(e->boxAA[c][0], p.cpntA[c]);
      e->boxAA[c][1] = std::max(e->boxAA[c][1], p.cpntA[c]);
    }
  }
  std::memcpy(e->stPntA, e->pntsSP[0].cpntA, sizeof e->stPntA);
  std::memcpy(e->edPntA, e->pntsSP[n - 1].cpntA, sizeof e->edPntA);
  if (moved != nullptr) *moved = count;
  return 0;
}
