// Free-form curves from numbers: the Bezier-segmented non-rational curve,
// and the general B-spline with per-break multiplicities, non-rational,
// rational with the weights apart and rational in homogeneous form. Each
// checks its input, decides the form (open, closed or periodic), tests that
// a periodic request really closes, and builds the knot vector.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"

namespace {

int FcvFail(bool snap, const char* msg, int status, bool report = true) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  if (report) BdgErrSts(status);
  return status;
}

// The fields every constructor sets on a new free curve.
void SetFreeFields(YCrv* crv, int dim, const double* brk, int nsgm) {
  crv->ltyp = YFREE;
  crv->box_effect = YNEFFECT;
  for (double& v : crv->box) v = 0.0;
  crv->prm_range_p->range_flag = YALL;
  crv->prm_range_p->ts = brk[0];
  crv->prm_range_p->te = brk[nsgm];
  YBcrv* b = crv->bcrv_p;
  b->ctyp = YBFCRV;
  b->dim = dim;
  b->prm_form = YPRMEXP;
  b->crv_exp_p->ctyp = YBFCRV;
  std::memcpy(b->crv_exp_p->bspl_ary_p->brk_p, brk, sizeof(double) * static_cast<std::size_t>(nsgm + 1));
}

// The three kinds of the general constructor.
enum class FcvKind { kPlain, kWeights, kHomogeneous };

// Control point i (first dim coordinates, Cartesian) of the input.
void InputPoint(FcvKind kind, int dim, const double* cp, int i, double* p) {
  p[0] = p[1] = p[2] = 0.0;
  if (kind == FcvKind::kHomogeneous) {
    const double* q = cp + 4 * i;
    for (int j = 0; j < dim; ++j) p[j] = q[j] / q[3];
  } else {
    for (int j = 0; j < dim; ++j) p[j] = cp[3 * i + j];
  }
}

// Knot vector of the general constructors (ncp + deg + 1 knots).
void GeneralKnots(int deg, int nsgm, const double* brk, const std::int32_t* mult, int ncp,
                  bool periodic, double* knot) {
  if (!periodic) {
    int pos = 0;
    for (int i = 0; i <= nsgm; ++i) {
      for (int j = 0; j < mult[i]; ++j) knot[pos++] = brk[i];
    }
    return;
  }
  const double period = brk[nsgm] - brk[0];
  const int last = ncp + deg;
  // The breaks of one period from the first interior one on.
  int pos = deg + 1;
  for (int i = 1; i <= nsgm; ++i) {
    for (int j = 0; j < mult[i]; ++j) knot[pos++] = brk[i];
  }
  // Continued one period on past the end.
  for (int i = 1; pos <= last && i <= nsgm; ++i) {
    for (int j = 0; j < mult[i] && pos <= last; ++j) knot[pos++] = brk[i] + period;
  }
  // The start break, then continued one period back downwards.
  pos = deg;
  for (int j = 0; j < mult[0]; ++j) knot[pos--] = brk[0];
  for (int i = nsgm - 1; pos >= 0 && i >= 0; --i) {
    for (int j = 0; j < mult[i] && pos >= 0; ++j) knot[pos--] = brk[i] - period;
  }
}

