// Inversion of points on base surfaces to their parameters: closed forms for
// the analytic kinds, nearest-point searches from control-net starts for the
// others.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/surfacequery/ysurfacequery.h"

namespace {

// Angle of (x, y) in [0, 2 pi), 0 when both are exactly 0.
double Angle2Pi(double x, double y) {
  if (x == 0.0 && y == 0.0) return 0.0;
  double a = std::atan2(y, x);
  if (a < 0.0) a += kZ2Pi;
  return a;
}

void SnapUv(const char* label, const double* uv) {
  BdgSnpLinF("%s %.17g %.17g", label, uv[0], uv[1]);
}

}  // namespace

int yvspD3(const double* pntcon, const double* cpnt, double radius, double pos,
           const double* cn_xvec, const double* cn_yvec, const double* cn_zvec, double* uv) {
  BDG_TRACE(BDG_ID_yvspD3, "yvspD3");
  const bool snap = bdg_trc.snapping();
  double d[3] = {pntcon[0] - cpnt[0], pntcon[1] - cpnt[1], pntcon[2] - cpnt[2]};
  double c1[3], c2[3], r[3], len = 0.0;
  zqVecCross(cn_zvec, d, c1);
  zqVecCross(c1, cn_zvec, c2);
  double p[3] = {pntcon[0], pntcon[1], pntcon[2]};
  if (zqDot(3, c2, c2) >= 1.0e-18 && zqvt04(3, c2, &len, r) == 0) {
    const double rim[3] = {cpnt[0] + radius * r[0], cpnt[1] + radius * r[1],
                           cpnt[2] + radius * r[2]};
    const double apex[3] = {cpnt[0] + pos * cn_zvec[0], cpnt[1] + pos * cn_zvec[1],
                            cpnt[2] + pos * cn_zvec[2]};
    double g[3], dist = 0.0;
    if (zqvt09(3, apex, rim, &dist, g) == 0 && dist >= 1.0e-18) {
      const double w[3] = {pntcon[0] - rim[0], pntcon[1] - rim[1], pntcon[2] - rim[2]};
      const double t = zqDot(3, w, g);
      for (int i = 0; i < 3; ++i) p[i] = rim[i] + t * g[i];
    }
  }
  const double e[3] = {p[0] - cpnt[0], p[1] - cpnt[1], p[2] - cpnt[2]};
  uv[0] = Angle2Pi(zqDot(3, e, cn_xvec), zqDot(3, e, cn_yvec));
  uv[1] = zqDot(3, e, cn_zvec);
  if (snap) SnapUv("uv", uv);
  return 0;
}

