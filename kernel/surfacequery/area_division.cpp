// Nearest point on a free-form surface by dividing its domain into patch
// areas: the grid, the start area and start point, the damped Newton search
// confined to one area, the choice of the next area, the nearest point on
// the four boundary iso-parameter curves, and the drivers: nearest point and
// inversion on free-form surfaces, and the nearest point on a surface of
// revolution of a free curve that lies in no plane through the axis, with
// its own grid and its boundary circles.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr double kFar = 1.0e50;
constexpr int kNewtonIter = 40;
constexpr int kStrictIter = 30;
constexpr int kTrials = 8;
constexpr int kMaxExits = 10;
constexpr int kPasses = 5;
constexpr double kSnapArea = 1.0e-8;

// Division points of one direction (at most nsgm + 1 of them).
int Divisions(int nsgm, int unimlt, const double* brk, const std::int32_t* mlt, double* out) {
  int n = 0;
  out[n++] = brk[0];
  if (unimlt >= 1) {
    for (int j = 1; j < nsgm; ++j) out[n++] = brk[j];
  } else if (unimlt == 0 && mlt != nullptr) {
    for (int j = 1; j < nsgm; ++j) {
      if (mlt[j] >= 1) out[n++] = brk[j];
    }
  }
  out[n++] = brk[nsgm];
  return n;
}

// The areas between the division points pu (ndivu + 1) and pv (ndivv + 1),
// u fastest, with their neighbours; no direction wraps.
void FillGrid(int ndivu, int ndivv, const double* pu, const double* pv, YNpsHist* div) {
  for (int iv = 0; iv < ndivv; ++iv) {
    for (int iu = 0; iu < ndivu; ++iu) {
      const int k = ndivu * iv + iu;
      YNpsHist& h = div[k];
      h.iu = iu;
      h.iv = iv;
      h.iseq = k;
      h.hist = 0;
      h.umin = pu[iu];
      h.umax = pu[iu + 1];
      h.vmin = pv[iv];
      h.vmax = pv[iv + 1];
      h.next_umin = iu > 0 ? k - 1 : -1;
      h.next_umax = iu < ndivu - 1 ? k + 1 : -1;
      h.next_vmin = iv > 0 ? k - ndivu : -1;
      h.next_vmax = iv < ndivv - 1 ? k + ndivu : -1;
    }
  }
}

// Surface point at uv and its distance to point.  The evaluation's status.
int PointDist(const YBsrf* bsrf, const double* uv, const double* point, double* pnt,
              double* dist) {
  double val[3];
  const int st = yvsf13(bsrf, uv, 0, -1, -1, val);
  if (st < 0) return st;
  if (pnt != nullptr) std::copy_n(val, 3, pnt);
  znpp00(3, point, val, dist);
  return 0;
}

// The residual of the Newton search (private): the tangential components of the
// offset from the surface point to the foot of point on the tangent plane,
// measured along the unit tangents.  0; -30 the evaluation failed.
int ynpsE83_00(const double* point, const YBsrf* bsrf, const double* uv, double told,
               double* fval_p) {
  double val[9], nrm[3];
  if (yvsfN0(bsrf, uv, 1, -1, -1, val, nrm) < 0) return -30;
  double foot[3], h = 0.0, d[3], eu[3], ev[3], len = 0.0;
  zhpi00(point, val, nrm, told, foot, &h);
  zqvt01(3, foot, val, d);
  zqvt04(3, val + 3, &len, eu);
  zqvt04(3, val + 6, &len, ev);
  *fval_p = std::fabs(zqDot(3, d, eu)) + std::fabs(zqDot(3, d, ev));
  return 0;
}

// Curvature correction of one component c of the Newton step: the step
// across the tangent plane is stretched by r / (r - h) where the surface
// bends towards the point (side the unit normal towards it) and shortened
// by r / (r + h) where it bends away, r the radius of the normal curvature
// of the iso-parameter curve with derivatives d1, d2 and h the height of
// the point above the tangent plane.  A point beyond the centre of
// curvature takes a short step.  A curve bending only within the tangent
// plane has no normal curvature and leaves c as it is.
double Bend(double c, const double* d1, const double* d2, const double* side, double h) {
  double kappa = 0.0, n[3];
  double s = 1.0, r = 1.0e6;
  if (zqCurvNrm(3, d1, d2, 1, 1.0e-10, &kappa, n) == 0 && kappa > 1.0e-10) {
    s = zqDot(3, n, side);
    r = std::fabs(s) * kappa > 1.0e-6 ? 1.0 / (std::fabs(s) * kappa) : 1.0e6;
  }
  if (s < -1.0e-6) return c * r / (r + h);
  if (s > 1.0e-6 && r > 2.0 * h) return c * r / (r - h);
  if (s > 1.0e-6 && r < 1.5 * h) return c < -0.1 ? -0.1 : (c > 0.1 ? 0.1 : c);
  return c;
}

// The Newton step in (u, v) (private): the offset to the foot on the tangent plane in
// the tangent basis, corrected for the normal curvature of the
// iso-parameter curves unless on_srf_flg is 1.  0; -30 the evaluation
// failed.
int ynpsE83_01(const double* point, const YBsrf* bsrf, const double* uv, double told,
               int on_srf_flg, double* uv_diff) {
  double val[18], nrm[3];
  if (yvsfN0(bsrf, uv, 2, -1, -1, val, nrm) < 0) return -30;
  double foot[3], h = 0.0, d[3], du = 0.0, dv = 0.0;
  zhpi00(point, val, nrm, told, foot, &h);
  h = std::fabs(h);
  zqvt01(3, foot, val, d);
  zbuv00(d, val + 3, val + 6, &du, &dv);
  if (on_srf_flg == 0) {
    double side[3], off[3];
    zqvt01(3, point, val, off);
    zqVecScale(3, zqDot(3, off, nrm) < 0.0 ? -1.0 : 1.0, nrm, side);
    du = Bend(du, val + 3, val + 9, side, h);
    dv = Bend(dv, val + 6, val + 15, side, h);
  }
  uv_diff[0] = du;
  uv_diff[1] = dv;
  return 0;
}

// The damped trial of uv + step: halved up to kTrials times until accept
// holds; the last candidate stands.  f the candidate's residual (huge when
// it cannot be evaluated).
template <typename Accept>
void Damped(const double* point, const YBsrf* bsrf, double told, const double* uv,
            double* step, Accept accept, double* cand, double* f) {
  for (int j = 0; j < kTrials; ++j) {
    cand[0] = uv[0] + step[0];
    cand[1] = uv[1] + step[1];
    if (ynpsE83_00(point, bsrf, cand, told, f) != 0) *f = HUGE_VAL;
    if (accept(j, *f)) return;
    step[0] *= 0.5;
    step[1] *= 0.5;
  }
}

}  // namespace

