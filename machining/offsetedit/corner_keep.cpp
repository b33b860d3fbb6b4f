// Keeping a corner: the outline of a window (A, B, C) stays as it is
// between the middles of its two sides. NSkvnOfAEd203 copies the shape's own
// points that lie along the half sides; NSkvnOfAEdt03 makes new crossings
// of the straight half sides, taking a shape point where one lies on them.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

void Middle(const double* a, const double* b, double* m) {
  for (int k = 0; k < 3; ++k) m[k] = (a[k] + b[k]) / 2.0;
}

// The entries of a half side, sorted, taken over: drop the crossings that
// repeat the last line of the same direction of travel, or that turn back
// onto the new shape's last point; carry the memory on; copy the rest.
int TakeEntries(NSkvnfShpAr* nshp, NSkvnfOfPnt* ent, int n, const int* step, const int* a,
                const int* g, int* fsno, bool snap) {
  for (int j = 0; j < n; ++j) {
    const NSkvnfArePnt* p = ent[j].pntSP;
    const int d = p->cF & 1;
    if (step[d] != g[d] || p->sno[d] != a[d]) break;
    ent[j].pflg = 0;
  }
  NSkvnfArePnt* L = nshp->pntLstSP;
  if (n > 0 && ent[0].pflg == 1 && L != nullptr) {
    const NSkvnfArePnt* p = ent[0].pntSP;
    const int d = p->cF & 1;
    if (step[d] != g[d] && L->cF == d && L->sno[d] == p->sno[d] &&
        zqDist2(3, L->ofp, p->ofp) < 1e-4) {
      if (snap) BdgSnpLinF("\tfpid=%d pid=%d  muko00", L->pid, p->pid);
      L->pF = 0;
      ent[0].pflg = 0;
    }
  }
  bool seen[2] = {false, false};
  int lastNo[2] = {0, 0};
  for (int j = 0; j < n; ++j) {
    if (ent[j].pflg != 1) continue;
    const NSkvnfArePnt* p = ent[j].pntSP;
    const int d = p->cF & 1;
    seen[d] = true;
    lastNo[d] = p->sno[d];
  }
  for (int i = 0; i < 2; ++i)
    if (step[i] != 0 && seen[i]) fsno[i] = lastNo[i] * step[i];
  oae::NewChain chain;
  for (int j = 0; j < n; ++j) {
    if (ent[j].pflg != 1) continue;
    NSkvnfArePnt* c = oae::CopyPoint(nshp, ent[j].pntSP);
    if (c == nullptr) return -1;
    c->mflg = 0;
    oae::Gather(&chain, c);
  }
  oae::Splice(nshp, nshp->pntLstSP, chain);
  return 0;
}

}  // namespace

int kvnMA0Sub00(NSkvnfArea* /*area*/, NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e,
                double* pos) {
  BDG_TRACE(BDG_ID_kvnMA0Sub00, "kvnMA0Sub00");
  double best = 1.0e9, nearA[3] = {0.0, 0.0, 0.0};
  const NSkvnfArePnt* prev = nullptr;
  oae::Between(shp, s, e, [&](NSkvnfArePnt* p) {
    if (p->pF != 1) return true;
    if (prev != nullptr) {
      double d = 0.0, q[3], prm = 0.0;
      if (NSkvnNptLinpt(prev->ofp, p->ofp, pos, 1e-6, &d, q, &prm) >= 0 && d + 1e-7 < best) {
        best = d;
        for (int k = 0; k < 3; ++k) nearA[k] = q[k];
      }
    }
    prev = p;
    return true;
  });
  if (best < oae::CaseTol())
    for (int k = 0; k < 3; ++k) pos[k] = nearA[k];
  return 0;
}

