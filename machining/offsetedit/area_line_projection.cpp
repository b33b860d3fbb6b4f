// Projection of one span of an area line onto the scan lines: a new area
// point on every scan line of both directions that the span crosses, merged
// in order along the span, and moved onto the matching edge point where the
// span runs along an edge of the model.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// Moves the made point N of direction dir onto the edge point of its scan
// line that matches the class chktyp of the span's ends.
int kvnSrhEdg(int dir, NSscnfScnLin* lin, std::uint8_t chktyp, const NSkvnfArePnt* st,
              const NSkvnfArePnt* ed, NSkvnfArePnt* n) {
  BDG_TRACE(BDG_ID_kvnSrhEdg, "kvnSrhEdg");
  if (n->rF >= 4) return 0;
  const int r = oae::RunAxis(lin);
  const double pitch = NSscnxCtPnSet->pitch;
  const double archk = oae::SegDist(st->pnt, ed->pnt, n->ofp, 1e-4) + 0.01;
  const int s0 = static_cast<int>(std::ceil(n->par[dir] - 0.5));
  oae::CandSlot slot[6];
  oae::WalkAbout(
      lin, n->lno[dir], s0,
      [&](double seg, const double* c, std::uint8_t f1, std::uint8_t f2, const NSplbfPlyLPnt* sp) {
        if (std::fabs(seg - s0) > 1 && std::fabs(c[r] - n->ofp[r]) > pitch) return true;
        const double ardist = oae::SegDist(st->pnt, ed->pnt, c, 1e-4);
        const double tdist = oae::SegDist(st->pnt, ed->pnt, sp->tpntA, 1e-4);
        if (f1 <= 1 || f2 > 3 || !(ardist < archk) || (sp->figtyp != 1 && f1 != 5)) return false;
        for (int k : {static_cast<int>(f1), 1}) {
          if (oae::Replaces(slot[k], ardist, tdist, true))
            slot[k] = oae::CandSlot{true, seg, ardist, tdist};
        }
        return false;
      });
  const double chosen = oae::ChooseSlot(slot, chktyp < 6 ? chktyp : -1, 4, true);
  if (chosen < 0) return 0;
  n->par[dir] = chosen;
  int lno = n->lno[dir];
  double seg = chosen;
  NSplbfPlyLPnt* sp = nullptr;
  (void)NSkvnGetScnPt(lin, 1, &lno, &seg, n->ofp, &n->bF, &n->rF, &sp);
  return 0;
}

}  // namespace

namespace oae {

void EndMarks(int dir, NSkvnfArePnt* st, NSkvnfArePnt* ed, int* onA, int* cutA) {
  const std::uint8_t m = dir == 0 ? 1 : 2;
  NSkvnfArePnt* ends[2] = {st, ed};
  for (int e = 0; e < 2; ++e) {
    NSkvnfArePnt* p = ends[e];
    onA[e] = (p->sF & m) != 0 ? p->sno[dir] : -99;
    cutA[e] = -99;
    if ((p->tF & m) != 0) {
      cutA[e] = p->sno[dir];
      p->tF = static_cast<std::uint8_t>(p->tF & ~m);
    }
  }
}

int CrossedLines(const Grid& g, double cs, double ce, int onst, int oned, int cutst, int cuted,
                 double margin, int* first, int* last) {
  if (cs == ce) return -1;
  const int K = static_cast<int>((cs - g.base) / g.pitch);
  const int E = static_cast<int>((ce - g.base) / g.pitch);
  int I = 0, n = 0;
  if (ce < cs) {
    I = K;
    if (I * g.pitch + g.base + margin >= cs || I == onst) I -= 1;
    n = E + 1;
    if (n * g.pitch + g.base - margin <= ce || n == oned) n += 1;
  } else {
    I = K + 1;
    if (I * g.pitch + g.base - margin <= cs || I == onst) I = K + 2;
    n = E;
    if (n * g.pitch + g.base + margin >= ce || n == oned) n -= 1;
  }
  if (cutst != -99) I = cutst;
  if (cuted != -99) n = cuted;
  *first = I;
  *last = n;
  return ce < cs ? I - n : n - I;
}

}  // namespace oae

