// The sides of the removal areas of the MD mode that no kept CL comes near,
// each given a CL along the removal area's bound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/removal_sides_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"

namespace clm {
namespace {

// The lines of the removal areas as read (those ignored left out): area k
// holds points p[first[k]] .. p[first[k + 1] - 1], closed implicitly.
struct RmvLines {
  int num = 0;
  int* first = nullptr;
  double (*p)[3] = nullptr;
};

// The lines of hd's removal areas, their arrays taken from held. 0; -1
// memory.
int RemovalLines(BmAreaSet* held, const NSkvnfMidGudHd* hd, RmvLines* out) {
  *out = RmvLines{};
  if (hd == nullptr || hd->numRmv < 1 || hd->rmvSP == nullptr) return 0;
  std::int64_t total = 0;
  for (int k = 0; k < hd->numRmv; ++k)
    if (hd->rmvSP[k].id != -1 && hd->rmvSP[k].bfrshp != nullptr) total += hd->rmvSP[k].bfrshp->numpnt;
  auto* first = held->TakeZero<int>(hd->numRmv + 1);
  auto* p = held->Take<double[3]>(total > 0 ? total : 1);
  if (first == nullptr || p == nullptr) return -1;
  int n = 0, num = 0;
  for (int k = 0; k < hd->numRmv; ++k) {
    const NSkvnfMidAr& r = hd->rmvSP[k];
    if (r.id == -1) continue;
    double(*v)[3] = nullptr;
    const int m = LinePoints(held, r.bfrshp, &v);
    if (m < 0) return -1;
    if (m >= 3) std::memcpy(p[n], v, sizeof(double[3]) * static_cast<std::size_t>(m));
    held->Free(v);
    if (m < 3) continue;
    first[num++] = n;
    n += m;
  }
  first[num] = n;
  *out = RmvLines{num, first, p};
  return 0;
}

// Whether plan point t lies inside one of the lines by more than tol.
bool InRemoval(const RmvLines& l, const double* t, double tol) {
  for (int k = 0; k < l.num; ++k) {
    bool in = false;
    if (LineDist(t, l.first[k + 1] - l.first[k], l.p + l.first[k], &in) > tol && in) return true;
  }
  return false;
}

// Plan distance of q from the tool centres of CL e between parameters
// s <= t.
double RangeDist(const NSplbfEltPPts* e, double s, double t, const double* q) {
  const NSplbfPlyLPnt* p = e->pntsSP;
  const int n = e->numPnt;
  if (n == 1) return std::hypot(p[0].cpntA[0] - q[0], p[0].cpntA[1] - q[1]);
  double d = 1.0e300;
  for (int j = std::clamp(static_cast<int>(std::floor(s)), 0, n - 2); j <= n - 2 && j <= t; ++j) {
    const double u0 = std::max(static_cast<double>(j), s) - j;
    const double u1 = std::min(static_cast<double>(j + 1), t) - j;
    if (u1 < u0) continue;
    const double* a = p[j].cpntA;
    const double* b = p[j + 1].cpntA;
    const double pa[2] = {a[0] + u0 * (b[0] - a[0]), a[1] + u0 * (b[1] - a[1])};
    const double pb[2] = {a[0] + u1 * (b[0] - a[0]), a[1] + u1 * (b[1] - a[1])};
    d = std::fmin(d, PlanSegDist(pa, pb, q));
  }
  return d;
}

// Plan distance of q from the CL of inf: their kept ranges, or the whole
// of every CL when whole; the search stops at a distance within enough.
double ClDist(const NSkvnfCLInfHed* inf, bool skipFirst, bool whole, const double* q,
              double enough) {
  double d = 1.0e300;
  for (int i = 0; i < inf->numCL && d > enough; ++i) {
    const NSkvnfCLInf& c = inf->clInfA[i];
    const NSplbfEltPPts* e = c.clPtrSP;
    if ((i == 0 && skipFirst) || e == nullptr || e->pntsSP == nullptr || e->numPnt < 1) continue;
    const double last = e->numPnt - 1;
    if (whole) {
      d = std::fmin(d, RangeDist(e, 0.0, last, q));
      continue;
    }
    for (int j = 0; j < c.numpath && c.pathPrmAP != nullptr && d > enough; ++j) {
      const double s = c.pathPrmAP[2 * j], t = c.pathPrmAP[2 * j + 1];
      if (s <= t) {
        d = std::fmin(d, RangeDist(e, s, t, q));
      } else {
        d = std::fmin(d, std::fmin(RangeDist(e, s, last, q), RangeDist(e, 0.0, t, q)));
      }
    }
  }
  return d;
}

// What the steps share: the CL, the bounds, the area's line, the reach.
struct Sides {
  const NSkvnfMidGudHd* hd = nullptr;
  const RmvBound* bnd = nullptr;
  const NSkvnfCLInfHed* inf = nullptr;
  bool skipFirst = false;
  double reach = 0.0;
  double near = 0.0;  // half the pitch: every place of the area lies so near a level
  double tol = 0.0;
  int nArea = 0;  // the machining area's line (none: 0)
  double (*area)[3] = nullptr;
  RmvLines rmv;  // the removal areas' lines as read
};

// What the tool centre at q on the bound of removal area k asks for.
enum Need : std::uint8_t {
  kCovered = 0,   // a kept CL comes within reach
  kNeeded = 1,    // no kept CL within reach, the area's CL passed within half the pitch
  kBridged = 2,   // covered, between two needed stretches: the side's CL runs on
  kElsewhere = 3  // outside the area's reach, in another removal area or off the area's line
};

Need NeedAt(const Sides& w, int k, const double* q) {
  const double lim = w.reach + w.tol;
  if (ClDist(w.inf, w.skipFirst, false, q, lim) <= lim) return kCovered;
  if (ClDist(w.inf, w.skipFirst, true, q, w.near + w.tol) > w.near + w.tol) return kElsewhere;
  bool in = false;
  for (int j = 0; j < w.hd->numRmv; ++j) {
    if (j == k || w.bnd[j].n < 3) continue;
    if (LineDist(q, w.bnd[j].n, w.bnd[j].p, &in) > w.tol && in) return kElsewhere;
  }
  if (w.nArea < 3 || LineDist(q, w.nArea, w.area, &in) <= w.tol || in) return kNeeded;
  return kElsewhere;
}

// The unit direction in plan from the nearest point of the lines to p
// (false when p lies on them).
bool AwayFrom(const RmvLines& l, const double* p, double* u) {
  double best = 1.0e300, foot[2] = {p[0], p[1]};
  for (int k = 0; k < l.num; ++k) {
    const int m = l.first[k + 1] - l.first[k];
    const double(*v)[3] = l.p + l.first[k];
    for (int i = 0, j = m - 1; i < m; j = i++) {
      const double ex = v[i][0] - v[j][0], ey = v[i][1] - v[j][1];
      const double e2 = ex * ex + ey * ey;
      const double t =
          e2 > 0.0 ? std::clamp(((p[0] - v[j][0]) * ex + (p[1] - v[j][1]) * ey) / e2, 0.0, 1.0) : 0.0;
      const double fx = v[j][0] + t * ex, fy = v[j][1] + t * ey;
      const double d = std::hypot(p[0] - fx, p[1] - fy);
      if (d < best) {
        best = d;
        foot[0] = fx;
        foot[1] = fy;
      }
    }
  }
  if (!(best > 1.0e-9) || best > 1.0e299) return false;
  u[0] = (p[0] - foot[0]) / best;
  u[1] = (p[1] - foot[1]) / best;
  return true;
}

// How a side's CL keeps its touches out of the removal areas: a flat end
// touches under its flat, which its bound keeps off them; a ball's touch
// may fall in one, and the point is left out; a bull nose's corner reaches
// past its flat, up to the corner's radius, where a face rises towards the
// area, and the point stands back from the area until its touch leaves it.
enum class Touch { kUnderFlat, kBall, kCorner };

// The CL over samples q[from .. from + cnt) (indexes taken modulo ns) of
// removal area k's bound, heights zq as the bound gives them, dropped with
// the whole tool (from zq when keepZ, else from below everything). A point
// the tool does not touch (without keepZ), or whose touch stays in a
// removal area (touch), is left out and ends the CL there: a move over it
// would cut where the touch fell. Each CL of two points or more goes on
// *chainP. 0; -1 memory; below -1 the drop failed.
int MakeRun(const Sides& w, std::int32_t uid, const double (*q)[3], int ns, int from, int cnt,
            bool keepZ, Touch touch, NSplbfEltPPts** chainP) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NScmnfTarShp* tar = NSkvnxPrmSet.tarShpSP;
  BmAreaSet held{uid};
  auto* pts = held.TakeZero<NSplbfPlyLPnt>(cnt);
  if (pts == nullptr) return -1;
  for (int i = 0; i < cnt; ++i) {
    mch::PlainCutPoint(q[(from + i) % ns], &pts[i]);
    if (!keepZ) pts[i].cpntA[2] = -1.0e9;
  }
  if (const int st = prj::DropWholeTool(tar, cal, cnt, pts); st < 0) return st < -1 ? st : -2;
  // Whether p's touch lies in a removal area by more than `by`.
  auto inBy = [&](const NSplbfPlyLPnt& p, double by) {
    return touch != Touch::kUnderFlat && p.zchgflg == 1 && InRemoval(w.rmv, p.tpntA, by);
  };
  auto in = [&](const NSplbfPlyLPnt& p) { return inBy(p, w.tol); };
  if (touch == Touch::kCorner) {
    // The points whose touch falls in, each moved away from the nearest
    // area's line by the least of [0, corner] (halved twelve times) that
    // takes its touch out (to within a quarter of TOLERANCE).
    int nb = 0;
    for (int i = 0; i < cnt; ++i) nb += in(pts[i]) ? 1 : 0;
    if (nb > 0) {
      const double corner = cal->ctTlSetSP->calToolSP->r;
      auto* at = held.Take<int>(nb);
      auto* dir = held.Take<double[2]>(nb);
      auto* span = held.Take<double[2]>(nb);  // touch out at span[1], in at span[0]
      auto* probe = held.Take<NSplbfPlyLPnt>(nb);
      if (at == nullptr || dir == nullptr || span == nullptr || probe == nullptr) return -1;
      int m = 0;
      for (int i = 0; i < cnt; ++i) {
        if (!in(pts[i]) || !AwayFrom(w.rmv, pts[i].cpntA, dir[m])) continue;
        at[m] = i;
        span[m][0] = 0.0;
        span[m][1] = corner + w.tol;
        ++m;
      }
      for (int it = 0; it <= 12 && m > 0; ++it) {
        // First the far end of each span, then its middles.
        for (int j = 0; j < m; ++j) {
          const double d = it == 0 ? span[j][1] : 0.5 * (span[j][0] + span[j][1]);
          const double* c = pts[at[j]].cpntA;
          prj::ProbeAt(pts[at[j]], c[0] + d * dir[j][0], c[1] + d * dir[j][1], &probe[j]);
        }
        if (const int st = prj::DropWholeTool(tar, cal, m, probe); st < 0)
          return st < -1 ? st : -2;
        for (int j = 0; j < m; ++j) {
          const double d = it == 0 ? span[j][1] : 0.5 * (span[j][0] + span[j][1]);
          const bool out = probe[j].zchgflg == 1 && !inBy(probe[j], 0.25 * w.tol);
          if (it == 0 && !out) {
            span[j][1] = -1.0;  // no place out within the corner's reach
          } else if (it > 0 && span[j][1] >= 0.0) {
            (out ? span[j][1] : span[j][0]) = d;
          }
        }
      }
      // The places found, dropped once more where they stand.
      int k = 0;
      for (int j = 0; j < m; ++j) {
        if (span[j][1] < 0.0) continue;
        const double* c = pts[at[j]].cpntA;
        prj::ProbeAt(pts[at[j]], c[0] + span[j][1] * dir[j][0], c[1] + span[j][1] * dir[j][1],
                     &probe[k]);
        at[k++] = at[j];
      }
      if (const int st = prj::DropWholeTool(tar, cal, k, probe); st < 0) return st < -1 ? st : -2;
      for (int j = 0; j < k; ++j)
        if (probe[j].zchgflg == 1 && !in(probe[j])) pts[at[j]] = probe[j];
    }
  }
  auto kept = [&](int i) { return (keepZ || pts[i].zchgflg == 1) && !in(pts[i]); };
  for (int i = 0; i < cnt;) {
    int j = i;
    while (j < cnt && kept(j)) ++j;
    const int m = j - i;
    if (m >= 2) {
      BmAreaSet run{uid};
      auto* e = run.TakeZero<NSplbfEltPPts>(1);
      auto* p = run.Take<NSplbfPlyLPnt>(m);
      if (e == nullptr || p == nullptr) return -1;
      std::memcpy(p, pts + i, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(m));
      mch::InitCLPath(e, m, p);
      e->opnflg = 0;
      e->setNo = 1;
      mch::EltEnds(e);
      e->nextSP = *chainP;
      *chainP = run.Give(e);
      run.Give(p);
    }
    i = j + 1;
  }
  return 0;
}

// The samples of bound b at most step apart (its points among them; the
// last point of a closed bound left out), in q. Their count; -1 memory.
int Samples(const RmvBound& b, double step, BmAreaSet* held, double (**qP)[3], bool* closedP) {
  const bool closed = b.n > 2 && std::hypot(b.p[0][0] - b.p[b.n - 1][0],
                                            b.p[0][1] - b.p[b.n - 1][1]) < 1.0e-9;
  int ns = closed ? 0 : 1;
  for (int j = 0; j + 1 < b.n; ++j)
    ns += std::max(1, static_cast<int>(std::ceil(std::hypot(b.p[j + 1][0] - b.p[j][0],
                                                            b.p[j + 1][1] - b.p[j][1]) / step)));
  auto* q = held->Take<double[3]>(ns);
  if (q == nullptr) return -1;
  int k = 0;
  for (int j = 0; j + 1 < b.n; ++j) {
    const double* a = b.p[j];
    const double* c = b.p[j + 1];
    const int m = std::max(1, static_cast<int>(std::ceil(std::hypot(c[0] - a[0], c[1] - a[1]) / step)));
    for (int i = 0; i < m; ++i, ++k)
      for (int x = 0; x < 3; ++x) q[k][x] = a[x] + (c[x] - a[x]) * i / m;
  }
  if (!closed) std::memcpy(q[k], b.p[b.n - 1], sizeof(double[3]));
  *qP = q;
  *closedP = closed;
  return ns;
}

}  // namespace

