// The 2D offset stage: a 2D machining area turned into its uncut region,
// offset line paths and offset area data from the crossings of its lines
// with the scan lines, without laying it onto the model; and the rotation
// direction of closed point lines that sets the paths' point order.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/off2d_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnOffAre2D";

// The rotation direction of the shape's point chain, closed by its first
// point, into *side (1 counterclockwise, 2 clockwise, 0 none). 0; 1 no
// shape; -1 no memory for the copy.
int kvnOA2Sub00(int traced, const NSkvnfShpAr* shp, int* side) {
  BDG_TRACE(BDG_ID_kvnOA2Sub00, "kvnOA2Sub00");
  *side = 0;
  if (shp == nullptr) return 1;
  const int n = shp->numpnt > 0 ? shp->numpnt : 0;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(bdg_trc.id(), n + 1, 24));
  if (pts == nullptr) return -1;
  int k = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < n; p = p->nxtSP, ++k)
    std::memcpy(pts[k], p->pnt, 24);
  if (k > 0) std::memcpy(pts[k++], pts[0], 24);
  if (traced) {
    BdgSnpLinF("numAreaPly = %d", k);
    for (int i = 0; i < k; ++i) BdgSnpLinF("(%d) %lf,%lf,%lf", i, pts[i][0], pts[i][1], pts[i][2]);
  }
  double area = 0.0;
  const int r = NSkvnGetRotDr(k, pts, &area);
  *side = r < 0 ? 0 : r;
  BmFreeArea(pts);
  return 0;
}

double boxWidthX(const NSkvnfShpAr& s) { return std::fabs(s.arbox[1] - s.arbox[0]); }

// The island flag and point order of the first offset line path and the
// reversal of further base loops turning the other way. 0 or -8.
int setDirections(bool snap, NSkvnfArea* area, int arType, NSplbfEltPPts* first) {
  int isla = 1;
  if (arType == 2) {
    const int ast = NSkvnxGudLoopNumA[0];
    isla = ast < area->numshp && boxWidthX(area->arshpSP[0]) > boxWidthX(area->arshpSP[ast]) ? 1
                                                                                              : 0;
  }
  if (first != nullptr) first->islflg = static_cast<std::uint8_t>(isla);
  if (snap) BdgSnpLinF("<%s> 1th CL islaFlg = %d", kName, isla);
  const NSkvnfShpAr* outl = arType == 1 ? &area->wkshpSP[0] : &area->arshpSP[0];
  int fstSide = 0;
  if (const int st = kvnOA2Sub00(snap, outl, &fstSide); st != 0) {
    std::printf("\n[%s ERROR] on kvnOA2Sub00(): %d\n", kName, st);
    return -8;
  }
  if (fstSide <= 0) return 0;
  if (first != nullptr) first->pntdir = (isla == 1) != (fstSide == 2) ? 2 : 1;
  if (snap)
    BdgSnpLinF("<%s> 1th CL ptsDir = %d fstSide=%d", kName, first != nullptr ? first->pntdir : 0,
               fstSide);
  NSplbfEltPPts* path = first;
  for (int k = 2; k <= NSkvnxGudLoopNumA[0] && k <= area->numshp; ++k) {
    path = path != nullptr ? path->nextSP : nullptr;
    int nSide = 0;
    (void)kvnOA2Sub00(snap, &area->arshpSP[k - 1], &nSide);
    if (snap) BdgSnpLinF("<%s> %dth CL nSide=%d", kName, k, nSide);
    if (path != nullptr && nSide > 0 && nSide != fstSide) NSkvnRevDirDt(1, path, nullptr);
  }
  return 0;
}

