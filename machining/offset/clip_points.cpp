// Points of a scan path between two range ends, and the boundary line record
// of a machining area.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using Pnt = double[3];

int clpFail(int st, const char* line, int size = 0) {
  if (NSkvnxDbgOff == 0) {
    if (st == -2) {
      std::printf(line, "NSkvnGetClpPT", size);
    } else if (st == -1) {
      std::printf(line, "NSkvnGetClpPT");
    } else {
      std::printf(line, "NSkvnGetClpPT", NSkvnxCLNo);
    }
  }
  return st;
}

// The two end records of opMode; false for a mode outside 1..8.
bool kvnGCPSub00(int opMode, const NSkvnfScnRng* r1, const NSkvnfScnRng* r2,
                 const NSkvnfCLPtInf** st, const NSkvnfCLPtInf** ed) {
  switch (opMode) {
    case 1:
      *st = &r1->rngStS, *ed = &r1->rngEdS;
      return true;
    case 2:
    case 5:
      *st = &r1->rngStS, *ed = &r1->clpStS;
      return true;
    case 3:
    case 6:
      *st = &r1->clpEdS, *ed = &r1->rngEdS;
      return true;
    case 4:
      *st = r1->div == 1 ? &r1->clpStS : &r1->rngStS;
      *ed = r1->div == 1 ? &r1->clpEdS : &r1->rngEdS;
      return true;
    case 7:
      *st = &r1->clpEdS, *ed = &r2->clpStS;
      return true;
    case 8:
      *st = &r1->clpStS, *ed = &r1->clpEdS;
      return true;
    default:
      return false;
  }
}

}  // namespace

