// Groups of the CL of an area and their machining walk: making and splitting
// the groups, root group lists, the walk with its joint rules, the choice of
// root groups and the two-way reversal of open CL below a closed one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/clo_common_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

void kvnCOArrOver(const char* name, int chk, int pos, int max) {
  if (NSkvnxDbgMode == 0) {
    std::printf("\n[%s ERROR]  Array Over chkId = %d chkPos=%d aryMax=%d\n", name, chk, pos, max);
  }
}

void kvnCOInpErr(const char* name) {
  if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", name, NSkvnxCLNo);
}

int kvnCOCutWay() {
  return NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->cutWay : 1;
}

// A table of n groups with their new values. 0 or -1 (no memory).
int kvnMBGSub03(int n, NSkvnfBasGrp** out) {
  BDG_TRACE(BDG_ID_kvnMBGSub03, "kvnMBGSub03");
  auto* t = static_cast<NSkvnfBasGrp*>(
      BmAllocAry(BDG_ID_kvnMBGSub03, std::max(n, 1), sizeof(NSkvnfBasGrp)));
  if (t == nullptr) return -1;
  for (int i = 0; i < std::max(n, 1); ++i) NSkvnIniBasGrp(&t[i]);
  *out = t;
  return 0;
}

int* kvnCOInts(int n) {
  return static_cast<int*>(BmAllocAry(BDG_ID_kvnMBGSub00, std::max(n, 1), sizeof(int)));
}

// Makes the groups: each root CL with the chain of CL that continue it until
// the chain divides. 0; -1/-2 no memory.
int kvnMBGSub00(NSkvnfCLInfHed* h, int* numP, NSkvnfBasGrp** tblP) {
  BDG_TRACE(BDG_ID_kvnMBGSub00, "kvnMBGSub00");
  const int n = h->numCL;
  for (int i = 0; i < n; ++i) {
    h->clInfA[i].mark = 0;
    h->clInfA[i].clGrp = 0;
  }
  NSkvnfBasGrp* t = nullptr;
  if (kvnMBGSub03(n, &t) != 0) return -1;
  int* wrk = kvnCOInts(n);
  if (wrk == nullptr) {
    BmFreeArea(t);
    return -2;
  }
  int b = 0;
  for (;;) {
    int root = -1;
    for (int i = 0; i < n && root < 0; ++i) {
      if (h->clInfA[i].mark != 1) root = i;
    }
    if (root < 0) break;
    int cnt = 0;
    wrk[cnt++] = root;
    t[b].grpNo = b;
    h->clInfA[root].basGrpNo = b;
    h->clInfA[root].mark = 1;
    const bool rtClosed = h->clInfA[root].clPtrSP->opnflg == 1;
    int cur = root;
    if (h->clInfA[root].divFlg == 0) {
      for (;;) {
        const int d = h->clInfA[cur].Id;
        int nx = -1;
        for (int i = cur + 1; i < n && nx < 0; ++i) {
          const NSkvnfCLInf& c = h->clInfA[i];
          if (c.mark == 1 || c.preId != d || kvnCOHasPrn(c)) continue;
          if (rtClosed && c.clPtrSP->opnflg == 0) continue;
          nx = i;
        }
        if (nx < 0) break;
        wrk[cnt++] = nx;
        h->clInfA[nx].basGrpNo = b;
        h->clInfA[nx].mark = 1;
        cur = nx;
        if (h->clInfA[nx].divFlg == 1) break;
      }
    }
    t[b].clIdxA = static_cast<int*>(BmAllocAry(BDG_ID_kvnMBGSub00, cnt, sizeof(int)));
    if (t[b].clIdxA == nullptr) {
      BmFreeArea(wrk);
      kvnCOFreGrp(b, t);
      return -1;
    }
    std::memcpy(t[b].clIdxA, wrk, sizeof(int) * static_cast<std::size_t>(cnt));
    t[b].clNum = cnt;
    ++b;
  }
  BmFreeArea(wrk);
  *numP = b;
  *tblP = t;
  return 0;
}

