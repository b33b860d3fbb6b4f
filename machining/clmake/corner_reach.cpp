// Passes of a GUIDE area carried into the corners no pass reaches: pass
// ends along the outline into its convex corners, and passes along a
// face's foot on into the corner where a second face rises.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "base/bm_array.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_reach_internal.h"
#include "machining/offset/mch_helpers.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"

namespace clm {
namespace {

constexpr double kMinTurnSin = 0.1;  // sine of the smallest turn that is a corner

// Distances are taken in plan: the loop's corners stand at the whole
// tool's height, the CL at the scan model's.
double D2(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The loop without repeated points: its corners (1 convex), the length
// along it up to each point, and its whole length.
struct Loop {
  int n = 0;
  const double (*p)[3] = nullptr;
  int* corner = nullptr;
  double* at = nullptr;
  double length = 0.0;
  int Next(int i) const { return (i + 1) % n; }
  int Prev(int i) const { return (i + n - 1) % n; }
};

int TakeLoop(BmAreaSet* held, int n, const double (*pts)[3], Loop* l) {
  auto* p = held->Take<double[3]>(n > 0 ? n : 1);
  l->corner = held->TakeZero<int>(n > 0 ? n : 1);
  l->at = held->Take<double>(n + 1);
  if (p == nullptr || l->corner == nullptr || l->at == nullptr) return -1;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (m > 0 && D2(pts[i], p[m - 1]) <= 1e-9) continue;
    std::memcpy(p[m++], pts[i], sizeof p[0]);
  }
  while (m > 1 && D2(p[0], p[m - 1]) <= 1e-9) --m;
  l->n = m < 3 ? 0 : m;
  l->p = p;
  if (l->n == 0) return 0;
  const double turn = PlanTurn(m, p) < 0.0 ? -1.0 : 1.0;  // the loop's sense in plan
  for (int i = 0; i < m; ++i) {
    const double* a = p[l->Prev(i)];
    const double* b = p[i];
    const double* c = p[l->Next(i)];
    const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu <= 0.0 || lv <= 0.0) continue;
    l->corner[i] = turn * (ux * vy - uy * vx) / (lu * lv) >= kMinTurnSin ? 1 : 0;
  }
  l->at[0] = 0.0;
  for (int i = 0; i < m; ++i) l->at[i + 1] = l->at[i] + D2(p[i], p[(i + 1) % m]);
  l->length = l->at[m];
  return 0;
}

// Whether some CL of the chain passes within tol of c.
bool Reached(const NSplbfEltPPts* first, const double* c, double tol) {
  for (const NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (e->pntsSP == nullptr || e->numPnt < 1) continue;
    if (D2(e->pntsSP[0].cpntA, c) <= tol) return true;
    for (int i = 0; i + 1 < e->numPnt; ++i)
      if (PlanSegDist(e->pntsSP[i].cpntA, e->pntsSP[i + 1].cpntA, c) <= tol) return true;
  }
  return false;
}

// The way along the loop from a CL end to corner c: the end's foot on
// segment seg at fraction t, walked forward (to higher indices) or back.
struct Walk {
  NSplbfEltPPts* elt = nullptr;
  bool last = false;  // the end is the CL's last point
  int seg = 0;
  bool forward = true;
  double length = 0.0;
};

// The way from the foot (seg, t) to corner c in one sense: its length, or
// a negative value when another corner lies between.
double WalkTo(const Loop& l, int seg, double t, int c, bool forward) {
  const double foot = l.at[seg] + t * (l.at[seg + 1] - l.at[seg]);
  if (forward) {
    for (int i = l.Next(seg); i != c; i = l.Next(i))
      if (l.corner[i] != 0) return -1.0;
    const double len = l.at[c] - foot;
    return len >= 0.0 ? len : len + l.length;
  }
  for (int i = seg; i != c; i = l.Prev(i))
    if (l.corner[i] != 0) return -1.0;
  const double len = foot - l.at[c];
  return len >= 0.0 ? len : len + l.length;
}

// The shortest way from an end of a CL lying on the loop (within near) to
// corner c, at most reach long; false when there is none.
bool NearestEnd(const Loop& l, NSplbfEltPPts* first, int c, double near, double reach, Walk* w) {
  bool found = false;
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (e->pntsSP == nullptr || e->numPnt < 1) continue;
    for (int end = 0; end < 2; ++end) {
      const double* q = e->pntsSP[end == 0 ? 0 : e->numPnt - 1].cpntA;
      int seg = -1;
      double t = 0.0, best = near;
      for (int i = 0; i < l.n; ++i) {
        double u = 0.0;
        const double d = PlanSegDist(l.p[i], l.p[l.Next(i)], q, &u);
        if (d <= best) best = d, seg = i, t = u;
      }
      if (seg < 0) continue;
      for (const bool fwd : {true, false}) {
        const double len = WalkTo(l, seg, t, c, fwd);
        if (len < 0.0 || len > reach || (found && len >= w->length)) continue;
        *w = Walk{e, end == 1, seg, fwd, len};
        found = true;
      }
    }
  }
  return found;
}

