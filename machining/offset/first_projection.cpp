// The first projection of the 3D offset: the shapes of the machining area
// projected one by one onto the scan model with offset points, the areas a
// projection divides a shape into gathered, and each area finished with
// its region step, the chaining of its valid cut points and the editing of
// its area points. When the projection cannot serve the area its result
// says so and the offset takes its fallback projection.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "common/nscmn.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/edge_ids_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offset/prj_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

const char kMe[] = "NSkvnPrjAre00";

int areFail(int st, int ret, int kind) {
  if (kind == 0) {
    std::printf("\n### %s ERROR(%d): ret = %d \n", kMe, st, ret);
  } else if (kind == 1) {
    std::printf("\n### %s ERROR(%d): memory error ret=%d\n", kMe, st, ret);
  } else if (kind == 2) {
    std::printf("\n### %s ERROR(%d): memory free ret = %d \n", kMe, st, ret);
  } else if (kind == 3) {
    std::printf("\n### %s ERROR(%d): NSplbIofPlGtA, ret = %d \n", kMe, st, ret);
  } else {
    std::printf("\n### %s ERROR(%d) \n", kMe, st);
  }
  BdgErrSts(st);
  return st;
}

// Frees the point page of a work shape (the shape stays emptied).
void releasePage(NSkvnfShpAr* wk) {
  if (wk != nullptr && wk->pntPage != nullptr) {
    BmFreeFpage(wk->pntPage);
    wk->pntPage = nullptr;
    wk->pntFstSP = wk->pntLstSP = nullptr;
    wk->numpnt = 0;
  }
}

// The edge ids of the ends of every scan polyline. 0 or the status.
int edgeIds(int* ret) {
  static const int kStatus[4] = {0, -2, -17, -3};
  return kStatus[mch::ScanEdgeIds(ret)];
}

// Frees the shape arrays, header arrays, region arrays and record of an
// area whose projection returned other areas. 0 or the status.
int dropArea(NSkvnfArea* area, int n, const int* result, int stShp, int stRgn) {
  for (int k = 0; k < n; ++k) {
    if (result != nullptr && result[k] == 1) continue;
    if (NSkvnFreShpAr(&area->arshpSP[k]) != 0) return stShp;
  }
  BmFreeArea(area->arshpSP);
  BmFreeArea(area->wkshpSP);
  area->arshpSP = area->wkshpSP = nullptr;
  if (NSkvnFreRgnAr(area) != 0) return stRgn;
  BmFreeArea(area);
  return 0;
}

}  // namespace

int kvnPA0Sub00(NSkvnfArea* area, int sid1, int sid2) {
  BDG_TRACE(BDG_ID_kvnPA0Sub00, "kvnPA0Sub00");
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  if (cp == nullptr || sid1 < 1 || sid1 > area->numshp) return sid1;
  const double* box = area->arshpSP[sid1 - 1].arbox;
  const bool ylong = box[3] - box[2] > box[1] - box[0];
  const int ax = ylong ? 1 : 0;
  const int num = cp->numCtPlA[1 - ax];  // the lines across axis ax
  const int i1 = zqIdxIn((box[2 * ax] - cp->basPosA[ax]) / cp->pitch, -2, num + 1);
  const int i2 = zqIdxIn((box[2 * ax + 1] - cp->basPosA[ax]) / cp->pitch, -2, num + 1);
  const int m = (i1 + i2) / 2;
  int outsid = sid1;
  (void)NSkvnChkOutId(area, 0, m, m - 5, m + 4, ylong ? 0 : 1, sid1, sid2, &outsid);
  return outsid;
}