namespace {

// The box of an area that runs from break to break of an open net that is
// not Bezier-segmented, widened by margin: that of the Cartesian points of
// the area's patches in the Bezier form kept with the record, the points
// ykpt01 would make.  False when the form or the area does not serve.
bool KeptFormBox(const YBsrf* bsrf, const double* uv_box, double margin, double* box) {
  if (bsrf->styp != YBFSRF || bsrf->srf_exp_p == nullptr) return false;
  const YSrfExp* src = bsrf->srf_exp_p;
  if (src->formu == YPERIODIC || src->formv == YPERIODIC) return false;
  const YSrfExp* e = YnpsBezierNet(bsrf);
  if (e == nullptr) return false;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  auto at = [](const double* brk, int nsgm, double t) {
    for (int i = 0; i <= nsgm; ++i) {
      if (brk[i] == t) return i;
    }
    return -1;
  };
  const int u0 = at(a->brku_p, e->nsgmu, uv_box[0]), u1 = at(a->brku_p, e->nsgmu, uv_box[2]);
  const int v0 = at(a->brkv_p, e->nsgmv, uv_box[1]), v1 = at(a->brkv_p, e->nsgmv, uv_box[3]);
  if (u0 < 0 || u1 <= u0 || v0 < 0 || v1 <= v0) return false;
  double mn[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, mx[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int j = e->mv * v0; j <= e->mv * v1; ++j) {
    for (int i = e->mu * u0; i <= e->mu * u1; ++i) {
      const double* p = a->bspl_cp_p + 3 * (static_cast<long>(j) * e->nup + i);
      for (int k = 0; k < 3; ++k) {
        mn[k] = std::fmin(mn[k], p[k]);
        mx[k] = std::fmax(mx[k], p[k]);
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    box[k] = mn[k] - margin;
    box[k + 3] = mx[k] + margin;
  }
  return true;
}

// Whether the iso curve b (breaks brkr of its sr segments) shrinks to a
// point within tl: a pole of the surface, not a boundary.
bool ShrinksToPoint(const YBcrv* b, const double* brkr, int sr, int formr, double tl) {
  const double t0 = brkr[0];
  const double t1 = formr == YOPEN ? brkr[sr] : (brkr[0] + brkr[sr]) / 2.0;
  double p0[3], p1[3];
  yvcv00(b, t0, 0, p0);
  yvcv00(b, t1, 0, p1);
  auto maxdiff = [&](const double* q) {
    double m = 0.0;
    for (int c = 0; c < 3; ++c) m = std::fmax(m, std::fabs(q[c] - p0[c]));
    return m;
  };
  bool degenerate = false;
  if (!(maxdiff(p1) > 2.0 * tl)) {
    if (sr == 1) {
      double d = 0.0;
      znpp00(3, p0, p1, &d);
      degenerate = maxdiff(p1) <= tl && d <= tl;
    } else {
      degenerate = true;
      for (int j = 1; j <= sr && degenerate; ++j) {
        double q[3];
        yvcv00(b, brkr[j], 0, q);
        if (maxdiff(q) > 2.0 * tl) degenerate = false;
      }
      for (int j = 1; j <= sr && degenerate; ++j) {
        double q[3], d = 0.0;
        yvcv00(b, brkr[j], 0, q);
        znpp00(3, p0, q, &d);
        if (d > 2.0 * tl) degenerate = false;
      }
    }
  }
  return degenerate;
}

}  // namespace

int ynpsE80(const YBsrf* bsrf, const double* tol, int* ndiv_p, YNpsHist** div_p) {
  BDG_TRACE(BDG_ID_ynpsE80, "ynpsE80");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const int cap = e->nsgmu + e->nsgmv + 2;
  auto* pts = static_cast<double*>(WmAllcWk(WmSizAry(cap, sizeof(double))));
  if (pts == nullptr) return BdgFail(snap, "WmAllcWk error", -10);
  double* pu = pts;
  double* pv = pts + e->nsgmu + 1;
  const int ndivu = Divisions(e->nsgmu, e->unimltu, a->brku_p, a->mltu_p, pu) - 1;
  const int ndivv = Divisions(e->nsgmv, e->unimltv, a->brkv_p, a->mltv_p, pv) - 1;
  const int ndiv = ndivu * ndivv;
  auto* div = static_cast<YNpsHist*>(
      WmAllcWk(WmSizAry(ndiv > 0 ? ndiv : 1, sizeof(YNpsHist))));
  if (div == nullptr) {
    WmFreeWk(pts);
    return BdgFail(snap, "WmAllcWk error", -10);
  }
  FillGrid(ndivu, ndivv, pu, pv, div);
  if (WmFreeWk(pts) != 0) {
    WmFreeWk(div);
    return BdgFail(snap, "WmFreeWk error", -10);
  }
  *ndiv_p = ndiv;
  *div_p = div;
  if (snap) BdgSnpVal("ndiv", "%d", ndiv);
  return 0;
}

int ynpsE81(const double* point, const YBsrf* bsrf, const double* tol, int ndiv,
            const YNpsHist* div, int* init_area_p) {
  BDG_TRACE(BDG_ID_ynpsE81, "ynpsE81");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  double best = kFar;
  int area = -1;
  for (int k = 0; k < ndiv; ++k) {
    const double uv[2] = {(div[k].umin + div[k].umax) / 2.0, (div[k].vmin + div[k].vmax) / 2.0};
    double d = 0.0;
    if (PointDist(bsrf, uv, point, nullptr, &d) != 0) return BdgFail(snap, "yvsf00 error", -30);
    if (d < best) {
      best = d;
      area = k;
    }
  }
  if (area < 0) return BdgFail(snap, "no area", -9);
  *init_area_p = area;
  if (snap) BdgSnpVal("init_area", "%d", area);
  return 0;
}

int ynpsE82(const double* point, const YBsrf* bsrf, const double* tol, int ndiv,
            const YNpsHist* div, int area_num, double* uv) {
  BDG_TRACE(BDG_ID_ynpsE82, "ynpsE82");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  (void)ndiv;
  const YNpsHist& h = div[area_num];
  double best = kFar, bu = 0.0, bv = 0.0;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const double s[2] = {h.umin + (h.umax - h.umin) * i / 4.0,
                           h.vmin + (h.vmax - h.vmin) * j / 4.0};
      double d = 0.0;
      if (PointDist(bsrf, s, point, nullptr, &d) != 0) return BdgFail(snap, "yvsf00 error", -30);
      if (d < best) {
        best = d;
        bu = s[0];
        bv = s[1];
      }
    }
  }
  if (!(best < kFar)) return BdgFail(snap, "no sample", -9);
  uv[0] = bu;
  uv[1] = bv;
  if (snap) Bdgsnp("uv", "%E", uv, 2, 2);
  return 0;
}

int ynpsE83(const double* point, const YBsrf* bsrf, const double* tol, double tolh,
            int on_srf_flg, const double* uv_int, const double* uv_box, double limit,
            double* hpoint, double* huv, double* dist_p, int* hst_p) {
  BDG_TRACE(BDG_ID_ynpsE83, "ynpsE83");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("uv_int", "%E", uv_int, 2, 2);
    Bdgsnp("uv_box", "%E", uv_box, 4, 4);
    BdgSnpVal("limit", "%E", limit);
  }
  const double told = tol[0];
  auto give_up = [&](const char* why) {
    if (snap) BdgSnpLin(why);
    *hst_p = -1;
    return 0;
  };
  double box[6];
  if (ynpsE86(bsrf, uv_box, tol, box) < 0) return BdgFail(snap, "ynpsE86 error", -30);
  double bd = 0.0, pnto[3];
  int bst = 0;
  if (zkpb01(3, point, box, told, &bd, &bst, pnto) == 0 && bd >= told && bd > limit) {
    return give_up("ラフチェックで計算打ち切り");
  }
  const double umin = uv_box[0], vmin = uv_box[1], umax = uv_box[2], vmax = uv_box[3];
  const double du = 0.2 * (umax - umin), dv = 0.2 * (vmax - vmin);

