// Machining order of the CL of a non-GUIDE area by groups: grouping, the
// walks of both sides, the CL tables and the final chain of element paths.
#include <algorithm>
#include <cstdio>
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

constexpr const char* kName = "NSkvnEdtSeq";

// Consistency check of the CL info list (the first failing rule decides).
int kvnESBSub09(const NSplbfPthPts* pth, const NSkvnfCLInfHed* h) {
  BDG_TRACE(BDG_ID_kvnESBSub09, "kvnESBSub09");
  if (pth == nullptr || h == nullptr) return -1;
  const int n = h->numCL;
  for (int i = 0; i < n && h->clInfA[i].Lvl <= 1; ++i) {
    if (h->clInfA[i].Lvl == 1 && h->clInfA[i].preId != 0) return -2;
  }
  if (n > 0 && h->clInfA[0].Lvl != 1) return -3;
  for (int i = 1; i < n; ++i) {
    if (h->clInfA[i].Lvl < h->clInfA[i - 1].Lvl) return -4;
    if (h->clInfA[i].Lvl > h->clInfA[i - 1].Lvl + 1) return -5;
  }
  for (int i = 0; i < n; ++i) {
    if (h->clInfA[i].No != i + 1) return -6;
  }
  for (int i = 0; i < n; ++i) {
    const NSkvnfCLInf& c = h->clInfA[i];
    if (c.clType < 0 || c.clType > 7) return -7;
    if (c.clGrp < 0 || c.clGrp > 5) return -8;
    if (c.preId != 0) {
      if (c.preId < 1 || c.preId > n) return -9;
      if (h->clInfA[c.preId - 1].Lvl != c.Lvl - 1) return -10;
    }
    if (kvnCOHasPrn(c)) {
      for (int k = 1; k <= c.parentP[0]; ++k) {
        const int p = c.parentP[k];
        if (p == 0) return -15;
        if (p < 1 || p > n) return -11;
        if (h->clInfA[p - 1].Lvl != c.Lvl - 1) return -12;
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    int kids = 0;
    for (int j = 0; j < n; ++j) kids += kvnCONames(h->clInfA[j], h->clInfA[i].Id) ? 1 : 0;
    if (kids >= 2 && h->clInfA[i].divFlg != 1) return -13;
    if (kids <= 1 && h->clInfA[i].divFlg != 0) return -14;
  }
  return 0;
}

// What every ordering needs of the list: element paths, levels of 1 or
// more, and parents that are CL of the list.
bool kvnESBUsable(const NSkvnfCLInfHed* h) {
  if (h->numCL < 0 || (h->numCL > 0 && h->clInfA == nullptr)) return false;
  for (int i = 0; i < h->numCL; ++i) {
    const NSkvnfCLInf& c = h->clInfA[i];
    if (c.clPtrSP == nullptr || c.clPtrSP->pntsSP == nullptr || c.clPtrSP->numPnt < 2 || c.Lvl < 1) return false;
    if (c.preId != 0 && kvnCOPos(h, c.preId) < 0) return false;
    if (c.parentP != nullptr) {
      for (int k = 1; k <= c.parentP[0]; ++k) {
        if (kvnCOPos(h, c.parentP[k]) < 0) return false;
      }
    }
  }
  return true;
}

// CL table of one side: per group in table order its CL, each as
// {0, position, level, order number of the group}. 0 or -1 (no memory).
int kvnESBSub00(const NSkvnfCLInfHed* h, int num, const NSkvnfBasGrp* t, int key, int* cntP,
                NSkvnfCLTbl** tblP) {
  BDG_TRACE(BDG_ID_kvnESBSub00, "kvnESBSub00");
  int cnt = 0;
  for (int i = 0; i < h->numCL; ++i) cnt += h->clInfA[i].clGrp == key ? 1 : 0;
  auto* tbl = static_cast<NSkvnfCLTbl*>(
      BmAllocAry(BDG_ID_kvnESBSub00, std::max(cnt, 1), sizeof(NSkvnfCLTbl)));
  if (tbl == nullptr) return -1;
  int k = 0;
  for (int g = 0; g < num; ++g) {
    for (int j = 0; j < t[g].clNum && k < cnt; ++j) {
      const int i = t[g].clIdxA[j];
      if (h->clInfA[i].clGrp != key) continue;
      tbl[k++] = NSkvnfCLTbl{0, i, h->clInfA[i].Lvl, t[g].argGrpNo};
    }
  }
  *cntP = k;
  *tblP = tbl;
  return 0;
}

// Nearest leaf of the assist side to p. 0 found; 1 none; -1 search.
int kvnESBSub08(const NSkvnfCLInfHed* h, int na, const NSkvnfBasGrp* ast, const double* p, int* outP) {
  BDG_TRACE(BDG_ID_kvnESBSub08, "kvnESBSub08");
  double bd = 0.0;
  int bg = -1;
  for (int g = 0; g < na; ++g) {
    if (ast[g].leef == 0 || ast[g].clNum < 1) continue;
    double d = 0.0;
    if (kvnCOCLDist(h, kvnCOLast(ast[g]), p, &d) != 0) return -1;
    if (bg < 0 || d < bd) {
      bd = d;
      bg = g;
    }
  }
  if (bg < 0) return 1;
  *outP = bg;
  return 0;
}

// Orders the assist side after base group lastBas (-1: no base side; the
// start is then taken from the end of the first CL of the list).
int kvnESBSub01(NSkvnfCLInfHed* h, int nb, NSkvnfBasGrp* bas, int lastBas, int na, NSkvnfBasGrp* ast,
                int* cntP, NSkvnfCLTbl** tblP) {
  BDG_TRACE(BDG_ID_kvnESBSub01, "kvnESBSub01");
  if (NSkvnUniBasGr(h, na, ast, 2, 1) != 0) return -1;
  for (int g = 0; g < na; ++g) ast[g].chk = 0;
  const double* p = lastBas >= 0 ? kvnCOElt(h, kvnCOLast(bas[lastBas]))->edPntA : h->clInfA[0].clPtrSP->edPntA;
  int st0 = -1;
  if (kvnESBSub08(h, na, ast, p, &st0) != 0) return -2;
  if (lastBas >= 0 && NSkvnRvsAstGr(h, nb, bas, lastBas, st0, na, ast) != 0) return -3;
  if (kvnESBSub00(h, na, ast, 2, cntP, tblP) != 0) return -5;
  if (NSkvnSrtCLTbl(h, 2, na, ast, *cntP, *tblP) != 0) return -4;
  for (int i = 0; i < *cntP; ++i) (*tblP)[i].No = i;
  return 0;
}

// Order of CL table entries by descending No: sorting a table with it
// reverses the order its No values give.
bool kvnESBSub10(const NSkvnfCLTbl& a, const NSkvnfCLTbl& b) { return a.No > b.No; }

// Pick order and the final chain. 0 or -1 (a reversal failed).
int kvnESBSub07(NSplbfPthPts* pth, NSkvnfCLInfHed* h, int nb, NSkvnfCLTbl* bt, int na, NSkvnfCLTbl* at,
                int* grpOut) {
  BDG_TRACE(BDG_ID_kvnESBSub07, "kvnESBSub07");
  for (NSkvnfCLTbl* t : {bt, at}) {
    const int n = t == bt ? nb : na;
    for (int i = 1; i < n; ++i) {
      if (h->clInfA[t[i].clIdx].preId == h->clInfA[t[i - 1].clIdx].Id) t[i].grpNo = -t[i].grpNo;
    }
  }
  const int ord = NSkvnxPrmSet.slvPrmSP != nullptr ? NSkvnxPrmSet.slvPrmSP->pckOrd : 0;
  if (ord == 1) {
    for (int i = 0; i < h->numCL; ++i) {
      if (NSkvnRevDirDt(1, h->clInfA[i].clPtrSP, nullptr) != 0) return -1;
    }
    std::stable_sort(bt, bt + nb, kvnESBSub10);
    std::stable_sort(at, at + na, kvnESBSub10);
  }
  const bool baseFirst = ord == 0;
  NSplbfEltPPts* prev = nullptr;
  int k = 0;
  for (int side = 0; side < 2; ++side) {
    const bool base = (side == 0) == baseFirst;
    NSkvnfCLTbl* t = base ? bt : at;
    const int n = base ? nb : na;
    for (int i = 0; i < n; ++i) {
      NSplbfEltPPts* e = h->clInfA[t[i].clIdx].clPtrSP;
      if (prev == nullptr) {
        pth->eltPPtsSP = e;
      } else {
        prev->nextSP = e;
      }
      prev = e;
      grpOut[k++] = t[i].grpNo;
    }
  }
  if (prev != nullptr) {
    prev->nextSP = nullptr;
  } else {
    pth->eltPPtsSP = nullptr;
  }
  return 0;
}

int kvnESBFail(const char* what, int st, int ret) {
  if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] %s status = %d\n", kName, what, st);
  return ret;
}

}  // namespace

