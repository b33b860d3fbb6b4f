// Check of the new point sequence of a smoothing pass: on every scan line
// the crossings of the shape must pair up into ranges. Loops are thinned,
// duplicate crossings dropped, the crossings inside one grid cell made to
// fit the way the outline passes through it, isolated tangent crossings
// dropped, and crossings added on scan lines that the outline jumps over.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "machining/offsetedit/smoothing_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace {

// One valid point with its grid cell: idx[c] is the line of the family
// numbered by coordinate c at or before the point (its own line in the
// coordinate across its own family).
struct GridRec {
  NSkvnfArePnt* pnt;
  int cF;
  int idx[2];
  int keep;
};

bool SameCell(const GridRec& a, const GridRec& b) {
  return a.idx[0] == b.idx[0] && a.idx[1] == b.idx[1] && a.cF == b.cF;
}

// The number of lines of family f strictly passed between records p and q.
int Gap(const GridRec& p, const GridRec& q, int f) {
  const int c = 1 - f;
  const int cp = p.idx[c], cq = q.idx[c];
  int lo = 0, hi = -1;
  if (cp < cq) {
    lo = cp + 1;
    hi = cq - (q.cF == f ? 1 : 0);
  } else if (cp > cq) {
    lo = cq + 1;
    hi = cp - (p.cF == f ? 1 : 0);
  }
  return hi >= lo ? hi - lo + 1 : 0;
}

int Sign(double v) { return std::fabs(v) < 1e-6 ? 0 : (v > 0.0 ? 1 : -1); }

// Drops record r: its point becomes invalid.
void Drop(GridRec* r, int* result) {
  r->keep = 0;
  r->pnt->pF = 0;
  *result = 1;
}

// Removes the dropped records; returns the new count.
int Compact(GridRec* rec, int n) {
  int m = 0;
  for (int j = 0; j < n; ++j)
    if (rec[j].keep == 1) rec[m++] = rec[j];
  return m;
}

// Crossings per cell: a run of records in one cell where the outline passes
// through must be odd, where it turns back even.
void CellRuns(GridRec* rec, int n, int* result, bool snap) {
  const bool wraps = n > 1 && SameCell(rec[0], rec[n - 1]);
  for (int j = wraps ? 1 : 0; j < n;) {
    const int limit = wraps ? j + n - 1 : n - 1;
    int last = j;
    while (last + 1 <= limit && SameCell(rec[(last + 1) % n], rec[j])) ++last;
    const int pcnt = last - j + 1;
    if (pcnt >= 2) {
      const int k = 1 - rec[j].cF;
      const GridRec& prev = rec[(j + n - 1) % n];
      const GridRec& next = rec[(last + 1) % n];
      const double d1 = rec[j].pnt->ofp[k] - prev.pnt->ofp[k];
      const double d2 = next.pnt->ofp[k] - rec[last % n].pnt->ofp[k];
      const int s1 = Sign(d1), s2 = Sign(d2);
      if (snap) BdgSnpLinF(" step1=%d step2=%d dir1=%f dir2=%f pcnt=%d", s1, s2, d1, d2, pcnt);
      if (s1 * s2 > 0 && pcnt % 2 == 0) {
        Drop(&rec[(pcnt == 2 ? j : (j + last) / 2) % n], result);
      } else if (s1 * s2 < 0 && pcnt % 2 == 1) {
        Drop(&rec[((j + last) / 2) % n], result);
      }
    }
    j = last + 1;
  }
}