  double uv[2] = {uv_int[0], uv_int[1]};
  double f0 = 0.0;
  if (ynpsE83_00(point, bsrf, uv, told, &f0) != 0) return give_up("収束せず");
  double cand[2] = {uv[0], uv[1]}, fc = f0;
  if (!(f0 < tolh)) {
    double prev = f0;
    int exits = 0;
    bool converged = false;
    for (int it = 1; it <= kNewtonIter && !converged; ++it) {
      double step[2];
      if (ynpsE83_01(point, bsrf, uv, told, on_srf_flg, step) != 0) return give_up("収束せず");
      double f = 0.0;
      Damped(point, bsrf, told, uv, step,
             [&](int j, double fv) {
               if (it <= kStrictIter) return fv < prev;
               return fv < (1.0 - std::ldexp(1.0, -(j + 1))) * prev;
             },
             cand, &f);
      const bool out = cand[0] < umin - du || cand[0] > umax + du || cand[1] < vmin - dv ||
                       cand[1] > vmax + dv;
      if (out) {
        if (++exits > kMaxExits) return give_up("規定回数以上エリア外に出たため計算打ち切り");
        if (cand[0] < umin - du) cand[0] = umin;
        if (cand[0] > umax + du) cand[0] = umax;
        if (cand[1] < vmin - dv) cand[1] = vmin;
        if (cand[1] > vmax + dv) cand[1] = vmax;
      }
      if (f < tolh) {
        converged = true;
        fc = f;
      } else {
        uv[0] = cand[0];
        uv[1] = cand[1];
        prev = f;
      }
    }
    if (!converged) return give_up("収束せず");
  }
  // A few more damped steps from the last iterate, keeping the best.
  if (snap) BdgSnpLin("改善ループスタート");
  double best = fc;
  double res[2] = {cand[0], cand[1]};
  for (int pass = 0; pass < kPasses; ++pass) {
    double step[2], c[2], f = 0.0;
    if (ynpsE83_01(point, bsrf, uv, told, on_srf_flg, step) != 0) break;
    Damped(point, bsrf, told, uv, step, [&](int, double fv) { return fv < fc; }, c, &f);
    if (f < best) {
      best = f;
      res[0] = c[0];
      res[1] = c[1];
    }
    uv[0] = c[0];
    uv[1] = c[1];
  }
  if (snap) BdgSnpLin("改善ループ終わり");
  if (std::fabs(res[0] - umin) < kSnapArea) {
    res[0] = umin;
  } else if (std::fabs(res[0] - umax) < kSnapArea) {
    res[0] = umax;
  }
  if (std::fabs(res[1] - vmin) < kSnapArea) {
    res[1] = vmin;
  } else if (std::fabs(res[1] - vmax) < kSnapArea) {
    res[1] = vmax;
  }
  int hst = 0;
  if (res[0] < umin) hst = 1;
  if (res[0] > umax) hst = 2;
  if (res[1] < vmin) hst = 3;
  if (res[1] > vmax) hst = 4;
  double pnt[3], dist = 0.0;
  if (PointDist(bsrf, res, point, pnt, &dist) != 0) return give_up("収束せず");
  std::copy_n(pnt, 3, hpoint);
  huv[0] = res[0];
  huv[1] = res[1];
  *dist_p = dist;
  *hst_p = hst;
  if (snap) {
    Bdgsnp("hpoint", "%E", hpoint, 3, 3);
    Bdgsnp("huv", "%E", huv, 2, 2);
    BdgSnpVal("dist", "%E", dist);
    BdgSnpVal("hst", "%d", hst);
  }
  return 0;
}