// Carries the CL end of walk w along the loop to corner c: the loop points
// passed and the corner, dropped with the whole tool, put after its last
// point or before its first. 0; -1 memory; below -1 the drop failed; 1
// when a point did not touch (the CL is left as it was).
int Carry(std::int32_t uid, const Loop& l, const Walk& w, int c) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return 1;
  NSplbfEltPPts* e = w.elt;
  int m = 1;
  int i = w.forward ? l.Next(w.seg) : w.seg;
  for (; i != c; i = w.forward ? l.Next(i) : l.Prev(i)) ++m;
  BmAreaSet held{uid};
  auto* q = held.Take<NSplbfPlyLPnt>(m);
  if (q == nullptr) return -1;
  const NSplbfPlyLPnt& endPnt = e->pntsSP[w.last ? e->numPnt - 1 : 0];
  i = w.forward ? l.Next(w.seg) : w.seg;
  for (int k = 0; k < m; ++k, i = w.forward ? l.Next(i) : l.Prev(i)) {
    q[k] = endPnt;
    q[k].cpntA[0] = q[k].xyA[0] = l.p[i][0];
    q[k].cpntA[1] = q[k].xyA[1] = l.p[i][1];
    q[k].cpntA[2] = -1.0e9;
  }
  if (const int rc = prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, m, q); rc < 0) {
    return rc < -1 ? rc : -2;
  }
  for (int k = 0; k < m; ++k)
    if (q[k].zchgflg != 1) return 1;
  const int n = e->numPnt;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + m, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  if (w.last) {
    std::memcpy(out, e->pntsSP, static_cast<std::size_t>(n) * sizeof *out);
    std::memcpy(out + n, q, static_cast<std::size_t>(m) * sizeof *out);
  } else {
    for (int k = 0; k < m; ++k) out[k] = q[m - 1 - k];
    std::memcpy(out + m, e->pntsSP, static_cast<std::size_t>(n) * sizeof *out);
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = n + m;
  EltEnds(e);
  return 0;
}

// Whether p lies inside the loop in plan or within tol of it.
bool InLoop(const Loop& l, const double* p, double tol) {
  bool in = false;
  return LineDist(p, l.n, l.p, &in) <= tol || in;
}

// The floor's corners. The offset lays its passes for the ball of the
// tool's radius. Where a pass runs along the foot of a face and turns off
// it onto the floor, or comes down a face onto the foot of another, the
// corner the two faces' feet make lies beyond it; the ball cannot reach
// into it deeper than its own radius and leaves it to the passes round
// it, but the flat of a flat or bull-nose end reaches into it the whole
// flat farther, and with no pass at the corner it leaves the floor there
// uncut. Such a run of a pass along a foot is continued along the foot
// to the corner and back.

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kFootSteps = 16;       // probes along a foot over the reach
constexpr int kFootHalvings = 7;     // halvings of the step that holds the corner
constexpr double kTurnSin = 0.5;     // the second face turns 30 degrees from the first at least
constexpr double kSameFoot = 0.94;   // least cosine between two moves along one foot

// A probe: the dropped point p moved in plan by (vx, vy), to be dropped
// from below everything.
void Probe(const NSplbfPlyLPnt& p, double vx, double vy, NSplbfPlyLPnt* q) {
  prj::ProbeAt(p, p.cpntA[0] + vx, p.cpntA[1] + vy, q);
}

// Drops the m probes q as the tool's own point stands: the whole tool,
// but a tool a hair nearer to a wall's top edge than its radius the
// thinner tool's drop (prj::DropTouchingTool, thinner by a quarter of
// TOLERANCE, as the path's points are dropped). 0; -1 memory; -2 the drop
// failed.
int DropProbes(NScmnfTarShp* tar, NSkvnfCalCnd* cal, int m, NSplbfPlyLPnt* q, std::int32_t uid) {
  if (m <= 0) return 0;
  BmAreaSet work{uid};
  auto* thin = work.Take<NSplbfPlyLPnt>(m);
  if (thin == nullptr) return -1;
  return prj::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) < 0 ? -2 : 0;
}

// How a dropped probe stands against ground at height h: 0 on it (within
// level), 1 lifted by a face, -1 below it or over nothing.
int Against(const NSplbfPlyLPnt& q, double h, double level) {
  if (q.zchgflg != 1) return -1;
  if (q.cpntA[2] > h + level) return 1;
  return q.cpntA[2] >= h - level ? 0 : -1;
}

// One way along a face's foot from a point at the end of a run of a pass
// along it: the tool rests on the ground up to lo along d and stands
// lifted by hi.
struct FootWay {
  int at;        // the point of the pass it starts from
  double d[2];   // along the foot, away from the run
  double w[2];   // towards the face
  double lo, hi;
  NSplbfPlyLPnt end;  // the tool dropped at lo
};

// A corner of the floor found from a pass: the pass's point, how far
// along the foot the corner lies, and the tool dropped there.
struct FootCorner {
  NSplbfEltPPts* elt;
  int at;
  double s;
  NSplbfPlyLPnt pnt;
  int keep;
  double d[2];  // the way along the foot
};

