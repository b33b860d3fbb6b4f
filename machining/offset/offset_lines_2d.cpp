// 2D offset lines: the transit points of a 2D area's lines converted into
// element paths, and the offset area data with one area line per line
// group, each line of the group a range and a point line.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kOfl = "NSkvnMakOfL2D";
constexpr const char* kCnv = "NSkvnCnvPrjCL";

// Frees the element paths of a conversion (one block) with their points.
void freeConv(NSplbfPthPts* pth) {
  if (pth->eltPPtsSP == nullptr) return;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) off2d::FreeIf(e->pntsSP);
  off2d::FreeIf(pth->eltPPtsSP);
  pth->eltPPtsSP = nullptr;
  pth->numEltPPts = 0;
}

// The two-point line of a line whose conversion gave no point: its first
// two transit points. 0; -1 null argument; -2 memory; -3 range end.
int kvnMO2Sub00(NSkvnfUnCutRng* lin, int j, const NSscnfTrsPntHed* hed) {
  BDG_TRACE(BDG_ID_kvnMO2Sub00, "kvnMO2Sub00");
  if (lin == nullptr || hed == nullptr || hed->trsPos < 2 || hed->trsPntSP == nullptr) return -1;
  NSkvnfPntsLin& pl = lin->linDatSP[j];
  NSkvnfScnRng& r = lin->rngSP[j];
  pl.pntsSP = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), 2, 24));
  if (pl.pntsSP == nullptr) return -2;
  pl.numPnt = 2;
  for (int k = 0; k < 2; ++k) {
    std::memcpy(pl.pntsSP[k], hed->trsPntSP[k].pntA, 24);
    off2d::BoxAdd(r.boxA, pl.pntsSP[k]);
  }
  if (off2d::SetEnd(&r.clpStS, pl.pntsSP[0], j, 1, nullptr, j, 0.0) != 0 ||
      off2d::SetEnd(&r.clpEdS, pl.pntsSP[1], j, 2, nullptr, j, 1.0) != 0)
    return -3;
  r.rngStS = r.clpStS;
  r.rngEdS = r.clpEdS;
  return 0;
}

// Range j and point line j of area line lin from line j's transit points;
// an area line's range ends take the range's index as their scan block.
// 0 or a status of NSkvnMakOfL2D.
int fillLine(NSkvnfArea* area, int g, NSkvnfUnCutRng* lin, int j, NSscnfTrsPntHed* hed) {
  NSplbfPthPts conv;
  if (const int st = NSkvnCnvPrjCL(hed, &conv); st < 0) {
    std::printf("\n[%s ERROR] on %s(): %d\n", kOfl, "NSkvnCnvPrjCL", st);
    freeConv(&conv);
    return -4;
  }
  NSkvnfScnRng& r = lin->rngSP[j];
  off2d::RangeTemplate(&r);
  r.type = 3;
  NSkvnfPntsLin& pl = lin->linDatSP[j];
  std::memset(&pl, 0, sizeof pl);
  const NSplbfEltPPts* e = conv.eltPPtsSP;
  const int n = e != nullptr ? e->numPnt : 0;
  int rc = 0;
  if (n <= 0) {
    if (const int st = kvnMO2Sub00(lin, j, hed); st != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", kOfl, "kvnMO2Sub00", st);
      rc = -7;
    }
  } else {
    pl.pntsSP = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnMakOfL2D, n, 24));
    if (pl.pntsSP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", kOfl,
                  n * 24);
      rc = -2;
    } else {
      pl.numPnt = n;
      for (int k = 0; k < n; ++k) {
        std::memcpy(pl.pntsSP[k], e->pntsSP[k].cpntA, 24);
        off2d::BoxAdd(r.boxA, pl.pntsSP[k]);
      }
      int st = off2d::SetEnd(&r.clpStS, pl.pntsSP[0], j, 1, nullptr, j, 0.0);
      r.rngStS = r.clpStS;
      if (st == 0 && n > 1) {
        st = off2d::SetEnd(&r.clpEdS, pl.pntsSP[n - 1], j, 2, nullptr, j, n - 1);
        r.rngEdS = r.clpEdS;
      }
      if (st != 0) {
        std::printf("\n[%s ERROR] on NSkvnSetRngBD(): %d\n", kOfl, st);
        rc = -6;
      }
    }
  }
  freeConv(&conv);
  if (rc != 0) return rc;
  for (int k = 0; k < 3; ++k) {
    if (r.boxA[k] < lin->boxA[k]) lin->boxA[k] = r.boxA[k];
    if (r.boxA[k + 3] > lin->boxA[k + 3]) lin->boxA[k + 3] = r.boxA[k + 3];
  }
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (s != nullptr && s->pitTyp == 2 && NSkvnxMDFlg == 0 && g <= 1) {
    if (const int st = NSkvnCntOffPt(0, &pl, &area->arshpSP[g]); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnCntOffPt(): %d\n", kOfl, st);
      return -5;
    }
  }
  return 0;
}

}  // namespace

