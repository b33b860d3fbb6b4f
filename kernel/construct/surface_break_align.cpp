// Break alignment of a trimmed free surface to the parameter area of its
// loops: the area is rebuilt from the loops and breaks are inserted at its
// four sides (or just outside them), so the patches that cover the area
// can be boxed alone.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"

int ymfsM00(const YSrf* srf_p, const double* tol, YSrf** srfo_p) {
  BDG_TRACE(66712, "ymfsM00");
  const bool snap = bdg_trc.snapping();
  *srfo_p = nullptr;
  YSrf* cur = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (cur != nullptr) WmFreeSfC(cur);
    BdgErrSts(status);
    return status;
  };
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr || srf_p->bsrf_p->styp != YBFSRF)
    return fail(-2, "not a free surface");
  if (!(tol[0] > 0.0)) return fail(-3, "tol error");
  if (srf_p->pareaf != YNCONS) return fail(-2, "pareaf error");

  cur = WmPCpySfC(nullptr, srf_p);
  if (cur == nullptr) return fail(-10, "WmPCpySfC error");
  if (cur->parea_p != nullptr && WmFreePa(cur->parea_p) != 0) return fail(-10, "WmFreePa error");
  if (ygpa01(cur, 0) < 0) return fail(-30, "ygpa01 error");
  YParea* pa = cur->parea_p;
  if (pa == nullptr) return fail(-30, "ygpa01 error");
  if (srf_p->parea_p != nullptr) {
    if (std::fabs(pa->eu - pa->su) < 1.0e-6) {
      pa->su = srf_p->parea_p->su;
      pa->eu = srf_p->parea_p->eu;
    }
    if (std::fabs(pa->ev - pa->sv) < 1.0e-6) {
      pa->sv = srf_p->parea_p->sv;
      pa->ev = srf_p->parea_p->ev;
    }
  }

  int status = 1;
  // Inserts a break at s of direction dir into cur; a result with a break
  // becomes cur. 0 or the failure -30; *made tells whether one was made.
  auto insert = [&](int dir, double s, bool* made) {
    YSrf* out = nullptr;
    int incre = 0, incpos = -1;
    *made = false;
    if (ymfsMb(cur, dir, s, tol, &out, &incre, &incpos) < 0) return -30;
    if (incre == 1) {
      WmFreeSfC(cur);
      cur = out;
      status = 0;
      *made = true;
    } else {
      WmFreeSfC(out);
    }
    return 0;
  };
  for (int side = 0; side < 4; ++side) {
    const int dir = side < 2 ? 0 : 1;
    const bool lower = side % 2 == 0;
    const YParea* ca = cur->parea_p;
    const double s = side == 0 ? ca->su : side == 1 ? ca->eu : side == 2 ? ca->sv : ca->ev;
    bool made = false;
    if (insert(dir, s, &made) != 0) return fail(-30, "ymfsMb error");
    if (made) continue;
    const YSrfExp* x = cur->bsrf_p->srf_exp_p;
    const int nsgm = dir == 0 ? x->nsgmu : x->nsgmv;
    const double* brk = dir == 0 ? x->srf_bspl_ary_p->brku_p : x->srf_bspl_ary_p->brkv_p;
    int near = -1;
    double best = 1.0e50;
    for (int i = 0; i <= nsgm; ++i) {
      const double d = std::fabs(s - brk[i]);
      if (d < best) {
        best = d;
        near = i;
      }
    }
    if (near < 0) return fail(-9, "no nearest break");
    const bool retry = lower ? (brk[near] > s && near > 0) : (brk[near] < s && near < nsgm);
    if (!retry) continue;
    double du = 0.0, dv = 0.0;
    if (ybsf01(cur, tol, &du, &dv) < 0) return fail(-30, "ybsf01 error");
    const double step = 5.0 * (dir == 0 ? du : dv);
    const double s2 = lower ? s - step : s + step;
    if (lower ? s2 < brk[near - 1] : s2 > brk[near + 1]) continue;
    if (insert(dir, s2, &made) != 0) return fail(-30, "ymfsMb error");
  }
  *srfo_p = cur;
  if (snap) BdgSnpVal("ymfsM00:status=", "%d", status);
  return status;
}
