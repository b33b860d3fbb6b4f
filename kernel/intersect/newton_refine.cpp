// Newton refinement of a crossing pair of two curves: a supervisor over the
// kernel's reverse-communication solver on the stationary conditions of the
// squared distance, with stagnation and iteration caps, one restart from
// start parameters improved by a scan along both curves, and a nearest-point
// fallback; and the range check of crossing parameters.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

// Point and first two derivatives of a base curve at t; z cleared in the
// plane. 0; -9.
int Eval2(int dim, const YCrv* crv, double t, double* e) {
  if (yvcv00(crv->bcrv_p, t, 2, e) != 0) return -9;
  if (dim == 2) e[2] = e[5] = e[8] = 0.0;
  return 0;
}

const char* KindName(const YCrv* c) {
  switch (c->ltyp) {
    case YINFLIN:
    case YHINFLIN:
      return "無限";
    case YLSEG:
      return "線分";
    case YCIRCLE:
    case YCRCARC:
      return "円";
    case YELLIPSE:
    case YELPARC:
      return "楕円";
    default:
      return "曲線";
  }
}

// Distance between the points of the two base curves at (t1, t2). 0; -9.
int PairDist(int dim, const YCrv* crv1, const YCrv* crv2, double t1, double t2, double* d) {
  double p1[3], p2[3];
  if (yvcv00(crv1->bcrv_p, t1, 0, p1) != 0 || yvcv00(crv2->bcrv_p, t2, 0, p2) != 0) return -9;
  return znpp00(dim, p1, p2, d) == 0 ? 0 : -9;
}

// One sample of the improvement scan: the parameter s on curve a (clamped
// into its base range; *clamped tells whether it had to be) and the nearest
// point on curve b searched from sb. 0; -9.
int Sample(int dim, const YCrv* a, const YCrv* b, double s, double sb, const double* tol,
           double* s_out, double* other, double* dist, bool* clamped) {
  double sc = s;
  const int cst = ybcv02(a->bcrv_p, s, tol, &sc);
  if (cst < 0) return -9;
  *clamped = cst == 0 || cst == 2;
  double p[3], h[3];
  if (yvcv00(a->bcrv_p, sc, 0, p) != 0) return -9;
  int hst = 0;
  if (ynpc11(dim, p, b->bcrv_p, sb, tol, h, other, dist, &hst) < 0) return -9;
  *s_out = sc;
  return 0;
}

struct Hist {
  double u[12];
  double e[12];
  int n = 0;
  void Add(double uu, double ee) {
    if (n < 12) {
      u[n] = uu;
      e[n] = ee;
      ++n;
    }
  }
};

// Secant on the last two history entries along curve a (its parameter is
// component ia of the pair), improving best and ebest.
int Secant(int dim, const YCrv* a, const YCrv* b, int ia, double sb, const Hist& h,
           const double* tol, double* best, double* ebest) {
  if (h.n < 2) return 0;
  const double ua = h.u[h.n - 2], ea = h.e[h.n - 2];
  const double ub = h.u[h.n - 1], eb = h.e[h.n - 1];
  if (!(std::fabs(ea - eb) > 1.0e-8)) return 0;
  double step = -(ua - ub) * eb / (ea - eb);
  for (int k = 0; k < 5; ++k) {
    double s = 0.0, o = 0.0, d = 0.0;
    bool clamped = false;
    if (Sample(dim, a, b, ub + step, sb, tol, &s, &o, &d, &clamped) != 0) return -9;
    if (d < *ebest - 1.0e-8) {
      best[ia] = s;
      best[1 - ia] = o;
      *ebest = d;
    }
    if (clamped) break;
    step *= 0.5;
  }
  return 0;
}

