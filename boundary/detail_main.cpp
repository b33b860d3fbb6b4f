// The detail calculation of the boundary lines: the trace lines gathered
// into the line-data and ND lists, their ends joined in the branch blocks,
// the two-level blocks projected, the ND list cleaned and connected.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

void SnapInputs(const NSbndKukakuDef* grid, const NSbndfTrcDat* trc,
                const NSbndfPntTrcDat* pntTrc) {
  if (grid != nullptr) {
    BdgSnpLin("** 区画定義データ **");
    BdgSnpLinF("KUKAKUDEF MIN %30.15lf %30.15f", grid->min[0], grid->min[1]);
    BdgSnpLinF("KUKAKUDEF MAX %30.15lf %30.15f", grid->max[0], grid->max[1]);
    BdgSnpLinF("KUKAKUDEF PITCH %30.15lf", grid->pitch);
    BdgSnpLinF("KUKAKUDEF XNUM %d", grid->xblknum);
    BdgSnpLinF("KUKAKUDEF YNUM %d", grid->yblknum);
  }
  if (trc != nullptr) {
    BdgSnpLin("<< トレースデータ >>");
    BdgSnpLinF(" トレース線データ数 : %d", trc->num);
    for (const NSbndfTrcLin* l = trc->first; l != nullptr; l = l->next) {
      const NSbndfTrcPly* p = l->plySP;
      if (p == nullptr) continue;
      const int n = p->numPnt;
      auto lead = [n](int m) { return m == 0 || m == n - 1 ? 0 : 1; };
      BdgSnpLinF("SNAPTC %d", n);
      for (int m = 0; m < n; ++m) {
        const double* c = p->rgtA[m].cpntA;
        BdgSnpLinF("SNAPTC %2d %10.3lf %10.3lf %10.3lf", lead(m), c[0], c[1], c[2]);
      }
      BdgSnpLinF("SNAPTR %d", n);
      for (int m = 0; m < n; ++m) {
        const double* t = p->rgtA[m].tpntA;
        BdgSnpLinF("SNAPTR %2d %10.3lf %10.3lf %10.3lf", lead(m), t[0], t[1], t[2]);
      }
      BdgSnpLinF("SNAPTL %d", n);
      for (int m = 0; m < n; ++m) {
        const double* t = p->lftA[m].tpntA;
        BdgSnpLinF("SNAPTL %2d %10.3lf %10.3lf %10.3lf", lead(m), t[0], t[1], t[2]);
      }
    }
  }
  if (pntTrc != nullptr) {
    BdgSnpLin("<< 点トレース点データ >>");
    BdgSnpLinF(" トレース点数 : %d", pntTrc->num);
    for (int i = 0; i < pntTrc->num; ++i) {
      const NSplbfPlyLPnt& a = pntTrc->hiA[i];
      const NSplbfPlyLPnt& b = pntTrc->loA[i];
      BdgSnpLinF("SNAPPOINT %10.3lf %10.3lf %10.3lf %d", a.cpntA[0], a.cpntA[1], a.cpntA[2],
                 a.ccvflg);
      BdgSnpLin("SNAPPT 3");
      BdgSnpLinF("SNAPPT 0 %10.3lf %10.3lf %10.3lf", a.tpntA[0], a.tpntA[1], a.tpntA[2]);
      BdgSnpLinF("SNAPPT 1 %10.3lf %10.3lf %10.3lf", a.cpntA[0], a.cpntA[1], a.cpntA[2]);
      BdgSnpLinF("SNAPPT 0 %10.3lf %10.3lf %10.3lf", b.tpntA[0], b.tpntA[1], b.tpntA[2]);
    }
  }
}