int yvsp01(const YBsrf* bsrf_p, const double* pnt, const double* tol, double* uv,
           int* uvio_p) {
  BDG_TRACE(BDG_ID_yvsp01, "yvsp01");
  const bool snap = bdg_trc.snapping();
  *uvio_p = 0;
  if (bsrf_p == nullptr) return BdgFail(snap, "bsrf_p is NULL", -1);
  const int styp = static_cast<int>(bsrf_p->styp);
  if (styp < 1 || styp > 7) return BdgFail(snap, "bsrf_p styp error", -50);
  if (snap) BdgSnpLinF("pnt %.17g %.17g %.17g", pnt[0], pnt[1], pnt[2]);
  switch (bsrf_p->styp) {
    case YBPLANE: {
      const auto* a = static_cast<const YPlnAtr*>(bsrf_p->attribute_u);
      const double d[3] = {pnt[0] - a->pnt[0], pnt[1] - a->pnt[1], pnt[2] - a->pnt[2]};
      uv[0] = zqDot(3, d, a->base_x);
      uv[1] = zqDot(3, d, a->base_y);
      break;
    }
    case YBCYLINDER: {
      const auto* a = static_cast<const YCylAtr*>(bsrf_p->attribute_u);
      const double d[3] = {pnt[0] - a->center[0], pnt[1] - a->center[1],
                           pnt[2] - a->center[2]};
      uv[0] = Angle2Pi(zqDot(3, d, a->base_x), zqDot(3, d, a->base_y));
      uv[1] = zqDot(3, d, a->base_z);
      break;
    }
    case YBCONE: {
      const auto* a = static_cast<const YCneAtr*>(bsrf_p->attribute_u);
      yvspD3(pnt, a->center, a->radius, a->pos, a->base_x, a->base_y, a->base_z, uv);
      break;
    }
    case YBSPHERE: {
      const auto* a = static_cast<const YSphAtr*>(bsrf_p->attribute_u);
      const double d[3] = {pnt[0] - a->center[0], pnt[1] - a->center[1],
                           pnt[2] - a->center[2]};
      const double px = zqDot(3, d, a->base_x), py = zqDot(3, d, a->base_y), pz = zqDot(3, d, a->base_z);
      double c[3];
      zqVecCross(d, a->base_z, c);
      const double h = std::sqrt(zqDot(3, c, c));
      if (std::fabs(px) < 1.0e-15 && std::fabs(py) < 1.0e-15) {
        uv[0] = kZPi;
      } else {
        uv[0] = std::atan2(py, px);
        if (uv[0] < 0.0) uv[0] += kZ2Pi;
      }
      uv[1] = (std::fabs(pz) < 1.0e-15 && h < 1.0e-15) ? 0.0 : std::atan2(pz, h);
      break;
    }
    default: {
      // A net that is not Bezier-segmented is searched in its Bezier form.
      const int st = yvspD0(YnpsBezierForm(bsrf_p), pnt, tol, uv, uvio_p);
      if (st < 0) return BdgFail(snap, "yvspD0 error", st);
      if (snap) {
        SnapUv("uv", uv);
        BdgSnpVal("status", "d", st);
      }
      return st;
    }
  }
  double s[3];
  if (yvsf13(bsrf_p, uv, 0, -1, -1, s) < 0) return BdgFail(snap, "yvsf13 error", -30);
  const double e[3] = {pnt[0] - s[0], pnt[1] - s[1], pnt[2] - s[2]};
  if (zqDot(3, e, e) > tol[0] * tol[0]) {
    if (snap) {
      SnapUv("uv", uv);
      BdgSnpVal("status", "d", 1);
    }
    return 1;
  }
  int valid[2] = {0, 0};
  double folded[2];
  if (yibs06(bsrf_p, uv, valid, folded) != 0) return BdgFail(snap, "yibs06 error", -9);
  uv[0] = folded[0];
  uv[1] = folded[1];
  *uvio_p = (valid[0] != 0 || valid[1] != 0) ? 1 : 0;
  if (snap) {
    SnapUv("uv", uv);
    BdgSnpVal("uvio", "d", *uvio_p);
    BdgSnpVal("status", "d", 0);
  }
  return 0;
}