// Classifies the groups: guide-loop roots first, then by the groups of the
// parents of each root CL.
int kvnMBGSub01(NSkvnfCLInfHed* h, int num, NSkvnfBasGrp* t) {
  BDG_TRACE(BDG_ID_kvnMBGSub01, "kvnMBGSub01");
  const int nb = NSkvnxGudLoopNumA[0];
  const int na = NSkvnxOfstSideFlg == 2 ? NSkvnxGudLoopNumA[1] : 0;
  for (int g = 0; g < num; ++g) {
    if (g < nb) {
      t[g].type = NSkvncGrpBasRoot;
      continue;
    }
    if (g < nb + na) {
      t[g].type = NSkvncGrpAstRoot;
      continue;
    }
    const NSkvnfCLInf& r = h->clInfA[kvnCORoot(t[g])];
    bool bas = false, ast = false, oth = false;
    auto look = [&](int id) {
      const int p = kvnCOPos(h, id);
      const int pg = p < 0 ? -1 : h->clInfA[p].basGrpNo;
      const int ty = (pg >= 0 && pg < num) ? t[pg].type : 0;
      if (ty == 1 || ty == 2) {
        bas = true;
      } else if (ty == 4 || ty == 5) {
        ast = true;
      } else {
        oth = true;
      }
    };
    if (kvnCOHasPrn(r)) {
      for (int k = 1; k <= r.parentP[0]; ++k) look(r.parentP[k]);
    } else {
      look(r.preId);
    }
    t[g].type = (bas && !ast && !oth) ? NSkvncGrpBasChild
                : (ast && !bas && !oth) ? NSkvncGrpAstChild
                                        : NSkvncGrpMixed;
  }
  return 0;
}

// Splits the groups into the base and the assist table. 0; -1/-2 no memory.
int kvnMBGSub02(NSkvnfCLInfHed* h, int num, NSkvnfBasGrp* t, int* basNumP, NSkvnfBasGrp** basP,
                int* astNumP, NSkvnfBasGrp** astP) {
  BDG_TRACE(BDG_ID_kvnMBGSub02, "kvnMBGSub02");
  int na = 0;
  for (int g = 0; g < num; ++g) na += (t[g].type == 4 || t[g].type == 5) ? 1 : 0;
  if (na == 0) {
    for (int i = 0; i < h->numCL; ++i) h->clInfA[i].clGrp = 1;
    *basNumP = num;
    *basP = t;
    return 0;
  }
  NSkvnfBasGrp* b = nullptr;
  NSkvnfBasGrp* a = nullptr;
  if (kvnMBGSub03(num - na, &b) != 0) return -1;
  if (kvnMBGSub03(na, &a) != 0) {
    BmFreeArea(b);
    return -2;
  }
  int ib = 0, ia = 0;
  for (int g = 0; g < num; ++g) {
    const bool ast = t[g].type == 4 || t[g].type == 5;
    NSkvnfBasGrp& d = ast ? a[ia] : b[ib];
    const int no = ast ? ia++ : ib++;
    d.grpNo = no;
    d.type = t[g].type;
    d.clNum = t[g].clNum;
    d.clIdxA = t[g].clIdxA;  // the list moves to the new table
    t[g].clIdxA = nullptr;
    t[g].clNum = 0;
    for (int k = 0; k < d.clNum; ++k) {
      h->clInfA[d.clIdxA[k]].clGrp = ast ? 2 : 1;
      h->clInfA[d.clIdxA[k]].basGrpNo = no;
    }
  }
  *basNumP = ib;
  *basP = b;
  *astNumP = ia;
  *astP = a;
  return 0;
}

