// Work shapes from projected area points: the four lines of a RECT area
// joined into one outline, doubled offset points dropped and the points
// where the outline crosses (not touches) its scan line marked, and the cut
// points of a shape on the x and y scan lines appended segment by segment.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

double dist2xy(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

int memFail(int st) {
  std::printf("\n### NSkvnPrjAre ERROR(%d): memory error\n", st);
  return BdgFail(st);
}

// The first valid point before (dir -1) or after (dir +1) b, wrapping at
// the ends of the list, whose offset point lies at least 1e-6 (squared, in
// xy) from b's; null when there is none.
const NSkvnfArePnt* farNeighbour(const NSkvnfShpAr* shp, const NSkvnfArePnt* b, int dir) {
  const NSkvnfArePnt* p = b;
  for (;;) {
    p = dir < 0 ? p->preSP : p->nxtSP;
    if (p == nullptr) p = dir < 0 ? shp->pntLstSP : shp->pntFstSP;
    if (p == nullptr || p == b) return nullptr;
    if (p->pF != 0 && dist2xy(p->ofp, b->ofp) >= 1e-6) return p;
  }
}

// Whether b crosses the scan line it lies on: axis 1 tests an x scan line
// (y constant), axis 0 a y scan line (x constant); bit is b's cF bit of
// that line.
bool crossesLine(bool snap, const NSkvnfShpAr* shp, const NSkvnfArePnt* b, int axis, int bit,
                 double s) {
  const char* tag = axis == 1 ? "X" : "Y";
  const NSkvnfArePnt* a = farNeighbour(shp, b, -1);
  const NSkvnfArePnt* d = farNeighbour(shp, b, +1);
  if (a == nullptr || d == nullptr) return false;
  if (snap) {
    BdgSnpLinF("\t\tA:pid=%d  %.5f,%.5f", a->pid, a->ofp[0], a->ofp[1]);
    BdgSnpLinF("\t\tB:pid=%d  %.5f,%.5f", b->pid, b->ofp[0], b->ofp[1]);
    BdgSnpLinF("\t\tC:pid=%d  %.5f,%.5f", d->pid, d->ofp[0], d->ofp[1]);
  }
  const double* A = a->ofp;
  const double* B = b->ofp;
  const double* D = d->ofp;
  const bool onA = (a->cF & bit) != 0 && std::fabs(A[axis] - B[axis]) < 1e-8;
  const bool onD = (d->cF & bit) != 0 && std::fabs(D[axis] - B[axis]) < 1e-8;
  if (onA && onD) {
    if (snap) BdgSnpLinF("\t\t\t3POINT ON SCAN LINE(%s)", tag);
    return false;
  }
  if (onA != onD) {
    const double v[2] = {s * -(B[1] - A[1]), s * (B[0] - A[0])};
    const double inval = v[0] * (D[0] - B[0]) + v[1] * (D[1] - B[1]);
    if (snap)
      BdgSnpLinF(axis == 1 ? "\t\t\t(X)vecout=%10.5f,%10.5f\tinval=%f"
                           : "\t\t\t(Y)vecout = %10.5f, %10.5f\tinval = %f",
                 v[0], v[1], inval);
    return inval < 0.0;
  }
  if (A[axis] > B[axis] && B[axis] > D[axis]) {
    if (snap) BdgSnpLinF("\t\t\tCUT SCAN LINE(%s-)", tag);
    return true;
  }
  if (A[axis] < B[axis] && B[axis] < D[axis]) {
    if (snap) BdgSnpLinF("\t\t\tCUT SCAN LINE(%s+)", tag);
    return true;
  }
  if (snap && A[axis] != B[axis] && D[axis] != B[axis])
    BdgSnpLinF("\t\t\tNO CUT SCAN LINE(%s)", tag);
  return false;
}

// The offset points of a shape's list as a polyline block of the snap.
void snapShape(const NSkvnfShpAr* shp, bool withBF) {
  BdgSnpLin("\n$$%% PLY START");
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (withBF) {
      BdgSnpLinF("#\tsno[%d,%d], pid=%d, cid=%d, aF=%d, pF=%d sF=%d, cF=%d, bF=%d, rF=%d, tF=%d",
                 p->sno[0], p->sno[1], p->pid, p->cid, p->aF, p->pF, p->sF, p->cF, p->bF, p->rF,
                 p->tF);
    } else {
      BdgSnpLinF("#\tsno[%d,%d], pid=%d, cid=%d, aF=%d, pF=%d sF=%d, cF=%d, rF=%d, tF=%d",
                 p->sno[0], p->sno[1], p->pid, p->cid, p->aF, p->pF, p->sF, p->cF, p->rF, p->tF);
    }
    BdgSnpLinF("#\t\t%f\t%f\t%f", p->pnt[0], p->pnt[1], p->pnt[2]);
    BdgSnpLinF("C\t\t%f\t%f\t%f", p->ofp[0], p->ofp[1], p->ofp[2]);
  }
  BdgSnpLin("$$%% PLY END\n");
}