// The moves of e along a face's foot: both ends resting on one ground,
// the tool a little across the move lifted by a face on one side at both
// ends and on the ground on the other. side[m] is 1 (the face on the left
// of move m), -1 (right) or 0; ground[i] the drop of point i. 0; -1
// memory; -2 a drop failed.
int FootMoves(BmAreaSet* held, NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal,
              double near, double level, NSplbfPlyLPnt* ground, int* side, std::int32_t uid) {
  const int n = e->numPnt;
  const NSplbfPlyLPnt* pts = e->pntsSP;
  for (int i = 0; i < n; ++i) {
    ground[i] = pts[i];
    ground[i].cpntA[2] = kNoFloor;
    ground[i].zchgflg = 0;
  }
  if (const int st = DropProbes(tar, cal, n, ground, uid); st != 0) return st;
  auto* probe = held->Take<NSplbfPlyLPnt>(4 * static_cast<std::int64_t>(n));
  if (probe == nullptr) return -1;
  // Each move across its middle first (the tool beside a foot is lifted on
  // one side only there too), then across both ends of the moves that
  // show it.
  auto across = [&](int k, double* a) {
    const double tx = pts[k + 1].cpntA[0] - pts[k].cpntA[0];
    const double ty = pts[k + 1].cpntA[1] - pts[k].cpntA[1];
    const double len = std::hypot(tx, ty);
    a[0] = -ty / len * near;
    a[1] = tx / len * near;
  };
  int m = 0;
  for (int k = 0; k + 1 < n; ++k) {
    side[k] = 0;
    const double len = std::hypot(pts[k + 1].cpntA[0] - pts[k].cpntA[0],
                                  pts[k + 1].cpntA[1] - pts[k].cpntA[1]);
    if (len <= Tol() || ground[k].zchgflg != 1 || ground[k + 1].zchgflg != 1 ||
        std::fabs(ground[k].cpntA[2] - ground[k + 1].cpntA[2]) > level) {
      continue;
    }
    side[k] = 2;  // probed
    double a[2];
    across(k, a);
    NSplbfPlyLPnt mid = ground[k];
    for (int c = 0; c < 2; ++c) mid.cpntA[c] = 0.5 * (ground[k].cpntA[c] + ground[k + 1].cpntA[c]);
    Probe(mid, a[0], a[1], &probe[m++]);
    Probe(mid, -a[0], -a[1], &probe[m++]);
  }
  if (const int st = DropProbes(tar, cal, m, probe, uid); st != 0) return st;
  // The side a face rises on: 1 or -1 where the probes on that side lift
  // and those on the other stay on the ground, else 0.
  auto sideOf = [&](const NSplbfPlyLPnt* l, const NSplbfPlyLPnt* r, double h) {
    const int a = Against(*l, h, level), b = Against(*r, h, level);
    return a == 1 && b == 0 ? 1 : b == 1 && a == 0 ? -1 : 0;
  };
  int ends = 0;
  for (int k = 0, i = 0; k + 1 < n; ++k) {
    if (side[k] != 2) continue;
    const double h = 0.5 * (ground[k].cpntA[2] + ground[k + 1].cpntA[2]);
    side[k] = sideOf(&probe[i], &probe[i + 1], h) != 0 ? 3 : 0;  // 3: its ends to probe
    i += 2;
    ends += side[k] == 3 ? 1 : 0;
  }
  if (ends == 0) return 0;
  m = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (side[k] != 3) continue;
    double a[2];
    across(k, a);
    for (int j = k; j <= k + 1; ++j) {
      Probe(ground[j], a[0], a[1], &probe[m++]);
      Probe(ground[j], -a[0], -a[1], &probe[m++]);
    }
  }
  if (const int st = DropProbes(tar, cal, m, probe, uid); st != 0) return st;
  for (int k = 0, i = 0; k + 1 < n; ++k) {
    if (side[k] != 3) continue;
    const int s0 = sideOf(&probe[i], &probe[i + 1], ground[k].cpntA[2]);
    const int s1 = sideOf(&probe[i + 2], &probe[i + 3], ground[k + 1].cpntA[2]);
    i += 4;
    side[k] = s0 == s1 ? s0 : 0;
  }
  return 0;
}

// Whether moves k and k + 1 of e run along the foot of one face.
bool OneFoot(const NSplbfPlyLPnt* pts, const int* side, int k) {
  if (side[k] == 0 || side[k] != side[k + 1]) return false;
  const double* a = pts[k].cpntA;
  const double* b = pts[k + 1].cpntA;
  const double* c = pts[k + 2].cpntA;
  const double u[2] = {b[0] - a[0], b[1] - a[1]}, v[2] = {c[0] - b[0], c[1] - b[1]};
  return u[0] * v[0] + u[1] * v[1] >= kSameFoot * std::hypot(u[0], u[1]) * std::hypot(v[0], v[1]);
}