// The body of ygfc01, ygfc02 and ygfc03.
int GeneralCurve(FcvKind kind, bool snap, int dim, int deg, int nsgm, const double* brk_ary,
                 const std::int32_t* mult, int ncp, const double* cp_ary,
                 const double* weight_ary, int period, const double* tol, YCrv** crv_p) {
  *crv_p = nullptr;
  if (dim != 2 && dim != 3) return FcvFail(snap, nullptr, -1);
  if (deg < 1) return FcvFail(snap, nullptr, -2);
  if (nsgm < 1) return FcvFail(snap, nullptr, -3);
  if (period != 0 && period != 1) return FcvFail(snap, nullptr, -6);
  if (ncp < 2) return FcvFail(snap, nullptr, -7);

  int unimlt = 0, sum = 0;
  if (zbbs96(deg, nsgm, mult, period, &unimlt, &sum) != 0) return FcvFail(snap, nullptr, -8);
  if (ncp != sum + deg + 1) return FcvFail(snap, nullptr, -11);
  // A periodic knot vector wraps deg + 1 - mult[0] knots past each end; one
  // period of breaks must supply them.
  if (period == 1 && deg + 1 - mult[0] > sum + mult[nsgm]) return FcvFail(snap, nullptr, -13);

  if (kind == FcvKind::kWeights) {
    for (int i = 0; i < ncp; ++i) {
      if (!(weight_ary[i] >= kYMinWeight)) return FcvFail(snap, nullptr, -12);
    }
  } else if (kind == FcvKind::kHomogeneous) {
    for (int i = 0; i < ncp; ++i) {
      if (!(cp_ary[4 * i + 3] >= kYMinWeight)) return FcvFail(snap, nullptr, -12);
    }
  }

  YeForm form = YOPEN;
  double p[3], q[3], dist = 0.0;
  if (period == 0) {
    InputPoint(kind, dim, cp_ary, 0, p);
    InputPoint(kind, dim, cp_ary, ncp - 1, q);
    znpp00(dim, p, q, &dist);
    form = (nsgm == 1 || dist > tol[0]) ? YOPEN : YCLOSE;
  } else {
    const int k = deg + 1 - mult[0];
    for (int i = 0; i < k; ++i) {
      InputPoint(kind, dim, cp_ary, i, p);
      InputPoint(kind, dim, cp_ary, ncp - k + i, q);
      znpp00(dim, p, q, &dist);
      if (dist > tol[0]) return FcvFail(snap, nullptr, -4);
    }
    if (k == 1) {
      double p1[3], q0[3], v0[3], v1[3], angle = 0.0;
      InputPoint(kind, dim, cp_ary, 0, p);
      InputPoint(kind, dim, cp_ary, 1, p1);
      InputPoint(kind, dim, cp_ary, ncp - 2, q0);
      InputPoint(kind, dim, cp_ary, ncp - 1, q);
      zqvt01(3, p1, p, v0);
      zqvt01(3, q, q0, v1);
      if (zqvt05(dim, v0, v1, &angle) != 0) return FcvFail(snap, nullptr, -5);
      if (angle > tol[1]) {
        if (snap) BdgSnpVal("始終点の接線角度が tol[1] より大きい", "E", angle);
        return FcvFail(snap, nullptr, -4);
      }
    }
    form = YPERIODIC;
  }

  const bool rational = kind != FcvKind::kPlain;
  const int rat = rational ? YRAT : YNRAT;
  const int homo = kind == FcvKind::kHomogeneous ? YYES : YNO;
  YCrv* crv = WmPAlcFcvC(nullptr, 0, YBSPLARY, dim, deg, ncp, nsgm, rat, homo, form, unimlt);
  if (crv == nullptr) return FcvFail(snap, nullptr, -10);
  SetFreeFields(crv, dim, brk_ary, nsgm);
  YBsplAry* ary = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  double* cp = ary->bspl_cp_p;
  const auto ucp = static_cast<std::size_t>(ncp);
  switch (kind) {
    case FcvKind::kPlain:
      std::memcpy(cp, cp_ary, sizeof(double) * 3 * ucp);
      break;
    case FcvKind::kWeights:
      for (int i = 0; i < ncp; ++i) {
        for (int j = 0; j < 3; ++j) cp[4 * i + j] = j < dim ? cp_ary[3 * i + j] : 0.0;
        cp[4 * i + 3] = weight_ary[i];
      }
      break;
    case FcvKind::kHomogeneous:
      std::memcpy(cp, cp_ary, sizeof(double) * 4 * ucp);
      break;
  }
  GeneralKnots(deg, nsgm, brk_ary, mult, ncp, form == YPERIODIC, ary->knot_p);
  if (unimlt == 0) {
    std::memcpy(ary->mlt_p, mult, sizeof(std::int32_t) * static_cast<std::size_t>(nsgm + 1));
  }
  if (const int rst = ykrcCrvOut(crv, crv_p); rst != 0) return rst;
  return 0;
}

void SnapGeneral(int dim, int deg, int nsgm, int ncp, int period) {
  BdgSnpVal("dim", "d", dim);
  BdgSnpVal("deg", "d", deg);
  BdgSnpVal("nsgm", "d", nsgm);
  BdgSnpVal("ncp", "d", ncp);
  BdgSnpVal("period", "d", period);
}

}  // namespace

