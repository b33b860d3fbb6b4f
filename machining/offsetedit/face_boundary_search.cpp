// Searches of the face-boundary correction: the offset point of a shape
// nearest to a position (among the points that lie nearest to a window of
// curves of the area, or among all), and the length of a shape's closed
// offset line.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offsetedit/area_edit_internal.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "run/nskvn_run.h"

namespace {

double Tol() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->tol : 0.0; }

// The nearest valid point: a point is taken when its squared distance lies
// below the best plus tol2 (so a later near-equal point wins). The first
// sweep goes over the whole chain; the second goes again from the first
// point and ends at the first point farther than that. inWin(u) tells
// whether chain point u is looked at.
template <class InWin>
NSkvnfArePnt* TwoSweeps(const NSkvnfShpAr* shp, const double* pos, double tol2, double* best,
                        InWin inWin) {
  NSkvnfArePnt* got = nullptr;
  *best = 1.0e300;
  for (int sweep = 0; sweep < 2; ++sweep) {
    int u = 0;
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && u < shp->numpnt; p = p->nxvSP, ++u) {
      if (p->pF == 0 || !inWin(u)) continue;
      const double d = zqDist2(3, p->ofp, pos);
      if (d < *best + tol2) {
        *best = d;
        got = p;
      } else if (sweep == 1) {
        break;
      }
    }
  }
  return got;
}

// Cyclic distance of two curve indexes among n.
int CycDist(int a, int b, int n) {
  int d = std::abs(a - b);
  return d > n / 2 ? n - d : d;
}

// q lies ahead of cur (fwd) or behind it along the n curves.
bool Ahead(int q, int cur, int n, bool fwd) {
  const int d = std::abs(q - cur);
  if (!fwd) std::swap(q, cur);
  return (q > cur && d < n / 2) || (q < cur && d > n / 2);
}

}  // namespace

int kvnCalAraLen(const NSkvnfShpAr* shp, double* len) {
  BDG_TRACE(BDG_ID_kvnCalAraLen, "kvnCalAraLen");
  *len = 0.0;
  const NSkvnfArePnt* p = shp->pntFstSP;
  int u = 0;
  while (p != nullptr && u < shp->numpnt && p->pF != 1) {
    p = p->nxvSP;
    ++u;
  }
  if (p == nullptr || u >= shp->numpnt) return 0;
  const NSkvnfArePnt* start = p;
  const NSkvnfArePnt* last = p;
  for (p = p->nxvSP, ++u; p != nullptr && u < shp->numpnt; p = p->nxvSP, ++u) {
    if (p->pF == 0) continue;
    *len += std::sqrt(zqDist2(3, last->ofp, p->ofp));
    last = p;
  }
  *len += std::sqrt(zqDist2(3, last->ofp, start->ofp));
  return 0;
}

int NSkvnOfAEdt11(NSkvnfShpAr* shp, const double* pos, NSkvnfArePnt** pntP, double* dist) {
  BDG_TRACE(BDG_ID_NSkvnOfAEdt11, "NSkvnOfAEdt11");
  const double t = Tol();
  double best = 0.0;
  *pntP = TwoSweeps(shp, pos, t * t, &best, [](int) { return true; });
  *dist = *pntP != nullptr ? std::sqrt(best) : 0.0;
  return 0;
}

int NSkvnOfAEd111(NSkvnfArea*, NSkvnfShpAr* shp, const double* pos, NSkvnfArePnt** pntP,
                  double* dist, int cid, int numcrv, int numarpos, const int* posA) {
  BDG_TRACE(BDG_ID_NSkvnOfAEd111, "NSkvnOfAEd111");
  const double t = Tol();
  const double tol2 = t * t;
  const int n = numcrv;
  const int k = numarpos < 4 ? 0 : (numarpos < 7 ? 1 : (numarpos < 100 ? 2 : 3));
  *pntP = nullptr;
  *dist = 0.0;

  // The chain point whose curve lies cyclically nearest to cid.
  int len = 0, ctid = -1, best = n;
  bool tooLong = false;
  for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP, ++len) {
    if (len > shp->numpnt - 1) {
      tooLong = true;
      break;
    }
    if (p->pF == 0) continue;
    const int d = CycDist(posA[len], cid, n);
    if (d < best) {
      best = d;
      ctid = len;
    }
  }
  if (!tooLong && n > 0) {
    int c1 = cid, c2 = cid;
    if (k == 0) {
      c1 = 0;
      c2 = n - 1;
    } else if (ctid < 0) {
      c1 = cid - k;
      c2 = cid + k;
    } else {
      for (const bool fwd : {true, false}) {
        int cur = cid, cnt = 0;
        for (int s = 0; s < len && cnt < k; ++s) {
          const int u = fwd ? (ctid + s) % len : (ctid - s + len) % len;
          const int q = posA[u];
          if (q < 0 || q == cur || !Ahead(q, cur, n, fwd)) continue;
          cur = q;
          (fwd ? c2 : c1) = q;
          ++cnt;
        }
      }
    }
    if (c1 < 0) c1 += n;
    if (c2 > n - 1) c2 -= n;
    if (c2 < c1) c2 += n;
    double b2 = 0.0;
    // A point nearest to no curve (posA -1) lies in no window.
    *pntP = TwoSweeps(shp, pos, tol2, &b2, [&](int u) {
      const int q = posA[u] < c1 ? posA[u] + n : posA[u];
      return posA[u] >= 0 && c1 <= q && q <= c2;
    });
    if (*pntP != nullptr) {
      *dist = std::sqrt(b2);
      return 0;
    }
  }
  return NSkvnOfAEdt11(shp, pos, pntP, dist);
}
