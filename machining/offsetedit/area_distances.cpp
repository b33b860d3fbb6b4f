// Distances of points to area lines: the nearest point on the lines of an
// offset area (or whether some segment lies at a given distance), and
// whether a point lies at a given distance from an edge of a closed polygon.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "run/nskvn_run.h"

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

namespace {

// One search of a point against area lines (search or check mode).
struct DstSearch {
  const double* pnt;
  bool check;
  double d, lo, w, D;
  double* chkdist;
  double* nearA;
  NSkvnfArePnt** nearPnt;
  bool snap;
  int crv;  // curve index of the accepted segment, -1 none
};

DstSearch StartSearch(int eflg, const double* pnt, double* chkdist, double* nearA,
                      NSkvnfArePnt** nearPnt, bool snap) {
  DstSearch s{pnt, eflg == 1, 0.0, 0.0, 0.0, CaseDistance(), chkdist, nearA, nearPnt, snap, -1};
  if (s.check) {
    s.d = *chkdist + s.D;
    s.lo = *chkdist - 2.0 * s.D;
    s.w = 10.0 * s.D + s.d;
  } else {
    *chkdist = 1.0e9;
    s.d = s.w = 1.0e9;
  }
  return s;
}

// The segments of the shape's curves (a curve's box missing the point box
// passes it over). True when check mode accepted a segment.
bool WalkShape(const NSkvnfShpAr* shp, DstSearch& s) {
  const double* pnt = s.pnt;
  for (int c = 0; c < shp->numcrv; ++c) {
    const NSkvnfShpCrv* crv = &shp->crvSP[c];
    if (BoxMisses(crv->crvbox, pnt, s.d)) continue;
    for (NSkvnfArePnt* p = crv->pntSP;
         p != nullptr && p->nxtSP != nullptr && p->nxtSP->cid == crv->cid; p = p->nxtSP) {
      const double* a = p->pnt;
      const double* b = p->nxtSP->pnt;
      const double w = s.w;
      if ((a[0] < pnt[0] - w && b[0] < pnt[0] - w) || (a[0] > pnt[0] + w && b[0] > pnt[0] + w) ||
          (a[1] < pnt[1] - w && b[1] < pnt[1] - w) || (a[1] > pnt[1] + w && b[1] > pnt[1] + w)) {
        continue;
      }
      double dist = 0.0, q[3], prm = 0.0;
      if (NSkvnNptLinpt(a, b, pnt, 1.0e-6, &dist, q, &prm) < 0) continue;
      if (s.snap) BdgSnpLinF("dist = %f", dist);
      if (s.check) {
        if (s.lo <= dist && dist <= s.d) {
          for (int k = 0; k < 3; ++k) s.nearA[k] = q[k];
          *s.nearPnt = p;
          return true;
        }
      } else if (dist < *s.chkdist) {
        *s.chkdist = dist;
        for (int k = 0; k < 3; ++k) s.nearA[k] = q[k];
        *s.nearPnt = p;
        s.crv = c;
        s.d = dist;
        s.w = 10.0 * s.D + dist;
      }
    }
  }
  return false;
}

void SnapInput(int eflg, int shpNo, const double* chkdist, const double* pnt) {
  BdgSnpLinF("eflg = %d  shpNo = %d  chkdist = %f", eflg, shpNo, *chkdist);
  BdgSnpLinF("pnt = %f,%f,%f", pnt[0], pnt[1], pnt[2]);
}

}  // namespace

int NSkvnCalDstAr(NSkvnfArea* area, int shpNo, int eflg, const double* pnt, double* chkdist,
                  double* nearA, NSkvnfArePnt** nearPnt) {
  BDG_TRACE(BDG_ID_NSkvnCalDstAr, "NSkvnCalDstAr");
  DstSearch s = StartSearch(eflg, pnt, chkdist, nearA, nearPnt, bdg_trc.snapping());
  if (s.snap) SnapInput(eflg, shpNo, chkdist, pnt);
  for (int k = 0; k < area->numshp; ++k) {
    if (k == 0 && area->areatyp == 4) continue;
    const NSkvnfShpAr* shp = &area->arshpSP[k];
    if (area->areatyp != 1 && shpNo != 0 && shp->sid != shpNo) continue;
    if (BoxMisses(shp->arbox, pnt, s.d)) continue;
    if (WalkShape(shp, s)) return 1;
  }
  return 0;
}

NSkvnfShpAr* oae::RefShape(NSkvnfArea* area, int sid) {
  if (area == nullptr) return nullptr;
  switch (area->areatyp) {
    case 1:
      return area->wkshpSP;
    case 2:
      return area->arshpSP != nullptr && sid >= 1 && sid <= area->numshp
                 ? &area->arshpSP[sid - 1]
                 : nullptr;
    case 4:
      return area->arshpSP != nullptr && area->numshp >= 2 ? &area->arshpSP[1] : nullptr;
    default:
      return area->numshp >= 1 ? area->arshpSP : nullptr;
  }
}

int NSkvnCalDstA0(NSkvnfArea* area, int sid, int eflg, const double* pnt, double* chkdist,
                  double* nearA, NSkvnfArePnt** nearPnt, int* crvIdx) {
  BDG_TRACE(BDG_ID_NSkvnCalDstA0, "NSkvnCalDstA0");
  DstSearch s = StartSearch(eflg, pnt, chkdist, nearA, nearPnt, bdg_trc.snapping());
  if (s.snap) SnapInput(eflg, sid, chkdist, pnt);
  *crvIdx = -1;
  const NSkvnfShpAr* shp = oae::RefShape(area, sid);
  if (shp == nullptr || shp->crvSP == nullptr) return 0;
  if (WalkShape(shp, s)) return 1;
  if (!s.check) *crvIdx = s.crv;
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
    double dist = 0.0;
    const bool at =
        oae::EdgeAtDistance(pnts[i], pnts[i + 1 < n ? i + 1 : 0], pnt, dim, chkdist, chktol, &dist, edge);
    if (snap) BdgSnpLinF("dist = %f", dist);
    if (at) return 1;
  }
  return 0;
}
