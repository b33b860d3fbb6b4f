// Partition of element paths: the path output file takes at most 5000
// points per element path, so longer ones are split into portions that
// share their end points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "scan/nsscn.h"
#include "scan/partition_internal.h"
#include "store/nsplb.h"

namespace {

constexpr double kBig = std::numeric_limits<double>::max();
constexpr std::int32_t kPntBytes = NSSCN_PRT_MAXPNT * static_cast<std::int32_t>(sizeof(NSplbfPlyLPnt));

// Unit vector from a to b; zero when they coincide.
void unitVec(const double* a, const double* b, double* v) {
  double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int k = 0; k < 3; ++k) v[k] = len > 1e-14 ? d[k] / len : 0.0;
}

// Vectors, end points and box of a portion from its tool centres.
void scnPrtinFin(NSplbfEltPPts* p) {
  BDG_TRACE(BDG_ID_scnPrtinFin, "scnPrtinFin");
  const int n = p->numPnt;
  const NSplbfPlyLPnt* q = p->pntsSP;
  unitVec(q[0].cpntA, q[1].cpntA, p->stVctA);
  unitVec(q[n - 2].cpntA, q[n - 1].cpntA, p->edVctA);
  std::memcpy(p->stPntA, q[0].cpntA, sizeof p->stPntA);
  std::memcpy(p->edPntA, q[n - 1].cpntA, sizeof p->edPntA);
  for (int k = 0; k < 3; ++k) {
    p->boxAA[k][0] = kBig;
    p->boxAA[k][1] = -kBig;
  }
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      p->boxAA[k][0] = std::fmin(p->boxAA[k][0], q[i].cpntA[k]);
      p->boxAA[k][1] = std::fmax(p->boxAA[k][1], q[i].cpntA[k]);
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("numPnt = %d", n);
    for (int i = 0; i < n; ++i) {
      BdgSnpLinF("(%10d点目) %10.5f %10.5f %10.5f", i + 1, q[i].cpntA[0], q[i].cpntA[1],
                 q[i].cpntA[2]);
    }
  }
}

void freePortions(NSplbfEltPPts* prt, int made) {
  for (int i = 0; i < made; ++i) {
    if (prt[i].pntsSP != nullptr) BmFreeArea(prt[i].pntsSP);
  }
  BmFreeArea(prt);
}

}  // namespace

int NSscnPrtinPt(NSplbfEltPPts* elt, int* numP, NSplbfEltPPts** prtAP) {
  BDG_TRACE(BDG_ID_NSscnPrtinPt, "NSscnPrtinPt");
  const bool snap = bdg_trc.snapping();
  if (numP != nullptr) *numP = 1;
  if (elt == nullptr || numP == nullptr || prtAP == nullptr) return BdgFailSts(snap, nullptr, -1);
  if (snap) {
    BdgSnpLinF("eltPPtsSP = " BDG_ADR, BdgAdr(elt));
    BdgSnpLinF("numPnt    = %d", elt->numPnt);
  }
  const int n = elt->numPnt;
  if (n <= NSSCN_PRT_MAXPNT) return 0;
  if (elt->pntsSP == nullptr) return BdgFailSts(snap, nullptr, -1);
  constexpr int kStep = NSSCN_PRT_MAXPNT - 1;
  const int count = 1 + (n - NSSCN_PRT_MAXPNT + kStep - 1) / kStep;
  auto* prt = static_cast<NSplbfEltPPts*>(
      BmAllocAry(bdg_trc.id(), count, sizeof(NSplbfEltPPts)));
  if (prt == nullptr) return BdgFailSts(snap, nullptr, -2);
  for (int k = 0; k < count; ++k) {
    NSplbfEltPPts* p = &prt[k];
    std::memcpy(p, elt, sizeof *p);
    p->pntsSP = nullptr;
    // The portion's points are not filed; an address would name the whole.
    std::memset(&p->iofAdr, 0, sizeof p->iofAdr);
    const int first = kStep * k;
    const int m = std::min(NSSCN_PRT_MAXPNT, n - first);
    p->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocArea(bdg_trc.id(), kPntBytes));
    if (p->pntsSP == nullptr) {
      freePortions(prt, k);
      return BdgFailSts(snap, nullptr, -3);
    }
    std::memcpy(p->pntsSP, elt->pntsSP + first, static_cast<std::size_t>(m) * sizeof(NSplbfPlyLPnt));
    if (m < NSSCN_PRT_MAXPNT) {
      void* s = BmReallocAry(p->pntsSP, m, sizeof(NSplbfPlyLPnt));
      if (s == nullptr) {
        freePortions(prt, k + 1);
        return BdgFailSts(snap, nullptr, -4);
      }
      p->pntsSP = static_cast<NSplbfPlyLPnt*>(s);
    }
    p->numPnt = m;
    scnPrtinFin(p);
  }
  *numP = count;
  *prtAP = prt;
  if (snap) BdgSnpVal("status", "%d", 0);
  return 0;
}
