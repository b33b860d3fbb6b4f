// Tool touch of a point on a run of patches: pre-tests by box, by the stop
// at the first patch below the tool's reach and by the tool's bounding
// sphere, then the touch on each remaining patch.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm_array.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

NSprjfTlSph NSprjTlSph(std::uint8_t tltyp, const NSprjfCalTool* t, double bfac) {
  switch (tltyp) {
    case NSPRJ_BALL: return {0.0, t->r1, t->r1};
    case NSPRJ_TPBALL: return {t->r1 - t->r, t->r1, t->r};
    case NSPRJ_RADIUS:
    case NSPRJ_TPRADIUS: return {t->r1 - t->r, t->r1 * bfac, t->r};
    default: return {t->r1, t->r1 * bfac, 0.0};
  }
}

namespace {

enum class Pre { kSkip, kTest, kStop };

// Box pre-tests of a patch for the tool at (x, y): skipped when invalid or
// out of plan reach m; the scan stops at a valid patch whose top lies below
// zlow. A patch without a box is always tested.
Pre BoxTest(const HdPatch2* p, double x, double y, double m, double zlow) {
  if (p->setflg == 0) return Pre::kSkip;
  const double* b = p->boxP;
  if (b == nullptr) return Pre::kTest;
  if (b[5] < zlow) return Pre::kStop;
  if (b[1] < x - m || b[0] > x + m || b[3] < y - m || b[2] > y + m) return Pre::kSkip;
  return Pre::kTest;
}

// The patch loop of NSprjPntSfTch and NSprjPntSfTc2.
int RaiseOnRun(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
               std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
               const double* distP) {
  const double dist = *distP;
  const NSprjfTlSph sp = NSprjTlSph(tltyp, tool, NSPRJ_SQRT2);
  const double x = pnt->cpntA[0], y = pnt->cpntA[1];
  const double m = tool->r1 + dist;
  double zlow = pnt->cpntA[2] - (sp.c + dist);
  double zc = pnt->cpntA[2] + sp.a;
  int res = 0;
  for (std::int32_t i = 0; i < run->numpatch; ++i) {
    HdPatch2* p = &run->patchA[i];
    const Pre pre = BoxTest(p, x, y, m, zlow);
    if (pre == Pre::kStop) break;
    if (pre == Pre::kSkip || !NSprjSphPln(p->nrm, p->plnd, x, y, zc, sp.b)) continue;
    const int st = NSprjPntPhTch(pnt, kind, tltyp, srfId, p, tool, cal, 1, tol, distP);
    if (st < 0) return -3;
    if (st == 1) {
      res = 1;
      zlow = pnt->cpntA[2] - (sp.c + dist);
      zc = pnt->cpntA[2] + sp.a;
    }
  }
  return res;
}

}  // namespace

int NSprjPntSfTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double*, const double* distP) {
  BDG_TRACE(BDG_ID_NSprjPntSfTch, "NSprjPntSfTch");
  return RaiseOnRun(pnt, srfId, kind, run, tltyp, tool, cal, *distP, distP);
}

int NSprjPntSfTc2(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double*, double tol, const double* distP) {
  BDG_TRACE(BDG_ID_NSprjPntSfTc2, "NSprjPntSfTc2");
  return RaiseOnRun(pnt, srfId, kind, run, tltyp, tool, cal, tol, distP);
}

int NSprjMPtSfTch(const NSplbfPlyLPnt* pnt, int srfId, Plyhedron2* run, std::uint8_t tltyp,
                  const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
                  const double* distP) {
  BDG_TRACE(BDG_ID_NSprjMPtSfTch, "NSprjMPtSfTch");
  const double dist = *distP;
  const NSprjfTlSph sp = NSprjTlSph(tltyp, tool, NSPRJ_SQRT2);
  const double x = pnt->cpntA[0], y = pnt->cpntA[1];
  const double r1 = tool->r1, m = r1 + dist;
  const double zlow = pnt->cpntA[2] - (sp.c + dist);
  const double zc = pnt->cpntA[2] + sp.a;
  // A corner (cx, cy) diagonally beyond the point by more than r1 and
  // farther than m from it.
  auto far = [&](double along, double cx, double cy) {
    const double dx = cx - x, dy = cy - y;
    return along > r1 && dx * dx + dy * dy > m * m;
  };
  NSplbfPlyLPnt work = *pnt;  // the patch touch only reads it with zflg 0
  for (std::int32_t i = 0; i < run->numpatch; ++i) {
    HdPatch2* p = &run->patchA[i];
    const Pre pre = BoxTest(p, x, y, m, zlow);
    if (pre == Pre::kStop) break;
    if (pre == Pre::kSkip) continue;
    if (const double* b = p->boxP; b != nullptr) {
      if (far((b[0] - x) + (b[2] - y), b[0], b[2]) || far((b[0] - x) + (y - b[3]), b[0], b[3]) ||
          far((x - b[1]) + (b[2] - y), b[1], b[2]) || far((x - b[1]) + (y - b[3]), b[1], b[3])) {
        continue;
      }
    }
    if (!NSprjSphPln(p->nrm, p->plnd, x, y, zc, sp.b)) continue;
    const int st = NSprjPntPhTch(&work, 1, tltyp, srfId, p, tool, cal, 0, tol, distP);
    if (st < 0) return -3;
    if (st == 1) return 1;
  }
  return 0;
}