// Improves the start pair x (in and out) by scans along both curves from
// x towards the call's start parameters (prm1, prm2) and away from them.
int yxccBp_01(int dim, YCrv* crv1, YCrv* crv2, double prm1, double prm2, double x[2],
              double tol[2]) {
  const double x0[2] = {x[0], x[1]};
  auto widen = [](double d) {
    if (d >= 0.0 && d < 0.01) return 0.01;
    if (d > -0.01 && d < 0.0) return -0.01;
    return d;
  };
  const double d1 = widen(prm1 - x0[0]);
  const double d2 = widen(prm2 - x0[1]);
  double e = 0.0;
  if (PairDist(dim, crv1, crv2, x0[0], x0[1], &e) != 0) return -9;
  double ef = e, eb = e;
  double xb[2] = {x0[0], x0[1]};

  Hist hist;
  for (int k = 1; k <= 9; ++k) {
    double s = 0.0, o = 0.0, d = 0.0;
    bool clamped = false;
    if (Sample(dim, crv1, crv2, x0[0] + k * d1 / 10.0, x0[1], tol, &s, &o, &d, &clamped) != 0)
      return -9;
    if (d < ef - 1.0e-8) {
      x[0] = s;
      x[1] = o;
      ef = d;
      hist.Add(s, d);
    }
    if (clamped) break;
  }
  if (Secant(dim, crv1, crv2, 0, x0[1], hist, tol, x, &ef) != 0) return -9;

  for (int k = 1; k <= 9; ++k) {
    double s = 0.0, o = 0.0, d = 0.0;
    bool clamped = false;
    if (Sample(dim, crv2, crv1, x0[1] + k * d2 / 10.0, x0[0], tol, &s, &o, &d, &clamped) != 0)
      return -9;
    if (d < ef - 1.0e-8) {
      x[1] = s;
      x[0] = o;
      ef = d;
    }
    if (clamped) break;
  }

  Hist away;
  const double eb0 = eb;
  for (int k = 1; k <= 9; ++k) {
    double s = 0.0, o = 0.0, d = 0.0;
    bool clamped = false;
    if (Sample(dim, crv1, crv2, x0[0] - k * d1, x0[1], tol, &s, &o, &d, &clamped) != 0)
      return -9;
    if (d < eb - 1.0e-8) {
      xb[0] = s;
      xb[1] = o;
      eb = d;
      away.Add(s, d);
    }
    if (clamped) break;
  }
  if (Secant(dim, crv1, crv2, 0, x0[1], away, tol, xb, &eb) != 0) return -9;

  if (eb < eb0) {
    if (eb < ef / 2.0) {
      x[0] = xb[0];
      x[1] = xb[1];
    } else if (eb < 2.0 * ef && std::fabs(xb[0] - x0[0]) < std::fabs(x[0] - x0[0]) &&
               std::fabs(xb[1] - x0[1]) < std::fabs(x[1] - x0[1])) {
      x[0] = xb[0];
      x[1] = xb[1];
    }
  }
  return 0;
}

// Nearest point of `to` from the point of `from` at t: 0 with the result
// when nearer than tol[0]; 1 not; -9, -10.
int NearFallback(int dim, const YCrv* from, const YCrv* to, double t, const double* tol,
                 double* p, double* q, double* tq, bool* hit) {
  *hit = false;
  if (yvcv00(from->bcrv_p, t, 0, p) != 0) return -9;
  double dist = 0.0;
  int pst = 0;
  YHead* head = nullptr;
  if (ynpc00(dim, p, to, tol, &dist, &pst, &head) < 0 || head == nullptr) return -9;
  if (head->common_p == nullptr || head->common_p->start_chain_p == nullptr) {
    WmFreeCn(head);
    return -9;
  }
  const auto* pc = static_cast<const YPcData*>(head->common_p->start_chain_p->data_p_p);
  for (int i = 0; i < 3; ++i) q[i] = pc->point[i];
  *tq = pc->t;
  if (WmFreeCn(head) != 0) return -10;
  *hit = dist < tol[0];
  return 0;
}

}  // namespace

int yxccCaX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double f[2]) {
  BDG_TRACE(61319, "yxccCaX");
  (void)dim;
  (void)crv1;
  (void)crv2;
  (void)x;
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = e1[i] - e2[i];
  f[0] = zqDot(3, d, e1 + 3);
  f[1] = -zqDot(3, d, e2 + 3);
  return 0;
}

int yxccCbX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double jac[4]) {
  BDG_TRACE(61320, "yxccCbX");
  (void)dim;
  (void)crv1;
  (void)crv2;
  (void)x;
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = e1[i] - e2[i];
  jac[0] = zqDot(3, d, e1 + 6) + zqDot(3, e1 + 3, e1 + 3);
  jac[1] = -zqDot(3, e1 + 3, e2 + 3);
  jac[2] = jac[1];
  jac[3] = -zqDot(3, d, e2 + 6) + zqDot(3, e2 + 3, e2 + 3);
  return 0;
}

