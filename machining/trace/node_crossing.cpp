// Two stretches of a trace line that meet at one grid node: for each node
// point, its nearest neighbours along the line off the node, moved outwards
// along the node's scan lines onto the border of the 2 x 2 block of cells
// around the node, so that the segment test can judge the pair there.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

using namespace trsg;
using trsx::Fold;

// The node's x and y line of a grid point: false when it is none.
bool NodeOf(const NSkvnfCLPoint* p, int* xNo, double* xPos, int* yNo, double* yPos) {
  if (p->clptS.koshi == 0) return false;
  bool hx = false, hy = false;
  for (const NSkvnfScnInf* s : {&p->scnInfS, &p->scnInf2S}) {
    const int f = Fold(s->scnDir);
    if (f == 1 && !hx) {
      *xNo = s->pthNo;
      *xPos = s->pthPos;
      hx = true;
    } else if (f == 3 && !hy) {
      *yNo = s->pthNo;
      *yPos = s->pthPos;
      hy = true;
    } else {
      return false;
    }
  }
  return hx && hy;
}

// The node (x line number, y line number) and the two lines' positions of
// two grid points on one node. 1 when they are not.
int kvnCCKSub00(int dbg, const NSkvnfCLPoint* a, const NSkvnfCLPoint* b, int* noA, double* posA) {
  if (a == nullptr || b == nullptr || noA == nullptr || posA == nullptr) return -1;
  int ax = 0, ay = 0, bx = 0, by = 0;
  double apx = 0, apy = 0, bpx = 0, bpy = 0;
  if (!NodeOf(a, &ax, &apx, &ay, &apy) || !NodeOf(b, &bx, &bpx, &by, &bpy)) return 1;
  if (ax != bx || ay != by) return 1;
  noA[0] = ax;
  noA[1] = ay;
  posA[0] = apx;
  posA[1] = apy;
  if (dbg != 0) BdgSnpLinF("<kvnCCKSub00> node x %d (%lf) y %d (%lf)", ax, apx, ay, apy);
  return 0;
}

// The last point of a line.
NSkvnfCLPoint* LastOf(NSkvnfCLData* t) {
  NSkvnfCLPoint* p = t->clPntSP;
  for (int i = 1; p != nullptr && p->nxtSP != nullptr && i < t->numclp; ++i) p = p->nxtSP;
  return p;
}

// The nearest points before and after a off a's node (the walk wraps at the
// line's ends). 1 the walk met b's range end; 2 no point off the node.
int kvnCCKSub01(int dbg, NSkvnfCLData* t, const NSkvnfCLPoint* a, const NSkvnfCLPoint* b,
                NSkvnfCLPoint* preOut, NSkvnfCLPoint* nxtOut) {
  if (t == nullptr || a == nullptr || b == nullptr || preOut == nullptr || nxtOut == nullptr) {
    return -1;
  }
  NSkvnfCLPoint* last = LastOf(t);
  for (int dir = -1; dir <= 1; dir += 2) {
    const NSkvnfCLPoint* p = a;
    bool found = false;
    for (int n = 0; n < t->numclp; ++n) {
      p = dir < 0 ? p->preSP : p->nxtSP;
      if (p == nullptr) p = dir < 0 ? last : t->clPntSP;
      if (p == nullptr) return -2;
      if (trsx::SameRangeEnd(p, b)) return 1;
      int no[2];
      double pos[2];
      const int st = kvnCCKSub00(0, a, p, no, pos);
      if (st < 0) return -3;
      if (st == 1) {
        *(dir < 0 ? preOut : nxtOut) = *p;
        found = true;
        break;
      }
    }
    if (!found) return 2;
  }
  if (dbg != 0) {
    BdgSnpLinF("<kvnCCKSub01> pre (%lf,%lf,%lf) next (%lf,%lf,%lf)", preOut->clptS.pntS[0],
               preOut->clptS.pntS[1], preOut->clptS.pntS[2], nxtOut->clptS.pntS[0],
               nxtOut->clptS.pntS[1], nxtOut->clptS.pntS[2]);
  }
  return 0;
}

// With PLY_IO the points fetched from the store for one use go back.
void Release(NSscnfScnPlyL* ply) {
  if (ply->adr.typno > 0 && BmFreeArea(ply->PNTP) == 0) ply->PNTP = nullptr;
}

