// Type and extent judgement of a scan polyline against an offset area, first
// half: the area segments and scan points worth examining, the crossings of
// the scan polyline with the area polyline and the classes of the rows of
// the point table (scan points interleaved with crossing points).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/type_extent_internal.h"
#include "model/nsglb.h"

namespace oae {

TpTol TpTolerances() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  TpTol tl{};
  tl.D = c != nullptr ? c->dist : 0.0;
  tl.cut = c != nullptr ? c->tol : 0.0;
  tl.ang = c != nullptr ? c->ang : 0.0;
  tl.distol = c != nullptr && c->mdlTolSP != nullptr ? c->mdlTolSP->dia : 0.0;
  tl.vttol = 1.0e-5;
  tl.t = std::min(tl.D, tl.cut);
  tl.R = NSkvnxOffRad;
  return tl;
}

double HeightAbove(const double* p, const double* edge) {
  const double ds = zqDistXY(p, edge), de = zqDistXY(p, edge + 3);
  const double w = ds + de;
  const double z = w > 0.0 ? (ds * edge[5] + de * edge[2]) / w : edge[2];
  return p[2] - z;
}

int PlaneClass(const TpArea& ar, const double* p, double D, int first, int end, double* edge) {
  const int on = NSkvnChkDstAr(p, 2, ar.n, ar.pnts, D, 0.0, first, end, edge);
  if (on < 0) return -7;
  if (on == 1) return 2;
  int ans = 0;
  NSkvnJdgInOut(p, 2, ar.n, ar.pnts, ar.corner, D, &ans, edge);
  if (ar.key == 1 && ans != 2) ans = 1 - ans;
  return ans;
}

}  // namespace oae

namespace {

using oae::TpArea;
using oae::TpTable;
using oae::TpTol;

constexpr const char* kName = "NSkvnGetTpExr";

int Fail(int status, const char* cause) { return BdgFailLine(kName, status, cause); }

// Widens the flags by three places after each flagged entry (forward),
// then by three places before each flagged entry, counting those the
// forward pass flagged (backward); no wrap-around; 0 is unflagged.
void Widen(int* flg, int n) {
  int last = -100;
  for (int i = 0; i < n; ++i) {
    if (flg[i] != 0) {
      last = i;
    } else if (i - last <= 3) {
      flg[i] = 1;
    }
  }
  int next = n + 100;
  for (int i = n - 1; i >= 0; --i) {
    if (flg[i] != 0) {
      next = i;
    } else if (next - i <= 3) {
      flg[i] = 1;
    }
  }
}

// The crossing buffers.
struct Crossings {
  double (*pnt)[3] = nullptr;
  int* idx = nullptr;
  double* prm = nullptr;  // scan parameter, area parameter
  int num = 0;
  int cap = 0;
};

// Work storage of one call, freed on every way out.
struct Work {
  int* nchk = nullptr;
  int* rng = nullptr;     // first and last near area segment per scan point
  int* ncrs = nullptr;    // crossings per scan segment
  int* cchk = nullptr;
  double* cpos = nullptr;  // intervals of the scan line (min, max)
  Crossings cr;
  TpTable tb{};
  int Free() {
    int st = 0;
    void* areas[] = {nchk, rng, ncrs, cchk, cpos, cr.pnt, cr.idx, cr.prm,
                     tb.pnt, tb.inOut, tb.onChk, tb.zDist, tb.typ, tb.prm};
    for (void* a : areas)
      if (a != nullptr && BmFreeArea(a) != 0) st = -4;
    *this = Work{};
    return st;
  }
};

// An open crossing candidate of one scan segment.
struct Cand {
  bool open = false;
  double dist = 1.0e9;
  int seg = -1;
  double pnt[3] = {0, 0, 0};
  double sprm = 0.0, aprm = 0.0;
};

bool Overlap(const double* b1, const double* b2) {
  return !(b1[0] > b2[1] || b2[0] > b1[1] || b1[2] > b2[3] || b2[2] > b1[3]);
}
void PlaneBox(const double* a, const double* b, double w, double* box) {
  box[0] = std::min(a[0], b[0]) - w;
  box[1] = std::max(a[0], b[0]) + w;
  box[2] = std::min(a[1], b[1]) - w;
  box[3] = std::max(a[1], b[1]) + w;
}

}  // namespace

