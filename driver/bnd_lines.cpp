// Boundary lines of the machining area (BOND_HOLD): the boundary module
// traces the ridge lines of the separately marked boundary scan sets; they
// become thinned lines of plain points, joined end to end where they meet,
// each with one range over its whole length.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "driver/nskvn.h"
#include "driver/smodel_internal.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr std::int32_t kUid = 79835;
constexpr const char* kMe = "NSkvnCreBPly";

int Fail(const char* what, int st) {
  std::printf("\n[%s ERROR(%d)] %s\n", kMe, st, what);
  return BdgFail(st);
}
int FailSt(const char* call, int st, int callSt) {
  std::printf("\n[%s ERROR(%d)] %s(%d)\n", kMe, st, call, callSt);
  return BdgFail(st);
}

// One end of a range of a whole line.
void SetEnd(NSkvnfCLPtInf* f, bool start, double par, const double* p) {
  std::memset(f, 0, sizeof *f);
  f->type = start ? 1 : 2;
  f->clip = 1;
  f->useFlg = 1;
  f->par = par;
  for (int k = 0; k < 3; ++k) {
    f->pntS[k] = p[k];
    f->dblA[k] = 1.0e9;
  }
  f->clippar = -1.0e9;
}

}  // namespace

int kvnCBPSub00(NSkvnfBndSlvPrm* prm) {
  if (prm == nullptr) return -1;
  std::memset(prm, 0, sizeof *prm);
  return 0;
}

namespace {

// The ridge lines of rid as thinned polylines of tool centres in the lines
// of bnd, from the first on; *filledP their number. 0 or the failed step's
// status.
int ConvertRidges(NSbndfRidLinMng* rid, double t, NSkvnfBndLine* bnd, int* filledP) {
  int filled = 0;
  for (int c = 0; c < rid->numCon; ++c) {
    NSbndfRidLinNod* nod = rid->conA[c].nodSP;
    for (int k = 0; nod != nullptr && k < rid->conA[c].numNod; ++k, nod = nod->nextSP) {
      NSbndfTrcPly* ply = nod->plySP;
      if (ply == nullptr || ply->numPnt < 2 || ply->rgtA == nullptr) continue;
      int n = ply->numPnt;
      const int tst = NSrmcPlyLMab2(t, &n, ply->rgtA);
      if (tst != 0) return FailSt("NSrmcPlyLMab2", -5, tst);
      ply->numPnt = n;
      if (n == 2 && zqDist2(3, ply->rgtA[0].cpntA, ply->rgtA[1].cpntA) < t * t) continue;
      if (filled >= bnd->numLin) return Fail("Array Size Check", -6);
      NSkvnfUnCutRng& u = bnd->linSP[filled];
      u.linDatSP = static_cast<NSkvnfPntsLin*>(BmCAllocArea(kUid, sizeof(NSkvnfPntsLin)));
      if (u.linDatSP == nullptr) return Fail("Memory Alloc", -3);
      u.numLinDat = 1;
      u.linDatSP->numPnt = n;
      u.linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocAry(kUid, n, 3 * sizeof(double)));
      if (u.linDatSP->pntsSP == nullptr) return Fail("Memory Alloc", -4);
      for (int i = 0; i < n; ++i) {
        for (int x = 0; x < 3; ++x) u.linDatSP->pntsSP[i][x] = ply->rgtA[i].cpntA[x];
      }
      ++filled;
    }
  }
  *filledP = filled;
  return 0;
}

// Lines whose ends meet within t joined into one, the later line taken
// into the earlier and dropped from the list. 0 or -6.
int JoinLines(bool snap, double t, NSkvnfBndLine* bnd, int* filledP) {
  int filled = *filledP;
  for (int i = 0; i < filled; ++i) {
    for (int j = i + 1; j < filled;) {
      NSkvnfPntsLin* a = bnd->linSP[i].linDatSP;
      NSkvnfPntsLin* b = bnd->linSP[j].linDatSP;
      if (a->numPnt < 1 || b->numPnt < 1) {
        ++j;
        continue;
      }
      const double* aEnd[2] = {a->pntsSP[0], a->pntsSP[a->numPnt - 1]};
      const double* bEnd[2] = {b->pntsSP[0], b->pntsSP[b->numPnt - 1]};
      int ea = -1, eb = -1;
      for (int x = 0; x < 2 && ea < 0; ++x) {
        for (int y = 0; y < 2 && ea < 0; ++y) {
          if (zqDist2(3, aEnd[x], bEnd[y]) < t * t) ea = x, eb = y;
        }
      }
      if (ea < 0) {
        ++j;
        continue;
      }
      if (snap) {
        BdgSnpLinF("%s Connect :%3d/%3d, numPnt=%4d/%4d, sted=%d/%d", kMe, i, j, a->numPnt,
                   b->numPnt, ea, eb);
      }
      const int na = a->numPnt, nb = b->numPnt, nj = na + nb - 1;
      auto* joined = static_cast<double(*)[3]>(BmAllocAry(kUid, nj, 3 * sizeof(double)));
      if (joined == nullptr) return Fail("Memory Alloc", -6);
      // Line i ending at the meeting point, then j without it.
      for (int k = 0; k < na; ++k) {
        const int src = ea == 1 ? k : na - 1 - k;
        for (int x = 0; x < 3; ++x) joined[k][x] = a->pntsSP[src][x];
      }
      for (int k = 1; k < nb; ++k) {
        const int src = eb == 0 ? k : nb - 1 - k;
        for (int x = 0; x < 3; ++x) joined[na - 1 + k][x] = b->pntsSP[src][x];
      }
      BmFreeArea(a->pntsSP);
      BmFreeArea(b->pntsSP);
      a->pntsSP = joined;
      a->numPnt = nj;
      BmFreeArea(b);
      for (int m = j; m + 1 < filled; ++m) bnd->linSP[m] = bnd->linSP[m + 1];
      --filled;
      std::memset(&bnd->linSP[filled], 0, sizeof(NSkvnfUnCutRng));
      j = i + 1;  // line i may take further lines
    }
  }
  *filledP = filled;
  return 0;
}