int kvnOE2Sub00(NSkvnfArea* /*area*/, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* s,
                NSkvnfArePnt* e, const double* start, const double* end, int* fsno) {
  BDG_TRACE(BDG_ID_kvnOE2Sub00, "kvnOE2Sub00");
  const bool snap = bdg_trc.snapping();
  if (zqDist2(3, start, end) < 1e-12) return 1;
  int step[2], a[2], g[2];
  for (int i = 0; i < 2; ++i) {
    const int k = 1 - i;
    step[i] = std::fabs(end[k] - start[k]) < 1e-14 ? 0 : (start[k] < end[k] ? 1 : -1);
    a[i] = std::abs(fsno[i]);
    g[i] = fsno[i] >= 0 ? 1 : -1;
  }
  int cnt = 0;
  oae::Between(shp, s, e, [&](NSkvnfArePnt*) { return ++cnt > 0; });
  auto* ent = static_cast<NSkvnfOfPnt*>(
      BmCAllocAry(BDG_ID_kvnOE2Sub00, cnt, sizeof(NSkvnfOfPnt)));
  if (ent == nullptr) return -20;
  const double tol = oae::CaseTol();
  int n = 0;
  oae::Between(shp, s, e, [&](NSkvnfArePnt* p) {
    if (p->pF != 1) return true;
    double d = 0.0, q[3], par = 0.0;
    const bool ok = NSkvnNptLinpt(start, end, p->ofp, 1e-6, &d, q, &par) >= 0 && d < tol;
    if (snap) BdgSnpLinF("\t\t\tpid=%d %d-%3d lndist=%f par=%f%s", p->pid, p->cF,
                         p->sno[p->cF & 1], d, par, ok ? "  OK" : "");
    if (ok) ent[n++] = NSkvnfOfPnt{p, par, d, 0.0, static_cast<double>(p->pid), 0, 0, 1, 0};
    return true;
  });
  int st = mch::StableSort(ent, n, BDG_ID_kvnOE2Sub00, NSkvnCmpOfPnt) != 0 ? -20 : 0;
  if (st == 0) st = TakeEntries(nshp, ent, n, step, a, g, fsno, snap);
  if (BmFreeArea(ent) != 0 && st == 0) st = -4;
  return st;
}

int NSkvnOfAEd203(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEd203, "NSkvnOfAEd203");
  const bool snap = bdg_trc.snapping();
  double m1[3], m2[3];
  Middle(a->ofp, b->ofp, m1);
  Middle(b->ofp, c->ofp, m2);
  kvnMA0Sub00(area, shp, a, b, m1);
  kvnMA0Sub00(area, shp, b, c, m2);
  if (snap) BdgSnpLin("\n***** S - B *****");
  int r = kvnOE2Sub00(area, nshp, shp, a, b, m1, b->ofp, fsno);
  if (r < 0) {
    BdgErrSts(-1);
    std::printf("### NSkvnOfAEd203 ERROR(%d): SubF=%d \n", -1, r);
    return -1;
  }
  if (snap) BdgSnpLin("\n***** B - E *****");
  r = kvnOE2Sub00(area, nshp, shp, b, c, b->ofp, m2, fsno);
  if (r < 0) {
    BdgErrSts(-2);
    std::printf("### NSkvnOfAEd203 ERROR(%d): SubF=%d \n", -2, r);
    return -2;
  }
  return 0;
}