int kvnGTESub00(int dbg, double (**pntBuf)[3], int** idxBuf, double** prmBuf, int* capacity) {
  BDG_TRACE(BDG_ID_kvnGTESub00, "kvnGTESub00");
  const int cap = *capacity + 1000;
  auto* p = static_cast<double(*)[3]>(*pntBuf == nullptr
                                          ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 24)
                                          : BmReallocAry(*pntBuf, cap, 24));
  if (p == nullptr) return -1;
  *pntBuf = p;
  auto* q = static_cast<int*>(*idxBuf == nullptr ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 4)
                                                 : BmReallocAry(*idxBuf, cap, 4));
  if (q == nullptr) return -2;
  *idxBuf = q;
  auto* r = static_cast<double*>(*prmBuf == nullptr ? BmAllocAry(BDG_ID_NSkvnGetTpExr, cap, 16)
                                                    : BmReallocAry(*prmBuf, cap, 16));
  if (r == nullptr) return -3;
  *prmBuf = r;
  *capacity = cap;
  if (dbg != 0) std::printf("  maxCPnt = %d\n", cap);
  return 0;
}

namespace oae {

int TpJudge(NSkvnfArea* area1, NSkvnfArea* area2, const TpArea& ar, int sdir, NSscnfScnPlyL* ply,
            const int* types, int* numExt, NSscnfScnPlyL** extents, int* scnEdgFlg,
            double* endPrm) {
  const TpTol tl = TpTolerances();
  const double D = tl.D, t = tl.t;
  const int np = ply->NPNT, n = ar.n;
  const NSplbfPlyLPnt* P = ply->PNTP;
  const int a = sdir == 0 ? 0 : 1, b = 1 - a;
  bool anyFk = false;
  for (int i = 0; i < np; ++i) anyFk = anyFk || P[i].d1flg == 4;
  const double rtol = anyFk ? 100.0 * D : 2.0 * D;
  const double crsTol = std::min(std::max(0.02 * tl.R, 5.0 * D), 20.0 * D);
  const double tolA[2] = {D, tl.ang};
  Work wk;
  auto fail = [&](int st, const char* cause) {
    wk.Free();
    return Fail(st, cause);
  };

  // Near area segments and the intervals of the scan line they come near.
  wk.cchk = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnGetTpExr, std::max(n, 1), 4));
  wk.cpos = static_cast<double*>(
      BmAllocAry(BDG_ID_NSkvnGetTpExr, 2 * static_cast<std::int64_t>(std::max(n, 1)), 8));
  if (wk.cchk == nullptr || wk.cpos == nullptr) return fail(-23, "Memory Alloc");
  const double spos = P[0].cpntA[b];
  const double w = 10.0 * D + tl.R + rtol;
  int nint = 0;
  for (int j = 0; j < n; ++j) {
    const double* s = ar.pnts[j];
    const double* e = ar.pnts[j + 1 < n ? j + 1 : 0];
    if ((s[b] < spos - w && e[b] < spos - w) || (s[b] > spos + w && e[b] > spos + w)) continue;
    wk.cchk[j] = 1;
    const double lo = std::min(s[a], e[a]) - w, hi = std::max(s[a], e[a]) + w;
    if (nint > 0 && hi > wk.cpos[2 * nint - 2] && wk.cpos[2 * nint - 1] > lo) {
      wk.cpos[2 * nint - 2] = std::min(wk.cpos[2 * nint - 2], lo);
      wk.cpos[2 * nint - 1] = std::max(wk.cpos[2 * nint - 1], hi);
    } else {
      wk.cpos[2 * nint] = lo;
      wk.cpos[2 * nint + 1] = hi;
      ++nint;
    }
  }
  Widen(wk.cchk, n);

  // Near scan points, by their tool centres.
  wk.nchk = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnGetTpExr, np, 4));
  wk.ncrs = static_cast<int*>(BmCAllocAry(BDG_ID_NSkvnGetTpExr, np, 4));
  if (wk.nchk == nullptr || wk.ncrs == nullptr) return fail(-2, "Memory Alloc");
  wk.rng =
      static_cast<int*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, 2 * static_cast<std::int64_t>(np), 4));
  if (wk.rng == nullptr) return fail(-21, "Memory Alloc");
  for (int i = 0; i < 2 * np; ++i) wk.rng[i] = -1;
  for (int k = 0; k < nint; ++k) {
    for (int i = 0; i + 1 < np; ++i) {
      if (P[i + 1].cpntA[a] < wk.cpos[2 * k]) continue;
      if (P[i].cpntA[a] > wk.cpos[2 * k + 1]) break;
      wk.nchk[i] = wk.nchk[i + 1] = 1;
    }
  }
  Widen(wk.nchk, np);
  for (int i = 0; i < np; ++i)
    if (wk.nchk[i] == 0 && (i < 3 || i >= np - 3)) wk.nchk[i] = 2;

  // Crossings of every near scan segment with the area segments.
  if (kvnGTESub00(0, &wk.cr.pnt, &wk.cr.idx, &wk.cr.prm, &wk.cr.cap) != 0)
    return fail(-2, "Memory Alloc");
  auto setRange = [&](int i, int j) {
    for (int q : {i, i + 1}) {
      if (wk.rng[2 * q] == -1) wk.rng[2 * q] = j;
      wk.rng[2 * q + 1] = j;
    }
  };
  for (int i = 0; i + 1 < np; ++i) {
    if (wk.nchk[i] != 1 && wk.nchk[i + 1] != 1) continue;
    const double* A = P[i].tpntA;
    const double* B = P[i + 1].tpntA;
    const double rt = (P[i].d1flg == 4 || P[i + 1].d1flg == 4) ? 100.0 * D : 2.0 * D;
    double sbox[4], abox[4];
    PlaneBox(A, B, rt, sbox);
    const int first = wk.cr.num;
    if (zqDist2(3, A, B) <= t * t) {
      for (int j = 0; j < n; ++j) {
        PlaneBox(ar.pnts[j], ar.pnts[j + 1 < n ? j + 1 : 0], rt, abox);
        if (Overlap(sbox, abox)) setRange(i, j);
      }
      continue;
    }
    Cand cd;
    auto emit = [&]() -> int {
      if (zqDist2(3, cd.pnt, A) > 1.0e-8 && zqDist2(3, cd.pnt, B) > 1.0e-8) {
        if (wk.cr.num == wk.cr.cap &&
            kvnGTESub00(0, &wk.cr.pnt, &wk.cr.idx, &wk.cr.prm, &wk.cr.cap) != 0)
          return -2;
        if (wk.cr.num >= wk.cr.cap) return -31;
        const int m = wk.cr.num++;
        for (int k = 0; k < 3; ++k) wk.cr.pnt[m][k] = cd.pnt[k];
        wk.cr.idx[m] = cd.seg;
        wk.cr.prm[2 * m] = cd.sprm;
        wk.cr.prm[2 * m + 1] = cd.aprm;
      }
      cd.open = false;
      return 0;
    };
    for (int j = 0; j < n; ++j) {
      if (wk.cchk[j] == 0 && !cd.open) continue;
      const double* s = ar.pnts[j];
      const double* e = ar.pnts[j + 1 < n ? j + 1 : 0];
      PlaneBox(s, e, rt, abox);
      if (!Overlap(sbox, abox)) {
        if (cd.open) {
          const int st = emit();
          if (st == -2) return fail(-2, "Memory Alloc");
          if (st == -31) return fail(-31, "error");
          cd.dist = 1.0e9;
        }
        continue;
      }
      setRange(i, j);
      NSkvnfLLNerInf inf{};
      if (NSkvnLLNerPnt(tolA, crsTol, A, B, s, e, &inf) < 0) continue;
      const double d = inf.dist2;
      if (cd.open && d > cd.dist + D * D) {
        const int st = emit();
        if (st == -2) return fail(-2, "Memory Alloc");
        if (st == -31) return fail(-31, "error");
        cd.dist = d;
      } else if (d < cd.dist - D * D) {
        cd.open = true;
        cd.seg = j;
        cd.dist = d;
        for (int k = 0; k < 3; ++k) cd.pnt[k] = inf.pnt1A[k];
        cd.sprm = i + inf.par1;
        cd.aprm = j + inf.par2;
      }
    }
    if (cd.open) {
      const int st = emit();
      if (st == -2) return fail(-2, "Memory Alloc");
      if (st == -31) return fail(-31, "error");
    }
    // Sort this segment's crossings by scan parameter.
    for (int x = wk.cr.num - 1; x > first; --x) {
      for (int y = first; y < x; ++y) {
        if (wk.cr.prm[2 * y] > wk.cr.prm[2 * y + 2]) {
          std::swap(wk.cr.pnt[y], wk.cr.pnt[y + 1]);
          std::swap(wk.cr.idx[y], wk.cr.idx[y + 1]);
          std::swap(wk.cr.prm[2 * y], wk.cr.prm[2 * y + 2]);
          std::swap(wk.cr.prm[2 * y + 1], wk.cr.prm[2 * y + 3]);
        }
      }
    }
    wk.ncrs[i] = wk.cr.num - first;
  }

  // The point table.
  const int rows = np + wk.cr.num;
  TpTable& tb = wk.tb;
  tb.pnt = static_cast<NSplbfPlyLPnt*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 96));
  tb.inOut = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 4));
  tb.onChk = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 4));
  tb.zDist = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 8));
  tb.typ = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 4));
  tb.prm = static_cast<double*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, rows, 16));
  if (tb.pnt == nullptr || tb.inOut == nullptr || tb.onChk == nullptr || tb.zDist == nullptr ||
      tb.typ == nullptr || tb.prm == nullptr)
    return fail(-2, "Memory Alloc");
  int N = 0, crs = 0;
  bool haveLast = false;
  double lastP[3] = {0, 0, 0};
  int lastAns = 0;
  for (int i = 0; i < np; ++i) {
    const NSplbfPlyLPnt& p = P[i];
    if (p.d1flg != 106) {
      const int r = N++;
      tb.pnt[r] = p;
      tb.typ[r] = types[i];
      tb.prm[2 * r] = tb.prm[2 * r + 1] = -1.0;
      if (wk.nchk[i] == 0 && (r == 0 || tb.inOut[r - 1] != 2)) {
        tb.inOut[r] = -1;
        tb.onChk[r] = 0;
        tb.zDist[r] = -1.0;
      } else {
        const int f0 = wk.rng[2 * i], f1 = wk.rng[2 * i + 1];
        const int lo = f0 < 0 ? f0 : f0 - 1, hi = f1 < 0 ? f1 : f1 + 1;
        double edge[6] = {0, 0, 0, 0, 0, 0};
        int cls = -1;
        if (f0 >= 0) {
          const int on = NSkvnChkDstAr(p.tpntA, 2, n, ar.pnts, D, 0.0, lo, hi + 1, edge);
          if (on < 0) return fail(-7, "Calc Distance");
          if (on == 1) cls = 2;
        }
        if (cls < 0) {
          if (haveLast && zqDist2(3, lastP, p.tpntA) < 1.0e-10) {
            cls = lastAns;
          } else {
            NSkvnJdgInOut(p.tpntA, 2, n, ar.pnts, ar.corner, D, &cls, edge);
            if (ar.key == 1 && cls != 2) cls = 1 - cls;
            haveLast = true;
            for (int k = 0; k < 3; ++k) lastP[k] = p.tpntA[k];
            lastAns = cls;
          }
        }
        tb.inOut[r] = cls;
        if (cls == 2) {
          tb.zDist[r] = HeightAbove(p.tpntA, edge);
          const int on3 = NSkvnChkDstAr(p.tpntA, 3, n, ar.pnts, D, 0.0, f0 >= 0 ? lo : 0,
                                        f0 >= 0 ? hi + 1 : n, edge);
          if (on3 < 0) return fail(-7, "Calc Distance");
          tb.onChk[r] = on3;
        } else {
          tb.onChk[r] = 0;
          tb.zDist[r] = -1.0;
        }
      }
    }
    // The crossings that follow scan point i.
    for (int c = 0; c < (i + 1 < np ? wk.ncrs[i] : 0); ++c, ++crs) {
      const int r = N++;
      const double f = wk.cr.prm[2 * crs] - i;
      const NSplbfPlyLPnt& q0 = P[i];
      const NSplbfPlyLPnt& q1 = P[i + 1];
      const bool later = f >= (1.0 - f) + 1.0e-10;
      NSplbfPlyLPnt row = later ? q1 : q0;
      row.negflg = 0;
      row.d1flg = 0;
      for (int k = 0; k < 3; ++k) {
        row.tpntA[k] = wk.cr.pnt[crs][k];
        row.cpntA[k] = (1.0 - f) * q0.cpntA[k] + f * q1.cpntA[k];
      }
      const double ri2 = zqDist2(3, q0.cpntA, q0.tpntA), ri12 = zqDist2(3, q1.cpntA, q1.tpntA);
      const double rc2 = zqDist2(3, row.cpntA, row.tpntA);
      if (ri2 > t * t && ri12 > t * t && rc2 > t * t) {
        const double ri = std::sqrt(ri2), ri1 = std::sqrt(ri12), rc = std::sqrt(rc2);
        double u[3];
        for (int k = 0; k < 3; ++k) u[k] = (row.tpntA[k] - row.cpntA[k]) / rc;
        double off = (1.0 - f) * ri + f * ri1;
        const double m = std::min(ri, ri1), M = std::max(rc, m);
        if (M < off && zqDist2(3, q0.cpntA, q1.cpntA) < t * t) {
          const double pb = std::min(1.0, 20.0 * std::fabs(ri - ri1) / m);
          off = (1.0 - pb) * off + pb * M;
        }
        for (int k = 0; k < 3; ++k) row.tpntA[k] = row.cpntA[k] + off * u[k];
      }
      tb.pnt[r] = row;
      tb.typ[r] = types[later ? i + 1 : i];
      tb.prm[2 * r] = wk.cr.prm[2 * crs];
      tb.prm[2 * r + 1] = wk.cr.prm[2 * crs + 1];
      double edge[6] = {0, 0, 0, 0, 0, 0};
      const int cls = PlaneClass(ar, row.tpntA, D, 0, n, edge);
      if (cls < 0) return fail(-7, "Calc Distance");
      tb.inOut[r] = cls;
      if (cls == 2) {
        tb.zDist[r] = HeightAbove(row.tpntA, edge);
        const int f0 = wk.rng[2 * i], f1 = wk.rng[2 * i + 1];
        const int on3 = NSkvnChkDstAr(row.tpntA, 3, n, ar.pnts, D, 0.0, f0 >= 0 ? f0 : 0,
                                      f0 >= 0 ? f1 + 1 : n, edge);
        if (on3 < 0) return fail(-7, "Calc Distance");
        tb.onChk[r] = 2 + on3;
      } else {
        tb.zDist[r] = 0.0;
        tb.onChk[r] = 4;
      }
    }
  }
  tb.num = N;
  for (int r = 0; r < N; ++r)
    if (tb.inOut[r] == -1) tb.inOut[r] = r == 0 ? 0 : tb.inOut[r - 1];

  if (N > 0 && NSkvnChkInOut(area2, n, ar.pnts, ar.corner, ar.key, N, tb.pnt, tb.inOut, tb.onChk,
                             tb.zDist, tb.typ) != 0)
    return fail(-6, "Check InOut");
  const int st = TpExtents(area1, ar, tl, ply, tb, numExt, extents, scnEdgFlg, endPrm);
  const int fr = wk.Free();
  if (st != 0) return st;
  if (fr != 0) return Fail(-4, "Memory Free");
  return 0;
}

}  // namespace oae

