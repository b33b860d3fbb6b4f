// Driver of the boundary (ridge) polylines: one work page for the whole
// trace, the block grid, the block table of the concave points, the trace
// and the detail calculation, the page freed on every way out.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "scan/nsscn.h"

int NSbndCreBPly(NSscnfScnSet** setA, NSbndfRidLinMng** resultP) {
  BDG_TRACE(BDG_ID_NSbndCreBPly, "NSbndCreBPly");
  const bool snap = bdg_trc.snapping();
  *resultP = nullptr;
  void* page = BmAllocVpage(bdg_trc.id(), 40960);
  auto fail = [&](int st, const char* what) {
    std::printf("\n### NSbndCreBPly ERROR(%d): %s\n", st, what);
    BdgErrSts(st);
    return st;
  };
  if (page == nullptr) return fail(-1, "Memory Alloc");
  auto done = [&](int st) {
    BmFreeVpage(page);
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSbndKukakuDef* grid = nullptr;
  if (NSbndCrTIntBk(page, NSscnxCtPnSet, &grid) != 0) return done(fail(-3, "Kukaku Define"));
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukInf* kuk = nullptr;
  const int bst = NSbndCrTBHdr(page, grid, setA[0], setA[1], &tbl, &kuk);
  if (bst == 1) return done(1);
  if (bst != 0) return done(fail(-4, "Trace_kukaku Create"));
  NSbndfTrcDat* trc = nullptr;
  NSbndfPntTrcDat* pntTrc = nullptr;
  const double diameter = cal->toolSetSP->toolSP->diamet;
  if (NSbndCrTTrcMn(page, setA[0], setA[1], tbl, kuk, cal->plyTolSP, diameter, &trc, &pntTrc) < 0) {
    return done(fail(-5, "Hekoten Trace"));
  }
  NScmnBatPrg("TRACE", 0, 0, 0);
  if (snap) BdgSnpVal("pntnum =", "%d", tbl->pntnum);
  int dst = 0;
  if (NSbndCrDMain(page, cal, cal->toolSetSP, NSkvnxPrmSet.tarShpSP, grid, tbl, kuk, pntTrc, trc,
                   resultP, &dst) < 0) {
    return done(fail(-6, "Detail Calculation"));
  }
  NScmnBatPrg("DETAIL", 0, 0, 0);
  return done(dst == 1 ? 1 : 0);
}
