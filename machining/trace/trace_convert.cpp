// Conversion of the trace lines of one offset level into CL, the marks of
// traced range ends, and the release of a trace line.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"

namespace {

using namespace trsg;

void freeElt(NSplbfEltPPts* e) {
  if (e == nullptr) return;
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
}

// Drops a trace line whose element path has no length in plan (its tool
// centres within 0.001 of the first in x and y: one point, or a rise
// straight up a wall the scan plane lies in, which cuts nothing the
// neighbouring lines do not): its range ends (and those of its grid
// crossings on the crossing lines) are marked traced, the line leaves its
// list and is freed with the path.
int kvnCTLSub01(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfCLData** trsP, NSplbfEltPPts** eltP) {
  BDG_TRACE(BDG_ID_kvnCTLSub01, "kvnCTLSub01");
  if (trsP == nullptr || *trsP == nullptr) return -1;
  if (eltP == nullptr || *eltP == nullptr || (*eltP)->pntsSP == nullptr || (*eltP)->numPnt < 2) {
    return -2;
  }
  const double* c0 = (*eltP)->pntsSP[0].cpntA;
  for (int i = 1; i < (*eltP)->numPnt; ++i) {
    const double* c1 = (*eltP)->pntsSP[i].cpntA;
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(c0[k] - c1[k]) >= 0.001) return 0;
    }
  }
  const int one[2] = {0, 0};
  for (NSkvnfCLPoint* p = (*trsP)->clPntSP; p != nullptr; p = p->nxtSP) {
    if (p->clptS.type == 1 || p->clptS.type == 2) {
      if (NSkvnSetTrsFg(ucr, p->scnInfS, 1, &p->clptS, one, p->clptS.trcIdx) < 0) return -3;
    }
    if (p->clptS.koshi != 1) continue;
    const int fam = Fam(p->scnInf2S.scnDir);
    const NSkvnfUnCutRng* line = fam < 0 ? nullptr : LineOf(ucr, fam, p->scnInf2S.pthNo);
    if (line == nullptr || line->rngSP == nullptr) continue;
    double best = 1.0e9;
    int bestNo = -1, bestType = 0;
    for (int i = 0; i < line->numRng; ++i) {
      const NSkvnfScnRng& r = line->rngSP[i];
      if (Deleted(r)) continue;
      const double ds = D3(p->clptS.pntS, r.clpStS.pntS);
      if (ds < best) best = ds, bestNo = i, bestType = 1;
      const double de = D3(p->clptS.pntS, r.clpEdS.pntS);
      if (de < best) best = de, bestNo = i, bestType = 2;
    }
    if (bestNo >= 0 && best <= 2.0 * trs::GridTol()) {
      NSkvnfCLPtInf inf = p->clptS;
      inf.no = bestNo;
      inf.type = bestType;
      NSkvnSetTrsFg(ucr, p->scnInf2S, 1, &inf, one, p->clptS.trcIdx);
    }
  }
  NSkvnfCLData* t = *trsP;
  if (t->preSP != nullptr) t->preSP->nxtSP = t->nxtSP;
  if (t->nxtSP != nullptr) t->nxtSP->preSP = t->preSP;
  t->preSP = t->nxtSP = nullptr;
  if (NSkvnFreTrsLn(t) != 0) return -4;
  *trsP = nullptr;
  freeElt(*eltP);
  *eltP = nullptr;
  if (dbg != 0) BdgSnpLinF("%s ##### CL Mabiki:   Same!!", "kvnCTLSub01");
  return 0;
}

}  // namespace

int NSkvnFreTrsLn(NSkvnfCLData* trs) {
  BDG_TRACE(BDG_ID_NSkvnFreTrsLn, "NSkvnFreTrsLn");
  if (trs == nullptr) return -1;
  NSkvnfCLPoint* p = trs->clPntSP;
  while (p != nullptr) {
    NSkvnfCLPoint* n = p->nxtSP;
    BmFreeArea(p);
    p = n;
  }
  BmFreeArea(trs);
  return 0;
}