// Root CL of group g, or -1 when g or its root lies outside.
int kvnCOGrpRoot(const NSkvnfCLInfHed* h, int num, const NSkvnfBasGrp* t, int g) {
  if (g < 0 || g >= num) return -1;
  const int r = kvnCORoot(t[g]);
  return kvnCOInCL(h, r) ? r : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers of the ordering
// ---------------------------------------------------------------------------
int kvnCOCLDist(const NSkvnfCLInfHed* h, int i, const double* p, double* dist) {
  const NSplbfEltPPts* e = kvnCOElt(h, i);
  double nr[3], prm = 0.0;
  int cnt = -1, same = 0;
  if (e == nullptr ||
      NSkvnGetNerPt(p, 3, nullptr, e->pntsSP, nullptr, e->numPnt, nr, &cnt, &prm, 0.0, &same, dist) != 0 ||
      cnt < 0) {
    return -1;
  }
  return 0;
}

int kvnCOCLSt(NSkvnfCLInfHed* h, int i, double* p) {
  NSplbfEltPPts* e = h->clInfA[i].clPtrSP;
  if (e == nullptr) return -1;
  if (e->opnflg == 0) return 0;
  double nr[3], prm = 0.0, dist = 0.0;
  int cnt = -1, same = 0;
  if (NSkvnGetNerPt(p, 3, nullptr, e->pntsSP, nullptr, e->numPnt, nr, &cnt, &prm, 0.0, &same, &dist) != 0 ||
      cnt < 0) {
    return -1;
  }
  if (same == 2) ++cnt;
  const double d = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  if (NSkvnSrtCLPnt(e, nr, cnt, d) != 0) return -2;
  std::memcpy(p, e->edPntA, sizeof(double) * 3);
  return 0;
}

int kvnCOGrpSt(NSkvnfCLInfHed* h, NSkvnfBasGrp* grpA, int g, int l, bool openRootSkips) {
  const NSkvnfBasGrp& G = grpA[g];
  if (G.clNum < 1) return 0;
  if (openRootSkips && !kvnCOClosed(h, kvnCORoot(G))) return 0;
  double p[3];
  int from = 0;
  if (l >= 0) {
    std::memcpy(p, kvnCOElt(h, kvnCOLast(grpA[l]))->edPntA, sizeof p);
  } else {
    std::memcpy(p, kvnCOElt(h, kvnCORoot(G))->edPntA, sizeof p);
    from = 1;
  }
  for (int k = from; k < G.clNum; ++k) {
    const int st = kvnCOCLSt(h, G.clIdxA[k], p);
    if (st != 0) return st;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Groups
// ---------------------------------------------------------------------------
void kvnCOFreGrp(int n, NSkvnfBasGrp* tbl) {
  if (tbl == nullptr) return;
  for (int g = 0; g < n; ++g) {
    if (tbl[g].clIdxA != nullptr) BmFreeArea(tbl[g].clIdxA);
    if (tbl[g].rootA != nullptr) BmFreeArea(tbl[g].rootA);
    if (tbl[g].incA != nullptr) BmFreeArea(tbl[g].incA);
  }
  BmFreeArea(tbl);
}

int NSkvnMakBasGr(NSkvnfCLInfHed* clInf, int* basNumP, NSkvnfBasGrp** basTblP, int* astNumP,
                  NSkvnfBasGrp** astTblP) {
  BDG_TRACE(BDG_ID_NSkvnMakBasGr, "NSkvnMakBasGr");
  const char* me = "NSkvnMakBasGr";
  if (clInf == nullptr || basNumP == nullptr || basTblP == nullptr || astNumP == nullptr ||
      astTblP == nullptr || *basNumP != 0 || *basTblP != nullptr || *astNumP != 0 || *astTblP != nullptr) {
    kvnCOInpErr(me);
    return -1;
  }
  for (int i = 0; i < clInf->numCL; ++i) {
    if (clInf->clInfA[i].clPtrSP == nullptr) {
      kvnCOInpErr(me);
      return -1;
    }
  }
  int num = 0;
  NSkvnfBasGrp* t = nullptr;
  int st = kvnMBGSub00(clInf, &num, &t);
  if (st != 0) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnMBGSub00 status = %d\n", me, st);
    return -2;
  }
  kvnMBGSub01(clInf, num, t);
  st = kvnMBGSub02(clInf, num, t, basNumP, basTblP, astNumP, astTblP);
  if (st != 0) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnMBGSub02 status = %d\n", me, st);
    kvnCOFreGrp(num, t);
    return -4;
  }
  if (*basTblP != t) kvnCOFreGrp(num, t);
  if (bdg_trc.snapping()) {
    NSkvnDspBasGr(*basNumP, *basTblP);
    NSkvnDspBasGr(*astNumP, *astTblP);
  }
  return 0;
}

int NSkvnUniNinGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int side) {
  BDG_TRACE(BDG_ID_NSkvnUniNinGr, "NSkvnUniNinGr");
  const char* me = "NSkvnUniNinGr";
  if (clInf == nullptr || grpA == nullptr) {
    kvnCOInpErr(me);
    return -1;
  }
  const int grpSide = side == 1 ? 1 : 2;
  for (int g = 0; g < grpNum; ++g) {
    NSkvnfBasGrp& G = grpA[g];
    if (G.rootA == nullptr) {
      G.rootA = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnUniNinGr, grpNum, sizeof(int)));
      if (G.rootA == nullptr) {
        if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Memory Alloc status = %d\n", me, 0);
        return -2;
      }
    }
    G.rootNum = 0;
    const int r = kvnCORoot(G);
    if (!kvnCOInCL(clInf, r)) {
      kvnCOArrOver(me, 5, r, clInf->numCL);
      return -3;
    }
    const NSkvnfCLInf& c = clInf->clInfA[r];
    if (c.Lvl == 1) {
      G.rootA[G.rootNum++] = g;
      continue;
    }
    if (kvnCOHasPrn(c)) {
      for (int k = 1; k <= c.parentP[0]; ++k) {
        const int p = c.parentP[k];
        if (p < 1 || p > clInf->numCL) {
          kvnCOArrOver(me, 2, p, clInf->numCL);
          return -3;
        }
        const int pos = kvnCOPos(clInf, p);
        if (pos < 0) {
          kvnCOArrOver(me, 2, p, clInf->numCL);
          return -3;
        }
        const NSkvnfCLInf& pc = clInf->clInfA[pos];
        if (pc.clGrp != grpSide) continue;
        const int pg = pc.basGrpNo;
        if (pg < 0 || pg >= grpNum) {
          kvnCOArrOver(me, 7, pg, grpNum);
          return -3;
        }
        for (int j = 0; j < grpA[pg].rootNum; ++j) {
          const int v = grpA[pg].rootA[j];
          bool have = false;
          for (int q = 0; q < G.rootNum && !have; ++q) have = G.rootA[q] == v;
          if (have) continue;
          if (G.rootNum + 1 >= grpNum) {
            kvnCOArrOver(me, 4, G.rootNum, grpNum);
            return -3;
          }
          G.rootA[G.rootNum++] = v;
        }
      }
    } else {
      const int p = c.preId;
      if (p < 1 || p > clInf->numCL) {
        kvnCOArrOver(me, 1, p, clInf->numCL);
        return -3;
      }
      const int pos = kvnCOPos(clInf, p);
      const int pg = pos < 0 ? -1 : clInf->clInfA[pos].basGrpNo;
      if (pg < 0 || pg >= grpNum) {
        kvnCOArrOver(me, 6, pg, grpNum);
        return -3;
      }
      for (int j = 0; j < grpA[pg].rootNum; ++j) {
        if (G.rootNum + 1 >= grpNum) {
          kvnCOArrOver(me, 3, G.rootNum, grpNum);
          return -3;
        }
        G.rootA[G.rootNum++] = grpA[pg].rootA[j];
      }
    }
  }
  return 0;
}