int ynpsE84(int ndiv, YNpsHist* div, int prev_num, int hstat, const double* tol,
            int* next_num_p) {
  BDG_TRACE(BDG_ID_ynpsE84, "ynpsE84");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  div[prev_num].hist = 1;
  int cand = *next_num_p;
  switch (hstat) {
    case -1:
      cand = -1;
      break;
    case 1:
      cand = div[prev_num].next_umin;
      break;
    case 2:
      cand = div[prev_num].next_umax;
      break;
    case 3:
      cand = div[prev_num].next_vmin;
      break;
    case 4:
      cand = div[prev_num].next_vmax;
      break;
    default:
      break;
  }
  if (cand < 0 || cand >= ndiv || div[cand].hist != 0) {
    for (int k = 0; k < ndiv; ++k) {
      if (div[k].hist == 0) {
        *next_num_p = div[k].iseq;
        if (snap) BdgSnpVal("next_num", "%d", *next_num_p);
        return 0;
      }
    }
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  *next_num_p = cand;
  if (snap) BdgSnpVal("next_num", "%d", cand);
  return 0;
}

int ynpsE85(const double* point, const YBsrf* bsrf, const double* tol, double* hpoint,
            double* huv, double* dist_p, int* hst_p) {
  BDG_TRACE(BDG_ID_ynpsE85, "ynpsE85");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const double fixed[4] = {a->brku_p[0], a->brkv_p[0], a->brku_p[e->nsgmu], a->brkv_p[e->nsgmv]};
  bool skip[4] = {false, false, false, false};
  YPoleInf* pole = nullptr;
  const int pst = yibs03(bsrf, &pole);
  if (pst < 0) return BdgFail(snap, "yibs03 error", -30);
  if (pst == 0 && pole != nullptr) {
    if (pole->poleu == YS || pole->poleu == YB) skip[0] = true;
    if (pole->poleu == YE || pole->poleu == YB) skip[2] = true;
    if (pole->polev == YS || pole->polev == YB) skip[1] = true;
    if (pole->polev == YE || pole->polev == YB) skip[3] = true;
  }
  double best = kFar;
  for (int side = 0; side < 4; ++side) {
    if (skip[side]) continue;
    YCrv* crv = nullptr;
    const int dir = side % 2;
    // A side that shrinks to a point without a pole record is a pole too:
    // its point is the end of the neighbouring sides.
    const int ist = ynpsE87(bsrf, dir, fixed[side], tol, &crv);
    if (ist == -2) continue;
    if (ist < 0) return BdgFail(snap, "ynpsE87 error", -30);
    double p[3], t = 0.0, d = 0.0;
    int hst = 0;
    const int cst = ynpc10(3, point, crv->bcrv_p, tol, p, &t, &d, &hst);
    if (WmFreeCvC(crv) != 0) return BdgFail(snap, "WmFreeCvC error", -10);
    if (cst < 0) return BdgFail(snap, "ynpc10 error", -30);
    if (d < best) {
      best = d;
      std::copy_n(p, 3, hpoint);
      *dist_p = d;
      *hst_p = hst;
      huv[0] = dir == 0 ? fixed[side] : t;
      huv[1] = dir == 0 ? t : fixed[side];
    }
  }
  if (best >= kFar) *dist_p = best;
  if (snap) {
    Bdgsnp("hpoint", "%E", hpoint, 3, 3);
    Bdgsnp("huv", "%E", huv, 2, 2);
    BdgSnpVal("dist", "%E", *dist_p);
  }
  return 0;
}

int ynpsE86(const YBsrf* bsrf, const double* uv_box, const double* tol, double* box) {
  BDG_TRACE(BDG_ID_ynpsE86, "ynpsE86");
  const bool snap = bdg_trc.snapping();
  if (KeptFormBox(bsrf, uv_box, tol[0], box)) {
    if (snap) Bdgsnp("box", "%E", box, 6, 6);
    return 0;
  }
  const YParea area{uv_box[0], uv_box[2], uv_box[1], uv_box[3]};
  int mu = 0, mv = 0, nup = 0, nvp = 0, nsgmu = 0, nsgmv = 0;
  double *brku = nullptr, *brkv = nullptr, *cp = nullptr;
  const int st = ykpt01(bsrf, 1, &area, 0, &mu, &mv, &nup, &nvp, &nsgmu, &nsgmv, &brku, &brkv, &cp);
  int status = 0;
  if (st < 0 || cp == nullptr) {
    status = st == -10 ? -10 : -30;
  } else if (zqBoxMargin(nup * nvp, cp, tol[0], box) != 0) {
    status = -30;
  }
  if (brku != nullptr && WmFreeWk(brku) != 0) status = -10;
  if (brkv != nullptr && WmFreeWk(brkv) != 0) status = -10;
  if (cp != nullptr && WmFreeWk(cp) != 0) status = -10;
  if (status != 0) return BdgFail(snap, "ykpt01 error", status);
  if (snap) Bdgsnp("box", "%E", box, 6, 6);
  return 0;
}

int ynpsE87(const YBsrf* bsrf, int dir_prm, double prm, const double* tol, YCrv** crv_p) {
  BDG_TRACE(BDG_ID_ynpsE87, "ynpsE87");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dir_prm", "%d", dir_prm);
    BdgSnpVal("prm", "%E", prm);
  }
  *crv_p = nullptr;
  if (bsrf->styp != YBFSRF || bsrf->srf_exp_p == nullptr) {
    return BdgFail(snap, "not a free-form surface", -1);
  }
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const int ret = (e->ratu == YNRAT && e->ratv == YNRAT && e->unimltu == e->mu &&
                   e->unimltv == e->mv)
                      ? 1
                      : 0;
  const bool rat = e->ratu == YRAT || e->ratv == YRAT;
  const int kind = !rat ? 1 : (e->homo == YYES ? 2 : 3);
  const int cpdim = rat ? 4 : 3;
  // Fixed direction f (the one of prm) and running direction r.
  const bool fu = dir_prm == 0;
  const int mf = fu ? e->mu : e->mv, nf = fu ? e->nup : e->nvp;
  const int sf = fu ? e->nsgmu : e->nsgmv, gf = fu ? e->unimltu : e->unimltv;
  const double* brkf = fu ? a->brku_p : a->brkv_p;
  const double* knotf = fu ? a->knotu_p : a->knotv_p;
  const std::int32_t* mltf = fu ? a->mltu_p : a->mltv_p;
  const int formf = fu ? e->formu : e->formv;
  const int mr = fu ? e->mv : e->mu, nr = fu ? e->nvp : e->nup;
  const int sr = fu ? e->nsgmv : e->nsgmu, gr = fu ? e->unimltv : e->unimltu;
  const double* brkr = fu ? a->brkv_p : a->brku_p;
  const std::int32_t* mltr = fu ? a->mltv_p : a->mltu_p;
  const int formr = fu ? e->formv : e->formu;
  if (mf > 60) return BdgFail(snap, "degree too high", -9);

  if (formf == YPERIODIC) {
    const double period = std::fabs(brkf[sf] - brkf[0]);
    if (period > 0.0) {
      prm -= period * std::trunc((prm - brkf[0]) / period);
      if (prm < brkf[0]) prm += period;
    }
  }
  // Work: the points of one fixed-direction row (and their weights) and the
  // new control points, weights and multiplicities.
  const int nwk = nf * cpdim + nf + nr * cpdim + nr;
  auto* wk = static_cast<double*>(WmAllcWk(WmSizAry(nwk, sizeof(double))));
  auto* mlt = static_cast<std::int32_t*>(
      WmAllcWk(WmSizAry(sr + 1, sizeof(std::int32_t))));
  if (wk == nullptr || mlt == nullptr) {
    if (wk != nullptr) WmFreeWk(wk);
    if (mlt != nullptr) WmFreeWk(mlt);
    return BdgFail(snap, "WmAllcWk error", -10);
  }
  double* row = wk;
  double* roww = row + nf * cpdim;
  double* ncp = roww + nf;
  double* nw = ncp + nr * cpdim;
  double work[4 * 64];
  int status = 0;
  for (int k = 0; k < nr && status == 0; ++k) {
    for (int i = 0; i < nf; ++i) {
      const int idx = fu ? k * e->nup + i : i * e->nup + k;
      const double* p = a->bspl_cp_p + static_cast<long>(idx) * cpdim;
      for (int c = 0; c < cpdim; ++c) row[i * cpdim + c] = p[c];
      roww[i] = rat ? p[3] : 1.0;
    }
    int seg = 0, kn = 0;
    double val[4];
    if (kind != 3) {
      if (zsCrvEval(cpdim, mf, nf, sf, YNRAT, YNO, gf, row, brkf, knotf, mltf, prm, 0, -1, 0,
                    &seg, &kn, val, work) != 0) {
        status = -9;
        break;
      }
      for (int c = 0; c < cpdim; ++c) ncp[k * cpdim + c] = val[c];
      continue;
    }
    if (zsCrvEval(1, mf, nf, sf, YNRAT, YNO, gf, roww, brkf, knotf, mltf, prm, 0, -1, 0, &seg,
                  &kn, val, work) != 0) {
      status = -9;
      break;
    }
    const double wsum = val[0];
    if (wsum < 1.0e-10) {
      status = -12;
      break;
    }
    for (int i = 0; i < nf; ++i) {
      double q[3];
      zqVecScale(3, roww[i] / wsum, row + i * cpdim, q);
      for (int c = 0; c < 3; ++c) row[i * 3 + c] = q[c];
    }
    if (zsCrvEval(3, mf, nf, sf, YNRAT, YNO, gf, row, brkf, knotf, mltf, prm, 0, -1, 0, &seg,
                  &kn, val, work) != 0) {
      status = -9;
      break;
    }
    for (int c = 0; c < 3; ++c) ncp[k * 3 + c] = val[c];
    nw[k] = wsum;
  }
  if (status == 0) {
    for (int j = 0; j <= sr; ++j) {
      if (gr != 0) {
        mlt[j] = (formr != YPERIODIC && (j == 0 || j == sr)) ? mr + 1 : gr;
      } else {
        mlt[j] = mltr[j];
      }
    }
    const int pdim = kind == 3 ? 3 : cpdim;
    if (formr == YCLOSE) {
      for (int c = 0; c < pdim; ++c) ncp[(nr - 1) * pdim + c] = ncp[c];
      if (kind == 3) nw[nr - 1] = nw[0];
    }
    const int period = formr == YPERIODIC ? 1 : 0;
    int cst = 0;
    if (kind == 1) {
      cst = ygfc01(3, mr, sr, brkr, mlt, nr, ncp, period, tol, crv_p);
    } else if (kind == 2) {
      cst = ygfc03(3, mr, sr, brkr, mlt, nr, ncp, period, tol, crv_p);
    } else {
      cst = ygfc02(3, mr, sr, brkr, mlt, nr, ncp, nw, period, tol, crv_p);
    }
    if (cst != 0 || *crv_p == nullptr) status = -9;
  }
  if (status == 0) {
    // A curve that shrinks to a point is a pole, not a boundary.
    const bool degenerate = ShrinksToPoint((*crv_p)->bcrv_p, brkr, sr, formr, tol[0]);
    if (degenerate) {
      WmFreeCvC(*crv_p);
      *crv_p = nullptr;
      status = -2;
    }
  }
  if (WmFreeWk(wk) != 0) status = status == 0 ? -10 : status;
  if (WmFreeWk(mlt) != 0) status = status == 0 ? -10 : status;
  if (status != 0) {
    if (*crv_p != nullptr && status == -10) {
      WmFreeCvC(*crv_p);
      *crv_p = nullptr;
    }
    return BdgFail(snap, "ynpsE87 failed", status);
  }
  if (snap) BdgSnpVal("status", "%d", ret);
  return ret;
}

