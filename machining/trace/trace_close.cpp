// Closing of a trace line that came back near its start, with the move that
// keeps a two-cell closing segment running cell by cell, and the reordering
// of a closed line to begin at a given point.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;

// Differences of the lower and upper x and y lines of a segment mesh.
int SpanX(const NSkvnfSrhMesh& m) { return m.scnInfA[1].pthNo - m.scnInfA[0].pthNo; }
int SpanY(const NSkvnfSrhMesh& m) { return m.scnInfA[3].pthNo - m.scnInfA[2].pthNo; }

// p lies on scan line no of family fam (its own line, or the crossing line of
// a grid point).
bool OnLine(const NSkvnfCLPoint* p, int fam, int no) {
  if (Fam(p->scnInfS.scnDir) == fam && p->scnInfS.pthNo == no) return true;
  return p->clptS.koshi == 1 && Fam(p->scnInf2S.scnDir) == fam && p->scnInf2S.pthNo == no;
}

// The chain of t: no predecessor at the head, every later point with one,
// exactly numclp points. 0; -5..-8 as the closing reports them.
int CheckChain(const NSkvnfCLData* t) {
  const NSkvnfCLPoint* p = t->clPntSP;
  if (p != nullptr && p->preSP != nullptr) return -5;
  for (int i = 0; i < t->numclp; ++i) {
    if (p == nullptr) return -6;
    if (i > 0 && p->preSP == nullptr) return -7;
    p = p->nxtSP;
  }
  return p != nullptr ? -8 : 0;
}

void DumpChain(const char* pre, const NSkvnfCLData* t) {
  int i = 0;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr && i <= t->numclp; p = p->nxtSP, ++i) {
    BdgSnpLinF("%s  [%d] no=%d (%lf,%lf,%lf) dir=%d pth=%d", pre, i, p->no, p->clptS.pntS[0],
               p->clptS.pntS[1], p->clptS.pntS[2], p->scnInfS.scnDir, p->scnInfS.pthNo);
  }
}

// When the closing segment stP-lastP spans two cells, moves the point of the
// line that crosses the same middle line between the same two lines next to
// the closing point, so that the closing runs cell by cell.
int kvnHCTSub00(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, NSkvnfCLPoint* stP,
                NSkvnfCLPoint* lastP, NSkvnfCLPoint* clsP, int dir) {
  BDG_TRACE(BDG_ID_kvnHCTSub00, "kvnHCTSub00");
  static const char me[] = "kvnHCTSub00";
  if (ucr == nullptr || t == nullptr || stP == nullptr || lastP == nullptr || clsP == nullptr ||
      (dir != 1 && dir != -1)) {
    return -1;
  }
  char pre[64];
  if (dbg != 0) {
    trs::DbgPre(pre, me);
    BdgSnpLinF("%s ----- Check 2-KUKAKU -----------------", pre);
  }
  NSkvnfSrhMesh seg{};
  if (NSkvnSetMshSA(0, stP, lastP, ucr, trs::GridTol(), &seg) < 0) return -2;
  const int sx = SpanX(seg), sy = SpanY(seg);
  if (dbg != 0) {
    BdgSnpLinF("%s closing mesh x %d-%d y %d-%d", pre, seg.scnInfA[0].pthNo, seg.scnInfA[1].pthNo,
               seg.scnInfA[2].pthNo, seg.scnInfA[3].pthNo);
  }
  if (!((sx == 2 && sy == 1) || (sx == 1 && sy == 2))) return 0;
  const int midFam = sx == 2 ? 0 : 1;
  const int mid = sx == 2 ? seg.scnInfA[0].pthNo + 1 : seg.scnInfA[2].pthNo + 1;
  // Across the middle line the point's mesh must be the segment's.
  const int acr = midFam == 0 ? 2 : 0;

  NSkvnfCLPoint* chk = nullptr;
  NSkvnfCLPoint* p = dir == 1 ? stP->nxtSP : stP->preSP;
  for (int n = 0; p != nullptr && p != lastP && n < t->numclp; ++n) {
    if (OnLine(p, midFam, mid) && p->meshA[acr].pthNo == seg.scnInfA[acr].pthNo &&
        p->meshA[acr + 1].pthNo == seg.scnInfA[acr + 1].pthNo) {
      chk = p;
      break;
    }
    p = dir == 1 ? p->nxtSP : p->preSP;
  }
  if (chk == nullptr || chk->preSP == nullptr || chk->nxtSP == nullptr) return 0;
  NSkvnfSrhMesh nb{};
  if (NSkvnSetMshSA(0, chk->preSP, chk->nxtSP, ucr, trs::GridTol(), &nb) < 0) return -3;
  if (SpanX(nb) != 1 || SpanY(nb) != 1) return 0;

  if (dbg != 0) DumpChain(pre, t);
  chk->preSP->nxtSP = chk->nxtSP;
  chk->nxtSP->preSP = chk->preSP;
  NSkvnfCLPoint* a = dir == 1 ? lastP : clsP;  // the check point goes between a and b
  NSkvnfCLPoint* b = dir == 1 ? clsP : lastP;
  a->nxtSP = chk;
  chk->preSP = a;
  chk->nxtSP = b;
  b->preSP = chk;
  if (dbg != 0) DumpChain(pre, t);
  const int st = CheckChain(t);
  if (st != 0) return st;
  clsP->meshA[0].scnDir = 1;
  return 0;
}

}  // namespace

