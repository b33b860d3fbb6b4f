// Class corrections of the point table of a scan polyline: undercut rows
// judged again along the tool contact direction, rows on the area line
// above or below it, crossings on walls, short on-line gaps between inside
// runs and border runs along the offset of the area lines.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"

namespace {

using oae::IsBndVtx;

// A step between neighbouring rows that stays on one contact: touch points
// within D, or within distol / 2 on one boundary or vertex.
bool CloseStep(const NSplbfPlyLPnt* rows, const int* typ, int r, int s, const oae::TpTol& tl,
               double* len) {
  *len = std::sqrt(zqDist2(3, rows[r].tpntA, rows[s].tpntA));
  const bool same = IsBndVtx(typ[r]) && IsBndVtx(typ[s]) && rows[r].figId == rows[s].figId;
  return *len <= (same ? 0.5 * tl.distol : tl.D);
}

// Plane distance of p from the polyline and the nearest point.
double PlaneDist(const double* p, int n, const double (*pnts)[3], double D, double* near) {
  double d = 0.0, seg[2][3];
  NSkvnGetDstAr(p, 2, n, pnts, D, &d, -1, -1, seg, near);
  return d;
}

}  // namespace

int NSkvnChkFkkPt(NSkvnfArea* /*area*/, int n, const double (*pnts)[3], const double* corner,
                  int key, int N, NSplbfPlyLPnt* rows, int* inOutP, int* onChkP, double* zDistP,
                  int* typeP) {
  BDG_TRACE(BDG_ID_NSkvnChkFkkPt, "NSkvnChkFkkPt");
  const oae::TpTol tl = oae::TpTolerances();
  const double D = tl.D;
  for (int i = 0; i < N; ++i) {
    if (rows[i].d1flg != 4 || inOutP[i] == 2 || onChkP[i] == 5) continue;
    double near[3];
    const double a = PlaneDist(rows[i].tpntA, n, pnts, D, near);
    if (100.0 * D < a) continue;
    const int cls = inOutP[i];
    auto belongs = [&](int r) {
      double q[3];
      const double L = PlaneDist(rows[r].tpntA, n, pnts, D, q);
      if (!(L <= a + D && inOutP[r] == cls && zqDistXY(rows[r].tpntA, rows[i].tpntA) <= 2.0 * a))
        return false;
      zDistP[r] = rows[r].tpntA[2] - q[2];
      return true;
    };
    int e = i - 1;
    for (int r = i; r < N && onChkP[r] != 5 && belongs(r); ++r) e = r;
    int s = i;
    for (int r = i - 1; r >= 0 && onChkP[r] != 5 && belongs(r); --r) s = r;
    int fwd = -1;
    double dir[3] = {0, 0, 0};
    for (int I = s; I <= e; ++I) {
      if (I > fwd) {
        double len = 0.0;
        fwd = I;
        while (fwd + 1 < N && CloseStep(rows, typeP, fwd, fwd + 1, tl, &len)) ++fwd;
        int bwd = I;
        while (bwd - 1 >= 0 && CloseStep(rows, typeP, bwd - 1, bwd, tl, &len)) --bwd;
        for (int k = 0; k < 3; ++k)
          dir[k] = rows[fwd].cpntA[k] - rows[fwd].tpntA[k] + rows[bwd].cpntA[k] -
                   rows[bwd].tpntA[k];
      }
      int ans = 2;
      const int st =
          NSkvnGetInOut(&rows[I], dir, zDistP[I], 2, n, pnts, corner, a + D, &ans, nullptr);
      if (st < 0) return BdgFailLine("NSkvnChkFkkPt", -6, "Judge InOut");
      if (key == 1 && ans != 2) ans = 1 - ans;
      inOutP[I] = ans;
      onChkP[I] = 5;
    }
  }
  return 0;
}

