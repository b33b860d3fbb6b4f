// Cutting a straight span by the scan lines: a cutting plane laid through
// the span, its crossings with the scan polylines of both directions between
// the span's ends that lie on the uncut region, ordered into a chain of
// transit points from the span's end back to its start.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/scan_line_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

double tolerance() {
  const NSkvnfCalCnd* c = NSkvnxPrmSet.calCndSP;
  return c != nullptr ? c->tol : 0.0;
}

// v / |v|; false for a zero vector.
bool unitOf(const double* v, double* u) {
  const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(l > 0.0)) return false;
  for (int k = 0; k < 3; ++k) u[k] = v[k] / l;
  return true;
}

void freeList(NSscnfTrsPntHed* list) {
  if (list->trsPntSP != nullptr) BmFreeArea(list->trsPntSP);
  list->trsPntSP = nullptr;
  list->trsArea = 0;
  list->trsPos = 0;
}

// The cutting plane through start-end (mode 0 tilted towards the plane
// shape's touch points, mode 1 vertical). 0; -1 input; -2 memory; -3 the
// nearest-point search; -4 no tilt direction; -5 the foot projection.
int kvnCS0Sub01(int mode, const double* st, const double* ed, NSkvnfShpAr* shp,
                NSkvnfCutPln* pln) {
  BDG_TRACE(BDG_ID_kvnCS0Sub01, "kvnCS0Sub01");
  if (shp == nullptr || pln == nullptr) return -1;
  double u[3];
  const double se[3] = {ed[0] - st[0], ed[1] - st[1], ed[2] - st[2]};
  if (!unitOf(se, u)) return -4;
  double d[3] = {0.0, 0.0, -1.0};
  if (mode == 0) {
    const int cap = shp->numpnt;
    if (cap <= 0) return -4;
    auto* pts = static_cast<double(*)[3]>(BmAllocAry(BDG_ID_kvnCS0Sub01, cap, 24));
    if (pts == nullptr) return -2;
    int n = 0;
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && n < cap; p = p->nxtSP)
      std::memcpy(pts[n++], p->pnt, sizeof p->pnt);
    double nr[3];
    int s = -1, same = 0;
    double prm = 0.0, md = 0.0;
    if (n == 0 ||
        NSkvnGetNerPt(st, 1, pts, nullptr, nullptr, n, nr, &s, &prm, 0.0, &same, &md) != 0 ||
        s < 0) {
      BmFreeArea(pts);
      return -3;
    }
    const double tol2 = tolerance() * tolerance();
    int dir = zqDist2(3, st, pts[n - 1]) <= zqDist2(3, st, pts[0]) ? 1 : -1;
    bool found = false;
    auto take = [&](const double* c) {
      if (zqDist2(3, c, st) < tol2) return false;
      const double v[3] = {c[0] - st[0], c[1] - st[1], c[2] - st[2]};
      double w[3];
      if (!unitOf(v, w)) return false;
      const double dot = std::fabs(w[0] * u[0] + w[1] * u[1] + w[2] * u[2]);
      if (!(std::acos(dot > 1.0 ? 1.0 : dot) >= 0.5235987755982988)) return false;
      std::memcpy(d, w, sizeof d);
      return true;
    };
    found = take(nr);
    int idx = s + dir;
    bool turned = false;
    for (int c = 1; !found && c < n + 1; ++c) {
      if (idx > n - 1 || idx < 0) {
        if (turned) break;
        turned = true;
        idx = idx > n - 1 ? s : s + 1;
        dir = -dir;
        if (idx > n - 1 || idx < 0) break;
      }
      found = take(pts[idx]);
      idx += dir;
    }
    BmFreeArea(pts);
    if (!found) return -4;
  }
  const double chk[3] = {st[0] + d[0], st[1] + d[1], st[2] + d[2]};
  double h[3], hp = 0.0, hd = 0.0;
  if (zhpl00(3, chk, 3, st, u, 0.001, 0.01, h, &hp, &hd) != 0) return -5;
  const double v[3] = {chk[0] - h[0], chk[1] - h[1], chk[2] - h[2]};
  double vd[3];
  if (!unitOf(v, vd)) return -5;
  const double n3[3] = {u[1] * vd[2] - u[2] * vd[1], u[2] * vd[0] - u[0] * vd[2],
                        u[0] * vd[1] - u[1] * vd[0]};
  double nv[3];
  if (!unitOf(n3, nv)) return -5;
  std::memcpy(pln->orgS, st, sizeof pln->orgS);
  std::memcpy(pln->udirS, u, sizeof pln->udirS);
  std::memcpy(pln->vdirS, vd, sizeof pln->vdirS);
  std::memcpy(pln->nrmVctS, nv, sizeof pln->nrmVctS);
  return 0;
}

