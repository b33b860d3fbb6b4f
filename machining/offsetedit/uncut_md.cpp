// Uncut region of one MD divided area: on every scan line that the area
// spans, the stretches between neighbouring transit points of its lines
// whose middle lies inside the machining area polygon, or on it and
// confirmed by the MD data's uncut regions; stretches over several scan
// polylines split at the polylines' ends.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnMakUcrMD";

// Whether pnt lies on a range of region ucr on scan line scan of direction
// dir: *io 1 or 0 (a line outside the region is 0). 0 or the failure of
// the query.
int onRegion(const NSkvnfUnCutRegion* ucr, const double* pnt, double par, int dir, int scan,
             int* io, int* endFlg) {
  int onRng = -1, end = 0;
  const int rel = scan - (dir == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0]);
  const int s = NSkvnChkOnUcr(ucr, pnt, par, dir, rel, io, &onRng, &end);
  if (endFlg != nullptr) *endFlg = end;
  if (s == -2) {
    *io = 0;
    return 0;
  }
  return s;
}

// The guide check of one divided point between transit points a and b:
// a plane guide confirms; a space guide asks its own uncut region, the
// answer inverted unless an unguided point of the other lines lies on
// that region too. 0 (*ioflg unchanged without one guide); -1 the ID
// names no partition line; -2 it has no uncut region; -3 / -4 a query.
int kvnMUMSub06(const NSkvnfDivTrsLn* lines, const NSkvnfMidGudHd* hdr, const NSscnfTrsPnt& a,
                const NSscnfTrsPnt& b, const double* pnt, int dir, int scan, double par,
                int* ioflg) {
  BDG_TRACE(BDG_ID_kvnMUMSub06, "kvnMUMSub06");
  std::int32_t id = a.ID;
  if (id == NSKVN_MARK_NONE) id = b.ID;
  if (id == NSKVN_MARK_NONE) return 0;
  if (a.ID != NSKVN_MARK_NONE && b.ID != NSKVN_MARK_NONE && a.ID != b.ID) return 0;
  // The entity ID of a line's point is the index of the partition line it
  // came from; that entry holds the offset transit points and region.
  if (id < 0 || id >= hdr->numPrt || hdr->prtSP == nullptr) return -1;
  const NSkvnfMidAr& gud = hdr->prtSP[id];
  if (gud.dim == 1) {
    *ioflg = 1;
    return 0;
  }
  const NSkvnfUnCutRegion* ucr = gud.ucrSP;
  if (ucr == nullptr) return -2;
  const double d2 = oae::Distance() * oae::Distance();
  int chkFlg = 0;
  for (int g = 1; g < 4 && chkFlg == 0; ++g) {
    const NSkvnfDivTrsGrp& grp = lines->grpA[g];
    if (grp.num <= 0 || grp.hedSP == nullptr) continue;
    const NSscnfTrsPntHed& h = grp.hedSP[0];
    for (int k = 0; k < h.trsPos && chkFlg == 0; ++k) {
      const NSscnfTrsPnt& t = h.trsPntSP[k];
      if (t.ID != NSKVN_MARK_NONE) continue;
      bool nearGuide = false;
      const NSscnfTrsPntHed* gt = gud.afttrsSP;
      for (int m = 0; gt != nullptr && m < gt->trsPos && !nearGuide; ++m)
        nearGuide = !(zqDist2(3, t.pntA, gt->trsPntSP[m].pntA) > d2);
      if (nearGuide) continue;
      const bool onY = t.stX == t.edX;
      int io = 0;
      if (onRegion(ucr, t.pntA, t.plyPara, onY ? 1 : 0, onY ? t.stX : t.stY, &io, nullptr) != 0)
        return -3;
      if (io == 1) chkFlg = 1;
    }
  }
  if (onRegion(ucr, pnt, par, dir, scan, ioflg, nullptr) != 0) return -4;
  if (chkFlg == 0) *ioflg = *ioflg == 0 ? 1 : 0;
  return 0;
}