namespace {

// The point table being corrected, with the area line.
struct Table {
  NSkvnfArea* area;
  int n;
  const double (*pnts)[3];
  int key;
  int N;
  NSplbfPlyLPnt* rows;
  int* inOut;
  int* onChk;
  double* zDist;
  int* type;
  int* inChk;  // proposed classes (-1 none), applied after a whole pass
  int* edge;   // edge marks of the rows' figures, -1 until asked for
  oae::TpTol tl;
  bool OnLine(int r) const { return inOut[r] == 2 && onChk[r] == 0; }
  // The edge mark of row r's figure (0 when the figure has none); the
  // border runs ask for a few rows at the table's ends only.
  int EdgeMark(int r) {
    if (edge[r] < 0) {
      int typ = 0, mark = 0;
      edge[r] = NSscnInqEdgId(rows[r].figId, &typ, &mark) == 0 ? mark : 0;
    }
    return edge[r];
  }
  void ApplyProposals() {
    for (int r = 0; r < N; ++r) {
      if (inChk[r] == 0 || inChk[r] == 1) inOut[r] = inChk[r];
      inChk[r] = -1;
    }
  }
};

// Runs on the line above or below it: judged by a vertical section (the
// first row of the run that decides gives the whole run its class); a run
// reaching the last row is left.
void judgeOnLineRuns(Table* tb) {
  const int N = tb->N;
  for (int r = 0; r < N;) {
    if (!tb->OnLine(r)) {
      ++r;
      continue;
    }
    int e = r;
    while (e + 1 < N && tb->OnLine(e + 1)) ++e;
    if (e == N - 1) break;
    int ans = 2;
    for (int q = r; q <= e && ans == 2; ++q)
      ans = NSkvnJdg2onIO(tb->rows[q].tpntA, tb->zDist[q], tb->key, tb->n, tb->pnts);
    for (int q = r; q <= e; ++q) tb->inOut[q] = ans;
    r = e + 1;
  }
}

// Crossing rows: on the line unless both neighbours share their class; an
// on-line row beside an inside row whose other neighbour is on the line
// and near it counts as just within 2 D of the line when it stands on a
// wall (2 D to 10 D above, steep against its neighbour).
void correctCrossings(Table* tb) {
  const int N = tb->N;
  const double D = tb->tl.D, t = tb->tl.t;
  int* io = tb->inOut;
  const NSplbfPlyLPnt* rows = tb->rows;
  for (int i = 0; i < N; ++i) {
    if (tb->onChk[i] == 4) {
      const bool inner = i > 0 && i < N - 1;
      const bool same = inner && ((io[i - 1] == 1 && io[i] == 1 && io[i + 1] == 1) ||
                                  (io[i - 1] == 0 && io[i] == 0 && io[i + 1] == 0));
      if (!same) io[i] = 2;
    } else if (tb->onChk[i] == 2 && i > 0 && i < N - 1) {
      int p = -1;
      if (io[i - 1] == 1 && io[i] == 2 && io[i + 1] == 2) p = i + 1;
      if (io[i - 1] == 2 && io[i] == 2 && io[i + 1] == 1) p = i - 1;
      if (p < 0) continue;
      const double X = std::fabs(tb->zDist[i]);
      if (zqDist2(3, rows[p].cpntA, rows[i].cpntA) <= t * t && X >= 2.0 * D && X < 10.0 * D &&
          std::fabs(tb->zDist[p]) < 2.0 * D &&
          10.0 * X < std::sqrt(zqDist2(3, rows[i].tpntA, rows[p].tpntA)))
        tb->zDist[i] = 2.0 * D - 1.0e-10;
    }
  }
}

// Boundary pairs: an outside row nearer the line than its inside
// neighbour lies on it.
void correctBoundaryPairs(Table* tb) {
  const int N = tb->N, n = tb->n;
  const double D = tb->tl.D, t = tb->tl.t;
  int* io = tb->inOut;
  const NSplbfPlyLPnt* rows = tb->rows;
  for (int i = 0; i + 1 < N; ++i) {
    int f = -1, g = -1;
    const int a = io[i], b = io[i + 1];
    const bool nearC = zqDist2(3, rows[i].cpntA, rows[i + 1].cpntA) <= t * t;
    if (a == 0 && b == 1) f = i, g = i + 1;
    else if (a == 1 && b == 0) f = i + 1, g = i;
    else if (a == 0 && b == 2 && tb->onChk[i + 1] == 0 && nearC) f = i, g = i + 1;
    else if (a == 2 && b == 0 && tb->onChk[i] == 0 && nearC) f = i + 1, g = i;
    if (f < 0) continue;
    double df = 0.0, dg = 0.0, segf[2][3], segg[2][3], q[3];
    NSkvnGetDstAr(rows[f].tpntA, 3, n, tb->pnts, D, &df, -1, -1, segf, q);
    NSkvnGetDstAr(rows[g].tpntA, 3, n, tb->pnts, D, &dg, -1, -1, segg, q);
    if (dg - D > df) {
      io[f] = 2;
      const double edge[6] = {segf[0][0], segf[0][1], segf[0][2],
                              segf[1][0], segf[1][1], segf[1][2]};
      tb->zDist[f] = oae::HeightAbove(rows[f].tpntA, edge);
      if (f == i + 1) ++i;
    }
  }
}

// Rows on the line next to an inside run, close to it and between two
// inside rows: inside.
void proposeNearInside(Table* tb) {
  const int N = tb->N;
  const double t = tb->tl.t;
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : -1;
    int rem = -1;
    for (int r = d > 0 ? 0 : N - 1; r >= 0 && r < N; r += d) {
      if (!tb->OnLine(r)) {
        rem = r;
        continue;
      }
      if (rem < 0 || tb->inOut[rem] != 1) continue;
      int q = r;
      while (q >= 0 && q < N && tb->OnLine(q)) q += d;
      if (q < 0 || q >= N || tb->inOut[q] != 1) continue;
      const double dT = std::sqrt(zqDist2(3, tb->rows[r].tpntA, tb->rows[rem].tpntA));
      if (dT < t && 2.0 * dT < std::fabs(tb->zDist[r])) tb->inChk[r] = 1;
    }
  }
}

