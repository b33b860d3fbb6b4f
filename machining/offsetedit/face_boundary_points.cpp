// Offset points along a face boundary: the corrected point sequence of the
// face-boundary correction, built curve by curve into a new shape. Along a
// stretch that follows a face boundary, the face's model is offset by the
// tool, its boundary is cut by the scan lines and the cut points that lie on
// the scan model become the offset points; the points before and after
// them, and stretches without face, are carried over from the shape being
// corrected.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "model/nsglb.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

double Pitch() { return NSscnxCtPnSet != nullptr ? NSscnxCtPnSet->pitch : 0.0; }
double CaseDistance() {
  return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.0;
}
double Dia() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr && c->mdlTolSP != nullptr ? c->mdlTolSP->dia : 0.0;
}

double DistXy(const double* a, const double* b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The next point of the shape's edit chain, going on at its first point.
NSkvnfArePnt* Next(const NSkvnfShpAr* shp, const NSkvnfArePnt* p) {
  return p->nxvSP != nullptr ? p->nxvSP : shp->pntFstSP;
}
std::uint32_t Tid(const NSkvnfArePnt* p) { return static_cast<std::uint32_t>(p->tid); }

// A copy of src at the end of the new shape's edit chain; null when the
// page gives no point.
NSkvnfArePnt* CopyIn(NSkvnfShpAr* shp, const NSkvnfArePnt* src, bool keepMark) {
  NSkvnfArePnt* p = NSkvnGetShpPt(shp);
  if (p == nullptr) return nullptr;
  *p = *src;
  p->pid = shp->numpnt - 1;
  p->sid = shp->sid;
  p->nxtSP = p->preSP = p->nxvSP = p->prvSP = p->nxXSP = p->nxYSP = nullptr;
  if (!keepMark) p->mflg = 0;
  p->prvSP = shp->pntLstSP;
  if (shp->pntLstSP == nullptr) {
    shp->pntFstSP = p;
  } else {
    shp->pntLstSP->nxvSP = p;
  }
  shp->pntLstSP = p;
  return p;
}

// Copies the shape's points from `from` up to `to` (to itself included
// when incl), along the edit chain; at most the shape's point count. false
// when the new shape's page gives no point.
bool CopyRun(NSkvnfShpAr* newShp, const NSkvnfShpAr* shp, NSkvnfArePnt* from,
             const NSkvnfArePnt* to, bool incl) {
  NSkvnfArePnt* p = from;
  for (int k = 0; k <= shp->numpnt && p != nullptr; ++k, p = Next(shp, p)) {
    if (p == to && !incl) return true;
    if (CopyIn(newShp, p, false) == nullptr) return false;
    if (p == to) return true;
  }
  return true;
}

// fsno from the last point of the new shape on a line of each direction;
// keepSign keeps the sign of the direction of travel.
void FsnoFromEnd(const NSkvnfShpAr* newShp, std::int32_t* fsno, bool keepSign) {
  for (int i = 0; i < 2; ++i) {
    for (const NSkvnfArePnt* p = newShp->pntLstSP; p != nullptr; p = p->prvSP) {
      if (p->cF != i) continue;
      fsno[i] = keepSign && fsno[i] < 0 ? -p->sno[i] : p->sno[i];
      break;
    }
  }
}

}  // namespace

int NSkvnOfAEdt17(NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e, NSkvnfArePnt* p,
                  NSkvnfArePnt** x) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt17, "NSkvnOfAEdt17");
  const double pitch = Pitch();
  if (s == nullptr) s = shp->pntFstSP;
  if (e == nullptr) e = shp->pntLstSP;
  const int d = p->cF;
  const int line = p->sno[d < 2 ? d : 0];
  NSkvnfArePnt* same = nullptr;
  NSkvnfArePnt* other = nullptr;
  double dSame = 1.0e9, dOther = 1.0e9;  // squared
  NSkvnfArePnt* q = s;
  for (int k = 0; k <= shp->numpnt && q != nullptr; ++k, q = Next(shp, q)) {
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) d2 += (q->ofp[c] - p->ofp[c]) * (q->ofp[c] - p->ofp[c]);
    if (q->cF == d && q->sno[d < 2 ? d : 0] == line) {
      if (d2 < dSame) {
        dSame = d2;
        same = q;
      }
    } else if (d2 < dOther) {
      dOther = d2;
      other = q;
    }
    if (q == e) break;
  }
  double minDist = std::sqrt(dSame);
  const double mDist = std::sqrt(dOther);
  *x = same;
  if (mDist + 2.0 * pitch < minDist) {
    *x = other;
    minDist = mDist;
  }
  return minDist > 5.0 * pitch ? 1 : 0;
}