// Confirms a candidate between map entries a and b whose middle lies on
// the polygon: the 2nd to 4th of five points dividing the scan polyline
// between them are asked on the machining area's uncut region and, away
// from its range ends, on the guide. *ioflg 1 confirmed. 0; -1 the
// polyline; -2 / -3 a parameter off it; -4 memory; -5 the division; -6 /
// -7 a query; -8 releasing the points.
int kvnMUMSub05(int dir, const NSkvnfDivTrsLn* lines, const NSkvnfMidGudHd* hdr,
                const NSscnfTrsPnt& a, const NSscnfTrsPnt& b, int* ioflg) {
  BDG_TRACE(BDG_ID_kvnMUMSub05, "kvnMUMSub05");
  *ioflg = 2;
  const NSkvnfUnCutRegion* area = hdr->areSP != nullptr ? hdr->areSP->ucrSP : nullptr;
  const int scan = dir == 0 ? a.stY : a.stX;
  const NSscnfScnSet* set = NSkvnxScnSetA[dir];
  if (area == nullptr || set == nullptr || scan < 0 || scan >= set->numScnLin) return -1;
  NSscnfScnLin* lin = &set->scnLinA[scan];
  if (a.plyNo < 0 || a.plyNo >= lin->numPly) return -1;
  NSscnfScnPlyL* ply = &lin->plyA[a.plyNo];
  if (ply->PNTP == nullptr && NSplbIofPlGtA(ply) != 0) return -1;
  const int ia = static_cast<int>(a.plyPara), ib = static_cast<int>(b.plyPara);
  int rc = 0;
  NSkvnfPntsLin pl{};
  NSkvnfDivPnt* div = nullptr;
  if (ia < 0 || ia > ply->NPNT - 2) rc = -2;
  else if (ib < 0 || ib > ply->NPNT - 1) rc = -3;
  if (rc == 0) {
    pl.numPnt = ply->NPNT;
    pl.pntsSP = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnMUMSub05, ply->NPNT, 24));
    if (pl.pntsSP == nullptr) rc = -4;
    for (int k = 0; rc == 0 && k < ply->NPNT; ++k)
      std::memcpy(pl.pntsSP[k], ply->PNTP[k].cpntA, sizeof pl.pntsSP[k]);
  }
  int num = 0;
  if (rc == 0) {
    double len = 0.0;
    if (NSkvnDivPntLN(2, 5, 0.0, &pl, ia, ib, a.pntA, b.pntA, &len, &num, &div) != 0 || num < 4)
      rc = -5;
  }
  for (int k = 1; rc == 0 && k <= 3 && k < num; ++k) {
    int end = 0;
    if (onRegion(area, div[k].pntS, div[k].tPar, dir, scan, ioflg, &end) != 0) {
      rc = -6;
      break;
    }
    if (*ioflg == 0) break;
    if (end != 1 && kvnMUMSub06(lines, hdr, a, b, div[k].pntS, dir, scan, div[k].tPar, ioflg) != 0)
      rc = -7;
  }
  if (div != nullptr) BmFreeArea(div);
  if (pl.pntsSP != nullptr) BmFreeArea(pl.pntsSP);
  if (pl.dDatP != nullptr) BmFreeArea(pl.dDatP);
  if (oae::PlyIoOn()) {
    if (BmFreeArea(ply->PNTP) != 0 && rc == 0) rc = -8;
    ply->PNTP = nullptr;
  }
  return rc;
}

// Cuts the ranges of one scan path record that run over several scan
// polylines of its line at the polylines' ends (a range from polyline f to
// g becomes g - f + 1 ranges, one per polyline). 0; -2 memory; -3 / -4 the
// points of a polyline could not be fetched or released.
int kvnMUMSub02(NSkvnfUnCutRng* scn) {
  BDG_TRACE(BDG_ID_kvnMUMSub02, "kvnMUMSub02");
  const int st = NSkvnSplRngPL(scn, oae::PlyIoOn() ? 1 : 0);
  if (bdg_trc.snapping()) {
    BdgSnpLinF("<%s> Return Result", "kvnMUMSub02");
    NSkvnDspScnRg(0, scn);
  }
  return st;
}

// The ranges of every scan path of direction dir of the region: a
// candidate whose middle lies inside the polygon, or on it with ends at
// least sqrt 3 DISTANCE apart and confirmed. 0; -3 memory; -4 a range end;
// -5 the split; -6 / -7 a judgement.
int makeRanges(int dir, NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* map, int num,
               const double (*poly)[3], int numPoly, const NSkvnfDivTrsLn* lines,
               const NSkvnfMidGudHd* hdr) {
  struct Ctx {
    int dir;
    const double (*poly)[3];
    int numPoly;
    const NSkvnfDivTrsLn* lines;
    const NSkvnfMidGudHd* hdr;
  } ctx{dir, poly, numPoly, lines, hdr};
  NSkvnfRngJdg judge = [](void* p, const NSscnfTrsPnt* a, const NSscnfTrsPnt* b, int* io) {
    const Ctx& c = *static_cast<Ctx*>(p);
    const double d2 = oae::Distance() * oae::Distance();
    const double dd = zqDist2(3, a->pntA, b->pntA);
    if (dd < d2) return 0;
    double jp[3] = {a->pntA[0], a->pntA[1], 0.0};
    jp[c.dir] = 0.5 * (a->pntA[c.dir] + b->pntA[c.dir]);
    double edg[6];
    if (NSscnJdgInOut(jp, 3, c.numPoly, c.poly, oae::Distance(), io, edg) != 0) return -6;
    if (*io != 2) return 0;
    *io = 0;
    if (dd < 3.0 * d2) return 0;
    int conf = 0;
    if (kvnMUMSub05(c.dir, c.lines, c.hdr, *a, *b, &conf) != 0) return -7;
    *io = conf == 1 ? 1 : 0;
    return 0;
  };
  NSkvnfPthDone done = [](void*, int, NSkvnfUnCutRng* scn) {
    return scn->numRng > 0 && kvnMUMSub02(scn) != 0 ? -5 : 0;
  };
  return NSkvnMakPthRg(dir, ucr, map, num, BDG_ID_kvnMUMSub01, judge, done, &ctx);
}