// Short gaps on the line between two inside runs of surface rows: inside
// when the gap stays on one contact and is at most distol / 2 long.
void proposeShortGaps(Table* tb) {
  const int N = tb->N;
  const int* io = tb->inOut;
  for (int k = 1; k < N; ++k) {
    if (io[k] != 2 || io[k - 1] != 1) continue;
    int R = k;
    while (R < N && io[R] == 2) ++R;
    if (R >= N || io[R] != 1) continue;
    bool after = false, before = false;
    for (int q = R; q < N && io[q] == 1 && !after; ++q) after = !IsBndVtx(tb->type[q]);
    for (int q = k - 1; q >= 0 && io[q] == 1 && !before; --q) before = !IsBndVtx(tb->type[q]);
    if (!after || !before) continue;
    bool ok = true;
    double sum = 0.0;
    for (int q = k; q + 1 <= R - 1 && ok; ++q) {
      double len = 0.0;
      ok = CloseStep(tb->rows, tb->type, q, q + 1, tb->tl, &len);
      sum += len;
      ok = ok && sum <= 0.5 * tb->tl.distol;
    }
    if (ok)
      for (int q = k; q < R; ++q) tb->inChk[q] = 1;
  }
}

// Border runs that follow the offset of the area lines are outside: from
// each end of the table, the run of border rows (edge-marked, not
// undercut) is set outside while the rows and the midpoints between them
// stand at the offset of the area.
void correctBorderRuns(Table* tb) {
  const int N = tb->N;
  const NSplbfPlyLPnt* rows = tb->rows;
  int* io = tb->inOut;
  auto border = [&](int r) { return rows[r].d1flg != 4 && tb->EdgeMark(r) != 0; };
  auto firstSeg = [&](int from, int d) {
    for (int r = from; r >= 0 && r < N; r += d) {
      if (!border(r)) return -1;
      if (io[r] != 0) return r;
    }
    return -1;
  };
  auto atOffset = [&](const double* p) {
    double dist = tb->tl.R, q[3];
    NSkvnfArePnt* ap = nullptr;
    return NSkvnCalDstAr(tb->area, 0, 1, p, &dist, q, &ap) == 1;
  };
  const int sseg = firstSeg(0, 1), eseg = firstSeg(N - 1, -1);
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : -1;
    const int s0 = pass == 0 ? sseg : eseg;
    if (s0 < 0) continue;
    if (pass == 0 && !(eseg >= 0 && sseg < eseg && sseg < N - 1)) continue;
    if (pass == 1 && !(eseg > sseg)) continue;
    if (tb->EdgeMark(s0) == 0) continue;
    bool started = false;
    for (int s = s0; s + d >= 0 && s + d < N; s += d) {
      const int nx = s + d;
      if (tb->EdgeMark(nx) == 0) break;
      double mid[3];
      for (int k = 0; k < 3; ++k) mid[k] = 0.5 * (rows[s].cpntA[k] + rows[nx].cpntA[k]);
      if (atOffset(rows[nx].cpntA) && atOffset(mid)) {
        io[s] = 0;
        started = true;
      } else if (!started) {
        io[s] = 0;
      } else {
        break;
      }
    }
  }
}

}  // namespace

