// Feet on free surfaces: a two-parameter Newton search in every Bezier
// patch, started at its centre; patches on a pole edge use the form with
// normalised derivatives.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"

using bndfoot::Fail;

namespace {

constexpr double kEps = 1.0e-10;

// S, Su, Sv, Suu, Suv, Svv at uv, through the packet table when there is one.
struct Eval {
  const YBsrf* bsrf;
  YvfsPktTbl* table;
  int operator()(const double* uv, double* val) const {
    return table != nullptr ? yvfsD1(bsrf, table, uv, 2, -1, -1, val)
                            : yvsf13(bsrf, uv, 2, -1, -1, val);
  }
};

// True when diff lies along the normal Su x Sv within the angle tolerance.
bool AlongNormal(const double* diff, const double* su, const double* sv, const double* tol) {
  double n[3], rad = 0.0;
  zqVecCross(su, sv, n);
  if (zqVecAngle(3, diff, n, &rad) != 0) return false;
  return rad < tol[1] || rad > kZPi - tol[1];
}

bool Inside(const double* uv, const double* lo, const double* hi) {
  return uv[0] >= lo[0] && uv[0] <= hi[0] && uv[1] >= lo[1] && uv[1] <= hi[1];
}

void Clamp(double* uv, const double* lo, const double* hi) {
  for (int k = 0; k < 2; ++k) uv[k] = std::fmin(hi[k], std::fmax(lo[k], uv[k]));
}


// S and its derivatives at uv (val) and diff = S - point: 0 the point lies
// on the surface (within half the distance tolerance), 1 go on, negative
// from the evaluation.
int EvalAt(const double* point, const Eval& ev, const double* uv, const double* tol, double* val,
           double* diff) {
  const int st = ev(uv, val);
  if (st != 0) return st < 0 ? st : -30;
  for (int k = 0; k < 3; ++k) diff[k] = val[k] - point[k];
  return zqLen3(diff) < tol[0] / 2.0 ? 0 : 1;
}

}  // namespace

int NSbndyhpsP3_02(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsP3_02, "NSbndyhpsP3_02");
  const Eval ev{bsrf, tbl_flag != 0 ? table : nullptr};
  uv[0] = start[0];
  uv[1] = start[1];
  int outside = 0;
  for (int it = 0; it < 20; ++it) {
    double val[18], diff[3];
    const int st = EvalAt(point, ev, uv, tol, val, diff);
    if (st != 1) return st;
    const double *su = val + 3, *sv = val + 6, *suu = val + 9, *suv = val + 12, *svv = val + 15;
    const double fu = zqDot(3, su, diff), fv = zqDot(3, sv, diff);
    const double fuu = zqDot(3, suu, diff) + zqDot(3, su, su);
    const double fuv = zqDot(3, suv, diff) + zqDot(3, su, sv);
    const double fvv = zqDot(3, svv, diff) + zqDot(3, sv, sv);
    double det = fvv * fuu - fuv * fuv;
    if (det * det < eps * eps) det = det < 0.0 ? -eps : eps;
    double du = (fv * fuv - fu * fvv) / det, dv = (fuv * fu - fv * fuu) / det;
    double a = 0.0, b = 0.0;
    if (std::fabs(det) < 0.001 && zbuv00(diff, su, sv, &a, &b) == 0) {
      du = -a;
      dv = -b;
    }
    uv[0] += du;
    uv[1] += dv;
    if (std::fabs(du) + std::fabs(dv) < eps || AlongNormal(diff, su, sv, tol)) return 0;
    if (!Inside(uv, lo, hi)) {
      if (outside >= 2) return 1;
      Clamp(uv, lo, hi);
      ++outside;
    } else {
      outside = 0;
    }
  }
  return 1;
}

int NSbndyhpsP3_04(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_NSbndyhpsP3_04, "NSbndyhpsP3_04");
  const Eval ev{bsrf, tbl_flag != 0 ? table : nullptr};
  uv[0] = start[0];
  uv[1] = start[1];
  int outside = 0;
  for (int it = 0; it < 20; ++it) {
    double val[18], diff[3];
    const int st = EvalAt(point, ev, uv, tol, val, diff);
    if (st != 1) return st;
    const double *su = val + 3, *sv = val + 6, *suu = val + 9, *suv = val + 12, *svv = val + 15;
    double ru[3], rv[3], lu = 0.0, lv = 0.0;
    zqvt04(3, su, &lu, ru);
    zqvt04(3, sv, &lv, rv);
    if (lu < 1.0e-10 || lv < 1.0e-10) return 1;
    const double fu = zqDot(3, ru, diff), fv = zqDot(3, rv, diff);
    const double ssu = zqDot(3, su, su), ssv = zqDot(3, su, sv), svv2 = zqDot(3, sv, sv);
    const double tuu = zqDot(3, suu, diff), tuv = zqDot(3, suv, diff), tvv = zqDot(3, svv, diff);
    const double quu = zqDot(3, su, suu), quv = zqDot(3, su, suv), qvu = zqDot(3, sv, suv),
                 qvv = zqDot(3, sv, svv);
    const double fuu = (tuu + ssu - fu * quu / lu) / lu;
    const double fuv = (tuv + ssv - fu * quv / lu) / lu;
    const double fvu = (tuv + ssv - fv * qvu / lv) / lv;
    const double fvv = (tvv + svv2 - fv * qvv / lv) / lv;
    const double det = fvv * fuu - fvu * fuv;
    // A singular system gives no step to take.
    if (det == 0.0 || !std::isfinite(det)) return 1;
    const double du = (fv * fuv - fu * fvv) / det, dv = (fu * fvu - fv * fuu) / det;
    uv[0] += du;
    uv[1] += dv;
    if (!Inside(uv, lo, hi)) {
      if (outside >= 5) return 1;
      Clamp(uv, lo, hi);
      ++outside;
    } else {
      outside = 0;
    }
    if (std::fabs(du) + std::fabs(dv) < eps || AlongNormal(diff, su, sv, tol)) return 0;
  }
  return 1;
}

