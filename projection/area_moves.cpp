// Approach and retract moves of area element paths: which paths get them,
// fans of twelve LINE or ARC candidates, and the fallback ramp or lift
// along the element path itself.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kFan = 12;

// Whether a record asks for a move on element path i of n (addtype 2 ALL,
// or only = 3 START for the first / 4 END for the last).
bool Wanted(const NSprmfArPrm* r, int only, int i, int n, double dist) {
  if (r == nullptr || r->type == 0) return false;
  if (!(r->addtype == 2 || (r->addtype == only && i == (only == 3 ? 0 : n - 1)))) return false;
  if (r->par1 < dist && r->par3 < dist) return false;
  if (r->type == 1 && r->par2 < dist && r->par3 < dist) return false;
  return true;
}

NSplbfEltPPts* NewRecs(int n) {
  return static_cast<NSplbfEltPPts*>(BmCAllocAry(BDG_ID_NSprjACAreAR, n, sizeof(NSplbfEltPPts)));
}

// The candidates and the fallback of one side. 0 or the side's status.
int MakeSide(int side, const NSprmfArPrm* r, NSplbfEltPPts* e, double lpitch, double r1,
             NSkvnfCalCnd* cal, NSprjfMvPath* mv) {
  const double tolA[2] = {cal->dist, cal->ang};
  const bool apr = side == 1;
  if (r->par1 >= cal->dist) {
    if (r->type == 2 &&
        NSprjMovPlyLn(side, e, r->par1, r->par2, lpitch, cal->tol, tolA, mv) != 0) {
      return apr ? -6 : -9;
    }
    if (r->type == 1 && NSprjMovPlyAc(side, e, r->par1, r->par2, cal->tol, tolA, mv) != 0) {
      return apr ? -7 : -10;
    }
  } else if (NSprjMovPlyLn(side, e, 0.0, 0.0, lpitch, cal->tol, tolA, mv) != 0) {
    return -6;
  }
  const double w = r->par1 >= cal->dist ? r->par1 : r1;
  if (NSprjIOMovSp(side, e, w, w, tolA, apr ? mv->Si : mv->So) != 0) return apr ? -8 : -11;
  return 0;
}

}  // namespace

int NSprjACAreAR(const NSprmfArPrm* appSP, const NSprmfArPrm* retSP, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP) {
  BDG_TRACE(BDG_ID_NSprjACAreAR, "NSprjACAreAR");
  const double r1 = calSP->ctTlSetSP->calToolSP->r1;
  const double t = calSP->tol;
  const double lpitch = 2.0 * std::sqrt(r1 * r1 - (r1 - t) * (r1 - t));
  const double D = calSP->dist;
  NSplbfEltPPts* prev = nullptr;
  NSplbfEltPPts* e = pthpntSP->eltPPtsSP;
  for (int i = 0; i < n && e != nullptr; ++i, prev = e, e = e->nextSP) {
    if (e->movtyp != 3 || e->pthtyp == 1) continue;
    NSprjfMvPath* mv = &mvSP[i];
    const bool apr = Wanted(appSP, 3, i, n, D) &&
                     (i == 0 || NSprjDist3(NSprjEltEnd(prev), NSprjEltStart(e)) >= D);
    const bool ret = Wanted(retSP, 4, i, n, D) &&
                     (i == n - 1 || e->nextSP == nullptr ||
                      NSprjDist3(NSprjEltEnd(e), NSprjEltStart(e->nextSP)) >= D);
    if (apr) {
      if ((mv->aprSP = NewRecs(kFan)) == nullptr) return -2;
      if ((mv->Si = NewRecs(1)) == nullptr) return -3;
      mv->napr = kFan;
      mv->iaprflg = 1;
    }
    if (ret) {
      if ((mv->retSP = NewRecs(kFan)) == nullptr) return -4;
      if ((mv->So = NewRecs(1)) == nullptr) return -5;
      mv->nret = kFan;
      mv->oaprflg = 1;
    }
    if (apr || ret) mv->artype = 2;
  }
  e = pthpntSP->eltPPtsSP;
  for (int i = 0; i < n && e != nullptr; ++i, e = e->nextSP) {
    NSprjfMvPath* mv = &mvSP[i];
    if (mv->iaprflg != 1 && mv->oaprflg != 1) continue;
    const bool fetched = e->numPnt > 0 && e->pntsSP == nullptr;
    if (fetched && NSplbIofPlGtA(e) < 0) return -12;
    int st = 0;
    if (mv->iaprflg == 1) st = MakeSide(1, appSP, e, lpitch, r1, calSP, mv);
    if (st == 0 && mv->oaprflg == 1) st = MakeSide(2, retSP, e, lpitch, r1, calSP, mv);
    if (st != 0) return st;
    if (fetched) {
      if (BmFreeArea(e->pntsSP) != 0) return -13;
      e->pntsSP = nullptr;
    }
  }
  return 0;
}

