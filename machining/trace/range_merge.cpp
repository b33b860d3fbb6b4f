// Merge of the clip ranges found for one scan block: sorted along the scan
// line, every clip range that overlaps or continues an earlier one of the
// same source range is folded into it.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "run/nskvn_run.h"

namespace {

int cmpPar(double a, double b) {
  const double d = a - b;
  if (d > -1.0e-7 && d < 1.0e-7) return 0;
  return d < 0.0 ? -1 : 1;
}

void snapRanges(const char* pre, int n, const NSkvnfScnRng* r) {
  for (int i = 0; i < n; ++i) {
    BdgSnpLinF("%s scnRngSP[%3d] = %d: %lf (%lf,%lf,%lf) - %lf (%lf,%lf,%lf)", pre, i,
               r[i].clpStS.no, r[i].clpStS.par, r[i].clpStS.pntS[0], r[i].clpStS.pntS[1],
               r[i].clpStS.pntS[2], r[i].clpEdS.par, r[i].clpEdS.pntS[0], r[i].clpEdS.pntS[1],
               r[i].clpEdS.pntS[2]);
  }
}

// Orders a[0..n) by the clip start's parameter (NSkvnCmpClpPar) exactly as
// trs::StableSort does: its merges over an order of indices (MergeOrder),
// so the comparator meets the same pairs in the same order. When the
// comparator is not traced, the merges compare the starts' parameters read
// once into keys in place of a call per pair; each record then moves once,
// along the cycles of the order found, in place of a copy to a work area
// and back. Small blocks keep their order in arrays on the stack. 0; -1
// when the work area cannot be had, the array then unchanged.
int sortByStart(NSkvnfScnRng* a, int n) {
  if (n < 2) return 0;
  constexpr int kOnStack = 64;
  double keyBuf[kOnStack];
  int ordBuf[2 * kOnStack];
  double* key = keyBuf;
  int* p = ordBuf;
  void* area = nullptr;
  if (n > kOnStack) {
    area = BmAllocAry(BDG_ID_NSkvnMrgScnBD, static_cast<std::int64_t>(n) * 2,
                      static_cast<std::int64_t>(sizeof(double)));
    if (area == nullptr) return -1;
    key = static_cast<double*>(area);
    p = reinterpret_cast<int*>(key + n);
  }
  int* q = p + n;
  for (int i = 0; i < n; ++i) p[i] = i, key[i] = a[i].clpStS.par;
  if (BdgTraceQuiet(BDG_ID_NSkvnCmpClpPar)) {
    p = mch::MergeOrder(p, q, n, [key](int y, int x) { return cmpPar(key[y], key[x]) < 0; });
  } else {
    p = mch::MergeOrder(p, q, n, [a](int y, int x) { return NSkvnCmpClpPar(&a[y], &a[x]) < 0; });
  }
  // p[i] names the record that belongs at i: follow each cycle once.
  alignas(NSkvnfScnRng) unsigned char hold[sizeof(NSkvnfScnRng)];
  for (int i = 0; i < n; ++i) {
    if (p[i] == i) continue;
    std::memcpy(hold, &a[i], sizeof(NSkvnfScnRng));
    int j = i;
    for (;;) {
      const int k = p[j];
      p[j] = j;
      if (k == i) {
        std::memcpy(static_cast<void*>(&a[j]), hold, sizeof(NSkvnfScnRng));
        break;
      }
      std::memcpy(static_cast<void*>(&a[j]), &a[k], sizeof(NSkvnfScnRng));
      j = k;
    }
  }
  if (area != nullptr) BmFreeArea(area);
  return 0;
}

}  // namespace

int NSkvnCmpClpPar(const NSkvnfScnRng* a, const NSkvnfScnRng* b) {
  BDG_TRACE(BDG_ID_NSkvnCmpClpPar, "NSkvnCmpClpPar");
  return cmpPar(a->clpStS.par, b->clpStS.par);
}

int NSkvnCmpBlkPar(const NSkvnfScnRng* a, const NSkvnfScnRng* b) {
  BDG_TRACE(BDG_ID_NSkvnCmpBlkPar, "NSkvnCmpBlkPar");
  if (a->clpStS.scnBlk != b->clpStS.scnBlk) return a->clpStS.scnBlk < b->clpStS.scnBlk ? -1 : 1;
  return cmpPar(a->clpStS.par, b->clpStS.par);
}

