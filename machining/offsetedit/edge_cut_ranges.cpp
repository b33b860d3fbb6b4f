// Cut ranges along area edges: on each scan line the valid area points of
// an offset area pair up into ranges along one section polyline. Where the
// section runs at the offset distance from the area's lines (the tool would
// only graze the area's edge), a range start moves forward and a range end
// backward over that part, and a range with nothing left is deleted.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

NSkvnfArePnt* NextOnLine(const NSkvnfArePnt* p, int d) { return d == 0 ? p->nxXSP : p->nxYSP; }

// True when pos lies at the offset distance from some line of the area.
bool AtOffset(NSkvnfArea* area, const double* pos) {
  double chk = NSkvnxOffRad, nearA[3];
  NSkvnfArePnt* at = nullptr;
  return NSkvnCalDstAr(area, 0, 1, pos, &chk, nearA, &at) == 1;
}

bool MidAtOffset(NSkvnfArea* area, const double* a, const double* b) {
  const double m[3] = {(a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0};
  return AtOffset(area, m);
}

void Copy3(const double* from, double* to) {
  for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// A range of the line being shortened: its ends, the section polyline of the
// start, and the trace switch.
struct Range {
  NSkvnfArea* area;
  int d;
  NSkvnfArePnt* S;
  NSkvnfArePnt* E;
  const NSplbfPlyLPnt* pts;
  int np;
  bool snap;
};

int Delete(const Range& r, const char* what) {
  if (r.snap) BdgSnpLinF("%s%d-%d-%d ", what, r.d, r.S->sno[r.d], r.S->lno[r.d]);
  r.S->pF = 0;
  r.E->pF = 0;
  return 1;
}

// The start side: 0 done (S kept or moved), 1 the range was deleted.
int StartSide(const Range& r) {
  NSkvnfArePnt* S = r.S;
  const NSkvnfArePnt* E = r.E;
  const int d = r.d;
  const double parE = E->par[d];
  const int i = static_cast<int>(S->par[d]);
  if (!AtOffset(r.area, S->ofp)) {
    if (r.snap) BdgSnpLinF("\t\tST00:: [R=%d]", 0);
    return 0;
  }
  const bool inner = i + 1 < parE && i + 1 < r.np;
  const double* X = inner ? r.pts[i + 1].cpntA : E->ofp;
  const int typeX = inner ? r.pts[i + 1].movtyp : E->rF;
  if (zqDist2(3, S->ofp, X) > 1e-6) {
    if (S->rF == 3 && typeX <= 3) return 0;
    if (!AtOffset(r.area, X)) {
      if (r.snap) BdgSnpLinF("\t\tST01:: [R=%d, +1] ", 0);
      return 0;
    }
    if (!MidAtOffset(r.area, S->ofp, X)) {
      if (r.snap) BdgSnpLinF("\t\tST02:: [R=%d, --+1] ", 0);
      return 0;
    }
  }
  for (int k = i + 1;; ++k) {
    if (k >= r.np - 1 || k >= parE) return Delete(r, "\t\tScan Area Delete[X] ");
    if (zqDist2(3, r.pts[k].cpntA, r.pts[k + 1].cpntA) < 1e-6) continue;
    const double* Y = k + 1 < parE ? r.pts[k + 1].cpntA : E->ofp;
    const int F = r.pts[k].movtyp;
    bool move = false;
    if (F > 3) {
      move = !AtOffset(r.area, Y) || !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    } else if (F == 3) {
      int m = k + 1;
      while (m < r.np && zqDist2(3, r.pts[m].cpntA, r.pts[k].cpntA) < 1e-4) ++m;
      move = (m < r.np && r.pts[m].movtyp < 4) || !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    } else if (F == 0 || F == 1) {
      move = true;
    } else {
      move = !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    }
    if (move) {
      if (r.snap) BdgSnpLinF("\t\tST03:: [R=%d,F=%d : %f] %f,%f,%f", 0, F, static_cast<double>(k),
                             r.pts[k].cpntA[0], r.pts[k].cpntA[1], r.pts[k].cpntA[2]);
      S->par[d] = k;
      S->rF = r.pts[k].movtyp;
      Copy3(r.pts[k].cpntA, S->ofp);
      return 0;
    }
  }
}

// The end side, the mirror of the start side walking back: 0 or 1.
int EndSide(const Range& r) {
  const NSkvnfArePnt* S = r.S;
  NSkvnfArePnt* E = r.E;
  const int d = r.d;
  const double parS = S->par[d];
  if (!AtOffset(r.area, E->ofp)) {
    if (r.snap) BdgSnpLinF("\t\tED00:: [R=%d]", 0);
    return 0;
  }
  int j = static_cast<int>(E->par[d]);
  if (j < 0 || j >= r.np) return 0;
  if (zqDist2(3, E->ofp, r.pts[j].cpntA) > 0.0) ++j;
  const bool inner = parS <= j - 1 && j - 1 >= 0;
  const double* X = inner ? r.pts[j - 1].cpntA : S->ofp;
  const int typeX = inner ? r.pts[j - 1].movtyp : S->rF;
  if (zqDist2(3, E->ofp, X) > 1e-6) {
    if (E->rF == 3 && typeX <= 3) return 0;
    if (!AtOffset(r.area, X)) {
      if (r.snap) BdgSnpLinF("\t\tED01:: [R=%d, -1] ", 0);
      return 0;
    }
    if (!MidAtOffset(r.area, E->ofp, X)) {
      if (r.snap) BdgSnpLinF("\t\tED02:: [R=%d, -1--] ", 0);
      return 0;
    }
  }
  for (int k = j - 1;; --k) {
    if (k < 1 || k <= parS) return Delete(r, "\t\tScan Area Delete ");
    if (k >= r.np) continue;
    if (zqDist2(3, r.pts[k].cpntA, r.pts[k - 1].cpntA) < 1e-6) continue;
    const double* Y = r.pts[k - 1].cpntA;
    const int F = r.pts[k].movtyp;
    bool move = false;
    if (F > 3) {
      move = !AtOffset(r.area, Y) || !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    } else if (F == 3) {
      int m = k - 1;
      while (m >= 0 && zqDist2(3, r.pts[m].cpntA, r.pts[k].cpntA) < 1e-4) --m;
      move = (m >= 0 && r.pts[m].movtyp < 4) || !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    } else if (F == 0 || F == 2) {
      move = true;
    } else {
      move = !MidAtOffset(r.area, r.pts[k].cpntA, Y);
    }
    if (move) {
      if (r.snap) BdgSnpLinF("\t\tED03:: [R=%d,F=%d = %f] %f,%f,%f", 0, F, static_cast<double>(k),
                             r.pts[k].cpntA[0], r.pts[k].cpntA[1], r.pts[k].cpntA[2]);
      E->par[d] = k;
      Copy3(r.pts[k].cpntA, E->ofp);
      return 0;
    }
  }
}

// The first later point of the line after p that closes its unpaired
// start: of the same shape, or a valid ordinary range end.
bool Qualifies(const NSkvnfArePnt* q, const NSkvnfArePnt* p) {
  return q->sid == p->sid || (q->pF == 1 && (q->aF == 1 || q->aF == 2));
}

}  // namespace

int NSkvnChkEdg(NSkvnfArea* area, int d, NSkvnfArePnt* s, NSkvnfArePnt* e) {
  BDG_TRACE(BDG_ID_NSkvnChkEdg, "NSkvnChkEdg");
  const bool snap = bdg_trc.snapping();
  if (s == nullptr && e == nullptr) {
    BdgErrSts(-1);
    std::printf("### NSkvnChkEdg ERROR(%d)\n", -1);
    return -1;
  }
  const NSkvnfArePnt* real = s != nullptr ? s : e;
  NSscnfScnLin* lin = oae::ScanLine(d, real->sno[d]);
  const int lno = real->lno[d];
  if (lin == nullptr || lno < 0 || lno >= lin->numPly || oae::FetchLine(lin) != 0) {
    oae::ReleaseLine(lin);
    BdgErrSts(-2);
    std::printf("### NSkvnChkEdg ERROR(%d)\n", -2);
    return -2;
  }
  const NSscnfScnPlyL& ply = lin->plyA[lno];
  int st = 0;
  if (ply.PNTP == nullptr || ply.NPNT <= 0) {
    st = 0;
  } else {
    // A missing end stands at the polyline's own end, and is not moved.
    NSkvnfArePnt dummy{};
    NSkvnfArePnt* S = s;
    NSkvnfArePnt* E = e;
    NSkvnfArePnt* src = s != nullptr ? s : e;
    dummy = *src;
    if (s == nullptr) {
      dummy.par[d] = 0.0;
      Copy3(ply.PNTP[0].cpntA, dummy.ofp);
      S = &dummy;
    } else if (e == nullptr) {
      dummy.par[d] = ply.NPNT - 1;
      Copy3(ply.PNTP[ply.NPNT - 1].cpntA, dummy.ofp);
      E = &dummy;
    }
    if (snap) {
      BdgSnpLinF("\tScan Line Dir=%d, No=%d, STLn=%d, EDLn=%d, DMY=%d", d, real->sno[d],
                 S->lno[d], E->lno[d], s == nullptr ? 1 : (e == nullptr ? 2 : 0));
      BdgSnpLinF("\t\tST:: [%d : %f] %f,%f,%f", S->lno[d], S->par[d], S->ofp[0], S->ofp[1],
                 S->ofp[2]);
      BdgSnpLinF("\t\tED:: [%d : %f] %f,%f,%f", E->lno[d], E->par[d], E->ofp[0], E->ofp[1],
                 E->ofp[2]);
    }
    const Range r{area, d, S, E, ply.PNTP, ply.NPNT, snap};
    if (S->par[d] >= E->par[d] || zqDist2(3, S->ofp, E->ofp) < 1e-6) {
      st = Delete(r, "\t\tScan No Area[1] ");
    } else if (s != nullptr && s->rF != 0 && s->rF != 1) {
      st = StartSide(r);
    }
    if (st == 0 && e != nullptr && e->rF != 0 && e->rF != 2) st = EndSide(r);
  }
  if (oae::ReleaseLine(lin) != 0) st = -3;
  return st;
}

int NSkvnEdtRgnEg(NSkvnfArea* area) {
  BDG_TRACE(BDG_ID_NSkvnEdtRgnEg, "NSkvnEdtRgnEg");
  const bool snap = bdg_trc.snapping();
  int result = 0;
  for (int d = 0; d < 2; ++d) {
    if (snap) BdgSnpLinF("\n# # # SCAN-%d # # #\n", d);
    const int num = d == 0 ? area->numRgnX : area->numRgnY;
    NSkvnfRgnEnt* ent = d == 0 ? area->rgnXSP : area->rgnYSP;
    for (int j = 0; j < num && ent != nullptr; ++j) {
      NSkvnfArePnt* head = ent[j].pntSP;
      int count = 0;
      NSkvnfArePnt* start = nullptr;
      for (NSkvnfArePnt* p = head; p != nullptr; p = NextOnLine(p, d)) {
        if (p->pF != 1 || p->aF == 0) continue;
        if (snap) BdgSnpLinF("\tcnt=%d %d\t%d %d,\tlno=%d,\tpos=%.8f", count, p->pid, p->sid, p->aF,
                             p->lno[d], p->par[d]);
        if (p->aF == 1 || p->aF == 2) {
          if (count % 2 == 0) {
            start = p;
          } else if (NSkvnChkEdg(area, d, start, p) == 1) {
            count -= 2;
          }
          ++count;
        } else if (p->aF == 3) {
          if (NSkvnChkEdg(area, d, p, nullptr) != 0) continue;
          const NSkvnfArePnt* q = NextOnLine(p, d);
          while (q != nullptr && !Qualifies(q, p)) q = NextOnLine(q, d);
          if (q != nullptr && p->ofp[d] > q->ofp[d]) p->pF = 0;
        } else {
          if (NSkvnChkEdg(area, d, nullptr, p) != 0) continue;
          const NSkvnfArePnt* q = nullptr;
          for (const NSkvnfArePnt* t = head; t != nullptr && t != p; t = NextOnLine(t, d)) {
            if (!Qualifies(t, p)) continue;
            q = t;
            // The point right after a qualifying point is passed over.
            t = NextOnLine(t, d);
            if (t == nullptr || t == p) break;
          }
          if (q != nullptr && p->ofp[d] < q->ofp[d]) p->pF = 0;
        }
      }
      if (count % 2 != 0) {
        result = -3;
        if (snap) BdgSnpLinF("##### SCAN(%d-%d-%d) Cut Point num=%d", d, j, 0, count);
      }
      ent[j].numpnt = count;
    }
  }
  return result;
}
