// Relations between the base root groups and the mixed groups of an area
// offset on both sides.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"

namespace {

// Appends v to the parent list of the CL with number n; a CL without a list
// gets one of its preId and v. 0; -1 no memory or no such CL.
int kvnHRCSub01(NSkvnfCLInfHed* h, int v, int n) {
  BDG_TRACE(BDG_ID_kvnHRCSub01, "kvnHRCSub01");
  const int pos = kvnCOPos(h, n);
  if (pos < 0) return -1;
  NSkvnfCLInf& c = h->clInfA[pos];
  if (kvnCOHasPrn(c)) {
    const int cnt = c.parentP[0] + 1;
    auto* l = static_cast<std::int32_t*>(
        BmReallocAry(c.parentP, cnt + 1, sizeof(std::int32_t)));
    if (l == nullptr) return -1;
    l[0] = cnt;
    l[cnt] = v;
    c.parentP = l;
    return 0;
  }
  auto* l = static_cast<std::int32_t*>(
      BmAllocAry(BDG_ID_kvnHRCSub01, 3, sizeof(std::int32_t)));
  if (l == nullptr) return -1;
  if (c.parentP != nullptr) BmFreeArea(c.parentP);  // an empty list
  l[0] = 2;
  l[1] = c.preId;
  l[2] = v;
  c.parentP = l;
  return 0;
}

// Joins CL s (CL group id k) to the last mixed group of that id, unless a
// mixed root CL already names s. 0 or -1.
int kvnHRCSub00(NSkvnfCLInfHed* h, int num, NSkvnfBasGrp* t, int s, int k) {
  BDG_TRACE(BDG_ID_kvnHRCSub00, "kvnHRCSub00");
  int found = -1;
  for (int g = 0; g < num; ++g) {
    if (t[g].type != NSkvncGrpMixed) continue;
    const int r = kvnCORoot(t[g]);
    if (!kvnCOInCL(h, r)) return -1;
    if (kvnCONames(h->clInfA[r], s)) return 0;
    if (h->clInfA[r].grpId == k) found = r;
  }
  if (found < 0) return 0;
  const int rn = h->clInfA[found].Id;
  if (kvnHRCSub01(h, rn, s) != 0 || kvnHRCSub01(h, s, rn) != 0) return -1;
  return 0;
}

// First group in table order whose root CL names id as its parent, -1 none.
int kvnCOChildGrp(const NSkvnfCLInfHed* h, int num, const NSkvnfBasGrp* t, int id, bool mixedOnly) {
  for (int g = 0; g < num; ++g) {
    if (mixedOnly && t[g].type != NSkvncGrpMixed) continue;
    const int r = kvnCORoot(t[g]);
    if (kvnCOInCL(h, r) && kvnCONames(h->clInfA[r], id)) return g;
  }
  return -1;
}

}  // namespace

int NSkvnHsiRltCL(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA) {
  BDG_TRACE(BDG_ID_NSkvnHsiRltCL, "NSkvnHsiRltCL");
  const char* me = "NSkvnHsiRltCL";
  if (clInf == nullptr || grpA == nullptr) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  for (int g = 0; g < grpNum; ++g) {
    NSkvnfBasGrp& B = grpA[g];
    if (B.type != NSkvncGrpBasRoot || B.chk != 0 || B.efct != 1) continue;
    B.chk = 1;
    const int last = kvnCOLast(B);
    const int st = kvnCOInCL(clInf, last)
                       ? kvnHRCSub00(clInf, grpNum, grpA, clInf->clInfA[last].Id, clInf->clInfA[last].grpId)
                       : -1;
    if (st != 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnMBGSub00 status = %d\n", me, st);
      return -2;
    }
  }
  return 0;
}

int NSkvnMakRltIn(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA) {
  BDG_TRACE(BDG_ID_NSkvnMakRltIn, "NSkvnMakRltIn");
  const char* me = "NSkvnMakRltIn";
  if (clInf == nullptr || grpA == nullptr) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  auto over = [&]() {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] over array  [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -2;
  };
  for (int g = 0; g < grpNum; ++g) grpA[g].chk = 0;
  int lvl3 = 0;
  bool haveMixed = false;
  for (int g = 0; g < grpNum && !haveMixed; ++g) {
    if (grpA[g].type != NSkvncGrpMixed) continue;
    const int r = kvnCORoot(grpA[g]);
    if (!kvnCOInCL(clInf, r)) return over();
    lvl3 = clInf->clInfA[r].Lvl;
    haveMixed = true;
  }
  if (!haveMixed) return 0;
  for (int b = 0; b < grpNum; ++b) {
    NSkvnfBasGrp& B = grpA[b];
    if (B.type != NSkvncGrpBasRoot || B.chk != 0 || B.efct != 1) continue;
    B.chk = 1;
    int last = kvnCOLast(B);
    if (!kvnCOInCL(clInf, last)) return over();
    int d = clInf->clInfA[last].Id;
    int l = clInf->clInfA[last].Lvl;
    bool done = false;
    // Descend the chain of groups below B until a mixed group.
    for (int guard = 0; guard <= grpNum; ++guard) {
      const int c = kvnCOChildGrp(clInf, grpNum, grpA, d, false);
      if (c < 0) {
        done = true;
        break;
      }
      if (grpA[c].type == NSkvncGrpMixed) break;
      last = kvnCOLast(grpA[c]);
      if (!kvnCOInCL(clInf, last)) return over();
      d = clInf->clInfA[last].Id;
      l = clInf->clInfA[last].Lvl;
    }
    if (done) continue;
    const int m = kvnCOChildGrp(clInf, grpNum, grpA, d, true);
    if (m < 0) continue;
    int rc = kvnCORoot(grpA[m]);
    if (!kvnCOInCL(clInf, rc)) return over();
    if (clInf->clInfA[rc].Lvl == lvl3 && clInf->clInfA[rc].Lvl != l) continue;
    // Climb through mixed parents, each of which must wait for B.
    for (int guard = 0; guard <= grpNum; ++guard) {
      const NSkvnfCLInf& c = clInf->clInfA[rc];
      int pg = -1;
      auto mixedGrpOf = [&](int id) {
        const int p = kvnCOPos(clInf, id);
        if (p < 0) return -2;
        const int gg = clInf->clInfA[p].basGrpNo;
        if (gg < 0 || gg >= grpNum) return -2;
        return grpA[gg].type == NSkvncGrpMixed ? gg : -1;
      };
      if (kvnCOHasPrn(c)) {
        for (int k = 1; k <= c.parentP[0] && pg < 0; ++k) {
          const int p = kvnCOPos(clInf, c.parentP[k]);
          if (p < 0) return over();
          if (clInf->clInfA[p].clGrp == 2) continue;
          const int gg = mixedGrpOf(c.parentP[k]);
          if (gg == -2) return over();
          pg = gg;
        }
      } else if (c.preId != 0) {
        pg = mixedGrpOf(c.preId);
        if (pg == -2) return over();
      }
      if (pg < 0) break;
      NSkvnfBasGrp& P = grpA[pg];
      if (P.incA == nullptr) {
        P.incA = static_cast<int*>(
            BmAllocAry(BDG_ID_NSkvnMakRltIn, grpNum, sizeof(int)));
        if (P.incA == nullptr) return -1;
        P.incNum = 0;
      }
      if (P.incNum >= grpNum) return over();
      P.incA[P.incNum++] = b;
      rc = kvnCORoot(P);
      if (!kvnCOInCL(clInf, rc)) return over();
    }
  }
  return 0;
}