int NSkvnMrgScnBD(NSkvnfUnCutRng* scn, int blk, int n, NSkvnfScnRng* rngA, std::int32_t* cntFlgP) {
  BDG_TRACE(BDG_ID_NSkvnMrgScnBD, "NSkvnMrgScnBD");
  static const char me[] = "NSkvnMrgScnBD";
  if (scn == nullptr || rngA == nullptr || cntFlgP == nullptr || n < 0) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  const bool dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (dbg) trs::DbgPre(pre, me);
  if (dbg) {
    BdgSnpLinF("%s scnLinSP = " BDG_ADR, pre, BdgAdr(scn->scnLinSP));
    BdgSnpLinF("%s scnRngSP = " BDG_ADR " (block %d)", pre, BdgAdr(rngA), blk);
    BdgSnpLinF("%s Pre q-sort [ %d Range ]", pre, n);
    snapRanges(pre, n, rngA);
  }
  if (sortByStart(rngA, n) != 0) {
    std::printf("\n[%s ERROR] Memory Alloc\n", me);
    return -2;
  }
  if (dbg) {
    BdgSnpLinF("%s After q-sort", pre);
    snapRanges(pre, n, rngA);
  }
  for (int i = 0; i < n; ++i) cntFlgP[i] = 0;
  const double tol = 0.7 * (NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.01);
  const double tol2 = tol * tol;
  constexpr double kWin = 0.001;
  for (int i = 0; i < n - 1; ++i) {
    if (cntFlgP[i] == 1) continue;
    NSkvnfScnRng& ri = rngA[i];
    double a0 = ri.clpStS.par, a1 = ri.clpEdS.par;
    if (dbg) BdgSnpLinF("%s i-Loop = %d [ cntFlgP = %d ]", pre, i, cntFlgP[i]);
    for (int j = i + 1; j < n; ++j) {
      NSkvnfScnRng& rj = rngA[j];
      if (cntFlgP[j] == 1 || rj.clpStS.no != ri.clpStS.no) continue;
      if (dbg) {
        BdgSnpLinF("%s    j-Loop = %d [ cntFlgP = %d ] -> (areaId: %d, %d)", pre, j, cntFlgP[j],
                   ri.clpStS.no, rj.clpStS.no);
      }
      const double d2 = zqDist2(3, ri.clpEdS.pntS, rj.clpStS.pntS);
      if (d2 < tol2) {
        if (dbg) {
          BdgSnpLinF("%s    ---> (%3d)th Ed = (%3d)th St", pre, i, j);
          BdgSnpLinF("%s         pntDist2 = %lf [ tol = %lf ]", pre, d2, tol);
        }
        cntFlgP[j] = 1;
        ri.clpEdS = rj.clpEdS;
        a1 = rj.clpEdS.par;
        continue;
      }
      const double p = rj.clpStS.par;
      const bool belowStart = p < a0 && p >= a0 - kWin;
      const bool aboveEnd = p > a1 && p <= a1 + kWin;
      if (dbg) {
        BdgSnpLinF("%s areaA       = %lf,%lf", pre, a0, a1);
        BdgSnpLinF("%s check ScnBD = %lf,%lf", pre, p, rj.clpEdS.par);
        BdgSnpLinF("%s pntDist2 / dstTol2 = %lf / %lf", pre, d2, tol2);
      }
      if (p < a0 - kWin || p > a1 + kWin) continue;
      if (aboveEnd && !belowStart && d2 > tol2) continue;
      cntFlgP[j] = 1;
      if (belowStart) {
        ri.clpStS = rj.clpStS;
        a0 = p;
      }
      if (rj.clpEdS.par > a1) {
        ri.clpEdS = rj.clpEdS;
        a1 = rj.clpEdS.par;
      }
    }
  }
  if (dbg) {
    for (int i = 0; i < n; ++i) {
      BdgSnpLinF("\n%s cntFlgP[%2d] = %d", pre, i, cntFlgP[i]);
      if (cntFlgP[i] == 0) snapRanges(pre, 1, &rngA[i]);
    }
  }
  return 0;
}
