// Range ends placed on their scan line: the scan polyline a range's start
// or end point lies on (its scan block) and its parameter along that
// polyline, for one point and for every range of an uncut region.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/scan_near_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace mch {

void ScnPlyCand(const NSscnfScnLin* s, const double* p, double tol, int* st, int* ed) {
  const bool xLine = s->linAxs == 1 || s->linAxs == 2;
  const double c = xLine ? p[0] : p[1];
  const int lo = xLine ? 0 : 2;
  const int num = s->plyA != nullptr ? s->numPly : 0;
  *st = -1;
  *ed = -1;
  for (int i = 0; i < num; ++i) {
    const double* box = s->plyA[i].BOX;
    if (box[lo] - tol < c && c < box[lo + 1] + tol) {
      if (*st < 0) *st = i;
      *ed = i;
    } else if (*st >= 0) {
      break;
    }
  }
  if (*st < 0) {
    *st = 0;
    *ed = num - 1;
  }
}

void SnapScnPlyCand(const NSscnfScnLin* s, const char* label, const double* p, int st, int ed) {
  BdgSnpLin("===== Search Near Pnt ====================");
  BdgSnpLinF("scndir=%d, slinnum=%d", s->linAxs, s->numPly);
  BdgSnpLinF("%s=(%lf,%lf,%lf)", label, p[0], p[1], p[2]);
  BdgSnpLinF("stply=%d, edply=%d", st, ed);
}

int NearOnScnPly(NSscnfScnPlyL* ply, const double* p, double* nr, int* seg, double* prm,
                 double* dist) {
  if (ply->PNTP == nullptr && NSplbIofPlGtA(ply) != 0) return -2;
  *seg = -1;
  int same = 0;
  const int st = NSkvnGetNerPt(p, 3, nullptr, ply->PNTP, nullptr, ply->NPNT, nr, seg, prm, 0.0,
                               &same, dist);
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  if (plyIo && ply->adr.typno > 0 && ply->PNTP != nullptr) {
    if (BmFreeArea(ply->PNTP) != 0) return -4;
    ply->PNTP = nullptr;
  }
  return st < 0 ? -3 : 0;
}

}  // namespace mch

namespace {

// MD mode: the nearest scan polyline of the line to the point, searched
// among those whose extent along the line holds it (all when none does);
// the first of equal distances wins. 0; -1 a missing argument; -2 a fetch,
// -3 the nearest-point search, -4 a release failed.
int kvnSRBSub00(int traced, NSscnfScnLin* slinSP, double* prjPntSP, int* scnBlkOut,
                double* parOut) {
  BDG_TRACE(BDG_ID_kvnSRBSub00, "kvnSRBSub00");
  static const char me[] = "kvnSRBSub00";
  if (slinSP == nullptr || prjPntSP == nullptr || scnBlkOut == nullptr || parOut == nullptr)
    return -1;
  const bool snap = traced != 0 && bdg_trc.snapping();
  const double tol = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
  int stply = 0, edply = -1;
  mch::ScnPlyCand(slinSP, prjPntSP, tol, &stply, &edply);
  if (snap) mch::SnapScnPlyCand(slinSP, "prjPntSP", prjPntSP, stply, edply);
  double best = 1.0e9;
  for (int i = stply; i <= edply; ++i) {
    double nr[3], prm = 0.0, dist = 0.0;
    int cnt = -1;
    const int st = mch::NearOnScnPly(&slinSP->plyA[i], prjPntSP, nr, &cnt, &prm, &dist);
    if (st != 0) return st;
    if (cnt < 0 || !(dist < best)) continue;
    best = dist;
    *scnBlkOut = i;
    *parOut = cnt + prm;
    if (snap) BdgSnpLinF("%s MIN", me);
  }
  return 0;
}

}  // namespace