int NSkvnOfAEdt14(NSkvnfShpAr* newShp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt** cpnt, std::int32_t* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt14, "NSkvnOfAEdt14");
  if (a == nullptr) a = shp->pntFstSP;
  if (b == nullptr) b = shp->pntLstSP;
  if (a == nullptr || b == nullptr) return 0;
  const std::uint32_t n = static_cast<std::uint32_t>(shp->numpnt);
  const std::uint32_t m = static_cast<std::uint32_t>(0.9 * n);
  // The way from x to y past the end of the chain (y not after x).
  const auto span = [n](const NSkvnfArePnt* x, const NSkvnfArePnt* y) {
    return Tid(y) - Tid(x) + n - 1;
  };
  NSkvnfArePnt* c = *cpnt;
  bool copy = true;
  NSkvnfArePnt* start = a;
  if (Tid(b) < Tid(a) && span(a, b) > m) {
    copy = false;  // b lies behind a
    start = b;
  }
  bool join = c != nullptr;
  if (join) {
    if (copy && Tid(b) <= Tid(c) && span(c, b) > m) {
      join = copy = false;  // b lies behind the last carried point
    } else if ((Tid(start) <= Tid(c) && span(c, start) > m) || Tid(c) + m < Tid(start)) {
      join = false;
    }
  }
  NSkvnfArePnt* cur = c;
  if (join) {
    if (zqDist3(c->ofp, start->ofp) >= 1.5 * Pitch() &&
        !CopyRun(newShp, shp, Next(shp, c), start, false))
      return BdgFail(-2);
    cur = start;
  }
  if (copy) {
    if (!CopyRun(newShp, shp, start, b, true)) return BdgFail(-2);
    cur = b;
  }
  if (join || copy) FsnoFromEnd(newShp, fsno, false);
  *cpnt = cur;
  return 0;
}

int NSkvnOfAEdt19(NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e, NSkvnfShpAr* newShp,
                  NSkvnfArePnt** last, NSkvnfArePnt** cur) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt19, "NSkvnOfAEdt19");
  int cnt = 0;
  NSkvnfArePnt* c = *cur;
  while (c != nullptr && c->mflg == 0) {
    ++cnt;
    c = c->nxtSP;
  }
  if (cnt > 1 && c != nullptr && *last != nullptr &&
      DistXy((*last)->ofp, c->ofp) >= 2.0 * Pitch()) {
    NSkvnfArePnt* x = nullptr;
    NSkvnfArePnt* y = nullptr;
    (void)NSkvnOfAEdt17(shp, s, e, *last, &x);
    (void)NSkvnOfAEdt17(shp, s, e, c, &y);
    if (x != nullptr && y != nullptr) {
      NSkvnfArePnt* from = Next(shp, x);
      const std::uint32_t n = static_cast<std::uint32_t>(shp->numpnt);
      const bool behind = Tid(from) >= Tid(y) && n - Tid(from) + Tid(y) > 0.75 * n;
      if (!behind && from != y && !CopyRun(newShp, shp, from, y, false)) return BdgFail(-2);
    } else {
      for (NSkvnfArePnt* q = *cur; q != c; q = q->nxtSP)
        if (CopyIn(newShp, q, true) == nullptr) return BdgFail(-2);
    }
    *last = newShp->pntLstSP;
  }
  *cur = c;
  return 0;
}