void SnapResult(const NSbndfRidLinMng* mng) {
  BdgSnpLinF("ridge lines %d", mng->numCon);
  for (int c = 0; c < mng->numCon; ++c) {
    const NSbndfRidLinCon& con = mng->conA[c];
    BdgSnpLinF(" line %d: %d polylines", c, con.numNod);
    const NSbndfRidLinNod* nod = con.nodSP;
    for (int k = 0; k < con.numNod && nod != nullptr; ++k, nod = nod->nextSP) {
      BdgSnpLinF("  id %d points %d joins %d %d", nod->id, nod->plySP->numPnt, nod->numPre,
                 nod->numPst);
    }
  }
}

// The point records still hung on the lines: every line the stage knew
// (the trace's and those it made) gives back what the connection did not
// take over.
void FreeRecords(int n, NSbndfTrcLin* const* lines) {
  for (int k = 0; k < n; ++k) {
    NSbndfTrcPly* p = lines[k]->plySP;
    if (p == nullptr) continue;
    if (p->rgtA != nullptr) BmFreeArea(p->rgtA);
    if (p->lftA != nullptr) BmFreeArea(p->lftA);
    BmFreeArea(p);
    lines[k]->plySP = nullptr;
  }
}

}  // namespace

void NSbndCrDMkLDt(const NSbndfCtx* ctx, NSbndfHekInf* tbl, NSbndfPntTrcDat* pntTrc,
                   NSbndfKukInf* kuk, NSbndfTrcDat* trc, NSbndfCrDLst* datList,
                   NSbndfCrDLst* ndList, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkLDt, "NSbndCrDMkLDt");
  const bool snap = bdg_trc.snapping();
  *statusP = 0;
  auto fail = [&](int step) {
    if (snap) BdgSnpVal("error line", "%d", step);
    NSbndCrDFrDtL(datList);
    NSbndCrDFrNDt(ndList);
    *statusP = BdgFail(-1);
  };
  int nbp = 0, st = 0;
  int* bp = nullptr;
  NSbndCrDGtBP1(ctx, tbl, kuk, &nbp, &bp, &st);
  if (st != 0) return fail(1);
  auto onBoundary = [&](int no) {
    for (int k = 0; k < nbp; ++k) {
      if (bp[k] == no) return true;
    }
    return false;
  };
  for (NSbndfTrcLin* l = trc->first; l != nullptr; l = l->next) {
    l->stTrm = l->edTrm = 0;
    const int first = l->num > 0 ? l->pntA[0] : -1;
    const int last = l->num > 0 ? l->pntA[l->num - 1] : -1;
    if (first == last || (!onBoundary(first) && !onBoundary(last))) {
      NSbndCrDMkLD2(ctx, ndList, l, &st);
    } else {
      NSbndCrDMkLD1(ctx, datList, l, &st);
    }
    if (st != 0) {
      if (bp != nullptr) BmFreeVseg(bp);
      return fail(2);
    }
  }
  if (bp != nullptr) BmFreeVseg(bp);
  for (int i = 0; pntTrc != nullptr && i < pntTrc->num; ++i) {
    NSbndCrDMkLD3(ctx, datList, pntTrc->pntA[i], &pntTrc->hiA[i], &pntTrc->loA[i], &st);
    if (st != 0) return fail(3);
  }
}

