// Approximation of a curve by a point sequence within a distance
// tolerance: the entry, its argument check, the parametric tolerance of a
// curve, and the drivers for lines, for circles and ellipses and for free
// curves.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/approx_internal.h"
#include "kernel/construct/yapprox.h"
#include "kernel/spline/yspline.h"

namespace {


// Reports status (with msg on the snap output when snapping).
// A work area of count items of size bytes; null when it cannot be had or
// its size does not fit the memory manager's sizes.
void* NewArray(int count, std::size_t size) {
  const std::size_t bytes = static_cast<std::size_t>(count) * size;
  if (count < 1 || bytes > 0x7fffffffu) return nullptr;
  return WmAllcWk(WmSizAry(bytes, 1));
}

// Coordinates nearer to 0 than 1e-16 become exactly 0.0.
void ZeroTiny(int n, double* pnt) {
  for (int i = 0; i < 3 * n; ++i) {
    if (std::fabs(pnt[i]) < 1e-16) pnt[i] = 0.0;
  }
}

// The stretch tA..tB of a line, circle or ellipse for rngflg.
void ConicStretch(const YCrv* crv, int rngflg, double ts, double te, double* ta, double* tb) {
  const YaPrmRange* r = crv->prm_range_p;
  const bool conic = crv->bcrv_p->ctyp != YBLINE;
  if (rngflg == 3) {
    *ta = ts;
    *tb = te;
  } else if (conic && r->range_flag == YALL) {
    *ta = rngflg == 1 ? 0.0 : 2.0 * kZPi;
    *tb = rngflg == 1 ? 2.0 * kZPi : 0.0;
  } else if (conic && r->range_flag == YRALL) {
    *ta = rngflg == 1 ? 2.0 * kZPi : 0.0;
    *tb = rngflg == 1 ? 0.0 : 2.0 * kZPi;
  } else {
    *ta = rngflg == 1 ? r->ts : r->te;
    *tb = rngflg == 1 ? r->te : r->ts;
  }
}

// n + 1 points at equal parameter steps from ta to tb into two new arrays.
// 0; -10 no memory; an evaluation's status (arrays freed, outputs null).
int EqualSteps(const YCrv* crv, double ta, double tb, int n, double** pnt_p, double** prm_p,
               const char* alloc_msg, const char* eval_msg, bool snap) {
  const int num = n + 1;
  auto* prm = static_cast<double*>(NewArray(num, sizeof(double)));
  auto* pnt = prm == nullptr ? nullptr : static_cast<double*>(NewArray(num, 3 * sizeof(double)));
  if (pnt == nullptr) {
    if (prm != nullptr) WmFreeWk(prm);
    if (snap) BdgSnpLin(alloc_msg);
    return -10;
  }
  for (int i = 0; i < num; ++i) {
    prm[i] = i == n ? tb : ta + i * (tb - ta) / n;
    const int st = yvcv00(crv->bcrv_p, prm[i], 0, pnt + 3 * i);
    if (st < 0) {
      WmFreeWk(pnt);
      WmFreeWk(prm);
      if (snap) BdgSnpLin(eval_msg);
      return st;
    }
  }
  ZeroTiny(num, pnt);
  *pnt_p = pnt;
  *prm_p = prm;
  return 0;
}

}  // namespace

int ykiaI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt) {
  BDG_TRACE(62314, "ykiaI0");
  const bool snap = bdg_trc.snapping();
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->prm_range_p == nullptr) {
    return BdgFailSts(snap, "ykiaI0 - crv error", -1);
  }
  if (rngflg < 1 || rngflg > 3) return BdgFailSts(snap, "ykiaI0 - rngflg error", -2);
  if (rngflg == 3) {
    const int code = ywrngcvJ1(crv, ts, te);
    const int a = (code / 10) % 10;
    const int b = code % 10;
    const YBcrv* bc = crv->bcrv_p;
    const bool periodic = crv->ltyp == YFREE && bc->crv_exp_p != nullptr &&
                          bc->crv_exp_p->form == YPERIODIC;
    const bool bad = code < 0 || (periodic ? (a == 1 || b == 1) : (a != 0 || b != 0));
    if (bad) return BdgFailSts(snap, "ykiaI0 - ts or te error", -3);
  }
  if (dstflg != 0 && dstflg != 1) return BdgFailSts(snap, "ykiaI0 - dstflg error ", -4);
  if (!(tol[0] > 0.0)) return BdgFailSts(snap, "ykiaI0 - tol error", -7);
  if (dstflg == 1 && !(tol[0] < maxdst)) return BdgFailSts(snap, "ykiaI0 - maxdst error ", -5);
  if (pntflg != 0 && pntflg != 1) return BdgFailSts(snap, "ykiaI0 - pntflg error ", -6);
  if (maxpnt <= 1) return BdgFailSts(snap, "ykiaI0 - maxpnt error", -8);
  return 0;
}

