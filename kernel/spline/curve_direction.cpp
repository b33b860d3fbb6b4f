// Turning the direction of a curve in place: reversing its range over the
// same base curve, and making a reversed range run forward by reversing the
// base curve itself (the curve keeps its points and its direction).
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/spline/yspline.h"

namespace {

void Swap(double* a, double* b) {
  const double t = *a;
  *a = *b;
  *b = t;
}

// A free curve's base reversed as t -> b0 + bn - t. The new breaks,
// multiplicities and knots are made in a work area first, so that a failed
// knot rebuild leaves the curve as it was.
int ReverseFree(bool snap, YCrv* crv_p) {
  YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  YBsplAry* a = e->bspl_ary_p;
  const int n = e->nsgm;
  const int m = e->m;
  const int ncp = e->ncp;
  const int nknot = m + ncp + 1;
  if (n < 1 || m < 1 || ncp < 1) return BdgFailSts(snap, "yworicvJ4: crv_p error", -30);
  const long long bytes = 8LL * (n + 1) + 8LL * nknot + 4LL * (n + 1);
  if (bytes > INT32_MAX) return BdgFailSts(snap, "yworicvJ4: WmAllcWk error", -30);
  void* wk = WmAllcWk(WmSizAry(bytes, 1));
  if (wk == nullptr) return BdgFailSts(snap, "yworicvJ4: WmAllcWk error", -30);
  double* brk = static_cast<double*>(wk);
  double* knot = brk + (n + 1);
  auto* mlt = reinterpret_cast<std::int32_t*>(knot + nknot);

  const double* old = a->brk_p;
  const double b0 = old[0];
  const double bn = old[n];
  for (int i = 1; i < n; ++i) brk[i] = b0 + bn - old[n - i];
  brk[0] = b0;
  brk[n] = bn;
  int st;
  const char* what;
  if (e->unimlt != 0) {
    what = "yworicvJ4: zcfca0 error";
    st = zcfca0(brk, n, m, e->unimlt, e->form == YPERIODIC ? 1 : 0, nknot, knot);
  } else {
    // Per-break multiplicities turn with the breaks.
    what = "yworicvJ4: zbbs91 error";
    for (int i = 0; i <= n; ++i) mlt[i] = a->mlt_p[n - i];
    int made = 0;
    st = zbbs91(m, n, e->form, 0, brk, mlt, nknot, knot, &made);
    if (st == 0 && made != nknot) st = -1;
  }
  if (st != 0) {
    WmFreeWk(wk);
    return BdgFailSts(snap, what, -30);
  }

  std::memcpy(a->brk_p, brk, sizeof(double) * static_cast<std::size_t>(n + 1));
  std::memcpy(a->knot_p, knot, sizeof(double) * static_cast<std::size_t>(nknot));
  if (e->unimlt == 0) {
    std::memcpy(a->mlt_p, mlt, sizeof(std::int32_t) * static_cast<std::size_t>(n + 1));
  }
  WmFreeWk(wk);
  double* cp = a->bspl_cp_p;
  if (e->rat == YRAT) {
    for (int i = 0, j = ncp - 1; i < j; ++i, --j) {
      for (int k = 0; k < 4; ++k) Swap(cp + 4 * i + k, cp + 4 * j + k);
    }
  } else {
    zwrvsTBJ1(cp, ncp, cp);
  }

  YaPrmRange* r = crv_p->prm_range_p;
  const double c = b0 + bn;
  switch (r->range_flag) {
    case YRALL:
      r->range_flag = YALL;
      break;
    case YBND:
      r->ts = c - r->ts;
      r->te = c - r->te;
      break;
    case YRUBND:
      r->ts = c - r->ts;
      r->range_flag = YLBND;
      break;
    case YRLBND:
      r->te = c - r->te;
      r->range_flag = YUBND;
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

int yworicvJ3(YCrv* crv_p) {
  BDG_TRACE(63334, "yworicvJ3");
  // A flag outside the table is left as it is.
  yrcv05(crv_p);
  if (bdg_trc.snapping()) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  return 0;
}

int yworicvJ4(YCrv* crv_p) {
  BDG_TRACE(63330, "yworicvJ4");
  const bool snap = bdg_trc.snapping();
  if (snap) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  const int dir = yicv01(crv_p);
  if (dir < 0 || crv_p->bcrv_p == nullptr) return BdgFailSts(snap, "yworicvJ4: yicv01 error", -30);
  if (dir == 0) {
    if (snap) BdgSnpVal("status", "%d", 0);
    return 0;
  }
  YBcrv* b = crv_p->bcrv_p;
  YaPrmRange* r = crv_p->prm_range_p;
  switch (b->ctyp) {
    case YBLINE: {
      auto* atr = static_cast<YLinAtr*>(b->attribute_u);
      for (double& v : atr->drc_vec) v = -v;
      switch (r->range_flag) {
        case YRALL:
          r->range_flag = YALL;
          break;
        case YBND:
          r->ts = -r->ts;
          r->te = -r->te;
          break;
        case YRUBND:
          r->ts = -r->ts;
          r->range_flag = YLBND;
          break;
        default:  // YRLBND
          r->te = -r->te;
          r->range_flag = YUBND;
          break;
      }
      break;
    }
    case YBCIRCLE:
    case YBELLIPS: {
      // Only the whole turn and an arc have a direction of their own.
      if (r->range_flag != YRALL && r->range_flag != YBND) {
        return BdgFailSts(snap, "yworicvJ4: range_flag error", -30);
      }
      double* base_y = b->ctyp == YBCIRCLE ? static_cast<YCirAtr*>(b->attribute_u)->base_y
                                           : static_cast<YElpAtr*>(b->attribute_u)->base_y;
      for (int k = 0; k < 3; ++k) base_y[k] = -base_y[k];
      if (r->range_flag == YRALL) {
        r->range_flag = YALL;
      } else {
        r->ts = -r->ts;
        r->te = -r->te;
      }
      break;
    }
    case YBFCRV: {
      if (b->crv_exp_p == nullptr || b->crv_exp_p->bspl_ary_p == nullptr) {
        return BdgFailSts(snap, "yworicvJ4: crv_p error", -30);
      }
      const int st = ReverseFree(snap, crv_p);
      if (st != 0) return st;
      break;
    }
    default:
      return BdgFailSts(snap, "yworicvJ4: ctyp error", -30);
  }
  if (snap) {
    BdgSnpVal("status", "%d", 0);
    WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  }
  return 0;
}
