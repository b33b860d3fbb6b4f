// Collapsing of points that stand on one spot, cleaning of merged scan
// polylines, and the extension of a polyline's ends down onto a line.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "store/nsplb.h"
#include "store/ply_internal.h"

namespace {

double xyDist2(const double* a, const double* b) {
  double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}


// The snap lines around the collapsing operations.
void dlpSnapIn(const char* name, const char* fmt, int n, const NSplbfPlyLPnt* p, double v) {
  BdgSnpLinF("\n<%s> Start ---------->", name);
  BdgSnpLinF(fmt, n, BdgAdr(p), v);
  BdgSnpLinF("<%s>Input(plyPntSP):[%d Ten]", name, n);
  NScmnDbgPutPly(n, p, 8);
}

void dlpSnapOut(const char* name, int n, const NSplbfPlyLPnt* p) {
  BdgSnpLinF("<%s>Output(plyPntSP): [ %d Ten ]", name, n);
  NScmnDbgPutPly(n, p, 8);
  BdgSnpLinF("<%s> <---------- End", name);
}

}  // namespace

int NSplbDlpPlyL(int* numPlyPntP, NSplbfPlyLPnt* plyPntSP, double deldst) {
  BDG_TRACE(NSPLB_ID_DlpPlyL, "NSplbDlpPlyL");
  if (numPlyPntP == nullptr || plyPntSP == nullptr) {
    std::printf("[%s ERROR] Input Parameter ERROR\n", "NSplbDlpPlyL");
    return BdgFail(-1);
  }
  const int n = *numPlyPntP;
  const bool snap = bdg_trc.snapping();
  if (snap)
    dlpSnapIn("NSplbDlpPlyL", "*numPlyPntP=%d plyPntSP=" BDG_ADR " deldst=%lf", n, plyPntSP,
              deldst);
  if (n < 4) return 0;
  // Kept points are compacted in place: the write index never passes the
  // read index, and the last kept point is the reference.
  NSplbfPlyLPnt* p = plyPntSP;
  int w = 2;
  for (int i = 2; i < n - 1;) {
    const double* ref = p[w - 1].cpntA;
    if (xyDist2(p[i].cpntA, ref) > 1e-10) {
      p[w++] = p[i++];
      continue;
    }
    int j = i;
    while (j + 1 < n - 1 && xyDist2(p[j + 1].cpntA, ref) <= 1e-10) ++j;
    if (std::fabs(p[j].cpntA[2] - ref[2]) > deldst) {
      for (int k = i; k <= j; ++k) p[w++] = p[k];
    } else {
      p[w - 1].cpntA[2] = (p[w - 1].cpntA[2] + p[j].cpntA[2]) / 2.0;
    }
    i = j + 1;
  }
  p[w++] = p[n - 1];
  *numPlyPntP = w;
  if (snap) dlpSnapOut("NSplbDlpPlyL", w, plyPntSP);
  return 0;
}

int NSplbDlpPlyL2(int* numPlyPntP, NSplbfPlyLPnt* plyPntSP, double tol) {
  BDG_TRACE(NSPLB_ID_DlpPlyL2, "NSplbDlpPlyL2");
  if (numPlyPntP == nullptr || plyPntSP == nullptr) {
    std::printf("[%s ERROR] Input Parameter ERROR\n", "NSplbDlpPlyL2");
    return BdgFail(-1);
  }
  const int n = *numPlyPntP;
  const bool snap = bdg_trc.snapping();
  if (snap)
    dlpSnapIn("NSplbDlpPlyL2", "*numPlyPntP=%d plyPntSP=" BDG_ADR " tol=%lf", n, plyPntSP, tol);
  if (n < 3) return 0;
  const double t2 = tol * tol;
  auto* wk = static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_DlpPlyL2, n, sizeof(NSplbfPlyLPnt)));
  if (wk == nullptr) {
    std::printf("[%s ERROR] Memory Alloc ERROR\n", "NSplbDlpPlyL2");
    return BdgFail(-2);
  }
  // Pass one: repeated points dropped; a run of points that share one tool
  // centre with different touch points is reduced to its last point.
  int m = 0, run = 0;  // run: points of the pending run at the end of wk
  wk[m++] = plyPntSP[0];
  auto endRun = [&] {
    if (run >= 2) {
      wk[m - run] = wk[m - 1];
      m -= run - 1;
    }
    run = 0;
  };
  for (int i = 1; i < n; ++i) {
    const NSplbfPlyLPnt& p = plyPntSP[i];
    NSplbfPlyLPnt& last = wk[m - 1];
    if (p.figId != last.figId || zqDist2(3, p.cpntA, last.cpntA) > t2) {
      endRun();
      wk[m++] = p;
    } else if (zqDist2(3, p.tpntA, last.tpntA) > t2) {
      wk[m++] = p;
      ++run;
    } else {
      if (p.ccvflg == 1) last.ccvflg = 1;
      run = 0;
    }
  }

  // Pass two: coincident centres paired, the lower one lifted.
  NSplbfPlyLPnt* out = plyPntSP;
  int k = 0, memo = 0;
  out[k] = wk[0];
  out[k++].ccvflg = 0;
  for (int q = 1; q < m; ++q) {
    const NSplbfPlyLPnt& p = wk[q];
    NSplbfPlyLPnt& w = out[k - 1];
    if (zqDist2(3, p.cpntA, w.cpntA) > t2) {
      memo = p.ccvflg;
      out[k] = p;
      out[k++].ccvflg = 0;
    } else if (q == m - 1 || zqDist2(3, wk[q + 1].cpntA, p.cpntA) > t2) {
      NSplbfPlyLPnt& o = out[k++];
      o = p;
      if (o.figId == w.figId || memo == 1 || w.ccvflg == 1 || o.ccvflg == 1)
        o.ccvflg = w.ccvflg = 1;
      if (w.cpntA[2] > o.cpntA[2]) {
        for (int c = 0; c < 3; ++c) o.cpntA[c] = w.cpntA[c];
      } else {
        for (int c = 0; c < 3; ++c) w.cpntA[c] = o.cpntA[c];
      }
      memo = 0;
    } else if (p.ccvflg == 1) {
      memo = 1;
    }
  }
  *numPlyPntP = k;
  BmFreeArea(wk);
  if (snap) dlpSnapOut("NSplbDlpPlyL2", k, plyPntSP);
  return 0;
}