int NSkvnCnvPrjCL(NSscnfTrsPntHed* hed, NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_NSkvnCnvPrjCL, "NSkvnCnvPrjCL");
  const bool snap = bdg_trc.snapping();
  if (hed == nullptr || pth == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kCnv);
    return -1;
  }
  std::memset(pth, 0, sizeof *pth);
  // The conversion empties the header; its points stay for the other users.
  const std::int32_t inUse = hed->trsPos;
  const int cst = NSscnCnvTrsPh(hed, pth);
  hed->trsPos = inUse;
  if (cst < 0) {
    std::printf("\n[%s ERROR] on NSscnCnvTrsPh(): %d\n", kCnv, cst);
    return -2;
  }
  if (snap) {
    BdgSnpLinF("<%s> Convert: NSscnfTrsPntHed -> NSplbfPthPts", kCnv);
    NSkvnDspPthPt(pth);
  }
  if (pth->numEltPPts == 0 || pth->eltPPtsSP == nullptr) {
    off2d::FreeIf(pth->eltPPtsSP);  // an empty block of the conversion
    pth->eltPPtsSP = nullptr;
    return 1;
  }
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (NSkvnxMDFlg != 0 && e->numPnt > 2) {
      const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
      const double rad = cal != nullptr ? cal->toolRad + cal->thick : 0.0;
      int num = 0;
      NSplbfPlyLPnt* pnts = nullptr;
      const int st = NSkvnPrjLin00(0, rad, e->numPnt, e->pntsSP, &num, &pnts);
      if (st < 0) {
        std::printf("\n[%s ERROR] in NSkvnPrjLin00(): %d\n", kCnv, st);
        return -4;
      }
      if (st == 0) {
        if (BmFreeArea(e->pntsSP) != 0) {
          std::printf("\n[%s ERROR] in BmFreeArea(): %d\n", kCnv, -1);
          return -5;
        }
        e->pntsSP = pnts;
        e->numPnt = num;
        for (int k = 0; k < 3; ++k) {
          e->boxAA[k][0] = 1.0e9;
          e->boxAA[k][1] = -1.0e9;
        }
        for (int i = 0; i < num; ++i) {
          for (int k = 0; k < 3; ++k) {
            if (pnts[i].cpntA[k] < e->boxAA[k][0]) e->boxAA[k][0] = pnts[i].cpntA[k];
            if (pnts[i].cpntA[k] > e->boxAA[k][1]) e->boxAA[k][1] = pnts[i].cpntA[k];
          }
        }
      }
    }
    if (const int st = NSscnThnBPly(e); st < 0) {
      std::printf("\n[%s ERROR] on NSscnThnBPly(): %d\n", kCnv, st);
      return -3;
    }
  }
  if (snap) {
    BdgSnpLinF("<%s> Return: clDatSP", kCnv);
    NSkvnDspPthPt(pth);
  }
  return 0;
}

int NSkvnMakOfL2D(NSkvnfArea* area, NSkvnfPrjLin* prj, NSkvnfOffAreaDat** datP) {
  BDG_TRACE(BDG_ID_NSkvnMakOfL2D, "NSkvnMakOfL2D");
  if (prj == nullptr || datP == nullptr || area == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kOfl);
    return -1;
  }
  static constexpr std::int32_t kLines[5] = {0, 4, 2, 1, 2};
  const std::int32_t numLine = prj->arType >= 1 && prj->arType <= 4 ? kLines[prj->arType] : 0;
  if (const int st = NSkvnMakIniOA(prj->arType, numLine, datP); st < 0) {
    std::printf("\n[%s ERROR] on NSkvnMakIniOA(): %d\n", kOfl, st);
    return -3;
  }
  NSkvnfOffAreaDat* d = *datP;
  NSkvnfUnCutRng* slots[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (int g = 0; g < numLine; ++g) {
    NSkvnfUnCutRng* lin = slots[g];
    const int n = prj->linNumA[g];
    if (n <= 0 || prj->trsHedSPA[g] == nullptr) continue;
    lin->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(bdg_trc.id(), n, sizeof(NSkvnfScnRng)));
    lin->linDatSP =
        static_cast<NSkvnfPntsLin*>(BmCAllocAry(bdg_trc.id(), n, sizeof(NSkvnfPntsLin)));
    if (lin->rngSP == nullptr || lin->linDatSP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", kOfl,
                  static_cast<int>(n * sizeof(NSkvnfScnRng)));
      return -2;
    }
    for (int j = 0; j < n; ++j) off2d::RangeTemplate(&lin->rngSP[j]);
    lin->scnInf.pthNo = 0;
    lin->scnInf.scnDir = 7;
    lin->scnInf.pthPos = 0.0;
    lin->numRng = n;
    lin->numLinDat = n;
    lin->wrk = 0;
    for (int k = 0; k < 3; ++k) {
      lin->boxA[k] = 1.0e9;
      lin->boxA[k + 3] = -1.0e9;
    }
    for (int j = 0; j < n; ++j) {
      if (const int st = fillLine(area, g, lin, j, &prj->trsHedSPA[g][j]); st != 0) return st;
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("<%s> Make (*offAreaSPP) = ", kOfl);
    NSkvnDspStr09(d);
  }
  return 0;
}
