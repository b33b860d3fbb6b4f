// The perpendicular foot from a point to a base curve reached by a Newton
// iteration from a start parameter, optionally inside a parameter range.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"

namespace {

// g' = (C - point).C'' + |C'|^2 of the unnormalised foot function at t.
int FootSlope(int dim, const YBcrv* b, const double* point, double t, double* gd) {
  double val[9];
  if (yvcv00(b, t, 2, val) < 0) return -9;
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += (val[i] - point[i]) * val[6 + i] + val[3 + i] * val[3 + i];
  *gd = s;
  return 0;
}

// Finishes the foot at *t by Newton steps on g(t) = (C(t) - point) . C'(t)
// while they shrink |g| and stay within lo..hi, until a step is at the
// rounding of t: the iteration above stops once the foot function is within
// tol[0], which leaves a foot up to tol[0] along the tangent. pnt receives
// the point of the finished foot. 0; -9.
int FinishFoot(int dim, const YBcrv* b, const double* point, double lo, double hi, double* t,
               double* pnt) {
  double val[9];
  if (yvcv00(b, *t, 2, val) < 0) return -9;
  auto gval = [&](const double* v, double* gd) {
    double g = 0.0, s = 0.0;
    for (int i = 0; i < dim; ++i) {
      g += (v[i] - point[i]) * v[3 + i];
      s += (v[i] - point[i]) * v[6 + i] + v[3 + i] * v[3 + i];
    }
    *gd = s;
    return g;
  };
  double gd = 0.0;
  double g = gval(val, &gd);
  for (int it = 0; it < 8 && g != 0.0 && gd != 0.0; ++it) {
    const double x = *t - g / gd;
    if (!(x >= lo && x <= hi)) break;
    double nv[9], nd = 0.0;
    if (yvcv00(b, x, 2, nv) < 0) return -9;
    const double ng = gval(nv, &nd);
    if (!(std::fabs(ng) < std::fabs(g))) break;
    const double step = std::fabs(x - *t);
    *t = x;
    for (int i = 0; i < 3; ++i) pnt[i] = nv[i];
    g = ng;
    gd = nd;
    if (step <= 4.0 * 2.2e-16 * std::fmax(1.0, std::fabs(x))) break;
  }
  return 0;
}

}  // namespace

int yhpcCx(int dim, const YBcrv* bcrv_p, const double* point, double t, const double*,
           double* f_p, double* cpnt, double* cder) {
  *f_p = 1.0e10;
  double val[6];
  if (yvcv00(bcrv_p, t, 1, val) < 0) return -9;
  for (int i = 0; i < 3; ++i) {
    cpnt[i] = val[i];
    cder[i] = val[3 + i];
  }
  double len2 = 0.0, g = 0.0;
  for (int i = 0; i < dim; ++i) {
    len2 += val[3 + i] * val[3 + i];
    g += (val[i] - point[i]) * val[3 + i];
  }
  const double len = std::sqrt(len2);
  if (len < 1e-14) return 1;
  *f_p = g / len;
  return 0;
}