// Orders the transit points of the list into a chain from ed back towards
// st: each next point the nearest unplaced one whose span to the current
// point crosses no scan line, until the span to st crosses none. Points not
// placed are dropped. 0; -1 input; -2 empty list; -3 / -9 memory; -6 no
// next point; -8 every point placed without reaching st.
int kvnCS0Sub02(const double* ed, const double* st, const NSkvnfCutPln* pln,
                NSscnfTrsPntHed* list) {
  BDG_TRACE(BDG_ID_kvnCS0Sub02, "kvnCS0Sub02");
  if (pln == nullptr || list == nullptr) return -1;
  const int n = list->trsPos;
  if (n <= 0 || list->trsPntSP == nullptr) return -2;
  auto* placed = static_cast<std::uint8_t*>(BmCAllocArea(BDG_ID_kvnCS0Sub02, n));
  if (placed == nullptr) return -3;
  auto* order = static_cast<std::int32_t*>(BmAllocAry(BDG_ID_kvnCS0Sub02, n, 4));
  if (order == nullptr) {
    BmFreeArea(placed);
    return -9;
  }
  std::int32_t rng[4];
  const double* cur = ed;
  int len = 0, rc = -8;
  while (len < n) {
    int best = -1;
    double bestD = 0.0;
    for (int k = 0; k < n; ++k) {
      if (placed[k] != 0) continue;
      const double* p = list->trsPntSP[k].pntA;
      if (kvnCS0Sub00(0, cur, p, nullptr, rng) != 2) continue;
      const double dd = zqDist2(3, cur, p);
      if (best < 0 || dd < bestD) {
        best = k;
        bestD = dd;
      }
    }
    if (best < 0) {
      rc = -6;
      break;
    }
    placed[best] = 1;
    order[len++] = best;
    cur = list->trsPntSP[best].pntA;
    if (kvnCS0Sub00(0, cur, st, nullptr, rng) == 2) {
      rc = 0;
      break;
    }
  }
  if (rc == 0) {
    auto* chain = static_cast<NSscnfTrsPnt*>(BmAllocAry(BDG_ID_kvnCS0Sub02, len, sizeof(NSscnfTrsPnt)));
    if (chain == nullptr) {
      rc = -9;
    } else {
      for (int k = 0; k < len; ++k) chain[k] = list->trsPntSP[order[k]];
      BmFreeArea(list->trsPntSP);
      list->trsPntSP = chain;
      list->trsArea = len;
      list->trsPos = len;
    }
  }
  BmFreeArea(order);
  BmFreeArea(placed);
  return rc;
}

// Appends one crossing as a transit point of scan line k of direction d on
// polyline j; the array grows by 10. 0; -2 / -3 allocation / growth.
int appendCrossing(NSscnfTrsPntHed* list, int d, int k, int j, const NSkvnfDivPnt& c) {
  const char* me = "NSkvnCutScn01";
  if (list->trsPos >= list->trsArea) {
    const int cap = list->trsArea + 10;
    const int size = BmArySize(cap, sizeof(NSscnfTrsPnt));
    void* g = list->trsPntSP == nullptr ? BmAllocArea(BDG_ID_NSkvnCutScn01, size)
                                         : BmReallocArea(list->trsPntSP, size);
    if (g == nullptr) {
      if (list->trsPntSP == nullptr)
        std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me, size);
      else
        std::printf("\n[%s ERROR] Return BmReallocArea() return NULL ( Request Size: %d )\n", me, size);
      return list->trsPntSP == nullptr ? -2 : -3;
    }
    list->trsPntSP = static_cast<NSscnfTrsPnt*>(g);
    list->trsArea = cap;
  }
  NSscnfTrsPnt& t = list->trsPntSP[list->trsPos];
  std::memset(&t, 0, sizeof t);
  t.Typ = 3;
  t.shapetyp = 1;
  t.tgtflg = 2;
  t.pnttyp = 1;
  t.flg = 2;
  t.para = c.tPar;
  if (d == 0) {
    t.stX = 0;
    t.edX = 1;
    t.stY = t.edY = k;
  } else {
    t.stX = t.edX = k;
    t.stY = 0;
    t.edY = 1;
  }
  t.ID = list->trsPos;
  t.plyNo = j;
  t.plyPara = c.tPar;
  std::memcpy(t.pntA, c.pntS, sizeof t.pntA);
  std::memcpy(t.pnt2A, c.pntS, sizeof t.pnt2A);
  ++list->trsPos;
  return 0;
}

}  // namespace

