// Shapes of a machining area (curves and a chain of points in a fixed page
// of segments) and the region arrays that sort the cut points of the work
// shapes per scan line.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

constexpr std::int32_t kSegsPerBlock = 1024;

void emptyBox(double* box) {
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = 1.0e9;
    box[2 * k + 1] = -1.0e9;
  }
}

// Puts p into the list of a region entry, sorted by polyline number and
// then by parameter (after points equal in both).
void insertSorted(NSkvnfRgnEnt* e, NSkvnfArePnt* p, int d) {
  NSkvnfArePnt* NSkvnfArePnt::*nxt = d == 0 ? &NSkvnfArePnt::nxXSP : &NSkvnfArePnt::nxYSP;
  NSkvnfArePnt** at = &e->pntSP;
  while (*at != nullptr) {
    const NSkvnfArePnt* q = *at;
    if (q->lno[d] > p->lno[d] || (q->lno[d] == p->lno[d] && q->par[d] > p->par[d])) break;
    at = &((*at)->*nxt);
  }
  p->*nxt = *at;
  *at = p;
  ++e->numpnt;
}

}  // namespace

int NSkvnIniShpAr(NSkvnfShpAr* shp, int sid) {
  BDG_TRACE(BDG_ID_NSkvnIniShpAr, "NSkvnIniShpAr");
  if (shp == nullptr) return BdgFail(-1);
  shp->pagcnt = 0;
  shp->sid = sid;
  shp->numcrv = 0;
  shp->crvSP = nullptr;
  shp->numpnt = 0;
  constexpr std::int32_t seg = sizeof(NSkvnfArePnt);
  shp->pntPage = BmAllocFpage(bdg_trc.id(), seg, seg * kSegsPerBlock);
  if (shp->pntPage == nullptr) return BdgFail(-1);
  shp->pntFstSP = nullptr;
  shp->pntLstSP = nullptr;
  shp->numbnd = 0;
  shp->bndSP = nullptr;
  shp->shptyp = shp->rgside = shp->ocflag = shp->dirflg = 0;
  emptyBox(shp->arbox);
  emptyBox(shp->ofboxAA);
  return 0;
}

NSkvnfArePnt* NSkvnGetShpPt(NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnGetShpPt, "NSkvnGetShpPt");
  if (shp == nullptr || shp->pntPage == nullptr) return nullptr;
  // The page hands a segment out zero-filled on its first reference, and
  // each number is referred to once here (the count only grows).
  auto* p = static_cast<NSkvnfArePnt*>(BmRefFseg(shp->pntPage, shp->numpnt));
  if (p == nullptr) return nullptr;
  p->pid = shp->numpnt++;
  return p;
}

int NSkvnFreShpAr(NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnFreShpAr, "NSkvnFreShpAr");
  if (shp == nullptr) return 0;
  int st = 0;
  shp->sid = 0;
  if (shp->crvSP != nullptr) {
    if (BmFreeArea(shp->crvSP) != 0) st = -1;
    shp->crvSP = nullptr;
  }
  if (shp->pntPage != nullptr) {
    if (BmFreeFpage(shp->pntPage) != 0) st = -2;
    shp->pntPage = nullptr;
    shp->pntFstSP = shp->pntLstSP = nullptr;
  }
  if (shp->bndSP != nullptr) {
    if (BmFreeArea(shp->bndSP) != 0) st = -3;
    shp->bndSP = nullptr;
  }
  if (st != 0) BdgErrSts(st);
  return st;
}

int NSkvnIniRgnAr(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnIniRgnAr, "NSkvnIniRgnAr");
  const NSscnfCtPnSet* cp = NSscnxCtPnSet;
  std::int32_t numA[2] = {cp != nullptr ? cp->numCtPlA[0] : 0, cp != nullptr ? cp->numCtPlA[1] : 0};
  for (int d = 0; d < 2; ++d) {
    std::int32_t* num = d == 0 ? &area->numRgnX : &area->numRgnY;
    NSkvnfRgnEnt** arr = d == 0 ? &area->rgnXSP : &area->rgnYSP;
    *num = 0;
    *arr = nullptr;
    if (numA[d] <= 0) continue;
    std::int64_t bytes = static_cast<std::int64_t>(numA[d]) * sizeof(NSkvnfRgnEnt);
    if (bytes <= INT32_MAX)
      *arr = static_cast<NSkvnfRgnEnt*>(
          BmCAllocAry(bdg_trc.id(), bytes, 1));
    if (*arr == nullptr) {
      int st = d == 0 ? -1 : -2;
      BdgErrSts(st);
      std::printf("\n### NSkvnIniRgnAr ERROR(%d): Memory Alloc\n", st);
      return st;
    }
    *num = numA[d];
  }
  return 0;
}

int NSkvnFreRgnAr(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnFreRgnAr, "NSkvnFreRgnAr");
  for (int d = 0; d < 2; ++d) {
    std::int32_t* num = d == 0 ? &area->numRgnX : &area->numRgnY;
    NSkvnfRgnEnt** arr = d == 0 ? &area->rgnXSP : &area->rgnYSP;
    if (*num == 0 || *arr == nullptr) continue;
    *num = 0;
    int rc = BmFreeArea(*arr);
    *arr = nullptr;
    if (rc != 0) {
      int st = d == 0 ? -1 : -2;
      BdgErrSts(st);
      std::printf("\n### NSkvnFreRgnAr ERROR(%d): Memory Free\n", st);
      return st;
    }
  }
  return 0;
}

// Points whose scan index lies outside the region arrays are passed over.
int NSkvnMakRgnDt(NSkvnfArea* area, NSkvnfShpAr* shp, int validChain) {
  BDG_TRACE(BDG_ID_NSkvnMakRgnDt, "NSkvnMakRgnDt");
  bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLin("\n$$%% PLY START");
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr;
       p = validChain == 1 ? p->nxvSP : p->nxtSP) {
    if (p->pF == 0 || p->cF > 1) continue;
    int d = p->cF;
    std::int32_t n = d == 0 ? area->numRgnX : area->numRgnY;
    NSkvnfRgnEnt* ent = d == 0 ? area->rgnXSP : area->rgnYSP;
    std::int32_t s = p->sno[d];
    if (ent == nullptr || s < 0 || s >= n) continue;
    insertSorted(&ent[s], p, d);
    if (snap) {
      BdgSnpLinF(d == 0 ? "#\tX=%-5d\tP=%12.5f\tO=%d\tID=%d" : "#\tY=%-5d\tP=%12.5f\tO=%d\tID=%d", s,
                 p->par[d], d, p->pid);
      BdgSnpLinF("C %12.5f %12.5f %12.5f", p->ofp[0], p->ofp[1], p->ofp[2]);
    }
  }
  if (snap) BdgSnpLin("$$%% PLY END\n");
  return 0;
}
