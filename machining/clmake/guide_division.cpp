// Guide-line division of a NUM area: the leading guide line, the second line
// brought to the same start and direction, the guide sections, and the cut
// positions spread evenly over the sections with their surface normals.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

bool isRing() { return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->areTyp == 2; }

NSkvnfPntsLin* firstLine(NSkvnfUnCutRng* r, int idx) {
  if (r == nullptr || idx < 0 || idx >= r->numLinDat || r->linDatSP == nullptr) return nullptr;
  NSkvnfPntsLin* l = &r->linDatSP[idx];
  return l->pntsSP != nullptr && l->numPnt >= 1 ? l : nullptr;
}

// Path points of a point line (tool centres), for the point searches.
NSplbfPlyLPnt* pathCopy(const NSkvnfPntsLin* l) {
  const std::int64_t bytes = static_cast<std::int64_t>(l->numPnt) * sizeof(NSplbfPlyLPnt);
  if (bytes > INT32_MAX) return nullptr;
  auto* p = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(BDG_ID_NSkvnSrtAstLn, bytes, 1));
  for (int i = 0; p != nullptr && i < l->numPnt; ++i) {
    std::memcpy(p[i].cpntA, l->pntsSP[i], sizeof p[i].cpntA);
  }
  return p;
}

// Once the points of a line move, cached segment lengths no longer match
// them: they go, and are measured again when needed.
void dropLengths(NSkvnfPntsLin* l) {
  if (l->dDatP == nullptr) return;
  BmFreeArea(l->dDatP);
  l->dDatP = nullptr;
}

}  // namespace

int NSkvnJdgBasGL(const NSkvnfPntsLin* bas, const NSkvnfPntsLin* ast, int* divBasFlg,
                  std::int32_t* numOrePntA) {
  BDG_TRACE(BDG_ID_NSkvnJdgBasGL, "NSkvnJdgBasGL");
  if (bas == nullptr || ast == nullptr || divBasFlg == nullptr || numOrePntA == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnJdgBasGL");
    return BdgFail(-1);
  }
  const NSkvnfPntsLin* l[2] = {bas, ast};
  for (int j = 0; j < 2; ++j) {
    numOrePntA[j] = 0;
    for (int i = 0; l[j]->iDatP != nullptr && i < l[j]->numPnt; ++i) {
      numOrePntA[j] += l[j]->iDatP[i] == 1 ? 1 : 0;
    }
  }
  *divBasFlg = numOrePntA[0] < numOrePntA[1] ? 2 : 1;
  return 0;
}

