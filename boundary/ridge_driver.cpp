// Driver of the boundary (ridge) polylines: one work page for the whole
// trace, the block grid, the block table of the concave points, the trace
// and the detail calculation, the page freed on every way out.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

// The module's start values, read when a stage has no settings of its own.
NSkvnfBndSlvPrm StartValues() {
  NSkvnfBndSlvPrm p{};
  p.dirscale = 0.7;
  p.divDiaRat = 0.5;
  p.divAng = kZPi / 3.0;
  p.hvDivSw = 1;
  return p;
}
const NSkvnfBndSlvPrm kStart = StartValues();

}  // namespace

const NSkvnfBndSlvPrm* NSbndSlvPrm(const NSbndfCtx* ctx) {
  return ctx != nullptr && ctx->prm != nullptr ? ctx->prm : &kStart;
}

int NSbndCreBPly(NSscnfScnSet** setA, NSbndfRidLinMng** resultP, const NSkvnfBndSlvPrm* prm) {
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
  const NSbndfCtx ctx{page, grid, prm};
  NSbndfHekInf* tbl = nullptr;
  NSbndfKukInf* kuk = nullptr;
  const int bst = NSbndCrTBHdr(page, grid, setA[0], setA[1], &tbl, &kuk);
  if (bst == 1) return done(1);
  if (bst != 0) return done(fail(-4, "Trace_kukaku Create"));
  NSbndfTrcDat* trc = nullptr;
  NSbndfPntTrcDat* pntTrc = nullptr;
  // Contact records still hung on the trace lines were taken over by no
  // one: they go with the page.
  auto end = [&](int st) {
    NSbndCrTFreLn(trc);
    return done(st);
  };
  const double diameter = cal->toolSetSP->toolSP->diamet;
  if (NSbndCrTTrcMn(&ctx, setA[0], setA[1], tbl, kuk, cal->plyTolSP, diameter, &trc, &pntTrc) < 0) {
    return end(fail(-5, "Hekoten Trace"));
  }
  NScmnBatPrg("TRACE", 0, 0, 0);
  if (snap) {
    BdgSnpVal("pntnum =", "%d", tbl->pntnum);
    BdgSnpVal("linnum =", "%d", trc->num);
  }
  int dst = 0;
  if (NSbndCrDMain(&ctx, cal, cal->toolSetSP, NSkvnxPrmSet.tarShpSP, tbl, kuk, pntTrc, trc, resultP,
                   &dst) < 0) {
    return end(fail(-6, "Detail Calculation"));
  }
  NScmnBatPrg("DETAIL", 0, 0, 0);
  return end(dst == 1 ? 1 : 0);
}
