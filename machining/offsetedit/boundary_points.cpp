// Boundary points of an offset area: the scan lines on which an area
// point's offset point is expected, and the edge point near a boundary
// candidate that lies nearest to the area point's touch point.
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

// The line of grid g nearest to coordinate v, clamped to the grid.
int NearLine(const oae::Grid& g, double v) {
  const double q = (v - g.base) / g.pitch;
  int k = static_cast<int>(q);
  if (q - k > 0.5) ++k;
  return k < 0 ? 0 : (k > g.num - 1 ? g.num - 1 : k);
}

int Fail(const char* line) {
  std::printf("%s", line);
  return BdgFail(-1);
}

int Clamp(const oae::Grid& g, int k) { return k < 0 ? 0 : (k > g.num - 1 ? g.num - 1 : k); }

}  // namespace

int NSkvnSrhPrjPt(NSkvnfArePnt* pnt, std::int32_t* stLinA, std::int32_t* loA, std::int32_t* hiA) {
  BDG_TRACE(BDG_ID_NSkvnSrhPrjPt, "NSkvnSrhPrjPt");
  oae::Grid g[2]{};
  for (int d = 0; d < 2; ++d) {
    if (!oae::GridOf(d, &g[d])) return Fail("### NSkvnSrhPrjPt ERROR(-1): Can not offset \n");
  }
  const double pitch = g[0].pitch;
  const int span = static_cast<int>(1.5 * NSkvnxOffRad / pitch) + 1;
  const double* T = pnt->pnt;
  const int kind = pnt->aF;
  if (kind < 2 || kind > 5) {
    for (int d = 0; d < 2; ++d) {
      stLinA[d] = NearLine(g[d], T[g[d].c]);
      loA[d] = Clamp(g[d], stLinA[d] - span);
      hiA[d] = Clamp(g[d], stLinA[d] + span);
    }
    return 0;
  }
  const NSkvnfArePnt* nb = (kind == 2 || kind == 4) ? pnt->nxtSP : pnt->preSP;
  double Q[3] = {T[0], T[1], T[2]};
  if (nb != nullptr) {
    const double* N = nb->pnt;
    const double l = zqDist3(N, T);
    for (int c = 0; c < 3; ++c)
      Q[c] = l * l <= pitch * pitch ? N[c] : T[c] + pitch * (N[c] - T[c]) / l;
  }
  const double D = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  bool found[2] = {false, false};
  double best[2] = {1.0e9, 1.0e9};
  double M[2][3] = {};
  for (int d = 0; d < 2; ++d) {
    const int st = NearLine(g[d], Q[g[d].c]);
    const int lo = Clamp(g[d], st - span), hi = Clamp(g[d], st + span);
    for (int i = 0; st + i <= hi || st - i >= lo; ++i) {
      for (int e = 0; e < (i == 0 ? 1 : 2); ++e) {
        const int k = e == 0 ? st + i : st - i;
        if (k < lo || k > hi) continue;
        int lno = 0;
        double par = 0.0, pos[3], md = 0.0;
        if (NSkvnCalScnPt(oae::ScanLine(d, k), 3, 1, D, Q, &lno, &par, pos, &md) != 0) continue;
        if (!found[d] || md < best[d] - D) {
          found[d] = true;
          best[d] = md;
          for (int c = 0; c < 3; ++c) M[d][c] = pos[c];
        }
      }
    }
  }
  if (!found[0] && !found[1]) return Fail("### NSkvnSrhPrjPt ERROR(-1): Can not offset \n");
  const int w = !found[0] || (found[1] && best[1] <= best[0]) ? 1 : 0;
  double O[3];
  for (int c = 0; c < 3; ++c) O[c] = M[w][c] - (Q[c] - T[c]);
  for (int d = 0; d < 2; ++d) {
    stLinA[d] = NearLine(g[d], O[g[d].c]);
    loA[d] = Clamp(g[d], stLinA[d] - 2);
    hiA[d] = Clamp(g[d], stLinA[d] + 2);
  }
  return 0;
}