namespace {

// The cut points of one stretch, marked by their scan distance s: on the
// scan model (mflg 1) within DISTANCE, off it beyond 10 DISTANCE, and in
// between as the next decided point says (a run followed by a point on
// the model, or at the end, takes the value decided before it, 1 when
// none). When more than a fifth of them lie farther than the modelling
// diameter, none counts as on the model.
void MarkCutPoints(NSkvnfArePnt* first) {
  const double D = CaseDistance();
  int decided = -1;
  NSkvnfArePnt* wait = nullptr;
  int ng = 0, all = 0;
  for (NSkvnfArePnt* p = first; p != nullptr; p = p->nxtSP) {
    ++all;
    if (p->scnDst > Dia()) ++ng;
    int v = -1;
    if (p->scnDst > 10.0 * D) {
      v = 0;
    } else if (p->scnDst <= D) {
      v = 1;
    }
    if (v < 0) {
      if (wait == nullptr) wait = p;
      continue;
    }
    const int runVal = v == 0 ? 0 : (decided < 0 ? 1 : decided);
    for (; wait != nullptr && wait != p; wait = wait->nxtSP)
      wait->mflg = static_cast<std::uint8_t>(runVal);
    wait = nullptr;
    p->mflg = static_cast<std::uint8_t>(v);
    decided = v;
  }
  for (; wait != nullptr; wait = wait->nxtSP) wait->mflg = static_cast<std::uint8_t>(decided < 0 ? 1 : decided);
  if (all < 5 * ng)
    for (NSkvnfArePnt* p = first; p != nullptr; p = p->nxtSP) p->mflg = 0;
}

// The boundary point that starts the walk of the stretch (i0) and the one
// that ends it (i1), 0-based, and the next index of a walk.
struct BndWalk {
  int i0, i1, step, last;
  int next(int i) const {
    if (step > 0) return i >= last ? 0 : i + 1;
    return i <= 0 ? last - 1 : i - 1;
  }
};
BndWalk WalkOf(const NMdlDat* m, const NSkvnfFacBnd* b) {
  const NBlnDat* bln = NMdlBlnA(m);
  BndWalk w{};
  w.step = b->bdir;
  w.last = m->bptnum - 1;
  if (b->bdir > 0) {
    w.i0 = bln[b->bno[0]].sno - 1;
    w.i1 = bln[b->bno[1]].eno - 1;
  } else {
    w.i0 = bln[b->bno[0]].eno - 1;
    w.i1 = bln[b->bno[1]].sno - 1;
  }
  return w;
}
bool WalkValid(const NMdlDat* m, const NSkvnfFacBnd* b) {
  if (m == nullptr || NMdlBlnA(m) == nullptr || NMdlBptA(m) == nullptr || m->bptnum < 2) return false;
  if (b->bdir != 1 && b->bdir != -1) return false;
  for (int k : {b->bno[0], b->bno[1]})
    if (k < 0 || k >= m->blnnum) return false;
  const BndWalk w = WalkOf(m, b);
  return w.i0 >= 0 && w.i0 <= w.last && w.i1 >= 0 && w.i1 <= w.last;
}

// The face's model offset by the tool to the side of the shape's offset
// point at the stretch's start (*mP; null when neither side serves). -1
// when the offset ran out of memory, else 0.
int OffsetModel(const NSkvnfFacBnd* b, NMdlDat** mP) {
  *mP = nullptr;
  if (b->apntSP == nullptr) return 0;
  for (double r : {NSkvnxOffRad, -NSkvnxOffRad}) {
    NMdlDat* m = nullptr;
    const int rc = NSglbOfsMsh(b->mdlSP, r, &m);
    if (rc == -1) return -1;
    if (rc != 0 || m == nullptr) return 0;
    if (!WalkValid(m, b)) {
      std::free(m);
      return 0;
    }
    const double* b0 = NMdlBptA(m)[WalkOf(m, b).i0].xyz;
    const double* c = b->apntSP->ofp;
    const double* s = b->sposA;
    double dot = 0.0;
    const double l1 = zqDist3(s, b0), l2 = zqDist3(s, c);
    for (int k = 0; k < 3; ++k)
      dot += (l1 < 1e-14 ? 0.0 : (b0[k] - s[k]) / l1) * (l2 < 1e-14 ? 0.0 : (c[k] - s[k]) / l2);
    if (dot >= 0.0) {
      *mP = m;
      return 0;
    }
    std::free(m);
  }
  return 0;
}

// The cut points of the stretch in the work shape's chain (emptied first;
// its page and point count go on). 0; 1 the cut failed (the chain is left
// empty); -1 the work shape's page gave no point.
int CutBoundary(NSkvnfShpAr* wk, const NMdlDat* m, const NSkvnfFacBnd* b, std::int32_t* fsno) {
  wk->pntFstSP = wk->pntLstSP = nullptr;
  const NBptDat* bpt = NMdlBptA(m);
  const BndWalk w = WalkOf(m, b);
  for (int i = w.i0, k = 0; i != w.i1 && k < m->bptnum; ++k) {
    const int j = w.next(i);
    const int rc = NSkvnOfAEdt16(wk, bpt[i].xyz, bpt[j].xyz, fsno);
    if (rc != 0) {
      wk->pntFstSP = wk->pntLstSP = nullptr;
      return rc == -1 ? -1 : 1;
    }
    i = j;
  }
  return 0;
}

// The cut points a stretch on a face takes from the scan model, from its
// first to its last cut point, joined between the shape's own points. 1 when the
// stretch is to be carried over instead; -2 memory.
int TakeCutPoints(NSkvnfShpAr* newShp, NSkvnfShpAr* shp, const NSkvnfFacBnd* b,
                  const NSkvnfShpAr* wk, NSkvnfArePnt** cpnt, std::int32_t* fsno) {
  NSkvnfArePnt* x = wk->pntFstSP;
  while (x != nullptr && x->mflg != 1) x = x->nxtSP;
  if (x == nullptr) return 1;
  NSkvnfArePnt* xpnt = nullptr;
  if (NSkvnOfAEdt17(shp, *cpnt, b->bpntSP, x, &xpnt) == 1) return 1;
  if (xpnt == nullptr) xpnt = b->apntSP;
  if (*cpnt == nullptr && x->pid != 0) *cpnt = b->apntSP;
  NSkvnfArePnt* y = wk->pntLstSP;
  while (y != nullptr && y->mflg != 1) y = y->preSP;
  NSkvnfArePnt* ypnt = nullptr;
  if (NSkvnOfAEdt17(shp, xpnt, b->bpntSP, y, &ypnt) == 1) return 1;
  if (ypnt == nullptr) ypnt = b->bpntSP;
  if (xpnt == nullptr) return 1;

  // The shape's points up to xpnt (B behind A: only the join from cpnt).
  NSkvnfArePnt* A = xpnt->nxvSP;
  NSkvnfArePnt* B = xpnt;
  if (A == nullptr) {
    A = B = xpnt->prvSP != nullptr ? xpnt->prvSP : shp->pntLstSP;
  }
  if (NSkvnOfAEdt14(newShp, shp, A, B, cpnt, fsno) != 0) return -2;

  NSkvnfArePnt* last = newShp->pntLstSP;
  for (NSkvnfArePnt* cur = x; cur != nullptr;) {
    if (cur->mflg == 0) {
      if (NSkvnOfAEdt19(shp, xpnt, ypnt, newShp, &last, &cur) != 0) return -2;
      if (cur == nullptr) break;
    }
    last = CopyIn(newShp, cur, true);
    if (last == nullptr) return -2;
    if (cur == y) break;
    cur = cur->nxtSP;
  }
  *cpnt = ypnt;
  return 0;
}

}  // namespace