int NSkvnEdtSeq(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, int* grpOut) {
  BDG_TRACE(BDG_ID_NSkvnEdtSeq, "NSkvnEdtSeq");
  if (clPth == nullptr || clInf == nullptr || grpOut == nullptr || !kvnESBUsable(clInf) ||
      (NSkvnxLdmType != 0 && NSkvnxCornerFlg == 0 && kvnESBSub09(clPth, clInf) != 0)) {
    if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kName, NSkvnxCLNo);
    return -1;
  }
  if (clInf->numCL == 0) {
    clPth->eltPPtsSP = nullptr;
    return 0;
  }
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (s == nullptr || s->areTyp != 2) {
    NSkvnxGudLoopNumA[0] = 1;
    NSkvnxGudLoopNumA[1] = 0;
  }
  if (NSkvnxMDFlag == 1) {
    int n1 = 0;
    for (int i = 0; i < clInf->numCL; ++i) n1 += clInf->clInfA[i].Lvl == 1 ? 1 : 0;
    NSkvnxGudLoopNumA[0] = n1;
  }
  if (s != nullptr && s->cutWay == 2) {
    for (int i = 0; i < clInf->numCL; ++i) {
      if (clInf->clInfA[i].Lvl % 2 != 0) continue;
      const int st = NSkvnRevDirDt(1, clInf->clInfA[i].clPtrSP, nullptr);
      if (st != 0) return kvnESBFail("in NSkvnRevDirDt", st, -10);
    }
  }
  int nb = 0, na = 0, nbt = 0, nat = 0;
  NSkvnfBasGrp* bas = nullptr;
  NSkvnfBasGrp* ast = nullptr;
  NSkvnfCLTbl* bt = nullptr;
  NSkvnfCLTbl* at = nullptr;
  int ret = 0;
  int st = NSkvnMakBasGr(clInf, &nb, &bas, &na, &ast);
  if (st != 0) return kvnESBFail("in NSkvnMakBasGr", st, -2);
  const bool both = NSkvnxOfstSideFlg == 2;
  if (nb > 0 && NSkvnxGudLoopNumA[0] > 1 && (st = NSkvnUniNinGr(clInf, nb, bas, 1)) != 0) {
    ret = kvnESBFail("on NSkvnUniNinGr", st, -3);
  } else if (both && na > 0 && NSkvnxGudLoopNumA[1] > 1 && (st = NSkvnUniNinGr(clInf, na, ast, 4)) != 0) {
    ret = kvnESBFail("on NSkvnUniNinGr", st, -3);
  } else if (both && nb > 0 && (st = NSkvnHsiRltCL(clInf, nb, bas)) != 0) {
    ret = kvnESBFail("in NSkvnHsiRltCL", st, -8);
  } else if (both && nb > 0 && (st = NSkvnMakRltIn(clInf, nb, bas)) != 0) {
    ret = kvnESBFail("in NSkvnMakRltIn", st, -9);
  } else if (nb > 0 && (st = NSkvnUniBasGr(clInf, nb, bas, 1, 0)) != 0) {
    ret = kvnESBFail("in NSkvnUniBasGr", st, -4);
  } else if ((st = kvnESBSub00(clInf, nb, bas, 1, &nbt, &bt)) != 0) {
    ret = kvnESBFail("on kvnESBSub00", st, -5);
  } else if ((st = NSkvnSrtCLTbl(clInf, 1, nb, bas, nbt, bt)) != 0) {
    ret = kvnESBFail("in NSkvnSrtCLTbl", st, -11);
  } else if (na > 0 && (st = kvnESBSub01(clInf, nb, bas, nbt > 0 ? clInf->clInfA[bt[nbt - 1].clIdx].basGrpNo : -1,
                                         na, ast, &nat, &at)) != 0) {
    ret = kvnESBFail("on kvnESBSub01", st, -6);
  } else if ((st = kvnESBSub07(clPth, clInf, nbt, bt, nat, at, grpOut)) != 0) {
    ret = kvnESBFail("on kvnESBSub07", st, -7);
  }
  if (bt != nullptr) BmFreeArea(bt);
  if (at != nullptr) BmFreeArea(at);
  kvnCOFreGrp(nb, bas);
  kvnCOFreGrp(na, ast);
  return ret;
}