int NSkvnTrsAreP0(NSkvnfShpAr* wkshp) {
  BDG_TRACE(BDG_ID_NSkvnTrsAreP0, "NSkvnTrsAreP0");
  int ptnum = 0, xnum = 0, ynum = 0;
  NSkvnfArePnt* first = nullptr;
  NSkvnfArePnt* prev = nullptr;
  for (NSkvnfArePnt* p = wkshp->pntFstSP; p != nullptr; p = p->nxtSP) {
    p->nxvSP = p->prvSP = nullptr;
    if (p->pF == 0) continue;
    if (p->cF == 0 || p->cF == 1) {
      p->tid = ++ptnum;
      (p->cF == 0 ? xnum : ynum) += 1;
    }
    p->prvSP = prev;
    if (prev == nullptr) {
      first = p;
    } else {
      prev->nxvSP = p;
    }
    prev = p;
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("ptnum:%d = xnum:%d ynum:%d", ptnum, xnum, ynum);
    BdgSnpLinF("\n$$%% PLY START");
    BdgSnpLinF("# numpnt = %d", wkshp->numpnt);
    for (const NSkvnfArePnt* p = first; p != nullptr; p = p->nxvSP) {
      BdgSnpLinF("# pid=%d, ptnum=%d  :: %1d cut scno = %d", p->pid, p->tid, p->cF, p->sno[p->cF & 1]);
      BdgSnpLinF("C %12.5f %12.5f %12.5f", p->ofp[0], p->ofp[1], p->ofp[2]);
    }
    BdgSnpLinF("$$%% PLY END\n");
  }
  if (ptnum == 0) return -1;
  wkshp->pntFstSP = first;
  wkshp->pntLstSP = prev;
  return 0;
}

int NSkvnEdtRgn00(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnEdtRgn00, "NSkvnEdtRgn00");
  auto fail = [](int st, int ret) {
    std::printf("### NSkvnEdtRgn00 ERROR(%d): ret = %d\n", st, ret);
    BdgErrSts(st);
    return st;
  };
  int ret = NSkvnIniRgnAr(area);
  if (ret != 0) return fail(-1, ret);
  NSkvnfShpAr* ref = nullptr;
  for (int k = 0; k < area->numshp && ref == nullptr; ++k) {
    NSkvnfShpAr* w = &area->wkshpSP[k];
    if (w->shptyp == 10 && w->sid == area->outsid) ref = w;
  }
  if (ref != nullptr) {
    ret = NSkvnMakRgnDt(area, ref, 0);
    if (ret != 0) return fail(-2, ret);
  } else if (area->numshp > 0) {
    ref = &area->wkshpSP[area->numshp - 1];
  }
  if ((ret = NSkvnChkRgnDt(area)) != 0) return fail(-3, ret);
  if ((ret = NSkvnAddRgnSc(area, ref)) != 0) return fail(-4, ret);
  if ((ret = NSkvnChkRgnPt(area)) != 0) return fail(-5, ret);
  if (area->areatyp == 2) {
    for (int k = 0; k < area->numshp; ++k) {
      NSkvnfShpAr* w = &area->wkshpSP[k];
      if (w->shptyp != 10 || w->sid == area->outsid) continue;
      if ((ret = NSkvnMakRgnDt(area, w, 0)) != 0) return fail(-7, ret);
    }
    if ((ret = NSkvnChkRgnDt(area)) != 0) return fail(-8, ret);
    if ((ret = NSkvnChkRgnPt(area)) != 0) return fail(-5, ret);
  }
  return 0;
}