int NSkvnCmpPrmVl(const void* a, const void* b) {
  const double ka = static_cast<const NSkvnfGrpCand*>(a)->key;
  const double kb = static_cast<const NSkvnfGrpCand*>(b)->key;
  if (std::fabs(ka - kb) < 1.0e-4) return 0;
  return ka < kb ? -1 : 1;
}

void NSkvnDspBasGr(int grpNum, const NSkvnfBasGrp* grpA) {
  BDG_TRACE(BDG_ID_NSkvnDspBasGr, "NSkvnDspBasGr");
  if (grpA == nullptr) return;
  char pre[64];
  std::snprintf(pre, sizeof pre, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], "NSkvnDspBasGr");
  BdgSnpLinF("%s grpNo  efct  chk  leef  argGrpNo  maxGrpNo  prntGrpNo  type  reInc", pre);
  BdgSnpLinF("%s ---------------------------------------------------------------", pre);
  auto list = [&](const char* label, int n, const int* a) {
    BdgSnpLinF("%s %s = %d", pre, label, n);
    for (int k = 0; k < n && a != nullptr; ++k) BdgSnpLinF("%s   %d", pre, a[k]);
  };
  for (int g = 0; g < grpNum; ++g) {
    const NSkvnfBasGrp& G = grpA[g];
    BdgSnpLinF("%s %5d  %4d  %3d  %4d  %5d  %8d  %9d  %4d  %5d", pre, G.grpNo, G.efct, G.chk, G.leef,
               G.argGrpNo, G.maxGrpNo, G.prntGrpNo, G.type, G.reInc);
    list("clNum", G.clNum, G.clIdxA);
    list("rootNum", G.rootNum, G.rootA);
    list("incNum", G.incNum, G.incA);
  }
}

// ---------------------------------------------------------------------------
// Root groups and two-way open CL
// ---------------------------------------------------------------------------
namespace {

// Nearest root group of type typ to p: entered ones (chk 1) before
// unentered ones; finished ones never. 0; 1 none; -1 search failed.
int kvnANGSub01(NSkvnfCLInfHed* h, int num, NSkvnfBasGrp* t, int typ, const double* p, int* outP) {
  BDG_TRACE(BDG_ID_kvnANGSub01, "kvnANGSub01");
  bool onlyEntered = false;
  double best = 0.0;
  int bestG = -1;
  for (int g = 0; g < num; ++g) {
    if (t[g].type != typ || t[g].chk == 2) continue;
    if (t[g].chk == 1 && !onlyEntered) {
      onlyEntered = true;
      bestG = -1;
    }
    if ((onlyEntered && t[g].chk != 1) || (!onlyEntered && t[g].chk != 0)) continue;
    const int r = kvnCOGrpRoot(h, num, t, g);
    double d = 0.0;
    if (r < 0 || kvnCOCLDist(h, r, p, &d) != 0) return -1;
    if (bestG < 0 || d < best) {
      best = d;
      bestG = g;
    }
  }
  if (bestG < 0) return 1;
  *outP = bestG;
  return 0;
}

// Nearest unentered root group of the blocked candidates. 0; 1 none; -1 a
// candidate outside the table; -2 a root CL outside the list; -3 search.
int kvnANGSub02(NSkvnfCLInfHed* h, int num, NSkvnfBasGrp* t, int candNum, const NSkvnfGrpCand* cand,
                const double* p, int* outP) {
  BDG_TRACE(BDG_ID_kvnANGSub02, "kvnANGSub02");
  double best = 0.0;
  int bestG = -1;
  for (int c = 0; c < candNum; ++c) {
    if (cand[c].key >= 0.0) continue;
    const int g = std::abs(cand[c].grpNo);
    if (g >= num) return -1;
    for (int j = 0; j < t[g].rootNum; ++j) {
      const int rg = t[g].rootA[j];
      if (rg < 0 || rg >= num) return -1;
      if (t[rg].chk != 0) continue;
      const int r = kvnCOGrpRoot(h, num, t, rg);
      if (r < 0) return -2;
      double d = 0.0;
      if (kvnCOCLDist(h, r, p, &d) != 0) return -3;
      if (bestG < 0 || d < best) {
        best = d;
        bestG = rg;
      }
    }
  }
  if (bestG < 0) return 1;
  *outP = bestG;
  return 0;
}

}  // namespace

int NSkvnArgNinGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int tblType, int curGrp,
                  int* keyGrpP, int* lastGrpP, int* cntP, int candNum, const NSkvnfGrpCand* candA) {
  BDG_TRACE(BDG_ID_NSkvnArgNinGr, "NSkvnArgNinGr");
  const char* me = "NSkvnArgNinGr";
  if (clInf == nullptr || grpA == nullptr || grpNum < 1) return -1;
  if (*lastGrpP < 0) {
    if (kvnCOGrpRoot(clInf, grpNum, grpA, 0) < 0) return -1;
    const int st = kvnCOGrpSt(clInf, grpA, 0, -1, false);
    if (st != 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnANGSub03 status = %d\n", me, st);
      return -5;
    }
    grpA[0].argGrpNo = *cntP;
    *cntP += 1;
    grpA[0].chk = 1;
    *lastGrpP = 0;
    *keyGrpP = 0;
    return 0;
  }
  if (*lastGrpP >= grpNum || grpA[*lastGrpP].clNum < 1) return -1;
  double p[3];
  std::memcpy(p, kvnCOElt(clInf, kvnCOLast(grpA[*lastGrpP]))->edPntA, sizeof p);
  if (curGrp < 0) {
    int key = -1;
    const int st = kvnANGSub01(clInf, grpNum, grpA, tblType == 2 ? 4 : 1, p, &key);
    if (st < 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnANGSub01 status = %d\n", me, st);
      return -3;
    }
    if (st == 1) return 1;
    *keyGrpP = key;
    if (grpA[key].chk != 0) return 0;
    const int s3 = kvnCOGrpSt(clInf, grpA, key, *lastGrpP, false);
    if (s3 != 0) {
      if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnANGSub03 status = %d\n", me, s3);
      return -5;
    }
    grpA[key].chk = 1;
    grpA[key].argGrpNo = *cntP;
    *cntP += 1;
    *lastGrpP = key;
    return 0;
  }
  if (candNum < 1 || candA == nullptr) return -1;
  int key = -1;
  const int st = kvnANGSub02(clInf, grpNum, grpA, candNum, candA, p, &key);
  if (st < 0) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnANGSub02 status = %d\n", me, st);
    return -4;
  }
  if (st == 1) return 1;
  *keyGrpP = key;
  *lastGrpP = key;
  return 0;
}