int yhpcBd(int dim, const double* point, const YBcrv* bcrv_p, const double* tol, double para,
           int range_flag, const double* range, double* hpara, double* hpnt) {
  BDG_TRACE(61138, "yhpcBd");
  const bool snap = bdg_trc.snapping();
  auto fail = [](int status) {
    BdgErrSts(status);
    return status;
  };
  int result = 1;
  double lo = -1.0e30, hi = 1.0e30;
  if (range_flag != 0) {
    lo = std::fmin(range[0], range[1]);
    hi = std::fmax(range[0], range[1]);
  } else {
    double tbs = 0.0, tbe = 0.0;
    const int st = yibc01(bcrv_p, &tbs, &tbe);
    if (st < 0) return fail(-9);
    if (st == 0) {
      lo = tbs;
      hi = tbe;
    }
  }
  const double w = 10.0 * (hi - lo);
  zwitrNRWkN<1> wk;
  double work[zwitrNRWorkLen(1)];
  double x = para;
  if (zwitrNRIni(1, &x, 1.0e-10, 1.0e-10, 1.0e-10, &wk.hd, work) != 0) return fail(-9);
  double best = 1.0e30, xprev = 0.0, gprev = 0.0;
  bool have_prev = false;
  int found = 0, escape = 0, stall = 0, itr_seen = 0;
  bool tangent_lost = false;
  double f = 0.0, c[3], cd[3];
  // The pass cap keeps the loop finite whatever the solver does.
  for (int pass = 0; pass < 2000; ++pass) {
    int conv = 0;
    const int req = zwitrNRA2(&wk.hd, work, &conv);
    if (zwitrNRGetX(&wk.hd, work, &x) != 0) return fail(-9);
    const int itr = zwitrNRItr(&wk.hd);
    if (itr > itr_seen) {
      itr_seen = itr;
      const int cs = yhpcCx(dim, bcrv_p, point, x, tol, &f, c, cd);
      if (cs < 0) return fail(-9);
      if (cs == 1) {
        tangent_lost = true;
        break;
      }
      if (std::fabs(f) < 1.0e-18) {
        *hpara = x;
        for (int i = 0; i < 3; ++i) hpnt[i] = c[i];
        result = 0;
        break;
      }
      if ((x < lo && lo - x > w) || (x > hi && x - hi > w)) {
        if (++escape >= 3) break;
      } else {
        escape = 0;
      }
      double g = 0.0;
      for (int i = 0; i < dim; ++i) g += (c[i] - point[i]) * cd[i];
      if (have_prev && std::fabs(x - xprev) < 1e-8 && std::fabs(g - gprev) < 1e-8) {
        if (++stall >= 3) break;
      } else {
        stall = 0;
      }
      xprev = x;
      gprev = g;
      have_prev = true;
      if (found > 0 && !(std::fabs(f) < best)) break;
      if (std::fabs(f) <= tol[0]) {
        ++found;
        best = std::fabs(f);
        *hpara = x;
        for (int i = 0; i < 3; ++i) hpnt[i] = c[i];
        result = 0;
      }
      if (found > 20 || (found == 0 && itr > 20)) break;
    }
    if (req == kZwitrEvalF) {
      double val[6];
      if (yvcv00(bcrv_p, x, 1, val) < 0) return fail(-9);
      double g = 0.0;
      for (int i = 0; i < dim; ++i) g += (val[i] - point[i]) * val[3 + i];
      if (zwitrNRSetF(&g, &wk.hd, work) != 0) return fail(-9);
    } else if (req == kZwitrEvalJac) {
      double gd = 0.0;
      if (FootSlope(dim, bcrv_p, point, x, &gd) != 0) return -9;
      if (zwitrNRSetJ(&gd, &wk.hd, work) != 0) return fail(-9);
    } else {
      if (found > 0) {
        result = 0;
      } else {
        const int cs = yhpcCx(dim, bcrv_p, point, x, tol, &f, c, cd);
        if (cs < 0) return -9;
        if (cs == 0 && std::fabs(f) <= tol[0]) {
          *hpara = x;
          for (int i = 0; i < 3; ++i) hpnt[i] = c[i];
          result = 0;
        } else {
          result = 1;
        }
      }
      break;
    }
  }
  if (result == 1 && !tangent_lost) {
    double t = 0.0, dist = 0.0;
    int hstat = 0;
    const int st = ynpc11(dim, point, bcrv_p, para, tol, hpnt, &t, &dist, &hstat);
    if (st < 0) return fail(-9);
    *hpara = t;
    if (hstat == 0 && lo - 1e-8 < t && t < hi + 1e-8) {
      if (snap) BdgSnpLin("**リカバリで垂線が求まった**");
      result = 0;
    }
  }
  if (result == 0 && FinishFoot(dim, bcrv_p, point, lo, hi, hpara, hpnt) != 0) return fail(-9);
  if (snap) {
    BdgSnpVal("** num_itr **", "%d", itr_seen);
    BdgSnpVal("retcode", "%d", result);
  }
  return result;
}

int yhpc11(int dim, const double* point, const YBcrv* bcrv_p, double iprm, int range_flag,
           const double* range, const double* tol, double* hpnt, double* hprm_p, double* hdist_p,
           int* hio_p) {
  BDG_TRACE(61148, "yhpc11");
  auto fail = [](int status, const char* text) {
    if (text != nullptr) BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  if (dim != 2 && dim != 3) return fail(-1, " 次元が２または３でない　error");
  if (tol[0] < 0.0 || tol[1] < 0.0) return fail(-4, " 入力許容誤差が負　error");
  if (range_flag != 0 && range_flag != 1) return fail(-5, " 探索範囲の指定が正しくない  error");
  if (range_flag == 1 && !(range[1] > range[0]))
    return fail(-5, " 探索範囲の指定が正しくない  error");
  if (dim == 3 && bcrv_p->dim == 2) return fail(-40, " ３次元指定で２次元線が入力された　error");
  if (yibc00(bcrv_p) != 0)
    return fail(-50, " 入力された線形式は現在サポートされていない　error");
  if (bdg_trc.snapping()) WmSnpBcrv(bdg_trc.id(), "bcrv_p", bcrv_p);
  double period = 0.0;
  const int ps = yibc03(bcrv_p, &period);
  if (ps < 0) return fail(-30, nullptr);
  const bool periodic = ps == 0;
  double rng[2] = {0.0, 0.0};
  if (range_flag == 1) {
    rng[0] = range[0];
    rng[1] = range[1];
    if (periodic) {
      double g = 0.0;
      if (yibc05(bcrv_p, range[0], &g) != 0) return fail(-30, nullptr);
      rng[0] = g;
      rng[1] = range[1] + g - range[0];
    }
  }
  const int st = yhpcBd(dim, point, bcrv_p, tol, iprm, range_flag, rng, hprm_p, hpnt);
  if (st < 0) return fail(-30, nullptr);
  if (st > 0) {
    BdgSnpLin(" 基底線に対して垂線の足なし warning");
    return 1;
  }
  // The flag is cleared for every foot, so that it never carries the
  // caller's earlier value.
  *hio_p = 0;
  if (range_flag == 0) {
    if (!periodic) {
      const int out = yibc06(bcrv_p, *hprm_p);
      if (out == 1) {
        *hio_p = 1;
      } else if (out != 0) {
        return fail(-30, nullptr);
      }
    }
  } else if (!periodic) {
    if (*hprm_p < rng[0] || *hprm_p > rng[1]) return 1;
    const int out = yibc06(bcrv_p, *hprm_p);
    if (out < 0) return fail(-30, nullptr);
    if (out == 1) *hio_p = 1;
  } else {
    const int out = ywrngchkA0(bcrv_p, rng, period, *hprm_p);
    if (out < 0) return fail(-30, nullptr);
    if (out == 1) return 1;
  }
  if (znpp00(dim, point, hpnt, hdist_p) != 0) return fail(-30, nullptr);
  return 0;
}