namespace {

// The debug switches of the projection (NSkvnxDbgPrjAreA[0]): 1 prints,
// 2 and 4 dump the scan CL with the undercut points and as they come in,
// 8 stops after the projection, 16 prints more.
struct PrjDbg {
  bool dumpFkk = false;
  bool dumpInp = false;
};

PrjDbg debugSwitches() {
  NSkvnxPrjPrt = 0;
  NSkvnxPrjChk = 0;
  PrjDbg d;
  if (NSkvnxDbgPrjAreA[0] > 0) {
    const int v = NSkvnxDbgPrjAreA[0];
    if ((v & 1) != 0) NSkvnxPrjPrt = 1;
    d.dumpFkk = (v & 2) != 0;
    d.dumpInp = (v & 4) != 0;
    if ((v & 8) != 0) NSkvnxPrjChk = 1;
    if ((v & 16) != 0) NSkvnxPrjPrt = 2;
  }
  return d;
}

// The scan CL as they come in, and with the undercut points (debug).
void putScnCL(const char* stem) {
  std::snprintf(NSkvnxDbg.flNam, 18, "path/%sR%dL%d", stem, NSkvnxDbgRNo, NSkvnxDbgLNo);
  (void)NSkvnPutScnCL();
}

// Before the projection: a RECT area's sub-area and work shapes, and (not
// divided) the undercut points and the edge ids of the scan polylines. 0;
// 1 the original offset is to be used; below 0 the failure's status
// (reported). *ret the last status of a step.
int prepare(NSkvnfArea* area, const NSkvnfSlvPrm* slv, const PrjDbg& dbg, int* ret) {
  if (area->areatyp == 1 && (*ret = NSkvnCreSubAr(area)) != 0) return areFail(-11, *ret, 0);
  if (NSkvnxOfsOp % 2 != 0) {
    std::printf("\n[%s] Use original offset\n", kMe);
    return 1;
  }
  if (area->areatyp == 1 && (*ret = NSkvnMakWkShp(area)) != 0) return areFail(-1, *ret, 1);
  if (dbg.dumpInp) putScnCL("scninp");
  if (NSkvnxMDFlg == 0) {
    if ((*ret = NSkvnAddPlyFk(area)) != 0) return areFail(-19, *ret, 0);
    if (dbg.dumpFkk) putScnCL("scnfkak");
    if ((*ret = NSscnIniEdgId(slv != nullptr ? slv->rgnMdlNo : 0)) < 0)
      return areFail(-8, *ret, 0);
    const int st = edgeIds(ret);
    if (st != 0) return areFail(st, *ret, st == -2 ? 3 : (st == -3 ? 2 : 0));
    (void)NSscnSrcEdgId();
  }
  return 0;
}

// The outer shape: of a RING the shape with the largest box diagonal (of
// two alike, the one the scan lines find outside), 2 for a GUIDE, else 1
// (0 for a divided area's guide of type 4).
void pickOuter(NSkvnfArea* area, bool traced) {
  if (area->areatyp == 2) {
    area->outsid = prj::OuterByBox(area, traced, kvnPA0Sub00);
  } else if (area->areatyp == 4) {
    area->outsid = 2;
  } else {
    area->outsid = area->midgudtyp == 4 ? 0 : 1;
  }
}

// The projection of the shapes one by one. A RING with PITCH projects
// each shape as an area of its own and gathers the areas they give.
struct Projection {
  NSkvnfArea* area;
  bool pitch;
  bool ringPitch;
  int caseAreTyp;
  int n;                            // shapes to project
  int* result = nullptr;            // areas each shape gave
  NSkvnfArea* gathered = nullptr;   // RING with PITCH: the areas of all shapes
  int numGathered = 0;
  int numArea = 1;
  NSkvnfArea* areas = nullptr;
  int ret = 0;                      // the last status of a step, for messages