// Tangent crossings: a record that is a local extremum across its lines,
// differing from both neighbours.
void Tangents(GridRec* rec, int n, int pass, int* result, bool snap) {
  for (int j = 0; j < n; ++j) {
    int pi = -1;
    for (int i = j - 1; i >= 0; --i)
      if (rec[i].keep == 1) {
        pi = i;
        break;
      }
    if (j == 0) pi = n - 1;
    if (pi < 0) pi = n - 1;
    int ni = j + 1;
    if (j == n - 1) {
      ni = -1;
      for (int i = 0; i < n; ++i)
        if (rec[i].keep == 1) {
          ni = i;
          break;
        }
      if (ni < 0) continue;
    }
    const GridRec& r = rec[j];
    const GridRec& p = rec[pi];
    const GridRec& q = rec[ni];
    const int c = 1 - r.cF;
    const int J = r.idx[c], P = p.idx[c], N = q.idx[c];
    const bool differs = (J != P || r.cF != p.cF) && (J != N || r.cF != q.cF);
    const bool extremum = (N < J && J > P) || (N >= J && P >= J);
    if (!differs || !extremum) continue;
    if (pass == 0) {
      int maxGap = 0;
      for (int f = 0; f < 2; ++f) {
        maxGap = std::max(maxGap, std::max(Gap(p, r, f), Gap(r, q, f)));
      }
      if (snap) BdgSnpLinF("   maxdsno=%d", maxGap);
      if (maxGap > 1) continue;
    }
    Drop(&rec[j], result);
  }
}

// Fills the lines skipped between records prev and j with new crossings
// placed on their scan lines and inserted after prev's point. 0, or -1
// when a gap point or a page segment cannot be had.
int FillGap(NSkvnfArea* area, NSkvnfShpAr* shp, const GridRec& prev, const GridRec& cur,
            const NSscnfCtPnSet* set, bool snap) {
  const int g0 = Gap(prev, cur, 0), g1 = Gap(prev, cur, 1);
  const int total = g0 + g1;
  auto* pts = static_cast<NSkvnfArePnt*>(
      BmCAllocAry(BDG_ID_NSkvnChkOfA02, total, sizeof(NSkvnfArePnt)));
  auto* ent = static_cast<NSkvnfOfPnt*>(
      BmCAllocAry(BDG_ID_NSkvnChkOfA02, total, sizeof(NSkvnfOfPnt)));
  int st = pts == nullptr || ent == nullptr ? -1 : 0;
  const double* a = prev.pnt->ofp;
  const double* b = cur.pnt->ofp;
  int m = 0;
  for (int f = 0; f < 2 && st == 0; ++f) {
    const int gap = f == 0 ? g0 : g1;
    if (gap == 0) continue;
    const int c = 1 - f;
    const int cp = prev.idx[c], cq = cur.idx[c];
    const int stepL = cp < cq ? 1 : -1;
    const int firstL = cp < cq ? cp + 1 : cp - (prev.cF == f ? 1 : 0);
    for (int i = 0; i < gap; ++i) {
      const int L = firstL + i * stepL;
      const int k = 1 - f;
      const double t = (L * set->pitch + set->basPosA[k] - a[k]) / (b[k] - a[k]);
      NSkvnfArePnt* w = &pts[m];
      w->cF = static_cast<std::uint8_t>(f);
      w->sno[f] = L;
      for (int q = 0; q < 3; ++q) w->ofp[q] = a[q] + t * (b[q] - a[q]);
      ent[m] = NSkvnfOfPnt{w, t, 0.0, 0.0, 0.0, 0, 0, 1, 0};
      ++m;
    }
  }
  if (st == 0 && mch::StableSort(ent, m, BDG_ID_NSkvnChkOfA02, NSkvnCmpOfPnt) != 0) st = -1;
  if (snap && st == 0) BdgSnpLinF("\t\tcount=%d", m);
  for (int i = 0; i < m && st == 0; ++i) {
    const int r = kvnCOASub00(area, ent[i].pntSP, shp, prev.pnt, cur.pnt, a, b);
    if (snap) BdgSnpLinF(" %d : apnt=%d bpnt=%d srhret=%d", i, prev.pnt->pid, cur.pnt->pid, r);
    if (r == 1 || r < 0) ent[i].pflg = 0;
  }
  // The new points join the chain after prev only once all were had.
  oae::NewChain chain;
  for (int i = 0; i < m && st == 0; ++i) {
    if (ent[i].pflg != 1) continue;
    NSkvnfArePnt* q = oae::CopyPoint(shp, ent[i].pntSP);
    if (q == nullptr) {
      st = -1;
      break;
    }
    q->pid = shp->numpnt - 1;
    q->sid = shp->sid;
    q->sF = static_cast<std::uint8_t>(1 + (q->cF == 1 ? 1 : 0));
    q->pF = 1;
    q->aF = 0;
    q->mflg = 0;
    oae::Gather(&chain, q);
  }
  if (st == 0) oae::Splice(shp, shp->pntFstSP == nullptr ? nullptr : prev.pnt, chain);
  if (pts != nullptr) BmFreeArea(pts);
  if (ent != nullptr) BmFreeArea(ent);
  return st;
}

