// Type and extent judgement, second half: the walk of the classified point
// table into extents inside the offset area, with the ends decided on
// vertical walls standing on the area line, border marks, joins of touching
// extents and the output records.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"

int kvnChkDstPt(NSkvnfArea* area, int n, const double (*pnts)[3], const double* pnt) {
  BDG_TRACE(BDG_ID_kvnChkDstPt, "kvnChkDstPt");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int kst, int st) {
    std::printf("kvnChkDstPt %d %d\n", kst, st);
    return st;
  };
  if (pnt == nullptr) return fail(0, -1);
  if (pnts == nullptr) return fail(0, -2);
  if (snap) {
    BdgSnpLinF("kvnChkDstPt %d", n);
    BdgSnpLinF("chkpntA %f,%f,%f", pnt[0], pnt[1], pnt[2]);
  }
  const double D = oae::TpTolerances().D;
  double d1 = 0.0, near1[3] = {0, 0, 0};
  NSkvnfArePnt* ap = nullptr;
  NSkvnCalDstAr(area, 0, 0, pnt, &d1, near1, &ap);
  if (snap) BdgSnpLinF("mindist1 %f %f,%f,%f", d1, near1[0], near1[1], near1[2]);
  double d2 = 1.0e300, near2[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const double* s = pnts[i];
    const double* e = pnts[i + 1 < n ? i + 1 : 0];
    double q[3], prm = 0.0, dist = 0.0;
    int hflg = 0;
    const int k = znpl01(3, pnt, 3, s, e, 1.0e-6, 1.0e-8, q, &prm, &hflg, &dist);
    if (k < 0) return fail(k, i + 1 < n ? -3 : -4);
    if (k == 2) {  // a point-like edge: its start
      dist = std::sqrt(zqDist2(3, pnt, s));
      for (int c = 0; c < 3; ++c) q[c] = s[c];
    }
    if (dist < d2) {
      d2 = dist;
      for (int c = 0; c < 3; ++c) near2[c] = q[c];
    }
  }
  if (snap) BdgSnpLinF("mindist2 %f %f,%f,%f", d2, near2[0], near2[1], near2[2]);
  return d1 + D <= d2 ? 1 : 0;
}

namespace oae {
namespace {

constexpr const char* kName = "NSkvnGetTpExr";

// One walk of the table from row W0 in direction d; the row where the
// extent ends. *atEnd is set when the walk ran into the polyline's end
// inside the area.
struct Walker {
  const TpTable& tb;
  const TpTol& tl;
  int last() const { return tb.num - 1; }
  bool polyEnd(int W, int d) const { return d < 0 ? W == 0 : W == last(); }
  const double* C(int r) const { return tb.pnt[r].cpntA; }
  const double* T(int r) const { return tb.pnt[r].tpntA; }

  // Row W touches the area line at its height: the last row from W on in
  // direction d whose touch stays at W's. The ball rolling round an edge
  // that lies on the line keeps its touch there while its centre moves on
  // (at the end of a slot the line crosses); the flat of a flat or
  // bull-nose end, which the area was narrowed for, reaches past that
  // touch from every such centre. A touch sliding along the line is left
  // to end the extent where it reaches the line.
  int OnLineRun(int W, int d) const {
    const double D = tl.D;
    const int W0 = W;
    while (!polyEnd(W, d) && tb.inOut[W + d] == 2 &&
           (std::fabs(tb.zDist[W + d]) < 2.0 * D || tb.onChk[W + d] == 1) &&
           zqDist2(3, T(W + d), T(W0)) <= D * D)
      W += d;
    return W;
  }

