// Adjacent edges: from where the ends of boundary A fall on boundary B, the
// stretch of B that A covers, its middle by arc length, the distance from
// that middle back to A and the merge kind of A.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

// Smallest segment distance from pnt to the polyline; *dist is written only
// when some segment gives one below 1.0e9. 0; -3.
int glbCAESub00(std::int32_t n, const NSplbfPlyLPnt* pts, const double* pnt, const double* edgtolA,
                double* dist) {
  double best = 1.0e9;
  if (glbOeSegDist(3, pnt, n, pts, edgtolA, &best) != 0) return -3;
  if (best < 1.0e9) *dist = best;
  return 0;
}

// Middle point by arc length and length of the stretch P1, points sidx + 1
// to sidx + cnt - 2 of the list (1 to n - 2 for cnt 0), P2. 0; -4.
int glbCAESub01(std::int32_t n, const NSplbfPlyLPnt* pts, const double* P1, const double* P2,
                std::int32_t sidx, std::int32_t cnt, double tol, double* out, double* mid) {
  if (n == 2 || cnt == 2) {
    out[1] = std::sqrt(zqDist2(3, P1, P2));
    return 0;
  }
  std::int32_t first = cnt == 0 ? 1 : sidx + 1;
  std::int32_t last = cnt == 0 ? n - 2 : sidx + cnt - 2;
  // The inner points stay within the list.
  if (first < 0) first = 0;
  if (last > n - 1) last = n - 1;
  auto at = [&](std::int32_t s) -> const double* {  // s-th corner of the stretch
    if (s == 0) return P1;
    if (s > last - first + 1) return P2;
    return pts[first + s - 1].cpntA;
  };
  const std::int32_t nseg = (last >= first ? last - first + 1 : 0) + 1;
  double L = 0.0;
  for (std::int32_t s = 0; s < nseg; ++s) L += std::sqrt(zqDist2(3, at(s), at(s + 1)));
  out[1] = L;
  double sum = 0.0;
  for (std::int32_t s = 0; s < nseg; ++s) {
    const double seg = std::sqrt(zqDist2(3, at(s), at(s + 1)));
    if (sum + seg > 0.5 * L) {
      const double rem = 0.5 * L - sum;
      if (BdgCallerSnaps()) {
        BdgSnpLinF("wkdst:%f", rem);
        BdgSnpLinF("slpnt:%10.5f %10.5f %10.5f", at(s)[0], at(s)[1], at(s)[2]);
        BdgSnpLinF("elpnt:%10.5f %10.5f %10.5f", at(s + 1)[0], at(s + 1)[1], at(s + 1)[2]);
      }
      double prm = 0.0;
      if (zlpa01(3, at(s), at(s + 1), at(s), rem, tol, mid, &prm) != 0) return -4;
      if (BdgCallerSnaps()) BdgSnpLinF("after MidPnt:%10.5f %10.5f %10.5f", mid[0], mid[1], mid[2]);
      return 0;
    }
    sum += seg;
  }
  // A stretch without length: its middle is its start.
  std::memcpy(mid, P1, 3 * sizeof(double));
  return 0;
}

enum class Stretch { kNone, kWhole, kBetween, kStartToX, kXToEnd };

}  // namespace