int kvnOE3Sub01(NSkvnfArePnt* pnt, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* c,
                const double* start, const double* end) {
  BDG_TRACE(BDG_ID_kvnOE3Sub01, "kvnOE3Sub01");
  const int d = pnt->cF & 1;
  const int n = pnt->sno[d];
  double W[3] = {pnt->ofp[0], pnt->ofp[1], pnt->ofp[2]};
  const double tol = oae::CaseTol();
  double best = 1.0e9;
  const NSkvnfArePnt* cand = nullptr;
  oae::Between(shp, a, c, [&](NSkvnfArePnt* q) {
    if (q->pF != 1 || q->cF != d || q->sno[d] != n) return true;
    double dist = 0.0, f[3], par = 0.0;
    if (NSkvnNptLinpt(start, end, q->ofp, 1e-6, &dist, f, &par) >= 0 && dist < tol) {
      const double w2 = zqDist2(3, W, q->ofp);
      if (w2 < best) {
        best = w2;
        cand = q;
      }
    }
    return true;
  });
  if (cand != nullptr) {
    std::memcpy(static_cast<void*>(pnt), cand, sizeof(*pnt));
  } else {
    NSscnfScnLin* lin = oae::ScanLine(d, n);
    double pos[3], sd = 0.0;
    if (lin == nullptr || lin->numPly <= 0 ||
        NSkvnCalScnPt(lin, 2, 0, 1e-6, W, &pnt->lno[d], &pnt->par[d], pos, &sd) != 0) {
      for (int k = 0; k < 3; ++k) pnt->ofp[k] = W[k];
      return -1;
    }
    for (int k = 0; k < 3; ++k) pnt->ofp[k] = pos[k];
    pnt->scnDst = sd;
  }
  pnt->cF = static_cast<std::uint8_t>(d);
  pnt->mflg = 0;
  pnt->sno[d] = n;
  pnt->nxtSP = pnt->preSP = pnt->nxvSP = pnt->prvSP = pnt->nxXSP = pnt->nxYSP = nullptr;
  return 0;
}

int kvnOE3Sub00(NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* c,
                const double* start, const double* end, int* fsno) {
  BDG_TRACE(BDG_ID_kvnOE3Sub00, "kvnOE3Sub00");
  const int k0 = std::fabs(end[0] - start[0]) > std::fabs(end[1] - start[1]) ? 0 : 1;
  NSkvnfArePnt* head[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    int st = 0, ed = 0, step = 0, coinFlg = 0;
    NSkvnfArePnt* coin = nullptr;
    if (NSkvnOfAEdt09(start, end, i, nshp, fsno, &st, &ed, &step, &coinFlg, &coin) != 0 ||
        step == 0)
      continue;
    fsno[i] = ed * step;
    oae::Grid g{};
    if (!oae::GridOf(i, &g)) continue;
    const int k = 1 - i;
    NSkvnfArePnt* tail = nullptr;
    for (int n = st;; n += step) {
      NSkvnfArePnt* p = NSkvnGetShpPt(nshp);
      if (p == nullptr) return -1;
      const int pid = p->pid;
      const double t = (n * g.pitch + g.base - start[k]) / (end[k] - start[k]);
      for (int q = 0; q < 3; ++q) p->ofp[q] = start[q] + t * (end[q] - start[q]);
      p->cF = static_cast<std::uint8_t>(i);
      p->sno[i] = n;
      const bool placed = kvnOE3Sub01(p, shp, a, c, start, end) == 0;
      p->pid = pid;
      p->sid = nshp->sid;
      p->nxtSP = nullptr;
      if (tail == nullptr) {
        head[i] = p;
      } else {
        tail->nxtSP = p;
      }
      tail = p;
      if (!placed) {
        p->pF = 0;
      } else {
        p->pF = 1;
        p->aF = 0;
        p->sF = static_cast<std::uint8_t>(i + 1);
        if (n == st && coinFlg != 0 && coin != nullptr && zqDist2(3, coin->ofp, p->ofp) < 1e-4)
          coin->pF = p->pF = 0;
      }
      if (n == ed) break;
    }
  }
  NSkvnOfAEdt05(nshp, head[0], head[1], k0, start, end);
  return 0;
}

int NSkvnOfAEdt03(NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt* c, int* fsno) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt03, "NSkvnOfAEdt03");
  double m1[3], m2[3];
  Middle(a->ofp, b->ofp, m1);
  Middle(b->ofp, c->ofp, m2);
  int r = kvnOE3Sub00(nshp, shp, a, c, m1, b->ofp, fsno);
  if (r < 0) {
    BdgErrSts(-1);
    std::printf("### NSkvnOfAEdt03 ERROR(%d): SubF=%d \n", -1, r);
    return -1;
  }
  r = kvnOE3Sub00(nshp, shp, a, c, b->ofp, m2, fsno);
  if (r < 0) {
    BdgErrSts(-2);
    std::printf("### NSkvnOfAEdt03 ERROR(%d): SubF=%d \n", -2, r);
    return -2;
  }
  return 0;
}