// Moves work point w onto block side `side` (border line number no of
// family fam, at position pos along it): the segment of the border line's
// region polyline that holds the position. 1 the side was taken already; 2
// no polyline reaches the position.
int kvnCCKSub03(int dbg, const NSkvnfSrhMesh* blk, int side, int fam, int no, double pos,
                int* moved, NSkvnfCLPoint* w) {
  const NSscnfScnSet* set = NSkvnxScnSetA[fam];
  if (blk == nullptr || moved == nullptr || w == nullptr || side < 0 || side > 3 ||
      (fam != 0 && fam != 1) || set == nullptr || no < 0 || no >= set->numScnLin) {
    std::printf("%s ERROR(%d)\n", "kvnCCKSub03", -1);
    std::fflush(stdout);
    return -1;
  }
  if (moved[side] != 0) return 1;
  moved[side] = 1;
  const int c = fam == 0 ? 0 : 1;  // the coordinate along the line
  const NSscnfScnLin& lin = set->scnLinA[no];
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  const double d = Dist();
  for (int k = 0; k < lin.numPly; ++k) {
    NSscnfScnPlyL& ply = lin.plyA[k];
    const double lo = c == 0 ? ply.BOX[0] : ply.BOX[2];
    const double hi = c == 0 ? ply.BOX[1] : ply.BOX[3];
    if (pos < lo - d || pos > hi + d || ply.NPNT < 2) continue;
    const bool fetched = ply.PNTP == nullptr;
    if (fetched && NSplbIofPlGtA(&ply) < 0) {
      std::printf("%s ERROR(%d)\n", "kvnCCKSub03", -2);
      std::fflush(stdout);
      return -2;
    }
    int seg = -1;
    for (int i = 1; i < ply.NPNT; ++i) {
      if (ply.PNTP[i].cpntA[c] > pos) {
        seg = i;
        break;
      }
    }
    if (seg < 0) {
      if (fetched && plyIo) Release(&ply);
      continue;
    }
    const double* c1 = ply.PNTP[seg - 1].cpntA;
    const double* c2 = ply.PNTP[seg].cpntA;
    const double len = c2[c] - c1[c];
    const double u = len >= d || len <= -d ? (pos - c1[c]) / len : 0.0;
    std::memset(w, 0, sizeof *w);
    EmptyInf(&w->scnInfS);
    EmptyInf(&w->scnInf2S);
    for (NSkvnfScnInf& m : w->meshA) EmptyInf(&m);
    w->clptS.clip = 1;
    w->clptS.useFlg = 1;
    w->clptS.trcIdx = -1;
    w->scnInfS = blk->scnInfA[side];
    w->clptS.scnBlk = k;
    w->clptS.koshi = 0;
    w->clptS.par = seg - 1 + u;
    for (int a = 0; a < 3; ++a) w->clptS.pntS[a] = c1[a] + u * (c2[a] - c1[a]);
    if (fetched && plyIo) Release(&ply);
    if (dbg != 0) {
      BdgSnpLinF("<kvnCCKSub03> side %d block %d par %lf (%lf,%lf,%lf)", side, k, w->clptS.par,
                 w->clptS.pntS[0], w->clptS.pntS[1], w->clptS.pntS[2]);
    }
    return 0;
  }
  return 2;
}

// A work point on one of the node's lines moves outwards along it onto the
// block's border. 1 it cannot be moved.
int kvnCCKSub02(int dbg, NSkvnfCLPoint* w, const NSkvnfSrhMesh* blk, int* moved) {
  if (w == nullptr || blk == nullptr || moved == nullptr) return -1;
  const int n = blk->scnInfA[0].pthNo + 1, m = blk->scnInfA[2].pthNo + 1;
  const double p = NSkvnxScnPth;
  const double x0 = blk->scnInfA[2].pthPos + p, y0 = blk->scnInfA[0].pthPos + p;
  const NSkvnfScnInf* infs[2] = {&w->scnInfS, &w->scnInf2S};
  const int cnt = w->clptS.koshi != 0 ? 2 : 1;
  for (int i = 0; i < cnt; ++i) {
    const int f = Fold(infs[i]->scnDir);
    int st = 0;
    if (f == 1 && infs[i]->pthNo == n) {
      const bool right = w->clptS.pntS[0] >= x0;
      st = kvnCCKSub03(dbg, blk, right ? 3 : 2, 1, right ? m + 1 : m - 1, y0, moved, w);
    } else if (f == 3 && infs[i]->pthNo == m) {
      const bool up = w->clptS.pntS[1] >= y0;
      st = kvnCCKSub03(dbg, blk, up ? 1 : 0, 0, up ? n + 1 : n - 1, x0, moved, w);
    } else {
      continue;
    }
    return st > 0 ? 1 : (st < 0 ? -2 : 0);
  }
  return 0;
}

}  // namespace