int ynpsE88(const YBsrf* bsrf, const double* tol, int* ndiv_p, YNpsHist** div_p) {
  BDG_TRACE(BDG_ID_ynpsE88, "ynpsE88");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  const auto* rvl = static_cast<const YRvlAtr*>(bsrf->attribute_u);
  const YCrvExp* e = rvl->crv_p->bcrv_p->crv_exp_p;
  const int nsgm = e->nsgm;
  const int ndiv = 8 * nsgm;
  auto* div = static_cast<YNpsHist*>(
      WmAllcWk(WmSizAry(ndiv > 0 ? ndiv : 1, sizeof(YNpsHist))));
  if (div == nullptr) return BdgFail(snap, "WmAllcWk error", -10);
  // Eighths of a full turn in u, the segments of the generatrix in v.
  double pu[9];
  for (int i = 0; i <= 8; ++i) pu[i] = i / 8.0 * kZ2Pi;
  FillGrid(8, nsgm, pu, e->bspl_ary_p->brk_p, div);
  *ndiv_p = ndiv;
  *div_p = div;
  if (snap) BdgSnpVal("ndiv", "%d", ndiv);
  return 0;
}

int ynpsE89(const double* point, const YBsrf* bsrf, const double* tol, double* hpoint,
            double* huv, double* dist_p, int* hst_p) {
  BDG_TRACE(BDG_ID_ynpsE89, "ynpsE89");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("point", "%E", point, 3, 3);
  const auto* rvl = static_cast<const YRvlAtr*>(bsrf->attribute_u);
  const YCrv* crv = rvl->crv_p;
  double par[2] = {0.0, 0.0};
  int pst = 0;
  yvtp01(crv, par, &pst);
  auto fail = [&](const char* msg, int st) { return BdgFail(snap, msg, st == -10 ? -10 : -30); };
  double best = kFar;
  for (int end = 0; end < 2; ++end) {
    double p[3], c[3], prm = 0.0, r = 0.0;
    const int st = yvtp00(crv, end, p);
    if (st < 0) return fail("yvtp00 error", st);
    const int hst = zhpl00(3, p, 3, rvl->pnt, rvl->rev_vec, tol[0], tol[1], c, &prm, &r);
    if (hst < 0) return fail("zhpl00 error", hst);
    double x[3], y[3], len = 0.0, d[3], q[3], t = 0.0, dist = kFar;
    zqvt01(3, p, c, d);
    if (zqvt04(3, d, &len, x) != 0 || !(len > 0.0)) {
      // An end on the axis sweeps no circle: its own point.
      std::copy_n(p, 3, q);
      znpp00(3, point, p, &dist);
    } else {
      double w[3];
      zqVecCross(rvl->rev_vec, x, w);
      zqvt04(3, w, &len, y);
      const int cst = ynpcC0(3, point, c, r, x, y, 0.0, kZ2Pi, 0.0, kFar, tol[0], &dist, &t, q);
      if (cst < 0) return fail("ynpcC0 error", cst);
    }
    // The end circle wins unless it is farther.
    if (end == 0 || !(dist > best)) {
      best = dist;
      std::copy_n(q, 3, hpoint);
      // The circle turns from x towards rev_vec x x; a surface turned the
      // other way (YLEFT) reaches that point at the opposite angle.
      huv[0] = rvl->rlflag == YLEFT && t > 0.0 ? kZ2Pi - t : t;
      huv[1] = par[end];
      *dist_p = dist;
    }
  }
  *hst_p = 0;
  if (snap) {
    Bdgsnp("hpoint", "%E", hpoint, 3, 3);
    Bdgsnp("huv", "%E", huv, 2, 2);
    BdgSnpVal("dist", "%E", *dist_p);
  }
  return 0;
}