int ywcptcvG0(const YCrv* crv, const double* tol, double* tolp) {
  BDG_TRACE(62155, "ywcptcvG0");
  const bool snap = bdg_trc.snapping();
  const YBcrv* b = crv == nullptr ? nullptr : crv->bcrv_p;
  if (b == nullptr) return BdgFailSts(snap, "CRV error", -50);
  switch (b->ctyp) {
    case YBLINE:
      *tolp = tol[0];
      return 0;
    case YBCIRCLE: {
      const double r = static_cast<const YCirAtr*>(b->attribute_u)->radius;
      if (!(r > 0.0)) return BdgFailSts(snap, "CIRCLE:radius <= 0", -1);
      *tolp = tol[0] / r;
      return 0;
    }
    case YBELLIPS: {
      const auto* a = static_cast<const YElpAtr*>(b->attribute_u);
      const double r = a->lradius > a->sradius ? a->lradius : a->sradius;
      if (!(r > 0.0)) return BdgFailSts(snap, "ELLIPSE:radius <= 0", -1);
      *tolp = tol[0] / r;
      return 0;
    }
    case YBFCRV: {
      const YCrvExp* e = b->crv_exp_p;
      if (e == nullptr || ykfcH0(e) != 0) return BdgFailSts(snap, "YCrvExp  error", -50);
      if (zwcptfcG0(e->m, e->nsgm, e->bspl_ary_p->brk_p, e->bspl_ary_p->bspl_cp_p, tol[0],
                    tolp) < 0) {
        return BdgFailSts(snap, "zwcptfcG0  error", -1);
      }
      return 0;
    }
    default:
      return BdgFailSts(snap, "CRV error", -50);
  }
}

int yacp02(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p) {
  BDG_TRACE(60339, "yacp02");
  const bool snap = bdg_trc.snapping();
  *pnt_p = nullptr;
  *prm_p = nullptr;
  if (snap) {
    BdgSnpVal("rngflg", "%d", rngflg);
    BdgSnpVal("ts", "%E", ts);
    BdgSnpVal("te", "%E", te);
    BdgSnpVal("dstflg", "%d", dstflg);
    BdgSnpVal("maxdst", "%E", maxdst);
    BdgSnpVal("pntflg", "%d", pntflg);
    Bdgsnp("tol", "E", tol, 2, 2);
    BdgSnpVal("maxpnt", "%d", maxpnt);
  }
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->prm_range_p == nullptr) {
    return BdgFailSts(snap, "yacp02 - crv error", -1);
  }
  if (rngflg == 3) {
    // Ends within the parametric tolerance of the range are pulled onto it.
    double* ends[2] = {&ts, &te};
    for (double* t : ends) {
      double fit = *t;
      const int st = ybcv03(crv, *t, tol, &fit);
      if (st < 0) return BdgFailSts(snap, "yacp02 - ybcv03 error(1)", st);
      if (st == 2) return BdgFailSts(snap, nullptr, -3);
      if (st == 0) *t = fit;
    }
  }
  int st;
  const char* msg;
  switch (crv->bcrv_p->ctyp) {
    case YBLINE:
      st = yacpI0(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt, dim_p, num_p, pnt_p,
                  prm_p);
      msg = "yacp02 - yacpI0 error";
      break;
    case YBCIRCLE:
    case YBELLIPS:
      st = yacpI1(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt, dim_p, num_p, pnt_p,
                  prm_p);
      msg = "yacp02 - yacpI1 error";
      break;
    case YBFCRV:
      st = yacpI2(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt, dim_p, num_p, pnt_p,
                  prm_p);
      msg = "yacp02 - yacpI2 error";
      break;
    default:
      return BdgFailSts(snap, "yacp02 - not suprt crv", -50);
  }
  if (st < 0) return BdgFailSts(snap, msg, st);
  if (snap) {
    BdgSnpVal("num", "%d", *num_p);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}

