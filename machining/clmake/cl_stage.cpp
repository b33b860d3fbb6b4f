// The stage MAKE KVN-CL: the CL of every divided area in effect, with its
// per-area case values, boundary clipping, CL removal of the MD mode and
// debug stops.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm_area_set.h"
#include "base/bdg_ids.h"
#include "common/nscmn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/corner_reach_internal.h"
#include "machining/clmake/fold_creases_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "projection/nsprj.h"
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

namespace {

// What the steps of one NSkvnMakMclmn call share.
struct Stage {
  NSkvnfSlvPrm* slv = nullptr;
  const mch::CaseValues* saved = nullptr;  // the case's own values
  bool md = false;
  bool bondHold = false;
  bool insert = false;  // boundary points put into the CL
  bool clip = false;    // CL clipped at the boundary lines
  bool plyIo = false;
  NSkvnfBndLine* bndLine = nullptr;
  NSkvnfMidGudHd* midHd = nullptr;
  NSkvnfDivAreaHd* list = nullptr;
};

// The step results of one area besides a failure status: go on with it,
// go to the next area, the stage stopped by the CL calculation.
constexpr int kGoOn = 0;
constexpr int kNextArea = 1;
constexpr int kCalcStop = 4;

// A failure of an area: in MD mode its warning, the area information and
// the area switched off (0); outside MD mode the stage's error status.
int AreaFails(const Stage& s, NSkvnfDivArea& a, const char* what, const char* callee, int st,
              int sts) {
  if (s.md) {
    std::printf("\n### NSkvnMakMclmn WARNING: Failed %s,\n    this Area cannot create CL.\n", what);
    kvnMMCSub00(&a);
    a.efctFlg = 0;
    return 0;
  }
  std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", kMe, callee, st, NSkvnxCLNo);
  return sts;
}

// Writes the area's CL to the point line file. 0 or -6.
int PutCL(const NSkvnfDivArea& a) {
  if (a.clInfHedSP == nullptr) return 0;
  for (int c = 0; c < a.clInfHedSP->numCL; ++c) {
    const int st = NSplbIofPlPtA(4, 1, 7, a.clInfHedSP->clInfA[c].clPtrSP);
    if (st < 0) {
      std::printf("\n[%s ERROR] on NSplbIofPlPtA(): %d [ CL No. = %d ]\n", kMe, st, NSkvnxCLNo);
      return -6;
    }
  }
  return 0;
}

// The case values of area a (mch::SetAreaCase from the case's own). 0, or
// -9 for an area of another type than the case's that no rule turns.
int SetAreaCase(const Stage& s, const NSkvnfDivArea& a) {
  NSkvnfSlvPrm* slv = s.slv;
  slv->ofsSide = s.saved->ofsSide;
  NSkvnxOfstSideFlg = s.saved->ofstSideFlg;
  slv->cutWay = s.saved->cutWay;
  if (!mch::SetAreaCase(slv, s.saved->areTyp, a, true)) {
    std::printf("\n[%s ERROR] Area Type [ CL No. %d ]\n", kMe, NSkvnxCLNo);
    return -9;
  }
  return 0;
}

// BOND_HOLD: the boundary points put into the area's data and its ranges
// clipped at the boundary lines. kGoOn, kNextArea or a failure status.
int BoundaryStep(const Stage& s, NSkvnfDivArea& a) {
  if (!s.bondHold) return kGoOn;
  int st = 0;
  if (NSkvnxAreDim == 2 && s.slv->pitTyp == 1 && s.insert) {
    NScmnBatPrg("INSERT BND_PNT00", 0, 0, 0);
    st = NSkvnInsBnd00(s.bndLine, a.cutRngSP, a.baseClSP, a.offLinSP);
    if (st != 0) {
      const int r = AreaFails(s, a, "Hold Bnd Point", "NSkvnInsBnd00", st, -8);
      return r != 0 ? r : kNextArea;
    }
  }
  if (s.clip) {
    NScmnBatPrg("CLIP BND_LINE", 0, 0, 0);
    st = NSkvnClpBndBD(s.bndLine, a.cutRngSP, a.baseClSP, a.offLinSP);
    if (st != 0) {
      const int r = AreaFails(s, a, "Clip Bnd Line", "NSkvnClpBndBD", st, -7);
      return r != 0 ? r : kNextArea;
    }
  }
  return kGoOn;
}

// The step of a walk along a foot: the move between two places on a foot
// that curves round, by the tool's radius or more, strays from the tool
// centres' curve by less than the step squared over 8 times the tool's
// radius, TOLERANCE / 4; and at most half the pitch.
double FootStep(const NSkvnfCalCnd* cal) {
  return std::fmin(0.5 * NSkvnxPthPch, std::sqrt(2.0 * cal->toolRad * cal->tol));
}

// The passes of a 3D GUIDE area carried into the convex corners of its
// outline, the area's assist line, and into the floor's corners. 0 or a
// failure status.
int ReachGuideCorners(const Stage& s, const NSkvnfDivArea& a) {
  // The 2D area types bound the tool centre, not its touch, and keep
  // their passes as laid.
  if (s.md || a.areaTyp != 4 || NSkvnxAreDim != 2 || a.pthpntSP == nullptr ||
      a.offLinSP == nullptr)
    return 0;
  const NSkvnfPntsLin* loop = firstLine(a.offLinSP->astLinSP);
  if (loop == nullptr) return 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  // A corner beyond the last pass lies less than a pitch from it; where
  // the outline closes in at an acute corner, its ends lie farther along.
  const double reach = 4.0 * NSkvnxPthPch + (cal != nullptr ? cal->toolRad : 0.0);
  int st = clm::ReachLoopCorners(BDG_ID_NSkvnMakMclmn, a.pthpntSP->eltPPtsSP, loop->numPnt, loop->pntsSP, reach);
  // A corner of the floor lies a few pitches at most along a wall's foot
  // from the run of the pass nearest to it.
  if (st == 0) {
    st = clm::ReachFootCorners(BDG_ID_NSkvnMakMclmn, a.pthpntSP->eltPPtsSP, loop->numPnt,
                               loop->pntsSP, 4.0 * NSkvnxPthPch);
  }
  // The feet the passes meet, between the places they touch them.
  if (st == 0 && cal != nullptr) {
    st = clm::ReachFootGaps(BDG_ID_NSkvnMakMclmn, a.pthpntSP->eltPPtsSP, loop->numPnt,
                            loop->pntsSP, FootStep(cal), 2.0 * NSkvnxPthPch);
  }
  // The paths' box widened by the points put in; their ends follow.
  if (st == 0) clm::WidenPathBox(a.pthpntSP);
  return st;
}

// The outline of a RECT area as one loop: its base line, then each of the
// other three lines in turn from the end nearest to where the loop has
// come (*n points, 0 when a line is missing). 0; -1 memory.
int RectLoop(const NSkvnfOffAreaDat* d, BmAreaSet* held, double (**loop)[3], int* n) {
  *n = 0;
  const NSkvnfPntsLin* lines[4] = {firstLine(d->basLinSP), firstLine(d->astLinSP),
                                   firstLine(d->arAstLinSA[0]), firstLine(d->arAstLinSA[1])};
  int total = 0;
  for (const NSkvnfPntsLin* l : lines) {
    if (l == nullptr) return 0;
    total += l->numPnt;
  }
  auto* p = held->Take<double[3]>(total);
  if (p == nullptr) return -1;
  bool used[4] = {true, false, false, false};
  int m = 0;
  for (int k = 0; k < lines[0]->numPnt; ++k) std::memcpy(p[m++], lines[0]->pntsSP[k], sizeof p[0]);
  for (int round = 0; round < 3; ++round) {
    int best = -1;
    bool back = false;
    double bestD = 0.0;
    for (int j = 1; j < 4; ++j) {
      if (used[j]) continue;
      const NSkvnfPntsLin* l = lines[j];
      const double* e = p[m - 1];
      const double ds = std::hypot(l->pntsSP[0][0] - e[0], l->pntsSP[0][1] - e[1]);
      const double de = std::hypot(l->pntsSP[l->numPnt - 1][0] - e[0],
                                   l->pntsSP[l->numPnt - 1][1] - e[1]);
      if (best < 0 || std::fmin(ds, de) < bestD) best = j, back = de < ds, bestD = std::fmin(ds, de);
    }
    used[best] = true;
    const NSkvnfPntsLin* l = lines[best];
    for (int k = 0; k < l->numPnt; ++k)
      std::memcpy(p[m++], l->pntsSP[back ? l->numPnt - 1 - k : k], sizeof p[0]);
  }
  *loop = p;
  *n = m;
  return 0;
}

// The passes of a RECT area or of an MD area's part carried along the
// feet of the faces they meet (clm::ReachFootGaps), bounded by the area's
// four lines; an MD part's walks into its removal areas are cut away with
// its passes there. 0 or a failure status.
int ReachRectFeet(const NSkvnfDivArea& a) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (a.areaTyp != 1 || NSkvnxAreDim != 2 || a.pthpntSP == nullptr || a.offLinSP == nullptr ||
      cal == nullptr)
    return 0;
  BmAreaSet held{BDG_ID_NSkvnMakMclmn};
  double(*loop)[3] = nullptr;
  int n = 0;
  if (RectLoop(a.offLinSP, &held, &loop, &n) != 0) return -1;
  if (n < 3) return 0;
  const int st = clm::ReachFootGaps(BDG_ID_NSkvnMakMclmn, a.pthpntSP->eltPPtsSP, n, loop,
                                    FootStep(cal), 2.0 * NSkvnxPthPch);
  if (st == 0) clm::WidenPathBox(a.pthpntSP);
  return st;
}