int Check(NSkvnfArea* area, NSkvnfShpAr* shp, int pass, bool snap, int* result) {
  const NSscnfCtPnSet* set = NSscnxCtPnSet;
  int n = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP)
    if (p->pF == 1) ++n;
  if (n == 0 || set == nullptr) return 0;

  // Loops of the outline.
  auto* ofp = static_cast<NSkvnfOfPnt*>(
      BmCAllocAry(BDG_ID_NSkvnChkOfA02, n, sizeof(NSkvnfOfPnt)));
  if (ofp == nullptr) return BdgFailLine("NSkvnChkOfA02", -20, "Memory Alloc");
  int m = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP)
    if (p->pF == 1) ofp[m++].pntSP = p;
  int skip = 0;
  NSkvnMbkOfPnt(n, ofp, &skip);
  if (snap) BdgSnpLinF("      numpnt=%d numspnt=%d\n      skipcount2=%d\n", n, n - skip, skip);
  if (skip > 0) *result = 1;
  if (BmFreeArea(ofp) != 0) return BdgFailLine("NSkvnChkOfA02", -4, "Memory Free");

  auto* rec = static_cast<GridRec*>(
      BmCAllocAry(BDG_ID_NSkvnChkOfA02, n, sizeof(GridRec)));
  if (rec == nullptr) return BdgFailLine("NSkvnChkOfA02", -21, "Memory Alloc");
  n = 0;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP) {
    if (p->pF != 1) continue;
    const int d = p->cF & 1;
    GridRec& r = rec[n++];
    r = GridRec{p, d, {0, 0}, 1};
    r.idx[1 - d] = p->sno[d];
    const int hi = set->numCtPlA[1 - d] - 1;
    const int v = zqIdxIn((p->ofp[d] - set->basPosA[d] + 1e-6) / set->pitch, -1, hi + 1);
    const int cl = v < 0 ? 0 : (v > hi ? hi : v);
    if (cl != v && snap) BdgSnpLinF("%d %lf %lf %lf %d %d -> %d", p->pid, p->ofp[0], p->ofp[1],
                                    p->ofp[2], d, v, cl);
    r.idx[d] = cl;
  }

  // Duplicates: the same crossing twice in a row.
  for (int j = 0; j < n; ++j) {
    int o = j == 0 ? n - 1 : -1;
    for (int i = j - 1; i >= 0 && o < 0; --i)
      if (rec[i].keep == 1) o = i;
    if (o < 0 || o == j) continue;
    if (SameCell(rec[j], rec[o]) && zqDist2(3, rec[j].pnt->ofp, rec[o].pnt->ofp) < 1e-12)
      Drop(&rec[j], result);
  }
  n = Compact(rec, n);
  CellRuns(rec, n, result, snap);
  n = Compact(rec, n);
  Tangents(rec, n, pass, result, snap);
  n = Compact(rec, n);

  // Lines the outline jumps over.
  int st = 0;
  for (int j = 0; j < n && st == 0; ++j) {
    const GridRec& prev = rec[j == 0 ? n - 1 : j - 1];
    if (Gap(prev, rec[j], 0) < 1 && Gap(prev, rec[j], 1) < 1) continue;
    *result = 1;
    st = FillGap(area, shp, prev, rec[j], set, snap);
  }
  if (BmFreeArea(rec) != 0 && st == 0) return BdgFailLine("NSkvnChkOfA02", -4, "Memory Free");
  return st;
}

}  // namespace