// The box and the one range over the whole line of each of the first
// filled lines. 0 or -5.
int SetRanges(NSkvnfBndLine* bnd, int filled) {
  for (int i = 0; i < filled; ++i) {
    NSkvnfUnCutRng& u = bnd->linSP[i];
    const NSkvnfPntsLin* pl = u.linDatSP;
    for (int k = 0; k < 3; ++k) {
      u.boxA[k] = 1.0e9;
      u.boxA[3 + k] = -1.0e9;
    }
    for (int p = 0; p < pl->numPnt; ++p) {
      for (int k = 0; k < 3; ++k) {
        u.boxA[k] = std::fmin(u.boxA[k], pl->pntsSP[p][k]);
        u.boxA[3 + k] = std::fmax(u.boxA[3 + k], pl->pntsSP[p][k]);
      }
    }
    u.rngSP = static_cast<NSkvnfScnRng*>(BmCAllocArea(kUid, sizeof(NSkvnfScnRng)));
    if (u.rngSP == nullptr) return Fail("Memory Alloc", -5);
    u.numRng = 1;
    NSkvnfScnRng& r = *u.rngSP;
    r.type = 3;
    for (int k = 0; k < 6; ++k) r.boxA[k] = u.boxA[k];
    const double last = pl->numPnt - 1;
    SetEnd(&r.rngStS, true, 0.0, pl->pntsSP[0]);
    SetEnd(&r.rngEdS, false, last, pl->pntsSP[pl->numPnt - 1]);
    r.clpStS = r.rngStS;
    r.clpEdS = r.rngEdS;
  }
  return 0;
}

// The boundary lines and the scan sets written to the debug files of the
// case ("./path/<case>BL0" .. "BL3").
void DumpBoundaryFiles(const NSkvnfSlvPrm* slv, NSscnfScnSet** bndSetA, NSkvnfBndLine* bnd) {
  NSkvnDspStr18(bnd);
  // The case name's first nine characters name the files.
  char name[64];
  std::snprintf(name, sizeof name, "./path/%.9sBL0", slv->casNam);
  NSkvnPutBndFL(name, 0, bnd);
  std::snprintf(name, sizeof name, "./path/%.9sBL1", slv->casNam);
  NSkvnPutBndFL(name, 2, bnd);
  // The run's scan sets, then the boundary scan sets, as scan files; the
  // first SCANPATH name buffer keeps the last name.
  std::snprintf(name, sizeof name, "./path/%.9sBL2", slv->casNam);
  std::snprintf(NSkvnxScnPthFilAA[0], NSKVN_NAMLEN, "%s", name);
  std::snprintf(NSkvnxDbg.flNam, sizeof NSkvnxDbg.flNam, "%s", name);
  NSkvnPutScnCL();
  if (bndSetA != nullptr) {
    NSscnfScnSet* run[2] = {NSkvnxScnSetA[0], NSkvnxScnSetA[1]};
    NSkvnxScnSetA[0] = bndSetA[0];
    NSkvnxScnSetA[1] = bndSetA[1];
    std::snprintf(NSkvnxDbg.flNam, sizeof NSkvnxDbg.flNam, "./path/%.9sBL3", slv->casNam);
    std::snprintf(NSkvnxScnPthFilAA[0], NSKVN_NAMLEN, "%s", NSkvnxDbg.flNam);
    NSkvnPutScnCL();
    NSkvnxScnSetA[0] = run[0];
    NSkvnxScnSetA[1] = run[1];
  }
}

}  // namespace