// A 3-axis ball's traced passes get the crease points of the concave folds
// they cross, and their runs along such folds are carried on where they
// leave them, within the area: the machining area's bounds (an MD area's
// outline less its removal areas). 0 or a failure status.
int FoldCreases(const Stage& s, const NSkvnfDivArea& a) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (a.pthpntSP == nullptr || s.slv->pthAxis == 5 || cal == nullptr ||
      cal->ctTlSetSP == nullptr || cal->ctTlSetSP->tltyp != NSPRJ_BALL)
    return 0;
  // An MD area's bounds are its header's; the others' the list keeps.
  NSkvnfCntBnd* md = nullptr;
  if (s.md && s.midHd != nullptr) {
    BmAreaSet held{BDG_ID_NSkvnMakMclmn};
    auto* shapes = held.Take<mch::AreaBound>(s.midHd->numRmv + 1);
    int num = 0;
    if (shapes == nullptr) return -1;
    if (mch::MdAreaBounds(s.midHd, shapes, &num))
      md = mch::CopyBounds(BDG_ID_NSkvnMakMclmn, shapes, num);
  }
  const NSkvnfCntBnd* bounds = s.md ? md : s.list->cntBndSP;
  const int st = clm::PutFoldCreases(BDG_ID_NSkvnMakMclmn, a.pthpntSP->eltPPtsSP, bounds);
  if (md != nullptr) BmFreeArea(md);
  if (st == 0) clm::WidenPathBox(a.pthpntSP);
  return st;
}