int NSkvnGetTpExr(NSkvnfArea* area1, NSkvnfArea* area2, int n, const double (*pnts)[3],
                  const double* corner, int key, int sdir, NSscnfScnPlyL* ply, int* numExt,
                  NSscnfScnPlyL** extents, int* scnEdgFlg, double* endPrm) {
  BDG_TRACE(BDG_ID_NSkvnGetTpExr, "NSkvnGetTpExr");
  for (int k = 0; k < 2 * oae::kMaxExt; ++k) scnEdgFlg[k] = 0;
  for (int k = 0; k < 4 * oae::kMaxExt; ++k) endPrm[k] = -1.0;
  *numExt = 0;
  *extents = nullptr;
  if (ply->NPNT <= 0) return 0;
  if (ply->PNTP == nullptr) {
    const int g = NSplbIofPlGtA(ply);
    if (g != 0) {
      std::printf("\n### %s ERROR(%d): NSplbIofPlGtA, status = %d\n", kName, -32, g);
      return BdgFail(-32);
    }
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  auto release = [&]() {
    if (!plyIo || ply->PNTP == nullptr) return 0;
    if (BmFreeArea(ply->PNTP) != 0) return BdgFail(-33);
    ply->PNTP = nullptr;
    return 0;
  };
  const int np = ply->NPNT;
  int* types = static_cast<int*>(BmAllocAry(BDG_ID_NSkvnGetTpExr, np, 4));
  if (types == nullptr) {
    release();
    return Fail(-2, "Memory Alloc");
  }
  int st = 0;
  for (int i = 0; i < np && st == 0; ++i) {
    if (NSscnInqTyp(ply->PNTP[i].figId, &types[i]) != 0) st = Fail(-8, "Inq Type");
  }
  const oae::TpArea ar{n, pnts, corner, key};
  if (st == 0)
    st = oae::TpJudge(area1, area2, ar, sdir, ply, types, numExt, extents, scnEdgFlg, endPrm);
  if (BmFreeArea(types) != 0 && st == 0) st = Fail(-4, "Memory Free");
  const int rl = release();
  if (st == 0 && rl != 0) st = rl;
  return st;
}