namespace {

// Height of the tool's surface above its lowest point at plan distance d
// from its axis, no more than the true height: the ball's or the corner's
// circle of radius r about plan distance kap. The flat and tapered tools
// take none (rises false: their height stays 0). Set once per point: the
// walk takes it for every box beside the axis.
struct Profile {
  double r = 0.0, kap = 0.0;
  bool rises = false;
  Profile(std::uint8_t tltyp, const NSprjfCalTool* t) {
    if (tltyp == NSPRJ_BALL) {
      r = t->r1;
      rises = true;
    } else if (tltyp == NSPRJ_RADIUS) {
      r = t->r;
      kap = t->r1 - t->r;
      rises = true;
    }
  }
  double At(double d) const {
    if (!rises || d <= kap) return 0.0;
    const double e = std::min(d - kap, r);
    return r - std::sqrt(std::max(0.0, (r - e) * (r + e)));
  }
};

// The patches of seen whose heights came to floor or above, taken again in
// the chunk's order on pnt. A patch that raised the copy gives the point the
// same touch from any lower height (its highest candidate, the first of its
// ties: the face touch stands alone, and an edge its cut-off skips lies too
// low to win), so its record is taken over when it beats the point as the
// touch would; a patch the plane test passed over is touched (touch as in
// NSprjPntIdxTch). 1 raised, 0 not, -3 a touch failed.
template <typename Touch>
int Replay(NSplbfPlyLPnt* pnt, Plyhedron2* ph, const NSglbfPhIdx* idx, BmArray<NSprjfIdxSeen>* seen, double floor,
           double x, double y, const NSprjfTlSph& sp, double dist, Touch touch) {
  std::int64_t n = 0;
  for (std::int64_t i = 0; i < seen->size(); ++i) {
    if ((*seen)[i].most < floor) continue;
    if (n != i) (*seen)[n] = (*seen)[i];
    ++n;
  }
  seen->Truncate(n);
  std::sort(seen->begin(), seen->end(), [](const NSprjfIdxSeen& a, const NSprjfIdxSeen& b) { return a.k < b.k; });
  int res = 0;
  for (const NSprjfIdxSeen& e : *seen) {
    const HdPatch2* p = NSglbTcAt(idx, ph, e.k);
    if (p == nullptr) return -3;
    if (p->boxP[5] < pnt->cpntA[2] - (sp.c + dist)) continue;
    if (!e.raised) {
      const int st = touch(pnt, e.k);
      if (st < 0) return -3;
      if (st == 1) res = 1;
      continue;
    }
    if (!NSprjSphPln(p->nrm, p->plnd, x, y, pnt->cpntA[2] + sp.a, sp.b)) continue;
    if (pnt->cpntA[2] < e.most) {
      *pnt = e.rec;
      res = 1;
    }
  }
  return res;
}

// Bounds of the walk for the tool at (x, y). Box (x min, x max, y min,
// y max, top) is in reach when it meets the plan square of half width m
// about the point, its top is not below the scan's own stop (cur less the
// tool's depth and dist), its plan distance is within the tool's radius and
// the bound of what it can raise the point to is not below floor. A touch
// may lie up to the distance tolerance outside its patch's box, in plan and
// in height: the profile bound keeps twice that as margin mg. Plan
// distances are compared squared: the square root is taken only where the
// profile rises (never for the flat and tapered tools).
struct Reach {
  double x, y, x0, x1, y0, y1;
  double sink;    // below cur by more than this the scan stops
  double c, mg;   // the bound is top + c + mg less the profile
  double rch2;    // plan reach, squared
  double level2;  // the plan distance within which the profile stays 0, squared
  Profile pf;