// The CL of area a: traced (PITCH) or divided. kGoOn, kNextArea, kCalcStop
// or a failure status.
int AreaCL(const Stage& s, NSkvnfDivArea& a) {
  NSkvnfSlvPrm* slv = s.slv;
  int st = 0;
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
      return -1;
    }
    if (a.areaTyp == 3) a.offLinSP = nullptr;  // a CLOSE area makes its CL without it
    st = NSkvnMakTrsCL(a.cutRngSP, a.baseClSP, a.offLinSP, s.bndLine, &a.pthpntSP,
                       &a.clInfHedSP);
    if (st == 999) {
      if (s.md && s.plyIo) {
        const int r = PutCL(a);
        if (r != 0) return r;
      }
      std::printf("\n[%s STOP] CL Cal. Stop in %d\n", kMe, NSkvnxCLNo);
      return kCalcStop;
    }
    if (st != 0) {
      const int r = AreaFails(s, a, "CL Calculate", "NSkvnMakTrsCL", st, -2);
      return r != 0 ? r : kNextArea;
    }
    st = ReachGuideCorners(s, a);
    if (st != 0) {
      const int r = AreaFails(s, a, "CL Calculate", "ReachGuideCorners", st, -2);
      return r != 0 ? r : kNextArea;
    }
    st = ReachRectFeet(a);
    if (st != 0) {
      const int r = AreaFails(s, a, "CL Calculate", "ReachRectFeet", st, -2);
      return r != 0 ? r : kNextArea;
    }
    st = FoldCreases(s, a);
    if (st != 0) {
      const int r = AreaFails(s, a, "CL Calculate", "FoldCreases", st, -2);
      return r != 0 ? r : kNextArea;
    }
  } else {
    st = NSkvnMakDivCL(a.cutRngSP, a.offLinSP, s.bndLine, &a.pthpntSP, &a.clInfHedSP);
    // The divided CL released the uncut region and the offset area data.
    a.cutRngSP = nullptr;
    a.offLinSP = nullptr;
    if (st != 0) {
      const int r = AreaFails(s, a, "CL Calculate", "NSkvnMakDivCL", st, -3);
      return r != 0 ? r : kNextArea;
    }
  }
  return kGoOn;
}