int ygfc00(int dim, int deg, int nsgm, const double* cp_ary, const double* brk_ary, int period,
           const double* tol, YCrv** crv_p) {
  BDG_TRACE(62730, "ygfc00");
  const bool snap = bdg_trc.snapping();
  *crv_p = nullptr;
  if (snap) SnapGeneral(dim, deg, nsgm, nsgm * deg + 1, period);
  if (dim != 2 && dim != 3) return FcvFail(snap, "dim", -1);
  if (deg < 1) return FcvFail(snap, "deg", -2);
  if (nsgm < 1) return FcvFail(snap, "nsgm", -3);
  if (period != 0 && period != 1) return FcvFail(snap, "period", -6);

  const int n = nsgm * deg;
  const double* p0 = cp_ary;
  const double* p1 = cp_ary + 3;
  const double* qn1 = cp_ary + 3 * (n - 1);
  const double* qn = cp_ary + 3 * n;
  double dist = 0.0;
  znpp00(dim, p0, qn, &dist);

  YeForm form = YOPEN;
  if (period == 0) {
    form = (nsgm == 1 || dist > tol[0]) ? YOPEN : YCLOSE;
  } else {
    if (dist > tol[0]) return FcvFail(snap, "** 始終点距離がtolより離れている **", -4, false);
    double v0[3], v1[3], angle = 0.0;
    zqvt01(3, p1, p0, v0);
    zqvt01(3, qn, qn1, v1);
    if (zqvt05(dim, v0, v1, &angle) != 0) return FcvFail(snap, "vec", -5);
    if (angle > tol[1]) return FcvFail(snap, "** 始終点接方向がtolより隔たっている **", -4, false);
    // One segment of degree 1 cannot wrap its knot vector: no periodic
    // curve is made of it, as of ends that do not meet.
    if (deg == 1 && nsgm == 1) return FcvFail(snap, nullptr, -4, false);
    form = YPERIODIC;
  }

  YCrv* crv = WmPAlcFcvC(nullptr, 0, YBSPLARY, dim, deg, n + 1, nsgm, YNRAT, YNO, form, deg);
  if (crv == nullptr) return FcvFail(snap, "malloc1", -10);
  SetFreeFields(crv, dim, brk_ary, nsgm);
  YBsplAry* ary = crv->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(ary->bspl_cp_p, cp_ary, sizeof(double) * 3 * static_cast<std::size_t>(n + 1));
  if (form != YOPEN) std::memcpy(ary->bspl_cp_p + 3 * n, ary->bspl_cp_p, sizeof(double) * 3);
  zcfca0(brk_ary, nsgm, deg, deg, period, (nsgm + 1) * deg + 2, ary->knot_p);
  if (const int rst = ykrcCrvOut(crv, crv_p); rst != 0) return rst;
  if (snap) WmSnpCrv(bdg_trc.id(), "crv_p", crv);
  return 0;
}

int ygfc01(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, int period, const double* tol, YCrv** crv_p) {
  BDG_TRACE(66212, "ygfc01");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapGeneral(dim, deg, nsgm, ncp, period);
  const int st = GeneralCurve(FcvKind::kPlain, snap, dim, deg, nsgm, brk_ary, mult, ncp, cp_ary,
                              nullptr, period, tol, crv_p);
  if (snap && st == 0) WmSnpCrv(bdg_trc.id(), "crv_p", *crv_p);
  return st;
}

int ygfc02(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, const double* weight_ary, int period, const double* tol,
           YCrv** crv_p) {
  BDG_TRACE(66213, "ygfc02");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapGeneral(dim, deg, nsgm, ncp, period);
  const int st = GeneralCurve(FcvKind::kWeights, snap, dim, deg, nsgm, brk_ary, mult, ncp,
                              cp_ary, weight_ary, period, tol, crv_p);
  if (snap && st == 0) WmSnpCrv(bdg_trc.id(), "crv_p", *crv_p);
  return st;
}

int ygfc03(int dim, int deg, int nsgm, const double* brk_ary, const std::int32_t* mult, int ncp,
           const double* cp_ary, int period, const double* tol, YCrv** crv_p) {
  BDG_TRACE(66214, "ygfc03");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapGeneral(dim, deg, nsgm, ncp, period);
  const int st = GeneralCurve(FcvKind::kHomogeneous, snap, dim, deg, nsgm, brk_ary, mult, ncp,
                              cp_ary, nullptr, period, tol, crv_p);
  if (snap && st == 0) WmSnpCrv(bdg_trc.id(), "crv_p", *crv_p);
  return st;
}