int kvnCOASub00(NSkvnfArea* area, NSkvnfArePnt* w, NSkvnfShpAr* shp, NSkvnfArePnt* p,
                NSkvnfArePnt* q, const double* s, const double* e) {
  BDG_TRACE(BDG_ID_kvnCOASub00, "kvnCOASub00");
  const bool snap = bdg_trc.snapping();
  const int d = w->cF & 1;
  const int L = w->sno[d];
  const double tol = oae::CaseTol();
  double best = 1.0e9;
  const NSkvnfArePnt* cand = nullptr;
  oae::Between(shp, p, q, [&](NSkvnfArePnt* x) {
    if (x->pF != 1 || x->cF != d || x->sno[d] != L) return true;
    double ld = 0.0, f[3], prm = 0.0;
    if (NSkvnNptLinpt(s, e, x->ofp, 1e-6, &ld, f, &prm) < 0) return true;
    const double sq = zqDist2(3, x->ofp, w->ofp);
    if (snap) BdgSnpLinF("\t\t\tpid=%d lndist=%f dist=%f", x->pid, ld, sq);
    if (ld < tol && sq < best) {
      best = sq;
      cand = x;
    }
    return true;
  });
  if (cand != nullptr) {
    if (snap) BdgSnpLinF("\t\tSrhPnt:%f, %f, %f", cand->ofp[0], cand->ofp[1], cand->ofp[2]);
    std::memcpy(static_cast<void*>(w), cand, sizeof(*w));
    return 1;
  }
  NSscnfScnLin* lin = oae::ScanLine(d, L);
  if (lin == nullptr || lin->numPly <= 0) return -1;
  double pos[3], sd = 0.0;
  const int r2 = NSkvnCalScnPt(lin, 2, 0, 1e-6, w->ofp, &w->lno[d], &w->par[d], pos, &sd);
  if (r2 != 0) {
    if (snap) BdgSnpLinF("\t\tNewCutNG1=%d:%f, %f, %f", r2, w->ofp[0], w->ofp[1], w->ofp[2]);
    return -1;
  }
  w->scnDst = sd;
  int lno3 = 0;
  double par3 = 0.0, pos3[3], sd3 = 0.0;
  if (NSkvnCalScnPt(lin, 3, 0, 1e-6, w->ofp, &lno3, &par3, pos3, &sd3) == 0) {
    const double p2 = NSkvnxScnPth * NSkvnxScnPth;
    const double dist2 = zqDist2(3, w->ofp, pos), dist3 = zqDist2(3, w->ofp, pos3);
    if (snap) BdgSnpLinF("\t\tdist2=%f dist3=%f chktol2=%f", dist2, dist3, p2);
    if (dist2 > p2 && dist2 > 9.0 * dist3) {
      // The nearest place in space lies far off: take the one along the
      // line when the first does not keep the offset distance.
      const double R = NSkvnxOffRad;
      const double dist = oae::AreaDist(area, shp->sid, pos);
      if (dist < 1.0e9 && std::fabs(dist - R) > 0.2 * R) {
        if (snap) BdgSnpLinF("\t\t\tdist=%f offval=%f", dist, R);
        for (int k = 0; k < 3; ++k) pos[k] = pos3[k];
        w->lno[d] = lno3;
        w->par[d] = par3;
        w->scnDst = sd3;
      }
    }
  }
  const double D = oae::ToolDia();
  const double dx = pos[0] - w->ofp[0], dy = pos[1] - w->ofp[1];
  if (dx * dx + dy * dy > D * D || w->scnDst > 10.0 * D) {
    if (snap) BdgSnpLinF("\t\tNewCutNG2=%d:%f, %f, %f", 0, w->ofp[0], w->ofp[1], w->ofp[2]);
    return -2;
  }
  for (int k = 0; k < 3; ++k) w->ofp[k] = pos[k];
  if (snap) BdgSnpLinF("\t\tNewCut:%f, %f, %f", pos[0], pos[1], pos[2]);
  w->cF = static_cast<std::uint8_t>(d);
  w->mflg = 0;
  w->sno[d] = L;
  w->nxtSP = w->preSP = w->nxvSP = w->prvSP = w->nxXSP = w->nxYSP = nullptr;
  return 0;
}

int NSkvnChkOfA02(NSkvnfArea* area, NSkvnfShpAr* shp, int pass) {
  BDG_TRACE(BDG_ID_NSkvnChkOfA02, "NSkvnChkOfA02");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLin("ChkOfA02\n");
  int result = 0;
  const int st = Check(area, shp, pass, snap, &result);
  return st < 0 ? st : result;
}