// The debug path files of the results (traced runs only).
void dumpResults(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* pth, NSkvnfOffAreaDat* dat) {
  char nam[32];
  BdgSnpLinF("<%s> Made (*baseCLSPP) = " BDG_ADR, kName, BdgAdr(pth));
  for (const NSplbfEltPPts* e = pth; e != nullptr; e = e->nextSP) NSkvnDspEltPP(e);
  BdgSnpLinF("<%s> Made (*cutRngSPP) = " BDG_ADR, kName, BdgAdr(ucr));
  if (ucr != nullptr) {
    std::snprintf(nam, 18, "path/ucrR%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    NSkvnDmpUcrFL(0, ucr, nam);
  }
  BdgSnpLinF("<%s> Made (*offAreaSPP) = " BDG_ADR, kName, BdgAdr(dat));
  if (dat != nullptr) {
    std::snprintf(nam, 18, "path/offsetR%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    NSkvnPutDbgFL(nam, 0, 0, nullptr, dat, nullptr, nullptr);
  }
}

// The stage's work after the work shapes: projection, area data, guide
// table and directions. 0, 999 or a failure status of the stage.
int runStage(bool snap, NSkvnfArea* area, NSkvnfPrjLin* prj, NSkvnfUnCutRegion** ucrP,
             NSplbfEltPPts** pthP, NSkvnfOffAreaDat** datP) {
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  const int arType = s->areTyp;
  NScmnBatPrg("NSkvnPrjAre2D()", 0, 0, 0);
  if (const int st = NSkvnPrjAre2D(area, prj); st < 0) {
    std::printf("\n[%s ERROR] on NSkvnPrjAre2D(): %d\n", kName, st);
    return -3;
  } else if (st >= 990) {
    return 999;
  }
  NScmnBatPrg("NSkvnCreDat2D()", 0, 0, 0);
  if (const int st = NSkvnCreDat2D(area, prj, nullptr, pthP, ucrP, datP); st < 0) {
    std::printf("\n[%s ERROR] on NSkvnCreDat2D(): %d\n", kName, st);
    return -4;
  }
  if (arType == 4 && *datP != nullptr && (*datP)->gudCrsSP != nullptr) {
    NSkvnfGudCrs* d = (*datP)->gudCrsSP;
    const NSplbfEltPPts* e = *pthP;
    const int n = e != nullptr ? e->numPnt : 0;
    d->numGudPnt = n;
    d->gudPntSP = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_NSkvnOffAre2D, n > 0 ? n : 1, 24));
    if (d->gudPntSP == nullptr) {
      std::printf("%s ERROR BmAllocArea() return NULL ( Request Size: %d ) (%d)\n", kName, n * 24,
                  -1);
      return -10;
    }
    for (int k = 0; k < n; ++k) std::memcpy(d->gudPntSP[k], e->pntsSP[k].cpntA, 24);
    if (const int st = NSkvnMakGudTB(prj->trsHedSPA[0], d); st < 0) {
      std::printf("\n[%s ERROR] on NSkvnMakGudTB(): %d\n", kName, st);
      return -11;
    }
  }
  if (snap) BdgSnpLinF("<%s> pthTyp = %d areaTyp = %d", kName, s->pitTyp, arType);
  if (s->pitTyp == 1 && arType != 4) return setDirections(snap, area, arType, *pthP);
  return 0;
}

}  // namespace

int NSkvnGetRotDr(int numPnt, const double (*pnts)[3], double* area) {
  BDG_TRACE(BDG_ID_NSkvnGetRotDr, "NSkvnGetRotDr");
  *area = 0.0;
  if (numPnt < 1 || pnts == nullptr) return -1;
  const double* p0 = pnts[0];
  auto d2 = [](const double* a, const double* b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
  };
  if (d2(p0, pnts[numPnt - 1]) > 1e-12) return -1;
  double sum = 0.0;
  for (int i = 2; i <= numPnt - 1; ++i) {
    const double ax = pnts[i - 1][0] - p0[0], ay = pnts[i - 1][1] - p0[1];
    const double bx = pnts[i][0] - p0[0], by = pnts[i][1] - p0[1];
    if (std::hypot(ax, ay) > 1e-6 && std::hypot(bx, by) > 1e-6 && d2(pnts[i - 1], pnts[i]) > 1e-12)
      sum += 0.5 * (ax * by - ay * bx);
  }
  *area = sum;
  return sum < -1e-6 ? 2 : (sum > 1e-6 ? 1 : 0);
}

