// Sorts of the CL ordering: the CL info list of an area by offset level, and
// the CL table of one side into machining order.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// Orders of the CL table; every sort is stable, so equal entries keep their
// order and runs are reproducible.
bool kvnSCTSub02(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) {  // group, level up
  if (a.grpNo != b.grpNo) return a.grpNo < b.grpNo;
  return a.lvl < b.lvl;
}
bool kvnSCTSub03(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) {  // level up, group
  if (a.lvl != b.lvl) return a.lvl < b.lvl;
  return a.grpNo < b.grpNo;
}
bool kvnSCTSub04(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) {  // group, level down
  if (a.grpNo != b.grpNo) return a.grpNo < b.grpNo;
  return a.lvl > b.lvl;
}
bool kvnSCTSub05(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) {  // level down, group
  if (a.lvl != b.lvl) return a.lvl > b.lvl;
  return a.grpNo < b.grpNo;
}
bool kvnSCTSub06(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) {  // key (No) down, group
  if (a.No != b.No) return a.No > b.No;
  return a.grpNo < b.grpNo;
}

template <class Less>
void kvnSrtStb(NSkvnfCLTbl* a, int n, Less less) {
  if (n > 1) std::stable_sort(a, a + n, less);
}

// Level sort of the entries: level ascending, CL number ascending, equal ones
// in list order. 0; -1 no list; -2 no memory; -3 an entry below level 1 (the
// list is then left as it was).
int kvnSOLSub00(NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_kvnSOLSub00, "kvnSOLSub00");
  if (clInf == nullptr) return -1;
  const int n = clInf->numCL;
  for (int i = 0; i < n; ++i) {
    if (clInf->clInfA[i].Lvl < 1) return -3;
  }
  if (n == 0) return 0;
  auto* nw = static_cast<NSkvnfCLInf*>(
      BmAllocAry(BDG_ID_kvnSOLSub00, std::max(clInf->maxCL, n), sizeof(NSkvnfCLInf)));
  if (nw == nullptr) return -2;
  for (int i = 0; i < n; ++i) {
    clInf->clInfA[i].mark = 0;
    nw[i] = clInf->clInfA[i];
  }
  std::stable_sort(nw, nw + n, [](const NSkvnfCLInf& a, const NSkvnfCLInf& b) {
    if (a.Lvl != b.Lvl) return a.Lvl < b.Lvl;
    return a.No < b.No;
  });
  BmFreeArea(clInf->clInfA);
  clInf->clInfA = nw;
  return 0;
}

// Position in the CL info list of the CL with this id, -1 when none.
int kvnSrtFndId(const NSkvnfCLInfHed* clInf, int id) {
  for (int i = 0; i < clInf->numCL; ++i) {
    if (clInf->clInfA[i].Id == id) return i;
  }
  return -1;
}

bool kvnSrtHasPrn(const NSkvnfCLInf& c) { return c.parentP != nullptr && c.parentP[0] > 0; }

// Sort key of a base-side entry below level 1: the CL number field of the
// last CL of the parent group of the entry's group (CL with a parent list),
// or of the CL named by preId (others); -1 when there is none.
int kvnSrtBasKey(const NSkvnfCLInfHed* clInf, int grpNum, const NSkvnfBasGrp* grpA,
                 const NSkvnfCLTbl& e) {
  const NSkvnfCLInf& c = clInf->clInfA[e.clIdx];
  if (kvnSrtHasPrn(c)) {
    const int g = c.basGrpNo;
    if (grpA == nullptr || g < 0 || g >= grpNum) return -1;
    const int p = grpA[g].prntGrpNo;
    if (p < 0 || p >= grpNum || grpA[p].clNum < 1) return -1;
    const int last = grpA[p].clIdxA[grpA[p].clNum - 1];
    return (last >= 0 && last < clInf->numCL) ? clInf->clInfA[last].No : -1;
  }
  const int at = kvnSrtFndId(clInf, c.preId);
  return at < 0 ? -1 : clInf->clInfA[at].No;
}

// Sort key of an assist-side entry: the CL number field of the first CL of
// the list outside clGrp 1 that names the entry's CL as a parent; -1 none.
int kvnSrtAstKey(const NSkvnfCLInfHed* clInf, const NSkvnfCLTbl& e) {
  const int id = clInf->clInfA[e.clIdx].Id;
  for (int i = 0; i < clInf->numCL; ++i) {
    const NSkvnfCLInf& c = clInf->clInfA[i];
    if (c.clGrp == 1) continue;
    bool hit = c.preId == id;
    if (!hit && c.parentP != nullptr) {
      for (int k = 1; k <= c.parentP[0] && !hit; ++k) hit = c.parentP[k] == id;
    }
    if (hit) return c.No;
  }
  return -1;
}

