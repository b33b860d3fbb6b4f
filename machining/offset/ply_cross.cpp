// Crossings of two polylines in the plane, in space, or in the plane followed
// by the spatial near approaches, sorted along the first polyline.
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"

namespace {

using Pnt = double[3];

// Segment boxes of one polyline: minimum and maximum corner per segment.
struct Boxes {
  Pnt* mn = nullptr;
  Pnt* mx = nullptr;
};

// The growing crossing array of the caller.
struct CrsOut {
  NSkvnfCrsPnt** arr;
  int* num;
  int cap = 0;
};

int kvnPCPSub00(int n, const Pnt* p, Boxes* b) {
  b->mn = static_cast<Pnt*>(BmAllocAry(BDG_ID_NSkvnPlyCrsPT, n - 1, sizeof(Pnt)));
  b->mx = static_cast<Pnt*>(BmAllocAry(BDG_ID_NSkvnPlyCrsPT, n - 1, sizeof(Pnt)));
  if (b->mn == nullptr || b->mx == nullptr) return -1;
  for (int i = 0; i + 1 < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const double a = p[i][k], c = p[i + 1][k];
      b->mn[i][k] = a < c ? a : c;
      b->mx[i][k] = a < c ? c : a;
    }
  }
  return 0;
}

// Boxes overlap unless on one axis (x, y, and z when dims is 3) the minimum
// of one exceeds the maximum of the other by more than t.
bool kvnPCPSub03(const Boxes& b1, int i, const Boxes& b2, int j, int dims, double t) {
  for (int k = 0; k < dims; ++k) {
    if (b1.mn[i][k] - b2.mx[j][k] > t || b2.mn[j][k] - b1.mx[i][k] > t) return false;
  }
  return true;
}

double len2(const Pnt a, const Pnt b, int dims) {
  double s = 0.0;
  for (int k = 0; k < dims; ++k) s += (b[k] - a[k]) * (b[k] - a[k]);
  return s;
}

// Appends one record: the array starts with 10 zeroed records and grows by
// 10 when the count plus one reaches the capacity. 0, or -1 (first
// allocation) / -2 (growth) failed.
int addCrs(CrsOut* o, const NSkvnfCrsPnt& r) {
  if (*o->arr == nullptr) {
    *o->arr = static_cast<NSkvnfCrsPnt*>(
        BmCAllocAry(BDG_ID_NSkvnPlyCrsPT, 10, sizeof(NSkvnfCrsPnt)));
    if (*o->arr == nullptr) return -1;
    o->cap = 10;
  } else if (*o->num + 1 >= o->cap) {
    auto* g = static_cast<NSkvnfCrsPnt*>(
        BmReallocAry(*o->arr, o->cap + 10, sizeof(NSkvnfCrsPnt)));
    if (g == nullptr) return -2;
    std::memset(g + o->cap, 0, 10 * sizeof(NSkvnfCrsPnt));
    *o->arr = g;
    o->cap += 10;
  }
  (*o->arr)[(*o->num)++] = r;
  return 0;
}

int addOrFail(CrsOut* o, const NSkvnfCrsPnt& r, int firstFail, int growFail) {
  int st = addCrs(o, r);
  return st == -1 ? firstFail : st == -2 ? growFail : 0;
}

double zAt(const Pnt a, const Pnt b, double t) { return a[2] + t * (b[2] - a[2]); }

// The plane or space pass over every pair of segments.
void snapRec(const char* tag, int k, const NSkvnfCrsPnt& r) {
  BdgSnpLinF("%s[%d]    %.4lf,%.4lf,%.4lf/%.4lf/%.4lf,%.4lf,%.4lf/%.4lf/%.4lf", tag, k, r.pnt1A[0],
             r.pnt1A[1], r.pnt1A[2], r.par1, r.pnt2A[0], r.pnt2A[1], r.pnt2A[2], r.par2, r.dist);
}