int NSkvnOffAre2D(NSkvnfArea* area, NSkvnfUnCutRegion** ucrP, NSplbfEltPPts** ofsPthP,
                  NSkvnfOffAreaDat** ofsDatP) {
  BDG_TRACE(BDG_ID_NSkvnOffAre2D, "NSkvnOffAre2D");
  const bool snap = bdg_trc.snapping();
  const NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (area == nullptr || ucrP == nullptr || ofsPthP == nullptr || ofsDatP == nullptr ||
      s == nullptr || area->arshpSP == nullptr || area->wkshpSP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  *ucrP = nullptr;
  *ofsPthP = nullptr;
  *ofsDatP = nullptr;
  if (snap) {
    std::snprintf(NSkvnxDbg.flNam, 18, "path/scninpR%dL%d", NSkvnxDbgRNo, NSkvnxDbgLNo);
    NSkvnPutScnCL();
  }
  NScmnBatPrg("NSkvnAddPlyFk()", 0, 0, 0);
  const bool rect = area->areatyp == 1;
  if (rect && area->numshp < 4) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  NSkvnfPrjLin prj;
  std::memset(&prj, 0, sizeof prj);
  int rc = 0;
  if (rect) {
    if (const int st = NSkvnMakWkShp(area); st != 0) {
      std::printf("\n[%s ERROR] on NSkvnMakWkShp(): %d\n", kName, st);
      rc = -6;
    }
  }
  bool edgIds = false;
  if (rc == 0) {
    if (const int st = NSscnIniEdgId(s->rgnMdlNo); st < 0) {
      std::printf("\n[%s ERROR] on NSscnIniEdgId(): %d\n", kName, st);
      rc = -5;
    } else {
      edgIds = true;
    }
  }
  // A RECT area's first work shape is the joined outline made above.
  for (int i = rect ? 1 : 0; rc == 0 && i < (rect ? 2 : area->numshp); ++i) {
    if (const int st = NSkvnIniShpAr(&area->wkshpSP[i], i + 1); st < 0) {
      std::printf("\n[%s ERROR] on NSkvnIniShpAr(): %d\n", kName, st);
      rc = -7;
    }
  }
  if (rc == 0) {
    rc = runStage(snap, area, &prj, ucrP, ofsPthP, ofsDatP);
    // The run ends after this stop: the area and the edge-id table are left
    // as they are; the projected lines are the stage's own.
    if (rc == 999) {
      NSkvnFrePrjLn(&prj);
      return 999;
    }
  }
  if (rc == 0) {
    NScmnBatPrg("Free memory", 0, 0, 0);
    for (int i = 0; i < area->numshp && rc == 0; ++i)
      if (NSkvnFreShpAr(&area->arshpSP[i]) != 0) rc = -90;
    if (rc == 0) {
      BmFreeArea(area->arshpSP);
      area->arshpSP = nullptr;
      const int nw = rect ? 2 : area->numshp;
      for (int i = 0; i < nw && rc == 0; ++i)
        if (NSkvnFreShpAr(&area->wkshpSP[i]) != 0) rc = -91;
    }
    if (rc == 0) {
      BmFreeArea(area->wkshpSP);
      area->wkshpSP = nullptr;
      BmFreeArea(area);
      if (NSkvnxMDFlg == 0) {
        edgIds = false;
        if (const int st = NSscnTrmEdgId(); st < 0) {
          std::printf("\n[%s ERROR] on NSscnTrmEdgId(): %d\n", kName, st);
          rc = -9;
        }
      }
    }
  }
  // A failure leaves the shapes and the area to the run's end, but not the
  // edge-id table.
  if (edgIds && rc != 0) NSscnTrmEdgId();
  NSkvnFrePrjLn(&prj);
  if (snap) dumpResults(*ucrP, *ofsPthP, *ofsDatP);
  return rc;
}
