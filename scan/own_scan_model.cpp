// The posture step's own scan model: the meshes of the target shape, then
// per direction and per block of at most 50 cut planes the region polylines,
// filed in path type 2 of a polyline store of its own, and the scan lines
// of both directions; and its release. Inside a run the store is already
// started, so the build stops at its first step without touching it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "run/nskvn_run.h"
#include "scan/dbg_path_internal.h"
#include "scan/nsscn.h"
#include "scan/posture_internal.h"
#include "store/nsplb.h"

namespace {

constexpr int kBlock = 50;

int failStore(int status, const char* what, int storeSts) {
  std::printf("\n### NScmnCreSPly ERROR(%d): %s, status = %d\n", status, what, storeSts);
  return BdgFail(status);
}

int failMem(const char* name, int status, const char* cause) {
  return BdgFailLine(name, status, cause);
}

// The block's region polylines into the store, written to the debug path
// file first when one is registered.
int fileBlock(const int* range, NSscnfRgPlTbl* tbl, NScmnfDbgPth* dbg) {
  for (int p = range[0]; p <= range[1]; ++p) {
    NSscnfRgPlTbl& e = tbl[p];
    if (dbg != nullptr) (void)NScmnDbgPthPutSPlyL(dbg, e.numPly, e.plyA);
    for (std::int32_t k = 0; k < e.numPly; ++k) {
      NSscnfScnPlyL& pl = e.plyA[k];
      if (pl.NPNT < 1 || pl.PNTP == nullptr) continue;
      const int st = NSplbIofPlPtA(2, 1, 1, &pl);
      if (st != 0) return failStore(-9, "NSplbIofPlPtA", st);
    }
  }
  return 0;
}

// Releases the polylines held by table entries lo .. hi (not yet taken over
// by a scan set).
void dropTable(NSscnfRgPlTbl* tbl, int lo, int hi) {
  for (int p = lo; p <= hi; ++p) {
    NSscnfRgPlTbl& e = tbl[p];
    for (std::int32_t k = 0; k < e.numPly && e.plyA != nullptr; ++k) {
      if (e.plyA[k].PNTP != nullptr) BmFreeArea(e.plyA[k].PNTP);
    }
    if (e.plyA != nullptr) BmFreeArea(e.plyA);
    e = NSscnfRgPlTbl{};
  }
}

}  // namespace

int NScmnDelSPly(NSscnfScnSet** pair) {
  BDG_TRACE(BDG_ID_NScmnDelSPly, "NScmnDelSPly");
  for (int d = 0; d < 2; ++d) {
    NSscnfScnSet* s = pair[d];
    if (s == nullptr) continue;
    for (std::int32_t i = 0; i < s->numScnLin && s->scnLinA != nullptr; ++i) {
      NSscnfScnLin& l = s->scnLinA[i];
      for (std::int32_t k = 0; k < l.numPly && l.plyA != nullptr; ++k) {
        if (l.plyA[k].PNTP != nullptr && BmFreeArea(l.plyA[k].PNTP) != 0) {
          return failMem("NScmnDelSPly", -1, "Memory Free");
        }
        l.plyA[k].PNTP = nullptr;
      }
      if (l.plyA != nullptr && BmFreeArea(l.plyA) != 0) return failMem("NScmnDelSPly", -2, "Memory Free");
      l.plyA = nullptr;
      l.numPly = 0;
    }
    if (s->scnLinA != nullptr && BmFreeArea(s->scnLinA) != 0) {
      return failMem("NScmnDelSPly", -3, "Memory Free");
    }
    s->scnLinA = nullptr;
    if (BmFreeArea(s) != 0) return failMem("NScmnDelSPly", -4, "Memory Free");
    pair[d] = nullptr;
  }
  return 0;
}