int kvnCBPConv(NSbndfRidLinMng* rid, NSscnfScnSet** bndSetA, NSkvnfBndLine** bndLineP) {
  const bool snap = BdgCallerSnaps();
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const double t = NSkvnxPrmSet.calCndSP->tol;
  int numLin = 0;
  for (int c = 0; c < rid->numCon; ++c) numLin += rid->conA[c].numNod;
  if (snap) BdgSnpLinF("%s numLin=%d", kMe, numLin);
  const int mst = NSkvnMakBnd00(numLin, bndLineP);
  if (mst != 0) return FailSt("NSkvnMakBnd00", -5, mst);
  NSkvnfBndLine* bnd = *bndLineP;

  int filled = 0;
  int st = ConvertRidges(rid, t, bnd, &filled);
  if (st != 0) return st;
  if (snap) {
    BdgSnpLinF("%s Connect Bnd-Line : setPos=%d", kMe, filled);
    for (int i = 0; i < filled; ++i) {
      const NSkvnfPntsLin* pl = bnd->linSP[i].linDatSP;
      BdgSnpLinF("%s (%3d) numPnt=%d", kMe, i, pl->numPnt);
      for (int k = 0; k < pl->numPnt; ++k) {
        BdgSnpLinF("%s       [%4d] %11.5lf,%11.5lf,%11.5lf", kMe, k, pl->pntsSP[k][0],
                   pl->pntsSP[k][1], pl->pntsSP[k][2]);
      }
    }
  }
  // Joining end to end (PITCH only).
  if (slv->pitTyp == 1) {
    st = JoinLines(snap, t, bnd, &filled);
    if (st != 0) return st;
  }
  st = SetRanges(bnd, filled);
  if (st != 0) return st;

  NScmnBatPrg("CRE BND_LINE", 1, filled, bnd->numLin);
  if (filled < bnd->numLin) {
    if (filled > 0) {
      auto* a =
          static_cast<NSkvnfUnCutRng*>(BmReallocAry(bnd->linSP, filled, sizeof(NSkvnfUnCutRng)));
      if (a == nullptr) return Fail("Memory Realloc", -3);
      bnd->linSP = a;
    } else {
      BmFreeArea(bnd->linSP);
      bnd->linSP = nullptr;
    }
    bnd->numLin = filled;
  }
  if (snap) DumpBoundaryFiles(slv, bndSetA, bnd);
  return 0;
}

int NSkvnCreBPly(NSscnfScnSet** bndSetA, NSkvnfBndLine** bndLineP) {
  BDG_TRACE(79835, "NSkvnCreBPly");
  const bool snap = bdg_trc.snapping();
  NSbndfRidLinMng* rid = nullptr;
  // The ridge data goes back on every way out.
  auto end = [&](int st) {
    if (rid != nullptr) {
      const int dst = NSbndDelBPly(rid);
      if (dst != 0) st = FailSt("NSbndDelBPly", -7, dst);
    }
    return st;
  };
  if (bndSetA == nullptr || bndSetA[0] == nullptr || bndSetA[1] == nullptr) {
    return end(Fail("Input Parameter", -1));
  }
  if (NSkvnxBndHldFlg != 1) {
    *bndLineP = nullptr;
    return 0;
  }
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  NSkvnfBndSlvPrm prm;
  kvnCBPSub00(&prm);
  std::memcpy(prm.casNam, slv->casNam, sizeof prm.casNam);
  std::memcpy(prm.pthDir, slv->pthDir, sizeof prm.pthDir);
  std::memcpy(prm.areFil, slv->areFil, sizeof prm.areFil);
  std::memcpy(prm.rgnFil, slv->rgnFil, sizeof prm.rgnFil);
  prm.areMdlNo = slv->areMdlNo;
  prm.rgnMdlNo = slv->rgnMdlNo;
  prm.areMtxFlg = slv->areMtxFlg;
  prm.rgnMtxFlg = slv->rgnMtxFlg;
  std::memcpy(prm.mtxAreAA, slv->mtxAreAA, sizeof prm.mtxAreAA);
  std::memcpy(prm.mtxRgnAA, slv->mtxRgnAA, sizeof prm.mtxRgnAA);
  prm.condist = 2.5 * slv->scnPit;
  prm.dirscale = 0.7;
  prm.divDiaRat = 0.5;
  prm.divAng = kZPi / 3.0;
  prm.hvDivSw = 1;
  const int bst = NSbndCreBPly(bndSetA, &rid, &prm);
  if (bst != 0) {
    std::printf(bst == 1 ? "### WARNING : Bnd Ply is not Exist\n"
                         : "### WARNING : Create Bnd Ply ERROR\n");
    const int mst = NSkvnMakBnd00(0, bndLineP);
    if (mst != 0) return end(FailSt("NSkvnMakBnd00", -4, mst));
    if (snap) NSkvnDspStr18(*bndLineP);
    return end(0);
  }

  return end(kvnCBPConv(rid, bndSetA, bndLineP));
}