// Projects the segment from a to b of a shape into the work shape: across a
// gap wider than one pitch between the end of one curve and the start of
// the next along the boundary, otherwise straight. 0 or -1.
int projectSegment(NSkvnfShpAr* wkshp, NSkvnfArePnt* a, NSkvnfArePnt* b, double p2) {
  const bool gap = (a->aF == 3 || a->aF == 5) && (b->aF == 2 || b->aF == 4) &&
                   dist2xy(a->ofp, b->ofp) > p2;
  const int rc = gap ? NSkvnTrsBndLn(wkshp, a, b) : NSkvnTrsPrjLn(wkshp, a, b);
  return rc < 0 ? -1 : 0;
}

}  // namespace

int kvnPRASub01(NSkvnfShpAr* to, NSkvnfShpAr* from, int reverse) {
  BDG_TRACE(BDG_ID_kvnPRASub01, "kvnPRASub01");
  const bool back = (from->dirflg != 0) != (reverse != 0);
  const int st = back ? -202 : -201;
  NSkvnfArePnt* src = back ? from->pntLstSP : from->pntFstSP;
  for (std::int32_t k = 0; k < from->numcrv; ++k) {
    const NSkvnfShpCrv& c = from->crvSP[back ? from->numcrv - 1 - k : k];
    const std::int32_t slot = to->numcrv;
    NSkvnfShpCrv& cc = to->crvSP[slot];
    cc = c;
    cc.cid = slot;
    cc.pntSP = nullptr;
    ++to->numcrv;
    for (std::int32_t n = 0; n < c.numpnt && src != nullptr; ++n) {
      auto* q = static_cast<NSkvnfArePnt*>(BmRefFseg(to->pntPage, to->numpnt));
      if (q == nullptr) return memFail(st);
      ++to->numpnt;
      *q = *src;
      q->sid = to->sid;
      q->cid = slot;
      q->pid = to->numpnt;
      if (back) {
        static constexpr std::uint8_t kSwap[6] = {0, 1, 3, 2, 5, 4};
        if (q->aF < 6) q->aF = kSwap[q->aF];
      }
      q->nxtSP = q->nxvSP = q->prvSP = q->nxXSP = q->nxYSP = nullptr;
      q->preSP = to->pntLstSP;
      if (to->pntLstSP != nullptr) {
        to->pntLstSP->nxtSP = q;
      } else {
        to->pntFstSP = q;
      }
      to->pntLstSP = q;
      if (cc.pntSP == nullptr) cc.pntSP = q;
      src = back ? src->preSP : src->nxtSP;
    }
  }
  for (int a = 0; a < 3; ++a) {
    if (from->arbox[2 * a] < to->arbox[2 * a]) to->arbox[2 * a] = from->arbox[2 * a];
    if (from->arbox[2 * a + 1] > to->arbox[2 * a + 1]) to->arbox[2 * a + 1] = from->arbox[2 * a + 1];
  }
  return 0;
}

