// Axis-aligned box of a kernel curve, whole or over a parameter range,
// widened by the distance tolerance; and the control-point routines of the
// Bezier-curve box: cutting one segment and boxing a run of segments.
#include "base/bdg.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"

int ykcb01(const YCrv* crv_p, int rngflag, double ts, double te, const double* tol, int* dim_p,
           double* box) {
  BDG_TRACE(61441, "ykcb01");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](const char* msg, int status) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    BdgErrSts(status);
    return status;
  };
  if (snap) {
    BdgSnpVal("rngflag", "%d", rngflag);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
  }
  if (rngflag != 0 && rngflag != 1) return fail("rngflag が０または１でない error", -2);
  if (tol[0] < 0.0) return fail("距離の許容誤差が負である error", -4);
  if (crv_p == nullptr) return fail("入力された線データに誤りがある error", -1);
  if (crv_p->bcrv_p == nullptr) return fail("bcrv_p is NULL", -1);
  const int dim = crv_p->bcrv_p->dim;
  *dim_p = dim;
  if (rngflag == 0 && crv_p->box_effect == YEFFECT) {
    for (int i = 0; i < 6; ++i) box[i] = crv_p->box[i];
    if (snap) Bdgsnp("box", "E", box, 6, 3);
    return 0;
  }
  int st = 0;
  switch (crv_p->ltyp) {
    case YCIRCLE:
    case YCRCARC:
      st = ykcbA1(crv_p, rngflag, ts, te, box);
      break;
    case YELLIPSE:
    case YELPARC:
      st = ykcbA2(crv_p, rngflag, ts, te, box);
      break;
    case YLSEG:
      st = ykcbA0(crv_p, rngflag, ts, te, box);
      break;
    case YFREE: {
      const YCrvExp* exp = crv_p->bcrv_p->crv_exp_p;
      if (exp == nullptr) return fail("crv_exp_p is NULL", -1);
      if (exp->unimlt == exp->m && exp->rat == YNRAT)
        st = ykcbA3(crv_p, rngflag, ts, te, box);
      else
        st = ykcbMx(crv_p, rngflag, ts, te, 0, box);
      break;
    }
    case YINFLIN:
    case YHINFLIN:
      if (rngflag == 0) return 1;
      st = ykcbA0(crv_p, rngflag, ts, te, box);
      break;
    default:
      return fail("入力された線形式は現在サポートされていない error", -50);
  }
  if (st < 0) return fail(nullptr, -30);
  for (int j = 0; j < dim && j < 3; ++j) {
    box[j] -= tol[0];
    box[3 + j] += tol[0];
  }
  if (snap) Bdgsnp("box", "E", box, 6, 3);
  return st;
}

int ykcb00(const YCrv* crv_p, const double* tol, double* box) {
  BDG_TRACE(61436, "ykcb00");
  int dim = 0;
  int st = ykcb01(crv_p, 0, 0.0, 0.0, tol, &dim, box);
  if (st < 0 && st != -1 && st != -50) st = -30;
  if (st < 0) BdgErrSts(st);
  return st;
}

int zkcbB0(int dim, int deg, const double* cp, double t, int side, double* f_cp) {
  BDG_TRACE(61448, "zkcbB0");
  const int nc = dim == 3 ? 3 : 2;
  const double u = 1.0 - t;
  for (int c = 0; c < nc; ++c) {
    auto P = [&](int i) { return cp[3 * i + c]; };
    auto F = [&](int i) -> double& { return f_cp[3 * i + c]; };
    if (side == 0) {
      F(0) = P(0);
      for (int i = 1; i <= deg; ++i) F(i) = u * P(i - 1) + t * P(i);
      for (int l = 1; l <= deg - 1; ++l)
        for (int i = deg; i >= l + 1; --i) F(i) = u * F(i - 1) + t * F(i);
    } else {
      F(deg) = P(deg);
      for (int i = 0; i <= deg - 1; ++i) F(i) = t * P(i + 1) + u * P(i);
      for (int l = 1; l <= deg - 1; ++l)
        for (int i = 0; i <= deg - 1 - l; ++i) F(i) = t * F(i + 1) + u * F(i);
    }
  }
  return 0;
}

int zkcbB1(int dim, int deg, int nsgm, const double* cp_ary, int /*form*/, int ssgm, int esgm,
           double* box) {
  BDG_TRACE(61449, "zkcbB1");
  for (int j = 0; j < 3; ++j) {
    box[j] = 1.0e300;
    box[3 + j] = -1.0e300;
  }
  if (dim == 2) {
    box[2] = 0.0;
    box[5] = 0.0;
  }
  const int nc = dim == 3 ? 3 : 2;
  for (int i = ssgm; i <= esgm; ++i) {
    int first = i - 1;
    if (nsgm > 0) {
      first %= nsgm;
      if (first < 0) first += nsgm;
    }
    first *= deg;
    for (int k = 0; k <= deg; ++k) {
      const double* p = cp_ary + 3 * (first + k);
      for (int j = 0; j < nc; ++j) {
        if (p[j] < box[j]) box[j] = p[j];
        if (p[j] > box[3 + j]) box[3 + j] = p[j];
      }
    }
  }
  return 0;
}