int yacpI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p) {
  BDG_TRACE(62311, "yacpI0");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  *pnt_p = nullptr;
  *prm_p = nullptr;
  const int ck = ykiaI0(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt);
  if (ck != 0) return BdgFailSts(snap, "yacpI0 - argument error", ck);
  const YBcrv* b = crv->bcrv_p;
  if (b->ctyp != YBLINE || b->attribute_u == nullptr) {
    return BdgFailSts(snap, "yacpI0 - CRV data error", -1);
  }
  if (rngflg != 3 && (crv->ltyp == YINFLIN || crv->ltyp == YHINFLIN)) return 4;
  *dim_p = b->dim;
  double ta, tb;
  ConicStretch(crv, rngflg, ts, te, &ta, &tb);
  // The span as a length: the parameter runs along the direction vector,
  // which need not be a unit vector.
  const double* d = static_cast<const YLinAtr*>(b->attribute_u)->drc_vec;
  const double speed = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double len = std::fabs(tb - ta) * speed;
  int status = 0;
  double n = 1.0;
  if (len > tol[0] && dstflg == 1) {
    n = std::trunc(len / maxdst) + 1.0;
    if (len / n < tol[0]) n -= 1.0;
  }
  if (n + 1.0 > maxpnt) {
    n = maxpnt - 1;
    status = 3;
  }
  *num_p = static_cast<int>(n) + 1;
  const int st = EqualSteps(crv, ta, tb, static_cast<int>(n), pnt_p, prm_p,
                            "yacpI0 - WmAllcWk memory alloc error", "yacpI0 - yvcv00 error", snap);
  if (st < 0) return BdgFailSts(snap, nullptr, st);
  return status;
}

int yacpI1(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p) {
  BDG_TRACE(62312, "yacpI1");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  *pnt_p = nullptr;
  *prm_p = nullptr;
  const int ck = ykiaI0(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt);
  if (ck != 0) return BdgFailSts(snap, "yacpI1 - argument error", ck);
  const YBcrv* b = crv->bcrv_p;
  if ((b->ctyp != YBCIRCLE && b->ctyp != YBELLIPS) || b->attribute_u == nullptr) {
    return BdgFailSts(snap, "yacpI1 - CRV data error", -1);
  }
  double tolp;
  const int pt = ywcptcvG0(crv, tol, &tolp);
  if (pt != 0) return BdgFailSts(snap, "yacpI1 - ywcptcvG0 error", pt);
  *dim_p = b->dim;
  // The step rule holds for an ellipse with its larger radius (lradius,
  // unless the radii were given the other way round).
  double r;
  if (b->ctyp == YBCIRCLE) {
    r = static_cast<const YCirAtr*>(b->attribute_u)->radius;
  } else {
    const auto* ea = static_cast<const YElpAtr*>(b->attribute_u);
    r = ea->lradius > ea->sradius ? ea->lradius : ea->sradius;
  }
  double ta, tb;
  ConicStretch(crv, rngflg, ts, te, &ta, &tb);
  const double span = std::fabs(tb - ta);

  // Step of the chord-height rule; capped at a half or a quarter turn.
  double theta;
  bool capped = false;
  if (pntflg == 1 && r * 0.2928932188134524 < tol[0]) {
    theta = kZPi / 2.0;
    capped = true;
  } else if (pntflg == 0 && tol[0] > r) {
    theta = kZPi;
    capped = true;
  } else {
    theta = 2.0 * std::acos(1.0 - tol[0] / r);
  }
  int status = 0;
  double n = std::trunc(span / theta) + 1.0;
  if (!(n >= 1.0)) n = 1.0;  // a step of 0 over a span of 0
  const double n_height = n;
  if (n + 1.0 > maxpnt) {
    n = maxpnt - 1;
    status = 2;
  }
  if (dstflg == 1 && 2.0 * r > maxdst) {
    // The chord limit takes over the count.
    const double phi = 2.0 * std::asin(maxdst / (2.0 * r));
    const double theta2 = theta < phi ? theta : phi;
    n = std::trunc(span / theta2);
    if (span / theta2 != 0.0) n += 1.0;
    if (n >= 1.0) {
      const double step = span / n;
      if (!capped && 2.0 * r * std::sin(step / 2.0) < tol[0]) n -= 1.0;
    }
    // A stretch of span 0 (or one whose chord is below the tolerance)
    // still has its two end points.
    if (!(n >= 1.0)) n = 1.0;
    if (n + 1.0 > maxpnt) {
      n = maxpnt - 1;
      // Fewer segments than the chord-height rule needs leave the
      // tolerance unmet; otherwise only chords longer than maxdst remain.
      status = n < n_height ? 2 : 3;
    }
  }
  *num_p = static_cast<int>(n) + 1;
  const int st = EqualSteps(crv, ta, tb, static_cast<int>(n), pnt_p, prm_p,
                            "yacpI1 - WmAllcWk memory alloc error", "yacpI1 - yvcv00 error", snap);
  if (st < 0) return BdgFailSts(snap, nullptr, st);
  return status;
}

