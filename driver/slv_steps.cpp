// Steps of the main program between the stages: the offset result turned
// into the run's status, the list of one divided area, the choice of one
// area for debugging, the constants of the machining module and the reset
// of the target shape after the offset.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "driver/nskvn.h"

int NSkvnOfsSts(int kind, int ret) {
  BDG_TRACE(BDG_ID_NSkvnOfsSts, "NSkvnOfsSts");
  // A failed offset says which one failed and how, whatever its own steps
  // printed.
  auto failed = [ret](const char* which) {
    std::printf("\n### NSkvnSlvMan ERROR(%d): the %s offset failed, status = %d\n", -4, which, ret);
    return -4;
  };
  auto cannot = [ret]() {
    std::printf("\n### NSkvnSlvMan WARNING(%d):CANNOT OFSET ret = %d\n", 1, ret);
    return 1;
  };
  switch (kind) {
    case 1:  // MD offset: 1 a tool its area cannot hold
      if (ret == 1) return cannot();
      return ret < 0 ? failed("MD") : 0;
    case 2:  // 2D offset
      if (ret == 999) return 9;
      return ret != 0 ? failed("2D") : 0;
    default:  // 3D offset
      if (ret == 1) return cannot();
      if (ret == 2) {
        std::printf("\n### NSkvnSlvMan WARNING(%d):CANNOT OFSET(island) ret = %d\n", 2, ret);
        return 2;
      }
      return ret < 0 ? failed("3D") : 0;
  }
}

int NSkvnMakDivOne(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* ofsDat,
                   NSkvnfDivAreaHd** listP) {
  BDG_TRACE(BDG_ID_NSkvnMakDivOne, "NSkvnMakDivOne");
  NSkvnfDivAreaHd* hd =
      static_cast<NSkvnfDivAreaHd*>(BmCAllocArea(78000, sizeof(NSkvnfDivAreaHd)));
  if (hd == nullptr) {
    BdgErrSts(-18);
    return -18;
  }
  NSkvnfDivArea* da = static_cast<NSkvnfDivArea*>(BmCAllocArea(78000, sizeof(NSkvnfDivArea)));
  if (da == nullptr) {
    BmFreeArea(hd);
    BdgErrSts(-19);
    return -19;
  }
  da->areaId = -1;
  da->basId = -1;
  da->areaLvl = -1;
  da->efctFlg = 1;
  da->sideFlg = 1;
  da->preareaId = -1;
  da->broNo = -1;
  da->cutNo = -1;
  da->gudLoopNumA[0] = NSkvnxGudLoopNumA[0];
  da->gudLoopNumA[1] = NSkvnxGudLoopNumA[1];
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  da->areaTyp = s != nullptr ? s->areTyp : 0;
  da->cutRngSP = ucr;
  da->baseClSP = ofsPth;
  da->offLinSP = ofsDat;
  hd->numarea = 1;
  hd->divAreaSP = da;
  *listP = hd;
  return 0;
}

int NSkvnSelDivAre(NSkvnfDivAreaHd* list, int areNo) {
  BDG_TRACE(BDG_ID_NSkvnSelDivAre, "NSkvnSelDivAre");
  if (list == nullptr || list->divAreaSP == nullptr || areNo < 0 || areNo >= list->numarea) {
    BdgErrSts(-16);
    return -16;
  }
  if (list->divAreaSP[areNo].efctFlg == 0) {
    BdgErrSts(-17);
    return -17;
  }
  list->divAreaSP[0] = list->divAreaSP[areNo];
  list->numarea = 1;
  NSkvnxMDFlg = 0;
  return 0;
}

void NSkvnSetCnst(double t, double rad) {
  BDG_TRACE(BDG_ID_NSkvnSetCnst, "NSkvnSetCnst");
  NSkvnxKspDist = 2.0 * std::sqrt(t * (rad - t));
  NSkvnxScnPth2 = NSkvnxScnPth * NSkvnxScnPth;
  NSkvnxKspDist2 = NSkvnxKspDist * NSkvnxKspDist;
  NSkvnxTol15 = 1.5 * t;
  NSkvnxDbgPthVal = 2.0 * t + (NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->thick : 0.0);
}

void NSkvnRstTarShp(NScmnfTarShp* tarShp) {
  BDG_TRACE(BDG_ID_NSkvnRstTarShp, "NSkvnRstTarShp");
  if (tarShp == nullptr || tarShp->grpSP == nullptr) return;
  for (int g = 0; g < tarShp->numGrpSrf; ++g) {
    NScmnfTarGrp* grp = &tarShp->grpSP[g];
    for (int i = 0; grp->srfSP != nullptr && i < grp->numSrfInf; ++i) grp->srfSP[i].vldFlg = 1;
    for (int i = 0; grp->bndSP != nullptr && i < grp->numBndInf; ++i) grp->bndSP[i].vldFlg = 1;
    for (int i = 0; grp->vtxSP != nullptr && i < grp->numVtxInf; ++i) grp->vtxSP[i].vldFlg = 1;
  }
}
