// The stage MAKE KVN-CL: the CL of every divided area in effect, with its
// per-area case values, boundary clipping, CL removal of the MD mode and
// debug stops.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "common/nscmn.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

double NSkvnxClpRad[4] = {0.0, 0.0, 0.0, 0.0};
std::int32_t NSkvnxClipStatus = -99;
std::int32_t NSkvnxOffSetFlag = -99;
std::int32_t NSkvnxOpId = 0;
std::int32_t NSkvnxAreaNo = 0;
std::int32_t NSkvnxDbgPrt = 0;

namespace {

constexpr char kMe[] = "NSkvnMakMclmn";
constexpr int kStageId = 40000;

const NSkvnfPntsLin* firstLine(const NSkvnfUnCutRng* r) {
  return r != nullptr && r->numLinDat > 0 && r->linDatSP != nullptr &&
                 r->linDatSP[0].numPnt > 0 && r->linDatSP[0].pntsSP != nullptr
             ? &r->linDatSP[0]
             : nullptr;
}

}  // namespace

// Prints the first and last points of the area's base and assist lines.
int kvnMMCSub00(const NSkvnfDivArea* area) {
  BDG_TRACE(BDG_ID_kvnMMCSub00, "kvnMMCSub00");
  const NSkvnfOffAreaDat* d = area != nullptr ? area->offLinSP : nullptr;
  if (d == nullptr) return 0;
  const NSkvnfPntsLin* lines[2] = {firstLine(d->basLinSP), firstLine(d->astLinSP)};
  const char* tags[2] = {"Base  Line", "Asist Line"};
  for (int k = 0; k < 2; ++k) {
    const NSkvnfPntsLin* l = lines[k];
    if (l == nullptr) continue;
    const double* a = l->pntsSP[0];
    const double* b = l->pntsSP[l->numPnt - 1];
    std::printf("   --- Area Infomation ----------\n   %s (%10.4lf,%10.4lf,%10.4lf)-(%10.4lf,%10.4lf,%10.4lf)\n",
                tags[k], a[0], a[1], a[2], b[0], b[1], b[2]);
  }
  return 0;
}