int kvnCS0Sub00(int dbg, const double* a, const double* b, const NSkvnfCutPln* pln,
                std::int32_t* rng) {
  BDG_TRACE(BDG_ID_kvnCS0Sub00, "kvnCS0Sub00");
  (void)dbg;
  const double len2 = zqDist2(3, a, b);
  const double tol = tolerance();
  if (len2 < tol * tol) return 2;
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::fmin(a[k], b[k]);
    hi[k] = std::fmax(a[k], b[k]);
  }
  if (pln != nullptr) {
    const double half = std::sqrt(len2) / 2.0;
    for (const double* p : {a, b}) {
      for (int sgn = -1; sgn <= 1; sgn += 2) {
        for (int k = 0; k < 3; ++k) {
          const double c = p[k] + sgn * half * pln->vdirS[k];
          lo[k] = std::fmin(lo[k], c);
          hi[k] = std::fmax(hi[k], c);
        }
      }
    }
  }
  const NSscnfCtPnSet* ss = NSscnxCtPnSet;
  const double pitch = ss != nullptr ? ss->pitch : NSkvnxScnPth;
  int empty = 0;
  for (int d = 0; d < 2; ++d) {
    const int axis = d == 0 ? 1 : 0;
    const double base = ss != nullptr ? ss->basPosA[d == 0 ? 1 : 0] : NSkvnxScnBasS[axis];
    const double p1 = (lo[axis] - base) / pitch, p2 = (hi[axis] - base) / pitch;
    int i1 = static_cast<int>(std::trunc(p1)), i2 = static_cast<int>(std::trunc(p2));
    double f1 = p1 - i1, f2 = p2 - i2;
    if (1.0 - f1 < 1e-6) {
      ++i1;
      f1 = 0.0;
    }
    if (1.0 - f2 < 1e-6) {
      ++i2;
      f2 = 0.0;
    }
    rng[2 * d] = i1 + 1;
    rng[2 * d + 1] = f2 < 1e-6 ? i2 - 1 : i2;
    if (rng[2 * d] > rng[2 * d + 1]) ++empty;
  }
  return empty;
}

