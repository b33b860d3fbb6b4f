// Removal of the KVN pick feeds that run over a removal area: every pick
// feed whose straight line comes within DISTANCE of a removal outline (in
// XY) is deleted from the tool path.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr const char* kName = "NSkvnRmvKvnPF";

double kvnRPDst2(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1];
  return x * x + y * y;
}

// Distance of p to the segment a-b (z 0); -1 when the query fails.
int kvnRPPntSeg(const double* a, const double* b, const double* p, double D, double* d) {
  double q[3], prm = 0.0;
  const int st = NSkvnNptLinpt(a, b, p, D, d, q, &prm);
  if (st < 0) {
    std::printf("\n[%s ERROR] NSkvnNptLinpt, status=%d\n", kName, st);
    return -1;
  }
  return 0;
}

// XY distance of the pick feed line P1-P2 to the outline segment A-B.
int kvnRPDist(const double* P1, const double* P2, bool lpt, const double* A, const double* B, double D,
              const double* tolA, double* d) {
  const bool spt = kvnRPDst2(A, B) < D * D;
  if (lpt && spt) {
    *d = std::sqrt(kvnRPDst2(P1, A));
    return 0;
  }
  if (lpt) return kvnRPPntSeg(A, B, P1, D, d);
  if (spt) return kvnRPPntSeg(P1, P2, A, D, d);
  NSkvnfLLNerInf inf{};
  if (NSkvnLLNerPnt(tolA, 0.0, P1, P2, A, B, &inf) >= 0) {
    *d = std::sqrt(inf.dist2);
    return 0;
  }
  double e[4];
  if (kvnRPPntSeg(P1, P2, A, D, &e[0]) != 0 || kvnRPPntSeg(P1, P2, B, D, &e[1]) != 0 ||
      kvnRPPntSeg(A, B, P1, D, &e[2]) != 0 || kvnRPPntSeg(A, B, P2, D, &e[3]) != 0) {
    return -1;
  }
  *d = *std::min_element(e, e + 4);
  return 0;
}

// Whether the pick feed P1-P2 comes within D of an outline of md: 1 yes,
// 0 no, -1 a query failed.
int kvnRPNear(const NSkvnfMidGudHd* md, const double* P1, const double* P2, double D, const double* tolA) {
  const bool lpt = kvnRPDst2(P1, P2) < D * D;
  const double bx[4] = {std::min(P1[0], P2[0]) - D, std::max(P1[0], P2[0]) + D, std::min(P1[1], P2[1]) - D,
                        std::max(P1[1], P2[1]) + D};
  for (int r = 0; r < md->numRmv; ++r) {
    const NSkvnfMidAr& ar = md->rmvSP[r];
    if (ar.id == -1) continue;
    // dim 2: the closed outline of the offset points of the second chain;
    // otherwise the open outline of the points of the first chain.
    const bool closed = ar.dim == 2;
    const NSkvnfShpAr* shp = closed ? ar.aftshp : ar.bfrshp;
    if (shp == nullptr) continue;
    // The offset line links its offset points by nxvSP, an area line its
    // points by nxtSP.
    auto after = [closed](const NSkvnfArePnt* p) { return closed ? p->nxvSP : p->nxtSP; };
    const NSkvnfArePnt* first = shp->pntFstSP;
    int k = 0;
    for (const NSkvnfArePnt* p = first; p != nullptr && k < shp->numpnt; p = after(p), ++k) {
      const NSkvnfArePnt* q = after(p) != nullptr && k + 1 < shp->numpnt ? after(p) : nullptr;
      if (q == nullptr && (!closed || p == first)) break;
      if (q == nullptr) q = first;
      const double* a = closed ? p->ofp : p->pnt;
      const double* b = closed ? q->ofp : q->pnt;
      const double A[3] = {a[0], a[1], 0.0};
      const double B[3] = {b[0], b[1], 0.0};
      if (std::max(A[0], B[0]) < bx[0] || std::min(A[0], B[0]) > bx[1] || std::max(A[1], B[1]) < bx[2] ||
          std::min(A[1], B[1]) > bx[3]) {
        continue;
      }
      double d = 0.0;
      if (kvnRPDist(P1, P2, lpt, A, B, D, tolA, &d) != 0) return -1;
      if (d <= D) return 1;
    }
  }
  return 0;
}

}  // namespace

int NSkvnRmvKvnPF(const NSkvnfMidGudHd* md, NSplbfPthPts* pth) {
  BDG_TRACE(BDG_ID_NSkvnRmvKvnPF, "NSkvnRmvKvnPF");
  if (md == nullptr || pth == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", kName);
    return -1;
  }
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("rmareaNum=%d", md->numRmv);
  if (md->numRmv <= 0 || pth->eltPPtsSP == nullptr) return 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double D = cal != nullptr ? cal->dist : 0.01;
  const double tolA[2] = {D, cal != nullptr ? cal->ang : 0.01};
  NSplbfEltPPts* prev = nullptr;
  for (NSplbfEltPPts* e = pth->eltPPtsSP; e != nullptr;) {
    NSplbfEltPPts* nxt = e->nextSP;
    if (e->movtyp != NSkvncMovPicFd) {
      prev = e;
      e = nxt;
      continue;
    }
    // The ends of the pick feed; its start and end points while its points
    // are in the store.
    const bool mem = e->pntsSP != nullptr && e->numPnt > 0;
    const double* c1 = mem ? e->pntsSP[0].cpntA : e->stPntA;
    const double* c2 = mem ? e->pntsSP[e->numPnt - 1].cpntA : e->edPntA;
    const double P1[3] = {c1[0], c1[1], 0.0};
    const double P2[3] = {c2[0], c2[1], 0.0};
    const int near = kvnRPNear(md, P1, P2, D, tolA);
    if (near < 0) return -2;
    if (near == 0) {
      if (snap) BdgSnpLinF("%s > tol", kName);
      prev = e;
      e = nxt;
      continue;
    }
    if (snap) BdgSnpLinF("%s < tol Delete", kName);
    if (prev == nullptr) {
      pth->eltPPtsSP = nxt;
    } else {
      prev->nextSP = nxt;
    }
    pth->numEltPPts -= 1;
    int fs = e->pntsSP != nullptr ? BmFreeArea(e->pntsSP) : 0;
    if (fs == 0) fs = BmFreeArea(e);
    if (fs != 0) {
      std::printf("\n[%s ERROR] Memory Free, status=%d\n", kName, fs);
      return -4;
    }
    e = nxt;
  }
  return 0;
}
