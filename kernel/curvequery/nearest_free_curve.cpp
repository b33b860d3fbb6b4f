// The nearest point on a general free curve (rational or not, any degree
// and multiplicities): a first segment from the break points or a start
// parameter, then every other segment whose control points can still come
// within the best distance so far.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kStackDeg = 10;
constexpr int kStackSgm = 10;

// Work storage of one search: on the stack for small curves, else from
// the work areas; freed by Release whatever the outcome.
struct DxStore {
  double coef_stack[(kStackDeg + 1) * 4];
  double cp_stack[(kStackDeg + 1) * 4];
  std::int32_t hist_stack[kStackSgm];
  double* coef = nullptr;
  double* cp = nullptr;
  std::int32_t* hist = nullptr;
  bool heap_deg = false;
  bool heap_sgm = false;
  YnpcWork work{nullptr, nullptr};
};

int Take(DxStore* s, const YCrvExp* e) {
  const int m = e->m, nsgm = e->nsgm;
  s->heap_deg = m > kStackDeg;
  s->heap_sgm = nsgm > kStackSgm;
  if (s->heap_deg) {
    s->coef = static_cast<double*>(
        WmAllcWk(WmSizAry(static_cast<std::int64_t>(m + 1) * 4, sizeof(double))));
    s->cp = static_cast<double*>(
        WmAllcWk(WmSizAry(static_cast<std::int64_t>(m + 1) * 4, sizeof(double))));
    if (s->coef == nullptr || s->cp == nullptr) return -10;
  } else {
    s->coef = s->coef_stack;
    s->cp = s->cp_stack;
  }
  if (s->heap_sgm) {
    s->hist = static_cast<std::int32_t*>(
        WmAllcWk(WmSizAry(nsgm, sizeof(std::int32_t))));
    if (s->hist == nullptr) return -10;
  } else {
    s->hist = s->hist_stack;
  }
  for (int i = 0; i < nsgm; ++i) s->hist[i] = 0;
  s->work.eval = s->coef;
  // The step evaluation of Bezier-segmented non-rational curves of degree
  // 4 to 30 goes through a one-entry coefficient cache.
  if (e->rat != YRAT && e->unimlt == m && m >= 4 && m <= 30) {
    if (yvfcD0(e->dim == 2 ? 2 : 3, m, 1, &s->work.pkt) != 0) {
      s->work.pkt = nullptr;
      return -10;
    }
  }
  return 0;
}

void Release(DxStore* s) {
  if (s->work.pkt != nullptr) yvfcD2(s->work.pkt);
  if (s->heap_deg) {
    if (s->coef != nullptr) WmFreeWk(s->coef);
    if (s->cp != nullptr) WmFreeWk(s->cp);
  }
  if (s->heap_sgm && s->hist != nullptr) WmFreeWk(s->hist);
}

// The curve's end points taken as the answer where they are nearer than
// it by more than 1e-10.  0, or -9 on a failed evaluation.
int EndsNearer(const YCrvExp* e, int dim, const double* point, double* eval, double* hpnt,
               double* ht_p, double* hdist_p, double* dvec) {
  const double* brk = e->bspl_ary_p->brk_p;
  for (int k = 0; k < 2; ++k) {
    const double t = k == 0 ? brk[0] : brk[e->nsgm];
    double val[3], dv[3], d = 0.0;
    if (yvfcDx(e, t, 0, k == 0 ? 1 : -1, val, eval) != 0) return -9;
    for (int i = 0; i < dim; ++i) dv[i] = point[i] - val[i];
    znpp00(dim, point, val, &d);
    if (d < *hdist_p - kYnpcKeepMargin) {
      for (int i = 0; i < 3; ++i) {
        hpnt[i] = i < e->dim ? val[i] : 0.0;
        dvec[i] = i < dim ? dv[i] : 0.0;
      }
      *ht_p = t;
      *hdist_p = d;
    }
  }
  return 0;
}

}  // namespace

