// Check of the contacts at the ends of an offset area's ranges: the tool
// touches the part at each end of each range on the scan lines; a tool too
// large for the area (wider than the area is across), which cannot touch
// the area line where it bounds a range, ends the range with a centre whose
// contact lies outside the area.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsatr.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// Distance in plan of p from the area outside it (0 inside): the closed
// shapes of the area taken even-odd, so that islands count as outside.
double OutsideBy(const NSkvnfArea* area, const double* p) {
  bool inside = false;
  double best = 1.0e300;
  for (int k = 0; k < area->numshp; ++k) {
    const NSkvnfArePnt* first = area->arshpSP[k].pntFstSP;
    for (const NSkvnfArePnt* a = first; a != nullptr; a = a->nxtSP) {
      const NSkvnfArePnt* b = a->nxtSP != nullptr ? a->nxtSP : first;
      const double* u = a->pnt;
      const double* v = b->pnt;
      if ((u[1] > p[1]) != (v[1] > p[1]) &&
          p[0] < u[0] + (p[1] - u[1]) * (v[0] - u[0]) / (v[1] - u[1]))
        inside = !inside;
      best = std::min(best, mch::PlanSegDist(u, v, p));
    }
  }
  return inside ? 0.0 : best;
}

// The contact (touch point) of the tool at the range end e on line lin, or
// false when the end names no point of the line's polylines.
bool ContactAt(NSscnfScnLin* lin, const NSkvnfCLPtInf& e, double* at, int* rc) {
  if (lin == nullptr || e.scnBlk < 0 || e.scnBlk >= lin->numPly) return false;
  NSscnfScnPlyL* ply = &lin->plyA[e.scnBlk];
  if (ply->NPNT < 1 || !(e.par >= 0.0) || !(e.par <= ply->NPNT - 1)) return false;
  const bool fetched = ply->PNTP == nullptr;
  if (fetched && NSplbIofPlGtA(ply) != 0) {
    *rc = -1;
    return false;
  }
  const int i = std::min(static_cast<int>(e.par), ply->NPNT - 1);
  const int j = std::min(i + 1, ply->NPNT - 1);
  const double f = e.par - i;
  for (int c = 0; c < 3; ++c)
    at[c] = ply->PNTP[i].tpntA[c] + f * (ply->PNTP[j].tpntA[c] - ply->PNTP[i].tpntA[c]);
  if (fetched) {
    BmFreeArea(ply->PNTP);
    ply->PNTP = nullptr;
  }
  return true;
}

// Whether the tool is wider than the area's plan box is across its narrow
// side: only such a tool cannot be held by the area. The contacts at range
// ends are read off the scan model before the paths are made; for a tool
// the area holds they can stand a little outside where the final paths do
// not, and are no cause to refuse the run.
bool WiderThanArea(const NSkvnfArea* area) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSprmfTool* set = cal != nullptr ? cal->toolSetSP : nullptr;
  const NSatrTool* t = set != nullptr ? set->toolSP : nullptr;
  if (t == nullptr) return false;
  double lo[2] = {1.0e300, 1.0e300}, hi[2] = {-1.0e300, -1.0e300};
  for (int k = 0; k < area->numshp; ++k) {
    for (const NSkvnfArePnt* a = area->arshpSP[k].pntFstSP; a != nullptr; a = a->nxtSP) {
      for (int c = 0; c < 2; ++c) {
        lo[c] = std::min(lo[c], a->pnt[c]);
        hi[c] = std::max(hi[c], a->pnt[c]);
      }
    }
  }
  return t->diamet > std::min(hi[0] - lo[0], hi[1] - lo[1]);
}

}  // namespace

int NSkvnChkTchAr(const NSkvnfArea* area, const NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnChkTchAr, "NSkvnChkTchAr");
  if (area == nullptr || ucr == nullptr || area->arshpSP == nullptr || area->numshp < 1) return 0;
  for (int k = 0; k < area->numshp; ++k) {
    const NSkvnfShpAr& s = area->arshpSP[k];
    if (s.ocflag != 1 || s.pntFstSP == nullptr || s.pntFstSP->nxtSP == nullptr) return 0;
  }
  if (!WiderThanArea(area)) return 0;
  // The contacts are read off the scan model, between its points and on
  // its mesh: a contact counts as outside beyond TOLERANCE and DISTANCE.
  // The scan model is that of a ball; a flat or bull-nose end, whose area
  // is narrowed by the radius of its flat tip, touches up to that radius
  // past the ball's contact.
  const double tol = mch::Tol() + mch::Dist() + mch::FlatTipRadius();
  double worst = 0.0, worstAt[3] = {0.0, 0.0, 0.0}, worstCentre[3] = {0.0, 0.0, 0.0};
  int rc = 0;
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* lines = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int num = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int l = 0; lines != nullptr && l < num; ++l) {
      const NSkvnfUnCutRng& line = lines[l];
      for (int r = 0; line.rngSP != nullptr && r < line.numRng; ++r) {
        const NSkvnfScnRng& rng = line.rngSP[r];
        if (rng.type == NSkvncRngDel) continue;
        for (const NSkvnfCLPtInf* e : {&rng.clpStS, &rng.clpEdS}) {
          double at[3];
          if (!ContactAt(line.scnLinSP, *e, at, &rc)) {
            if (rc != 0) return BdgFail(-1);
            continue;
          }
          const double out = OutsideBy(area, at);
          if (out > worst) {
            worst = out;
            std::copy(at, at + 3, worstAt);
            std::copy(e->pntS, e->pntS + 3, worstCentre);
          }
        }
      }
    }
  }
  if (!(worst > tol)) return 0;
  std::printf("\n### NSkvnChkTchAr WARNING: the tool cannot keep its contacts in the area: with "
              "its centre at (%.4f, %.4f, %.4f) it touches the part at (%.4f, %.4f, %.4f), "
              "%.4f mm outside the area (allowed %.4f); a smaller tool or a larger area is "
              "needed\n",
              worstCentre[0], worstCentre[1], worstCentre[2], worstAt[0], worstAt[1], worstAt[2],
              worst, tol);
  return 1;
}