namespace {

// The five drivers of the area-division search.
enum class Road { kNearest, kNearestFrom, kInvert, kInvertFrom, kRevolved };

// A lower bound of the distance from point to the part of a surface of
// revolution over one area (one span of its generatrix): the span's
// control points bound the swept part within radius rmax of the axis and
// the axial band zmin..zmax, whatever the angle.  0 (no bound) where the
// points are not at hand.
double RevolvedAreaBound(const double* point, const YBsrf* bsrf, const YNpsHist& a) {
  const auto* rvl = static_cast<const YRvlAtr*>(bsrf->attribute_u);
  if (rvl == nullptr || rvl->crv_p == nullptr || rvl->crv_p->bcrv_p == nullptr) return 0.0;
  const YCrvExp* e = rvl->crv_p->bcrv_p->crv_exp_p;
  if (e == nullptr || e->form == YPERIODIC || e->bspl_ary_p == nullptr) return 0.0;
  const YBsplAry* ary = e->bspl_ary_p;
  const int m = e->m;
  int s = m;
  for (int i = m; i < e->ncp; ++i) {
    if (ary->knot_p[i] <= a.vmin && a.vmin < ary->knot_p[i + 1]) s = i;
  }
  if (a.vmax > ary->knot_p[s + 1]) return 0.0;
  double ax[3], len = 0.0;
  if (zqvt04(3, rvl->rev_vec, &len, ax) != 0 || !(len > 0.0)) return 0.0;
  const bool rat = e->rat == YRAT;
  const int hd = rat ? 4 : 3;
  double rmax = 0.0, zmin = HUGE_VAL, zmax = -HUGE_VAL;
  for (int i = s - m; i <= s; ++i) {
    const double* c = ary->bspl_cp_p + static_cast<long>(hd) * i;
    if (rat && !(c[3] > 0.0)) return 0.0;
    const double w = rat && e->homo == YYES ? c[3] : 1.0;
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = c[k] / w - rvl->pnt[k];
    const double z = q[0] * ax[0] + q[1] * ax[1] + q[2] * ax[2];
    double r2 = 0.0;
    for (int k = 0; k < 3; ++k) r2 += (q[k] - z * ax[k]) * (q[k] - z * ax[k]);
    rmax = std::fmax(rmax, std::sqrt(r2));
    zmin = std::fmin(zmin, z);
    zmax = std::fmax(zmax, z);
  }
  double p[3];
  for (int k = 0; k < 3; ++k) p[k] = point[k] - rvl->pnt[k];
  const double pz = p[0] * ax[0] + p[1] * ax[1] + p[2] * ax[2];
  double pr2 = 0.0;
  for (int k = 0; k < 3; ++k) pr2 += (p[k] - pz * ax[k]) * (p[k] - pz * ax[k]);
  const double dr = std::fmax(0.0, std::sqrt(pr2) - rmax);
  const double dz = std::fmax(0.0, std::fmax(zmin - pz, pz - zmax));
  return std::sqrt(dr * dr + dz * dz);
}

// A lower bound of the distance from point to the part of a free surface
// over one area (a knot span in each direction): the hull bound of the
// Cartesian control points of the span.  0 (no bound) where the points are
// not at hand: periodic nets, weights not above 0, spans of more than 256
// points.
double AreaBound(const double* point, const YSrfExp* e, const YNpsHist& a) {
  if (e->formu == YPERIODIC || e->formv == YPERIODIC) return 0.0;
  const int mu = e->mu, mv = e->mv;
  if ((mu + 1) * (mv + 1) > 256) return 0.0;
  const YSrfBsplAry* ary = e->srf_bspl_ary_p;
  auto first = [](int m, int ncp, const double* knot, double lo) {
    int s = m;
    for (int i = m; i < ncp; ++i) {
      if (knot[i] <= lo && lo < knot[i + 1]) s = i;
    }
    return s - m;
  };
  const int fu = first(mu, e->nup, ary->knotu_p, a.umin);
  const int fv = first(mv, e->nvp, ary->knotv_p, a.vmin);
  const bool rat = e->ratu == YRAT || e->ratv == YRAT;
  const int hd = rat ? 4 : 3;
  double pts[3 * 256];
  int n = 0;
  for (int j = fv; j <= fv + mv; ++j) {
    for (int i = fu; i <= fu + mu; ++i) {
      const double* c = ary->bspl_cp_p + static_cast<long>(hd) * (static_cast<long>(j) * e->nup + i);
      const double w = rat && e->homo == YYES ? c[3] : 1.0;
      if (rat && !(c[3] > 0.0)) return 0.0;
      for (int k = 0; k < 3; ++k) pts[3 * n + k] = c[k] / w;
      ++n;
    }
  }
  return YnpsHullBound(point, n, pts);
}

// A projected Newton descent of |S - point|^2 / 2 inside one area (box
// umin, vmin, umax, vmax) from start, with the full Hessian and halving
// steps: the local minimum of the area where the tangent-plane iteration
// of ynpsE83 gives up (a point farther above the surface than its radius
// of curvature).  False when an evaluation fails.
bool AreaDescent(const double* point, const YBsrf* bsrf, const double* box, const double* start,
                 double* pnt, double* uv, double* dist) {
  double u = start[0], v = start[1];
  auto eval = [&](double a, double b, int nder, double* val) {
    const double q[2] = {a, b};
    return yvsf13(bsrf, q, nder, -1, -1, val) == 0;
  };
  double val[18];
  if (!eval(u, v, 2, val)) return false;
  auto d2 = [&](const double* s) {
    double r = 0.0;
    for (int k = 0; k < 3; ++k) r += (s[k] - point[k]) * (s[k] - point[k]);
    return r;
  };
  double f = d2(val);
  for (int it = 0; it < 100; ++it) {
    double r[3], g[2] = {0.0, 0.0}, h[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) r[k] = val[k] - point[k];
    for (int k = 0; k < 3; ++k) {
      g[0] += r[k] * val[3 + k];
      g[1] += r[k] * val[6 + k];
      h[0] += val[3 + k] * val[3 + k] + r[k] * val[9 + k];
      h[1] += val[3 + k] * val[6 + k] + r[k] * val[12 + k];
      h[2] += val[6 + k] * val[6 + k] + r[k] * val[15 + k];
    }
    // Parameters held at an edge of the area where the gradient pushes out.
    const bool fix[2] = {(u <= box[0] && g[0] > 0.0) || (u >= box[2] && g[0] < 0.0),
                         (v <= box[1] && g[1] > 0.0) || (v >= box[3] && g[1] < 0.0)};
    double st[2] = {0.0, 0.0};
    const double det = h[0] * h[2] - h[1] * h[1];
    if (!fix[0] && !fix[1] && h[0] > 0.0 && det > 0.0) {
      st[0] = -(h[2] * g[0] - h[1] * g[1]) / det;
      st[1] = -(h[0] * g[1] - h[1] * g[0]) / det;
    } else {
      const double sc = std::fabs(h[0]) + std::fabs(h[2]) + 1.0e-300;
      for (int c = 0; c < 2; ++c) {
        if (fix[c]) continue;
        const double hc = c == 0 ? h[0] : h[2];
        st[c] = hc > 0.0 ? -g[c] / hc : -g[c] / sc;
      }
    }
    bool moved = false;
    double lam = 1.0;
    for (int k = 0; k < 50; ++k, lam *= 0.5) {
      const double nu = std::clamp(u + lam * st[0], box[0], box[2]);
      const double nv = std::clamp(v + lam * st[1], box[1], box[3]);
      double nval[18];
      if (!eval(nu, nv, 2, nval)) return false;
      const double nf = d2(nval);
      if (nf < f) {
        const double scale = 1.0 + std::fabs(u) + std::fabs(v);
        moved = std::fabs(nu - u) + std::fabs(nv - v) > 1.0e-15 * scale;
        u = nu;
        v = nv;
        f = nf;
        std::copy_n(nval, 18, val);
        break;
      }
    }
    if (!moved) break;
  }
  std::copy_n(val, 3, pnt);
  uv[0] = u;
  uv[1] = v;
  *dist = std::sqrt(f);
  return true;
}

// The areas other than the accepted one (none when -1) whose bound lies below *cdist,
// searched nearest bound first, each from its best sample; a converged
// answer nearer than *cdist replaces cpnt, cuv and *cdist.  0; -10 memory;
// -30 a failing search.
int SearchCloserAreas(const double* point, const YBsrf* bsrf, const double* tol, double tolh,
                      const double* tu, const double* tv, int ndiv, YNpsHist* div, int accepted,
                      double* cpnt, double* cuv, double* cdist) {
  struct Cand {
    double lb;
    int k;
  };
  auto* cand = static_cast<Cand*>(WmAllcWk(WmSizAry(ndiv, sizeof(Cand))));
  if (cand == nullptr) return -10;
  int n = 0;
  for (int k = 0; k < ndiv; ++k) {
    if (k == accepted) continue;
    const double lb = bsrf->styp == YBREVOLUTION ? RevolvedAreaBound(point, bsrf, div[k])
                                                 : AreaBound(point, bsrf->srf_exp_p, div[k]);
    if (lb < *cdist - 1.0e-10) cand[n++] = {lb, k};
  }
  std::sort(cand, cand + n, [](const Cand& x, const Cand& y) {
    return x.lb < y.lb || (x.lb == y.lb && x.k < y.k);
  });
  int status = 0;
  for (int i = 0; i < n && status == 0; ++i) {
    if (!(cand[i].lb < *cdist - 1.0e-10)) break;
    const YNpsHist& a = div[cand[i].k];
    double start[2], pnt[3], uv[2], dist = kFar;
    int hst = -1;
    if (ynpsE82(point, bsrf, tol, ndiv, div, cand[i].k, start) < 0) {
      status = -30;
      break;
    }
    const double box[4] = {a.umin, a.vmin, a.umax, a.vmax};
    if (ynpsE83(point, bsrf, tol, tolh, 0, start, box, *cdist, pnt, uv, &dist, &hst) < 0) {
      status = -30;
      break;
    }
    if (hst == -1) {
      if (!AreaDescent(point, bsrf, box, start, pnt, uv, &dist)) {
        status = -30;
        break;
      }
      hst = 0;
    }
    const bool ok = hst == 0 || (hst >= 1 && hst <= 4 && tu[0] <= uv[0] && uv[0] <= tu[1] &&
                                 tv[0] <= uv[1] && uv[1] <= tv[1]);
    if (ok && dist < *cdist) {
      std::copy_n(pnt, 3, cpnt);
      cuv[0] = uv[0];
      cuv[1] = uv[1];
      *cdist = dist;
    }
  }
  WmFreeWk(cand);
  return status;
}

// The shared loop of the drivers; iuv is read by the two From roads only.
int AreaDriver(bool snap, Road road, const YBsrf* bsrf, const double* point, const double* iuv,
               const double* tol, double tolh, double* hpnt, double* huv, double* hdist,
               int* hstat) {
  const bool invert = road == Road::kInvert || road == Road::kInvertFrom;
  const bool revolved = road == Road::kRevolved;
  const bool from = road == Road::kNearestFrom || road == Road::kInvertFrom;
  double tu[2] = {-kFar, kFar}, tv[2] = {-kFar, kFar};
  int su = 0, sv = 0;
  if (!invert && yibs05(bsrf, tu, tv, &su, &sv) < 0) return BdgFail(snap, "yibs05 error", -30);
  int ndiv = 0;
  YNpsHist* div = nullptr;
  if (revolved) {
    if (ynpsE88(bsrf, tol, &ndiv, &div) < 0) return BdgFail(snap, "ynpsE88 error", -30);
  } else if (ynpsE80(bsrf, tol, &ndiv, &div) < 0) {
    return BdgFail(snap, "ynpsE80 error", -30);
  }
  auto fail = [&](const char* msg) {
    WmFreeWk(div);
    return BdgFail(snap, msg, -30);
  };
  int area = -1;
  double start[2] = {0.0, 0.0};
  double limit = kFar;
  bool have_start = false;
  // The limit stays the same for the whole search on the From roads and
  // on the global inversion; the others take it per area.
  const bool fixed_limit = from || invert;
  if (from) {
    for (int k = 0; k < ndiv; ++k) {
      if (div[k].umin <= iuv[0] && iuv[0] <= div[k].umax && div[k].vmin <= iuv[1] &&
          iuv[1] <= div[k].vmax) {
        area = k;
      }
    }
    if (area >= 0) {
      start[0] = iuv[0];
      start[1] = iuv[1];
      have_start = true;
    }
  }
  if (area < 0) {
    if (ynpsE81(point, bsrf, tol, ndiv, div, &area) < 0) return fail("ynpsE81 error");
    if (fixed_limit) {
      const double corner[2] = {div[area].umin, div[area].vmin};
      if (PointDist(bsrf, corner, point, nullptr, &limit) != 0) return fail("yvsf00 error");
    }
  }
  double cpnt[3] = {0.0, 0.0, 0.0}, cuv[2] = {0.0, 0.0}, cdist = kFar;
  int chst = -1;
  bool retried = false;
  bool accepted = false;
  for (;;) {
    if (!have_start) {
      if (ynpsE82(point, bsrf, tol, ndiv, div, area, start) < 0) return fail("ynpsE82 error");
      if (!fixed_limit && PointDist(bsrf, start, point, nullptr, &limit) != 0) {
        return fail("yvsf00 error");
      }
    }
    have_start = false;
    const double box[4] = {div[area].umin, div[area].vmin, div[area].umax, div[area].vmax};
    int hst = -1;
    if (ynpsE83(point, bsrf, tol, tolh, invert ? 1 : 0, start, box, limit, cpnt, cuv, &cdist,
                &hst) < 0) {
      return fail("ynpsE83 error");
    }
    if (invert ? hst != -1
               : hst == 0 || (hst >= 1 && hst <= 4 && tu[0] <= cuv[0] && cuv[0] <= tu[1] &&
                              tv[0] <= cuv[1] && cuv[1] <= tv[1])) {
      chst = road == Road::kNearest || road == Road::kNearestFrom ? 0 : hst;
      accepted = true;
      break;
    }
    if (road == Road::kNearestFrom && !retried) {
      retried = true;
      continue;
    }
    if (ynpsE84(ndiv, div, area, hst, tol, &area) == 1) break;
  }
  double bpnt[3] = {0.0, 0.0, 0.0}, buv[2] = {0.0, 0.0}, bdist = kFar;
  int bhst = 1;
  if (revolved) {
    if (ynpsE89(point, bsrf, tol, bpnt, buv, &bdist, &bhst) < 0) return fail("ynpsE89 error");
  } else if (ynpsE85(point, bsrf, tol, bpnt, buv, &bdist, &bhst) < 0) {
    return fail("ynpsE85 error");
  }
  if (!accepted || bdist < cdist) {
    std::copy_n(bpnt, 3, cpnt);
    cuv[0] = buv[0];
    cuv[1] = buv[1];
    cdist = bdist;
    chst = bhst;
  }
  // The global nearest point: neither the first converged area nor the
  // boundary need hold it (every area may have given up from its start),
  // so every other area whose hull bound lies below the distance found is
  // searched too, the nearest bound first.
  bool closer = false;
  if (road == Road::kNearest || revolved) {
    const double before = cdist;
    const int st = SearchCloserAreas(point, bsrf, tol, tolh, tu, tv, ndiv, div,
                                     accepted ? area : -1, cpnt, cuv, &cdist);
    if (st != 0) return fail(st == -10 ? "WmAllcWk error" : "ynpsE83 error");
    // An answer held at a side of its area (or of the searches' widened
    // areas) is carried on across the areas to the local minimum of the
    // surface's range.
    const double range[4] = {tu[0], tv[0], tu[1], tv[1]};
    double ppnt[3], puv[2], pdist = kFar;
    if (!AreaDescent(point, bsrf, range, cuv, ppnt, puv, &pdist)) return fail("yvsf13 error");
    if (pdist < cdist) {
      std::copy_n(ppnt, 3, cpnt);
      cuv[0] = puv[0];
      cuv[1] = puv[1];
      cdist = pdist;
    }
    closer = cdist < before;
  }
  std::copy_n(cpnt, 3, hpnt);
  huv[0] = cuv[0];
  huv[1] = cuv[1];
  *hdist = cdist;
  if (revolved && !closer) {
    *hstat = chst;
  } else if (cdist < tol[0]) {
    *hstat = 0;
  } else {
    double val[9], nrm[3], d[3], ang = 0.0;
    yvsf00(bsrf, huv, 1, val, nrm);
    zqvt01(3, point, hpnt, d);
    zqVecAngle(3, nrm, d, &ang);
    *hstat = (std::fabs(ang) < tol[1] || std::fabs(ang - kZPi) < tol[1]) ? 0 : 1;
  }
  if (snap) {
    Bdgsnp("hpnt", "%E", hpnt, 3, 3);
    Bdgsnp("huv", "%E", huv, 2, 2);
    BdgSnpVal("hdist", "%E", *hdist);
    BdgSnpVal("hstat", "%d", *hstat);
  }
  if (WmFreeWk(div) != 0) return BdgFail(snap, "WmFreeWk error", -10);
  return 0;
}

// Trace lines of a driver's arguments.
void SnapArgs(bool snap, const double* point, const double* iuv) {
  if (!snap) return;
  Bdgsnp("point", "%E", point, 3, 3);
  if (iuv != nullptr) Bdgsnp("iuv", "%E", iuv, 2, 2);
}

}  // namespace