int ynpcDx(int dim, const double* point, const YCrvExp* crv_exp_p, int it_flag, double it_in,
           int pon_flag, int exp_flag, const double* tol, double* hpnt, double* ht_p,
           double* hdist_p, double* dvec, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpcDx, "ynpcDx");
  const bool snap = bdg_trc.snapping();
  const YCrvExp* e = crv_exp_p;
  const double* brk = e->bspl_ary_p->brk_p;
  const int nsgm = e->nsgm;
  const double tolh = kYnpcOnCurve;
  if (snap) BdgSnpLin(exp_flag == 1 ? "exp_flag : 1 -->外挿しない" : "exp_flag : 0 -->外挿する");
  *hstat_p = 1;
  if (it_flag != 1 && exp_flag == 1 && YnpcSpanExact(e)) {
    // A global search of a non-rational curve: exact, span by span.
    double eval[(30 + 1) * 4];
    int term = 1;
    *hdist_p = 1e50;
    if (YnpcSpanTake(e, dim, point, brk[0], brk[nsgm], 1e300, eval, hpnt, ht_p, hdist_p, dvec,
                     &term) != 0 ||
        term != 0 || YnpcFootFlag(e, dim, *ht_p, dvec, *hdist_p, tol, eval, hstat_p) != 0) {
      BdgErrSts(-9);
      return -9;
    }
    return 0;
  }
  DxStore store;
  auto finish = [&](int status) {
    Release(&store);
    if (status != 0) BdgErrSts(status);
    return status;
  };
  if (Take(&store, e) != 0) return finish(-10);
  YnpcWork* work = &store.work;
  const double period = brk[nsgm] - brk[0];
  double it = it_in;
  int seg = 1, knot = 0;
  bool on_curve = false;
  if (it_flag == 1) {
    if (e->form == YPERIODIC) {
      const int st = zbpr00(brk[0], brk[nsgm], it_in, period, 0, kYnpcPrmEps, &it);
      if (st < 0 || st == 3) {
        BdgSnpLin("zbpr00 error status");
        return finish(-9);
      }
    } else {
      if (it < brk[0]) it = brk[0];
      if (it > brk[nsgm]) it = brk[nsgm];
    }
    if (zbbs90(e->m, nsgm, e->unimlt, brk, e->bspl_ary_p->mlt_p, it, -1, &seg, &knot) != 0) {
      BdgSnpLin("zbbs90 error status");
      return finish(-9);
    }
  } else {
    const int st = ynpcEx1(dim, point, e, tol, tolh, &seg, &knot, hpnt, ht_p, hdist_p, dvec,
                           work);
    if (st < 0) {
      BdgSnpLin("ynpcEx1 error status");
      return finish(-30);
    }
    on_curve = st == 1;
  }
  if (!on_curve) {
    const int r = ynpcEx2(dim, point, e, seg, knot, it_flag, it, 0, 0.0, 0.0, pon_flag, exp_flag,
                          store.hist, 0, 0.0, tol, tolh, hpnt, ht_p, hdist_p, dvec, work);
    if (r < 0) {
      BdgSnpLin("ynpcEx2 error status");
      return finish(-30);
    }
    bool done = r == 0 && (*hdist_p <= tolh || it_flag == 1);
    if (r >= 2) {
      if (snap) BdgSnpLin("初期セグメントで収束せず b[0] を仮解とする");
      *ht_p = brk[0];
      double val[3];
      if (yvfcDx(e, brk[0], 0, -1, val, work->eval) != 0) return finish(-9);
      for (int i = 0; i < e->dim; ++i) hpnt[i] = val[i];
      for (int i = 0; i < dim; ++i) dvec[i] = point[i] - val[i];
      znpp00(dim, point, val, hdist_p);
    }
    double bound = *hdist_p;
    store.hist[seg - 1] = 1;
    for (int u = 1; u <= nsgm && !done; ++u) {
      if (store.hist[u - 1] == 1) continue;
      int kn = 0, ncp = 0;
      if (zbbs95(e->m, nsgm, e->unimlt, e->bspl_ary_p->mlt_p, u, &kn) != 0) return finish(-9);
      if (yksgDx(e, u, kn, &ncp, store.cp) < 0) {
        BdgSnpLin("yksgDx error status");
        return finish(-9);
      }
      if (zkpb02(dim, point, ncp, store.cp, bound) == 1) {
        store.hist[u - 1] = 1;
        continue;
      }
      double p[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0, dv[3] = {0.0, 0.0, 0.0};
      const int rr = ynpcEx2(dim, point, e, u, kn, it_flag, it, 0, 0.0, 0.0, pon_flag, exp_flag,
                             store.hist, 1, bound, tol, tolh, p, &t, &d, dv, work);
      if (rr < 0) {
        BdgSnpLin("ynpcEx2 error status");
        return finish(-30);
      }
      bool take = false;
      if (rr == 0 && (d <= tolh || it_flag == 1)) {
        take = true;
        done = true;
      } else if ((rr == 0 || rr == 1) && d < *hdist_p) {
        take = true;
        bound = d;
      }
      if (take) {
        for (int i = 0; i < 3; ++i) {
          hpnt[i] = p[i];
          dvec[i] = dv[i];
        }
        *ht_p = t;
        *hdist_p = d;
      }
      store.hist[u - 1] = 1;
    }
    // A global search of walks from inside the segments may have settled
    // on a distance maximum or a farther local minimum: the curve's ends
    // and every turn of the distance found by sampling the near spans are
    // compared with it.
    if (it_flag != 1 && !done && *hdist_p > tolh) {
      if (EndsNearer(e, dim, point, work->eval, hpnt, ht_p, hdist_p, dvec) != 0) {
        return finish(-9);
      }
      int term = 1;
      const int nsamp = e->m > 3 ? 2 * e->m + 2 : 8;
      if (YnpcScanSpans(e, dim, point, brk[0], brk[nsgm], nsamp, work->eval, store.cp, hpnt,
                        ht_p, hdist_p, dvec, &term) != 0)
        return finish(-9);
    }
  }
  *hstat_p = 0;
  if (tol[0] < *hdist_p) {
    double val[6];
    if (yvfcDx(e, *ht_p, 1, -1, val, work->eval) != 0) return finish(-9);
    const double d1 = val[3] * val[3] + val[4] * val[4] + (dim == 3 ? val[5] * val[5] : 0.0);
    double d2 = 0.0;
    for (int i = 0; i < dim; ++i) d2 += val[3 + i] * dvec[i];
    if (d2 * d2 > tol[1] * tol[1] * (*hdist_p) * (*hdist_p) * d1) *hstat_p = 1;
  }
  if (it_flag == 1 && e->form == YPERIODIC) {
    double t = *ht_p;
    const int st = zbpr00(it - period / 2.0, it + period / 2.0, *ht_p, period, 0, kYnpcPrmEps, &t);
    if (st >= 0 && st <= 2) *ht_p = t;
  }
  return finish(0);
}