int kvnPCPSub01(int dim, int n1, const Pnt* p1, const Boxes& b1, int n2, const Pnt* p2,
                const Boxes& b2, double t, CrsOut* o, bool snap) {
  if (snap) BdgSnpLinF("Sub01: dim=%d, numply1=%d, numply2=%d, tol=%lf", dim, n1, n2, t);
  const bool plane = dim == 2;
  const int dims = plane ? 2 : 3;
  const double tolA[2] = {NSkvnxPrmSet.calCndSP->dist, NSkvnxPrmSet.calCndSP->ang};
  for (int j = 0; j + 1 < n2; ++j) {
    if (len2(p2[j], p2[j + 1], dims) < t * t) continue;
    for (int i = 0; i + 1 < n1; ++i) {
      if (snap) BdgSnpLinF("Check [%3d:%3d]", i, j);
      if (!kvnPCPSub03(b1, i, b2, j, dims, t)) continue;
      if (snap) BdgSnpLinF("[%3d:%3d] minmax Hit", i, j);
      if (len2(p1[i], p1[i + 1], 3) < t * t) continue;
      NSkvnfCrsPnt r{};
      if (!plane) {
        NSkvnfLLNerInf inf;
        const int ls = NSkvnLLNerPnt(tolA, t, p1[i], p1[i + 1], p2[j], p2[j + 1], &inf);
        if (snap) BdgSnpLinF("LLNerPnt(%d)", ls);
        if (ls < 0) continue;
        if (snap) BdgSnpLinF("[%3d:%3d] dist2=%lf/%lf", i, j, inf.dist2, t);
        if (inf.dist2 > t) continue;
        std::memcpy(&r, &inf, sizeof r);
        r.par1 = i + inf.par1;
        r.par2 = j + inf.par2;
        int st = addOrFail(o, r, -9, -10);
        if (st != 0) return st;
        if (snap) snapRec("Cross Point1", *o->num - 1, r);
        continue;
      }
      const double s1[3] = {p1[i][0], p1[i][1], 0.0}, e1[3] = {p1[i + 1][0], p1[i + 1][1], 0.0};
      const double s2[3] = {p2[j][0], p2[j][1], 0.0}, e2[3] = {p2[j + 1][0], p2[j + 1][1], 0.0};
      if (len2(p1[i], p1[i + 1], 2) < t * t) {
        // Segment i stands vertical in the plane: its foot on segment j.
        double d = 0.0, f[3], fp = 0.0;
        if (NSkvnNptLinpt(s2, e2, s1, t, &d, f, &fp) < 0) return -2;
        if (d > t) continue;
        for (int k = 0; k < 2; ++k) {
          r = NSkvnfCrsPnt{{f[0], f[1], p1[i + k][2]}, static_cast<double>(i + k),
                           {f[0], f[1], zAt(p2[j], p2[j + 1], fp)}, j + fp, d};
          int st = addOrFail(o, r, -9, -10);
          if (st != 0) return st;
          if (snap) snapRec("Cross Point1", *o->num - 1, r);
        }
        continue;
      }
      int st1[2], st2[2];
      double pr1[2], pr2[2], cp[2][3];
      const int nc = NSrztLinCrsPT(s1, e1, s2, e2, t, st1, pr1, st2, pr2, cp);
      if (nc < 0) return -3;
      for (int k = 0; k < nc; ++k) {
        r = NSkvnfCrsPnt{{cp[k][0], cp[k][1], zAt(p1[i], p1[i + 1], pr1[k])}, i + pr1[k],
                         {cp[k][0], cp[k][1], zAt(p2[j], p2[j + 1], pr2[k])}, j + pr2[k], 0.0};
        int st = addOrFail(o, r, -9, -10);
        if (st != 0) return st;
        if (snap) snapRec("Cross Point1", *o->num - 1, r);
      }
    }
  }
  return 0;
}

// The spatial near-approach pass of mode 4 (after a plane crossing).
int kvnPCPSub02(int n1, const Pnt* p1, const Boxes& b1, int n2, const Pnt* p2, const Boxes& b2,
                double t, CrsOut* o, bool snap) {
  if (snap) BdgSnpLinF("Sub02: numply1=%d, numply2=%d, *numCrsP=%d, tol=%lf", n1, n2, *o->num, t);
  if (*o->num == 0) return 0;
  const double dd = NSkvnxPrmSet.calCndSP->dist;
  const double tolA[2] = {dd, NSkvnxPrmSet.calCndSP->ang};
  for (int i = 0; i + 1 < n1; ++i) {
    if (len2(p1[i], p1[i + 1], 3) < t * t) continue;
    double best = 1.0e9;
    NSkvnfCrsPnt bestRec{};
    for (int j = 0; j + 1 < n2; ++j) {
      if (!kvnPCPSub03(b1, i, b2, j, 3, 0.1)) continue;
      if (len2(p2[j], p2[j + 1], 3) < t * t) continue;
      NSkvnfLLNerInf inf;
      if (NSkvnLLNerPnt(tolA, dd, p1[i], p1[i + 1], p2[j], p2[j + 1], &inf) < 0) continue;
      NSkvnfCrsPnt r;
      std::memcpy(&r, &inf, sizeof r);
      r.par1 = i + inf.par1;
      r.par2 = j + inf.par2;
      const double q = inf.dist2;
      if (q < dd) {
        int st = addOrFail(o, r, -3, -3);
        if (st != 0) return st;
        if (snap) snapRec("add", *o->num - 1, r);
      }
      if (q < best - dd) {
        bestRec = r;
        best = q;
      }
    }
    if (best < 1.0e9 && best > dd) {
      int st = addOrFail(o, bestRec, -4, -4);
      if (st != 0) return st;
      if (snap) snapRec("min", *o->num - 1, bestRec);
    }
  }
  return 0;
}