  // Releases the point pages of the work shapes projected so far.
  void ReleasePages(int upto) {
    for (int g = 0; g < numGathered; ++g) releasePage(&gathered[g].wkshpSP[0]);
    if (!ringPitch)
      for (int k = 0; k < upto && k < area->numshp; ++k) releasePage(&area->wkshpSP[k]);
  }
  void FreeGathered() {
    for (int g = 0; g < numGathered; ++g) {
      BmFreeArea(gathered[g].arshpSP);
      BmFreeArea(gathered[g].wkshpSP);
    }
    if (gathered != nullptr) BmFreeArea(gathered);
    gathered = nullptr;
    numGathered = 0;
  }
};

// The area record of shape K of a RING with PITCH, a CLOSE area of one
// shape, in own; its shape and work shape into *shp, *wk, its key (1 for
// an inner shape) into *key. 0 or the failure's status (reported).
int ringShapeArea(Projection* pj, int K, BmAreaSet* own, NSkvnfArea** oneP, NSkvnfShpAr** shp,
                  NSkvnfShpAr** wk, int* key) {
  NSkvnfArea* area = pj->area;
  NSkvnfArea* one = own->Take<NSkvnfArea>(1);
  if (one == nullptr) return areFail(-18, pj->ret, 1);
  *one = *area;
  one->numshp = 1;
  one->areatyp = 3;
  one->numRgnX = one->numRgnY = 0;
  one->rgnXSP = one->rgnYSP = nullptr;
  one->arshpSP = own->Take<NSkvnfShpAr>(1);
  one->wkshpSP = own->Take<NSkvnfShpAr>(1);
  if (one->arshpSP == nullptr || one->wkshpSP == nullptr) return areFail(-19, pj->ret, 1);
  one->arshpSP[0] = area->arshpSP[K];
  one->wkshpSP[0] = area->wkshpSP[K];
  *key = area->arshpSP[K].sid != area->outsid ? 1 : 0;
  one->outsid = *key == 0 ? 1 : 0;
  one->arshpSP[0].sid = 1;
  one->wkshpSP[0].sid = 1;
  *shp = &one->arshpSP[0];
  *wk = &one->wkshpSP[0];
  *oneP = one;
  return 0;
}

// Projects shape K. 0 on to the next shape; 1 or 2 the projection cannot
// serve the area (2: it would divide it), the pages released; below 0 the
// failure's status (reported).
int projectShape(Projection* pj, int K) {
  NSkvnfArea* area = pj->area;
  int& ret = pj->ret;
  NSkvnxDbgLNo = K;
  NSkvnfShpAr* shp = nullptr;
  NSkvnfShpAr* wk = nullptr;
  NSkvnfArea* one = area;
  int key = 0;
  BmAreaSet own(BDG_ID_NSkvnPrjAre00);  // the RING shape's own area record
  if (pj->ringPitch) {
    if (const int st = ringShapeArea(pj, K, &own, &one, &shp, &wk, &key); st != 0) return st;
  } else if (area->areatyp == 1) {
    shp = &area->wkshpSP[0];
    wk = &area->wkshpSP[1];
    wk->sid = 1;
  } else {
    shp = &area->arshpSP[K];
    wk = &area->wkshpSP[K];
    wk->sid = K + 1;
    key = shp->sid != area->outsid ? 1 : 0;
  }
  NSkvnfArea* ring = pj->caseAreTyp == 2 ? area : nullptr;
  if ((ret = NSkvnIniShpAr(wk, wk->sid)) != 0) return areFail(-8, ret, 0);
  wk->shptyp = 10;
  wk->ocflag = 1;
  wk->dirflg = 0;
  if (area->areatyp == 4 && K == 0) {
    wk->shptyp = 1;
    return 0;
  }
  int cnt = 1;
  NSkvnfArea* got = one;
  ret = NSkvnPrjShp00(&cnt, &got, shp, wk, key, ring);
  if (ret != 0) {
    // The copies of a RING shape hold only headers.
    const bool leftOut = ret > 0 && ret != 100 && pj->pitch && key == 1 && area->midgudtyp != 4;
    if (pj->ringPitch) {
      if (ret > 0) releasePage(wk);
      area->wkshpSP[K] = *wk;  // the work header goes back (page released)
      own.Release();
    }
    if (ret < 0) return areFail(-9, ret, 0);
    if (leftOut) {
      if (!pj->ringPitch) releasePage(wk);
      return 0;
    }
    pj->ReleasePages(K);
    if (!pj->ringPitch) releasePage(wk);
    pj->FreeGathered();
    return ret == 100 ? 2 : 1;
  }
  if (cnt > 1) NSkvnxLdmTyp = 0;
  pj->result[K] = cnt;
  if (!pj->ringPitch) {
    pj->numArea = cnt;
    pj->areas = got;
    return 0;
  }
  // The shape's areas join the gathered ones (their shape arrays with them).
  if (one != nullptr) {
    own.Give(one->arshpSP);
    own.Give(one->wkshpSP);
    own.Give(one);
  }
  auto* grown = static_cast<NSkvnfArea*>(
      pj->numGathered == 0
          ? BmAllocAry(BDG_ID_NSkvnPrjAre00, cnt, sizeof(NSkvnfArea))
          : BmReallocAry(pj->gathered, pj->numGathered + cnt, sizeof(NSkvnfArea)));
  if (grown == nullptr) return areFail(-20, ret, 1);
  pj->gathered = grown;
  for (int c = 0; c < cnt; ++c) pj->gathered[pj->numGathered + c] = got[c];
  pj->numGathered += cnt;
  BmFreeArea(got);
  return 0;
}

// The areas of the projection: a RING with PITCH whose shapes each stayed
// one area keeps its record (the work shapes of the gathered ones taken
// back); otherwise the gathered areas (or the divided ones of a CLOSE
// area) replace it, the record freed. 0 or the failure's status
// (reported).
int collect(Projection* pj) {
  NSkvnfArea* area = pj->area;
  const int n = pj->n;
  if (pj->ringPitch) {
    bool allOne = pj->numGathered == area->numshp;
    for (int k = 0; k < n && allOne; ++k) allOne = pj->result[k] == 1;
    if (allOne) {
      for (int k = 0; k < n; ++k) {
        area->wkshpSP[k] = pj->gathered[k].wkshpSP[0];
        area->arshpSP[k].sid = area->wkshpSP[k].sid = k + 1;
        int c = 0;
        for (NSkvnfArePnt* p = area->wkshpSP[k].pntFstSP; p != nullptr && c < area->wkshpSP[k].numpnt;
             p = p->nxtSP, ++c)
          p->sid = k + 1;
      }
      pj->FreeGathered();
      pj->numArea = 1;
      pj->areas = area;
      return 0;
    }
    if (const int st = dropArea(area, n, pj->result, -23, -24); st != 0)
      return areFail(st, 0, st == -23 ? 4 : 2);
    pj->numArea = pj->numGathered;
    pj->areas = pj->gathered;
    pj->gathered = nullptr;
    pj->numGathered = 0;
  } else if (area->areatyp == 3 && pj->numArea != 1) {
    if (const int st = dropArea(area, n, nullptr, -21, -22); st != 0)
      return areFail(st, 0, st == -21 ? 4 : 2);
  }
  return 0;
}

// Drops the start point when the loop comes back to it: same scan line,
// polyline and parameter (within 0.01) at both ends of the valid points.
void dropClosingPoint(NSkvnfShpAr* w, bool traced) {
  NSkvnfArePnt* s = w->pntFstSP;
  while (s != nullptr && s->pF == 0) s = s->nxvSP;
  NSkvnfArePnt* e = w->pntLstSP;
  while (e != nullptr && e->pF == 0) e = e->prvSP;
  if (s == nullptr || e == nullptr || s == e) return;
  if (traced) BdgSnpLinF("spnt cflg=%d epnt cflg=%d", s->cF, e->cF);
  const int d = s->cF & 1;
  if (s->cF != e->cF) return;
  if (traced) {
    BdgSnpLinF("spnt scno=%d sclno=%d scpar=%lf %lf,%lf,%lf", s->sno[d], s->lno[d], s->par[d],
               s->ofp[0], s->ofp[1], s->ofp[2]);
    BdgSnpLinF("epnt scno=%d sclno=%d scpar=%lf %lf,%lf,%lf", e->sno[d], e->lno[d], e->par[d],
               e->ofp[0], e->ofp[1], e->ofp[2]);
  }
  const double dp = s->par[d] - e->par[d];
  if (s->sno[d] == e->sno[d] && s->lno[d] == e->lno[d] && dp < 0.01 && dp > -0.01) e->pF = 0;
}

// Finishes area A: its region step, the chaining of its valid cut points
// and the editing of its area points; then its regions made again from
// the edited points. 0 done; 1 the area is to be dropped; below 0 the
// failure's status (reported).
int finishArea(NSkvnfArea* A, bool traced) {
  int ret = NSkvnEdtRgn00(A);
  if (ret != 0) return areFail(-13, ret, 0);
  NScmnBatPrg("  REMOVE EDGE", 0, 0, 0);
  for (int k = 0; k < A->numshp; ++k) {
    NSkvnfShpAr* w = &A->wkshpSP[k];
    if (w->shptyp != 10) continue;
    if (NSkvnTrsAreP0(w) != 0) return 1;
    ret = NSkvnEdtAreP0(A, w);
    if (ret < 0) return areFail(-15, ret, 0);
    if (ret == 1) return 1;
  }
  NScmnBatPrg("  EDIT CUT LINE", 0, 0, 0);
  if ((ret = NSkvnFreRgnAr(A)) != 0) return areFail(-16, ret, 1);
  if ((ret = NSkvnIniRgnAr(A)) != 0) return areFail(-17, ret, 1);
  for (int k = 0; k < A->numshp; ++k) {
    NSkvnfShpAr* w = &A->wkshpSP[k];
    if (w->shptyp != 10) continue;
    dropClosingPoint(w, traced);
    if ((ret = NSkvnMakRgnDt(A, w, 1)) != 0) return areFail(-18, ret, 0);
  }
  return 0;
}

}  // namespace