  int Walk(int W, int d, bool* atEnd) const {
    const double D = tl.D;
    while (true) {
      const int io = tb.inOut[W];
      if (io == 0) return W - d;
      if (io == 1) {
        if (polyEnd(W, d)) {
          *atEnd = true;
          return W;
        }
        W += d;
        continue;
      }
      // A stretch on the area line.
      if (polyEnd(W, d)) return W;
      const int bPos = W;
      int nPos = -1, wallFlg = 1;
      if (std::fabs(tb.zDist[W]) < 2.0 * D || tb.onChk[W] == 1) {
        if (!tl.flatTip) return W;
        const int L = OnLineRun(W, d);
        if (polyEnd(L, d) || tb.inOut[L + d] != 1) return L;
        W = L + d;
        continue;
      }
      const int bPosFlg = tb.zDist[W] >= 0.0 ? 1 : -1;
      W += d;
      while (true) {
        if (tb.inOut[W] != 2) {
          if (nPos == -1) nPos = W - d;
          break;
        }
        double xy = zqDistXY(C(W), C(W - d));
        if (xy < tl.vttol) xy = 1.0e-14;
        const double dz = std::fabs(C(W)[2] - C(W - d)[2]);
        const double cd = std::sqrt(zqDist2(3, C(W), C(W - d)));
        const double S = cd < 1.0e-14 ? 0.0 : std::sqrt(zqDist2(3, T(W), T(W - d))) / cd;
        if (xy < 2.0 * D && dz / xy > 100.0 && S > 0.8) {
          wallFlg = 2;
          nPos = W;
        } else if (!((xy < tl.vttol && dz < D) || IsBndVtx(tb.typ[W]))) {
          int L = W;
          for (int r = W; r >= 0 && r <= last(); r += d) {
            if (tb.typ[r] == kTypVtx || tb.typ[r] == kTypBnd || tb.inOut[r] != 2 || r == 0 ||
                r == last())
              break;
            L = r;
          }
          const double dx = C(W)[0] - C(L)[0], dy = C(W)[1] - C(L)[1];
          if (dx * dx + dy * dy > D) {
            wallFlg = 0;
            nPos = -1;
          }
        }
        if (std::fabs(tb.zDist[W]) < 2.0 * D || tb.onChk[W] == 1) return W;
        const double z0 = tb.zDist[W - d], z1 = tb.zDist[W];
        if ((z0 > 0.0 && z1 < 0.0) || (z0 < 0.0 && z1 > 0.0)) return W - d;
        if (polyEnd(W, d)) {
          if (nPos == -1) nPos = W;
          break;
        }
        W += d;
      }
      if (wallFlg != 2) return bPos;
      const double zw = C(nPos)[2] - C(bPos)[2];
      if ((zw > tl.t && bPosFlg == 1) || (zw < -tl.t && bPosFlg == -1)) return bPos;
      if ((zw < -tl.t && bPosFlg == 1) || (zw > tl.t && bPosFlg == -1)) return nPos;
      // Not decided: go on from row W as an ordinary step.
    }
  }
};

// The midpoint judgement of an on-line row pair that may start an extent.
int MidClass(const TpArea& ar, const TpTol& tl, const TpTable& tb, int f, int* ans) {
  const double D = tl.D;
  double mT[3], mC[3], edge[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    mT[k] = 0.5 * (tb.pnt[f].tpntA[k] + tb.pnt[f + 1].tpntA[k]);
    mC[k] = 0.5 * (tb.pnt[f].cpntA[k] + tb.pnt[f + 1].cpntA[k]);
  }
  int a = PlaneClass(ar, mT, D, 0, ar.n, edge);
  if (a < 0) return a;
  if (a == 2) {
    const double h = HeightAbove(mT, edge);
    const int on3 = NSkvnChkDstAr(mT, 3, ar.n, ar.pnts, D, 0.0, 0, ar.n, edge);
    if (on3 < 0) return -7;
    if (on3 == 0) {
      NSplbfPlyLPnt rec{};
      for (int k = 0; k < 3; ++k) rec.tpntA[k] = mT[k];
      const double dir[3] = {mC[0] - mT[0], mC[1] - mT[1], mC[2] - mT[2]};
      int g = 2;
      const int st = NSkvnGetInOut(&rec, dir, h, 2, ar.n, ar.pnts, ar.corner, D, &g, nullptr);
      if (st < 0) return -6;
      if (st == 0) a = ar.key == 1 && g != 2 ? 1 - g : g;
    }
  }
  *ans = a;
  return 0;
}

// Whether q lies at distol / 2 from the area polyline in space.
bool AtHalfDia(const TpArea& ar, const TpTol& tl, const double* q) {
  double edge[6];
  return NSkvnChkDstAr(q, 3, ar.n, ar.pnts, tl.D, 0.5 * tl.distol, 0, ar.n, edge) == 1;
}

// Where an extent starts from row f of the table walk. An on-line row
// pair counts when its step is long and the mid point between them is
// inside (not along the area line at half the tool diameter: such a run
// is skipped while it lasts); an inside row counts unless it starts a
// short run of boundary rows. 0 a start (the walk back from *back); 1 no
// start (the walk goes on at *next); -7 / -6 a judgement failed.
int extentStart(const TpArea& ar, const TpTol& tl, const TpTable& tb, int f, bool* along,
                int* back, int* next) {
  const int N = tb.num;
  const double D = tl.D;
  const int io = tb.inOut[f];
  *next = f + 1;
  if (io == 0) return 1;
  const double* Tf = tb.pnt[f].tpntA;
  const double* Cf = tb.pnt[f].cpntA;
  if (io != 2) {
    int cnt = 0;
    while (f + cnt < N && IsBndVtx(tb.typ[f + cnt]) && tb.onChk[f + cnt] != 5 &&
           tb.inOut[f + cnt] == 1)
      ++cnt;
    const int stop = f + cnt;
    const bool clean = stop >= N || tb.inOut[stop] != 1;
    if (stop >= N) return 1;
    if (clean && std::sqrt(zqDist2(3, Tf, tb.pnt[stop].tpntA)) < tl.distol) {
      *next = stop + 1;
      return 1;
    }
    *back = f > 0 ? f - 1 : 0;
    return 0;
  }
  if (f == N - 1 || tb.inOut[f + 1] != 2) return 1;
  const double* Tn = tb.pnt[f + 1].tpntA;
  const double* Cn = tb.pnt[f + 1].cpntA;
  const double dT = std::sqrt(zqDist2(3, Tf, Tn)), dC = std::sqrt(zqDist2(3, Cf, Cn));
  if (dT < D || dC < D || (IsBndVtx(tb.typ[f]) && IsBndVtx(tb.typ[f + 1]) && dT < tl.distol))
    return 1;
  int ans = 0;
  const int m = MidClass(ar, tl, tb, f, &ans);
  if (m == -7 || m == -6) return m;
  if (ans != 1) return 1;
  double mC[3];
  for (int c = 0; c < 3; ++c) mC[c] = 0.5 * (Cf[c] + Cn[c]);
  if (AtHalfDia(ar, tl, mC)) {
    if (dT > tl.distol) {
      *along = true;
      const double q = tl.distol / (4.0 * dT);
      double p1[3], p2[3];
      for (int c = 0; c < 3; ++c) {
        p1[c] = Cf[c] + q * (Cn[c] - Cf[c]);
        p2[c] = Cf[c] + (1.0 - q) * (Cn[c] - Cf[c]);
      }
      if (AtHalfDia(ar, tl, p1) && AtHalfDia(ar, tl, p2)) return 1;
      *along = false;
    } else if (*along) {
      return 1;
    }
  }
  *back = f > 0 && zqDist2(3, tb.pnt[f - 1].cpntA, Cf) < 1.0e-16 ? f - 1 : f;
  return 0;
}

// Border marks of the extent's ends cs and ce against the ring area: an
// inside end on a run of boundary rows that lies at the area's offset.
// 0, or the failure's status (reported).
int borderMarks(NSkvnfArea* area1, const TpArea& ar, const TpTable& tb, int cs, int ce,
                int* flg) {
  const int N = tb.num;
  for (int side = 0; side < 2 && area1 != nullptr; ++side) {
    const int e = side == 0 ? cs : ce;
    if (tb.inOut[e] != 1) continue;
    const int d = side == 0 ? -1 : 1;
    flg[side] = 1;
    int j = e + d;
    while (j >= 0 && j < N && zqDist2(3, tb.pnt[j].cpntA, tb.pnt[e].cpntA) <= 1.0e-10) j += d;
    if (j >= 0 && j < N) {
      for (int r = j - d; r >= 0 && r < N; r += d)
        if (!IsBndVtx(tb.typ[r])) flg[side] = 0;
    }
    if (flg[side] == 1) {
      const int c = kvnChkDstPt(area1, ar.n, ar.pnts, tb.pnt[e].cpntA);
      if (c < 0) {
        const int s = side == 0 ? -99 : -100;
        std::printf("\n### %s ERROR(%d): error\n", kName, s);
        return BdgFail(s);
      }
      if (c != 1) flg[side] = 0;
    }
  }
  return 0;
}

// The extents found by the walk: rows st[e] .. ed[e] of the table.
struct Found {
  int st[kMaxExt];
  int ed[kMaxExt];
  int k = 0;
};

// Keeps extent cs .. ce when it spans more than t (touch and centre
// points): chained to the previous one when it starts within t of its end,
// else added. 0, or -101 (reported) when there is no room.
int keepExtent(const TpTable& tb, double t, int cs, int ce, const int* flg, Found* fd,
               int* scnEdgFlg) {
  const bool keep = std::sqrt(zqDist2(3, tb.pnt[cs].tpntA, tb.pnt[ce].tpntA)) > t &&
                    std::sqrt(zqDist2(3, tb.pnt[cs].cpntA, tb.pnt[ce].cpntA)) > t;
  if (!keep) return 0;
  const int k = fd->k;
  const int pe = k >= 1 ? fd->ed[k - 1] : -1;
  if (pe >= 0 && (std::sqrt(zqDist2(3, tb.pnt[pe].tpntA, tb.pnt[cs].tpntA)) < t ||
                  std::sqrt(zqDist2(3, tb.pnt[pe].cpntA, tb.pnt[cs].cpntA)) < t)) {
    fd->ed[k - 1] = ce;
    scnEdgFlg[2 * (k - 1) + 1] = flg[1];
    return 0;
  }
  if (k == kMaxExt) {
    std::printf("\n### %s ERROR(%d): error\n", kName, -101);
    return BdgFail(-101);
  }
  fd->st[k] = cs;
  fd->ed[k] = ce;
  scnEdgFlg[2 * k] = flg[0];
  scnEdgFlg[2 * k + 1] = flg[1];
  fd->k = k + 1;
  return 0;
}

// The output records: one polyline per extent, a copy of ply with the
// extent's rows and their box, and the scan and area parameters of its
// ends. 0, or -1 / -3 (reported) on no memory, nothing left made.
int makeExtents(const NSscnfScnPlyL* ply, const TpTable& tb, const Found& fd, int* numExt,
                NSscnfScnPlyL** extents, double* endPrm) {
  const int k = fd.k;
  auto* ext = static_cast<NSscnfScnPlyL*>(
      BmAllocAry(BDG_ID_NSkvnGetTpExr, k, sizeof(NSscnfScnPlyL)));
  if (ext == nullptr) return BdgFailLine(kName, -1, "Memory Alloc");
  for (int e = 0; e < k; ++e) {
    NSscnfScnPlyL& r = ext[e];
    r = *ply;
    r.NPNT = fd.ed[e] - fd.st[e] + 1;
    r.PNTP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, r.NPNT, 96));
    if (r.PNTP == nullptr) {
      for (int x = 0; x < e; ++x) BmFreeArea(ext[x].PNTP);
      BmFreeArea(ext);
      return BdgFailLine(kName, -3, "Memory Alloc");
    }
    for (int c = 0; c < 3; ++c) {
      r.BOX[2 * c] = 1.0e300;
      r.BOX[2 * c + 1] = -1.0e300;
    }
    for (int i = 0; i < r.NPNT; ++i) {
      r.PNTP[i] = tb.pnt[fd.st[e] + i];
      for (int c = 0; c < 3; ++c) {
        r.BOX[2 * c] = std::min(r.BOX[2 * c], r.PNTP[i].cpntA[c]);
        r.BOX[2 * c + 1] = std::max(r.BOX[2 * c + 1], r.PNTP[i].cpntA[c]);
      }
    }
    endPrm[4 * e] = tb.prm[2 * fd.st[e]];
    endPrm[4 * e + 1] = tb.prm[2 * fd.st[e] + 1];
    endPrm[4 * e + 2] = tb.prm[2 * fd.ed[e]];
    endPrm[4 * e + 3] = tb.prm[2 * fd.ed[e] + 1];
  }
  *numExt = k;
  *extents = ext;
  return 0;
}

}  // namespace

