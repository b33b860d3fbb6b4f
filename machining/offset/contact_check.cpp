// Check of the contacts at the ends of an offset area's ranges: the tool
// touches the part at each end of each range on the scan lines; a tool too
// large for the area (wider than the area is across), which cannot touch
// the area line where it bounds a range, ends the range with a centre whose
// contact lies outside the area. The area is what bounds the contacts in
// plan for its type: the loop of a RECT area's four sides, a GUIDE area's
// outline, the closed shapes of a CLOSE or RING area and an MD area's
// outline less its removal areas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "entity/nsatr.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using Bound = mch::AreaBound;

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
bool WiderThanArea(const Bound* bounds, int num) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSprmfTool* set = cal != nullptr ? cal->toolSetSP : nullptr;
  const NSatrTool* t = set != nullptr ? set->toolSP : nullptr;
  if (t == nullptr) return false;
  double lo[2] = {1.0e300, 1.0e300}, hi[2] = {-1.0e300, -1.0e300};
  for (int k = 0; k < num; ++k) {
    for (const NSkvnfArePnt* a = bounds[k].shp->pntFstSP; a != nullptr; a = a->nxtSP) {
      for (int c = 0; c < 2; ++c) {
        lo[c] = std::min(lo[c], a->pnt[c]);
        hi[c] = std::max(hi[c], a->pnt[c]);
      }
    }
  }
  return t->diamet > std::min(hi[0] - lo[0], hi[1] - lo[1]);
}

// The contact outside the area by the most, found so far.
struct Worst {
  double out = 0.0;
  double at[3] = {0.0, 0.0, 0.0};
  double centre[3] = {0.0, 0.0, 0.0};
};

// The contacts at the ends of the uncut region's ranges against the area's
// bounds in plan, the worst kept; with onOutline only the ends marked as
// lying on the offset outline. 0, or -1 when parked points could not be
// fetched.
int JudgeIn(const NSkvnfCntBnd& plan, const NSkvnfUnCutRegion* ucr, bool onOutline, Worst* worst) {
  int rc = 0;
  for (int d = 0; ucr != nullptr && d < 2; ++d) {
    const NSkvnfUnCutRng* lines = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int numLines = d == 0 ? ucr->numScnX : ucr->numScnY;
    for (int l = 0; lines != nullptr && l < numLines; ++l) {
      const NSkvnfUnCutRng& line = lines[l];
      for (int r = 0; line.rngSP != nullptr && r < line.numRng; ++r) {
        const NSkvnfScnRng& rng = line.rngSP[r];
        if (rng.type == NSkvncRngDel) continue;
        for (const NSkvnfCLPtInf* e : {&rng.clpStS, &rng.clpEdS}) {
          if (onOutline && e->trcFlg != 1) continue;
          double at[3];
          if (!ContactAt(line.scnLinSP, *e, at, &rc)) {
            if (rc != 0) return -1;
            continue;
          }
          const double out = mch::OutsideBounds(plan, at);
          if (out > worst->out) {
            worst->out = out;
            std::copy(at, at + 3, worst->at);
            std::copy(e->pntS, e->pntS + 3, worst->centre);
          }
        }
      }
    }
  }
  return 0;
}

// The same against the bounds' shapes. 0, or -1 when parked points could
// not be fetched or no memory.
int Judge(std::int32_t uid, const Bound* bounds, int numBounds, const NSkvnfUnCutRegion* ucr,
          bool onOutline, Worst* worst) {
  NSkvnfCntBnd* plan = mch::CopyBounds(uid, bounds, numBounds);
  if (plan == nullptr) return -1;
  const int rc = JudgeIn(*plan, ucr, onOutline, worst);
  BmFreeArea(plan);
  return rc;
}

// 0 when the worst contact lies inside the area, within what the scan
// model's reading allows; else 1 with the line naming it.
int Report(const Worst& w) {
  // The contacts are read off the scan model, between its points and on
  // its mesh: a contact counts as outside beyond TOLERANCE and DISTANCE.
  // The scan model is that of a ball; a flat or bull-nose end, whose area
  // is narrowed by the radius of its flat tip, touches up to that radius
  // past the ball's contact.
  const double tol = mch::Tol() + mch::Dist() + mch::FlatTipRadius();
  if (!(w.out > tol)) return 0;
  std::printf("\n### NSkvnChkTchAr WARNING: the tool cannot keep its contacts in the area: with "
              "its centre at (%.4f, %.4f, %.4f) it touches the part at (%.4f, %.4f, %.4f), "
              "%.4f mm outside the area (allowed %.4f); a smaller tool or a larger area is "
              "needed\n",
              w.centre[0], w.centre[1], w.centre[2], w.at[0], w.at[1], w.at[2], w.out, tol);
  return 1;
}

}  // namespace

int NSkvnChkTchAr(const NSkvnfArea* area, const NSkvnfUnCutRegion* ucr) {
  BDG_TRACE(BDG_ID_NSkvnChkTchAr, "NSkvnChkTchAr");
  if (area == nullptr || ucr == nullptr || area->arshpSP == nullptr || area->numshp < 1) return 0;
  auto* bounds = static_cast<Bound*>(BmAllocAry(BDG_ID_NSkvnChkTchAr, area->numshp, sizeof(Bound)));
  if (bounds == nullptr) return BdgFail(-2);
  int num = 0;
  Worst worst;
  int st = 0;
  if (mch::AreaBounds(area, bounds, &num) && WiderThanArea(bounds, num)) {
    st = Judge(BDG_ID_NSkvnChkTchAr, bounds, num, ucr, false, &worst) != 0 ? -1 : Report(worst);
  }
  BmFreeArea(bounds);
  return st < 0 ? BdgFail(st) : st;
}

int NSkvnChkTchMD(const NSkvnfMidGudHd* hdr) {
  BDG_TRACE(BDG_ID_NSkvnChkTchMD, "NSkvnChkTchMD");
  if (hdr == nullptr) return 0;
  auto* bounds =
      static_cast<Bound*>(BmAllocAry(BDG_ID_NSkvnChkTchMD, hdr->numRmv + 1, sizeof(Bound)));
  if (bounds == nullptr) return BdgFail(-2);
  int num = 0;
  if (!mch::MdAreaBounds(hdr, bounds, &num)) {
    BmFreeArea(bounds);
    return 0;
  }
  // The machining area's ranges run over the whole region; the ends the
  // offset outline's transit points marked are those that bound the area.
  Worst worst;
  int st = 0;
  if (WiderThanArea(bounds, 1)) {
    st = Judge(BDG_ID_NSkvnChkTchMD, bounds, num, hdr->areSP->ucrSP, true, &worst);
    if (st == 0) st = Report(worst);
  }
  BmFreeArea(bounds);
  return st < 0 ? BdgFail(st) : st;
}