int yvspD0(const YBsrf* bsrf_p, const double* pnt, const double* tol, double* uv,
           int* uvio_p) {
  BDG_TRACE(BDG_ID_yvspD0, "yvspD0");
  const bool snap = bdg_trc.snapping();
  uv[0] = 0.0;
  uv[1] = 0.0;
  *uvio_p = 0;
  double init_uv[6] = {0, 0, 0, 0, 0, 0};
  int num = 0;
  const int st1 = yvspD1(bsrf_p, pnt, tol, 3, &num, init_uv);
  if (st1 < 0) return BdgFail(snap, "yvspD1 error", -30);
  if (st1 == 1 && num == 0) {
    const auto* rv = static_cast<const YRvlAtr*>(bsrf_p->attribute_u);
    if (bsrf_p->styp == YBREVOLUTION && rv != nullptr && rv->crv_p != nullptr &&
        rv->crv_p->bcrv_p != nullptr && rv->crv_p->bcrv_p->ctyp == YBLINE) {
      double f[3], fprm = 0.0, fdst = 0.0;
      if (zhpl00(3, pnt, 3, rv->pnt, rv->rev_vec, tol[0], tol[1], f, &fprm, &fdst) < 0)
        return BdgFail(snap, "zhpl00 error", -30);
      init_uv[1] = fprm;
      double e1[3], dist = 0.0;
      const int s9 = zqvt09(3, f, pnt, &dist, e1);
      if (s9 < 0) return BdgFail(snap, "zqvt09 error", -30);
      init_uv[0] = 0.0;
      if (s9 == 0) {
        const auto* ln = static_cast<const YLinAtr*>(rv->crv_p->bcrv_p->attribute_u);
        double x[3] = {0.0, 0.0, 0.0}, xprm = 0.0;
        const int sx = zxli00(ln->pnt, ln->drc_vec, pnt, rv->rev_vec, tol[0], tol[1], x, &xprm);
        if (sx != 2) {
          if (sx == 1) x[0] = x[1] = x[2] = 0.0;
          double e2[3], d2 = 0.0;
          const int s92 = zqvt09(3, f, x, &d2, e2);
          if (s92 < 0) return BdgFail(snap, "zqvt09 error", -30);
          double ang = 0.0;
          if (s92 == 0 && zqVecAngleSgn(e2, e1, rv->rev_vec, &ang) == 0) init_uv[0] = ang;
        }
      }
    } else {
      double tu[2], tv[2];
      int su = 0, sv = 0;
      if (yibs05(bsrf_p, tu, tv, &su, &sv) < 0) return BdgFail(snap, "yibs05 error", -30);
      auto start = [](const double* t) {
        const bool lo = std::fabs(t[0]) < 1.0e50, hi = std::fabs(t[1]) < 1.0e50;
        if (lo && hi) return 0.5 * (t[0] + t[1]);
        if (lo) return t[0] + 1.0;
        if (hi) return t[1] - 1.0;
        return 0.0;
      };
      init_uv[0] = start(tu);
      init_uv[1] = start(tv);
    }
    num = 1;
  }
  double best = std::numeric_limits<double>::max();
  double hpnt[3], huv[2], hdist = 0.0;
  int hstat = 0;
  for (int k = 0; k < num; ++k) {
    if (ynps11(pnt, bsrf_p, init_uv + 2 * k, tol, hpnt, huv, &hdist, &hstat) < 0)
      return BdgFail(snap, "ynps11 error", -30);
    if (hdist < tol[0]) {
      int valid[2];
      if (yibs06(bsrf_p, huv, valid, uv) != 0) return BdgFail(snap, "yibs06 error", -9);
      if (snap) SnapUv("uv", uv);
      return 0;
    }
    if (hdist < best) {
      best = hdist;
      uv[0] = huv[0];
      uv[1] = huv[1];
    }
  }
  if (ynps10(pnt, bsrf_p, tol, hpnt, huv, &hdist, &hstat) < 0)
    return BdgFail(snap, "ynps10 error", -30);
  int st = 1;
  if (hdist < tol[0]) {
    uv[0] = huv[0];
    uv[1] = huv[1];
    st = 0;
  } else if (hdist < best) {
    uv[0] = huv[0];
    uv[1] = huv[1];
  }
  if (snap) {
    SnapUv("uv", uv);
    BdgSnpVal("status", "d", st);
  }
  return st;
}

