// Reversal of the assist side: the assist groups are renumbered from a leaf
// near the end of the base side up towards their roots, and their closed CL
// start where the CL before them ended.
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

struct KvnRag {
  NSkvnfCLInfHed* h;
  int nb;
  NSkvnfBasGrp* bas;
  int na;
  NSkvnfBasGrp* ast;
  double p[3];  // end of the CL machined last
};

bool kvnRAGIn(const KvnRag& r, int g) { return g >= 0 && g < r.na; }

// Closed CL of assist group g, last to first, start near P. P comes from the
// last CL of base group q (mode 0) or the root CL of assist group q (mode 1).
// 0; -1 q outside the base table or search; -2 q outside or rotation.
int kvnRAGSub02(KvnRag& r, int mode, int g, int q) {
  BDG_TRACE(BDG_ID_kvnRAGSub02, "kvnRAGSub02");
  if (mode == 0) {
    if (q < 0 || q >= r.nb || r.bas[q].clNum < 1) return -1;
    std::memcpy(r.p, kvnCOElt(r.h, kvnCOLast(r.bas[q]))->edPntA, sizeof r.p);
  } else {
    if (!kvnRAGIn(r, q) || r.ast[q].clNum < 1) return -2;
    std::memcpy(r.p, kvnCOElt(r.h, kvnCORoot(r.ast[q]))->edPntA, sizeof r.p);
  }
  if (!kvnRAGIn(r, g)) return -2;
  for (int k = r.ast[g].clNum - 1; k >= 0; --k) {
    const int st = kvnCOCLSt(r.h, r.ast[g].clIdxA[k], r.p);
    if (st != 0) return st;
  }
  return 0;
}

// Distance from P to the last CL of assist group g (strictly nearer wins).
int kvnRAGNear(KvnRag& r, int g, double* bestD, int* bestG) {
  double d = 0.0;
  if (kvnCOCLDist(r.h, kvnCOLast(r.ast[g]), r.p, &d) != 0) return -1;
  if (*bestG < 0 || d < *bestD) {
    *bestD = d;
    *bestG = g;
  }
  return 0;
}

// Nearest unentered leaf in e's order range. 0 found; 1 none; -1 search.
int kvnRAGSub01(KvnRag& r, int e, int* outP) {
  BDG_TRACE(BDG_ID_kvnRAGSub01, "kvnRAGSub01");
  double bd = 0.0;
  int bg = -1;
  for (int g = 0; g < r.na; ++g) {
    const NSkvnfBasGrp& G = r.ast[g];
    if (G.argGrpNo < r.ast[e].argGrpNo || G.argGrpNo > r.ast[e].maxGrpNo || G.leef != 1 || G.chk != 0) continue;
    if (kvnRAGNear(r, g, &bd, &bg) != 0) return -1;
  }
  if (bg < 0) return 1;
  *outP = bg;
  return 0;
}

// Nearest unentered effective leaf. 0 found; 1 none; -1 search.
int kvnRAGSub04(KvnRag& r, int* outP) {
  BDG_TRACE(BDG_ID_kvnRAGSub04, "kvnRAGSub04");
  double bd = 0.0;
  int bg = -1;
  for (int g = 0; g < r.na; ++g) {
    const NSkvnfBasGrp& G = r.ast[g];
    if (G.leef == 0 || G.chk == 1 || G.efct == 0) continue;
    if (kvnRAGNear(r, g, &bd, &bg) != 0) return -1;
  }
  if (bg < 0) return 1;
  *outP = bg;
  return 0;
}

// 0 when an unentered assist group has its root CL under CL id, else 1.
int kvnRAGSub08(KvnRag& r, int id) {
  BDG_TRACE(BDG_ID_kvnRAGSub08, "kvnRAGSub08");
  for (int g = 0; g < r.na; ++g) {
    if (r.ast[g].chk != 0) continue;
    const int rc = kvnCORoot(r.ast[g]);
    if (kvnCOInCL(r.h, rc) && kvnCONames(r.h->clInfA[rc], id)) return 0;
  }
  return 1;
}

// Nearest ready parent group of assist group k. 0 found; 1 none; -1 search.
int kvnRAGSub07(KvnRag& r, int k, int* outP) {
  BDG_TRACE(BDG_ID_kvnRAGSub07, "kvnRAGSub07");
  const int rc = kvnCORoot(r.ast[k]);
  if (!kvnCOInCL(r.h, rc)) return -1;
  const NSkvnfCLInf& c = r.h->clInfA[rc];
  const int np = kvnCOHasPrn(c) ? c.parentP[0] : 1;
  double bd = 0.0;
  int bg = -1;
  for (int q = 0; q < np; ++q) {
    const int id = kvnCOHasPrn(c) ? c.parentP[q + 1] : c.preId;
    if (id == 0) continue;
    const int pos = kvnCOPos(r.h, id);
    if (pos < 0 || r.h->clInfA[pos].clGrp == 1 || kvnRAGSub08(r, id) != 1) continue;
    const int g = r.h->clInfA[pos].basGrpNo;
    if (!kvnRAGIn(r, g) || r.ast[g].chk == 1) continue;
    double d = 0.0;
    if (kvnCOCLDist(r.h, pos, r.p, &d) != 0) return -1;
    if (bg < 0 || d < bd) {
      bd = d;
      bg = g;
    }
  }
  if (bg < 0) return 1;
  *outP = bg;
  return 0;
}