int NSkvnHsiClsTL(NSkvnfUnCutRegion* ucr, NSkvnfCLData** trsP, NSkvnfCLPoint* stP,
                  NSkvnfCLPoint* lastP, int addDir) {
  BDG_TRACE(BDG_ID_NSkvnHsiClsTL, "NSkvnHsiClsTL");
  static const char me[] = "NSkvnHsiClsTL";
  if (ucr == nullptr || trsP == nullptr || *trsP == nullptr || (*trsP)->clPntSP == nullptr ||
      stP == nullptr || lastP == nullptr || (addDir != 1 && addDir != -1)) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  // A line that begins at the machining area's boundary stays open.
  if ((*trsP)->clPntSP->clptS.type == 4) return 0;
  const bool wide = AreTyp() == 3 || (AreTyp() == 2 && NSkvnxOfstSideFlg == 2);
  const double reach = (wide ? 6.25 : 2.0) * NSkvnxScnPth2 + trs::GridTol();
  if (Dxy2(stP->clptS.pntS, lastP->clptS.pntS) >= reach) return 0;

  constexpr int size = static_cast<int>(sizeof(NSkvnfCLPoint));
  auto* cls = static_cast<NSkvnfCLPoint*>(BmAllocArea(BDG_ID_NSkvnHsiClsTL, size));
  if (cls == nullptr) {
    std::printf("\n[%s ERROR] BmAllocArea() return NULL ( Request Size: %d )\n", me, size);
    return -2;
  }
  *cls = *stP;
  cls->no = lastP->no + 1;
  cls->preSP = cls->nxtSP = nullptr;
  cls->meshA[0].scnDir = 7;
  NSkvnfCLPoint* bas = lastP;
  int st = NSkvnAddTrpCL((*trsP)->clno, trsP, addDir, &bas, cls);
  if (st != 0) {
    // A point the line did not take is freed; one it holds stays with it.
    if (cls->preSP == nullptr && cls->nxtSP == nullptr) BmFreeArea(cls);
    std::printf("\n[%s ERROR(%d)] on NSkvnAddTrpCL(%d)\n", me, -3, st);
    return -3;
  }
  st = kvnHCTSub00(trs::DbgOn(bdg_trc) ? 1 : 0, ucr, *trsP, stP, lastP, cls, addDir);
  if (st != 0) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -4, "kvnHCTSub00", st);
    return -4;
  }
  return 1;
}

int NSkvnSrtTrsLn(NSkvnfCLData** trsP, NSkvnfCLPoint* newStP) {
  BDG_TRACE(BDG_ID_NSkvnSrtTrsLn, "NSkvnSrtTrsLn");
  static const char me[] = "NSkvnSrtTrsLn";
  auto fail = [&](int st, int shown) {
    std::printf("\n[%s ERROR] in NSkvnSrtTrsLn(): %d [ CL No. %d ]\n", me, shown, NSkvnxCLNo);
    return st;
  };
  if (trsP == nullptr || *trsP == nullptr || (*trsP)->clPntSP == nullptr ||
      (*trsP)->clPntSP->nxtSP == nullptr || newStP == nullptr) {
    return fail(-1, 0);
  }
  NSkvnfCLData* t = *trsP;
  NSkvnfCLPoint* oldFirst = t->clPntSP;
  if (newStP == oldFirst) return 0;
  // The given point must be on this line before anything is relinked.
  bool onLine = false;
  for (NSkvnfCLPoint* p = oldFirst->nxtSP; p != nullptr && !onLine; p = p->nxtSP) {
    onLine = p == newStP;
  }
  if (!onLine) return fail(-1, 0);
  const int before = t->numclp;

  NSkvnfCLPoint* moved = oldFirst->nxtSP;  // first of the points that move to the tail
  *oldFirst = *newStP;
  oldFirst->preSP = oldFirst->nxtSP = nullptr;
  newStP->preSP->nxtSP = nullptr;
  newStP->preSP = nullptr;
  t->clPntSP = newStP;
  NSkvnfCLPoint* last = newStP;
  while (last->nxtSP != nullptr) last = last->nxtSP;
  // Old order: the points after the old first up to the given point, then
  // the old first record, which now repeats the given point.
  while (true) {
    NSkvnfCLPoint* p = moved;
    if (p == nullptr || p == newStP) p = oldFirst;  // the given point's old predecessor ends the run
    NSkvnfCLPoint* nxt = p == oldFirst ? nullptr : p->nxtSP;
    p->preSP = p->nxtSP = nullptr;
    const int st = NSkvnAddTrpCL(t->clno, trsP, 1, &last, p);
    if (st != 0) return fail(-2, st);
    if (p == oldFirst) break;
    moved = nxt;
  }
  int count = 0;
  for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) p->no = ++count;
  if (count != before) return fail(-3, 0);
  t->numclp = count;
  return 0;
}