int NSprjIOMovSp(int mvtype, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                 const double* tolA, NSplbfEltPPts* out) {
  BDG_TRACE(BDG_ID_NSprjIOMovSp, "NSprjIOMovSp");
  const int n = eltSP->numPnt;
  const NSplbfPlyLPnt* src = eltSP->pntsSP;
  if (n < 1 || src == nullptr) return -3;
  const bool fwd = eltSP->pntdir == 1;
  const bool closed = eltSP->opnflg == 1;
  int stflg;
  if (mvtype == 1) {
    stflg = fwd == !closed ? 1 : 2;
  } else {
    stflg = closed ? (fwd ? 1 : 2) : (fwd ? 4 : 3);
  }
  // A path of one point has no track to ramp along: lift at that point.
  if (n < 2) stflg = fwd ? 4 : 3;
  auto alloc = [](std::int64_t count) {
    return static_cast<NSplbfPlyLPnt*>(
        BmCAllocAry(BDG_ID_NSprjIOMovSp, count, sizeof(NSplbfPlyLPnt)));
  };
  NSplbfPlyLPnt* p = nullptr;
  int m = 0;
  if (stflg >= 3) {
    p = alloc(2);
    if (p == nullptr) return -1;
    const double* q = src[stflg == 3 ? 0 : n - 1].cpntA;
    std::memcpy(p[0].cpntA, q, sizeof p[0].cpntA);
    std::memcpy(p[1].cpntA, q, sizeof p[1].cpntA);
    p[1].cpntA[2] += rdist;
    m = 2;
  } else {
    // Walk order: index k of the walk is stored point at(k).
    auto at = [&](int k) { return src[stflg == 1 ? k : n - 1 - k].cpntA; };
    double tdist = 0.0;
    int cut = -1;  // walk position of the cut segment's first point
    double X[3] = {};
    for (int k = 0; k + 1 < n; ++k) {
      const double seg = NSprjDist3(at(k), at(k + 1));
      if (tdist + seg > ldist) {
        const double f = 1.0 - (tdist + seg - ldist) / seg;
        for (int c = 0; c < 3; ++c) X[c] = at(k)[c] + f * (at(k + 1)[c] - at(k)[c]);
        cut = k;
        break;
      }
      tdist += seg;
    }
    double zl;
    if (cut >= 0) {
      m = cut + 2;
      tdist = ldist;
      zl = rdist;
    } else {
      m = n;
      zl = ldist > 0.0 ? rdist * tdist / ldist : rdist;
    }
    p = alloc(m);
    if (p == nullptr) return -1;
    for (int k = 0; k < m; ++k) {
      const double* q = (cut >= 0 && k == m - 1) ? X : at(k);
      std::memcpy(p[k].cpntA, q, sizeof p[k].cpntA);
    }
    double bdist = 0.0;
    double prev[3];
    std::memcpy(prev, p[0].cpntA, sizeof prev);
    for (int k = 1; k < m; ++k) {
      bdist += NSprjDist3(prev, p[k].cpntA);
      std::memcpy(prev, p[k].cpntA, sizeof prev);
      p[k].cpntA[2] += k == m - 1 ? zl : (tdist > 0.0 ? zl * bdist / tdist : 0.0);
    }
    if (cut >= 0 && m > 2 && NSprjDist3(p[m - 2].cpntA, p[m - 1].cpntA) < tolA[0]) --m;
  }
  if (mvtype == 1) {
    const int rs = NSprjMvRev(m, &p, BDG_ID_NSprjIOMovSp);
    if (rs != 0) {
      BmFreeArea(p);
      return rs == -1 ? -1 : -2;
    }
  }
  NSprjMvRec(mvtype, m, p, out);
  return 0;
}
