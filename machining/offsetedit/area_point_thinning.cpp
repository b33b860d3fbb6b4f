// Thinning of the points of a work shape: the invalid points leave the edit
// chain, and the keep mark goes to the corners of a polyline that follows
// every point within TOLERANCE with pieces neither too short nor too long.
// The smoothing builds its windows from the kept points only.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

int kvnMAPSub00(const NSkvnfArePnt* p, const NSkvnfArePnt* q, double lineMin, double lineMax) {
  BDG_TRACE(BDG_ID_kvnMAPSub00, "kvnMAPSub00");
  const double d = std::sqrt(zqDist2(3, p->ofp, q->ofp));
  if (lineMin > 1e-14 && d < lineMin) return 1;
  if (lineMax > 1e-14 && d > lineMax) return 2;
  return 0;
}

namespace {

// The chord from a to a point at distance L along the unit direction u:
// whether point q lies off it (before its start or beyond its end by tol
// or more, or farther than tol from its line).
bool offChord(const double* a, const double* u, double L, double tol, const double* q) {
  const double w[3] = {q[0] - a[0], q[1] - a[1], q[2] - a[2]};
  const double t = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
  const double x = w[1] * u[2] - w[2] * u[1];
  const double y = w[2] * u[0] - w[0] * u[2];
  const double z = w[0] * u[1] - w[1] * u[0];
  const double h2 = x * x + y * y + z * z;
  const double h = h2 < 1e-14 ? 0.0 : std::sqrt(h2);
  return t <= -tol || t >= L + tol || h > tol;
}

// The chord's direction and length; false when it has none.
bool chordOf(const double* a, const double* b, double* u, double* L) {
  for (int i = 0; i < 3; ++i) u[i] = b[i] - a[i];
  *L = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (*L * *L <= 1e-14) return false;
  for (int i = 0; i < 3; ++i) u[i] /= *L;
  return true;
}

// The points of a chain in order, with a binary tree over runs of them:
// each run keeps how far its points stray from the segment between its
// first and last point. A chord test over a long stretch then looks at the
// few runs that lie wholly within the chord's reach and at single points
// only near its edge. A point is off the chord by the same test as in
// kvnMAPSub01; a run is passed only where every point in it must pass by a
// margin far above rounding, so the answers are kvnMAPSub01's.
class ChordTree {
 public:
  ~ChordTree() {
    if (pts_ != nullptr) BmFreeArea(pts_);
    if (dev_ != nullptr) BmFreeArea(dev_);
  }
  // false when there is no memory for it.
  bool Build(const NSkvnfArePnt* first, std::int64_t n) {
    n_ = n;
    for (size_ = 1; size_ < n; size_ *= 2) {
    }
    pts_ = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnMabArePt, n, 3 * sizeof(double)));
    const std::int64_t nodes = std::int64_t{2} * size_;
    dev_ = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnMabArePt, nodes, sizeof(double)));
    if (pts_ == nullptr || dev_ == nullptr) return false;
    std::int64_t i = 0;
    for (const NSkvnfArePnt* p = first; p != nullptr && i < n; p = p->nxvSP, ++i) {
      for (int c = 0; c < 3; ++c) pts_[3 * i + c] = p->ofp[c];
    }
    Stray(1, 0, size_);
    return true;
  }
  const double* At(std::int64_t i) const { return &pts_[3 * i]; }
  // Whether a point of the indices lo .. hi - 1 lies off the chord from
  // point a to point b (b may be n, the first point again).
  bool AnyOff(std::int64_t a, std::int64_t b, std::int64_t lo, std::int64_t hi, double tol) const {
    double u[3], L;
    const double* pa = At(a);
    const double* pb = At(b == n_ ? 0 : b);
    if (!chordOf(pa, pb, u, &L)) return lo < hi;
    return Off(1, 0, size_, lo, hi, pa, u, L, tol);
  }

 private:
  // The largest distance of the run's points from its end segment, for the
  // node and the nodes below it.
  void Stray(std::int64_t node, std::int64_t nlo, std::int64_t nhi) {
    const std::int64_t end = nhi < n_ ? nhi : n_;
    dev_[node] = 0.0;
    if (end - nlo < 3) {
      if (nhi - nlo > 1 && nlo < n_) {
        const std::int64_t mid = nlo + (nhi - nlo) / 2;
        Stray(2 * node, nlo, mid);
        Stray(2 * node + 1, mid, nhi);
      }
      return;
    }
    const double* P = At(nlo);
    const double* Q = At(end - 1);
    const double d[3] = {Q[0] - P[0], Q[1] - P[1], Q[2] - P[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double worst = 0.0;
    for (std::int64_t k = nlo + 1; k + 1 < end; ++k) {
      const double* X = At(k);
      const double w[3] = {X[0] - P[0], X[1] - P[1], X[2] - P[2]};
      double f = dd > 0.0 ? (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd : 0.0;
      f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
      const double e[3] = {w[0] - f * d[0], w[1] - f * d[1], w[2] - f * d[2]};
      const double e2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
      // A point that is not a number cannot be bounded: the run is never passed.
      if (!(e2 <= worst)) worst = std::isnan(e2) ? HUGE_VAL : e2;
    }
    dev_[node] = std::sqrt(worst);
    const std::int64_t mid = nlo + (nhi - nlo) / 2;
    Stray(2 * node, nlo, mid);
    Stray(2 * node + 1, mid, nhi);
  }
  bool Off(std::int64_t node, std::int64_t nlo, std::int64_t nhi, std::int64_t lo, std::int64_t hi,
           const double* a, const double* u, double L, double tol) const {
    if (hi <= nlo || nhi <= lo) return false;
    if (nhi - nlo == 1) return offChord(a, u, L, tol, At(nlo));
    if (lo <= nlo && nhi <= hi && Inside(At(nlo), At(nhi - 1), dev_[node], a, u, L, tol)) {
      return false;
    }
    const std::int64_t mid = nlo + (nhi - nlo) / 2;
    return Off(2 * node, nlo, mid, lo, hi, a, u, L, tol) ||
           Off(2 * node + 1, mid, nhi, lo, hi, a, u, L, tol);
  }
  // The distance from the chord's line grows no faster than along a
  // straight segment, so every point within e of the segment P-Q is no
  // farther from the line than the farther end plus e, and its foot lies
  // within e of the ends' feet.
  static bool Inside(const double* P, const double* Q, double e, const double* a, const double* u,
                     double L, double tol) {
    double t[2], h[2];
    const double* ends[2] = {P, Q};
    for (int i = 0; i < 2; ++i) {
      const double* X = ends[i];
      const double w[3] = {X[0] - a[0], X[1] - a[1], X[2] - a[2]};
      t[i] = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
      const double x = w[1] * u[2] - w[2] * u[1];
      const double y = w[2] * u[0] - w[0] * u[2];
      const double z = w[0] * u[1] - w[1] * u[0];
      h[i] = std::sqrt(x * x + y * y + z * z);
    }
    const double hMax = std::fmax(h[0], h[1]) + e;
    const double tLo = std::fmin(t[0], t[1]) - e, tHi = std::fmax(t[0], t[1]) + e;
    const double m = 1e-9 * (1.0 + L + tol + std::fabs(tLo) + std::fabs(tHi) + hMax);
    return hMax + m <= tol && tLo - m > -tol && tHi + m < L + tol;
  }

  std::int64_t n_ = 0;
  std::int64_t size_ = 1;
  double* pts_ = nullptr;
  double* dev_ = nullptr;  // node k (1 the root, children 2 k and 2 k + 1): the run's stray
};

}  // namespace

int kvnMAPSub01(double tol, double /*angle*/, const NSkvnfArePnt* anchor,
                const NSkvnfArePnt* current) {
  BDG_TRACE(BDG_ID_kvnMAPSub01, "kvnMAPSub01");
  const double* a = anchor->ofp;
  double u[3], L;
  // A chord without direction covers nothing between its ends.
  const bool chord = chordOf(a, current->ofp, u, &L);
  for (const NSkvnfArePnt* p = anchor->nxvSP; p != nullptr && p != current; p = p->nxvSP) {
    if (!chord || offChord(a, u, L, tol, p->ofp)) return 1;
  }
  return 0;
}

int NSkvnMabArePt(NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnMabArePt, "NSkvnMabArePt");
  // Drop the invalid points from the chain; they stay in the page.
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr;) {
    NSkvnfArePnt* nx = p->nxvSP;
    if (p->pF == 0) {
      if (p->prvSP != nullptr) {
        p->prvSP->nxvSP = nx;
      } else {
        shp->pntFstSP = nx;
      }
      if (nx != nullptr) {
        nx->prvSP = p->prvSP;
      } else {
        shp->pntLstSP = p->prvSP;
      }
      p->nxvSP = p->prvSP = nullptr;
    }
    p = nx;
  }
  if (shp->pntFstSP == nullptr) {
    shp->pntLstSP = nullptr;
    std::printf("[%s WARNNING] ALL OFFSET POINT NG\n", "NSkvnMabArePt");
    std::printf("[%s WARNNING] ---> Cannot Offset in this case\n", "NSkvnMabArePt");
    return 1;
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double tol = oae::CaseTol();
  const double lineMin = cal != nullptr ? cal->lineMin : 0.0;
  const double lineMax = cal != nullptr ? cal->lineMax : 0.0;
  NSkvnfArePnt* first = shp->pntFstSP;
  NSkvnfArePnt* last = shp->pntLstSP;
  const bool closed = shp->ocflag == 1;
  // The points in chain order with a box tree over them: a chord over a
  // long stretch is tested without reading every point of it again.
  std::int64_t count = 0;
  for (const NSkvnfArePnt* p = first; p != nullptr; p = p->nxvSP) ++count;
  ChordTree tree;
  if (!tree.Build(first, count)) return BdgFailLine("NSkvnMabArePt", -1, "Memory Alloc");
  NSkvnfArePnt* anchor = first;
  NSkvnfArePnt* cur = first;
  std::int64_t ia = 0, ic = 0;  // the indices of anchor and cur
  for (bool lastRound = false; !lastRound;) {
    cur = cur->nxvSP;
    ++ic;
    if (cur == nullptr) {
      if (!closed) break;
      // The chord from the last anchor back to the first point is tested too.
      cur = first;
      first->prvSP = last;
      last->nxvSP = first;
      lastRound = true;
    }
    cur->tF = 0;
    const int r = kvnMAPSub00(anchor, cur, lineMin, lineMax);
    bool off = false;
    if (r == 0 && cur != anchor->nxvSP) off = tree.AnyOff(ia, ic, ia + 1, ic, tol);
    if (r == 2 || off) {
      anchor = cur->prvSP;
      ia = ic - 1;
      anchor->tF = 1;
    }
  }
  if (closed) {
    first->prvSP = nullptr;
    last->nxvSP = nullptr;
  }
  first->tF = 1;
  last->tF = 1;
  if (bdg_trc.snapping()) {
    for (const NSkvnfArePnt* p = first; p != nullptr; p = p->nxvSP)
      BdgSnpLinF("#pid=%d, %d cut scno =%d  %f, %f, %f", p->pid, p->cF, p->sno[p->cF & 1],
                 p->ofp[0], p->ofp[1], p->ofp[2]);
  }
  return 0;
}
