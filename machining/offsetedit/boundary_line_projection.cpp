// Projection of a boundary line onto the scan lines: where an offset area
// turns about a boundary of the model, the area line runs at the offset
// distance about the start's touch point. Points are made on the lines of
// the direction crossed most often, each moved onto the scan point near the
// offset circle, and the gaps between them are filled on the lines of the
// other direction.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// The values that stay the same through one boundary line.
struct BndRun {
  NSkvnfShpAr* shp;
  std::uint8_t chktyp;
  const double* t0;  // touch point of the top-level start
  double offdist;
  oae::AreaLine line;  // the area line about the top-level span
  double reach;        // of a move onto the area line, along a scan line
};

// Places the new point N on scan line k of direction dir at the crossing P;
// false when it cannot be placed.
bool Place(int dir, int k, const double* P, double chkarea, NSkvnfArePnt* N) {
  NSscnfScnLin* lin = oae::ScanLine(dir, k);
  if (lin == nullptr) return false;
  double dist = 1.0e9;
  const int cs = NSkvnCalScnPt(lin, 3, 0, 0.01, P, &N->lno[dir], &N->par[dir], N->ofp, &dist);
  NSplbfPlyLPnt* sp = nullptr;
  double at[3];
  if (cs == 0 && std::hypot(N->ofp[0] - P[0], N->ofp[1] - P[1]) <= chkarea) {
    N->scnDst = dist;
    return NSkvnGetScnPt(lin, 1, &N->lno[dir], &N->par[dir], at, &N->bF, &N->rF, &sp) == 0;
  }
  for (int c = 0; c < 3; ++c) N->ofp[c] = P[c];
  return NSkvnGetScnPt(lin, 0, &N->lno[dir], &N->par[dir], N->ofp, &N->bF, &N->rF, &sp) == 0;
}

// Moves N onto the scan point of its line near the offset circle,
// preferring edge points of the class chktyp.
void SnapToCircle(const BndRun& run, int dir, double chkarea, NSkvnfArePnt* N) {
  NSscnfScnLin* lin = oae::ScanLine(dir, N->sno[dir]);
  const int r = oae::RunAxis(lin);
  const double lim = run.offdist + 0.01;
  const int s0 = static_cast<int>(std::ceil(N->par[dir] - 0.5));
  oae::CandSlot slot[10];
  slot[0].no = N->par[dir];
  oae::WalkAbout(
      lin, N->lno[dir], s0,
      [&](double seg, const double* c, std::uint8_t f1, std::uint8_t f2, const NSplbfPlyLPnt*) {
        const double DA = std::fabs(c[r] - N->ofp[r]);
        if (DA > chkarea) return true;
        const double R = zqDist3(c, run.t0);
        if (!(R < lim)) return false;
        if (f1 >= 2 && f2 <= 3) {
          for (int k : {static_cast<int>(f1), 1}) {
            if (k < 10 && oae::Replaces(slot[k], R, DA, false))
              slot[k] = oae::CandSlot{true, seg, R, DA};
          }
        } else if (run.chktyp < 10) {
          oae::CandSlot& w = slot[run.chktyp];
          if (!(w.set && std::fabs(w.d1 - run.offdist) < 0.01)) w = oae::CandSlot{true, seg, R, DA};
        }
        return false;
      });
  const double chosen = oae::ChooseSlot(slot, run.chktyp < 10 ? run.chktyp : -1, 9, false);
  if (chosen < 0.0) return;
  N->par[dir] = chosen;
  int lno = N->lno[dir];
  double seg = chosen;
  NSplbfPlyLPnt* sp = nullptr;
  (void)NSkvnGetScnPt(lin, 1, &lno, &seg, N->ofp, &N->bF, &N->rF, &sp);
}

int kvnTrsBndPnt(const BndRun& run, const NSkvnfArePnt* S, const NSkvnfArePnt* E,
                 NSkvnfArePnt** tail, int dir, int first, int last, double chkarea);

// Fills the gap from a to b with points on the lines of the other
// direction (only in the top-level call). 0 or -1.
int FillGap(const BndRun& run, const NSkvnfArePnt* a, const NSkvnfArePnt* b, NSkvnfArePnt** tail,
            int dir, double chkarea) {
  const int other = 1 - dir;
  oae::Grid g{};
  if (!oae::GridOf(other, &g) || std::fabs(chkarea - g.pitch) <= 0.001) return 0;
  int f = 0, l = 0;
  if (oae::CrossedLines(g, a->ofp[g.c], b->ofp[g.c], -99, -99, -99, -99, 0.0, &f, &l) < 0) return 0;
  return kvnTrsBndPnt(run, a, b, tail, other, f, l, g.pitch);
}