int NSbndCrDMain(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NScmnfTarShp* tarShp,
                 NSbndfHekInf* tbl, NSbndfKukInf* kuk, NSbndfPntTrcDat* pntTrc, NSbndfTrcDat* trc,
                 NSbndfRidLinMng** resultP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMain, "NSbndCrDMain");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapInputs(ctx->grid, trc, pntTrc);
  *statusP = 0;
  *resultP = nullptr;
  NSbndfCrDLst dat{}, nd{};
  int numBlk = 0;
  int* doneA = nullptr;
  int* blkA = nullptr;
  NSbndfTrcLin** lines = nullptr;
  int numLines = 0;
  auto freeBlocks = [&] {
    if (doneA != nullptr) BmFreeVseg(doneA);
    if (blkA != nullptr) BmFreeVseg(blkA);
    doneA = blkA = nullptr;
    numBlk = 0;
  };
  // The lines of both lists, so that their point records can be given back
  // after the connection dropped some of them from the ND list.
  auto gather = [&] {
    numLines = 0;
    const int cap = dat.num + nd.num;
    if (cap == 0) return true;
    lines = static_cast<NSbndfTrcLin**>(BmAllocVsgAry(ctx->page, cap, sizeof(NSbndfTrcLin*)));
    if (lines == nullptr) return false;
    auto* d = static_cast<NSbndfCrDLinDat*>(dat.first);
    for (int k = 0; k < dat.num && d != nullptr; ++k, d = d->next) {
      if (d->linSP != nullptr) lines[numLines++] = d->linSP;
    }
    auto* n = static_cast<NSbndfCrDND*>(nd.first);
    for (int k = 0; k < nd.num && n != nullptr; ++k, n = n->next) lines[numLines++] = n->linSP;
    return true;
  };
  auto finish = [&](int st, int step) {
    if (st < 0 && snap) BdgSnpVal("error line", "%d", step);
    if (lines != nullptr) {
      FreeRecords(numLines, lines);
      BmFreeVseg(lines);
    } else {
      // Not gathered yet: the lists still hold every line.
      auto* d = static_cast<NSbndfCrDLinDat*>(dat.first);
      for (int k = 0; k < dat.num && d != nullptr; ++k, d = d->next) {
        if (d->linSP != nullptr) FreeRecords(1, &d->linSP);
      }
      auto* q = static_cast<NSbndfCrDND*>(nd.first);
      for (int k = 0; k < nd.num && q != nullptr; ++k, q = q->next) FreeRecords(1, &q->linSP);
    }
    freeBlocks();
    NSbndCrDFrDtL(&dat);
    NSbndCrDFrNDt(&nd);
    if (snap) BdgSnpVal("rtnP", "%d", st);
    *statusP = st;
    return st < 0 ? BdgFail(st) : st;
  };
  if (tbl == nullptr || kuk == nullptr || trc == nullptr) return finish(-1, 3);
  int st = 0;
  NSbndCrDMkLDt(ctx, tbl, pntTrc, kuk, trc, &dat, &nd, &st);
  if (st != 0) return finish(-1, 4);
  for (int pass = 0; pass < 2; ++pass) {
    NSbndCrDGtNTB(ctx, tbl, kuk, &numBlk, &doneA, &blkA, &st);
    if (st != 0) return finish(-1, 5);
    if (numBlk == 0) break;
    NSbndCrDCvLn1(ctx, pass, cal, tool, tbl, kuk, numBlk, doneA, blkA, &dat, &st);
    freeBlocks();
    if (st != 0) return finish(-1, 5);
  }
  NSbndCrDGtNTB(ctx, tbl, kuk, &numBlk, &doneA, &blkA, &st);
  if (st != 0) return finish(-1, 6);
  if (numBlk > 0) {
    NSbndCrDCvLn2(ctx, cal, tarShp, tool, tbl, kuk, numBlk, doneA, blkA, &dat, &st);
    if (st != 0) return finish(-1, 6);
  }
  freeBlocks();
  NSbndCrDDtoND(ctx, &dat, &nd, &st);
  if (st != 0) return finish(-1, 7);
  NSbndCrDCvLn3(ctx, cal, tarShp, tool, &nd, &st);
  if (st != 0) return finish(-1, 8);
  if (!gather()) return finish(-1, 9);
  bool live = false;
  auto* n = static_cast<NSbndfCrDND*>(nd.first);
  for (int k = 0; k < nd.num && n != nullptr; ++k, n = n->next) live |= n->done == 0;
  if (!live) return finish(1, 9);
  NSbndCrRMain(ctx, cal, tool, tarShp, &nd, resultP, &st);
  if (st < 0) {
    *resultP = nullptr;
    return finish(-1, 9);
  }
  if (st == 1) return finish(1, 9);
  if (snap && *resultP != nullptr) SnapResult(*resultP);
  return finish(0, 10);
}