// Two-way order of one side: runs of equal level, each sorted by its key
// (descending) and numbered in turn; the CL number fields of the side's CL
// are overwritten with their positions so that the next run keys on them.
int kvnSCTSubRun(NSkvnfCLInfHed* clInf, bool base, int grpNum, NSkvnfBasGrp* grpA, int n,
                 NSkvnfCLTbl* tbl, NSkvnfCLTbl* wrk) {
  kvnSrtStb(tbl, n, base ? kvnSCTSub03 : kvnSCTSub05);
  int pos = 0;
  while (pos < n) {
    int end = pos;
    while (end < n && tbl[end].lvl == tbl[pos].lvl) ++end;
    for (int i = pos; i < end; ++i) {
      wrk[i] = tbl[i];
      if (base) {
        wrk[i].No = tbl[i].lvl <= 1 ? 0 : kvnSrtBasKey(clInf, grpNum, grpA, tbl[i]);
      } else {
        wrk[i].No = kvnSrtAstKey(clInf, tbl[i]);
      }
    }
    kvnSrtStb(wrk + pos, end - pos, kvnSCTSub06);
    for (int i = pos; i < end; ++i) {
      wrk[i].No = i;
      clInf->clInfA[wrk[i].clIdx].No = i;
    }
    pos = end;
  }
  std::memcpy(tbl, wrk, sizeof(NSkvnfCLTbl) * static_cast<std::size_t>(n));
  return 0;
}

int kvnSCTSub00(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int n, NSkvnfCLTbl* tbl,
                NSkvnfCLTbl* wrk) {
  BDG_TRACE(BDG_ID_kvnSCTSub00, "kvnSCTSub00");
  return kvnSCTSubRun(clInf, true, grpNum, grpA, n, tbl, wrk);
}

int kvnSCTSub01(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int n, NSkvnfCLTbl* tbl,
                NSkvnfCLTbl* wrk) {
  BDG_TRACE(BDG_ID_kvnSCTSub01, "kvnSCTSub01");
  return kvnSCTSubRun(clInf, false, grpNum, grpA, n, tbl, wrk);
}

}  // namespace

int NSkvnSrtOfLvl(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf) {
  BDG_TRACE(BDG_ID_NSkvnSrtOfLvl, "NSkvnSrtOfLvl");
  if (clPth == nullptr || clInf == nullptr || clInf->numCL < 0 ||
      (clInf->numCL > 0 && clInf->clInfA == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnSrtOfLvl");
    return BdgFail(-1);
  }
  // Checked before anything moves, so a refused list is left whole.
  for (int i = 0; i < clInf->numCL; ++i) {
    if (clInf->clInfA[i].clPtrSP == nullptr) {
      std::printf("\n[%s ERROR] clPtrSP is NULL\n", "NSkvnSrtOfLvl");
      return BdgFail(-4);
    }
  }
  const int st = kvnSOLSub00(clInf);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", "NSkvnSrtOfLvl", "kvnSOLSub00", st);
    return BdgFail(-4);
  }
  const int n = clInf->numCL;
  clPth->eltPPtsSP = n > 0 ? clInf->clInfA[0].clPtrSP : nullptr;
  for (int i = 0; i < n; ++i) {
    clInf->clInfA[i].clPtrSP->nextSP = i + 1 < n ? clInf->clInfA[i + 1].clPtrSP : nullptr;
  }
  return 0;
}

int NSkvnSrtCLTbl(NSkvnfCLInfHed* clInf, int tblType, int grpNum, NSkvnfBasGrp* grpA, int tblNum,
                  NSkvnfCLTbl* tblA) {
  BDG_TRACE(BDG_ID_NSkvnSrtCLTbl, "NSkvnSrtCLTbl");
  if (clInf == nullptr || tblNum < 0 || (tblNum > 0 && tblA == nullptr)) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnSrtCLTbl");
    return BdgFail(-1);
  }
  for (int i = 0; i < tblNum; ++i) {
    if (tblA[i].clIdx < 0 || tblA[i].clIdx >= clInf->numCL) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnSrtCLTbl");
      return BdgFail(-1);
    }
  }
  const bool base = tblType != 2;
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const int arrange = s != nullptr ? s->clArrange : 1;
  const int way = s != nullptr ? s->cutWay : 1;
  // EX1WAY on an area offset on both sides orders like 1WAY.
  const bool ex1Both = way == 3 && NSkvnxOfstSideFlg == 2;
  if (arrange == 1) {
    kvnSrtStb(tblA, tblNum, base ? kvnSCTSub02 : kvnSCTSub04);
  } else if (way == 1 || ex1Both) {
    kvnSrtStb(tblA, tblNum, base ? kvnSCTSub03 : kvnSCTSub05);
  } else if (tblNum > 0) {
    auto* wrk =
        static_cast<NSkvnfCLTbl*>(BmAllocAry(BDG_ID_NSkvnSrtCLTbl, tblNum, sizeof(NSkvnfCLTbl)));
    if (wrk == nullptr) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Memory Alloc\n", "NSkvnSrtCLTbl");
      return BdgFail(-3);
    }
    const int st = base ? kvnSCTSub00(clInf, grpNum, grpA, tblNum, tblA, wrk)
                        : kvnSCTSub01(clInf, grpNum, grpA, tblNum, tblA, wrk);
    BmFreeArea(wrk);
    if (st < 0) {
      std::printf("\n[%s ERROR] on %s status=%d\n", "NSkvnSrtCLTbl",
                  base ? "kvnSCTSub00" : "kvnSCTSub01", st);
      return BdgFail(base ? -2 : -4);
    }
  }
  for (int i = 0; i < tblNum; ++i) tblA[i].No = i;
  return 0;
}