int NSkvn2WyOpnCL(NSkvnfBasGrp* grpA, int grpNum, NSkvnfCLInfHed* clInf, int orgGrp, int revFlg) {
  BDG_TRACE(BDG_ID_NSkvn2WyOpnCL, "NSkvn2WyOpnCL");
  const char* me = "NSkvn2WyOpnCL";
  if (grpA == nullptr || clInf == nullptr || orgGrp < 0 || orgGrp >= grpNum) {
    if (NSkvnxDbgMode == 0) {
      std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
      std::printf(" orgGrpNo=%d grpNum=%d revflg=%d\n", orgGrp, grpNum, revFlg);
    }
    return -1;
  }
  const int oLast = kvnCOLast(grpA[orgGrp]);
  if (!kvnCOInCL(clInf, oLast)) {
    kvnCOArrOver(me, 1, oLast, clInf->numCL);
    return -3;
  }
  // Levels of this parity are reversed: r 1 the parity opposite to the
  // starting CL's level, r 0 the same.
  const int oPar = clInf->clInfA[oLast].Lvl % 2;
  const int revPar = revFlg == 1 ? 1 - oPar : oPar;
  int c = orgGrp;
  for (int guard = 0; guard <= 2 * grpNum + 2; ++guard) {
    if (c < 0 || c >= grpNum) {
      kvnCOArrOver(me, 2, c, grpNum);
      return -3;
    }
    if (grpA[c].clNum < 1) {
      kvnCOArrOver(me, 3, c, grpNum);
      return -3;
    }
    const int k = clInf->clInfA[kvnCOLast(grpA[c])].Id;
    int found = -1;
    for (int g = 0; g < grpNum && found < 0; ++g) {
      if (grpA[g].ex1way == 1) continue;
      const int r = kvnCORoot(grpA[g]);
      if (!kvnCOInCL(clInf, r)) {
        kvnCOArrOver(me, 4, r, clInf->numCL);
        return -3;
      }
      if (clInf->clInfA[r].preId == k && clInf->clInfA[r].clPtrSP->opnflg != 1) found = g;
    }
    if (found < 0) {
      if (c == orgGrp) return 0;
      c = grpA[c].prntGrpNo;
      continue;
    }
    NSkvnfBasGrp& G = grpA[found];
    for (int j = 0; j < G.clNum; ++j) {
      const int i = G.clIdxA[j];
      if (!kvnCOInCL(clInf, i)) {
        kvnCOArrOver(me, 5, i, clInf->numCL);
        return -3;
      }
      if (std::abs(clInf->clInfA[i].Lvl % 2) != revPar) continue;
      const int st = NSkvnRevDirDt(1, clInf->clInfA[i].clPtrSP, nullptr);
      if (st != 0) {
        if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] in NSkvnRevDirDt status = %d\n", me, st);
        return -2;
      }
    }
    G.ex1way = 1;
    G.prntGrpNo = c;
    c = found;
  }
  kvnCOArrOver(me, 2, c, grpNum);
  return -3;
}