int NSkvnPrjAre00(int* numAreaP, NSkvnfArea** areaPP) {
  BDG_TRACE(BDG_ID_NSkvnPrjAre00, "NSkvnPrjAre00");
  const bool traced = bdg_trc.snapping();
  NSkvnfArea* area = *areaPP;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (traced)
    std::printf("DBGPRJARE = %d %d %d\n", NSkvnxDbgPrjAreA[0], NSkvnxDbgPrjAreA[1],
                NSkvnxDbgPrjAreA[2]);
  const PrjDbg dbg = debugSwitches();
  int ret = 0;
  if (const int st = prepare(area, slv, dbg, &ret); st != 0) return st;
  pickOuter(area, traced);
  if (NSkvnxPrjPrt > 0) std::printf("outsid = %d\n", area->outsid);

  Projection pj{area, slv != nullptr && slv->pitTyp == 1, false, slv != nullptr ? slv->areTyp : 0,
                area->areatyp == 1 ? 1 : area->numshp};
  pj.ringPitch = area->areatyp == 2 && pj.pitch;
  pj.areas = area;
  pj.ret = ret;
  BmAreaSet held(BDG_ID_NSkvnPrjAre00);
  pj.result = held.TakeZero<int>(pj.n);
  if (pj.result == nullptr) return areFail(-20, ret, 1);
  for (int K = 0; K < pj.n; ++K) {
    if (const int st = projectShape(&pj, K); st != 0) return st;
  }
  if (const int st = collect(&pj); st != 0) return st;
  held.Free(pj.result);
  pj.result = nullptr;
  *numAreaP = pj.numArea;
  *areaPP = pj.areas;
  if (NSkvnxPrjChk != 0 && NSkvnxDbgPrjAreA[1] > 0) return areFail(-100, 0, 4);

  NScmnBatPrg("  CUT SCAN LINE", 0, 0, 0);
  for (int a = 0; a < *numAreaP;) {
    NSkvnxDbgLNo = a;
    const int st = finishArea(&(*areaPP)[a], traced);
    if (st < 0) return st;
    if (st == 0) {
      ++a;
      continue;
    }
    if (*numAreaP < 2) return 1;
    if ((ret = kvnPS0Sub00(a, *numAreaP, *areaPP)) != 0) return areFail(-25, ret, 0);
    --*numAreaP;
  }
  NScmnBatPrg("  END NSkvnPrjAre00", 0, 0, 0);
  return 0;
}