int yxccCcX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double* dist2) {
  BDG_TRACE(61321, "yxccCcX");
  (void)crv1;
  (void)crv2;
  (void)x;
  double s = 0.0;
  for (int i = 0; i < dim && i < 3; ++i) s += (e1[i] - e2[i]) * (e1[i] - e2[i]);
  *dist2 = s;
  return 0;
}

int yxccBq(YCrv* crv1_p, YCrv* crv2_p, double xprm1_in, double xprm2_in, double* xprm1_out_p,
           double* xprm2_out_p) {
  BDG_TRACE(61315, "yxccBq");
  const int s1 = yicv04(crv1_p, xprm1_in, xprm1_out_p);
  if (s1 < 0) return yxccFail(-1);
  if (s1 == 1) return 1;
  const int s2 = yicv04(crv2_p, xprm2_in, xprm2_out_p);
  if (s2 < 0) return yxccFail(-1);
  return s2;
}

namespace {

// The point and derivatives of crv at t into e, unless e already holds
// them (*at, *have).  0, or -9 with the failure snapped.
int EvalOnce(int dim, YCrv* crv, double t, bool snap, const char* label, double* e, double* at,
             bool* have) {
  if (*have && t == *at) return 0;
  if (Eval2(dim, crv, t, e) != 0) {
    if (snap) {
      BdgSnpLin("yvcv00:retst");
      BdgSnpVal(label, "%E", t);
    }
    return -9;
  }
  *have = true;
  *at = t;
  return 0;
}

// After a failed first Newton step: the foot of x[0] on crv2, else of x[1]
// on crv1, taken when within tolerance.  1 taken, 0 none, or a failure
// status.
int FallbackPair(int dim, YCrv* crv1, YCrv* crv2, const double* x, double tol[2], double* xpnt1,
                 double* xprm1_p, double* xpnt2, double* xprm2_p) {
  double p[3], q[3], tq = 0.0;
  bool hit = false;
  int st = NearFallback(dim, crv1, crv2, x[0], tol, p, q, &tq, &hit);
  if (st < 0) return st;
  if (hit) {
    for (int i = 0; i < 3; ++i) {
      xpnt1[i] = p[i];
      xpnt2[i] = q[i];
    }
    *xprm1_p = x[0];
    *xprm2_p = tq;
    return 1;
  }
  st = NearFallback(dim, crv2, crv1, x[1], tol, p, q, &tq, &hit);
  if (st < 0) return st;
  if (!hit) return 0;
  for (int i = 0; i < 3; ++i) {
    xpnt1[i] = q[i];
    xpnt2[i] = p[i];
  }
  *xprm1_p = tq;
  *xprm2_p = x[1];
  return 1;
}

}  // namespace

// Tolerances of the Newton solver of yxccBp: on the parameters, on the
// residual and its third bound.
constexpr double kBpXTol = 1.0e-8;
constexpr double kBpFTol = 1.0e-10;
constexpr double kBpTol3 = 1.0e-14;