int NSkvnCutScn01(const NSkvnfUnCutRegion* ucr, const double* st, const double* ed,
                  const NSkvnfCutPln* pln, const std::int32_t* rng, NSscnfTrsPntHed* list) {
  BDG_TRACE(BDG_ID_NSkvnCutScn01, "NSkvnCutScn01");
  const char* me = "NSkvnCutScn01";
  if (pln == nullptr || list == nullptr || rng == nullptr || st == nullptr || ed == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  // A direction in which the span crosses no scan line (first above last)
  // visits no line, also where its bounds lie just outside the grid.
  for (int d = 0; d < 2; ++d) {
    const NSscnfScnSet* set = NSkvnxScnSetA[d];
    if (rng[2 * d] > rng[2 * d + 1]) continue;
    const int num = set != nullptr ? set->numScnLin : 0;
    if (rng[2 * d] < 0 || rng[2 * d] > num - 1 || rng[2 * d + 1] < 0 || rng[2 * d + 1] > num - 1) {
      std::printf("\n[%s ERROR] Input Parameter\n", me);
      return -1;
    }
  }
  const double span = std::sqrt(zqDist2(3, st, ed));
  for (int d = 0; d < 2; ++d) {
    if (rng[2 * d] > rng[2 * d + 1]) continue;
    const int first = ucr != nullptr ? (d == 0 ? ucr->xScnNoA[0] : ucr->yScnNoA[0]) : 0;
    for (int k = rng[2 * d]; k <= rng[2 * d + 1]; ++k) {
      NSscnfScnLin* lin = &NSkvnxScnSetA[d]->scnLinA[k];
      for (int j = 0; j < lin->numPly; ++j) {
        NSscnfScnPlyL* ply = &lin->plyA[j];
        if (ply->NPNT < 2) continue;
        if (ply->PNTP == nullptr) {
          if (const int s = NSplbIofPlGtA(ply); s != 0) {
            std::printf("\n[%s ERROR] on NSplbIofPlGtA(): %d\n", me, s);
            return -6;
          }
        }
        const int chk[2] = {0, ply->NPNT - 2};
        double ends[2][3];
        std::memcpy(ends[0], ply->PNTP[0].cpntA, sizeof ends[0]);
        std::memcpy(ends[1], ply->PNTP[ply->NPNT - 1].cpntA, sizeof ends[1]);
        int num = 0, siz = 0;
        NSkvnfDivPnt* crs = nullptr;
        int s = NSkvnCrsPlyPL(3, ply->NPNT, nullptr, nullptr, ply->PNTP, pln, 20, chk, ends, span,
                              &num, &siz, &crs);
        if (oae::PlyIoOn()) {
          if (const int f = BmFreeArea(ply->PNTP); f != 0) {
            if (crs != nullptr) BmFreeArea(crs);
            std::printf("\n[%s ERROR] on BmFreeArea(): %d\n", me, f);
            return -7;
          }
          ply->PNTP = nullptr;
        }
        if (s != 0) {
          if (crs != nullptr) BmFreeArea(crs);
          std::printf("\n[%s ERROR] on NSkvnCrsPlyPL(): %d\n", me, s);
          return -4;
        }
        int rc = 0;
        for (int c = 0; c < num && rc == 0; ++c) {
          int on = 0, onRng = -1, onEnd = 0;
          s = NSkvnChkOnUcr(ucr, crs[c].pntS, crs[c].tPar, d, k - first, &on, &onRng, &onEnd);
          if (s == -2 || (s == 0 && on == 0)) continue;
          if (s != 0) {
            std::printf("\n[%s ERROR] on NSkvnChkOnUcr(): %d\n", me, s);
            rc = -8;
            break;
          }
          rc = appendCrossing(list, d, k, j, crs[c]);
        }
        if (crs != nullptr) BmFreeArea(crs);
        if (rc != 0) return rc;
      }
    }
  }
  return 0;
}

int NSkvnCutScn00(const NSkvnfUnCutRegion* ucr, const double* st, const double* ed,
                  NSkvnfShpAr* shp, NSkvnfCutPln* pln, NSscnfTrsPntHed* list) {
  BDG_TRACE(BDG_ID_NSkvnCutScn00, "NSkvnCutScn00");
  const char* me = "NSkvnCutScn00";
  if (shp == nullptr || pln == nullptr || list == nullptr || st == nullptr || ed == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  freeList(list);
  std::int32_t rng[4];
  if (kvnCS0Sub00(0, st, ed, nullptr, rng) == 2) {
    if (const int s = kvnCS0Sub01(0, st, ed, shp, pln); s != 0) {
      std::printf("\n[%s ERROR] on kvnCS0Sub01(): %d\n", me, s);
      return -5;
    }
    return 0;
  }
  int last = 0;
  for (int mode = 0; mode < 2; ++mode) {
    freeList(list);
    if (const int s = kvnCS0Sub01(mode, st, ed, shp, pln); s != 0) {
      std::printf("\n[%s ERROR] on kvnCS0Sub01(): %d\n", me, s);
      return -5;
    }
    if (kvnCS0Sub00(0, st, ed, pln, rng) == 2) return 2;
    if (const int s = NSkvnCutScn01(ucr, st, ed, pln, rng, list); s != 0) {
      freeList(list);
      std::printf("\n[%s ERROR] on NSkvnCutScn01(): %d\n", me, s);
      return -7;
    }
    last = kvnCS0Sub02(ed, st, pln, list);
    if (last == 0 || last == -2) return 0;
  }
  freeList(list);
  if (NSkvnxDbgMode == 0) std::printf("\n[%s ERROR] on kvnCS0Sub02(): %d\n", me, last);
  return -6;
}
