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
      if (std::fabs(tb.zDist[W]) < 2.0 * D || tb.onChk[W] == 1) return W;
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

}  // namespace

int TpExtents(NSkvnfArea* area1, const TpArea& ar, const TpTol& tl, const NSscnfScnPlyL* ply,
              const TpTable& tb, int* numExt, NSscnfScnPlyL** extents, int* scnEdgFlg,
              double* endPrm) {
  const int N = tb.num;
  const double D = tl.D, t = tl.t;
  const Walker wk{tb, tl};
  int st[kMaxExt], ed[kMaxExt];
  int k = 0;
  bool along = false;
  auto failLine = [](int status, const char* cause) { return BdgFailLine(kName, status, cause); };
  int f = 0;
  while (f < N) {
    int cs = -1, ce = -1;   // the current slot's start and end
    int flg[2] = {0, 0};    // its edge flags
    const int io = tb.inOut[f];
    int back = -1;
    int next = f + 1;
    if (io == 0) {
      f = next;
      continue;
    }
    const double* Tf = tb.pnt[f].tpntA;
    const double* Cf = tb.pnt[f].cpntA;
    if (io == 2) {
      if (f == N - 1 || tb.inOut[f + 1] != 2) {
        f = next;
        continue;
      }
      const double* Tn = tb.pnt[f + 1].tpntA;
      const double* Cn = tb.pnt[f + 1].cpntA;
      const double dT = std::sqrt(zqDist2(3, Tf, Tn)), dC = std::sqrt(zqDist2(3, Cf, Cn));
      if (dT < D || dC < D || (IsBndVtx(tb.typ[f]) && IsBndVtx(tb.typ[f + 1]) && dT < tl.distol)) {
        f = next;
        continue;
      }
      int ans = 0;
      const int m = MidClass(ar, tl, tb, f, &ans);
      if (m == -7) return failLine(-7, "Calc Distance");
      if (m == -6) return failLine(-6, "Judge InOut");
      if (ans != 1) {
        f = next;
        continue;
      }
      double mC[3];
      for (int c = 0; c < 3; ++c) mC[c] = 0.5 * (Cf[c] + Cn[c]);
      if (AtHalfDia(ar, tl, mC)) {
        if (dT > tl.distol) {
          along = true;
          const double q = tl.distol / (4.0 * dT);
          double p1[3], p2[3];
          for (int c = 0; c < 3; ++c) {
            p1[c] = Cf[c] + q * (Cn[c] - Cf[c]);
            p2[c] = Cf[c] + (1.0 - q) * (Cn[c] - Cf[c]);
          }
          if (AtHalfDia(ar, tl, p1) && AtHalfDia(ar, tl, p2)) {
            f = next;
            continue;
          }
          along = false;
        } else if (along) {
          f = next;
          continue;
        }
      }
      back = f > 0 && zqDist2(3, tb.pnt[f - 1].cpntA, Cf) < 1.0e-16 ? f - 1 : f;
    } else {
      int cnt = 0;
      while (f + cnt < N && IsBndVtx(tb.typ[f + cnt]) && tb.onChk[f + cnt] != 5 &&
             tb.inOut[f + cnt] == 1)
        ++cnt;
      const int stop = f + cnt;
      const bool clean = stop >= N || tb.inOut[stop] != 1;
      if (stop >= N) {
        f = next;
        continue;
      }
      if (clean && std::sqrt(zqDist2(3, Tf, tb.pnt[stop].tpntA)) < tl.distol) {
        f = stop + 1;
        continue;
      }
      back = f > 0 ? f - 1 : 0;
    }
    // The walks: back to the start, then on to the end.
    bool endB = false, endF = false;
    cs = wk.Walk(back, -1, &endB);
    int fw = f < N - 1 ? f + 1 : f;
    if (fw + 1 < N && zqDist2(3, tb.pnt[fw].cpntA, tb.pnt[fw + 1].cpntA) < 1.0e-16) ++fw;
    ce = wk.Walk(fw, +1, &endF);
    flg[0] = endB ? 1 : 0;
    flg[1] = endF ? 1 : 0;
    // Border marks of the ends, against the ring area.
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
    // The next row of the table walk; it always moves on.
    int nf = (f == N - 1 || tb.inOut[ce] == 1) ? ce + 1 : ce;
    if (nf <= f) nf = f + 1;
    // Keep the extent, chain it to the previous one, or drop it.
    const bool keep = std::sqrt(zqDist2(3, tb.pnt[cs].tpntA, tb.pnt[ce].tpntA)) > t &&
                      std::sqrt(zqDist2(3, tb.pnt[cs].cpntA, tb.pnt[ce].cpntA)) > t;
    if (keep) {
      const int pe = k >= 1 ? ed[k - 1] : -1;
      if (pe >= 0 && (std::sqrt(zqDist2(3, tb.pnt[pe].tpntA, tb.pnt[cs].tpntA)) < t ||
                      std::sqrt(zqDist2(3, tb.pnt[pe].cpntA, tb.pnt[cs].cpntA)) < t)) {
        ed[k - 1] = ce;
        scnEdgFlg[2 * (k - 1) + 1] = flg[1];
      } else {
        if (k == kMaxExt) {
          std::printf("\n### %s ERROR(%d): error\n", kName, -101);
          return BdgFail(-101);
        }
        st[k] = cs;
        ed[k] = ce;
        scnEdgFlg[2 * k] = flg[0];
        scnEdgFlg[2 * k + 1] = flg[1];
        ++k;
      }
    }
    f = nf;
  }
  // The output records.
  *numExt = 0;
  *extents = nullptr;
  if (k == 0) return 0;
  auto* ext = static_cast<NSscnfScnPlyL*>(
      BmAllocAry(BDG_ID_NSkvnGetTpExr, k, sizeof(NSscnfScnPlyL)));
  if (ext == nullptr) return failLine(-1, "Memory Alloc");
  for (int e = 0; e < k; ++e) {
    NSscnfScnPlyL& r = ext[e];
    r = *ply;
    r.NPNT = ed[e] - st[e] + 1;
    r.PNTP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, r.NPNT, 96));
    if (r.PNTP == nullptr) {
      for (int x = 0; x < e; ++x) BmFreeArea(ext[x].PNTP);
      BmFreeArea(ext);
      return failLine(-3, "Memory Alloc");
    }
    for (int c = 0; c < 3; ++c) {
      r.BOX[2 * c] = 1.0e300;
      r.BOX[2 * c + 1] = -1.0e300;
    }
    for (int i = 0; i < r.NPNT; ++i) {
      r.PNTP[i] = tb.pnt[st[e] + i];
      for (int c = 0; c < 3; ++c) {
        r.BOX[2 * c] = std::min(r.BOX[2 * c], r.PNTP[i].cpntA[c]);
        r.BOX[2 * c + 1] = std::max(r.BOX[2 * c + 1], r.PNTP[i].cpntA[c]);
      }
    }
    endPrm[4 * e] = tb.prm[2 * st[e]];
    endPrm[4 * e + 1] = tb.prm[2 * st[e] + 1];
    endPrm[4 * e + 2] = tb.prm[2 * ed[e]];
    endPrm[4 * e + 3] = tb.prm[2 * ed[e] + 1];
  }
  *numExt = k;
  *extents = ext;
  return 0;
}

}  // namespace oae