int yxccBp(int dim, YCrv* crv1, YCrv* crv2, double prm1, double prm2, double tol[2],
           double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p) {
  BDG_TRACE(61314, "yxccBp");
  const bool snap = bdg_trc.snapping();
  const double tol2 = tol[0] * tol[0];
  const double stagnation = 100.0 * tol2;
  double x[2] = {prm1, prm2};
  zwitrNRWkN<2> wk;
  double work[zwitrNRWorkLen(2)];
  if (zwitrNRIni(2, x, kBpXTol, kBpFTol, kBpTol3, &wk.hd, work) != 0) return yxccFail(-9);

  double e1[9], e2[9];
  double at1 = 0.0, at2 = 0.0;
  bool have1 = false, have2 = false;
  double d = 0.0, dprev = 1.0e30, dbest = 1.0e30;
  int nimp = 0, nassess = 0, nrestart = 0;
  int itr_now = -1, itr_prev = -1;
  int conv = 0;
  int status = 1;
  bool finish = false, fallback = false;
  // A hard cap on the passes keeps the loop finite whatever the solver does.
  for (int pass = 0; pass < 10000 && !finish && !fallback; ++pass) {
    itr_prev = itr_now;
    itr_now = zwitrNRItr(&wk.hd);
    const int req = zwitrNRA2(&wk.hd, work, &conv);
    const int gst = zwitrNRGetX(&wk.hd, work, x);
    if (gst != 0) {
      if (snap) BdgSnpVal("zwirtNRA3:retst", "%d", gst);
      return yxccFail(-9);
    }
    if (EvalOnce(dim, crv1, x[0], snap, "yvcv00:var[0]", e1, &at1, &have1) != 0 ||
        EvalOnce(dim, crv2, x[1], snap, "yvcv00:var[1]", e2, &at2, &have2) != 0) {
      return yxccFail(-9);
    }
    bool restart = false;
    if (itr_now > itr_prev) {
      ++nassess;
      dprev = d;
      yxccCcX(dim, crv1, crv2, x, e1, e2, &d);
      if (itr_now > 9 && conv == 1 && std::fabs(d - dprev) < 1.0e-4 && d > stagnation) {
        status = 1;
        break;
      }
      if (nimp > 0 && d >= dbest + 1.0e-4) {
        finish = true;
        break;
      }
      if (d < tol2) {
        if (nimp == 0) {
          nimp = 1;
        } else if (std::fabs(x[0] - *xprm1_p) <= 1.0e-16 && std::fabs(x[1] - *xprm2_p) <= 1.0e-16) {
          finish = true;
        } else {
          ++nimp;
        }
        dbest = d;
        *xprm1_p = x[0];
        *xprm2_p = x[1];
        if (finish || d <= 1.0e-16) {
          finish = true;
          break;
        }
      }
      if (nimp == 0 && itr_now > 30) {
        restart = true;
      } else if (nimp > 15) {
        finish = true;
        break;
      } else if (nassess > 50) {
        if (nimp > 0) {
          finish = true;
        } else {
          status = 1;
        }
        break;
      }
    }
    if (restart) {
      if (conv != 1 || nrestart != 0) {
        status = 1;
        break;
      }
      if (yxccBp_01(dim, crv1, crv2, prm1, prm2, x, tol) != 0) return yxccFail(-9);
      dbest = dprev = 1.0e30;
      nimp = nassess = 0;
      nrestart = 1;
      if (zwitrNRIni(2, x, kBpXTol, kBpFTol, kBpTol3, &wk.hd, work) != 0) return yxccFail(-9);
      continue;
    }
    if (req == kZwitrEvalF) {
      double f[2];
      yxccCaX(dim, crv1, crv2, x, e1, e2, f);
      if (zwitrNRSetF(f, &wk.hd, work) != 0) return yxccFail(-9);
    } else if (req == kZwitrEvalJac) {
      double jac[4];
      yxccCbX(dim, crv1, crv2, x, e1, e2, jac);
      if (zwitrNRSetJ(jac, &wk.hd, work) != 0) return yxccFail(-9);
    } else if (req == kZwitrFailed) {
      if (nimp > 0) {
        finish = true;
        break;
      }
      dprev = d;
      yxccCcX(dim, crv1, crv2, x, e1, e2, &d);
      if (d < tol2) {
        *xprm1_p = x[0];
        *xprm2_p = x[1];
        finish = true;
        break;
      }
      if (itr_now != 1) {
        status = 1;
        break;
      }
      fallback = true;
    }
  }

  if (finish) {
    status = 0;
    if (yvcv00(crv1->bcrv_p, *xprm1_p, 0, xpnt1) != 0 ||
        yvcv00(crv2->bcrv_p, *xprm2_p, 0, xpnt2) != 0) {
      return yxccFail(-9);
    }
  } else if (fallback) {
    const int st = FallbackPair(dim, crv1, crv2, x, tol, xpnt1, xprm1_p, xpnt2, xprm2_p);
    if (st < 0) return yxccFail(st);
    if (st == 1) status = 0;
  }
  if (snap) {
    BdgSnpVal(status == 0 ? "<Bp>交点あり 収束 num_itr=" : "<Bp>交点なし 収束 num_itr=", "%3d  ",
              zwitrNRItr(&wk.hd) + 30 * nrestart);
    char label[96];
    std::snprintf(label, sizeof label, "<Bp>%s×%s 改善 kaizen_f=", KindName(crv1),
                  KindName(crv2));
    BdgSnpVal(label, "%3d", nimp);
  }
  return status;
}
