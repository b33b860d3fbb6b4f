// Approach and retract moves of contour element paths: one candidate per
// side (a horizontal quarter arc tangent to the contour, or a z-only line)
// and a fallback ramp climbing at 5 degrees along the contour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

const double kTan5 = std::tan(5.0 * kZPi / 180.0);

NSplbfPlyLPnt* NewPoints(std::int64_t n, std::int32_t uid) {
  const std::int64_t size = n * static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt));
  if (n < 1 || size > INT32_MAX) return nullptr;
  return static_cast<NSplbfPlyLPnt*>(BmCAllocAry(uid, size, 1));
}

NSplbfEltPPts* NewRec() {
  return static_cast<NSplbfEltPPts*>(
      BmCAllocArea(BDG_ID_NSprjACCntAR, static_cast<std::int32_t>(sizeof(NSplbfEltPPts))));
}

}  // namespace

int NSprjCntMovAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjCntMovAc, "NSprjCntMovAc");
  (void)ang;
  (void)tolA;
  // The arc cosine needs 0 < cuttol; from rad on the quarter arc is one chord.
  if (!(rad > 0.0) || !(cuttol > 0.0)) return -3;
  const bool fwd = eltSP->pntdir == 1;
  const bool apr = mvtyp == 1;
  const double* v = apr ? (fwd ? eltSP->stVctA : eltSP->edVctA) : (fwd ? eltSP->edVctA : eltSP->stVctA);
  const double* b = apr ? (fwd ? eltSP->stPntA : eltSP->edPntA) : (fwd ? eltSP->edPntA : eltSP->stPntA);
  double s[2] = {fwd ? v[0] : -v[0], fwd ? v[1] : -v[1]};
  const double h = std::hypot(s[0], s[1]);
  if (h < 1e-14) {
    s[0] = 1.0;
    s[1] = 0.0;
  } else {
    s[0] /= h;
    s[1] /= h;
  }
  // The centre lies to the left of the stored direction.
  const double side = fwd ? 1.0 : -1.0;
  const double c[2] = {b[0] - side * rad * s[1], b[1] + side * rad * s[0]};
  const double turn = (apr == fwd) ? -1.0 : 1.0;
  const double ta = std::acos(std::max(-1.0, (rad - cuttol) / rad));
  const double q = (kZPi / 2.0) / ta + 1.0;
  if (!(q < 1e8)) return -1;
  const std::int64_t n = std::max<std::int64_t>(2, static_cast<std::int64_t>(q));
  const double step = (kZPi / 2.0) / static_cast<double>(n - 1);
  const double u[2] = {(b[0] - c[0]) / rad, (b[1] - c[1]) / rad};
  const double u2[2] = {-u[1], u[0]};
  NSplbfPlyLPnt* p = NewPoints(n, BDG_ID_NSprjCntMovAc);
  if (p == nullptr) return -1;
  for (std::int64_t k = 0; k < n; ++k) {
    const double a = static_cast<double>(k) * turn * step;
    p[k].cpntA[0] = c[0] + rad * (std::cos(a) * u[0] + std::sin(a) * u2[0]);
    p[k].cpntA[1] = c[1] + rad * (std::cos(a) * u[1] + std::sin(a) * u2[1]);
    p[k].cpntA[2] = b[2];
  }
  const int m = static_cast<int>(n);
  if (apr) {
    const int rs = NSprjMvRev(m, &p, BDG_ID_NSprjCntMovAc);
    if (rs != 0) {
      BmFreeArea(p);
      return rs;
    }
  }
  NSplbfEltPPts* cand = apr ? mvSP->aprSP : mvSP->retSP;
  NSprjMvRec(mvtyp, m, p, cand);
  double(*box)[3] = apr ? mvSP->aprbox : mvSP->retbox;
  for (int k = 0; k < 3; ++k) {
    box[0][k] = cand->boxAA[k][0];
    box[1][k] = cand->boxAA[k][1];
  }
  return 0;
}