namespace {

// The nearest foot on the segments measured so far.
struct Foot {
  bool set = false;
  double D = 0.0;
  double F[3] = {0.0, 0.0, 0.0};
};

void Measure(const double* a, const double* b, const double* tA, const double* cP, Foot* f) {
  double D = 0.0, F[3], t = 0.0;
  if ((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
              (a[2] - b[2]) * (a[2] - b[2]) <
          1e-6 ||
      NSkvnNptLinpt(a, b, tA, 1e-6, &D, F, &t) < 0) {
    D = zqDist3(tA, cP);
    for (int c = 0; c < 3; ++c) F[c] = cP[c];
  }
  if (f->set && !(D < f->D)) return;
  f->set = true;
  f->D = D;
  for (int c = 0; c < 3; ++c) f->F[c] = F[c];
}

}  // namespace

int NSkvnCalBndPt(const NSkvnfArePnt* cand, NSkvnfArePnt* pnt) {
  BDG_TRACE(BDG_ID_NSkvnCalBndPt, "NSkvnCalBndPt");
  const int s = cand->tF == 0 ? 0 : 1;
  NSscnfScnLin* pl = oae::ScanLine(s, cand->sno[s]);
  int lnoP = cand->lno[s];
  double segP = cand->par[s], cp[3];
  std::uint8_t f1p = 0, f2p = 0;
  NSplbfPlyLPnt* sp = nullptr;
  if (pl == nullptr || NSkvnGetScnPt(pl, 1, &lnoP, &segP, cp, &f1p, &f2p, &sp) != 0)
    return Fail("### NSkvnCalBndPt ERROR(-1) \n");
  oae::Grid g[2]{};
  if (!oae::GridOf(0, &g[0]) || !oae::GridOf(1, &g[1]))
    return Fail("### NSkvnCalBndPt ERROR(-1) \n");
  // The cell window: lines per direction and their positions.
  const int own = cand->sF == 1 ? 0 : 1;
  const int oth = 1 - own;
  int win[2][2];
  win[own][0] = cand->sno[own] - 1;
  win[own][1] = cand->sno[own] + 1;
  const double p = (cand->ofp[g[oth].c] - g[oth].base) / g[oth].pitch;
  const int k = static_cast<int>(p);
  const double f = p - k;
  if (std::fabs(f) < 1e-6) {
    win[oth][0] = k - 1;
    win[oth][1] = k + 1;
  } else if (std::fabs(f - 1) < 1e-6) {
    win[oth][0] = k;
    win[oth][1] = k + 2;
  } else {
    win[oth][0] = k;
    win[oth][1] = k + 1;
  }
  const double* cP = cand->ofp;
  const double* tA = pnt->pnt;
  if (oae::FetchLine(pl) != 0) {
    (void)oae::ReleaseLine(pl);
    return Fail("### NSkvnCalBndPt ERROR(-1) \n");
  }
  const NSplbfPlyLPnt* PP = pl->plyA[lnoP].PNTP;
  Foot foot;
  for (int d = 0; d < 2; ++d) {
    // Lines of direction d run along the cross coordinate of the other one.
    const oae::Grid& across = g[1 - d];
    const double lo = win[1 - d][0] * across.pitch + across.base;
    const double hi = win[1 - d][1] * across.pitch + across.base;
    for (int e = 0; e < 2; ++e) {
      NSscnfScnLin* lin = oae::ScanLine(d, win[d][e]);
      if (lin == nullptr) continue;
      const int r = oae::RunAxis(lin);
      int lno = 0;
      double seg = 0.0, pos[3];
      pos[r] = lo;
      pos[1 - r] = lin->nrmA[1 - r] * lin->dist;
      pos[2] = cP[2];
      std::uint8_t a1 = 0, a2 = 0;
      if (NSkvnGetScnPt(lin, 0, &lno, &seg, pos, &a1, &a2, &sp) < 0) continue;
      if (oae::FetchLine(lin) != 0) continue;
      const NSscnfScnPlyL* ply = &lin->plyA[lno];
      for (int i = static_cast<int>(seg); i < ply->NPNT && ply->PNTP[i].cpntA[r] < hi; ++i) {
        const double* c = ply->PNTP[i].cpntA;
        if (c[r] < lo) continue;
        const std::uint8_t f1c = oae::PointClass(ply, i);
        const std::uint8_t f2c = ply->PNTP[i].movtyp;
        if (f1p == 0 && f2p == 3 && d != s && f1c > 1 && f2c < 4) {
          const int j = static_cast<int>(cand->par[s]);
          const int cs = g[s].c;
          double a[3], b[3];
          for (int q = 0; q < 3; ++q) {
            a[q] = PP[j].cpntA[q];
            b[q] = PP[j + 1].cpntA[q];
          }
          a[cs] = b[cs] = c[cs];
          Measure(a, b, tA, cP, &foot);
        } else if ((pnt->aF == 2 || pnt->aF == 3 || f1p == 4) && d != s && f1c > 1 && f2c < 4) {
          const int rs = 1 - g[s].c;
          double W[3] = {0.0, 0.0, cP[2]};
          W[rs] = cP[rs];
          W[g[s].c] = c[g[s].c];
          Measure(cP, c, tA, cP, &foot);
          Measure(cP, W, tA, cP, &foot);
          Measure(W, c, tA, cP, &foot);
        } else if (f1c == f1p && f2c <= 3) {
          Measure(cP, c, tA, cP, &foot);
        }
      }
      (void)oae::ReleaseLine(lin);
    }
  }
  (void)oae::ReleaseLine(pl);
  if (!foot.set) {
    for (int c = 0; c < 3; ++c) pnt->ofp[c] = cand->ofp[c];
    pnt->sF = cand->sF;
    pnt->bF = cand->bF;
    pnt->rF = cand->rF;
    pnt->sno[s] = cand->sno[s];
    pnt->lno[s] = cand->lno[s];
    pnt->par[s] = cand->par[s];
    return 0;
  }
  pnt->bF = f1p;
  for (int c = 0; c < 3; ++c) pnt->ofp[c] = foot.F[c];
  pnt->sF = 0;
  pnt->rF = 0;
  for (int d = 0; d < 2; ++d) {
    const double* F = pnt->ofp;
    const int kd = NearLine(g[d], F[g[d].c]);
    if (std::fabs(kd * g[d].pitch + g[d].base - F[g[d].c]) >= 1e-4) continue;
    NSscnfScnLin* lin = oae::ScanLine(d, kd);
    if (lin == nullptr) continue;
    const std::uint8_t bit = d == 0 ? 1 : 2;
    pnt->sno[d] = kd;
    pnt->cF = static_cast<std::uint8_t>(pnt->cF + bit);
    int lno = 0;
    double par = 0.0, pos[3], md = 0.0;
    const double at[3] = {F[0], F[1], F[2]};
    if (NSkvnCalScnPt(lin, 3, 0, 1e-6, at, &lno, &par, pos, &md) != 0 || md > 1e-8) continue;
    pnt->lno[d] = lno;
    pnt->par[d] = par;
    std::uint8_t f1 = 0, f2 = 0;
    if (NSkvnGetScnPt(lin, 1, &pnt->lno[d], &pnt->par[d], pnt->ofp, &f1, &f2, &sp) != 0) continue;
    pnt->sF = static_cast<std::uint8_t>(pnt->sF + bit);
    pnt->rF = f2;
  }
  return 0;
}