// Stable sort by the parameter on polyline 1 (closer than 1e-14: equal,
// kept in the order found). -1 when the work area cannot be had.
int kvnPCPSub04(NSkvnfCrsPnt* a, int n) {
  return mch::StableSort(
      a, n, BDG_ID_NSkvnPlyCrsPT, [](const NSkvnfCrsPnt* x, const NSkvnfCrsPnt* y) {
        return x->par1 < y->par1 - 1e-14 ? -1 : (y->par1 < x->par1 - 1e-14 ? 1 : 0);
      });
}

}  // namespace

int NSkvnPlyCrsPT(int numply1, const double (*ply1)[3], int numply2, const double (*ply2)[3],
                  int dim, double tol2, double tol3, int* numCrsP, NSkvnfCrsPnt** crsPP) {
  BDG_TRACE(BDG_ID_NSkvnPlyCrsPT, "NSkvnPlyCrsPT");
  const bool snap = bdg_trc.snapping();
  const char* me = "NSkvnPlyCrsPT";
  if (numCrsP != nullptr) *numCrsP = 0;
  if (crsPP != nullptr) *crsPP = nullptr;
  if ((dim != 2 && dim != 3 && dim != 4) || ply1 == nullptr || ply2 == nullptr || numply1 < 2 ||
      numply2 < 2 || numCrsP == nullptr || crsPP == nullptr || NSkvnxPrmSet.calCndSP == nullptr) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return BdgFail(-1);
  }
  if (snap) {
    BdgSnpLinF("dim=%d, tol2=%lf, tol3=%lf", dim, tol2, tol3);
    BdgSnpLin("##### ply1AP #####");
    for (int i = 0; i < numply1; ++i) {
      BdgSnpLinF("[%3d]%10.4lf,%10.4lf,%10.4lf", i, ply1[i][0], ply1[i][1], ply1[i][2]);
    }
  }
  Boxes b1, b2;
  int status = 0;
  if (kvnPCPSub00(numply1, ply1, &b1) != 0 || kvnPCPSub00(numply2, ply2, &b2) != 0) {
    std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, -5);
    status = -5;
  }
  CrsOut o{crsPP, numCrsP};
  if (status == 0) {
    int st = kvnPCPSub01(dim == 3 ? 3 : 2, numply1, ply1, b1, numply2, ply2, b2,
                         dim == 3 ? tol3 : tol2, &o, snap);
    if (st != 0) {
      status = dim == 4 ? -4 : -3;
      std::printf("\n[%s ERROR(%d)] kvnPCPSub01(%d)\n", me, status, st);
    } else if (dim == 4) {
      st = kvnPCPSub02(numply1, ply1, b1, numply2, ply2, b2, tol3, &o, snap);
      if (st != 0) {
        status = -4;
        std::printf("\n[%s ERROR(%d)] kvnPCPSub02(%d)\n", me, status, st);
      }
    }
    if (status == 0 && kvnPCPSub04(*crsPP, *numCrsP) != 0) {
      status = -5;
      std::printf("\n[%s ERROR(%d)] Memory Alloc\n", me, status);
    }
  }
  // The box arrays: polyline 1 minimum and maximum, polyline 2 minimum and maximum.
  void* boxes[4] = {b1.mn, b1.mx, b2.mn, b2.mx};
  for (int k = 0; k < 4; ++k) {
    if (boxes[k] == nullptr) continue;
    if (BmFreeArea(boxes[k]) != 0 && status == 0) {
      status = -6 - k;
      std::printf("\n[%s ERROR(%d)] Memory Free(%d)\n", me, status, BmStatus);
    }
  }
  if (snap && (*numCrsP > 0 || status != 0)) {
    BdgSnpLinF("(*numCrsP) = %d", *numCrsP);
    BdgSnpLinF("Return Status = %d", status);
  }
  return status == 0 ? 0 : BdgFail(status);
}