int NSbndyhpsP3_01(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP3_01, "NSbndyhpsP3_01");
  // The bounds lie a rounding step inside the patch.
  const double eu = (std::fabs(ul) + std::fabs(uh)) * 1.0e-15;
  const double ev = (std::fabs(vl) + std::fabs(vh)) * 1.0e-15;
  const double lo[2] = {ul + eu, vl + ev}, hi[2] = {uh - eu, vh - ev};
  const double start[2] = {(ul + uh) / 2.0, (vl + vh) / 2.0};
  double uv[2];
  const int r = NSbndyhpsP3_02(point, surface->bsrf_p, tbl_flag, table, start, lo, hi, kEps, tol, uv);
  if (r != 0) return r < 0 ? r : 0;
  return NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
}

int NSbndyhpsP3_03(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP3_03, "NSbndyhpsP3_03");
  const double lo[2] = {ul, vl}, hi[2] = {uh, vh};
  const double start[2] = {(ul + uh) / 2.0, (vl + vh) / 2.0};
  double uv[2];
  const int r = NSbndyhpsP3_04(point, surface->bsrf_p, tbl_flag, table, start, lo, hi, kEps, tol, uv);
  if (r != 0) return r < 0 ? r : 0;
  return NSbndyhpsP4(uv, surface, ip_flag, ip, tol, max_num, list);
}

int NSbndyhpsP3(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP3, "NSbndyhpsP3");
  const bool snap = bdg_trc.snapping();
  const YBsrf* bsrf = surface->bsrf_p;
  const YSrfExp* e = bsrf->srf_exp_p;
  YPoleInf* pole = nullptr;
  int st = yibs03(bsrf, &pole);
  if (st < 0) return Fail(snap, "yibs03 でエラー", st);
  const bool pus = pole != nullptr && st == 0 && (pole->poleu == YS || pole->poleu == YB);
  const bool pue = pole != nullptr && st == 0 && (pole->poleu == YE || pole->poleu == YB);
  const bool pvs = pole != nullptr && st == 0 && (pole->polev == YS || pole->polev == YB);
  const bool pve = pole != nullptr && st == 0 && (pole->polev == YE || pole->polev == YB);

  YvfsPktTbl* table = nullptr;
  if (e->mu == e->unimltu && e->mv == e->unimltv && e->ratu == YNRAT && e->ratv == YNRAT &&
      e->mu >= 4 && e->mu <= 30 && e->mv >= 4 && e->mv <= 30) {
    if (yvfsD0(3, e->mu, e->mv, 4, &table) != 0) return BdgFail(snap, "yvfsD0 でエラー", -30);
  }
  const int tflag = table != nullptr ? 1 : 0;
  const double* bu = e->srf_bspl_ary_p->brku_p;
  const double* bv = e->srf_bspl_ary_p->brkv_p;
  const int nu = e->nsgmu, nv = e->nsgmv;
  // Parametric tolerances at the middles of the four corner patches.
  const double mu0 = (bu[0] + bu[1]) / 2.0, mu1 = (bu[nu - 1] + bu[nu]) / 2.0;
  const double mv0 = (bv[0] + bv[1]) / 2.0, mv1 = (bv[nv - 1] + bv[nv]) / 2.0;
  const double corner[4][2] = {{mu0, mv0}, {mu0, mv1}, {mu1, mv1}, {mu1, mv0}};
  double ut[4], vt[4];
  for (int k = 0; k < 4 && st >= 0; ++k) {
    if (ybsf00(bsrf, corner[k], tol, &ut[k], &vt[k]) != 0) st = -30;
  }
  if (st == -30) {
    if (table != nullptr) yvfsD2(table);
    return Fail(snap, "ybsf00 でエラー", -30);
  }
  const double mus = 2.0 * (ut[0] + ut[1]), mue = 2.0 * (ut[3] + ut[2]);
  const double mvs = 2.0 * (vt[0] + vt[1]), mve = 2.0 * (vt[3] + vt[2]);

  int result = 0;
  for (int i = 0; i < nu && result == 0; ++i) {
    for (int j = 0; j < nv && result == 0; ++j) {
      double lo[2] = {bu[i], bv[j]}, hi[2] = {bu[i + 1], bv[j + 1]};
      if (i == 0) lo[0] -= mus;
      if (i == nu - 1) hi[0] += mue;
      if (j == 0) lo[1] -= mvs;
      if (j == nv - 1) hi[1] += mve;
      const bool at_pole =
          (i == 0 && pus) || (j == 0 && pvs) || (i == nu - 1 && pue) || (j == nv - 1 && pve);
      const int r = at_pole ? NSbndyhpsP3_03(point, surface, tflag, table, lo[0], hi[0], lo[1],
                                             hi[1], ip_flag, ip, tol, max_num, list)
                            : NSbndyhpsP3_01(point, surface, tflag, table, lo[0], hi[0], lo[1],
                                             hi[1], ip_flag, ip, tol, max_num, list);
      if (r < 0) result = Fail(snap, at_pole ? "NSbndyhpsP3_03 でエラー" : "NSbndyhpsP3_01 でエラー", r);
      if (r == 1) result = 1;
    }
  }
  if (table != nullptr && yvfsD2(table) != 0 && result >= 0) {
    return BdgFail(snap, "yvfsD2 でエラー", -30);
  }
  return result < 0 ? result : 0;
}
