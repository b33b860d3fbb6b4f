// Sample points of curves for enclosing boxes: the corner points of
// polygons that enclose arcs of circles and ellipses (one ring, or two
// rings on parallel planes), and the sample points of the profile curves of
// tabulated cylinders and surfaces of revolution.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/boxes_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/spline/yspline.h"

namespace {

// Index of control point k of a Bezier-segmented run, wrapped onto the
// points of a curve with ncp points (index 0 repeats the last one).
int WrapIndex(int k, int ncp) {
  while (k >= ncp && ncp > 1) k = k - ncp + 1;
  return k;
}

// The segment checks of a Bezier-segmented profile: 0 or -1 with its line.
int CheckSegments(bool snap, const int* sgm, int nsgm, int form) {
  if (sgm[0] <= 0 || sgm[1] <= 0) return BdgFail(snap, "sgm <= 0  error", -1);
  if (form == YPERIODIC) {
    if (sgm[0] > nsgm && sgm[1] > nsgm) return BdgFail(snap, "sgm > nsgm  error", -1);
  } else if (std::abs(sgm[1] - sgm[0]) + 1 > nsgm) {
    return BdgFail(snap, "abs(sgm[1]-sgm[0]) + 1 > nsgm  error", -1);
  }
  return 0;
}

// Copies the control points of segments sgm[0]..sgm[1] (3 doubles a point
// at stride cpd) into pnt, wrapping past the last segment.
void CopySegments(const int* sgm, int m, int nsgm, int ncp, const double* cp, int cpd,
                  double* pnt) {
  const int lo = std::min(sgm[0], sgm[1]);
  const int hi = std::max(sgm[0], sgm[1]);
  int n = 0;
  auto put = [&](int k) {
    const double* p = cp + static_cast<long>(WrapIndex(k, ncp)) * cpd;
    for (int c = 0; c < 3; ++c) pnt[3 * n + c] = p[c];
    ++n;
  };
  for (int k = (lo - 1) * m; k <= std::min(hi, nsgm) * m; ++k) put(k);
  if (hi > nsgm)
    for (int k = 1; k <= (hi - nsgm) * m; ++k) put(k);
}

}  // namespace

int zwclpclG0_01(const double* cpnt, double rad1, double rad2, double theta, double u_prm,
                 double v_prm, const double* cr_xvec, const double* cr_yvec,
                 const double* cr_zvec, int numpnt, double* cp_array) {
  BDG_TRACE(62110, "zwclpclG0_01");
  const bool snap = bdg_trc.snapping();
  const double c = std::cos(theta);
  if (c == 0.0) return BdgFail(snap, "cos error", -1);
  for (int i = 0; i < numpnt; ++i) {
    // Inner points sit where the tangents at phi - theta and phi + theta meet.
    const double w = (i == 0 || i == numpnt - 1) ? 1.0 : c;
    const double phi = i * theta + u_prm;
    const double a = rad1 * std::cos(phi) / w;
    const double b = rad2 * std::sin(phi) / w;
    for (int k = 0; k < 3; ++k)
      cp_array[3 * i + k] = cpnt[k] + a * cr_xvec[k] + b * cr_yvec[k] + v_prm * cr_zvec[k];
  }
  return 0;
}

int zwclpclG0(const double* t, const double* v, const double* rad, const double* cpnt,
              const double* cr_xvec, const double* cr_yvec, const double* cr_zvec, int p_flag,
              int div, int* num_p, double* cp_head, double* cp_prm) {
  BDG_TRACE(62109, "zwclpclG0");
  const bool snap = bdg_trc.snapping();
  if (div == 0) return BdgFail(snap, " div is 0. error. ", -1);
  const double theta = std::fabs((t[0] - t[1]) / div);
  int num = div + 1;
  *num_p = num;
  auto ring = [&](double r1, double r2, double off, double* out, const char* msg) {
    if (zwclpclG0_01(cpnt, r1, r2, theta, t[0], off, cr_xvec, cr_yvec, cr_zvec, num, out) != 0)
      return BdgFail(snap, msg, -1);
    return 0;
  };
  int st = 0;
  if (v[1] == v[0] && v[0] == 0.0) {
    if (rad[1] == rad[0])
      st = ring(rad[0], rad[0], 0.0, cp_head, "zwclpclG0_01 CIRCLE error");
    else
      st = ring(rad[0], rad[1], 0.0, cp_head, "zwclpclG0_01 ELIPSE error");
  } else if (rad[1] == rad[0]) {
    st = ring(rad[0], rad[0], v[0], cp_head, "zwclpclG0_01 CYLINDER-1 error");
    if (st == 0)
      st = ring(rad[0], rad[0], v[1], cp_head + 3 * num, "zwclpclG0_01 CYLINDER-2 error");
    *num_p = 2 * num;
  } else {
    st = ring(rad[0], rad[0], v[0], cp_head, "zwclpclG0_01 CONE-1 error");
    if (st == 0)
      st = ring(rad[1], rad[1], v[1], cp_head + 3 * num, "zwclpclG0_01 CONE-2 error");
    *num_p = 2 * num;
  }
  if (st != 0) return st;
  if (p_flag == 0)
    for (int i = 0; i <= div; ++i) cp_prm[i] = t[0] + i * (t[1] - t[0]) / div;
  return 0;
}