int TpExtents(NSkvnfArea* area1, const TpArea& ar, const TpTol& tl, const NSscnfScnPlyL* ply,
              const TpTable& tb, int* numExt, NSscnfScnPlyL** extents, int* scnEdgFlg,
              double* endPrm) {
  const int N = tb.num;
  const Walker wk{tb, tl};
  Found fd;
  bool along = false;
  int f = 0;
  while (f < N) {
    int back = -1, next = f + 1;
    const int start = extentStart(ar, tl, tb, f, &along, &back, &next);
    if (start == -7) return BdgFailLine(kName, -7, "Calc Distance");
    if (start == -6) return BdgFailLine(kName, -6, "Judge InOut");
    if (start != 0) {
      f = next;
      continue;
    }
    // The walks: back to the start, then on to the end.
    bool endB = false, endF = false;
    const int cs = wk.Walk(back, -1, &endB);
    int fw = f < N - 1 ? f + 1 : f;
    if (fw + 1 < N && zqDist2(3, tb.pnt[fw].cpntA, tb.pnt[fw + 1].cpntA) < 1.0e-16) ++fw;
    const int ce = wk.Walk(fw, +1, &endF);
    int flg[2] = {endB ? 1 : 0, endF ? 1 : 0};
    if (const int st = borderMarks(area1, ar, tb, cs, ce, flg); st != 0) return st;
    // The next row of the table walk; it always moves on.
    int nf = (f == N - 1 || tb.inOut[ce] == 1) ? ce + 1 : ce;
    if (nf <= f) nf = f + 1;
    if (const int st = keepExtent(tb, tl.t, cs, ce, flg, &fd, scnEdgFlg); st != 0) return st;
    f = nf;
  }
  *numExt = 0;
  *extents = nullptr;
  if (fd.k == 0) return 0;
  return makeExtents(ply, tb, fd, numExt, extents, endPrm);
}

}  // namespace oae