int kvnTrsBndPnt(const BndRun& run, const NSkvnfArePnt* S, const NSkvnfArePnt* E,
                 NSkvnfArePnt** tail, int dir, int first, int last, double chkarea) {
  BDG_TRACE(BDG_ID_kvnTrsBndPnt, "kvnTrsBndPnt");
  const double d[3] = {E->ofp[0] - S->ofp[0], E->ofp[1] - S->ofp[1], E->ofp[2] - S->ofp[2]};
  if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] < 1e-6) return 0;
  oae::Grid g{};
  if (!oae::GridOf(dir, &g)) return 0;
  const NSkvnfArePnt* prev = S;
  const int step = last > first ? 1 : -1;
  for (int k = first;; k += step) {
    NSkvnfArePnt* N = NSkvnGetShpPt(run.shp);
    if (N == nullptr) {
      BdgErrSts(-1);
      std::printf("### kvnTrsBndPnt ERROR(%d): Memory Alloc Error\n", -1);
      return -1;
    }
    const double s = (k * g.pitch + g.base - S->ofp[g.c]) / d[g.c];
    double P[3];
    for (int c = 0; c < 3; ++c) P[c] = S->ofp[c] + s * d[c];
    for (int c = 0; c < 3; ++c) N->pnt[c] = S->pnt[c] + s * (E->pnt[c] - S->pnt[c]);
    N->cid = S->cid;
    N->sid = run.shp->sid;
    N->pF = 1;
    N->aF = 0;
    N->sF = dir == 0 ? 1 : 2;
    N->cF = static_cast<std::uint8_t>(dir);
    N->sno[dir] = k;
    if (!Place(dir, k, P, chkarea, N)) {
      N->pF = 0;
      N->sF = 0;
    } else {
      SnapToCircle(run, dir, chkarea, N);
      (void)oae::PutOnAreaLine(oae::ScanLine(dir, k), dir, run.line, run.reach, 0.5 * mch::Tol(),
                               N);
      if (FillGap(run, prev, N, tail, dir, chkarea) != 0) return -1;
      N->preSP = *tail;
      (*tail)->nxtSP = N;
      *tail = N;
      prev = N;
    }
    if (k == last) break;
  }
  return FillGap(run, prev, E, tail, dir, chkarea);
}

}  // namespace

int NSkvnTrsBndLn(NSkvnfShpAr* shp, NSkvnfArePnt* st, NSkvnfArePnt* ed) {
  BDG_TRACE(BDG_ID_NSkvnTrsBndLn, "NSkvnTrsBndLn");
  if (zqDist3(st->ofp, ed->ofp) * zqDist3(st->ofp, ed->ofp) < 1e-6) return 1;
  int firstA[2] = {0, 0}, lastA[2] = {0, 0}, count[2] = {-1, -1};
  for (int dir = 0; dir < 2; ++dir) {
    int on[2], cut[2];
    oae::EndMarks(dir, st, ed, on, cut);
    oae::Grid g{};
    if (!oae::GridOf(dir, &g)) continue;
    count[dir] = oae::CrossedLines(g, st->ofp[g.c], ed->ofp[g.c], on[0], on[1], cut[0], cut[1], 0.0,
                                   &firstA[dir], &lastA[dir]);
    for (int* v : {&firstA[dir], &lastA[dir]}) *v = *v < 0 ? 0 : (*v > g.num - 1 ? g.num - 1 : *v);
  }
  const int dir = count[0] <= count[1] ? 1 : 0;
  if (count[dir] < 0) return 0;
  oae::Grid g{};
  const double pitch = oae::GridOf(dir, &g) ? g.pitch : 0.0;
  const BndRun run{shp,
                   st->bF != ed->bF ? static_cast<std::uint8_t>(1) : st->bF,
                   st->pnt,
                   (zqDist3(st->pnt, st->ofp) + zqDist3(ed->pnt, ed->ofp)) / 2.0,
                   oae::AreaLineAbout(st, ed),
                   NSkvnxOffRad + pitch};
  NSkvnfArePnt head = *st;
  head.nxtSP = nullptr;
  NSkvnfArePnt* tail = &head;
  if (kvnTrsBndPnt(run, st, ed, &tail, dir, firstA[dir], lastA[dir], 1.2 * NSkvnxOffRad) != 0)
    return -1;
  NSkvnfArePnt* first = head.nxtSP;
  if (first == nullptr) return 0;
  first->preSP = shp->pntLstSP;
  if (shp->pntLstSP == nullptr) {
    shp->pntFstSP = first;
  } else {
    shp->pntLstSP->nxtSP = first;
  }
  shp->pntLstSP = tail;
  return 0;
}