// Climb from s through ready parent groups. 0; -1 search; -3 rotation.
int kvnRAGSub06(KvnRag& r, int s, int* lastP, int* nP) {
  BDG_TRACE(BDG_ID_kvnRAGSub06, "kvnRAGSub06");
  int d = s;
  *lastP = s;
  for (int guard = 0; guard <= 4 * r.na + 4; ++guard) {
    int g = -1;
    const int st = kvnRAGSub07(r, d, &g);
    if (st < 0) return -1;
    if (st == 0) {
      r.ast[g].argGrpNo = *nP;
      r.ast[g].chk = 1;
      r.ast[g].prntGrpNo = d;
      if (kvnRAGSub02(r, 1, g, *lastP) != 0) return -3;
      d = g;
      *lastP = g;
      continue;
    }
    *nP += 1;
    if (d == s) return 0;
    d = r.ast[d].prntGrpNo;
    if (!kvnRAGIn(r, d)) return -1;
  }
  return -1;
}

// One assist guide loop: from the start group up its parents, taking the
// unentered leaves of each range on the way.
int kvnRAGSub00(KvnRag& r, int lastBas, int st0, int n) {
  BDG_TRACE(BDG_ID_kvnRAGSub00, "kvnRAGSub00");
  for (int g = 0; g < r.na; ++g) r.ast[g].chk = 0;
  r.ast[st0].argGrpNo = n;
  r.ast[st0].chk = 1;
  int c = st0;
  if (kvnRAGSub02(r, 0, st0, lastBas) != 0) return -1;
  int e = r.ast[st0].prntGrpNo;
  for (int guard = 0; e != -1; ++guard) {
    if (!kvnRAGIn(r, e) || guard > 4 * r.na + 4) return -2;
    int x = -1;
    const int st = kvnRAGSub01(r, e, &x);
    if (st < 0) return -2;
    if (st == 1) {
      r.ast[e].argGrpNo = n;
      const int rc = kvnCORoot(r.ast[e]);
      if (!kvnCOInCL(r.h, rc)) return -2;
      if (r.h->clInfA[rc].Lvl == 1) break;
      if (kvnRAGSub02(r, 1, e, c) != 0) return -4;
      c = e;
      e = r.ast[e].prntGrpNo;
      continue;
    }
    n += 1;
    r.ast[x].argGrpNo = n;
    r.ast[x].chk = 1;
    if (kvnRAGSub02(r, 1, x, c) != 0) return -3;
    c = x;
    e = x;
  }
  return 0;
}

// Several assist guide loops: numbers from 1, leaf by leaf, each followed
// by the climb through its ready parents.
int kvnRAGSub03(KvnRag& r, int lastBas, int st0) {
  BDG_TRACE(BDG_ID_kvnRAGSub03, "kvnRAGSub03");
  int n = 1;
  r.ast[st0].argGrpNo = 1;
  r.ast[st0].chk = 1;
  if (kvnRAGSub02(r, 0, st0, lastBas) != 0) return -5;
  int s = st0, last = st0;
  for (int round = 0;; ++round) {
    if (round > r.na + 1) return -5;
    if (kvnRAGSub06(r, s, &last, &n) != 0) return round == 0 ? -1 : -4;
    int x = -1;
    const int st = kvnRAGSub04(r, &x);
    if (st < 0) return -2;
    if (st == 1) return 0;
    if (!kvnRAGIn(r, x)) return -5;
    r.ast[x].argGrpNo = n;
    r.ast[x].chk = 1;
    if (kvnRAGSub02(r, 1, x, last) != 0) return -3;
    s = x;
    last = x;
  }
}

}  // namespace

int NSkvnRvsAstGr(NSkvnfCLInfHed* clInf, int basNum, NSkvnfBasGrp* basTbl, int lastBas, int stAst,
                  int astNum, NSkvnfBasGrp* astTbl) {
  BDG_TRACE(BDG_ID_NSkvnRvsAstGr, "NSkvnRvsAstGr");
  const char* me = "NSkvnRvsAstGr";
  if (clInf == nullptr || basTbl == nullptr || astTbl == nullptr || lastBas < 0 || lastBas >= basNum ||
      stAst < 0 || stAst >= astNum || basTbl[lastBas].clNum < 1 || astTbl[stAst].clNum < 1) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  for (int g = 0; g < astNum; ++g) {
    for (int k = 0; k < astTbl[g].clNum; ++k) {
      if (!kvnCOInCL(clInf, astTbl[g].clIdxA[k])) {
        if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
        return -1;
      }
    }
  }
  KvnRag r{clInf, basNum, basTbl, astNum, astTbl, {0, 0, 0}};
  const NSkvnfCLInf& bl = clInf->clInfA[kvnCOLast(basTbl[lastBas])];
  const NSkvnfCLInf& al = clInf->clInfA[kvnCOLast(astTbl[stAst])];
  const int n = basTbl[lastBas].argGrpNo + (bl.preId == al.Id ? 0 : 1);
  if (NSkvnxGudLoopNumA[1] == 1) {
    void* wrk = BmAllocAry(BDG_ID_NSkvnRvsAstGr, astNum, sizeof(NSkvnfCLTbl));
    if (wrk == nullptr) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Memory Alloc\n", me);
      return -4;
    }
    const int st = kvnRAGSub00(r, lastBas, stAst, n);
    BmFreeArea(wrk);
    if (st != 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnRAGSub00 status = %d\n", me, st);
      return -2;
    }
    return 0;
  }
  const int st = kvnRAGSub03(r, lastBas, stAst);
  if (st != 0) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnRAGSub03 status = %d\n", me, st);
    return -3;
  }
  return 0;
}
