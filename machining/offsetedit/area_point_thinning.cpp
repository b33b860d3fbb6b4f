// Thinning of the points of a work shape: the invalid points leave the edit
// chain, and the keep mark goes to the corners of a polyline that follows
// every point within TOLERANCE with pieces neither too short nor too long.
// The smoothing builds its windows from the kept points only.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

int kvnMAPSub00(const NSkvnfArePnt* p, const NSkvnfArePnt* q, double lineMin, double lineMax) {
  BDG_TRACE(BDG_ID_kvnMAPSub00, "kvnMAPSub00");
  const double d = std::sqrt(zqDist2(3, p->ofp, q->ofp));
  if (lineMin > 1e-14 && d < lineMin) return 1;
  if (lineMax > 1e-14 && d > lineMax) return 2;
  return 0;
}

int kvnMAPSub01(double tol, double /*angle*/, const NSkvnfArePnt* anchor,
                const NSkvnfArePnt* current) {
  BDG_TRACE(BDG_ID_kvnMAPSub01, "kvnMAPSub01");
  const double* a = anchor->ofp;
  double u[3] = {current->ofp[0] - a[0], current->ofp[1] - a[1], current->ofp[2] - a[2]};
  const double L = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  // A chord without direction covers nothing between its ends.
  const bool noChord = L * L <= 1e-14;
  if (!noChord)
    for (double& c : u) c /= L;
  for (const NSkvnfArePnt* p = anchor->nxvSP; p != nullptr && p != current; p = p->nxvSP) {
    if (noChord) return 1;
    const double w[3] = {p->ofp[0] - a[0], p->ofp[1] - a[1], p->ofp[2] - a[2]};
    const double t = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
    const double x = w[1] * u[2] - w[2] * u[1];
    const double y = w[2] * u[0] - w[0] * u[2];
    const double z = w[0] * u[1] - w[1] * u[0];
    const double h2 = x * x + y * y + z * z;
    const double h = h2 < 1e-14 ? 0.0 : std::sqrt(h2);
    if (t <= -tol || t >= L + tol || h > tol) return 1;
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
  const double angle = cal != nullptr ? cal->ang : 0.0;
  NSkvnfArePnt* first = shp->pntFstSP;
  NSkvnfArePnt* last = shp->pntLstSP;
  const bool closed = shp->ocflag == 1;
  NSkvnfArePnt* anchor = first;
  NSkvnfArePnt* cur = first;
  for (bool lastRound = false; !lastRound;) {
    cur = cur->nxvSP;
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
    if (r == 2 || (r == 0 && cur != anchor->nxvSP && kvnMAPSub01(tol, angle, anchor, cur) == 1)) {
      anchor = cur->prvSP;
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