int NSkvnChkInOut(NSkvnfArea* area, int n, const double (*pnts)[3], const double* corner, int key,
                  int N, NSplbfPlyLPnt* rows, int* inOutP, int* onChkP, double* zDistP,
                  int* typeP) {
  BDG_TRACE(BDG_ID_NSkvnChkInOut, "NSkvnChkInOut");
  constexpr const char* kName = "NSkvnChkInOut";
  const oae::TpTol tl = oae::TpTolerances();
  auto* inChk = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnChkInOut, std::max(N, 1), 4));
  auto* edgeP = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnChkInOut, std::max(N, 1), 4));
  if (inChk == nullptr || edgeP == nullptr) {
    if (inChk != nullptr) BmFreeArea(inChk);
    if (edgeP != nullptr) BmFreeArea(edgeP);
    return BdgFailLine(kName, -2, "Memory Alloc");
  }
  auto finish = [&](int st) {
    const bool freed = BmFreeArea(inChk) == 0 && BmFreeArea(edgeP) == 0;
    if (st != 0) return st;
    return freed ? 0 : BdgFailLine(kName, -4, "Memory Free");
  };
  for (int r = 0; r < N; ++r) inChk[r] = edgeP[r] = -1;
  if (NSkvnChkFkkPt(area, n, pnts, corner, key, N, rows, inOutP, onChkP, zDistP, typeP) != 0)
    return finish(BdgFailLine(kName, -5, "Check Fkk"));

  Table tb{area, n, pnts, key, N, rows, inOutP, onChkP, zDistP, typeP, inChk, edgeP, tl};
  judgeOnLineRuns(&tb);
  correctCrossings(&tb);
  correctBoundaryPairs(&tb);
  proposeNearInside(&tb);
  tb.ApplyProposals();
  proposeShortGaps(&tb);
  tb.ApplyProposals();
  // Edge marks of the rows' figures: only the border runs ask for them, for
  // a few rows; a run that traces the asking asks for every row here, as
  // its trace shows.
  if (area != nullptr &&
      (!BdgTraceQuiet(BDG_ID_NSscnInqEdgId) || !BdgTraceQuiet(BDG_ID_NSscnInqTyp)))
    for (int r = 0; r < N; ++r) tb.EdgeMark(r);
  if (area != nullptr && N > 1) correctBorderRuns(&tb);
  return finish(0);
}