int UncutRemovalSides(std::int32_t uid, const NSkvnfMidGudHd* hd, const RmvBound* bnd,
                      const NSkvnfCLInfHed* inf, bool skipFirst, double reach, double pitch,
                      NSplbfEltPPts** chainP) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (hd == nullptr || bnd == nullptr || inf == nullptr || !(reach > 0.0) || !(pitch > 0.0) ||
      cal == nullptr ||
      NSkvnxPrmSet.tarShpSP == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr)
    return 0;
  BmAreaSet held{uid};
  Sides w;
  w.hd = hd;
  w.bnd = bnd;
  w.inf = inf;
  w.skipFirst = skipFirst;
  w.reach = reach;
  w.near = std::fmax(reach, 0.5 * pitch);
  w.tol = mch::Tol();
  if (hd->areSP != nullptr && (w.nArea = LinePoints(&held, hd->areSP[0].bfrshp, &w.area)) < 0)
    return -1;
  if (RemovalLines(&held, hd, &w.rmv) != 0) return -1;
  bool flatEnd = false;
  const bool flat = mch::FlatTipRadius(&flatEnd) > 0.0;
  const Touch touch = !flat ? Touch::kBall : flatEnd ? Touch::kUnderFlat : Touch::kCorner;
  const double step = pitch / 16.0;
  for (int k = 0; k < hd->numRmv; ++k) {
    if (bnd[k].n < 2) continue;
    // A space area's bound is its offset line, whose heights are the tool
    // centre's there; other bounds hold the area's line as read.
    const bool space = hd->rmvSP[k].dim == 2 && !flat;
    double(*q)[3] = nullptr;
    bool closed = false;
    const int ns = Samples(bnd[k], step, &held, &q, &closed);
    if (ns < 0) return -1;
    auto* need = held.TakeZero<std::uint8_t>(ns);
    if (need == nullptr) return -1;
    int start = -1;  // a sample that needs none, where a closed bound's walk starts
    for (int i = 0; i < ns; ++i) {
      need[i] = NeedAt(w, k, q[i]);
      if (need[i] != kNeeded && start < 0) start = i;
    }
    if (start < 0) start = 0;
    // Stretches shorter than the pitch between two that need a CL (the
    // ends of levels that cross the side pass there) are run over: one CL
    // along the side, not one between every two level ends.
    const int bridge = 16;
    const int s0 = closed ? start : 0;
    for (int i = 0; i < ns;) {
      if (need[(s0 + i) % ns] != kCovered) {
        ++i;
        continue;
      }
      int len = 0;
      while (i + len < ns && need[(s0 + i + len) % ns] == kCovered) ++len;
      if (i > 0 && i + len < ns && len < bridge && need[(s0 + i - 1) % ns] == kNeeded &&
          need[(s0 + i + len) % ns] == kNeeded)
        for (int j = 0; j < len; ++j) need[(s0 + i + j) % ns] = kBridged;
      i += len;
    }
    const int walk = ns;
    for (int i = 0; i < walk;) {
      const int at = closed ? (start + i) % ns : i;
      auto runs = [&](int j) { return need[j] == kNeeded || need[j] == kBridged; };
      if (!runs(at)) {
        ++i;
        continue;
      }
      int len = 0;
      while (i + len < walk && runs(closed ? (start + i + len) % ns : i + len)) ++len;
      // The run and the sample beyond each of its ends, which a kept CL
      // reaches.
      int from = at, cnt = len;
      if (closed || at > 0) {
        from = (at + ns - 1) % ns;
        ++cnt;
      }
      if (closed ? len < ns : i + len < ns) ++cnt;
      if (len >= 2) {
        const int st = MakeRun(w, uid, q, ns, from, cnt, space, touch, chainP);
        if (st != 0) return st;
      }
      i += len;
    }
    held.Free(need);
    held.Free(q);
  }
  return 0;
}

}  // namespace clm