int NSkvnGetClpPT(int opMode, NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, int* numPntP,
                  double (**pntsPP)[3], double* parA) {
  BDG_TRACE(BDG_ID_NSkvnGetClpPT, "NSkvnGetClpPT");
  if (numPntP != nullptr) *numPntP = 0;
  if (pntsPP != nullptr) *pntsPP = nullptr;
  const char* kInput = "\n[%s ERROR] Input Parameter\n";
  // A mode outside 1..8 or a range index outside the ranges is refused
  // before any record is read.
  if (scn == nullptr || numPntP == nullptr || pntsPP == nullptr || parA == nullptr ||
      scn->rngSP == nullptr || areaNo1 < 0 || areaNo1 >= scn->numRng || opMode < 1 || opMode > 8 ||
      (opMode == 7 && (areaNo2 < 0 || areaNo2 >= scn->numRng))) {
    return clpFail(-1, kInput);
  }
  const NSkvnfScnRng* r1 = &scn->rngSP[areaNo1];
  int blk = 0;
  if (r1->clpStS.type != 0) {
    blk = r1->clpStS.scnBlk;
  } else if (r1->clpEdS.type != 0) {
    blk = r1->clpEdS.scnBlk;
  } else {
    return clpFail(-6, "\n[%s ERROR] Scan Area St/Ed Point Not Set [ CL No. %d ]\n");
  }
  if (bdg_trc.snapping() && NSkvnxDbgFlg == 1) {
    BdgSnpLinF("\n%s --- Given Condition ----------", "NSkvnGetClpPT");
    BdgSnpLinF("%s opMode = %d", "NSkvnGetClpPT", opMode);
    BdgSnpLinF("%s areaNo1 = %d / areaNo2 = %d", "NSkvnGetClpPT", areaNo1, areaNo2);
    BdgSnpLinF("%s getBlkNo = %d", "NSkvnGetClpPT", blk);
  }
  // The line of the block: a guide-line point line, or a scan polyline of
  // the scan line (fetched from the store when parked; with PLY_IO its
  // array goes back to the store before return, whatever the outcome).
  const NSkvnfPntsLin* line = nullptr;
  NSscnfScnPlyL* ply = nullptr;
  if (scn->linDatSP != nullptr && scn->numLinDat > 0) {
    if (blk < 0 || blk >= scn->numLinDat) {
      return clpFail(-7, "\n[%s ERROR] Over Guide-Line Block No [ CL No. %d ]\n");
    }
    line = &scn->linDatSP[blk];
  } else if (scn->scnLinSP != nullptr) {
    NSscnfScnLin* sl = scn->scnLinSP;
    if (blk < 0 || blk >= sl->numPly || sl->plyA == nullptr) {
      return clpFail(-4, "\n[%s ERROR] Over Scan Block No [ CL No. %d ]\n");
    }
    ply = &sl->plyA[blk];
    if (ply->PNTP == nullptr && ply->NPNT > 0 && NSplbIofPlGtA(ply) != 0) {
      return clpFail(-2, "\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", 0);
    }
  } else {
    return 1;
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  auto release = [&](int st) {
    if (ply != nullptr && plyIo && ply->PNTP != nullptr && ply->adr.typno > 0) {
      BmFreeArea(ply->PNTP);
      ply->PNTP = nullptr;
    }
    return st;
  };
  const int linNum = line != nullptr ? line->numPnt : ply->NPNT;
  const bool hasPts = line != nullptr ? line->pntsSP != nullptr : ply->PNTP != nullptr;
  auto linePnt = [&](int i) -> const double* {
    return line != nullptr ? line->pntsSP[i] : ply->PNTP[i].cpntA;
  };
  const NSkvnfCLPtInf* st = nullptr;
  const NSkvnfCLPtInf* ed = nullptr;
  kvnGCPSub00(opMode, r1, &scn->rngSP[opMode == 7 ? areaNo2 : areaNo1], &st, &ed);
  parA[0] = st->par;
  parA[1] = ed->par;
  const int s = static_cast<int>(st->par);
  const int e = static_cast<int>(ed->par);
  const int f = ed->par - e >= 1e-5 ? 1 : 0;
  const int num = e - s + 1 + f;
  // Every line point read (s + 1 to e + f - 1) must exist.
  if (num < 2 || s < 0 || !hasPts || linNum < num || e + f - 1 >= linNum) {
    return release(clpFail(-5, "\n[%s ERROR] Over Get Scan Point Number [ CL No. %d ]\n"));
  }
  auto* pts = static_cast<Pnt*>(
      BmAllocAry(BDG_ID_NSkvnGetClpPT, num, sizeof(Pnt)));
  if (pts == nullptr) {
    return release(clpFail(-2,
                           "\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n",
                           num * static_cast<int>(sizeof(Pnt))));
  }
  std::memcpy(pts[0], st->pntS, sizeof(Pnt));
  for (int k = 1; k < num - 1; ++k) std::memcpy(pts[k], linePnt(s + k), sizeof(Pnt));
  std::memcpy(pts[num - 1], ed->pntS, sizeof(Pnt));
  *numPntP = num;
  *pntsPP = pts;
  release(0);
  NSkvnfScnRng* rw = &scn->rngSP[areaNo1];
  const double dist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  bool empty = true;
  for (int k = 0; k < 3; ++k) empty = empty && std::fabs(rw->boxA[k] - 1.0e9) <= dist;
  if (empty) {
    for (int k = 0; k < 3; ++k) {
      rw->boxA[k] = pts[0][k];
      rw->boxA[3 + k] = pts[0][k];
    }
    for (int i = 1; i < num; ++i) {
      for (int k = 0; k < 3; ++k) {
        if (pts[i][k] < rw->boxA[k]) rw->boxA[k] = pts[i][k];
        if (pts[i][k] > rw->boxA[3 + k]) rw->boxA[3 + k] = pts[i][k];
      }
    }
  }
  if (bdg_trc.snapping() && NSkvnxDbgFlg == 1) {
    BdgSnpLinF("\n%s Get Points = ", "NSkvnGetClpPT");
    for (int i = 0; i < num; ++i) {
      BdgSnpLinF("%s (%3d)th = %lf, %lf, %lf", "NSkvnGetClpPT", i, pts[i][0], pts[i][1], pts[i][2]);
    }
    BdgSnpLinF("%s  Return Status: %d", "NSkvnGetClpPT", 0);
  }
  return 0;
}

int NSkvnMakBnd00(int numLin, NSkvnfBndLine** bndPP) {
  BDG_TRACE(BDG_ID_NSkvnMakBnd00, "NSkvnMakBnd00");
  if (bndPP != nullptr) *bndPP = nullptr;
  if (bndPP == nullptr || numLin < 0) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", "NSkvnMakBnd00", -1);
    return BdgFail(-1);
  }
  auto* b = static_cast<NSkvnfBndLine*>(
      BmAllocArea(BDG_ID_NSkvnMakBnd00, static_cast<std::int32_t>(sizeof(NSkvnfBndLine))));
  if (b == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", "NSkvnMakBnd00", -2);
    return BdgFail(-2);
  }
  b->numLin = numLin;
  b->linSP = nullptr;
  *bndPP = b;
  if (numLin == 0) return 0;
  const std::int64_t bytes = static_cast<std::int64_t>(numLin) * sizeof(NSkvnfUnCutRng);
  if (bytes <= INT32_MAX) {
    b->linSP = static_cast<NSkvnfUnCutRng*>(
        BmAllocAry(BDG_ID_NSkvnMakBnd00, bytes, 1));
  }
  if (b->linSP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", "NSkvnMakBnd00", -3);
    return BdgFail(-3);
  }
  for (int i = 0; i < numLin; ++i) {
    NSkvnfUnCutRng* r = &b->linSP[i];
    std::memset(r, 0, sizeof *r);
    r->scnInf.scnDir = 7;
    r->scnInf.pthPos = -1.0e9;
    for (int k = 0; k < 3; ++k) {
      r->boxA[k] = 1.0e9;
      r->boxA[3 + k] = -1.0e9;
    }
  }
  return 0;
}
