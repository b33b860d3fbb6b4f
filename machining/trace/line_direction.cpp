// Direction of a trace line by island and side: a closed line is an island
// (material inside) or a lake by the first clipped range end of its own that
// it meets on a scan line it crosses an even number of times; the side of
// the uncut region is a vote of its range-end points. The line is reversed
// so that the region lies on the wanted side.
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_grid_internal.h"

namespace {

using namespace trsg;

// The region's scan line that a range-end point lies on, or null.
NSkvnfUnCutRng* LineOfPoint(const NSkvnfUnCutRegion* ucr, const NSkvnfCLPoint* p) {
  if (p->clptS.type != 1 && p->clptS.type != 2) return nullptr;
  const int fam = Fam(p->scnInfS.scnDir);
  if (fam < 0) return nullptr;
  return LineOf(ucr, fam, p->scnInfS.pthNo);
}

}  // namespace

int NSkvnJdgIsLnd(NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, int* kindP) {
  BDG_TRACE(BDG_ID_NSkvnJdgIsLnd, "NSkvnJdgIsLnd");
  if (ucr == nullptr || t == nullptr || kindP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", "NSkvnJdgIsLnd", -1);
    return -1;
  }
  *kindP = 0;
  if (t->clsflg != 1) return 0;
  const NSkvnfCLPoint* p = t->clPntSP;
  for (int i = 0; p != nullptr && i < t->numclp; ++i, p = p->nxtSP) {
    const NSkvnfUnCutRng* s = LineOfPoint(ucr, p);
    if (s == nullptr || s->rngSP == nullptr) continue;
    int count = 0, kind = 0;
    for (int r = 0; r < s->numRng; ++r) {
      const NSkvnfScnRng& g = s->rngSP[r];
      if (g.clpStS.lin == t->clno) {
        ++count;
        if (kind == 0) kind = 1;
      }
      if (g.clpEdS.lin == t->clno) {
        ++count;
        if (kind == 0) kind = 2;
      }
    }
    // A line met an odd number of times cannot tell inside from outside.
    if (count % 2 == 0) {
      *kindP = kind;
      return 0;
    }
  }
  return 0;
}

int NSkvnJdgRgnSd(NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, int* sideP) {
  BDG_TRACE(BDG_ID_NSkvnJdgRgnSd, "NSkvnJdgRgnSd");
  static const char me[] = "NSkvnJdgRgnSd";
  if (ucr == nullptr || t == nullptr || sideP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  *sideP = 0;
  int vote = 0;
  const NSkvnfCLPoint* p = t->clPntSP;
  for (int i = 0; p != nullptr && p->nxtSP != nullptr && i < t->numclp; ++i, p = p->nxtSP) {
    const NSkvnfUnCutRng* s = LineOfPoint(ucr, p);
    if (s == nullptr || s->scnLinSP == nullptr) continue;
    const int blk = p->clptS.scnBlk;
    if (blk < 0 || blk >= s->scnLinSP->numPly) continue;
    int side = 0;
    const int st = NSkvnChkRgnSd(p->clptS.pntS, p->nxtSP->clptS.pntS, &s->scnLinSP->plyA[blk],
                                 p->clptS.par, p->clptS.type, &side);
    // A failing side test (the polyline store) fails the judgement, so that
    // the line is not left in a direction nobody decided.
    if (st < 0) return -2;
    if (st > 0) continue;
    vote += side == 1 ? 1 : (side == 2 ? -1 : 0);
    if ((vote < 0 ? -vote : vote) > t->numclp - i - 1) break;
  }
  *sideP = vote > 0 ? 1 : (vote < 0 ? 2 : 0);
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> side %d (vote %d)", me, *sideP, vote);
  return 0;
}

int NSkvnArgDirCL(int basisland, int basrgnsd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t) {
  BDG_TRACE(BDG_ID_NSkvnArgDirCL, "NSkvnArgDirCL");
  static const char me[] = "NSkvnArgDirCL";
  if ((basisland != 1 && basisland != 2) || (basrgnsd != 1 && basrgnsd != 2) || ucr == nullptr ||
      t == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("<%s> base kind %d side %d closed %d", me, basisland, basrgnsd, t->clsflg);
  }
  int kind = basisland;
  if (t->clsflg == 1) {
    const int st = NSkvnJdgIsLnd(ucr, t, &kind);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnJdgIsLnd(%d)\n", me, -3, st);
      return -3;
    }
  }
  if (kind == 0) return 0;
  int side = 0;
  int st = NSkvnJdgRgnSd(ucr, t, &side);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on NSkvnJdgRgnSd(%d)\n", me, -4, st);
    return -4;
  }
  if (side == 0) return 0;
  if ((kind == basisland) != (side == basrgnsd)) {
    st = NSkvnRevDirDt(2, nullptr, t);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnRevDirDt(%d)\n", me, -5, st);
      return -5;
    }
  }
  return 0;
}
