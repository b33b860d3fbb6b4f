// Distances of points to area lines: the nearest point on the lines of an
// offset area (or whether some segment lies at a given distance), and
// whether a point lies at a given distance from an edge of a closed polygon.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "machining/offset/seg_distance.h"
#include "machining/offsetedit/nskvn_oae.h"

namespace {

double CaseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
}

// Box b (min x, max x, min y, max y, min z, max z) misses the box of pnt
// widened by d on some axis (touching counts as overlap).
bool BoxMisses(const double* b, const double* pnt, double d) {
  for (int k = 0; k < 3; ++k) {
    if (b[2 * k] > pnt[k] + d || b[2 * k + 1] < pnt[k] - d) return true;
  }
  return false;
}

}  // namespace

int NSkvnCalDstAr(NSkvnfArea* area, int shpNo, int eflg, const double* pnt, double* chkdist,
                  double* nearA, NSkvnfArePnt** nearPnt) {
  BDG_TRACE(BDG_ID_NSkvnCalDstAr, "NSkvnCalDstAr");
  const bool snap = bdg_trc.snapping();
  const double D = CaseDistance();
  const bool check = eflg == 1;
  double d, lo = 0.0, w;
  if (check) {
    d = *chkdist + D;
    lo = *chkdist - 2.0 * D;
    w = 10.0 * D + d;
  } else {
    *chkdist = 1.0e9;
    d = w = 1.0e9;
  }
  if (snap) {
    BdgSnpLinF("eflg = %d  shpNo = %d  chkdist = %f", eflg, shpNo, *chkdist);
    BdgSnpLinF("pnt = %f,%f,%f", pnt[0], pnt[1], pnt[2]);
  }
  for (int s = 0; s < area->numshp; ++s) {
    if (s == 0 && area->areatyp == 4) continue;
    const NSkvnfShpAr* shp = &area->arshpSP[s];
    if (area->areatyp != 1 && shpNo != 0 && shp->sid != shpNo) continue;
    if (BoxMisses(shp->arbox, pnt, d)) continue;
    for (int c = 0; c < shp->numcrv; ++c) {
      const NSkvnfShpCrv* crv = &shp->crvSP[c];
      if (BoxMisses(crv->crvbox, pnt, d)) continue;
      for (NSkvnfArePnt* p = crv->pntSP; p != nullptr && p->nxtSP != nullptr &&
                                          p->nxtSP->cid == crv->cid;
           p = p->nxtSP) {
        const double* a = p->pnt;
        const double* b = p->nxtSP->pnt;
        if ((a[0] < pnt[0] - w && b[0] < pnt[0] - w) || (a[0] > pnt[0] + w && b[0] > pnt[0] + w) ||
            (a[1] < pnt[1] - w && b[1] < pnt[1] - w) || (a[1] > pnt[1] + w && b[1] > pnt[1] + w)) {
          continue;
        }
        double dist = 0.0, q[3], prm = 0.0;
        if (NSkvnNptLinpt(a, b, pnt, 1.0e-6, &dist, q, &prm) < 0) continue;
        if (snap) BdgSnpLinF("dist = %f", dist);
        if (check) {
          if (lo <= dist && dist <= d) {
            for (int k = 0; k < 3; ++k) nearA[k] = q[k];
            *nearPnt = p;
            return 1;
          }
        } else if (dist < *chkdist) {
          *chkdist = dist;
          for (int k = 0; k < 3; ++k) nearA[k] = q[k];
          *nearPnt = p;
          d = dist;
          w = 10.0 * D + dist;
        }
      }
    }
  }
  return 0;
}

int NSkvnChkDstAr(const double* pnt, int dim, int n, const double (*pnts)[3], double chktol,
                  double chkdist, int first, int end, double* edge) {
  BDG_TRACE(BDG_ID_NSkvnChkDstAr, "NSkvnChkDstAr");
  const bool snap = bdg_trc.snapping();
  if (first < 0) first = 0;
  if (end < 0 || end > n) end = n;
  if (snap) BdgSnpLinF("pnt = %f,%f,%f  dim = %d  chkdist = %f  chktol = %f", pnt[0], pnt[1],
                       pnt[2], dim, chkdist, chktol);
  for (int i = first; i < end; ++i) {
    if (dim != 2 && dim != 3) return -1;
    const double* s = pnts[i];
    const double* e = pnts[i + 1 < n ? i + 1 : 0];
    double q[3];
    const double dist = kvnseg::Dist(s, e, pnt, dim, q);
    if (snap) BdgSnpLinF("dist = %f", dist);
    if (chkdist - chktol <= dist && dist <= chkdist + chktol) {
      for (int k = 0; k < 3; ++k) {
        edge[k] = s[k];
        edge[3 + k] = e[k];
      }
      return 1;
    }
  }
  return 0;
}