int yacpI2(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p) {
  BDG_TRACE(62313, "yacpI2");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  *pnt_p = nullptr;
  *prm_p = nullptr;
  const int ck = ykiaI0(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, maxpnt);
  if (ck != 0) return BdgFailSts(snap, "yacpI2 - argument error", ck);
  if (crv->ltyp != YFREE || crv->bcrv_p->crv_exp_p == nullptr) {
    return BdgFailSts(snap, "yacpI2 - crv type error", -1);
  }
  const YBcrv* b = crv->bcrv_p;
  *dim_p = b->dim;
  double ptol;
  int st = ybcv01(crv, tol, &ptol);
  if (st != 0) return BdgFailSts(snap, "ybcv01 error", st);

  if (pntflg == 0) {
    // A stretch that begins and ends at one point has nothing to follow.
    double t[2] = {ts, te};
    if (rngflg != 3) {
      int ends;
      st = yvtp01(crv, t, &ends);
      if (st < 0) return BdgFailSts(snap, "yacpI2 - yvtp01 error", st);
    }
    double p0[3], p1[3];
    st = yvcv00(b, t[0], 0, p0);
    if (st >= 0) st = yvcv00(b, t[1], 0, p1);
    if (st < 0) return BdgFailSts(snap, "ybcv01 - yvcv00 error", st);
    st = zwcchpcG0(t[0], p0, t[1], p1, ptol, tol[0]);
    if (st == 0) return 5;
    if (st != 1) return BdgFailSts(snap, "ybcv01 - zwcchpcG0 error", st < 0 ? st : -9);
  }

  yapprox::WorkSeq w{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  int n = 0;
  int status = ywivscvI0(crv, rngflg, ts, te, dstflg, maxdst, pntflg, tol, ptol, maxpnt, dim_p,
                         &n, &w.pnt, &w.prm, &w.p_flag, &w.chp_flag, &w.inspnt, &w.insprm);
  if (status < 0) return BdgFailSts(snap, "yacpI2 - ywivscvI0 error", status);
  if (status != 1) {
    for (;;) {
      st = ykprI0(crv, tol, ptol, dstflg, maxdst, maxpnt, dim_p, &n, &w.pnt, &w.prm, &w.p_flag,
                  &w.chp_flag, &w.inspnt, &w.insprm);
      if (st < 0) {
        WmFreeWk(w.pnt);
        return BdgFailSts(snap, "yacpI2 - ykprI0 error ", st);
      }
      status = ywvrecvI0(crv, maxpnt, dstflg, pntflg, &n, &w.pnt, &w.prm, &w.p_flag,
                         &w.chp_flag, &w.inspnt, &w.insprm);
      if (status < 0) {
        WmFreeWk(w.pnt);
        return BdgFailSts(snap, " yacpI2 - ywvrecvI0 error ", status);
      }
      if (status != 1) break;
    }
  }

  ZeroTiny(n, w.pnt);
  auto* pnt = static_cast<double*>(NewArray(n, 3 * sizeof(double)));
  if (pnt == nullptr) {
    WmFreeWk(w.pnt);
    return BdgFailSts(snap, "yacpI2 - YmALLcWk(1) error", -10);
  }
  auto* prm = static_cast<double*>(NewArray(n, sizeof(double)));
  if (prm == nullptr) {
    WmFreeWk(pnt);
    WmFreeWk(w.pnt);
    return BdgFailSts(snap, "yacpI2 - YmALLcWk(2) error", -10);
  }
  std::memcpy(pnt, w.pnt, sizeof(double) * 3 * static_cast<std::size_t>(n));
  std::memcpy(prm, w.prm, sizeof(double) * static_cast<std::size_t>(n));
  WmFreeWk(w.pnt);
  *num_p = n;
  *pnt_p = pnt;
  *prm_p = prm;
  return status;
}