// ---------------------------------------------------------------------------
// The walk
// ---------------------------------------------------------------------------
namespace {

struct KvnWalk {
  NSkvnfCLInfHed* h;
  int num;
  NSkvnfBasGrp* t;
  int tblType;
  int noDist;
  NSkvnfGrpCand* cand;
  int cnt;
};

// Group of the CL with this id, or -1.
int kvnCOGrpOfId(const KvnWalk& w, int id) {
  const int p = kvnCOPos(w.h, id);
  if (p < 0) return -1;
  const int g = w.h->clInfA[p].basGrpNo;
  return (g >= 0 && g < w.num) ? g : -1;
}

// Chooses the next group to enter from group k (last group l). 0 chosen
// (*gP), 1 no child to enter, 2 none even by the jump to a root group.
int kvnUBGSub00(KvnWalk& w, int k, int l, int* gP, int* leefP, int* ex1P) {
  BDG_TRACE(BDG_ID_kvnUBGSub00, "kvnUBGSub00");
  *leefP = 1;
  *ex1P = 0;
  const int kLast = kvnCOLast(w.t[k]);
  const int lLast = kvnCOLast(w.t[l]);
  if (!kvnCOInCL(w.h, kLast) || !kvnCOInCL(w.h, lLast)) return -1;
  const int way = kvnCOCutWay();
  const NSplbfEltPPts* le = kvnCOElt(w.h, lLast);
  const double* p = (k == l && way == 1) ? le->stPntA : le->edPntA;
  const int kid = w.h->clInfA[kLast].Id;
  const bool kClosed = kvnCOClosed(w.h, kLast);
  int nc = 0;
  for (int i = 0; i < w.num; ++i) {
    const NSkvnfBasGrp& G = w.t[i];
    if (!(G.chk == 0 || G.argGrpNo >= w.t[k].argGrpNo)) continue;
    const int r = kvnCORoot(G);
    if (!kvnCOInCL(w.h, r) || !kvnCONames(w.h->clInfA[r], kid)) continue;
    *leefP = 0;
    if (G.chk != 0) continue;
    NSkvnfGrpCand c{i, 0.0};
    if (w.noDist == 0) {
      const NSplbfEltPPts* re = kvnCOElt(w.h, r);
      if (re->opnflg != 1) {
        auto sq = [&](const double* q) {
          return (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                 (q[2] - p[2]) * (q[2] - p[2]);
        };
        c.key = sq(re->stPntA);
        if (way == 3 && kClosed) {
          if (G.ex1way == 0) *ex1P = 1;
          if (sq(re->edPntA) < c.key) c.grpNo = -i;
        }
      } else if (kvnCOCLDist(w.h, r, p, &c.key) != 0) {
        return -1;
      }
    }
    w.cand[nc++] = c;
  }
  if (w.noDist == 0 && nc > 1) {
    std::stable_sort(w.cand, w.cand + nc, [](const NSkvnfGrpCand& a, const NSkvnfGrpCand& b) {
      return NSkvnCmpPrmVl(&a, &b) < 0;
    });
  }
  if (nc == 0) return 1;
  int chosen = 0;
  bool have = false;
  int lastFree = -1;
  for (int c = 0; c < nc && !have; ++c) {
    w.cand[c].key = 0.0;
    const NSkvnfBasGrp& G = w.t[std::abs(w.cand[c].grpNo)];
    const NSkvnfCLInf& rc = w.h->clInfA[kvnCORoot(G)];
    if (kvnCOHasPrn(rc)) {
      for (int q = 1; q <= rc.parentP[0]; ++q) {
        const int pp = kvnCOPos(w.h, rc.parentP[q]);
        if (pp < 0 || w.h->clInfA[pp].clGrp != w.tblType) continue;
        const int pg = kvnCOGrpOfId(w, rc.parentP[q]);
        if (pg >= 0 && w.t[pg].chk == 0) w.cand[c].key = NSkvncCandBlocked;
      }
    }
    if (w.cand[c].key < 0.0) continue;
    lastFree = c;
    bool clear = true;
    for (int q = 0; q < G.incNum && clear; ++q) {
      const int ig = G.incA[q];
      if (ig >= 0 && ig < w.num && w.t[ig].chk == 0) clear = false;
    }
    if (clear) {
      chosen = w.cand[c].grpNo;
      have = true;
    }
  }
  if (!have && lastFree >= 0) {
    chosen = w.cand[lastFree].grpNo;
    have = true;
  }
  if (!have) {
    // Joint rule 5: every candidate is blocked.
    int key = -1, lastCopy = l;
    const int st = NSkvnArgNinGr(w.h, w.num, w.t, w.tblType, k, &key, &lastCopy, &w.cnt, nc, w.cand);
    if (st < 0) return -1;
    if (st == 1) return 2;
    w.cnt += 1;
    *gP = key;
    return 0;
  }
  if (way == 3 && *ex1P == 1 && chosen < 0) *ex1P = 2;
  *gP = std::abs(chosen);
  return 0;
}

// Enters the nearest unentered inc group of g. 0 entered (*outP); 1 none;
// -1 search; -2 closed CL start.
int kvnUBGSub02(KvnWalk& w, int g, int* lastP, int* outP) {
  BDG_TRACE(BDG_ID_kvnUBGSub02, "kvnUBGSub02");
  const double* p = kvnCOElt(w.h, kvnCOLast(w.t[*lastP]))->edPntA;
  int best = -1;
  double bd = 0.0;
  for (int q = 0; q < w.t[g].incNum; ++q) {
    const int ig = w.t[g].incA[q];
    if (ig < 0 || ig >= w.num || w.t[ig].chk != 0) continue;
    const int r = kvnCOGrpRoot(w.h, w.num, w.t, ig);
    double d = 0.0;
    if (r < 0 || kvnCOCLDist(w.h, r, p, &d) != 0) return -1;
    if (best < 0 || d < bd) {
      best = ig;
      bd = d;
    }
  }
  if (best < 0) return 1;
  if (kvnCOGrpSt(w.h, w.t, best, *lastP, true) != 0) return -2;
  w.cnt += 1;
  w.t[best].argGrpNo = w.cnt;
  w.t[best].chk = 1;
  *lastP = best;
  *outP = best;
  return 0;
}

int kvnUBGSub03(KvnWalk& w, int g, int l) {
  BDG_TRACE(BDG_ID_kvnUBGSub03, "kvnUBGSub03");
  return kvnCOGrpSt(w.h, w.t, g, l, true);
}

// Among the groups with chk 1 that pass the test, the one with the smallest
// order number; -1 none.
template <class Pred>
int kvnCOMinEntered(const KvnWalk& w, Pred pred) {
  int best = -1;
  for (int g = 0; g < w.num; ++g) {
    if (w.t[g].chk != 1 || !pred(g)) continue;
    if (w.t[g].argGrpNo < w.num && (best < 0 || w.t[g].argGrpNo < w.t[best].argGrpNo)) best = g;
  }
  return best;
}

int kvnUBGWalk(KvnWalk& w) {
  const char* me = "NSkvnUniBasGr";
  const bool both = NSkvnxOfstSideFlg == 2;
  int last = -1, saved = -1, cur = -1;
  // Every step enters or finishes a group, or climbs one level: a walk that
  // runs longer than this bound is going round in a circle.
  const long bound = 8L * (w.num + 1) * (w.num + 1) + 64;
  bool needRoot = true;
  for (long step = 0; step < bound; ++step) {
    if (needRoot) {
      w.cnt += 1;
      int key = -1;
      const int st = NSkvnArgNinGr(w.h, w.num, w.t, w.tblType, -1, &key, &last, &w.cnt, 0, nullptr);
      w.cnt -= 1;
      if (st < 0) {
        if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnUBGSub03 status = %d\n", me, st);
        return -3;
      }
      if (st == 1) return 0;
      cur = key;
      needRoot = false;
    }
    int g = -1, leef = 0, ex1 = 0;
    const int r = kvnUBGSub00(w, cur, last, &g, &leef, &ex1);
    if (r < 0) return -1;
    if (r == 0) {
      if (ex1 != 0) {
        const int st = NSkvn2WyOpnCL(w.t, w.num, w.h, cur, ex1 - 1);
        if (st != 0) {
          if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] in NSkvn2WyOpnCL status = %d\n", me, st);
          return -5;
        }
      }
      if (g < 0 || g >= w.num) {
        kvnCOArrOver(me, 1, g, w.num);
        return -6;
      }
      if (both && w.t[g].incNum > 0) {
        int inc = -1;
        const int st = kvnUBGSub02(w, g, &last, &inc);
        if (st < 0) {
          if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnUBGSub02 status = %d\n", me, st);
          return -2;
        }
        if (st == 0) {
          saved = cur;
          cur = inc;
          continue;
        }
      }
      if (w.h->clInfA[kvnCORoot(w.t[g])].Lvl != 1) w.t[g].prntGrpNo = cur;
      const int s3 = kvnUBGSub03(w, g, last);
      if (s3 != 0) {
        if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnUBGSub03 status = %d\n", me, s3);
        return -3;
      }
      w.t[g].argGrpNo = w.cnt;
      w.t[g].chk = 1;
      last = g;
      cur = g;
      continue;
    }
    const int c = cur;
    if (!both) {
      const int nx = kvnCOMinEntered(w, [&](int i) { return w.t[i].prntGrpNo == c; });
      if (nx >= 0) {
        cur = nx;
        continue;
      }
    }
    if (c < 0 || c >= w.num) {
      kvnCOArrOver(me, 2, c, w.num);
      return -6;
    }
    if (r == 2) {
      w.t[c].maxGrpNo = w.cnt;
      w.cnt += 1;
    } else if (leef == 1) {
      w.t[c].leef = 1;
      w.t[c].maxGrpNo = w.cnt;
      w.cnt += 1;
    } else {
      w.t[c].maxGrpNo = w.cnt;
    }
    w.t[c].chk = 2;
    const int rc = kvnCORoot(w.t[c]);
    if (!kvnCOInCL(w.h, rc)) {
      kvnCOArrOver(me, 3, rc, w.h->numCL);
      return -6;
    }
    if (w.h->clInfA[rc].Lvl == 1) {
      if (saved < 0) {
        needRoot = true;
      } else {
        cur = saved;
        saved = -1;
        w.cnt += 1;
      }
      continue;
    }
    int up = -1;
    const NSkvnfCLInf& root = w.h->clInfA[rc];
    if (!both && kvnCOHasPrn(root)) {
      up = kvnCOMinEntered(w, [&](int i) {
        for (int q = 1; q <= root.parentP[0]; ++q) {
          if (kvnCOGrpOfId(w, root.parentP[q]) == i) return true;
        }
        return false;
      });
    }
    cur = up >= 0 ? up : w.t[c].prntGrpNo;
  }
  kvnCOArrOver(me, 4, cur, w.num);
  return -6;
}

}  // namespace

int NSkvnUniBasGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int tblType, int noDist) {
  BDG_TRACE(BDG_ID_NSkvnUniBasGr, "NSkvnUniBasGr");
  const char* me = "NSkvnUniBasGr";
  if (clInf == nullptr || grpA == nullptr || grpNum < 1) {
    kvnCOInpErr(me);
    return -1;
  }
  for (int g = 0; g < grpNum; ++g) {
    if (kvnCOGrpRoot(clInf, grpNum, grpA, g) < 0) {
      kvnCOArrOver(me, 3, g, grpNum);
      return -6;
    }
  }
  auto* cand = static_cast<NSkvnfGrpCand*>(
      BmAllocAry(BDG_ID_NSkvnUniBasGr, grpNum, sizeof(NSkvnfGrpCand)));
  if (cand == nullptr) {
    kvnCOInpErr(me);
    return -1;
  }
  for (int g = 0; g < grpNum; ++g) grpA[g].chk = 0;
  KvnWalk w{clInf, grpNum, grpA, tblType, noDist, cand, 0};
  const int st = kvnUBGWalk(w);
  BmFreeArea(cand);
  if (bdg_trc.snapping()) NSkvnDspBasGr(grpNum, grpA);
  return st;
}