int kvnPRASub00(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_kvnPRASub00, "kvnPRASub00");
  NSkvnfShpAr* wk = &area->wkshpSP[0];
  NSkvnfShpAr* ar = area->arshpSP;
  if (NSkvnIniShpAr(wk, 1) < 0) return memFail(-101);
  wk->shptyp = 11;
  wk->ocflag = 1;
  wk->dirflg = 0;
  std::int64_t n = 0;
  for (int i = 0; i < 4; ++i) n += ar[i].numcrv;
  const std::int64_t bytes = n * static_cast<std::int64_t>(sizeof(NSkvnfShpCrv));
  wk->crvSP = bytes > 0 && bytes <= INT32_MAX
                  ? static_cast<NSkvnfShpCrv*>(
                        BmAllocAry(BDG_ID_NSkvnPrjAre, bytes, 1))
                  : nullptr;
  if (wk->crvSP == nullptr) return memFail(-102);
  // Line 1, line 4, line 2 backwards, line 3 backwards.
  static constexpr int kOrder[4][3] = {{0, 0, -103}, {3, 0, -104}, {1, 1, -105}, {2, 1, -106}};
  for (const auto& o : kOrder) {
    if (kvnPRASub01(wk, &ar[o[0]], o[1]) != 0) return BdgFail(o[2]);
  }
  return 0;
}

int NSkvnChkPrjPt(NSkvnfArea* /*area*/, NSkvnfShpAr* shape) {
  BDG_TRACE(BDG_ID_NSkvnChkPrjPt, "NSkvnChkPrjPt");
  const bool snap = bdg_trc.snapping();
  const double s = shape->rgside == 2 ? 1.0 : -1.0;
  const NSkvnfArePnt* P = nullptr;
  for (NSkvnfArePnt* B = shape->pntFstSP; B != nullptr; B = B->nxtSP) {
    B->tF = 0;
    B->sid = shape->shptyp;
    if (B->pF == 0) continue;
    if (P != nullptr && zqDist2(3, B->ofp, P->ofp) < 1e-6) {
      B->pF = 0;
      continue;
    }
    if ((B->cF & 1) != 0 && crossesLine(snap, shape, B, 1, 1, s)) B->tF = static_cast<std::uint8_t>(B->tF + 1);
    if ((B->cF == 2 || B->cF == 3) && crossesLine(snap, shape, B, 0, 2, s))
      B->tF = static_cast<std::uint8_t>(B->tF + 2);
    P = B;
  }
  if (shape->ocflag == 1 && shape->pntFstSP != nullptr) {
    const NSkvnfArePnt* head = shape->pntFstSP;
    for (NSkvnfArePnt* t = shape->pntLstSP; t != nullptr && t != head; t = t->preSP) {
      if (zqDist2(3, t->ofp, head->ofp) >= 1e-6) break;
      t->pF = 0;
      t->tF = 0;
    }
  }
  if (snap) {
    snapShape(shape, true);
    char name[32];
    std::snprintf(name, sizeof name, "path/offpoint%d", shape->sid);
    NSkvnPutPntFL(shape, 1, name);
  }
  return 0;
}

int NSkvnPrjShp(NSkvnfShpAr* shape, NSkvnfShpAr* wkshp) {
  BDG_TRACE(BDG_ID_NSkvnPrjShp, "NSkvnPrjShp");
  const double pitch = NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : NSkvnxScnPth;
  const double p2 = pitch * pitch;
  NSkvnfArePnt* first = nullptr;
  NSkvnfArePnt* prev = nullptr;
  for (NSkvnfArePnt* p = shape->pntFstSP; p != nullptr; p = p->nxtSP) {
    if (p->pF == 0) continue;
    if (first == nullptr) first = p;
    if (prev != nullptr && projectSegment(wkshp, prev, p, p2) != 0) return BdgFail(-1);
    prev = p;
  }
  if (shape->ocflag == 1 && first != nullptr && projectSegment(wkshp, prev, first, p2) != 0)
    return BdgFail(-1);
  if (bdg_trc.snapping()) snapShape(wkshp, false);
  return 0;
}