// MD mode: the area's CL inside the removal areas cut away; an area left
// without CL is switched off, the rest written when asked. 0 or -6.
int RemovalStep(const Stage& s, NSkvnfDivArea& a) {
  if (a.sideFlg == 2 && a.rootFlg == 1) {
    a.fstRmvFlg = s.list->divAreaSP[0].efctFlg == 1 ? 0 : 1;
  }
  const int st = NSkvnRmvAreCL(s.midHd, &a, &a.pthpntSP, &a.clInfHedSP);
  if (st != 0) {
    AreaFails(s, a, "CL Removal", "NSkvnRmvAreCL", st, 0);
    return 0;
  }
  if (a.pthpntSP == nullptr || a.pthpntSP->numEltPPts == 0 || a.pthpntSP->eltPPtsSP == nullptr) {
    a.efctFlg = 0;
    return 0;
  }
  // A flat or bull-nose end's CL run through the corners of the narrowed
  // outline beside them (3-axis paths of the 3D offset).
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double r = mch::FlatTipRadius();
  if (r > 0.0 && NSkvnxAreDim == 2 && s.slv->pthAxis != 5 && cal != nullptr &&
      clm::ReachMdCorners(BDG_ID_NSkvnMakMclmn, s.midHd, a.pthpntSP, r, cal->tol,
                          0.5 * NSkvnxPthPch) != 0) {
    AreaFails(s, a, "CL Removal", "ReachMdCorners", -2, 0);
    return 0;
  }
  // A ball's CL run through the corners of the outline beside them, as far
  // as a pitch off: the level by the outline stands up to half a pitch in
  // and ends on the chord the offset line cuts across the corner.
  if (r == 0.0 && NSkvnxAreDim == 2 && s.slv->pthAxis != 5 && cal != nullptr &&
      cal->ctTlSetSP != nullptr && cal->ctTlSetSP->tltyp == NSPRJ_BALL &&
      clm::ReachMdBallCorners(BDG_ID_NSkvnMakMclmn, s.midHd, a.pthpntSP, cal->toolRad + cal->thick,
                              cal->tol, NSkvnxPthPch) != 0) {
    AreaFails(s, a, "CL Removal", "ReachMdBallCorners", -2, 0);
    return 0;
  }
  return s.plyIo ? PutCL(a) : 0;
}

}  // namespace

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
  Stage s;
  s.slv = slv;
  s.saved = &saved;
  s.md = NSkvnxMDFlg == 1;
  s.bondHold = NSkvnxBndHldFlg == 1;
  if (kind < 0 || kind > 3 || list == nullptr || (s.md && midHd == nullptr) ||
      (s.bondHold && bndLine == nullptr)) {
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
  s.insert = (kind & 2) == 0;
  s.clip = (kind & 1) != 0;
  s.plyIo = slv->plyIo != 0;
  s.bndLine = bndLine;
  s.midHd = midHd;
  s.list = list;
  const int nArea = list->numarea;
  for (int i = 0; i < nArea; ++i) {
    NSkvnxAreaNo = i;
    NSkvnfDivArea& a = list->divAreaSP[i];
    if (a.efctFlg == 0) continue;
    NScmnBatPrg("DIV AREA", 2, i + 1, nArea);
    int r = SetAreaCase(s, a);
    if (r != 0) return BdgFail(r);
    r = BoundaryStep(s, a);
    if (r < 0) return BdgFail(r);
    if (r == kNextArea) continue;
    r = AreaCL(s, a);
    if (r == kCalcStop) return kCalcStop;
    if (r < 0) return BdgFail(r);
    if (r == kNextArea || !s.md) continue;
    r = RemovalStep(s, a);
    if (r != 0) return BdgFail(r);
  }
  return 0;
}