int NSkvnChkCrsKs(NSkvnfCLData* t, const NSkvnfCLPoint* p1, const NSkvnfCLPoint* p2,
                  NSkvnfCLPoint* s1Out, NSkvnfCLPoint* e1Out, NSkvnfCLPoint* s2Out,
                  NSkvnfCLPoint* e2Out, NSkvnfSrhMesh* blkOut) {
  BDG_TRACE(BDG_ID_NSkvnChkCrsKs, "NSkvnChkCrsKs");
  static const char me[] = "NSkvnChkCrsKs";
  const int dbg = bdg_trc.snapping() && trsx::DbgLevel() ? 1 : 0;
  if (t == nullptr || p1 == nullptr || p2 == nullptr || s1Out == nullptr || e1Out == nullptr ||
      s2Out == nullptr || e2Out == nullptr || blkOut == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    std::printf("\n[%s ERROR(%d)] clDatSP=%x\n", me, -1,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(t)));
    return -1;
  }
  auto callee = [&](int st, const char* name, int res) {
    std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, st, name, res);
    return st;
  };
  NSkvnfCLPoint w[4];  // pre 1, next 1, pre 2, next 2
  std::memset(w, 0, sizeof w);
  for (NSkvnfCLPoint& p : w) {
    EmptyInf(&p.scnInfS);
    EmptyInf(&p.scnInf2S);
  }
  int no[2];
  double pos[2];
  int st = kvnCCKSub00(dbg, p1, p2, no, pos);
  if (st != 0) return callee(-3, "kvnCCKSub00", st);
  const int n = no[0], m = no[1];
  const double y0 = pos[0], x0 = pos[1], p = NSkvnxScnPth;
  NSkvnfSrhMesh blk{};
  blk.scnInfA[0] = {n - 1, 1, 0, y0 - p};
  blk.scnInfA[1] = {n + 1, 1, 0, y0 + p};
  blk.scnInfA[2] = {m - 1, 3, 0, x0 - p};
  blk.scnInfA[3] = {m + 1, 3, 0, x0 + p};
  if (dbg != 0) {
    BdgSnpLinF("<%s> node x %d y %d at (%lf,%lf)", me, n, m, x0, y0);
  }
  st = kvnCCKSub01(dbg, t, p1, p2, &w[0], &w[1]);
  if (st > 0) return 1;
  if (st < 0) return callee(-4, "kvnCCKSub01", st);
  st = kvnCCKSub01(dbg, t, p2, p1, &w[2], &w[3]);
  if (st > 0) return 2;
  if (st < 0) return callee(-5, "kvnCCKSub01", st);
  const double tol = trs::GridTol();
  for (const NSkvnfCLPoint& q : w) {
    const double x = q.clptS.pntS[0], y = q.clptS.pntS[1];
    if (x < x0 - p - tol || x > x0 + p + tol || y < y0 - p - tol || y > y0 + p + tol) return 3;
  }
  int moved[4] = {0, 0, 0, 0};
  for (NSkvnfCLPoint& q : w) {
    st = kvnCCKSub02(dbg, &q, &blk, moved);
    if (st == 1) return 4;
    if (st < 0) return callee(-5, "kvnCCKSub02", st);
  }
  *s1Out = w[0];
  *e1Out = w[1];
  *s2Out = w[2];
  *e2Out = w[3];
  *blkOut = blk;
  if (dbg != 0) BdgSnpLinF("<%s> result 0", me);
  return 0;
}
