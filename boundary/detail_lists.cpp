// The line lists of the detail calculation: line data of the trace lines
// whose ends must still be joined, and the ND list of the lines that go on
// to the connection. Records come zero-filled from the stage's work page
// and are appended at the tail.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"

namespace {

template <typename T>
T* Append(const NSbndfCtx* ctx, NSbndfCrDLst* list) {
  auto* r = static_cast<T*>(BmCAllocVseg(ctx->page, static_cast<std::int32_t>(sizeof(T))));
  if (r == nullptr) return nullptr;
  r->prev = static_cast<T*>(list->last);
  if (list->last != nullptr) static_cast<T*>(list->last)->next = r;
  else list->first = r;
  list->last = r;
  ++list->num;
  return r;
}

template <typename T>
void FreeAll(NSbndfCrDLst* list) {
  auto* r = static_cast<T*>(list->first);
  for (int k = 0; k < list->num && r != nullptr; ++k) {
    T* next = r->next;
    BmFreeVseg(r);
    r = next;
  }
  *list = NSbndfCrDLst{};
}

using bnddtl::Direction;

// An end from its two contact points; dir stays for the caller.
void FillEnd(NSbndfCrDLinEnd* e, const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b, int pno) {
  e->A = a;
  e->B = b;
  std::memcpy(e->C, a.cpntA, sizeof e->C);
  std::memcpy(e->TA, a.tpntA, sizeof e->TA);
  std::memcpy(e->TB, b.tpntA, sizeof e->TB);
  Direction(e->C, e->TA, e->uA);
  Direction(e->C, e->TB, e->uB);
  e->figA = a.figId;
  e->figB = b.figId;
  e->pno = pno;
  // An added end point marks both copies.
  if (a.shapetyp == 5 || b.shapetyp == 5) e->A.shapetyp = e->B.shapetyp = 5;
}

}  // namespace

void NSbndCrDMkLD1(const NSbndfCtx* ctx, NSbndfCrDLst* list, NSbndfTrcLin* line, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkLD1, "NSbndCrDMkLD1");
  const NSbndfTrcPly* ply = line != nullptr ? line->plySP : nullptr;
  if (list == nullptr || ply == nullptr || ply->numPnt < 1) {
    *statusP = BdgFail(-1);
    return;
  }
  auto* d = Append<NSbndfCrDLinDat>(ctx, list);
  if (d == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  const NSplbfPlyLPnt* A = ply->sidFlg == 2 ? ply->rgtA : ply->lftA;
  const NSplbfPlyLPnt* B = ply->sidFlg == 2 ? ply->lftA : ply->rgtA;
  const int n = ply->numPnt;
  const bool pnos = line->num > 0 && line->pntA != nullptr;
  d->linSP = line;
  FillEnd(&d->st, A[0], B[0], pnos ? line->pntA[0] : -1);
  FillEnd(&d->ed, A[n - 1], B[n - 1], pnos ? line->pntA[line->num - 1] : -1);
  // A single point has no direction.
  if (n >= 2) {
    Direction(A[1].cpntA, A[0].cpntA, d->st.dir);
    Direction(A[n - 2].cpntA, A[n - 1].cpntA, d->ed.dir);
  }
  *statusP = 0;
}

void NSbndCrDMkLD2(const NSbndfCtx* ctx, NSbndfCrDLst* list, NSbndfTrcLin* line, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkLD2, "NSbndCrDMkLD2");
  NSbndfCrDND* nd = list != nullptr && line != nullptr ? Append<NSbndfCrDND>(ctx, list) : nullptr;
  if (nd == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  nd->linSP = line;
  *statusP = 0;
}

void NSbndCrDMkLD3(const NSbndfCtx* ctx, NSbndfCrDLst* list, int pno, const NSplbfPlyLPnt* p1,
                   const NSplbfPlyLPnt* p2, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDMkLD3, "NSbndCrDMkLD3");
  auto* d = list != nullptr && p1 != nullptr && p2 != nullptr ? Append<NSbndfCrDLinDat>(ctx, list)
                                                              : nullptr;
  if (d == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  FillEnd(&d->st, *p1, *p2, pno);
  NSbndfCrDLinEnd& e = d->ed;
  std::memcpy(e.C, d->st.C, sizeof e.C);
  std::memcpy(e.TA, d->st.TA, sizeof e.TA);
  std::memcpy(e.TB, d->st.TB, sizeof e.TB);
  std::memcpy(e.uA, d->st.uA, sizeof e.uA);
  std::memcpy(e.uB, d->st.uB, sizeof e.uB);
  e.figA = d->st.figA;
  e.pno = pno;
  *statusP = 0;
}

