// Projection of one span of an area line onto the scan lines: a new area
// point on every scan line of both directions that the span crosses, merged
// in order along the span, and moved onto the matching edge point where the
// span runs along an edge of the model.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgrid.h"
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

AreaLine AreaLineAbout(const NSkvnfArePnt* st, const NSkvnfArePnt* ed) {
  auto valid = [](const NSkvnfArePnt* p, bool back) {
    for (; p != nullptr && p->pF == 0; p = back ? p->preSP : p->nxtSP) {
    }
    return p;
  };
  // The valid point before st, wrapping to the list's last one.
  const NSkvnfArePnt* before = valid(st->preSP, true);
  if (before == nullptr) {
    const NSkvnfArePnt* last = ed;
    for (const NSkvnfArePnt* p = ed; p != nullptr; p = p->nxtSP) last = p;
    before = valid(last, true);
  }
  const NSkvnfArePnt* after = valid(ed->nxtSP, false);
  if (after == nullptr) {
    const NSkvnfArePnt* first = st;
    for (const NSkvnfArePnt* p = st; p != nullptr; p = p->preSP) first = p;
    after = valid(first, false);
  }
  AreaLine a{};
  if (before != nullptr && before != st && before != ed) a.pt[a.n++] = before->pnt;
  a.pt[a.n++] = st->pnt;
  a.pt[a.n++] = ed->pnt;
  if (after != nullptr && after != st && after != ed) a.pt[a.n++] = after->pnt;
  return a;
}

int PutOnAreaLine(NSscnfScnLin* lin, int dir, const AreaLine& line, double reach, double slack,
                  NSkvnfArePnt* N) {
  const int lno = N->lno[dir];
  if (lin == nullptr || lno < 0 || lno >= lin->numPly) return 0;
  if (FetchLine(lin) != 0) {
    (void)ReleaseLine(lin);
    return 0;
  }
  const NSscnfScnPlyL* ply = &lin->plyA[lno];
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int r = RunAxis(lin);
  const double seg0 = N->par[dir];
  bool found = false;
  double off = 0.0, seg = 0.0, on[3] = {0.0, 0.0, 0.0};
  if (P != nullptr && ply->NPNT >= 2) {
    // N's own touch point, and its distance from the area line in plan.
    const int i0 = std::min(static_cast<int>(seg0), ply->NPNT - 2);
    const double f0 = seg0 - i0;
    double t0[3], near[3];
    for (int c = 0; c < 3; ++c) t0[c] = P[i0].tpntA[c] + f0 * (P[i0 + 1].tpntA[c] - P[i0].tpntA[c]);
    off = 1.0e300;
    for (int j = 0; j + 1 < line.n; ++j)
      off = std::min(off, mch::SegDist(line.pt[j], line.pt[j + 1], t0, 2, near));
    double best = 1.0e300;
    for (int j = 0; off > slack && j + 1 < line.n; ++j) {
      const double* a = line.pt[j];
      const double* b = line.pt[j + 1];
      const double u[2] = {b[0] - a[0], b[1] - a[1]};
      const double L = std::hypot(u[0], u[1]);
      if (!(L > 0.0)) continue;
      auto side = [&](const double* t) {
        return (u[0] * (t[1] - a[1]) - u[1] * (t[0] - a[0])) / L;
      };
      for (int i = 0; i + 1 < ply->NPNT; ++i) {
        const double ri = P[i].cpntA[r] - N->ofp[r], rj = P[i + 1].cpntA[r] - N->ofp[r];
        if ((ri > reach && rj > reach) || (ri < -reach && rj < -reach)) continue;
        const double* ti = P[i].tpntA;
        const double* tj = P[i + 1].tpntA;
        const double si = side(ti), sj = side(tj);
        if ((si > 0.0 && sj > 0.0) || (si < 0.0 && sj < 0.0)) continue;
        const double t = si == sj ? 0.0 : si / (si - sj);
        const double tc[2] = {ti[0] + t * (tj[0] - ti[0]), ti[1] + t * (tj[1] - ti[1])};
        const double w = (u[0] * (tc[0] - a[0]) + u[1] * (tc[1] - a[1])) / (L * L);
        if (w < -slack / L || w > 1.0 + slack / L) continue;
        const double along = std::fabs(ri + t * (rj - ri));
        if (along < best) {
          best = along;
          seg = i + t;
          const double wc = std::clamp(w, 0.0, 1.0);
          for (int c = 0; c < 3; ++c) on[c] = a[c] + wc * (b[c] - a[c]);
          found = true;
        }
      }
    }
  }
  (void)ReleaseLine(lin);
  if (!found) return off > slack ? -1 : 0;
  int l = lno;
  double at[3];
  std::uint8_t bF = 0, rF = 0;
  NSplbfPlyLPnt* sp = nullptr;
  if (NSkvnGetScnPt(lin, 1, &l, &seg, at, &bF, &rF, &sp) != 0) return -1;
  N->par[dir] = seg;
  N->bF = bF;
  N->rF = rF;
  for (int c = 0; c < 3; ++c) {
    N->ofp[c] = at[c];
    N->pnt[c] = on[c];
  }
  return 1;
}

int CrossedLines(const Grid& g, double cs, double ce, int onst, int oned, int cutst, int cuted,
                 double margin, int* first, int* last) {
  if (cs == ce) return -1;
  // Ends far beyond the grid are taken two lines past its ends: the span
  // crosses the same lines of the grid, and the indices stay in range.
  const int K = zqIdxIn((cs - g.base) / g.pitch, -2, g.num + 1);
  const int E = zqIdxIn((ce - g.base) / g.pitch, -2, g.num + 1);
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

  const oae::AreaLine line = oae::AreaLineAbout(st, ed);
  const double slack = 0.5 * mch::Tol();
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
    const double reach = NSkvnxOffRad + g.pitch;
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
      } else if (oae::PutOnAreaLine(lin, dir, line, reach, slack, N) < 0 &&
                 (k == cut[0] || k == cut[1])) {
        // The centres' path runs along this line at an end of the span,
        // while the line touches nowhere near the area line: it bounds
        // nothing of the area.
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