int NSkvnOfAEdt15(NSkvnfShpAr* newShp, NSkvnfShpAr* shp, NSkvnfShpCrv* crv, NSkvnfArePnt** cpnt,
                  std::int32_t* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt15, "NSkvnOfAEdt15");
  if (crv->fstBndSP == nullptr) return 0;
  NSkvnfShpAr wk{};
  if (NSkvnIniShpAr(&wk, 0) != 0) return BdgFailLine("NSkvnOfAEdt15", -1, "Memory Alloc");
  int st = 0;
  for (NSkvnfFacBnd* b = crv->fstBndSP; st == 0; ++b) {
    int taken = 1;
    if (b->menid != 0 && b->mdlSP != nullptr) {
      NMdlDat* m = nullptr;
      if (OffsetModel(b, &m) != 0) {
        taken = -2;
      } else if (m != nullptr) {
        const int cut = CutBoundary(&wk, m, b, fsno);
        std::free(m);
        if (cut < 0) {
          taken = -2;
        } else if (cut == 0) {
          MarkCutPoints(wk.pntFstSP);
          taken = TakeCutPoints(newShp, shp, b, &wk, cpnt, fsno);
        }
      }
    }
    if (taken == 1) {
      taken = NSkvnOfAEdt14(newShp, shp, b->apntSP, b->bpntSP, cpnt, fsno);
    }
    if (taken < 0) st = -2;
    if (b == crv->lstBndSP) break;
  }
  if (st == 0) FsnoFromEnd(newShp, fsno, true);
  NSkvnFreShpAr(&wk);
  return st;
}