int NScmnCreSPly(NSscnfScnSet** pair) {
  BDG_TRACE(BDG_ID_NScmnCreSPly, "NScmnCreSPly");
  pair[0] = pair[1] = nullptr;
  int st = NSplbIofInt();
  if (st != 0) return failStore(-1, "NSplbIof Initialize", st);
  int groups[3] = {50, 1, 1};
  st = NSplbIofPlIoI(3, groups);
  if (st != 0) return failStore(-2, "NSplbIof Initialize", st);
  const NScmnfTarShp* ts = NSkvnxPrmSet.tarShpSP;
  if (ts != nullptr && ts->numGrpSrf > 0) {
    if (NScmnCreMesh() < 0) return BdgFail(-3);
    NScmnBatPrg("CRE MESH", 0, 0, 0);
  }
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  const int most = cp != nullptr ? std::max(cp->numCtPlA[0], cp->numCtPlA[1]) : 0;
  auto* tbl = most > 0 ? static_cast<NSscnfRgPlTbl*>(
                             BmCAllocAry(bdg_trc.id(), most, sizeof(NSscnfRgPlTbl)))
                       : nullptr;
  if (tbl == nullptr) return failMem("NScmnCreSPly", -4, "Memory Alloc");
  int found = 0;
  NScmnfDbgPth* dbg = nullptr;
  (void)NScmnDbgPthFind(bdg_trc.id(), &found, &dbg);
  if (found != 1) dbg = nullptr;
  int rc = 0;
  for (int d = 0; d < 2 && rc == 0; ++d) {
    const int n = cp->numCtPlA[d];
    std::memset(tbl, 0, static_cast<std::size_t>(most) * sizeof *tbl);
    int done = 0;
    for (int first = 0; first < n && rc == 0; first += kBlock) {
      const int range[2] = {first, std::min(n, first + kBlock) - 1};
      st = NSplbIofTpIoI(kBlock);
      if (st != 0) {
        rc = failStore(-5, "NSplbIof Initialize", st);
        break;
      }
      NSscnfTRgn rgn{};
      int numPln = 0;
      NSscnfCtPln* plnA = nullptr;
      if (NSscnCreTRgn(d, range, &rgn) != 0) {
        rc = BdgFail(-6);
      } else if (NSscnGetCtPl(d, range, &numPln, &plnA) != 0) {
        rc = BdgFail(-7);
      } else if (NSscnCrRgPlPm(d, range, numPln, plnA, &rgn, tbl) != 0) {
        rc = BdgFail(-8);
      } else {
        rc = fileBlock(range, tbl, dbg);
      }
      if (rc == 0) NScmnBatPrg(d == 0 ? "CRE X_POLY" : "CRE Y_POLY", 0, 0, 0);
      // The block's regions and planes go whatever happened.
      if (NSscnDelTRgn(&rgn) != 0 && rc == 0) rc = BdgFail(-10);
      if (plnA != nullptr && BmFreeArea(plnA) != 0 && rc == 0) {
        rc = failMem("NScmnCreSPly", -11, "Memory Free");
      }
      done += range[1] - range[0] + 1;
      if (rc == 0) NScmnBatPrg("  MARGE", 1, done, n);
      st = NSplbIofTpIoT();
      if (st != 0 && rc == 0) rc = failStore(-12, "NSplbIof Terminate", st);
      st = NSplbIofPlDel(1, 0);
      if (st != 0 && rc == 0) rc = failStore(-13, "NSplbIof Terminate", st);
    }
    if (rc == 0 && NSscnCreScPl(d, tbl, &pair[d]) != 0) rc = BdgFail(-14);
    if (rc != 0) dropTable(tbl, 0, most - 1);
  }
  if (rc != 0) {
    (void)NScmnDelSPly(pair);
    (void)NSplbIofPlDel(2, 0);
    BmFreeArea(tbl);
    return rc;
  }
  if (BmFreeArea(tbl) != 0) return failMem("NScmnCreSPly", -15, "Memory Free");
  return 0;
}
