// Surface normals at points of the guide lines, taken from the nearest path
// point of the scan paths of the uncut region.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// The scan line of recs[idxA[0]..idxA[1]] nearest to the coordinate: the
// first within 0.001, else the nearest (the first on a tie). *idx -1: none.
int kvnNVMSub00(const NSkvnfUnCutRng* recs, int numRec, double c, const std::int32_t* idxA,
                int* idx) {
  *idx = -1;
  if (recs == nullptr) return -1;
  double best = 1.0e9;
  for (int i = idxA[0] < 0 ? 0 : idxA[0]; i <= idxA[1] && i < numRec; ++i) {
    const NSkvnfUnCutRng& r = recs[i];
    if (r.numRng <= 0 || r.rngSP == nullptr || r.scnLinSP == nullptr) continue;
    const double d = std::fabs(c - r.scnInf.pthPos);
    if (d < 0.001) {
      *idx = i;
      return 0;
    }
    if (d < best) best = d, *idx = i;
  }
  return 0;
}

// The path point of the scan line nearest to P. 0 found; 1 none; -2 a
// polyline cannot be fetched.
int kvnNVMSub01(int scnDir, NSscnfScnLin* lin, const double* P, double* d2P, NSplbfPlyLPnt* out) {
  const int a = scnDir == 1 || scnDir == 2 ? 0 : 1;
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  // Arrays fetched here go back to the store afterwards with PLY_IO.
  auto release = [&](int upTo, const bool* fetched) {
    for (int i = 0; plyIo && i < upTo; ++i) {
      if (!fetched[i]) continue;
      BmFreeArea(lin->plyA[i].PNTP);
      lin->plyA[i].PNTP = nullptr;
    }
  };
  const int np = lin->numPly;
  bool* fetched = np > 0 ? static_cast<bool*>(BmCAllocArea(BDG_ID_NSkvnNrmVctMK, np)) : nullptr;
  if (np > 0 && fetched == nullptr) return -2;
  for (int i = 0; i < np; ++i) {
    NSscnfScnPlyL& ply = lin->plyA[i];
    if (ply.PNTP != nullptr || ply.NPNT <= 0) continue;
    if (NSplbIofPlGtA(&ply) != 0) {
      release(i, fetched);
      BmFreeArea(fetched);
      return -2;
    }
    fetched[i] = true;
  }
  double step = -1.0;
  for (int i = 0; i < np; ++i) {
    const NSscnfScnPlyL& ply = lin->plyA[i];
    for (int j = 0; ply.PNTP != nullptr && j + 1 < ply.NPNT; ++j) {
      const double s = std::fabs(ply.PNTP[j + 1].cpntA[a] - ply.PNTP[j].cpntA[a]);
      if (step < 0.0 || s < step) step = s;
    }
  }
  const double h = step * 0.5;
  const double tol = step < 0.0 || h >= 0.1 ? 0.1 : (h > 0.01 ? h : 0.01);
  const double x = P[a];
  double best = 1.0e9;
  bool found = false;
  for (int i = 0; i < np; ++i) {
    const NSscnfScnPlyL& ply = lin->plyA[i];
    if (ply.PNTP == nullptr) continue;
    const NSplbfPlyLPnt* p = ply.PNTP;
    int s = -1;
    for (int j = 0; j < ply.NPNT && s < 0; ++j) {
      if (std::fabs(p[j].cpntA[a] - x) <= tol || p[j].cpntA[a] < x) s = j;
    }
    if (s < 0) continue;
    int e = -1;
    for (int j = s; j < ply.NPNT && e < 0; ++j) {
      if (std::fabs(p[j].cpntA[a] - x) <= tol || p[j].cpntA[a] > x) e = j;
    }
    if (e < 0) {
      e = s;
    } else {
      while (e + 1 < ply.NPNT && std::fabs(p[e + 1].cpntA[a] - x) <= tol) ++e;
    }
    for (int j = s; j <= e; ++j) {
      double d2 = 0.0;
      for (int k = 0; k < 3; ++k) d2 += (P[k] - p[j].cpntA[k]) * (P[k] - p[j].cpntA[k]);
      bool take = d2 <= best - 0.001;
      if (!take && std::fabs(d2 - best) < 0.001) {
        take = std::fabs(p[j].cpntA[2] - p[j].tpntA[2]) < std::fabs(out->cpntA[2] - out->tpntA[2]);
      }
      if (take) {
        best = d2;
        *out = p[j];
        found = true;
      }
    }
  }
  release(np, fetched);
  BmFreeArea(fetched);
  *d2P = best;
  return found ? 0 : 1;
}

}  // namespace

int NSkvnNrmVctMK(NSkvnfUnCutRegion* ucr, NSkvnfDivPnt* pnt) {
  BDG_TRACE(BDG_ID_NSkvnNrmVctMK, "NSkvnNrmVctMK");
  const char* me = "NSkvnNrmVctMK";
  if (ucr == nullptr || pnt == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  std::int32_t area[4] = {0, 0, 0, 0};
  int st = NSkvnGetRefSA(ucr, pnt->pntS, clm::Tol(), area);
  if (st != 0) {
    std::printf("\n[%s ERROR] on NSkvnGetRefSA(): %d\n", me, st);
    return BdgFail(-4);
  }
  // Direction 0: x scan lines at the point's y; 1: y scan lines at its x.
  NSplbfPlyLPnt near[2] = {};
  double d2[2] = {1.0e9, 1.0e9};
  bool have[2] = {false, false};
  for (int d = 0; d < 2; ++d) {
    const NSkvnfUnCutRng* recs = d == 0 ? ucr->xScnSP : ucr->yScnSP;
    const int numRec = d == 0 ? ucr->numScnX : ucr->numScnY;
    int idx = -1;
    if (recs == nullptr) continue;
    if ((st = kvnNVMSub00(recs, numRec, pnt->pntS[d == 0 ? 1 : 0], area + 2 * d, &idx)) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnNVMSub00", st);
      return BdgFail(-5);
    }
    if (idx < 0) continue;
    st = kvnNVMSub01(recs[idx].scnInf.scnDir, recs[idx].scnLinSP, pnt->pntS, &d2[d], &near[d]);
    if (st < 0) {
      std::printf("\n[%s ERROR] on %s(): %d\n", me, "kvnNVMSub01", st);
      return BdgFail(-6);
    }
    have[d] = st == 0;
  }
  // The y direction wins a tie.
  const int d = !have[0] || (have[1] && d2[0] >= d2[1]) ? 1 : 0;
  if (!have[d]) return 1;  // no path point near the point: no normal
  double v[3], l = 0.0;
  for (int k = 0; k < 3; ++k) {
    v[k] = near[d].cpntA[k] - near[d].tpntA[k];
    l += v[k] * v[k];
  }
  l = std::sqrt(l);
  if (l < 1e-14) return 1;  // tool centre on the touch point: no direction
  for (int k = 0; k < 3; ++k) pnt->nrmVctS[k] = v[k] / l;
  return 0;
}
