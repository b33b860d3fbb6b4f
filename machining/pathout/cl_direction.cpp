// Direction of a CL against a base line of its area.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

double tolD() { return NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01; }

bool same(const double* a, const double* b) {
  const double t = tolD();
  return zqDist2(3, a, b) < t * t;
}

// Unit vector from a to b; false when they coincide.
bool unitFrom(const double* a, const double* b, double* u) {
  const double l = std::sqrt(zqDist2(3, a, b));
  if (l < 1e-14) return false;
  for (int k = 0; k < 3; ++k) u[k] = (b[k] - a[k]) / l;
  return true;
}


const double* cp(const NSplbfEltPPts* e, int i) { return e->pntsSP[i].cpntA; }

// Judge position on a closed base line: the first point at which the line
// runs on smoothly (the forward and backward directions opposite). 0 found;
// 1 none (the middle point taken, 4 points or more); 2 the line has no
// distinct points.
int kvnJDCSub00(bool snap, const NSplbfEltPPts* bas, int m, int* pos) {
  const char* me = "kvnJDCSub00";
  if (snap) BdgSnpLinF("<%s> tol:%lf", me, tolD());
  for (int c = 0; c < m; ++c) {
    const bool end = c == 0 || c == m - 1;
    int fRef = end ? 0 : c, f = end ? 1 : c + 1;
    int bRef = end ? m - 1 : c, b = end ? m - 2 : c - 1;
    if (snap) {
      BdgSnpLinF("<%s> Before preStPos:%d preEdPos:%d reStPos:%d reEdPos:%d chkPos:%d", me, fRef,
                 f, bRef, b, c);
    }
    while (f < m && same(cp(bas, f), cp(bas, fRef))) ++f;
    while (b >= 0 && same(cp(bas, b), cp(bas, bRef))) --b;
    if (f >= m || b < 0) return 2;
    if (snap) {
      BdgSnpLinF("<%s> After preStPos:%d preEdPos:%d reStPos:%d reEdPos:%d chkPos:%d", me, fRef,
                 f, bRef, b, c);
    }
    double fv[3] = {0, 0, 0}, bv[3] = {0, 0, 0};  // zero when the points coincide
    unitFrom(cp(bas, fRef), cp(bas, f), fv);
    unitFrom(cp(bas, bRef), cp(bas, b), bv);
    const double s = zqDot3(fv, bv);
    if (snap) BdgSnpLinF("<%s> sclr:%lf", me, s);
    if (s < 0.0) {
      *pos = fRef;
      return 0;
    }
  }
  *pos = m / 2;
  if (m < 4) return 0;
  if (snap) BdgSnpLinF("<%s> No Smooth Position", me);
  return 1;
}

// Judge position nearest to the CL. 0; 1 empty base line; -1 the nearest
// point failed.
int kvnJDCSub01(const NSplbfEltPPts* bas, int m, const NSplbfEltPPts* cl, int n, int* pos) {
  if (m <= 0) return 1;
  double best = DBL_MAX;
  for (int i = 0; i < m; ++i) {
    double q[3], prm = 0.0, d = 0.0;
    int s = -1, f = 0;
    if (NSkvnGetNerPt(cp(bas, i), 3, nullptr, cl->pntsSP, nullptr, n, q, &s, &prm, 0.0, &f, &d) !=
        0) {
      return -1;
    }
    if (s >= 0 && d < best) best = d, *pos = i;
  }
  return 0;
}

}  // namespace

int NSkvnChkDirCl(const double* P, const double* A, const double* B, const double* C,
                  const double* D, int* flgP) {
  BDG_TRACE(BDG_ID_NSkvnChkDirCl, "NSkvnChkDirCl");
  if (P == nullptr || A == nullptr || B == nullptr || C == nullptr || D == nullptr ||
      flgP == nullptr) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", "NSkvnChkDirCl", NSkvnxCLNo);
    return BdgFail(-1);
  }
  double u[3] = {0, 0, 0}, a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  unitFrom(C, D, u);
  unitFrom(P, A, a);
  unitFrom(P, B, b);
  const double ca = zqDot3(u, a), cb = zqDot3(u, b);
  if (ca < cb) {
    *flgP = 0;
  } else if (ca > cb) {
    *flgP = 1;
  } else {
    return 1;
  }
  return 0;
}