int NSkvnSrtAstLn(NSkvnfUnCutRng* first, NSkvnfUnCutRng* second, int idx1, int idx2) {
  BDG_TRACE(BDG_ID_NSkvnSrtAstLn, "NSkvnSrtAstLn");
  const char* me = "NSkvnSrtAstLn";
  NSkvnfPntsLin* F = firstLine(first, idx1);
  NSkvnfPntsLin* S = firstLine(second, idx2);
  if (F == nullptr || S == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(-1);
  }
  NSplbfPlyLPnt* fp = pathCopy(F);
  NSplbfPlyLPnt* sp = pathCopy(S);
  auto fail = [&](int st) {
    BmFreeArea(fp);
    BmFreeArea(sp);
    std::printf("\n[%s ERROR] BmAllocArea() return NULL [ CL No. %d ]\n", me, NSkvnxCLNo);
    return BdgFail(st);
  };
  if (fp == nullptr || sp == nullptr) return fail(-2);
  const int n = S->numPnt;
  if (isRing() && n >= 3) {
    double q[3], prm = 0.0, d = 0.0;
    int i = -1, f = 0;
    if (NSkvnGetNerPt(F->pntsSP[0], 3, nullptr, sp, nullptr, n, q, &i, &prm, 0.0, &f, &d) != 0 ||
        i < 0) {
      return fail(-2);
    }
    int w = i;
    if (f == 2) {
      w = i + 1;
    } else if (f != 1) {
      auto d2 = [&](int j) {
        const double dx = S->pntsSP[j][0] - F->pntsSP[0][0], dy = S->pntsSP[j][1] - F->pntsSP[0][1];
        return dx * dx + dy * dy;
      };
      w = d2(i) < d2(i + 1) ? i : i + 1;
    }
    if (w == n - 1) w = 0;  // the closing point is the start point
    if (w != 0) {
      // Re-start the ring at w: w .. n-1, 1 .. w-1, then w again.
      const std::int64_t bytes = static_cast<std::int64_t>(n) * (24 + 4);
      auto* buf = static_cast<char*>(BmAllocAry(BDG_ID_NSkvnSrtAstLn, bytes, 1));
      if (buf == nullptr) return fail(-2);
      auto* pts = reinterpret_cast<double(*)[3]>(buf);
      auto* ids = reinterpret_cast<std::int32_t*>(buf + 24 * n);
      int k = 0;
      auto put = [&](int j) {
        std::memcpy(pts[k], S->pntsSP[j], 24);
        ids[k++] = S->iDatP != nullptr ? S->iDatP[j] : 0;
      };
      for (int j = w; j < n; ++j) put(j);
      for (int j = 1; j < w; ++j) put(j);
      put(w);
      for (int j = 0; j < n; ++j) {
        std::memcpy(S->pntsSP[j], pts[j], 24);
        if (S->iDatP != nullptr) S->iDatP[j] = ids[j];
        std::memcpy(sp[j].cpntA, pts[j], 24);
      }
      BmFreeArea(buf);
      dropLengths(S);
    }
  }
  NSplbfEltPPts fe{}, se{};
  fe.numPnt = F->numPnt;
  fe.pntsSP = fp;
  se.numPnt = n;
  se.pntsSP = sp;
  int dir = 0;
  const int st = NSkvnJdgDirCL(&se, &fe, &dir);
  BmFreeArea(fp);
  BmFreeArea(sp);
  if (st < 0) return st;
  if (dir == 1) {
    for (int i = 0; i < n / 2; ++i) {
      const int j = n - 1 - i;
      double t[3];
      std::memcpy(t, S->pntsSP[i], 24);
      std::memcpy(S->pntsSP[i], S->pntsSP[j], 24);
      std::memcpy(S->pntsSP[j], t, 24);
      if (S->iDatP != nullptr) std::swap(S->iDatP[i], S->iDatP[j]);
    }
    dropLengths(S);
  }
  return st;
}