// The corners of the floor that the runs of e along a face's foot lead to
// within reach along the foot, inside the loop, appended to out. 0; -1
// memory; -2 a drop failed.
int FootCorners(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, const Loop& l,
                double reach, std::int32_t uid, BmArray<FootCorner>* out) {
  const int n = e->numPnt;
  if (n < 2 || e->pntsSP == nullptr) return 0;
  const double tol = Tol();
  const double level = tol / 4.0;  // heights within this lie on one ground
  const double near = 4.0 * tol;   // how far a probe steps off a point
  BmAreaSet held{uid};
  auto* ground = held.Take<NSplbfPlyLPnt>(n);
  auto* side = held.TakeZero<int>(n);
  auto* way = held.Take<FootWay>(2 * static_cast<std::int64_t>(n));
  if (ground == nullptr || side == nullptr || way == nullptr) return -1;
  if (const int st = FootMoves(&held, e, tar, cal, near, level, ground, side, uid); st != 0) {
    return st;
  }
  const NSplbfPlyLPnt* pts = e->pntsSP;
  // The ends of the runs: the way on along the foot past each.
  int m = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (side[k] == 0) continue;
    const double tx = pts[k + 1].cpntA[0] - pts[k].cpntA[0];
    const double ty = pts[k + 1].cpntA[1] - pts[k].cpntA[1];
    const double len = std::hypot(tx, ty);
    const double t[2] = {tx / len, ty / len};
    const double w[2] = {-side[k] * t[1], side[k] * t[0]};
    if (k + 2 >= n || !OneFoot(pts, side, k)) {
      way[m++] = FootWay{k + 1, {t[0], t[1]}, {w[0], w[1]}, 0.0, 0.0, ground[k + 1]};
    }
    if (k == 0 || !OneFoot(pts, side, k - 1)) {
      way[m++] = FootWay{k, {-t[0], -t[1]}, {w[0], w[1]}, 0.0, 0.0, ground[k]};
    }
  }
  if (m == 0) return 0;
  // Along each way until the tool first stands off the ground.
  auto* probe = held.Take<NSplbfPlyLPnt>(static_cast<std::int64_t>(m) * kFootSteps);
  if (probe == nullptr) return -1;
  for (int i = 0; i < m; ++i) {
    for (int j = 1; j <= kFootSteps; ++j) {
      const double s = reach * j / kFootSteps;
      Probe(ground[way[i].at], s * way[i].d[0], s * way[i].d[1], &probe[i * kFootSteps + j - 1]);
    }
  }
  if (const int st = DropProbes(tar, cal, m * kFootSteps, probe, uid); st != 0) return st;
  int live = 0;
  for (int i = 0; i < m; ++i) {
    const double h = ground[way[i].at].cpntA[2];
    way[i].hi = -1.0;  // no face within reach, or the ground falls away
    for (int j = 0; j < kFootSteps; ++j) {
      const NSplbfPlyLPnt& q = probe[i * kFootSteps + j];
      const int a = Against(q, h, level);
      if (a == 0) {
        way[i].lo = reach * (j + 1) / kFootSteps;
        way[i].end = q;
        continue;
      }
      if (a == 1) way[i].hi = reach * (j + 1) / kFootSteps, ++live;
      break;
    }
  }
  if (live == 0) return 0;
  // The corner by halving the step that holds it.
  for (int r = 0; r < kFootHalvings; ++r) {
    for (int i = 0, j = 0; i < m; ++i) {
      if (way[i].hi < 0.0) continue;
      const double s = 0.5 * (way[i].lo + way[i].hi);
      Probe(ground[way[i].at], s * way[i].d[0], s * way[i].d[1], &probe[j++]);
    }
    if (const int st = DropProbes(tar, cal, live, probe, uid); st != 0) return st;
    for (int i = 0, j = 0; i < m; ++i) {
      if (way[i].hi < 0.0) continue;
      const NSplbfPlyLPnt& q = probe[j++];
      const double s = 0.5 * (way[i].lo + way[i].hi);
      if (Against(q, ground[way[i].at].cpntA[2], level) == 0) {
        way[i].lo = s;
        way[i].end = q;
      } else {
        way[i].hi = s;
      }
    }
  }
  // A corner: the tool there still touches the first face, and the face
  // that stops it turns from the first by more than kTurnSin (a face
  // curving away from the straight way stops it too, turned only a
  // little).
  const double c = std::sqrt(1.0 - kTurnSin * kTurnSin);
  for (int i = 0, j = 0; i < m; ++i) {
    if (way[i].hi < 0.0) continue;
    const FootWay& f = way[i];
    Probe(f.end, near * f.w[0], near * f.w[1], &probe[j++]);
    Probe(f.end, near * (c * f.d[0] - kTurnSin * f.w[0]), near * (c * f.d[1] - kTurnSin * f.w[1]),
          &probe[j++]);
  }
  if (const int st = DropProbes(tar, cal, 2 * live, probe, uid); st != 0) return st;
  for (int i = 0, j = 0; i < m; ++i) {
    if (way[i].hi < 0.0) continue;
    const FootWay& f = way[i];
    const double h = f.end.cpntA[2];
    const bool corner = Against(probe[j], h, level) == 1 && Against(probe[j + 1], h, level) == 1;
    j += 2;
    if (!corner || f.lo <= tol || !InLoop(l, f.end.cpntA, tol)) continue;
    if (!out->Push(FootCorner{e, f.at, f.lo, f.end, 0, {f.d[0], f.d[1]}})) return -1;
  }
  return 0;
}

