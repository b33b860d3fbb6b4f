// Corner marks from the area: the offset points next to a sharp corner of
// the area outline that belongs to a work shape are fixed (keep mark and
// mflg), so that the smoothing neither thins them away nor cuts them.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"

namespace {

struct CornerEnt {
  const NSkvnfArePnt* pnt;
  int flag;  // 0 none, 1 corner, 2 corner next to another corner
};

// The area shape whose outline belongs to the work shape; null when the
// area has no such entry.
const NSkvnfShpAr* ReferenceShape(const NSkvnfArea* area, const NSkvnfShpAr* shp) {
  if (area->areatyp == 1) return area->wkshpSP;
  const int i = area->areatyp == 4 ? 1 : shp->sid - 1;
  if (area->arshpSP == nullptr || i < 0 || i >= area->numshp) return nullptr;
  return &area->arshpSP[i];
}

void Direction(const double* from, const double* to, double* u) {
  for (int k = 0; k < 3; ++k) u[k] = to[k] - from[k];
  const double l2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double l = l2 < 1e-28 ? 0.0 : std::sqrt(l2);
  for (int k = 0; k < 3; ++k) u[k] = l < 1e-14 ? 0.0 : u[k] / l;
}

void Fix(NSkvnfArePnt* p) {
  p->tF = 1;
  p->mflg = 1;
}

// Fixes the points from o's neighbour on one side while they lie within
// DISTANCE of o (going on once past the chain's end); the first point
// beyond is the stop, its squared distance in *ds (1.0e9 none).
NSkvnfArePnt* FixSide(NSkvnfShpAr* shp, NSkvnfArePnt* o, bool back, double d2, double* ds) {
  *ds = 1.0e9;
  NSkvnfArePnt* t = back ? o->prvSP : o->nxvSP;
  bool wrapped = false;
  if (t == nullptr) {
    wrapped = true;
    t = back ? shp->pntLstSP : shp->pntFstSP;
  }
  while (t != nullptr) {
    const double s = zqDist2(3, t->ofp, o->ofp);
    if (s >= d2) {
      *ds = s;
      return t;
    }
    Fix(t);
    t = back ? t->prvSP : t->nxvSP;
    if (t == nullptr && !wrapped) {
      wrapped = true;
      t = back ? shp->pntLstSP : shp->pntFstSP;
    }
  }
  return nullptr;
}

}  // namespace

int NSkvnChkArePt(NSkvnfArea* area, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnChkArePt, "NSkvnChkArePt");
  const double R = NSkvnxOffRad, p = NSkvnxScnPth;
  const double D = oae::CaseDist(), D2 = D * D;
  const double TD = R * R + 18.0 * p * p, CD = 2.0 * p * p;
  if (bdg_trc.snapping())
    std::printf("OffVal=%f ScnPth=%f toldist=%f chkdist=%f\n", R, p, TD, CD);
  const NSkvnfShpAr* ref = ReferenceShape(area, shp);
  if (ref == nullptr) return 0;
  int m = 0;
  for (const NSkvnfArePnt* q = ref->pntFstSP; q != nullptr; q = q->nxtSP) ++m;
  auto* tbl = static_cast<CornerEnt*>(
      BmAllocAry(BDG_ID_NSkvnChkArePt, m > 0 ? m : 1, sizeof(CornerEnt)));
  if (tbl == nullptr) return BdgFailLine("NSkvnChkArePt", -20, "Memory Alloc");

  // Reference points closer than DISTANCE to each other count once.
  int n = 0;
  for (const NSkvnfArePnt* q = ref->pntFstSP; q != nullptr; q = q->nxtSP) {
    if (q->pF == 0) continue;
    if (n > 0 && zqDist2(3, q->pnt, tbl[n - 1].pnt->pnt) < D2) continue;
    tbl[n++] = CornerEnt{q, 0};
  }
  if (n > 0 && zqDist2(3, tbl[n - 1].pnt->pnt, tbl[0].pnt->pnt) < D2) --n;

  // A turn of more than 60 degrees is a corner; one next to another corner
  // (a narrow notch, a bare polygon) fixes nothing.
  for (int i = 0; i < n; ++i) {
    double u[3], v[3];
    Direction(tbl[(i + n - 1) % n].pnt->pnt, tbl[i].pnt->pnt, u);
    Direction(tbl[i].pnt->pnt, tbl[(i + 1) % n].pnt->pnt, v);
    if (u[0] * v[0] + u[1] * v[1] + u[2] * v[2] < 0.5) tbl[i].flag = 1;
  }
  for (int i = 0; i < n; ++i) {
    if (tbl[i].flag > 0 && (tbl[(i + n - 1) % n].flag > 0 || tbl[(i + 1) % n].flag > 0))
      tbl[i].flag = 2;
  }

  for (int i = 0; i < n; ++i) {
    if (tbl[i].flag != 1) continue;
    NSkvnfArePnt* o = nullptr;
    double best = 1.0e9;
    for (NSkvnfArePnt* w = shp->pntFstSP; w != nullptr; w = w->nxvSP) {
      if (w->pF == 0) continue;
      const double d = zqDist2(3, w->ofp, tbl[i].pnt->pnt);
      if (d + 1e-7 < best) {
        best = d;
        o = w;
      }
    }
    if (o == nullptr || best >= TD) continue;
    Fix(o);
    double dsB = 0.0, dsF = 0.0;
    NSkvnfArePnt* stopB = FixSide(shp, o, true, D2, &dsB);
    NSkvnfArePnt* stopF = FixSide(shp, o, false, D2, &dsF);
    // The nearer stop, when within sqrt(2) pitches of o, is fixed with its
    // close neighbours on its side (the forward one on a tie).
    NSkvnfArePnt* stop = nullptr;
    bool back = false;
    if (dsB < dsF && dsB < CD) {
      stop = stopB;
      back = true;
    } else if (dsF < CD) {
      stop = stopF;
    }
    for (NSkvnfArePnt* t = stop; t != nullptr && zqDist2(3, t->ofp, stop->ofp) < D2;
         t = back ? t->prvSP : t->nxvSP)
      Fix(t);
  }
  if (BmFreeArea(tbl) != 0) return BdgFailLine("NSkvnChkArePt", -4, "Memory Free");
  return 0;
}