int NSplbAddPlyFk(int numLin, const double (*linA)[3], void* plyP, double chkdist, double dzdist,
                  double lntol) {
  BDG_TRACE(NSPLB_ID_AddPlyFk, "NSplbAddPlyFk");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("chkdist=%f dzdist=%f lntol=%f", chkdist, dzdist, lntol);
  if (lntol < 1e-14) return -1;
  auto* rec = static_cast<NSplbfIofPly*>(plyP);
  if (rec == nullptr || rec->numPnt < 1 || rec->pntsSP == nullptr || linA == nullptr) return 0;
  const int n = rec->numPnt;
  double bestZ[2];
  bool ext[2] = {false, false};
  for (int e = 0; e < 2; ++e) {
    const double* P = rec->pntsSP[e == 0 ? 0 : n - 1].cpntA;
    double best = 2.0 * lntol + chkdist;
    bestZ[e] = P[2] + lntol + dzdist;
    for (int s = 0; s + 1 < numLin; ++s) {
      const double* A = linA[s];
      const double* B = linA[s + 1];
      double dx = B[0] - A[0], dy = B[1] - A[1];
      double l2 = dx * dx + dy * dy, t, z;
      if (l2 < lntol * lntol) {
        t = std::sqrt(xyDist2(P, A));
        z = A[2] < B[2] ? A[2] : B[2];
      } else {
        double u = ((P[0] - A[0]) * dx + (P[1] - A[1]) * dy) / l2;
        if (u <= 0.0) {
          t = std::sqrt(xyDist2(P, A));
          z = A[2];
        } else if (u >= 1.0) {
          t = std::sqrt(xyDist2(P, B));
          z = B[2];
        } else {
          double f[2] = {A[0] + u * dx, A[1] + u * dy};
          t = std::sqrt(xyDist2(P, f));
          z = A[2] + u * (B[2] - A[2]);
        }
      }
      if (t <= chkdist && t < best) {
        best = t;
        bestZ[e] = z;
        if (snap) BdgSnpLinF("ndist = %f  zval = %f", t, z);
      }
    }
    ext[e] = P[2] - dzdist >= bestZ[e];
  }
  const int add = (ext[0] ? 1 : 0) + (ext[1] ? 1 : 0);
  if (add == 0) return 0;
  auto* np =
      static_cast<NSplbfPlyLPnt*>(BmAllocAry(NSPLB_ID_AddPlyFk, n + add, sizeof(NSplbfPlyLPnt)));
  if (np == nullptr) return BdgFail(-2);
  int k = 0;
  auto foot = [&](const NSplbfPlyLPnt& src, double z) {
    NSplbfPlyLPnt q = src;
    double dz = q.cpntA[2] - z;
    q.cpntA[2] = z;
    q.tpntA[2] -= dz;
    q.d1flg = 4;
    return q;
  };
  if (ext[0]) np[k++] = foot(rec->pntsSP[0], bestZ[0]);
  for (int i = 0; i < n; ++i) np[k++] = rec->pntsSP[i];
  if (ext[1]) np[k++] = foot(rec->pntsSP[n - 1], bestZ[1]);
  BmFreeArea(rec->pntsSP);
  rec->pntsSP = np;
  rec->numPnt = n + add;
  return 0;
}