int ynpsD8(const YBsrf* bsrf, const double* point, const double* tol, double tolh,
           double* hpnt, double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynpsD8, "ynpsD8");
  const bool snap = bdg_trc.snapping();
  SnapArgs(snap, point, nullptr);
  return AreaDriver(snap, Road::kNearest, bsrf, point, nullptr, tol, tolh, hpnt, huv, hdist,
                    hstat);
}

int ynpsD9(const YBsrf* bsrf, const double* point, const double* iuv, const double* tol,
           double tolh, double* hpnt, double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynpsD9, "ynpsD9");
  const bool snap = bdg_trc.snapping();
  SnapArgs(snap, point, iuv);
  return AreaDriver(snap, Road::kNearestFrom, bsrf, point, iuv, tol, tolh, hpnt, huv, hdist,
                    hstat);
}

int yvspD8(const YBsrf* bsrf, const double* pnt, const double* tol, double tolh, double* hpnt,
           double* huv, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_yvspD8, "yvspD8");
  const bool snap = bdg_trc.snapping();
  SnapArgs(snap, pnt, nullptr);
  return AreaDriver(snap, Road::kInvert, bsrf, pnt, nullptr, tol, tolh, hpnt, huv, hdist_p,
                    hstat_p);
}

int yvspD9(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double tolh, double* hpnt, double* huv, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_yvspD9, "yvspD9");
  const bool snap = bdg_trc.snapping();
  SnapArgs(snap, pnt, iuv);
  return AreaDriver(snap, Road::kInvertFrom, bsrf, pnt, iuv, tol, tolh, hpnt, huv, hdist_p,
                    hstat_p);
}

int ynpsD12(const YBsrf* bsrf_p, const double* point, const double* tol, double tolh,
            double* hpoint, double* huv, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpsD12, "ynpsD12");
  const bool snap = bdg_trc.snapping();
  SnapArgs(snap, point, nullptr);
  return AreaDriver(snap, Road::kRevolved, bsrf_p, point, nullptr, tol, tolh, hpoint, huv,
                    hdist_p, hstat_p);
}
