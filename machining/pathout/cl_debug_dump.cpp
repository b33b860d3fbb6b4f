// Debug dumps of CL data: a CL path list into the snap output, and what is
// known about the CL and CL point at the DBGINFOPRT debug point on standard
// output.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

// A point matches the debug point when it differs from it by less than the
// tolerance in each of x, y and z.
bool atDebugPoint(const double* p) {
  const double* d = NSkvnxDbgInfPnt.pntA;
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(p[k] - d[k]) < d[3])) return false;
  return true;
}

void kvnDspDbgCLHd(std::int32_t clNo, const NSkvnfCLInfHed* hed) {
  std::printf("   CL No        = %d\n", clNo);
  std::printf("   OffSet Level = %d\n", NSkvnxOffLvl);
  if (hed == nullptr || hed->clInfA == nullptr) return;
  for (std::int32_t i = 0; i < hed->numCL; ++i) {
    const NSkvnfCLInf& c = hed->clInfA[i];
    if (c.No != clNo) continue;
    std::printf("   CL No        = %d\n", c.No);
    std::printf("   OffSet Level = %d\n", c.Lvl);
    std::printf("   CL Type      = %d\n", c.clType);
    std::printf("   Pre. CL No   = %d (" BDG_ADR ")\n", c.preId, BdgAdr(c.parentP));
    return;
  }
}

void kvnDspDbgCLPt(const NSkvnfCLPoint* p) {
  const NSkvnfCLPtInf& i = p->clptS;
  std::printf("2, CL Point Infomation\n");
  std::printf(
      "   No %3d, Type: %d, Clip: %d(%d), Koshi: %d, Trace: %1d/%5d, Scan-Block: %3d\n",
      p->no, i.type, i.clip, i.clipCLNo, i.koshi, i.trcFlg, i.trcIdx, i.scnBlk);
  std::printf("   x,y,z = %lf, %lf, %lf\n", i.pntS[0], i.pntS[1], i.pntS[2]);
  std::printf("   par   = %lf, clippar = %lf\n", i.par, i.clippar);
}

void heading() {
  std::printf("\n--- Debug Infomation ------------------------------------\n");
  std::printf("1, CL Infomation\n");
}

}  // namespace

int NSkvnDspPthPt(const NSplbfPthPts* pth) {
  if (pth == nullptr) return -1;
  BdgSnpLinF("*** 工具経路のダンプ [ NSplbfPthPts型 ] *****************");
  BdgSnpLinF("[経路のヘッダ部(NSplbfPthPts)]");
  BdgSnpLinF("   経路の本数    : %d", pth->numEltPPts);
  BdgSnpLinF("   経路のMin/Max : %lf,%lf,%lf", pth->boxAA[0][0], pth->boxAA[1][0], pth->boxAA[2][0]);
  BdgSnpLinF("                 : %lf,%lf,%lf", pth->boxAA[0][1], pth->boxAA[1][1], pth->boxAA[2][1]);
  BdgSnpLinF("   経路の始点    : %lf,%lf,%lf", pth->stPntA[0], pth->stPntA[1], pth->stPntA[2]);
  BdgSnpLinF("   経路の終点    : %lf,%lf,%lf", pth->edPntA[0], pth->edPntA[1], pth->edPntA[2]);
  int st = 0;
  for (const NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr; e = e->nextSP) st = NSkvnDspEltPP(e);
  return st;
}

int NSkvnDspDbgCL(std::int32_t clNo, const NSkvnfCLData* dat, const NSkvnfCLInfHed* hed,
                  std::int32_t numPnt, const NSplbfPlyLPnt* pntA) {
  if (dat == nullptr && pntA == nullptr) return -1;
  if (dat != nullptr) {
    for (const NSkvnfCLPoint* p = dat->clPntSP; p != nullptr; p = p->nxtSP) {
      if (!atDebugPoint(p->clptS.pntS)) continue;
      heading();
      kvnDspDbgCLHd(clNo, hed);
      kvnDspDbgCLPt(p);
      if (p->clptS.type == 5) {
        const NSkvnfCLPoint* b = p->preSP;
        while (b != nullptr && b->clptS.type == 5) b = b->preSP;
        if (b != nullptr) kvnDspDbgCLPt(b);
        const NSkvnfCLPoint* a = p->nxtSP;
        while (a != nullptr && a->clptS.type == 5) a = a->nxtSP;
        if (a != nullptr) kvnDspDbgCLPt(a);
      }
      return 0;
    }
  }
  for (std::int32_t k = 0; pntA != nullptr && k < numPnt; ++k) {
    if (!atDebugPoint(pntA[k].cpntA)) continue;
    heading();
    kvnDspDbgCLHd(clNo, hed);
    std::printf("   Debug Point is made NSkvnPrjLin00()\n");
    break;
  }
  return 0;
}