  double Stop(double cur) const { return cur - sink; }
  bool Plan(const double* b) const { return !(b[1] < x0 || b[0] > x1 || b[3] < y0 || b[2] > y1); }
  // Every box within node box n meets the plan square.
  bool Inside(const double* n) const { return n[0] >= x0 && n[1] <= x1 && n[2] >= y0 && n[3] <= y1; }
  // The tests after the plan's, stop the value of Stop(cur); *up the bound.
  bool Rest(const double* b, double stop, double floor, double* up) const {
    if (b[4] < stop) return false;
    const double dx = std::max(0.0, std::max(b[0] - x, x - b[1]));
    const double dy = std::max(0.0, std::max(b[2] - y, y - b[3]));
    const double d2 = dx * dx + dy * dy;
    if (d2 > rch2) return false;
    const double prof = d2 > level2 ? pf.At(std::max(0.0, std::sqrt(d2) - mg)) : 0.0;
    *up = b[4] + c + mg - prof;
    return !(*up < floor);
  }
  bool operator()(const double* b, double cur, double floor, double* up) const {
    return Plan(b) && Rest(b, Stop(cur), floor, up);
  }
};

// Walks the hierarchy depth first, into the child that may reach higher
// first, and hands each patch entry in reach to visit(entry); cur() is
// the height the bounds are taken against (it may rise during the walk,
// only in visit). The nodes put off wait in two plain arrays (number,
// bound). With ahead (the chunk's patches), the patches of a leaf are
// fetched ahead. False when visit stopped the walk or the hierarchy is too
// deep.
template <typename Cur, typename Visit>
bool WalkIdx(const NSglbfPhIdx* idx, const HdPatch2* ahead, const Reach& reach, Cur cur, Visit visit) {
  // The arrays stay in place during the walk: read through their starts.
  const NSglbfPhNode* const nodes = idx->nodes.data();
  const std::int32_t* const ord = idx->ord.data();
  const double* const pbox = idx->pbox.data();
  std::int32_t waitAt[64];
  double waitUp[64];
  bool waitIn[64];
  int top = 0;
  double up = 0.0;
  if (!reach(nodes[0].box, cur(), cur(), &up)) return true;
  std::int32_t at = 0;
  // A node's box is the union of its children's and a leaf's the union of
  // its entries': below a node inside the plan square every box is inside
  // it too, and its plan test is left out. in: the parent of at is inside.
  bool in = false;
  for (;;) {
    const NSglbfPhNode& n = nodes[at];
    in = in || reach.Inside(n.box);
    bool down = false;
    if (n.count == 0) {
      const std::int32_t ch[2] = {at + 1, n.first};
      const double c = cur();
      const double stop = reach.Stop(c);
      double ups[2];
      const double* b0 = nodes[ch[0]].box;
      const double* b1 = nodes[ch[1]].box;
      const bool in0 = (in || reach.Plan(b0)) && reach.Rest(b0, stop, c, &ups[0]);
      const bool in1 = (in || reach.Plan(b1)) && reach.Rest(b1, stop, c, &ups[1]);
      if (in0 && in1) {
        if (top == 64) return false;  // deeper than any hierarchy of int32 patches
        const int hi = ups[1] > ups[0] ? 1 : 0;
        waitAt[top] = ch[1 - hi];
        waitUp[top] = ups[1 - hi];
        waitIn[top] = in;
        ++top;
        at = ch[hi];
        down = true;
      } else if (in0 || in1) {
        at = ch[in0 ? 0 : 1];
        down = true;
      }
    } else {
      const std::int32_t end = n.first + n.count;
      // The leaf's patches are asked for while its boxes are tested: their
      // records lie apart in the chunk's order.
      if (ahead != nullptr) {
        for (std::int32_t i = n.first; i < end; ++i) __builtin_prefetch(ahead + ord[i]);
      }
      double c = cur();
      double stop = reach.Stop(c);
      for (std::int32_t i = n.first; i < end; ++i) {
        const double* b = &pbox[5 * std::int64_t{i}];
        if (!(in || reach.Plan(b)) || !reach.Rest(b, stop, c, &up)) continue;
        if (!visit(i)) return false;
        c = cur();
        stop = reach.Stop(c);
      }
    }
    if (down) continue;
    // The next node put off whose bound the height has not passed since.
    do {
      if (top == 0) return true;
      --top;
    } while (waitUp[top] < cur());
    at = waitAt[top];
    in = waitIn[top];
  }
}

}  // namespace

bool NSprjPinsAct(std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal) {
  return cal != nullptr && NSprjPinReach(tltyp, tool, cal) != 0.0;
}

int NSprjPntIdxTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* ph,
                   const NSglbfPhIdx* idx, std::uint8_t tltyp, const NSprjfCalTool* tool,
                   const NSkvnfCalCnd* cal, const double* distP, NSprjfIdxWork* work) {
  if (idx->nodes.empty()) return 0;
  const double dist = *distP;
  const NSprjfTlSph sp = NSprjTlSph(tltyp, tool, NSPRJ_SQRT2);
  const double x = pnt->cpntA[0], y = pnt->cpntA[1];
  const double m = tool->r1 + dist;
  // A touch may lie up to the distance tolerance outside its patch's box,
  // in plan and in height: the profile bound keeps twice that as margin.
  const double mg = 2.0 * dist + 1e-9;
  const double rch = tool->r1 + mg;
  const Profile pf(tltyp, tool);
  const double level2 = pf.rises ? (pf.kap + mg) * (pf.kap + mg) : DBL_MAX;
  const Reach reach{x, y, x - m, x + m, y - m, y + m, sp.c + dist, sp.c, mg, rch * rch, level2, pf};
  // The patches in place (not made on reading) are fetched ahead.
  const HdPatch2* ahead = idx->lazy == nullptr ? ph->patchA : nullptr;
  auto walk = [&](auto cur, auto visit) { return WalkIdx(idx, ahead, reach, cur, visit); };
  auto touch = [&](NSplbfPlyLPnt* q, std::int32_t k) {
    HdPatch2* p = NSglbTcAt(idx, ph, k);
    if (p == nullptr) return -3;
    if (!NSprjSphPln(p->nrm, p->plnd, x, y, q->cpntA[2] + sp.a, sp.b)) return 2;
    return NSprjPntPhTch(q, kind, tltyp, srfId, p, tool, cal, 1, dist, distP);
  };
  // First the highest height best first: each patch in reach is touched
  // on a copy of the point set a little below the best height so far, which
  // gives its height when that lies near the best or above it. The scan's
  // cut-offs (the plane test, the stop) only decide between heights a
  // rounding apart, and the choice among those depends on the order; so
  // then the patches that came near the highest are taken again in the
  // chunk's order, as the groups in order touch them.
  auto nearOf = [](double h) { return 1e-6 * (1.0 + std::fabs(h)); };
  double best = pnt->cpntA[2];
  NSplbfPlyLPnt q = *pnt;
  NSprjfIdxWork own(BDG_ID_NSprjPlyLPnt);
  NSprjfIdxWork& wk = work != nullptr ? *work : own;
  BmArray<NSprjfIdxSeen>& seen = wk.seen;
  seen.Clear();
  int failed = 0;
  bool settled = false;  // a touch came above wk.enough
  double low = best - nearOf(best);  // the floor of the touches on the copy
  // The patch that gave the last point its height, touched here, gives a
  // height the chunk reaches: the walk starts its bound there. Whatever
  // the bound starts from below the highest height, the walk meets every
  // patch that reaches near it.
  std::int64_t topEnt = -1;  // the entry whose touch gave best
  if (work != nullptr && work->seedIdx == idx && work->seedEnt >= 0 && work->seedEnt < idx->ord.size()) {
    double up = 0.0;
    if (reach(&idx->pbox[5 * work->seedEnt], low, low, &up)) {
      NSplbfPlyLPnt s = *pnt;
      s.cpntA[2] = low;
      const int st = touch(&s, idx->ord[work->seedEnt]);
      if (st < 0) return -3;
      if (st == 1 && s.cpntA[2] > best) {
        best = s.cpntA[2];
        low = best - nearOf(best);
        topEnt = work->seedEnt;
        if (best > wk.enough) {
          *pnt = s;  // settled: the seed stays as it is
          return 1;
        }
      }
    }
  }
  if (!walk([&] { return low; }, [&](std::int32_t i) {
        const std::int32_t k = idx->ord[i];
        const double floor = low;
        q.cpntA[2] = floor;
        const int st = touch(&q, k);
        if (st < 0) {
          failed = -3;
          return false;
        }
        if (st == 1) {
          if (!seen.Push({k, true, q.cpntA[2], q})) failed = -1;
          if (q.cpntA[2] > best) {
            best = q.cpntA[2];
            low = best - nearOf(best);
            topEnt = i;
            settled = best > wk.enough;
          }
        } else if (st == 2 && !seen.Push({k, false, floor + nearOf(floor), {}})) {  // passed over by the plane test
          failed = -1;
        }
        return failed == 0 && !settled;
      })) {
    if (failed == 0 && settled) {
      work->seedIdx = idx;  // settled only with work given
      work->seedEnt = topEnt;
      *pnt = q;
      return 1;
    }
    return failed != 0 ? failed : -3;
  }
  if (work != nullptr && topEnt >= 0) {
    work->seedIdx = idx;
    work->seedEnt = topEnt;
  }
  const double floor = best - nearOf(best);
  return Replay(pnt, ph, idx, &seen, floor, x, y, sp, dist, touch);
}