int NSprjCntMovSp(int mvtyp, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                  const double* tolA, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjCntMovSp, "NSprjCntMovSp");
  (void)rdist;
  (void)tolA;
  const int n = eltSP->numPnt;
  if (n < 1 || eltSP->pntsSP == nullptr) return -1;
  const bool closed = eltSP->opnflg == 1;
  const bool fwd = eltSP->pntdir == 1;
  const bool back = mvtyp == 1 ? (closed && fwd) : !(closed && fwd);
  auto at = [&](int k) { return eltSP->pntsSP[back ? n - 1 - k : k].cpntA; };
  NSplbfPlyLPnt* p = NewPoints(n, BDG_ID_NSprjCntMovSp);
  if (p == nullptr) return -1;
  double L = 0.0;
  int m = 0;
  std::memcpy(p[m++].cpntA, at(0), sizeof p[0].cpntA);
  for (int k = 1; k < n; ++k) {
    const double* A = at(k - 1);
    const double* B = at(k);
    const double seg = NSprjDist3(A, B);
    if (L + seg > ldist) {
      const double dx = B[0] - A[0], dy = B[1] - A[1];
      const double hl = std::hypot(dx, dy);
      const double f = hl > 0.0 ? (ldist - L) / hl : 0.0;
      p[m].cpntA[0] = A[0] + f * dx;
      p[m].cpntA[1] = A[1] + f * dy;
      p[m].cpntA[2] = A[2] + kTan5 * ldist;
      ++m;
      break;
    }
    L += seg;
    std::memcpy(p[m].cpntA, B, sizeof p[m].cpntA);
    p[m].cpntA[2] += kTan5 * L;
    ++m;
  }
  if (m < 2) {  // a single point: a climb of the ramp's height in place
    std::memcpy(p[1].cpntA, p[0].cpntA, sizeof p[1].cpntA);
    p[1].cpntA[2] += kTan5 * ldist;
    m = 2;
  }
  if (mvtyp == 1) {
    const int rs = NSprjMvRev(m, &p, BDG_ID_NSprjCntMovSp);
    if (rs != 0) {
      BmFreeArea(p);
      return rs;
    }
  }
  NSprjMvRec(mvtyp, m, p, mvtyp == 1 ? mvSP->Si : mvSP->So);
  return 0;
}

int NSprjACCntAR(const NSprmfArPrm* cntSP, double zpitch, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int* countP, int n, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjACCntAR, "NSprjACCntAR");
  *countP = 0;
  const double D = calSP->dist;
  const double tolA[2] = {calSP->dist, calSP->ang};
  const double ldist = zpitch / kTan5;
  NSplbfEltPPts* prev = nullptr;
  NSplbfEltPPts* e = pthpntSP->eltPPtsSP;
  for (int i = 0; i < n && e != nullptr; ++i, prev = e, e = e->nextSP) {
    if (!(cntSP->par1 >= D || cntSP->par3 >= D) || e->pthtyp != 1 || e->movtyp != 3) continue;
    NSprjfMvPath* mv = &mvSP[i];
    const bool fetched = e->numPnt > 0 && e->pntsSP == nullptr;
    if (fetched && NSplbIofPlGtA(e) < 0) return -3;
    int st = 0;
    if (i == 0 || NSprjDist3(NSprjEltEnd(prev), NSprjEltStart(e)) > 1e-14) {
      mv->aprSP = NewRec();
      mv->Si = NewRec();
      if (mv->aprSP == nullptr || mv->Si == nullptr) return -1;
      mv->napr = 1;
      mv->iaprflg = 1;
      mv->aprkind = 2;
      mv->artype = 1;
      if (cntSP->par1 >= D) {
        if (NSprjCntMovAc(1, e, cntSP->par1, cntSP->par2, calSP->tol, tolA, mv) != 0) st = -4;
      } else if (NSprjMovPlyLn(1, e, 0.0, 0.0, ldist, calSP->tol, tolA, mv) != 0) {
        st = -6;
      }
      if (st == 0 && NSprjCntMovSp(1, e, zpitch, ldist, tolA, mv) != 0) st = -5;
    }
    if (st == 0 && (i == n - 1 || e->nextSP == nullptr ||
                    NSprjDist3(NSprjEltEnd(e), NSprjEltStart(e->nextSP)) > 1e-14)) {
      mv->retSP = NewRec();
      mv->So = NewRec();
      if (mv->retSP == nullptr || mv->So == nullptr) return -1;
      mv->nret = 1;
      mv->oaprflg = 1;
      mv->retkind = 2;
      mv->artype = 1;
      if (cntSP->par1 >= D) {
        if (NSprjCntMovAc(2, e, cntSP->par1, cntSP->par2, calSP->tol, tolA, mv) != 0) st = -6;
      } else if (cntSP->par3 >= D &&
                 NSprjMovPlyLn(2, e, cntSP->par1, cntSP->par1, ldist, calSP->tol, tolA, mv) != 0) {
        st = -6;
      }
      if (st == 0 && NSprjCntMovSp(2, e, zpitch, ldist, tolA, mv) != 0) st = -7;
    }
    if (st != 0) return st;
    if (fetched) {
      if (BmFreeArea(e->pntsSP) != 0) return -2;
      e->pntsSP = nullptr;
    }
    ++*countP;
  }
  return 0;
}