int NSkvnMakMclmn(int kind, NSkvnfBndLine* bndLine, NSkvnfMidGudHd* midHd, NSkvnfDivAreaHd* list) {
  BDG_TRACE(BDG_ID_NSkvnMakMclmn, "NSkvnMakMclmn");
  NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return BdgFail(-1);
  }
  const mch::CaseValues saved(slv);
  NSkvnxOpId = kStageId;
  const bool dbgOn = NSkvnxDbgMode == 0;
  if (dbgOn && NSkvnxOpStop == kStageId) {
    std::printf("\n[%s STOP] Stop ID = %d\n", kMe, kStageId);
    return 999;
  }
  const bool md = NSkvnxMDFlg == 1;
  const bool bondHold = NSkvnxBndHldFlg == 1;
  if (kind < 0 || kind > 3 || list == nullptr || (md && midHd == nullptr) ||
      (bondHold && bndLine == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return BdgFail(-1);
  }
  if (bdg_trc.snapping() && dbgOn && NSkvnxDbgFilFlg == 1) {
    // Replay of one area from the debug data file.
    if (list->numarea != 1) return BdgFail(-91);
    NSkvnfDivArea& a = list->divAreaSP[0];
    const int st = NSkvnRdDbgDat(NSkvnxDbgFil, &a.cutRngSP, &a.baseClSP, &a.offLinSP, &bndLine);
    if (st != 0) {
      std::printf("\n[%s ERROR] on NSkvnRdDbgDat(): %d [ CL No. = %d ]\n", kMe, st, NSkvnxCLNo);
      return BdgFail(-90);
    }
  }
  const bool insert = (kind & 2) == 0;
  const bool clip = (kind & 1) != 0;
  const bool plyIo = slv->plyIo != 0;
  // A failure of an area: in MD mode its warning, the area information and
  // the area switched off (0); outside MD mode the stage's error status.
  auto areaFails = [&](NSkvnfDivArea& a, const char* what, const char* callee, int st, int sts) {
    if (md) {
      std::printf("\n### NSkvnMakMclmn WARNING: Failed %s,\n    this Area cannot create CL.\n", what);
      kvnMMCSub00(&a);
      a.efctFlg = 0;
      return 0;
    }
    std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", kMe, callee, st, NSkvnxCLNo);
    return sts;
  };
  auto putCL = [&](const NSkvnfDivArea& a) {
    if (a.clInfHedSP == nullptr) return 0;
    for (int c = 0; c < a.clInfHedSP->numCL; ++c) {
      const int st = NSplbIofPlPtA(4, 1, 7, a.clInfHedSP->clInfA[c].clPtrSP);
      if (st < 0) {
        std::printf("\n[%s ERROR] on NSplbIofPlPtA(): %d [ CL No. = %d ]\n", kMe, st, NSkvnxCLNo);
        return -6;
      }
    }
    return 0;
  };
  const int nArea = list->numarea;
  for (int i = 0; i < nArea; ++i) {
    NSkvnxAreaNo = i;
    NSkvnfDivArea& a = list->divAreaSP[i];
    if (a.efctFlg == 0) continue;
    NScmnBatPrg("DIV AREA", 2, i + 1, nArea);
    slv->ofsSide = saved.ofsSide;
    NSkvnxOfstSideFlg = saved.ofstSideFlg;
    slv->cutWay = saved.cutWay;
    slv->areTyp = a.areaTyp;
    NSkvnxGudLoopNumA[0] = a.gudLoopNumA[0];
    NSkvnxGudLoopNumA[1] = a.gudLoopNumA[1];
    const int caseKind = saved.areTyp;
    if (caseKind == 3 && a.areaTyp == 2) {
      slv->ofsSide = NSkvnxOfstSideFlg = 2;
    } else if (caseKind == 2 && a.areaTyp == 3) {
      slv->ofsSide = NSkvnxOfstSideFlg = 1;
      if (slv->cutWay == 3) slv->cutWay = 1;
    } else if (caseKind != a.areaTyp) {
      std::printf("\n[%s ERROR] Area Type [ CL No. %d ]\n", kMe, NSkvnxCLNo);
      return BdgFail(-9);
    }
    int st = 0;
    if (bondHold) {
      if (NSkvnxAreDim == 2 && slv->pitTyp == 1 && insert) {
        NScmnBatPrg("INSERT BND_PNT00", 0, 0, 0);
        st = NSkvnInsBnd00(bndLine, a.cutRngSP, a.baseClSP, a.offLinSP);
        if (st != 0) {
          const int r = areaFails(a, "Hold Bnd Point", "NSkvnInsBnd00", st, -8);
          if (r != 0) return BdgFail(r);
          continue;
        }
      }
      if (clip) {
        NScmnBatPrg("CLIP BND_LINE", 0, 0, 0);
        st = NSkvnClpBndBD(bndLine, a.cutRngSP, a.baseClSP, a.offLinSP);
        if (st != 0) {
          const int r = areaFails(a, "Clip Bnd Line", "NSkvnClpBndBD", st, -7);
          if (r != 0) return BdgFail(r);
          continue;
        }
      }
    }
    if (slv->pitTyp == 1) {
      if (std::fabs(NSkvnxPthPch - NSkvnxScnPth) < 0.01) {
        NSkvnxPthPch *= 0.9;
        slv->pthPit = NSkvnxPthPch;
      }
      const double p = NSkvnxPthPch;
      NSkvnxClpRad[0] = p;
      NSkvnxClpRad[1] = NSkvnxCrnVal + p;
      NSkvnxClpRad[2] = NSkvnxCrnVal;
      NSkvnxClpRad[3] = 0.5 * p;
      NSkvnxClipStatus = -99;
      if (a.cutRngSP == nullptr || a.baseClSP == nullptr ||
          (a.areaTyp != 3 && a.offLinSP == nullptr)) {
        std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", kMe, NSkvnxCLNo);
        return BdgFail(-1);
      }
      if (a.areaTyp == 3) a.offLinSP = nullptr;  // a CLOSE area makes its CL without it
      st = NSkvnMakTrsCL(a.cutRngSP, a.baseClSP, a.offLinSP, bndLine, &a.pthpntSP, &a.clInfHedSP);
      if (st == 999) {
        if (md && plyIo) {
          const int r = putCL(a);
          if (r != 0) return BdgFail(r);
        }
        std::printf("\n[%s STOP] CL Cal. Stop in %d\n", kMe, NSkvnxCLNo);
        return 4;
      }
      if (st != 0) {
        const int r = areaFails(a, "CL Calculate", "NSkvnMakTrsCL", st, -2);
        if (r != 0) return BdgFail(r);
        continue;
      }
    } else {
      st = NSkvnMakDivCL(a.cutRngSP, a.offLinSP, bndLine, &a.pthpntSP, &a.clInfHedSP);
      // The divided CL released the uncut region and the offset area data.
      a.cutRngSP = nullptr;
      a.offLinSP = nullptr;
      if (st != 0) {
        const int r = areaFails(a, "CL Calculate", "NSkvnMakDivCL", st, -3);
        if (r != 0) return BdgFail(r);
        continue;
      }
    }
    if (!md) continue;
    if (a.sideFlg == 2 && a.rootFlg == 1) a.fstRmvFlg = list->divAreaSP[0].efctFlg == 1 ? 0 : 1;
    st = NSkvnRmvAreCL(midHd, &a, &a.pthpntSP, &a.clInfHedSP);
    if (st != 0) {
      areaFails(a, "CL Removal", "NSkvnRmvAreCL", st, 0);
      continue;
    }
    if (a.pthpntSP == nullptr || a.pthpntSP->numEltPPts == 0 || a.pthpntSP->eltPPtsSP == nullptr) {
      a.efctFlg = 0;
      continue;
    }
    if (plyIo) {
      const int r = putCL(a);
      if (r != 0) return BdgFail(r);
    }
  }
  return 0;
}