// The region over the scan lines of the maps with its ranges. 0; -1 input;
// -2 the region; else as makeRanges.
int kvnMUMSub01(const NSkvnfMidGudHd* hdr, const double (*poly)[3], int numPoly,
                const NSkvnfDivTrsLn* lines, const int* counts, const NSscnfTrsPnt* xMap,
                const NSscnfTrsPnt* yMap, NSkvnfUnCutRegion** ucrP) {
  BDG_TRACE(BDG_ID_kvnMUMSub01, "kvnMUMSub01");
  if (lines == nullptr || poly == nullptr || xMap == nullptr || yMap == nullptr) return -1;
  const std::int32_t xA[2] = {xMap[0].stY, xMap[counts[0] - 1].stY};
  const std::int32_t yA[2] = {yMap[0].stX, yMap[counts[1] - 1].stX};
  if (NSkvnMakUcr00(1, xA, yA, ucrP) != 0) return -2;
  if (const int s = makeRanges(0, *ucrP, xMap, counts[0], poly, numPoly, lines, hdr); s != 0)
    return s;
  return makeRanges(1, *ucrP, yMap, counts[1], poly, numPoly, lines, hdr);
}

}  // namespace

int NSkvnMakUcrMD(NSkvnfDivTrsLn* lines, NSkvnfOffAreaDat* oad, NSkvnfMidGudHd* hdr,
                  NSkvnfUnCutRegion** ucrP) {
  BDG_TRACE(BDG_ID_NSkvnMakUcrMD, "NSkvnMakUcrMD");
  if (lines == nullptr || oad == nullptr || hdr == nullptr || ucrP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  NSscnfTrsPnt* xMap = nullptr;
  NSscnfTrsPnt* yMap = nullptr;
  double (*pts)[3] = nullptr;
  int counts[2] = {0, 0}, setPos[2] = {0, 0}, rc = 0;
  if (const int s = NSkvnDivRngPT(2, lines, counts, &xMap, &yMap, setPos); s != 0) {
    std::printf("\n[%s ERROR] in NSkvnDivRngPT: %d\n", kName, s);
    rc = -2;
  }
  int n = 0;
  if (rc == 0) {
    if (const int s = NSkvnCnvMacAr(oad, &n, &pts); s != 0) {
      std::printf("\n[%s ERROR] in NSkvnCnvMacAr: %d\n", kName, s);
      rc = -5;
    }
  }
  if (rc == 0) {
    // The polygon: points closer than DISTANCE to the last kept one or to
    // the first are left out, the last point is not used, the first closes.
    const double d2 = oae::Distance() * oae::Distance();
    int kept = n > 0 ? 1 : 0;
    for (int i = 1; i + 1 < n; ++i) {
      if (zqDist2(3, pts[i], pts[kept - 1]) >= d2 && zqDist2(3, pts[i], pts[0]) >= d2) {
        if (kept != i) std::memcpy(pts[kept], pts[i], sizeof pts[i]);
        ++kept;
      }
    }
    if (n > 1) std::memcpy(pts[kept], pts[0], sizeof pts[0]);
    if (const int s = kvnMUMSub01(hdr, pts, kept, lines, counts, xMap, yMap, ucrP); s != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", kName, "kvnMUMSub01", s);
      rc = -3;
    }
  }
  for (void* p : {static_cast<void*>(xMap), static_cast<void*>(yMap), static_cast<void*>(pts)})
    if (p != nullptr) BmFreeArea(p);
  if (rc == 0 && bdg_trc.snapping() && *ucrP != nullptr) {
    BdgSnpLinF("<%s> Make (*cutRngSPP) = ", kName);
    NSkvnDspStr00(*ucrP);
  }
  return rc;
}