int ywclpcsG1(const YBcrv* bcrv_p, int dev_crv, const double* brk, const double* tol,
              double* pnt) {
  BDG_TRACE(62568, "ywclpcsG1");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  if (bcrv_p->ctyp != YBLINE) return BdgFail(snap, "ctyp != YBLINE error", -1);
  if (dev_crv <= 0) return BdgFail(snap, "dev_crv <= 0 error", -2);
  for (int i = 0; i <= dev_crv; ++i) yvcv00(bcrv_p, brk[i], 0, pnt + 3 * i);
  return 0;
}

namespace {

// The hull points of dev_crv arcs of dev_sgm steps each; neighbouring arcs
// share their end point. A failing ring gives -9.
int ConicHull(bool snap, const double* center, const double* base_x, const double* base_y,
              double r1, double r2, int dev_crv, int dev_sgm, const double* brk, double* pnt) {
  if (dev_crv <= 0 || dev_sgm <= 0)
    return BdgFail(snap, "dev_crv <= 0 || dev_sgm <= 0 error", -1);
  static const double kZ[3] = {0.0, 0.0, 1.0};
  const double v[2] = {0.0, 0.0};
  const double rad[2] = {r1, r2};
  for (int c = 1; c <= dev_crv; ++c) {
    const double t[2] = {brk[c - 1], brk[c]};
    int num = 0;
    if (zwclpclG0(t, v, rad, center, base_x, base_y, kZ, 1, dev_sgm, &num,
                  pnt + 3L * (c - 1) * dev_sgm, nullptr) != 0)
      return BdgFail(snap, "zwclpclG0  error", -9);
  }
  return 0;
}

}  // namespace

int ywclpcsG2(const YCirAtr* atr, int dev_crv, int dev_sgm, const double* brk,
              const double* tol, double* pnt) {
  BDG_TRACE(62569, "ywclpcsG2");
  (void)tol;
  return ConicHull(bdg_trc.snapping(), atr->center, atr->base_x, atr->base_y, atr->radius,
                   atr->radius, dev_crv, dev_sgm, brk, pnt);
}

int ywclpcsG3(const YElpAtr* atr, int dev_crv, int dev_sgm, const double* brk,
              const double* tol, double* pnt) {
  BDG_TRACE(62570, "ywclpcsG3");
  (void)tol;
  return ConicHull(bdg_trc.snapping(), atr->center, atr->base_x, atr->base_y, atr->lradius,
                   atr->sradius, dev_crv, dev_sgm, brk, pnt);
}

int ywclpcsG4(const YCrvExp* crv_exp_p, const int* sgm, double* pnt) {
  BDG_TRACE(62571, "ywclpcsG4");
  const bool snap = bdg_trc.snapping();
  const int st = CheckSegments(snap, sgm, crv_exp_p->nsgm, crv_exp_p->form);
  if (st != 0) return st;
  if (ykfcH0(crv_exp_p) != 0) return BdgFail(snap, "YCrvExp  error", -50);
  CopySegments(sgm, crv_exp_p->m, crv_exp_p->nsgm, crv_exp_p->ncp,
               crv_exp_p->bspl_ary_p->bspl_cp_p, 3, pnt);
  return 0;
}

int ywclpcsG5(const YBcrv* bcrv_p, const int* sgm, double* pnt) {
  BDG_TRACE(65071, "ywclpcsG5");
  const bool snap = bdg_trc.snapping();
  int m = 0, ncp = 0, nsgm = 0;
  double* brk = nullptr;
  double* cp = nullptr;
  if (yksg01(bcrv_p, 0, 0.0, 0.0, 0, 0, &m, &ncp, &nsgm, &brk, &cp) != 0) {
    if (brk != nullptr) WmFreeWk(brk);
    if (cp != nullptr) WmFreeWk(cp);
    return BdgFail(snap, "err in yksg01", -9);
  }
  int st = CheckSegments(snap, sgm, nsgm, bcrv_p->crv_exp_p->form);
  if (st == 0) CopySegments(sgm, m, nsgm, ncp, cp, 3, pnt);
  WmFreeWk(brk);
  WmFreeWk(cp);
  return st;
}