int yvspD1(const YBsrf* bsrf_p, const double* pnt, const double* tol, int max_uv,
           int* num_uv_p, double* init_uv) {
  BDG_TRACE(BDG_ID_yvspD1, "yvspD1");
  const bool snap = bdg_trc.snapping();
  *num_uv_p = 0;
  if (max_uv < 1 || max_uv > 3) return BdgFail(snap, "max_uv <= 0  error", -1);
  if (yibs00(bsrf_p) != 0) return BdgFail(snap, "yibs00 error", -50);
  const int styp = static_cast<int>(bsrf_p->styp);
  if (styp < 1 || styp > 7) return BdgFail(snap, "bsrf_p YEFORM  error", -50);
  if (bsrf_p->styp == YBTABCYL) {
    const int st = yvspD2(bsrf_p, pnt, tol, max_uv, num_uv_p, init_uv);
    if (st < 0) return BdgFail(snap, "yvspD2 error", st);
    return 0;
  }
  const YPoleInf* pole = nullptr;
  if (bsrf_p->styp == YBREVOLUTION)
    pole = static_cast<const YRvlAtr*>(bsrf_p->attribute_u)->pole_inf_p;
  else if (bsrf_p->styp == YBCONE)
    pole = static_cast<const YCneAtr*>(bsrf_p->attribute_u)->pole_inf_p;
  else if (bsrf_p->styp == YBSPHERE)
    pole = static_cast<const YSphAtr*>(bsrf_p->attribute_u)->pole_inf_p;
  else if (bsrf_p->styp == YBFSRF && bsrf_p->srf_exp_p != nullptr)
    pole = bsrf_p->srf_exp_p->pole_inf_p;

  YParea* parea = nullptr;
  int status = 0;
  double *brku = nullptr, *brkv = nullptr, *cp = nullptr, *upar = nullptr, *vpar = nullptr;
  double ustack[50], vstack[50];
  auto release = [&](int st) {
    if (parea != nullptr && WmFreeWk(parea) != 0) st = BdgFail(snap, "WmFreeWk error(parea_p)", -10);
    if (cp != nullptr && WmFreeWk(cp) != 0) st = BdgFail(snap, "WmFreeWk error(cp_p)", -10);
    if (brku != nullptr && WmFreeWk(brku) != 0) st = BdgFail(snap, "WmFreeWk error(brk_u)", -10);
    if (brkv != nullptr && WmFreeWk(brkv) != 0) st = BdgFail(snap, "WmFreeWk error(brk_v)", -10);
    if (upar != nullptr && upar != ustack && WmFreeWk(upar) != 0)
      st = BdgFail(snap, "WmFreeWk error(u_cp_par)", -10);
    if (vpar != nullptr && vpar != vstack && WmFreeWk(vpar) != 0)
      st = BdgFail(snap, "WmFreeWk error(v_cp_par)", -10);
    if (snap) {
      BdgSnpVal("num_uv", "d", *num_uv_p);
      BdgSnpVal("status", "d", st);
    }
    return st;
  };
  if (bsrf_p->styp == YBCYLINDER) {
    double hu[2] = {0.0, kZ2Pi}, hv[2];
    int su = 0, sv = 0;
    if (yibs01(bsrf_p, hu, hv, &su, &sv) < 0) return release(BdgFail(snap, "yibs01 error", -50));
    parea = static_cast<YParea*>(WmAllcWk(static_cast<std::int32_t>(sizeof(YParea))));
    if (parea == nullptr) return release(BdgFail(snap, "WmAllcWk error(parea_p)", -10));
    parea->su = hu[0];
    parea->eu = hu[1];
    parea->sv = -100.0;
    parea->ev = 100.0;
  }
  int mu = 0, mv = 0, nup = 0, nvp = 0, nsgmu = 0, nsgmv = 0;
  const int kst = ykpt01(bsrf_p, parea != nullptr ? 1 : 0, parea, 0, &mu, &mv, &nup, &nvp,
                         &nsgmu, &nsgmv, &brku, &brkv, &cp);
  if (kst == 1 || cp == nullptr) return release(kst < 0 ? BdgFail(snap, "ykpt01  error", kst) : 1);
  if (kst < 0) return release(BdgFail(snap, "ykpt01  error", kst));
  upar = nup <= 50 ? ustack
                   : static_cast<double*>(WmAllcWk(WmSizAry(nup, sizeof(double))));
  if (upar == nullptr) return release(BdgFail(snap, "WmAllcWk error(u_cp_par)", -10));
  vpar = nvp <= 50 ? vstack
                   : static_cast<double*>(WmAllcWk(WmSizAry(nvp, sizeof(double))));
  if (vpar == nullptr) return release(BdgFail(snap, "WmAllcWk error(v_cp_par)", -10));
  if (zwepccpG0(mu, nsgmu, brku, upar) != 0) return release(BdgFail(snap, "zwepccpG0 - u  error", -9));
  if (zwepccpG0(mv, nsgmv, brkv, vpar) != 0) return release(BdgFail(snap, "zwepccpG0 - v  error", -9));

  double slot[3] = {1.0e30, 1.0e30, 1.0e30};
  int sidx[3] = {-1, -1, -1};
  for (int j = 0; j < nvp; ++j) {
    for (int i = 0; i < nup; ++i) {
      const int idx = j * nup + i;
      const double* c = cp + 3L * idx;
      const double e[3] = {pnt[0] - c[0], pnt[1] - c[1], pnt[2] - c[2]};
      double d2 = zqDot(3, e, e);
      if (d2 < slot[2] && pole != nullptr && ykppG1(pole, upar[i], vpar[j]) > 0 && tol[0] < d2)
        d2 = 1.0e30;
      for (int k = 0; k < 3; ++k) {
        if (d2 < slot[k]) {
          for (int m = 2; m > k; --m) {
            slot[m] = slot[m - 1];
            sidx[m] = sidx[m - 1];
          }
          slot[k] = d2;
          sidx[k] = idx;
          break;
        }
      }
    }
  }
  for (int k = 0; k < max_uv; ++k) {
    if (slot[k] < 1.0e30) {
      init_uv[2 * *num_uv_p] = upar[sidx[k] % nup];
      init_uv[2 * *num_uv_p + 1] = vpar[sidx[k] / nup];
      ++*num_uv_p;
    }
  }
  status = *num_uv_p == max_uv ? 0 : 1;
  return release(status);
}