int NSglbChkAdjEg(NSglbfGSfBnd* A, std::int32_t nA, const NSplbfPlyLPnt* pA, NSglbfGSfBnd* B,
                  std::int32_t nB, const NSplbfPlyLPnt* pB, const double* Ps, const double* Pe,
                  double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                  std::int32_t odivS, std::int32_t odivE, std::int32_t onS, std::int32_t onE,
                  const double* edgtolA, double* out, std::int32_t* kind) {
  BDG_TRACE(74585, "NSglbChkAdjEg");
  (void)A;  // A is reached through its point list
  const bool snap = bdg_trc.snapping();
  double mid[3];
  std::memcpy(mid, B->mpnt, sizeof mid);
  out[0] = out[1] = 0.0;
  *kind = 0;
  if (snap) BdgSnpLinF("before MidPnt:%10.5f %10.5f %10.5f", mid[0], mid[1], mid[2]);
  auto fail = [](int st, const char* step) {
    return glbOeFail(st, "\n### %s ERROR(%d): in %s return sts=%d\n", "NSglbChkAdjEg", st, step, 0);
  };
  auto is = [&](int s, int e) { return onS == s && onE == e; };
  Stretch str = Stretch::kNone;
  bool lenRule = false;    // rules 3 to 7: a one-segment stretch has the length of Ps-Pe
  bool signedCnt = false;  // rules 10 and 11: start-to-X count without |.|
  const double* X = Pe;
  double prmX = prmE;
  std::int32_t k = 0;
  auto useS = [&]() {
    X = Ps;
    prmX = prmS;
  };
  if (is(1, 2) || is(2, 1)) {
    str = Stretch::kWhole;
    k = 4;
  } else if (is(3, 4) || is(4, 3)) {
    str = Stretch::kWhole;
    if (odivS == 0 && odivE == 0)
      k = 4;
    else if ((onS == 3 && odivS == 0) || (onS == 4 && odivE == 0))
      k = 1;
    else if ((onE == 3 && odivS == 0) || (onE == 4 && odivE == 0))
      k = 3;
    else
      k = 2;
  } else if (divS == 1 && divE == 1) {
    str = Stretch::kBetween;
    lenRule = true;
    k = 4;
  } else if (onS == 1 && divE == 1) {
    str = Stretch::kStartToX;
    lenRule = true;
    k = 4;
  } else if (onE == 1 && divS == 1) {
    str = Stretch::kStartToX;
    lenRule = true;
    useS();
    k = 4;
  } else if (onS == 2 && divE == 1) {
    str = Stretch::kXToEnd;
    lenRule = true;
    k = 4;
  } else if (onE == 2 && divS == 1) {
    str = Stretch::kXToEnd;
    lenRule = true;
    useS();
    k = 4;
  } else if (is(1, 4) || is(2, 3)) {
    str = Stretch::kWhole;
    k = 1;
    if (onS == 1 && odivS == 1)
      k = 5;
    else if (onS == 2 && odivE == 1)
      k = 6;
    if ((onE == 4 && odivE == 0) || (onE == 3 && odivS == 0)) k = 4;
  } else if (is(4, 1) || is(3, 2)) {
    str = Stretch::kWhole;
    k = 3;
    if (onE == 1 && odivS == 1)
      k = 7;
    else if (onE == 2 && odivE == 1)
      k = 8;
    if ((onS == 3 && odivS == 0) || (onS == 4 && odivE == 0)) k = 4;
  } else if ((onS == 3 && divE == 1) || (onE == 3 && divS == 1)) {
    const bool a = onS == 3 && divE == 1;
    if (!a) useS();
    str = odivS == 1 ? Stretch::kStartToX : Stretch::kXToEnd;
    signedCnt = true;
    if (a)
      k = (odivS == 1 && odivE == 1) ? 8 : 3;
    else
      k = (odivS == 1 && odivE == 1) ? 6 : 1;
  } else if ((onS == 4 && divE == 1) || (onE == 4 && divS == 1)) {
    const bool a = onS == 4 && divE == 1;
    if (!a) useS();
    str = odivE == 1 ? Stretch::kXToEnd : Stretch::kStartToX;
    signedCnt = true;
    if (a)
      k = (odivS == 1 && odivE == 1) ? 7 : 3;
    else
      k = (odivS == 1 && odivE == 1) ? 5 : 1;
  }
  if (str != Stretch::kNone) {
    // Indices into pB: a copy of B's valid section starts at its first point.
    const std::int32_t off = pB == B->pnts ? 0 : static_cast<std::int32_t>(std::floor(B->prm[0]));
    auto f = [](double v) { return static_cast<std::int32_t>(std::floor(v)); };
    const std::int32_t f1 = f(B->prm[0]);
    const double* P1 = nullptr;
    const double* P2 = nullptr;
    std::int32_t sidx = 0, c = 0;
    int st = 0;
    if (str == Stretch::kWhole) {
      st = glbCAESub01(nB, pB, B->spnt, B->epnt, 0, 0, edgtolA[1], out, mid);
    } else {
      if (str == Stretch::kBetween) {
        c = std::abs(f(prmS) - f(prmE)) + 2;
        const bool sFirst = f(prmS) <= f(prmE);
        P1 = sFirst ? Ps : Pe;
        P2 = sFirst ? Pe : Ps;
        sidx = sFirst ? f(prmS) : f(prmE);
      } else if (str == Stretch::kStartToX) {
        P1 = B->spnt;
        P2 = X;
        sidx = f1;
        c = signedCnt ? f(prmX) - f1 + 2 : std::abs(f(prmX) - f1) + 2;
      } else {
        P1 = X;
        P2 = B->epnt;
        sidx = f(prmX);
        c = std::abs(f(B->prm[1]) - f(prmX)) + (B->prm[1] == std::floor(B->prm[1]) ? 1 : 2);
      }
      if (c == 2) {
        zqVecMid(3, Ps, Pe, mid);
        if (lenRule) out[1] = std::sqrt(zqDist2(3, Ps, Pe));
      } else {
        st = glbCAESub01(nB, pB, P1, P2, sidx - off, c, edgtolA[1], out, mid);
      }
    }
    if (st != 0) return fail(-4, "zlpa01 midPnt");
    if (glbCAESub00(nA, pA, mid, edgtolA, &out[0]) != 0) return fail(-3, "znpl01 midPnt");
    *kind = k;
  }
  std::memcpy(B->shmpnt, mid, sizeof mid);
  return 0;
}
