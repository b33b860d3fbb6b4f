// Pass ends of a GUIDE area carried along the outline into its convex
// corners.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_reach_internal.h"
#include "machining/offset/mch_helpers.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"

namespace clm {
namespace {

constexpr double kMinTurnSin = 0.1;  // sine of the smallest turn that is a corner

// Distances are taken in plan: the loop's corners stand at the whole
// tool's height, the CL at the scan model's.
double D2(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Distance in plan of p from the segment a-b, and the fraction of its foot.
double SegDist(const double* a, const double* b, const double* p, double* t = nullptr) {
  double e[2], l2 = 0.0, d = 0.0;
  for (int k = 0; k < 2; ++k) e[k] = b[k] - a[k], l2 += e[k] * e[k];
  for (int k = 0; k < 2; ++k) d += (p[k] - a[k]) * e[k];
  const double u = l2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, d / l2)) : 0.0;
  if (t != nullptr) *t = u;
  const double q[2] = {a[0] + u * e[0], a[1] + u * e[1]};
  return D2(q, p);
}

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
  double area2 = 0.0;
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    area2 += p[i][0] * p[j][1] - p[j][0] * p[i][1];
  }
  const double turn = area2 >= 0.0 ? 1.0 : -1.0;  // the loop's sense in plan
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
      if (SegDist(e->pntsSP[i].cpntA, e->pntsSP[i + 1].cpntA, c) <= tol) return true;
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
        const double d = SegDist(l.p[i], l.p[l.Next(i)], q, &u);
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
  if (const int rc = mch::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, m, q); rc < 0) {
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

}  // namespace clm