int NSkvnJdgDirCL(const NSplbfEltPPts* cl, const NSplbfEltPPts* bas, int* dirFlgP) {
  BDG_TRACE(BDG_ID_NSkvnJdgDirCL, "NSkvnJdgDirCL");
  const char* me = "NSkvnJdgDirCL";
  if (cl == nullptr || bas == nullptr || dirFlgP == nullptr || cl->pntsSP == nullptr ||
      bas->pntsSP == nullptr || cl->numPnt < 2 || bas->numPnt < 1) {
    std::printf("\n[%s] ERROR(%d): Input Parameter\n", me, 0);
    return BdgFail(-1);
  }
  const bool snap = bdg_trc.snapping();
  // The flag always has a value, also when the last comparison is undecided.
  *dirFlgP = 0;
  const int n = cl->numPnt, m = bas->numPnt;
  const bool clClosed = same(cp(cl, 0), cp(cl, n - 1));
  const bool basClosed = m >= 2 && same(cp(bas, 0), cp(bas, m - 1));
  const bool nearSide = NSkvnxOfstSideFlg == 2;
  int pos = 0;
  if (basClosed) {
    const int r = nearSide ? kvnJDCSub01(bas, m, cl, n, &pos) : kvnJDCSub00(snap, bas, m, &pos);
    if (r < 0) {
      std::printf("\n[%s] ERROR(%d):Get Near Point Error\n", me, -2);
      return BdgFail(-2);
    }
    if (r == 1) {
      std::printf("[%s] Warning(%d):Can't Get Judge Position \n", me, 1);
      std::printf("[%s]     CL Position:%lf,%lf,%lf\n", me, cp(bas, 0)[0], cp(bas, 0)[1],
                  cp(bas, 0)[2]);
    }
    if (r == 2) return 2;
  }
  if (snap) BdgSnpLinF("<%s> smthPos:%d", me, pos);
  const double* J = cp(bas, pos);
  double N[3], prm = 0.0, d = 0.0;
  int s = -1, f = 0;
  if (NSkvnGetNerPt(J, 3, nullptr, cl->pntsSP, nullptr, n, N, &s, &prm, 0.0, &f, &d) != 0 ||
      s < 0) {
    std::printf("\n[%s] ERROR(%d):Get Near Point Error\n", me, -2);
    return BdgFail(-2);
  }
  if (snap) {
    BdgSnpLinF("<%s> sameDist(st)=%lf, NrPntA=(%lf,%lf,%lf), basePnt=(%lf,%lf,%lf)", me,
               std::sqrt(zqDist2(3, N, cp(cl, 0))), N[0], N[1], N[2], J[0], J[1], J[2]);
    BdgSnpLinF("<%s> sameDist(ed)=%lf, NrPntA=(%lf,%lf,%lf), basePnt=(%lf,%lf,%lf)", me,
               std::sqrt(zqDist2(3, N, cp(cl, n - 1))), N[0], N[1], N[2], J[0], J[1], J[2]);
  }
  if (same(N, cp(cl, 0))) {
    s = 0, f = 1;
  } else if (same(N, cp(cl, n - 1))) {
    s = n - 2, f = 2;
  }
  const bool atSt = s == 0 && f == 1, atEd = s == n - 2 && f == 2;
  if (!clClosed && (atSt || atEd)) {
    if (!basClosed) {
      *dirFlgP = atSt ? 0 : 1;
    } else {
      double cv[3], bv[3];
      bool haveC = false, haveB = false;
      if (atSt) {
        for (int i = 1; i < n && !haveC; ++i) haveC = unitFrom(cp(cl, 0), cp(cl, i), cv) && !same(cp(cl, 0), cp(cl, i));
      } else {
        for (int i = n - 2; i >= 0 && !haveC; --i) {
          haveC = !same(cp(cl, i), cp(cl, n - 1)) && unitFrom(cp(cl, i), cp(cl, n - 1), cv);
        }
      }
      for (int i = pos + 1; i < m && !haveB; ++i) haveB = !same(J, cp(bas, i)) && unitFrom(J, cp(bas, i), bv);
      for (int i = 0; i < pos && !haveB; ++i) haveB = !same(J, cp(bas, i)) && unitFrom(J, cp(bas, i), bv);
      *dirFlgP = haveC && haveB && zqDot3(cv, bv) < 0.0 ? 1 : 0;
    }
  } else {
    int a = s, b = s + 1;
    if (f == 1) a = s == 0 ? n - 2 : s - 1;
    if (f == 2) b = s + 1 == n - 1 ? 1 : s + 2;
    // Widen past points that coincide with N (around the seam of a closed CL).
    for (int k = 0; k < n && same(cp(cl, a), N); ++k) {
      if (a > 0) {
        --a;
      } else if (clClosed) {
        a = n - 2;
      } else {
        break;
      }
    }
    for (int k = 0; k < n && same(cp(cl, b), N); ++k) {
      if (b < n - 1) {
        ++b;
      } else if (clClosed) {
        b = 1;
      } else {
        break;
      }
    }
    int c0 = pos, c1 = pos + 1 < m ? pos + 1 : (basClosed && m > 1 ? 1 : pos);
    if (nearSide) c0 = pos == 0 ? (m >= 2 ? m - 2 : 0) : pos - 1;
    if (snap) BdgSnpLinF("<%s> stPos:%d edPos:%d", me, a, b);
    NSkvnChkDirCl(N, cp(cl, a), cp(cl, b), cp(bas, c0), cp(bas, c1), dirFlgP);
  }
  if (snap) BdgSnpLinF("<%s> dirFlg:%d", me, *dirFlgP);
  return 0;
}