int NSkvnSetTrsFg(NSkvnfUnCutRegion* ucr, NSkvnfScnInf inf, int num, NSkvnfCLPtInf* infA,
                  const int* rngA, int trcIdx) {
  BDG_TRACE(BDG_ID_NSkvnSetTrsFg, "NSkvnSetTrsFg");
  static const char me[] = "NSkvnSetTrsFg";
  int st = 0;
  const int fam = Fam(inf.scnDir);
  NSkvnfUnCutRng* line = nullptr;
  if (ucr == nullptr || infA == nullptr || num <= 0 || rngA == nullptr) {
    st = -1;
  } else if (fam < 0) {
    st = infA[0].type == 5 ? 2 : -2;
  } else if ((line = LineOf(ucr, fam, inf.pthNo)) == nullptr || line->rngSP == nullptr) {
    st = -1;
  }
  if (st == 0) {
    const int to = rngA[1] < num - 1 ? rngA[1] : num - 1;
    for (int i = rngA[0] < 0 ? 0 : rngA[0]; i <= to && st == 0; ++i) {
      const NSkvnfCLPtInf& pi = infA[i];
      if ((pi.type != 1 && pi.type != 2) || pi.no < 0 || pi.no >= line->numRng) continue;
      NSkvnfCLPtInf& e = pi.type == 1 ? line->rngSP[pi.no].clpStS : line->rngSP[pi.no].clpEdS;
      if (e.trcFlg == 1) {
        st = 1;
      } else {
        e.trcFlg = 1;
        e.trcIdx = trcIdx;
        e.lin = NSkvnxCLNo;
        trsix::Flagged(ucr, fam, static_cast<int>(line - LinesOf(ucr, fam).ary), pi.no, &e);
      }
    }
  }
  if (st < 0 && NSkvnxDbgMode == 0) {
    if (st == -1) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    if (st == -2) std::printf("\n[%s ERROR] Scan Dir not x/y [ CL No. %d ]\n", me, NSkvnxCLNo);
  }
  if (bdg_trc.snapping()) BdgSnpLinF("%s  Return Status: %d", me, st);
  return st;
}

int NSkvnCnvTrsCL(int runMode, NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, int level, int clType,
                  NSkvnfCLInfHed** clInfP, NSkvnfCLData** headP, NSplbfEltPPts** lastEltP) {
  BDG_TRACE(BDG_ID_NSkvnCnvTrsCL, "NSkvnCnvTrsCL");
  static const char me[] = "NSkvnCnvTrsCL";
  if (pth == nullptr || ucr == nullptr || headP == nullptr || lastEltP == nullptr ||
      (runMode == 0 && clInfP == nullptr)) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  const int dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  if (dbg != 0) {
    char pre[64];
    BdgSnpLinF("%s runMode=%d", trs::DbgPre(pre, me), runMode);
  }
  NSkvnfCLData* t = *headP;
  while (t != nullptr) {
    NSkvnfCLData* nxt = t->nxtSP;
    NSplbfEltPPts* elt = nullptr;
    int st = NSkvnPrjLinCL(t, level, clType, &elt);
    if (st != 0) {
      freeElt(elt);
      std::printf("\n[%s ERROR(%d)] on NSkvnPrjLinCL(%d)\n", me, -5, st);
      return -5;
    }
    st = NSkvnMbkCldat(elt);
    if (st != 0) {
      freeElt(elt);
      std::printf("\n[%s ERROR(%d)] on NSkvnMbkCldat(%d)\n", me, -6, st);
      return -6;
    }
    if (elt->numPnt >= 2) {
      const bool head = t == *headP;
      st = kvnCTLSub01(dbg, ucr, &t, &elt);
      if (st != 0) {
        freeElt(elt);
        std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -7, "kvnCTLSub01", st);
        return -7;
      }
      if (t == nullptr) {
        if (head) *headP = nxt;
        t = nxt;
        continue;
      }
    }
    if (runMode == 0) {
      st = NSkvnMkCLInfo(clInfP, level, clType, t, elt);
      if (st != 0) {
        freeElt(elt);
        std::printf("\n[%s ERROR(%d)] on NSkvnMkCLInfo(%d)\n", me, -8, st);
        return -8;
      }
    }
    NSplbfPthPts* list = pth;
    st = NSkvnAddCLLst(&list, *lastEltP, elt);
    if (st != 0) {
      std::printf("\n[%s ERROR(%d)] on NSkvnAddCLLst(%d)\n", me, -9, st);
      return -9;
    }
    *lastEltP = elt;
    t = nxt;
  }
  return 0;
}
