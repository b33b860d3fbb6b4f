// The nearest point of the neighbouring scan lines of a point, with its tool
// centre and touch point: the surface direction at a CL point.
#include <cmath>
#include <cstddef>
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

// A scan polyline is put into and got from the polyline store as a plain
// record: its address, count and points lie where those of one do.
static_assert(offsetof(NSscnfScnPlyL, adr) == offsetof(NSplbfIofPly, iofAdr));
static_assert(offsetof(NSscnfScnPlyL, NPNT) == offsetof(NSplbfIofPly, numPnt));
static_assert(offsetof(NSscnfScnPlyL, PNTP) == offsetof(NSplbfIofPly, pntsSP));

namespace {

// The nearest point of one scan line.
struct Near {
  int lin = -1;
  double prm = 0.0;
  double dist = 1.0e9;
  double cp[3] = {0, 0, 0};
  double tp[3] = {0, 0, 0};
};

// The nearest point to P of scan line lin of direction dir (0: running
// along x, 1: along y): the nearest tool centre among the points whose
// running coordinate is near enough, then the nearest foot on the segments
// of a window about it. Leaves *out alone when the line has no point. 0; -1
// a null pointer or another direction.
int kvnMNPSub00(const double* P, int dir, const NSscnfScnLin* lin, Near* out) {
  BDG_TRACE(BDG_ID_kvnMNPSub00, "kvnMNPSub00");
  if (P == nullptr || lin == nullptr || out == nullptr || (dir != 0 && dir != 1)) return -1;
  const int r = dir == 0 ? 0 : 1;
  const double t = clm::Tol();
  double best = 1.0e9;
  int minNo = -1, e = -1;
  for (int i = 0; i < lin->numPly; ++i) {
    const NSscnfScnPlyL& ply = lin->plyA[i];
    if (ply.PNTP == nullptr) continue;
    for (int j = 0; j < ply.NPNT; ++j) {
      const double* C = ply.PNTP[j].cpntA;
      const double dr = P[r] - C[r];
      if (dr * dr > best) continue;
      double d2 = 0.0;
      for (int k = 0; k < 3; ++k) d2 += (P[k] - C[k]) * (P[k] - C[k]);
      if (d2 < best) best = d2, minNo = i, e = j;
    }
  }
  if (minNo < 0) return 0;
  const NSscnfScnPlyL& ply = lin->plyA[minNo];
  const NSplbfPlyLPnt* pt = ply.PNTP;
  auto far = [&](int j) {
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k)
      d2 += (pt[j].cpntA[k] - pt[e].cpntA[k]) * (pt[j].cpntA[k] - pt[e].cpntA[k]);
    return d2 > t * t;
  };
  int s = 0, f = ply.NPNT - 1;
  for (int j = e - 1; j >= 0; --j) {
    if (pt[j].cpntA[r] <= P[r] - t && far(j)) {
      s = j;
      break;
    }
  }
  for (int j = e + 1; j < ply.NPNT; ++j) {
    if (pt[j].cpntA[r] >= P[r] + t && far(j)) {
      f = j;
      break;
    }
  }
  for (int k = s; k < f; ++k) {
    double d = 0.0, foot[3], u = 0.0;
    if (NSkvnNptLinpt(pt[k].cpntA, pt[k + 1].cpntA, P, t, &d, foot, &u) < 0) continue;
    if (d >= out->dist) continue;
    out->lin = minNo;
    out->prm = k + u;
    out->dist = d;
    for (int m = 0; m < 3; ++m) {
      out->cp[m] = foot[m];
      out->tp[m] = (1.0 - u) * pt[k].tpntA[m] + u * pt[k + 1].tpntA[m];
    }
  }
  return 0;
}

}  // namespace

int NSkvnMakNrmPT(const double* pnt, int* scnDirP, int* scnNoP, int* linNoP, double* scnPrmP,
                  double* minDistP, double* cpntA, double* tpntA) {
  BDG_TRACE(BDG_ID_NSkvnMakNrmPT, "NSkvnMakNrmPT");
  static const char me[] = "NSkvnMakNrmPT";
  if (pnt == nullptr || scnDirP == nullptr || scnNoP == nullptr || linNoP == nullptr ||
      scnPrmP == nullptr || minDistP == nullptr || cpntA == nullptr || tpntA == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  *scnDirP = *scnNoP = *linNoP = -1;
  *scnPrmP = 0.0;
  *minDistP = 1.0e9;
  for (int k = 0; k < 3; ++k) cpntA[k] = tpntA[k] = 0.0;
  const NSscnfCtPnSet* ss = NSscnxCtPnSet;
  int kA[2] = {-1, -1};
  bool ok = ss != nullptr && ss->pitch > 0.0;
  for (int d = 0; ok && d < 2; ++d) {
    // Direction 0: lines y = const, numbered from the base y; 1: x = const.
    const double q = (pnt[d == 0 ? 1 : 0] - ss->basPosA[d == 0 ? 1 : 0]) / ss->pitch;
    ok = std::fabs(q) < 1.0e9;
    if (!ok) break;
    kA[d] = static_cast<int>(q);
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    ok = kA[d] >= 0 && kA[d] + 1 < ss->numCtPlA[d] && set != nullptr && set->scnLinA != nullptr &&
         kA[d] + 1 < set->numScnLin;
  }
  if (!ok) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, 2);
    return 2;
  }
  const bool plyIo = NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
  for (int d = 0; d < 2; ++d) {
    for (int n = kA[d]; n <= kA[d] + 1; ++n) {
      NSscnfScnLin* lin = &NSkvnxScnSetA[d]->scnLinA[n];
      // Fetch the polylines parked in the store; with PLY_IO the arrays go
      // back after use (only those the store holds, so nothing is lost).
      int st = 0;
      for (int i = 0; i < lin->numPly && st == 0; ++i) {
        NSscnfScnPlyL& ply = lin->plyA[i];
        if (ply.PNTP == nullptr && ply.NPNT > 0) st = NSplbIofPlGtA(&ply);
      }
      Near nr;
      const int sub = st == 0 ? kvnMNPSub00(pnt, d, lin, &nr) : 0;
      for (int i = 0; plyIo && i < lin->numPly; ++i) {
        NSscnfScnPlyL& ply = lin->plyA[i];
        if (ply.PNTP == nullptr || ply.adr.typno <= 0) continue;
        BmFreeArea(ply.PNTP);
        ply.PNTP = nullptr;
      }
      if (st != 0) {
        std::printf("\n[%s ERROR(%d)] on NSplbIofPlGtA(%d)\n", me, -4, st);
        return -4;
      }
      if (sub != 0) {
        std::printf("\n[%s ERROR(%d)] on %s(%d)\n", me, -3, "kvnMNPSub00", sub);
        return -3;
      }
      if (nr.lin >= 0 && nr.dist < *minDistP) {
        *scnDirP = d;
        *scnNoP = n;
        *linNoP = nr.lin;
        *scnPrmP = nr.prm;
        *minDistP = nr.dist;
        for (int k = 0; k < 3; ++k) cpntA[k] = nr.cp[k], tpntA[k] = nr.tp[k];
      }
    }
  }
  return 0;
}