void NSbndCrDDtoND(const NSbndfCtx* ctx, NSbndfCrDLst* datList, NSbndfCrDLst* ndList,
                   int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDDtoND, "NSbndCrDDtoND");
  if (datList == nullptr || ndList == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  auto* d = static_cast<NSbndfCrDLinDat*>(datList->first);
  for (int k = 0; k < datList->num && d != nullptr; ++k, d = d->next) {
    if (d->linSP == nullptr) continue;
    NSbndCrDMkLD2(ctx, ndList, d->linSP, statusP);
    if (*statusP != 0) return;
  }
  *datList = NSbndfCrDLst{};
  *statusP = 0;
}

void NSbndCrDFrDtL(NSbndfCrDLst* list) {
  BDG_TRACE(BDG_ID_NSbndCrDFrDtL, "NSbndCrDFrDtL");
  if (list != nullptr) FreeAll<NSbndfCrDLinDat>(list);
}

void NSbndCrDFrNDt(NSbndfCrDLst* list) {
  BDG_TRACE(BDG_ID_NSbndCrDFrNDt, "NSbndCrDFrNDt");
  if (list != nullptr) FreeAll<NSbndfCrDND>(list);
}

void NSbndCrDGtBP1(const NSbndfCtx* ctx, const NSbndfHekInf* tbl, const NSbndfKukInf* kuk,
                   int* numP, int** pntP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDGtBP1, "NSbndCrDGtBP1");
  *numP = 0;
  *pntP = nullptr;
  if (tbl == nullptr || kuk == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  // Counted first, then written: the list never outgrows its array.
  auto usable = [&](int no) {
    NSbndfHekPnt* h = nullptr;
    return no >= 0 && NSbndCrTGetPt(tbl, no, &h) == 0 && h->trcflg >= 0;
  };
  auto walk = [&](int* out) {
    int n = 0;
    for (int g = 0; g < kuk->num; ++g) {
      const NSbndfKukaku* b = kuk->blkA[g];
      if (b == nullptr || b->branflg == 0) continue;
      for (const NSbndfKukSide& s : b->sideA) {
        for (int q = 0; q < s.num; ++q) {
          if (!usable(s.pntA[q])) continue;
          if (out != nullptr) out[n] = s.pntA[q];
          ++n;
        }
      }
      for (int no : b->cornerA) {
        if (!usable(no)) continue;
        if (out != nullptr) out[n] = no;
        ++n;
      }
    }
    return n;
  };
  const int n = walk(nullptr);
  *statusP = 0;
  if (n == 0) return;
  auto* pnts = static_cast<int*>(BmAllocVsgAry(ctx->page, n, sizeof(int)));
  if (pnts == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  walk(pnts);
  *numP = n;
  *pntP = pnts;
}

void NSbndCrDGtNTB(const NSbndfCtx* ctx, const NSbndfHekInf* tbl, const NSbndfKukInf* kuk,
                   int* numP, int** doneP, int** blkP, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDGtNTB, "NSbndCrDGtNTB");
  *numP = 0;
  *doneP = *blkP = nullptr;
  if (tbl == nullptr || kuk == nullptr) {
    *statusP = BdgFail(-1);
    return;
  }
  int n = 0;
  for (int g = 0; g < kuk->num; ++g) n += kuk->blkA[g] != nullptr && kuk->blkA[g]->branflg != 0;
  *statusP = 0;
  if (n == 0) return;
  const std::int32_t bytes = BmArySize(n, sizeof(int));
  auto* done = static_cast<int*>(BmCAllocVseg(ctx->page, bytes));
  auto* blk = done != nullptr ? static_cast<int*>(BmAllocVseg(ctx->page, bytes)) : nullptr;
  if (blk == nullptr) {
    if (done != nullptr) BmFreeVseg(done);
    *statusP = BdgFail(-1);
    return;
  }
  int k = 0;
  for (int g = 0; g < kuk->num; ++g) {
    if (kuk->blkA[g] != nullptr && kuk->blkA[g]->branflg != 0) blk[k++] = g;
  }
  *numP = n;
  *doneP = done;
  *blkP = blk;
}