int NSkvnSumCutPS(const NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP, int* maxDivP) {
  BDG_TRACE(BDG_ID_NSkvnSumCutPS, "NSkvnSumCutPS");
  const char* me = "NSkvnSumCutPS";
  if (gud == nullptr || numP == nullptr || cutP == nullptr || maxDivP == nullptr ||
      (gud->numArea > 0 && gud->areaSP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int na = gud->numArea;
  const NSkvnfGudKkn* a = gud->areaSP;
  auto used = [&](int k) { return k >= 0 && k < na && a[k].useFlg != 0; };
  std::int64_t cnt = 0;
  *maxDivP = 0;
  for (int k = 0; k < na; ++k) {
    if (!used(k)) continue;
    cnt += a[k].divNum - (used(k + 1) ? 1 : 0);
    if (a[k].divNum > *maxDivP) *maxDivP = a[k].divNum;
  }
  const bool closeRing = isRing() && na > 0 && !used(na - 1) && cnt > 0;
  if (closeRing) ++cnt;
  *numP = 0;
  *cutP = nullptr;
  if (cnt <= 0) return 0;
  const std::int64_t bytes = cnt * static_cast<std::int64_t>(sizeof(NSkvnfCutPos));
  auto* c = bytes <= INT32_MAX
                ? static_cast<NSkvnfCutPos*>(BmCAllocAry(BDG_ID_NSkvnSumCutPS, bytes, 1))
                : nullptr;
  if (c == nullptr) {
    std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                bytes > INT32_MAX ? -1 : static_cast<int>(bytes));
    return BdgFail(-2);
  }
  const int n = static_cast<int>(cnt);
  int pos = 0;
  for (int k = 0; k < na && pos < n; ++k) {
    if (!used(k)) continue;
    const int hold = a[k].divNum - (used(k + 1) ? 1 : 0);
    for (int i = 0; i < hold && pos < n; ++i) c[pos++].rngID = k;
  }
  if (closeRing && pos < n) c[pos++].rngID = na - 1;
  if (pos < n) {
    std::printf("WARNING:NSkvnSumCutPS %d %d %d", n, pos, n);
    for (; pos < n; ++pos) c[pos].rngID = na - 1;
  }
  for (int i = 0; i < n; ++i) {
    c[i].id = i;
    c[i].fp = -1;
  }
  *numP = n;
  *cutP = c;
  return 0;
}

namespace {

// Writes count divided points into positions p.. as their start points
// (mode 1) or end points (mode 2).
int kvnDGASub00(NSkvnfCutPos* cut, int p, int mode, bool lastOfRun, int crvID, int divNum,
                const NSkvnfDivPnt* pts) {
  BDG_TRACE(BDG_ID_kvnDGASub00, "kvnDGASub00");
  if (cut == nullptr || pts == nullptr) return -1;
  if (p < 0) return -2;
  const int count = lastOfRun ? divNum : divNum - 1;
  for (int i = 0; i < count; ++i) {
    NSkvnfCutPos& c = cut[p + i];
    c.useTngVct = 1;
    NSkvnfDivPnt& d = mode == 1 ? c.stPntS : c.edPntS;
    d = pts[i];
    d.id = p + i;
    d.crvID = crvID;
    d.refCrv = 0;
    d.useFlg = 1;
    d.uvParA[0] = d.uvParA[1] = 0.0;
    d.nrmVctS[0] = d.nrmVctS[1] = d.nrmVctS[2] = 0.0;
  }
  return 0;
}

}  // namespace

int NSkvnDivGudAR(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int k, int* nxtP, NSkvnfCutPos* cut) {
  BDG_TRACE(BDG_ID_NSkvnDivGudAR, "NSkvnDivGudAR");
  const char* me = "NSkvnDivGudAR";
  if (oad == nullptr || gud == nullptr || gud->areaSP == nullptr || nxtP == nullptr ||
      cut == nullptr || k < 0 || k >= gud->numArea) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (gud->baseCrv != 1 && gud->baseCrv != 2) {
    std::printf("\n[%s ERROR] Divided Base Guide Line Error: %d\n", me, gud->baseCrv);
    return BdgFail(-4);
  }
  NSkvnfGudKkn& g = gud->areaSP[k];
  if (g.useFlg == 0) return 1;
  const bool lastOfRun = k == gud->numArea - 1 || gud->areaSP[k + 1].useFlg == 0;
  NSkvnfPntsLin* lead = firstLine(gud->baseCrv == 1 ? oad->basLinSP : oad->astLinSP, 0);
  NSkvnfPntsLin* oth = firstLine(gud->baseCrv == 1 ? oad->astLinSP : oad->basLinSP, 0);
  if (lead == nullptr || oth == nullptr || g.divNum < 1) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  const int d = g.divNum;
  NSkvnfDivPnt* sp = nullptr;
  NSkvnfDivPnt* ep = nullptr;
  int ns = 0, ne = 0;
  double len = 0.0;
  int st = NSkvnDivPntLN(2, d, 0.0, lead, static_cast<int>(g.stLinS.stPntS.tPar),
                         static_cast<int>(g.edLinS.stPntS.tPar), g.stLinS.stPntS.pntS,
                         g.edLinS.stPntS.pntS, &len, &ns, &sp);
  if (st == 0) {
    st = NSkvnDivPntLN(2, d, 0.0, oth, static_cast<int>(g.stLinS.edPntS.tPar),
                       static_cast<int>(g.edLinS.edPntS.tPar), g.stLinS.edPntS.pntS,
                       g.edLinS.edPntS.pntS, &len, &ne, &ep);
  }
  if (st != 0 || ns < d || ne < d) {
    BmFreeArea(sp);
    BmFreeArea(ep);
    std::printf("\n[%s ERROR] on NSkvnDivPntLN(): %d\n", me, st != 0 ? st : -1);
    return BdgFail(-5);
  }
  st = kvnDGASub00(cut, *nxtP, 1, lastOfRun, gud->baseCrv, d, sp);
  if (st == 0) st = kvnDGASub00(cut, *nxtP, 2, lastOfRun, 3 - gud->baseCrv, d, ep);
  BmFreeArea(sp);
  BmFreeArea(ep);
  if (st != 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnDGASub00", st);
    return BdgFail(-6);
  }
  *nxtP += lastOfRun ? d : d - 1;
  return 0;
}

int NSkvnMakCutPS(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP) {
  BDG_TRACE(BDG_ID_NSkvnMakCutPS, "NSkvnMakCutPS");
  const char* me = "NSkvnMakCutPS";
  if (oad == nullptr || gud == nullptr || numP == nullptr || cutP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  int maxDiv = 0;
  int st = NSkvnSumCutPS(gud, numP, cutP, &maxDiv);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnSumCutPS(): %d\n", me, st);
    return BdgFail(-4);
  }
  int nxt = 0;
  for (int k = 0; k < gud->numArea; ++k) {
    if (gud->areaSP[k].useFlg == 0) continue;
    // A section never writes past the positions counted for it.
    const bool lastOfRun = k == gud->numArea - 1 || gud->areaSP[k + 1].useFlg == 0;
    const int count = gud->areaSP[k].divNum - (lastOfRun ? 0 : 1);
    st = nxt + count <= *numP ? NSkvnDivGudAR(oad, gud, k, &nxt, *cutP) : -1;
    if (st != 0) {
      BmFreeArea(*cutP);
      *cutP = nullptr;
      *numP = 0;
      std::printf("\n[%s ERROR] on NSkvnDivGudAR(): %d\n", me, st);
      return BdgFail(-5);
    }
  }
  const int na = gud->numArea;
  if (isRing() && na > 0 && gud->areaSP[na - 1].useFlg == 0 && nxt > 0 && nxt < *numP) {
    NSkvnfCutPos& c = (*cutP)[nxt];
    c = (*cutP)[0];
    c.rngID = na - 1;
    c.stPntS.id = c.edPntS.id = nxt;
  }
  return 0;
}

int NSkvnDivGudLN(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int* numP,
                  NSkvnfCutPos** cutP) {
  BDG_TRACE(BDG_ID_NSkvnDivGudLN, "NSkvnDivGudLN");
  const char* me = "NSkvnDivGudLN";
  NSkvnxOpId = 51000;
  if (NSkvnxDbgOff == 0 && NSkvnxOpStop == 51000) {
    std::printf("\n[%s STOP] Stop ID = %d\n", me, 51000);
    return 999;
  }
  if (ucr == nullptr || oad == nullptr || gud == nullptr || numP == nullptr || cutP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  *numP = 0;
  *cutP = nullptr;
  int flg = 0;
  std::int32_t numOre[2] = {0, 0};
  int st = NSkvnJdgBasGL(firstLine(oad->basLinSP, 0), firstLine(oad->astLinSP, 0), &flg, numOre);
  if (st != 0) {
    std::printf("\n[%s ERROR] at NSkvnJdgBasGL(): %d\n", me, st);
    return BdgFail(-4);
  }
  st = flg == 1 ? NSkvnSrtAstLn(oad->basLinSP, oad->astLinSP, 0, 0)
                : NSkvnSrtAstLn(oad->astLinSP, oad->basLinSP, 0, 0);
  if (st < 0) {
    std::printf("\n[%s ERROR] at NSkvnSrtAstLn(): %d\n", me, st);
    return BdgFail(-8);
  }
  NScmnBatPrg("  NSkvnMakGudAR()", 0, 0, 0);
  if ((st = NSkvnMakGudAR(ucr, oad, flg, numOre, gud)) != 0) {
    std::printf("\n[%s ERROR] at NSkvnMakGudAR(): %d\n", me, st);
    return BdgFail(-5);
  }
  NScmnBatPrg("  NSkvnMakCutPS()", 0, 0, 0);
  if ((st = NSkvnMakCutPS(oad, gud, numP, cutP)) != 0) {
    std::printf("\n[%s ERROR] at NSkvnMakCutPS(): %d\n", me, st);
    return BdgFail(-6);
  }
  // A point without a path point near it keeps a zero normal (status 1).
  for (int i = 0; i < *numP; ++i) {
    st = NSkvnNrmVctMK(ucr, &(*cutP)[i].stPntS);
    if (st >= 0) st = NSkvnNrmVctMK(ucr, &(*cutP)[i].edPntS);
    if (st < 0) {
      std::printf("\n[%s ERROR] at NSkvnNrmVctMK(): %d ( No. %d )\n", me, st, i);
      BmFreeArea(*cutP);
      *cutP = nullptr;
      *numP = 0;
      return BdgFail(-7);
    }
  }
  return 0;
}
