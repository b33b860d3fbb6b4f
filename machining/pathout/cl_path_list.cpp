// The CL path list of a divided area: a path header whose element paths are
// the area's CL in the order they were added.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = 79736;  // the list's own trace id

// A new, empty header. 0 or -1 (no memory).
int kvnACLSub00(NSplbfPthPts** hedP) {
  BDG_TRACE(BDG_ID_kvnACLSub00, "kvnACLSub00");
  auto* h = static_cast<NSplbfPthPts*>(BmAllocArea(kUid, sizeof(NSplbfPthPts)));
  if (h == nullptr) return -1;
  std::memset(h, 0, sizeof *h);
  for (int a = 0; a < 3; ++a) {
    h->boxAA[a][0] = 1.0e9;
    h->boxAA[a][1] = -1.0e9;
    h->stPntA[a] = -1.0e9;
    h->edPntA[a] = -1.0e9;
  }
  *hedP = h;
  return 0;
}

// Adds one element after pos (or as the first element). 0 or -1 (no element).
int kvnACLSub01(NSplbfPthPts* h, NSplbfEltPPts* pos, NSplbfEltPPts* cl) {
  BDG_TRACE(BDG_ID_kvnACLSub01, "kvnACLSub01");
  if (cl == nullptr) return -1;
  for (int a = 0; a < 3; ++a) {
    if (cl->boxAA[a][0] < h->boxAA[a][0]) h->boxAA[a][0] = cl->boxAA[a][0];
    if (cl->boxAA[a][1] > h->boxAA[a][1]) h->boxAA[a][1] = cl->boxAA[a][1];
    h->edPntA[a] = cl->edPntA[a];
  }
  h->numEltPPts += 1;
  if (pos != nullptr) {
    pos->nextSP = cl;
  } else {
    h->eltPPtsSP = cl;
    std::memcpy(h->stPntA, cl->stPntA, sizeof h->stPntA);
  }
  return 0;
}

}  // namespace

int NSkvnAddCLLst(NSplbfPthPts** clListSPP, NSplbfEltPPts* addPosSP, NSplbfEltPPts* addCLSP) {
  BDG_TRACE(79736, "NSkvnAddCLLst");
  const bool snap = NSkvnxDbgOff == 0 && bdg_trc.snapping() && NSkvnxDbgFlg == 1;
  char pre[64];
  std::snprintf(pre, sizeof pre, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1],
                "NSkvnAddCLLst");
  if (snap) {
    BdgSnpLinF("%s (*clListSPP) = " BDG_ADR, pre,
               BdgAdr(clListSPP != nullptr ? *clListSPP : nullptr));
    BdgSnpLinF("%s addPosSP = " BDG_ADR ", addCLSP = " BDG_ADR, pre, BdgAdr(addPosSP),
               BdgAdr(addCLSP));
  }
  int st = 0;
  if (clListSPP != nullptr && *clListSPP == nullptr) {
    if (kvnACLSub00(clListSPP) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d", "NSkvnAddCLLst", "kvnACLSub00", -1);
      st = -4;
    }
  } else if (clListSPP == nullptr || kvnACLSub01(*clListSPP, addPosSP, addCLSP) != 0) {
    std::printf("\n[%s ERROR] on %s(): %d", "NSkvnAddCLLst", "kvnACLSub01", -1);
    st = -5;
  }
  if (snap) BdgSnpLinF("%s Return Status = %d", pre, st);
  return st;
}

int kvnCOClFront(NSplbfPthPts* pth, NSkvnfCLInfHed* h, int pos) {
  if (pth == nullptr || h == nullptr || pos < 0 || pos >= h->numCL) return -1;
  if (pos == 0) return 0;
  NSkvnfCLInf* a = h->clInfA;
  const NSkvnfCLInf t = a[0];
  a[0] = a[pos];
  a[pos] = t;
  const int n1 = 1, n2 = pos + 1;
  a[0].No = a[0].Id = n1;
  a[pos].No = a[pos].Id = n2;
  auto swapId = [&](std::int32_t* v) {
    if (*v == n1) {
      *v = n2;
    } else if (*v == n2) {
      *v = n1;
    }
  };
  for (int i = 0; i < h->numCL; ++i) {
    swapId(&a[i].preId);
    if (a[i].parentP != nullptr) {
      for (int k = 1; k <= a[i].parentP[0]; ++k) swapId(&a[i].parentP[k]);
    }
  }
  NSplbfEltPPts* last = nullptr;
  for (int i = 0; i < h->numCL; ++i) {
    NSplbfEltPPts* e = a[i].clPtrSP;
    if (e == nullptr) continue;
    e->typnum = i + 1;
    if (last == nullptr) {
      pth->eltPPtsSP = e;
    } else {
      last->nextSP = e;
    }
    last = e;
  }
  if (last != nullptr) last->nextSP = nullptr;
  return 0;
}