// Every kept corner of e visited from its point: the tool goes along the
// foot to the corner and back. 0; -1 memory.
int VisitCorners(NSplbfEltPPts* e, const BmArray<FootCorner>& corners, std::int32_t uid) {
  int k = 0;
  for (std::int64_t i = 0; i < corners.size(); ++i)
    k += corners[i].elt == e && corners[i].keep != 0 ? 1 : 0;
  if (k == 0) return 0;
  const int n = e->numPnt;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(uid, n + 2 * static_cast<std::int64_t>(k), sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0;
  for (int at = 0; at < n; ++at) {
    out[o++] = e->pntsSP[at];
    for (std::int64_t i = 0; i < corners.size(); ++i) {
      const FootCorner& c = corners[i];
      if (c.elt != e || c.keep == 0 || c.at != at) continue;
      out[o++] = c.pnt;
      out[o++] = e->pntsSP[at];
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = o;
  EltEnds(e);
  return 0;
}

// The feet a pass meets. A pass of a flat or bull-nose end that comes to
// a face rising from its ground touches the face's foot with its rim at
// one place and climbs the face (or turns off it); where the foot curves
// away from the tool in plan, as round a boss, the floor along the foot
// between the places two passes touch lies beyond the rim of both, and
// the flat, which reaches to the foot, would leave it uncut. From each
// such place the tool is carried along the foot both ways, its rim on
// the face, until a pass on the same ground comes to the place it has
// reached, a second face stops it, the place leaves the loop or `reach`
// is walked, and back.

constexpr int kRound = 16;       // probes round a point for the face beside it
constexpr int kWallHalvings = 7;  // halvings of the step across the foot

// A point of a pass whose tool rests on the ground with a face rising on
// one side: w the unit plan direction towards the face. False when the
// ground lies all round it, or faces rise on more than half of it, or the
// side away from the face is not ground. 0 or the drop's status in *st.
bool FaceBeside(const NSplbfPlyLPnt& g, NScmnfTarShp* tar, NSkvnfCalCnd* cal, double near,
                double level, std::int32_t uid, double* w, int* st) {
  NSplbfPlyLPnt probe[kRound];
  for (int k = 0; k < kRound; ++k) {
    const double a = kZ2Pi * k / kRound;
    Probe(g, near * std::cos(a), near * std::sin(a), &probe[k]);
  }
  if ((*st = DropProbes(tar, cal, kRound, probe, uid)) != 0) return false;
  const double h = g.cpntA[2];
  int lifted = 0;
  double sum[2] = {0.0, 0.0};
  for (int k = 0; k < kRound; ++k) {
    const int a = Against(probe[k], h, level);
    if (a != 1) continue;
    ++lifted;
    sum[0] += std::cos(kZ2Pi * k / kRound);
    sum[1] += std::sin(kZ2Pi * k / kRound);
  }
  const double len = std::hypot(sum[0], sum[1]);
  if (lifted == 0 || lifted > kRound / 2 || len <= 0.0) return false;
  w[0] = sum[0] / len;
  w[1] = sum[1] / len;
  NSplbfPlyLPnt away;
  Probe(g, -near * w[0], -near * w[1], &away);
  if ((*st = DropProbes(tar, cal, 1, &away, uid)) != 0) return false;
  return Against(away, h, level) == 0;
}

// Whether a CL of the chain passes within tol of the walk's place q (the
// tool dropped on ground of height h) in plan at a height within dz of z
// there, its tool resting on that ground: a move whose ends rest on the
// ground may still pass over the face's lip between them, and a move that
// climbs off the ground near q (as a pass running nearly along the foot
// does) reaches it only where it is still low. The moves of e next to its
// point `at` that do not run along d (the climb, the way in across the
// foot) are passed over. *st 0 or a failed drop's status.
bool ReachedOnGround(const NSplbfEltPPts* first, const NSplbfEltPPts* e, int at, const double* d,
                     const NSplbfPlyLPnt& q, double z, double tol, double dz, NScmnfTarShp* tar,
                     NSkvnfCalCnd* cal, std::int32_t uid, int* st) {
  const double level = Tol() / 4.0;
  const double h = q.cpntA[2];
  for (const NSplbfEltPPts* o = first; o != nullptr; o = o->nextSP) {
    const NSplbfPlyLPnt* p = o->pntsSP;
    if (p == nullptr || o->numPnt < 1) continue;
    for (int i = 0; i + 1 < o->numPnt || i == 0; ++i) {
      const double* a = p[i].cpntA;
      const double* b = p[i + 1 < o->numPnt ? i + 1 : i].cpntA;
      if (std::fmin(a[2], b[2]) > z + dz || std::fmax(a[2], b[2]) < z - dz) continue;
      if (o == e && (i == at || i + 1 == at)) {
        const double ux = b[0] - a[0], uy = b[1] - a[1], len = std::hypot(ux, uy);
        if (len <= tol || std::fabs(ux * d[0] + uy * d[1]) < kSameFoot * len) continue;
      }
      double u = 0.0;
      if (PlanSegDist(a, b, q.cpntA, &u) <= tol) {
        // A plunge or a climb straight up reaches the ground at its foot.
        if (D2(a, b) <= tol) return true;
        if (std::fabs(a[2] + u * (b[2] - a[2]) - z) > dz) continue;
        NSplbfPlyLPnt t;
        Probe(q, a[0] + u * (b[0] - a[0]) - q.cpntA[0], a[1] + u * (b[1] - a[1]) - q.cpntA[1], &t);
        if ((*st = DropProbes(tar, cal, 1, &t, uid)) != 0) return false;
        if (Against(t, h, level) == 0) return true;
      }
      if (o->numPnt < 2) break;
    }
  }
  return false;
}

// The walk along the foot from ground point g (the pass's point `at`) in
// direction d, the face towards w: the places reached, at most cap, in q;
// *met when the last is one another pass comes to. Their number; below 0
// a failed drop.
int WalkFoot(const NSplbfEltPPts* first, const NSplbfEltPPts* e, int at, const NSplbfPlyLPnt& g,
             const double* d0, const double* w0, double sign, const Loop& l, double step, int cap,
             NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, NSplbfPlyLPnt* q,
             bool* met) {
  *met = false;
  const double tol = Tol();
  const double level = tol / 4.0;
  const double h = g.cpntA[2];
  const double z = e->pntsSP[at].cpntA[2];
  double d[2] = {d0[0], d0[1]}, w[2] = {w0[0], w0[1]};
  NSplbfPlyLPnt from = g;
  int m = 0;
  while (m < cap) {
    const double c[2] = {from.cpntA[0] + step * d[0], from.cpntA[1] + step * d[1]};
    NSplbfPlyLPnt br[2];
    NSplbfPlyLPnt at0 = from;
    at0.cpntA[0] = c[0];
    at0.cpntA[1] = c[1];
    Probe(at0, -step * w[0], -step * w[1], &br[0]);
    Probe(at0, step * w[0], step * w[1], &br[1]);
    if (const int st = DropProbes(tar, cal, 2, br, uid); st != 0) return st;
    if (Against(br[0], h, level) != 0 || Against(br[1], h, level) != 1) break;
    double lo = -step, hi = step;
    NSplbfPlyLPnt best = br[0];
    for (int r = 0; r < kWallHalvings; ++r) {
      const double mid = 0.5 * (lo + hi);
      NSplbfPlyLPnt t;
      Probe(at0, mid * w[0], mid * w[1], &t);
      if (const int st = DropProbes(tar, cal, 1, &t, uid); st != 0) return st;
      if (Against(t, h, level) == 0) {
        lo = mid;
        best = t;
      } else {
        hi = mid;
      }
    }
    if (!InLoop(l, best.cpntA, tol)) break;
    q[m++] = best;
    const double ux = best.cpntA[0] - from.cpntA[0], uy = best.cpntA[1] - from.cpntA[1];
    const double len = std::hypot(ux, uy);
    if (len <= tol) break;
    d[0] = ux / len;
    d[1] = uy / len;
    w[0] = sign * d[1];
    w[1] = -sign * d[0];
    int st = 0;
    const bool reached =
        ReachedOnGround(first, e, at, d, best, z, 0.5 * step, 5.0 * tol, tar, cal, uid, &st);
    if (st != 0) return st;
    if (reached) {
      *met = true;
      break;
    }
    from = best;
  }
  return m;
}

// A point of a pass that meets a face: the tool dropped there, resting on
// the ground, and the plan direction towards the face. The walks go in
// after point `after` of the pass: `at` itself, or, where the pass steps
// over the place its tool first touches the face (`onMove`, g lying on the
// move between `at` and its lifted neighbour), the point the move starts
// from.
struct Meet {
  NSplbfEltPPts* elt;
  int at;
  int after;
  bool onMove;
  NSplbfPlyLPnt g;
  double w[2];
};

constexpr int kMaxMoveHalvings = 40;  // bound of the halvings along a move

// The last place on the plan line from ground point g towards point p where
// the tool still rests on g's ground (height h, within level): halved
// until the step is below level. 0 or the drop's status; the place in *q.
int LastOnGround(const NSplbfPlyLPnt& g, const double* p, double h, double level, NScmnfTarShp* tar,
                 NSkvnfCalCnd* cal, std::int32_t uid, NSplbfPlyLPnt* q) {
  const double vx = p[0] - g.cpntA[0], vy = p[1] - g.cpntA[1];
  const double len = std::hypot(vx, vy);
  double lo = 0.0, hi = 1.0;
  *q = g;
  for (int r = 0; r < kMaxMoveHalvings && (hi - lo) * len > level; ++r) {
    const double mid = 0.5 * (lo + hi);
    NSplbfPlyLPnt t;
    Probe(g, mid * vx, mid * vy, &t);
    if (const int st = DropProbes(tar, cal, 1, &t, uid); st != 0) return st;
    if (Against(t, h, level) == 0) {
      lo = mid;
      *q = t;
    } else {
      hi = mid;
    }
  }
  return 0;
}

// The points of e whose tool rests on the ground with a face beside it and
// that climb the face or come down it (a neighbour lifted), appended to
// out. A pass's points stand apart along it, so on a face that rises
// gently from its foot the tool of the last point on the ground may stand
// clear of the face: the meet is then the place on the move to the lifted
// neighbour where the tool leaves the ground, its rim on the foot. 0; -1
// memory; -2 a drop failed.
int FindMeets(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
              BmArray<Meet>* out) {
  const int n = e->numPnt;
  if (n < 2 || e->pntsSP == nullptr) return 0;
  const double tol = Tol();
  const double level = tol / 4.0;
  const double near = 4.0 * tol;
  BmAreaSet held{uid};
  auto* ground = held.Take<NSplbfPlyLPnt>(n);
  if (ground == nullptr) return -1;
  for (int i = 0; i < n; ++i) Probe(e->pntsSP[i], 0.0, 0.0, &ground[i]);
  if (DropProbes(tar, cal, n, ground, uid) != 0) return -2;
  for (int i = 0; i < n; ++i) {
    if (ground[i].zchgflg != 1) continue;
    const double h = ground[i].cpntA[2];
    const bool down = i > 0 && ground[i - 1].cpntA[2] > h + level;
    const bool up = i + 1 < n && ground[i + 1].cpntA[2] > h + level;
    if (!down && !up) continue;
    Meet m{e, i, i, false, ground[i], {0.0, 0.0}};
    int st = 0;
    bool face = FaceBeside(ground[i], tar, cal, near, level, uid, m.w, &st);
    if (st != 0) return -2;
    if (face) {
      if (!out->Push(m)) return -1;
      continue;
    }
    for (const int j : {i - 1, i + 1}) {
      if ((j < i && !down) || (j > i && !up)) continue;
      Meet t{e, i, j < i ? j : i, true, ground[i], {0.0, 0.0}};
      if (LastOnGround(ground[i], e->pntsSP[j].cpntA, h, level, tar, cal, uid, &t.g) != 0)
        return -2;
      if (D2(t.g.cpntA, ground[i].cpntA) <= tol) continue;
      face = FaceBeside(t.g, tar, cal, near, level, uid, t.w, &st);
      if (st != 0) return -2;
      if (face && !out->Push(t)) return -1;
    }
  }
  return 0;
}

// The walks of e's meeting points (meets[k0 .. k1 - 1]) put in after each
// point: the tool goes along the foot and back, one way, then the other.
// count[2 k + s] places of way s of meet k lie in walks from (2 k + s) cap
// on. 0; -1 memory.
int PutWalks(NSplbfEltPPts* e, const BmArray<Meet>& meets, std::int64_t k0, std::int64_t k1,
             const NSplbfPlyLPnt* walks, const int* count, int cap, std::int32_t uid) {
  const int n = e->numPnt;
  std::int64_t extra = 0;
  for (std::int64_t k = k0; k < k1; ++k) {
    const std::int64_t walked = count[2 * k] + static_cast<std::int64_t>(count[2 * k + 1]);
    extra += 2 * walked + (meets[k].onMove && walked > 0 ? 1 : 0);
  }
  if (extra == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + extra, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  std::int64_t o = 0, k = k0;
  for (int i = 0; i < n; ++i) {
    out[o++] = e->pntsSP[i];
    for (; k < k1 && meets[k].after == i; ++k) {
      // A meet on a move: the pass goes on to it, walks from it and comes
      // back to it, then on along the move.
      const bool onMove = meets[k].onMove && count[2 * k] + count[2 * k + 1] > 0;
      if (onMove) out[o++] = meets[k].g;
      for (int s = 0; s < 2; ++s) {
        const int m = count[2 * k + s];
        const NSplbfPlyLPnt* q = &walks[(2 * k + s) * cap];
        for (int j = 0; j < m; ++j) out[o++] = q[j];
        for (int j = m - 2; j >= 0; --j) out[o++] = q[j];
        if (m > 0) out[o++] = onMove ? meets[k].g : e->pntsSP[i];
      }
    }
  }
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = static_cast<int>(o);
  EltEnds(e);
  return 0;
}

// Every meeting point of the chain walked both ways along its foot. A
// walk that ends where another meeting point of the same face stands
// (that one walks back towards it) goes only halfway and a step on. 0; -1
// memory; -2 a drop failed.
int WalkFeet(NSplbfEltPPts* first, const Loop& l, double step, double reach, NScmnfTarShp* tar,
             NSkvnfCalCnd* cal, std::int32_t uid) {
  BmArray<Meet> meets{uid};
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (const int st = FindMeets(e, tar, cal, uid, &meets); st != 0) return st;
  }
  const std::int64_t nm = meets.size();
  if (nm == 0) return 0;
  const int cap = static_cast<int>(std::ceil(reach / step));
  BmAreaSet held{uid};
  auto* walks = held.Take<NSplbfPlyLPnt>(2 * nm * cap);
  auto* count = held.TakeZero<int>(2 * nm);
  auto* met = held.TakeZero<std::uint8_t>(2 * nm);
  if (walks == nullptr || count == nullptr || met == nullptr) return -1;
  for (std::int64_t k = 0; k < nm; ++k) {
    const Meet& c = meets[k];
    for (int s = 0; s < 2; ++s) {
      const double sign = s == 0 ? 1.0 : -1.0;
      const double d[2] = {-sign * c.w[1], sign * c.w[0]};
      bool reached = false;
      const int m = WalkFoot(first, c.elt, c.at, c.g, d, c.w, sign, l, step, cap, tar, cal, uid,
                             &walks[(2 * k + s) * cap], &reached);
      if (m < 0) return -2;
      count[2 * k + s] = m;
      met[2 * k + s] = reached ? 1 : 0;
    }
  }
  for (std::int64_t k = 0; k < 2 * nm; ++k) {
    const int m = count[k];
    if (met[k] == 0 || m < 2) continue;
    const Meet& c = meets[k / 2];
    const double* end = walks[k * cap + m - 1].cpntA;
    for (std::int64_t j = 0; j < nm; ++j) {
      const Meet& o = meets[j];
      if (j == k / 2 || D2(o.g.cpntA, end) > step || o.w[0] * c.w[0] + o.w[1] * c.w[1] < 0.5)
        continue;
      count[k] = m / 2 + 1;
      break;
    }
  }
  for (std::int64_t k0 = 0; k0 < nm;) {
    std::int64_t k1 = k0 + 1;
    while (k1 < nm && meets[k1].elt == meets[k0].elt) ++k1;
    if (PutWalks(meets[k0].elt, meets, k0, k1, walks, count, cap, uid) != 0) return -1;
    k0 = k1;
  }
  return 0;
}

}  // namespace

int ReachLoopCorners(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                     double reach) {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (first == nullptr || loop == nullptr || n < 3) return 0;
  // A 5-axis point stands the tool square to its posture: the loop's
  // corners are not put back there.
  if (slv != nullptr && slv->pthAxis == 5) return 0;
  BmAreaSet held{uid};
  Loop l;
  if (TakeLoop(&held, n, loop, &l) != 0) return -1;
  if (l.n == 0) return 0;
  const double tol = Tol();
  const double near = 5.0 * tol + Dist();  // a CL end's distance from the loop
  for (int c = 0; c < l.n; ++c) {
    if (l.corner[c] == 0 || Reached(first, l.p[c], tol)) continue;
    Walk w;
    if (!NearestEnd(l, first, c, near, reach, &w)) continue;
    const int rc = Carry(uid, l, w, c);
    if (rc < 0) return rc;
  }
  return 0;
}

namespace {

// Whether the run's tool is a flat or bull-nose end on 3-axis paths, with
// the calculation's records it needs (*cal, *tar): the ball reaches no
// farther along a foot or into a corner than its levels, and a 5-axis
// point stands the tool square to its posture.
bool UprightFlatEnd(NSkvnfCalCnd** cal, NScmnfTarShp** tar) {
  *cal = NSkvnxPrmSet.calCndSP;
  *tar = NSkvnxPrmSet.tarShpSP;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (*cal == nullptr || *tar == nullptr || (*cal)->ctTlSetSP == nullptr ||
      (*cal)->ctTlSetSP->calToolSP == nullptr) {
    return false;
  }
  const std::uint8_t kind = (*cal)->ctTlSetSP->tltyp;
  return (kind == NSPRJ_FLAT || kind == NSPRJ_RADIUS) && (slv == nullptr || slv->pthAxis != 5);
}

// The outline `loop` (n points) taken into *l when the run's tool is an
// upright flat or bull-nose end and there are paths (`first`) and a reach:
// 1 taken, 0 nothing to do, -1 no memory.
int FlatEndLoop(NSplbfEltPPts* first, int n, const double (*loop)[3], double reach,
                NSkvnfCalCnd** cal, NScmnfTarShp** tar, BmAreaSet* held, Loop* l) {
  if (first == nullptr || loop == nullptr || n < 3 || !(reach > 0.0) ||
      !UprightFlatEnd(cal, tar)) {
    return 0;
  }
  if (TakeLoop(held, n, loop, l) != 0) return -1;
  return l->n == 0 ? 0 : 1;
}

}  // namespace

int ReachFootCorners(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                     double reach) {
  NSkvnfCalCnd* cal = nullptr;
  NScmnfTarShp* tar = nullptr;
  BmAreaSet held{uid};
  Loop l;
  if (const int st = FlatEndLoop(first, n, loop, reach, &cal, &tar, &held, &l); st <= 0) return st;
  BmArray<FootCorner> corners{uid};
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (const int st = FootCorners(e, tar, cal, l, reach, uid, &corners); st != 0) return st;
  }
  // Each corner that no pass reaches, or whose way along the foot from a
  // run's end no pass reaches midway (a pass that comes to the corner
  // along the other face's foot, or down a face onto it, leaves the foot
  // between uncut), is visited once along that foot, from the pass that
  // lies nearest to it along it (of those that lead to one place, within
  // the probes' step, from one side, the first).
  const double tol = Tol();
  const double same = 8.0 * tol;
  for (std::int64_t i = 0; i < corners.size(); ++i) {
    FootCorner& c = corners[i];
    const double* from = c.elt->pntsSP[c.at].cpntA;
    const double mid[2] = {from[0] + 0.5 * c.s * c.d[0], from[1] + 0.5 * c.s * c.d[1]};
    c.keep = Reached(first, c.pnt.cpntA, tol) && Reached(first, mid, tol) ? 0 : 1;
  }
  for (std::int64_t i = 0; i < corners.size(); ++i) {
    FootCorner& c = corners[i];
    if (c.keep == 0) continue;
    bool nearest = true;
    for (std::int64_t j = 0; j < corners.size() && nearest; ++j) {
      const FootCorner& o = corners[j];
      if (j == i || o.keep == 0 || D2(o.pnt.cpntA, c.pnt.cpntA) > same ||
          o.d[0] * c.d[0] + o.d[1] * c.d[1] < kSameFoot) {
        continue;
      }
      nearest = o.s > c.s || (o.s == c.s && j > i);
    }
    if (!nearest) c.keep = 2;  // another visits it
  }
  for (std::int64_t i = 0; i < corners.size(); ++i) corners[i].keep = corners[i].keep == 1 ? 1 : 0;
  for (NSplbfEltPPts* e = first; e != nullptr; e = e->nextSP) {
    if (VisitCorners(e, corners, uid) != 0) return -1;
  }
  return 0;
}

int ReachFootGaps(std::int32_t uid, NSplbfEltPPts* first, int n, const double (*loop)[3],
                  double step, double reach) {
  NSkvnfCalCnd* cal = nullptr;
  NScmnfTarShp* tar = nullptr;
  BmAreaSet held{uid};
  Loop l;
  if (!(step > 0.0)) return 0;
  if (const int st = FlatEndLoop(first, n, loop, reach, &cal, &tar, &held, &l); st <= 0) return st;
  return WalkFeet(first, l, step, reach, tar, cal, uid);
}

}  // namespace clm