int NSkvnSetRngBD(NSkvnfCLPtInf* ptInf, double* point, int no, int type, NSscnfScnLin* slinSP,
                  int scnBlk, double par) {
  BDG_TRACE(BDG_ID_NSkvnSetRngBD, "NSkvnSetRngBD");
  static const char me[] = "NSkvnSetRngBD";
  if (ptInf == nullptr || point == nullptr || (scnBlk == -1 && slinSP == nullptr)) return -1;
  ptInf->no = no;
  ptInf->type = type;
  ptInf->clip = 1;
  ptInf->koshi = 0;
  ptInf->trcIdx = 0;
  ptInf->trcFlg = 0;
  ptInf->useFlg = 1;
  ptInf->clipCLNo = 0;
  for (int k = 0; k < 3; ++k) {
    ptInf->pntS[k] = point[k];
    ptInf->dblA[k] = 0.0;
  }
  ptInf->clippar = -1.0e9;
  ptInf->lin = 0;
  int st = 0;
  if (scnBlk != -1) {
    ptInf->scnBlk = scnBlk;
    ptInf->par = par;
  } else {
    std::int32_t blk = -1;
    double pos = 0.0;
    double p[3] = {point[0], point[1], point[2]};
    if (NSkvnxMDFlg == 0) {
      const int rc = NSkvnPrjScnPT(slinSP, p, -1, 0, 0.1, &blk, &pos);
      if (rc < 0) {
        std::printf("\n[%s ERROR] on NSkvnPrjScnPT(): %d\n", me, rc);
        st = -2;
      }
    } else {
      int b = -1;
      const int rc = kvnSRBSub00(bdg_trc.snapping() ? 1 : 0, slinSP, p, &b, &pos);
      if (rc < 0) {
        std::printf("\n[%s ERROR] on kvnSRBSub00(): %d\n", me, rc);
        st = -3;
      }
      blk = b;
    }
    if (st == 0) {
      ptInf->scnBlk = blk;
      ptInf->par = pos;
    }
  }
  if (bdg_trc.snapping()) BdgSnpLinF("<%s> Return Status = %d", me, st);
  return st;
}

int NSkvnSetPrmBD(NSkvnfUnCutRegion* cutRngSP) {
  BDG_TRACE(BDG_ID_NSkvnSetPrmBD, "NSkvnSetPrmBD");
  static const char me[] = "NSkvnSetPrmBD";
  if (cutRngSP == nullptr) return -1;
  for (int dir = 0; dir < 2; ++dir) {
    NSkvnfUnCutRng* lines = dir == 0 ? cutRngSP->xScnSP : cutRngSP->yScnSP;
    const int numLin = dir == 0 ? cutRngSP->numScnX : cutRngSP->numScnY;
    for (int l = 0; lines != nullptr && l < numLin; ++l) {
      NSkvnfUnCutRng& scn = lines[l];
      for (int r = 0; scn.rngSP != nullptr && r < scn.numRng; ++r) {
        NSkvnfScnRng& rng = scn.rngSP[r];
        int rc = NSkvnSetRngBD(&rng.clpStS, rng.clpStS.pntS, rng.clpStS.no, 1, scn.scnLinSP, -1, 0.0);
        if (rc != 0) {
          std::printf("\n[%s ERROR rtnv = %d ] on NSkvnSetRngBD() Start Point \n", me, rc);
          return -2;
        }
        rng.rngStS.scnBlk = rng.clpStS.scnBlk;
        rng.rngStS.par = rng.clpStS.par;
        rc = NSkvnSetRngBD(&rng.clpEdS, rng.clpEdS.pntS, rng.clpEdS.no, 2, scn.scnLinSP, -1, 0.0);
        if (rc != 0) {
          std::printf("\n[%s ERROR rtnv = %d] on NSkvnSetRngBD() End Point \n", me, rc);
          return -3;
        }
        rng.rngEdS.scnBlk = rng.clpEdS.scnBlk;
        rng.rngEdS.par = rng.clpEdS.par;
      }
    }
  }
  return 0;
}