int NSkvnTrsPrjLn(NSkvnfShpAr* shp, NSkvnfArePnt* st, NSkvnfArePnt* ed) {
  BDG_TRACE(BDG_ID_NSkvnTrsPrjLn, "NSkvnTrsPrjLn");
  const double d[3] = {ed->ofp[0] - st->ofp[0], ed->ofp[1] - st->ofp[1], ed->ofp[2] - st->ofp[2]};
  if (d[0] * d[0] + d[1] * d[1] < 1e-6) {
    if (bdg_trc.snapping()) BdgSnpLin("###ST == ED ###");
    return 1;
  }
  std::uint8_t chktyp = 0;
  if (st->bF > 1 || ed->bF > 1) chktyp = st->bF != ed->bF ? 1 : st->bF;

  NSkvnfArePnt* head[2] = {nullptr, nullptr};
  for (int dir = 0; dir < 2; ++dir) {
    const std::uint8_t m = dir == 0 ? 1 : 2;
    int on[2], cut[2];
    oae::EndMarks(dir, st, ed, on, cut);
    oae::Grid g{};
    if (!oae::GridOf(dir, &g)) continue;
    const double cs = st->ofp[g.c], ce = ed->ofp[g.c];
    int I = 0, n = 0;
    if (oae::CrossedLines(g, cs, ce, on[0], on[1], cut[0], cut[1], 1e-8, &I, &n) < 0) continue;
    const int step = ce < cs ? -1 : 1;
    I = I < 0 ? 0 : (I > g.num - 1 ? g.num - 1 : I);
    n = n < 0 ? 0 : (n > g.num - 1 ? g.num - 1 : n);
    if (I == n + step) continue;
    NSkvnfArePnt* prev = nullptr;
    for (int k = I;; k += step) {
      NSkvnfArePnt* N = NSkvnGetShpPt(shp);
      if (N == nullptr) {
        BdgErrSts(-2);
        std::printf("### NSkvnTrsPrjLn ERROR(%d): Memory Alloc Error\n", -2);
        return -2;
      }
      if (prev == nullptr) {
        head[dir] = N;
      } else {
        prev->nxtSP = N;
      }
      prev = N;
      const double s = (k * g.pitch + g.base - cs) / d[g.c];
      double P[3];
      for (int c = 0; c < 3; ++c) P[c] = st->ofp[c] + s * d[c];
      // The touch point goes with the crossing along the area line, so the
      // point can be matched with the area points (corners, curves).
      for (int c = 0; c < 3; ++c) N->pnt[c] = st->pnt[c] + s * (ed->pnt[c] - st->pnt[c]);
      N->cid = st->cid;
      N->sid = shp->sid;
      N->pF = 1;
      N->aF = 0;
      N->sF = m;
      N->cF = static_cast<std::uint8_t>(dir);
      N->mflg = 0;
      N->sno[dir] = k;
      NSscnfScnLin* lin = oae::ScanLine(dir, k);
      double dist = 1.0e9;
      const int cs1 = lin == nullptr ? 2
                                     : NSkvnCalScnPt(lin, 3, 0, 1e-4, P, &N->lno[dir], &N->par[dir],
                                                     N->ofp, &dist);
      if (cs1 < 0) return cs1;
      N->scnDst = dist;
      double at[3];
      NSplbfPlyLPnt* sp = nullptr;
      // A line where nothing was found has no index to look up.
      if (cs1 != 0 ||
          NSkvnGetScnPt(lin, 1, &N->lno[dir], &N->par[dir], at, &N->bF, &N->rF, &sp) != 0) {
        N->pF = 0;
      } else if (chktyp != 0) {
        kvnSrhEdg(dir, lin, chktyp, st, ed, N);
      }
      if (k == n) break;
    }
  }

  // Merge the two lists along the dominant axis of the span.
  const int ax = std::fabs(d[0]) > std::fabs(d[1]) ? 0 : 1;
  oae::AppendMerged(shp, head[0], head[1], [&](const NSkvnfArePnt* p) {
    return std::fabs(p->ofp[ax] - st->ofp[ax]);
  });
  return 0;
}
