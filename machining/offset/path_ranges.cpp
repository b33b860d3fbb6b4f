// Ranges of scan paths made from scan maps: the ranges between accepted
// neighbours on every scan line, and ranges over several polylines of
// their scan line split at the polylines' ends.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// Range no between the points a and b of scan line lin. 0 or -1 when an
// end cannot be placed.
int setRange(NSkvnfScnRng* r, int no, NSscnfScnLin* lin, const double* a, const double* b) {
  r->type = 3;
  r->numCut = 0;
  double ps[3] = {a[0], a[1], a[2]};
  double pe[3] = {b[0], b[1], b[2]};
  if (NSkvnSetRngBD(&r->clpStS, ps, no, 1, lin, -1, 0.0) != 0 ||
      NSkvnSetRngBD(&r->clpEdS, pe, no, 2, lin, -1, 0.0) != 0)
    return -1;
  r->clpStS.trcFlg = 1;
  r->clpEdS.trcFlg = 1;
  r->rngStS = r->clpStS;
  r->rngEdS = r->clpEdS;
  return 0;
}

}  // namespace

int NSkvnSplRngPL(NSkvnfUnCutRng* scn, int release) {
  BDG_TRACE(BDG_ID_NSkvnSplRngPL, "NSkvnSplRngPL");
  NSscnfScnLin* lin = scn->scnLinSP;
  for (int j = 0; j < scn->numRng; ++j) {
    const int s = scn->rngSP[j].clpStS.scnBlk, e = scn->rngSP[j].clpEdS.scnBlk;
    if (e <= s || s < 0 || lin == nullptr || e >= lin->numPly) continue;
    const int add = e - s;
    auto* g = static_cast<NSkvnfScnRng*>(
        BmReallocAry(scn->rngSP, scn->numRng + add, sizeof(NSkvnfScnRng)));
    if (g == nullptr) return -2;
    scn->rngSP = g;
    std::memmove(&g[j + 1 + add], &g[j + 1],
                 static_cast<std::size_t>(scn->numRng - j - 1) * sizeof(NSkvnfScnRng));
    scn->numRng += add;
    const NSkvnfScnRng whole = g[j];
    for (int m = 0; m <= add; ++m) {
      NSkvnfScnRng& r = g[j + m];
      r = whole;
      NSscnfScnPlyL* ply = &lin->plyA[s + m];
      if (ply->PNTP == nullptr && (ply->NPNT <= 0 || NSplbIofPlGtA(ply) != 0 || ply->PNTP == nullptr))
        return -3;
      if (m > 0) {
        off2d::SetEnd(&r.clpStS, ply->PNTP[0].cpntA, whole.clpStS.no, 1, lin, s + m, 0.0);
        r.rngStS = r.clpStS;
      }
      if (m < add) {
        const int last = ply->NPNT - 1;
        off2d::SetEnd(&r.clpEdS, ply->PNTP[last].cpntA, whole.clpEdS.no, 2, lin, s + m, last);
        r.rngEdS = r.clpEdS;
      }
      if (release == 1) {
        if (BmFreeArea(ply->PNTP) != 0) return -4;
        ply->PNTP = nullptr;
      }
    }
    j += add;
  }
  return 0;
}

int NSkvnMakPthRg(int dir, NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* map, int num,
                  std::int32_t id, NSkvnfRngJdg judge, NSkvnfPthDone done, void* ctx) {
  BDG_TRACE(BDG_ID_NSkvnMakPthRg, "NSkvnMakPthRg");
  const int numScn = dir == 0 ? ucr->numScnX : ucr->numScnY;
  NSkvnfUnCutRng* paths = dir == 0 ? ucr->xScnSP : ucr->yScnSP;
  const int first = dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0];
  const NSscnfScnSet* set = NSkvnxScnSetA[dir];
  int cur = 0;
  for (int k = 0; k < numScn; ++k) {
    NSkvnfUnCutRng* scn = &paths[k];
    int at = 0;
    const int len = off2d::RunOf(map, num, dir, first + k, &cur, &at);
    scn->numRng = 0;
    scn->rngSP = nullptr;
    scn->linDatSP = nullptr;
    if (len >= 2) {
      scn->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(id, len - 1, sizeof(NSkvnfScnRng)));
      if (scn->rngSP == nullptr) return -3;
      for (int j = 0; j < len - 1; ++j) off2d::RangeTemplate(&scn->rngSP[j]);
      if (set != nullptr && first + k < set->numScnLin) scn->scnLinSP = &set->scnLinA[first + k];
      for (int j = 0; j + 1 < len; ++j) {
        const NSscnfTrsPnt& a = map[at + j];
        const NSscnfTrsPnt& b = map[at + j + 1];
        int io = 0;
        if (const int s = judge(ctx, &a, &b, &io); s != 0) return s;
        if (io != 1) continue;
        if (setRange(&scn->rngSP[scn->numRng], scn->numRng, scn->scnLinSP, a.pntA, b.pntA) != 0)
          return -4;
        ++scn->numRng;
      }
    }
    if (const int s = done(ctx, k, scn); s != 0) return s;
  }
  return 0;
}
