// Parameter-area stage of the in/out test: folding by the periods, the
// nearest border point and its side, the on-border test in space and the
// verdicts next to degenerate edges.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Radius of a circular or elliptic arc, or 0 for any other curve.
double ArcRadius(const YCrv* c, bool snap, const char* circle_msg, const char* ellipse_msg) {
  if (c == nullptr || c->bcrv_p == nullptr || c->bcrv_p->attribute_u == nullptr) return 0.0;
  if (c->ltyp == YCRCARC) {
    if (snap) BdgSnpLin(circle_msg);
    return static_cast<const YCirAtr*>(c->bcrv_p->attribute_u)->radius;
  }
  if (c->ltyp == YELPARC) {
    if (snap) BdgSnpLin(ellipse_msg);
    return static_cast<const YElpAtr*>(c->bcrv_p->attribute_u)->lradius;
  }
  return 0.0;
}

// Radius of the surface in direction dir (0 u, 1 v); 0 when none applies.
double DirRadius(const YSrf* srf, int dir, bool snap) {
  const YBsrf* b = srf->bsrf_p;
  const void* a = b->attribute_u;
  if (a == nullptr) return 0.0;
  if (dir == 1) {
    if (b->styp != YBREVOLUTION) return 0.0;
    return ArcRadius(static_cast<const YRvlAtr*>(a)->crv_p, snap,
                     "** 回転面母線円弧の半径による eps 修正 **",
                     "** 回転面母線楕円弧の長径による eps 修正 **");
  }
  switch (b->styp) {
    case YBCYLINDER:
      if (snap) BdgSnpLin("** 円柱面の半径による eps 修正 **");
      return static_cast<const YCylAtr*>(a)->radius;
    case YBCONE:
      if (snap) BdgSnpLin("** 円錐面の半径による eps 修正 **");
      return static_cast<const YCneAtr*>(a)->radius;
    case YBSPHERE:
      if (snap) BdgSnpLin("** 球面の半径による eps 修正 **");
      return static_cast<const YSphAtr*>(a)->radius;
    case YBTABCYL:
      return ArcRadius(static_cast<const YTbcAtr*>(a)->crv_p, snap,
                       "** 掃引面母線円弧の半径による eps 修正 **",
                       "** 掃引面母線楕円弧の長径による eps 修正 **");
    case YBREVOLUTION: {
      const auto* rv = static_cast<const YRvlAtr*>(a);
      const YParea* pa = srf->parea_p;
      const double mid[2] = {(pa->su + pa->eu) / 2.0, (pa->sv + pa->ev) / 2.0};
      double val[3], nrm[3], h[3], hp = 0.0, hd = 0.0;
      if (yvsf00(b, mid, 0, val, nrm) < 0) return 0.0;
      if (zhpl00(3, val, 3, rv->pnt, rv->rev_vec, 1.0e-10, 1.0e-10, h, &hp, &hd) != 0) return 0.0;
      if (snap) BdgSnpLin("** 回転面の半径による eps 修正 **");
      return hd;
    }
    default:
      return 0.0;
  }
}

const char* const kPosText[9] = {
    "illegal *pa_pos_p value",
    "*pa_pos_p = 1 : ｖminの辺内部",
    "*pa_pos_p = 2 : ｕmaxの辺内部",
    "*pa_pos_p = 3 : ｖmaxの辺内部",
    "*pa_pos_p = 4 : ｕminの辺内部",
    "*pa_pos_p = 5 : ｕmaxとｖminの交点",
    "*pa_pos_p = 6 : ｕmaxとｖmaxの交点",
    "*pa_pos_p = 7 : ｕminとｖmaxの交点",
    "*pa_pos_p = 8 : ｕminとｖminの交点",
};

// Side of a point strictly inside the area, by the split of the rectangle.
void InsideSide(const YParea* pa, double uo, double vo, double eps, double* pa_uv, int* pos) {
  const double uw = pa->eu - pa->su, vw = pa->ev - pa->sv;
  const double um = (pa->su + pa->eu) / 2.0, vm = (pa->sv + pa->ev) / 2.0;
  int side;
  if (vw - eps <= uw && uw <= vw + eps) {
    const double du = uo - um, dv = vo - vm;
    if (std::fabs(du) >= std::fabs(dv)) {
      side = du >= 0.0 ? 2 : 4;
    } else {
      side = dv >= 0.0 ? 3 : 1;
    }
  } else if (uw < vw - eps) {
    const double h = uw / 2.0, lo = pa->sv + h, hi = pa->ev - h;
    const double du = uo - um;
    if (lo < vo && vo < hi) {
      side = uo > um ? 2 : 4;
    } else if (vo >= hi) {
      side = std::fabs(vo - hi) < std::fabs(du) ? (du > 0.0 ? 2 : 4) : 3;
    } else {
      side = std::fabs(vo - lo) < std::fabs(du) ? (du > 0.0 ? 2 : 4) : 1;
    }
  } else {
    const double h = vw / 2.0, lo = pa->su + h, hi = pa->eu - h;
    const double dv = vo - vm;
    if (lo < uo && uo < hi) {
      side = vo > vm ? 3 : 1;
    } else if (uo >= hi) {
      side = std::fabs(uo - hi) < std::fabs(dv) ? (dv > 0.0 ? 3 : 1) : 2;
    } else {
      side = std::fabs(uo - lo) < std::fabs(dv) ? (dv > 0.0 ? 3 : 1) : 4;
    }
  }
  pa_uv[0] = uo;
  pa_uv[1] = vo;
  if (side == 1) pa_uv[1] = pa->sv;
  if (side == 2) pa_uv[0] = pa->eu;
  if (side == 3) pa_uv[1] = pa->ev;
  if (side == 4) pa_uv[0] = pa->su;
  *pos = side;
}

bool PoleStart(int pole) { return pole == YS || pole == YB; }
bool PoleEnd(int pole) { return pole == YE || pole == YB; }

}  // namespace

int ykioF0(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, const double* tol, double eps, double* uvo, double* pa_point,
           double* pa_uv, int* pa_pos) {
  BDG_TRACE(BDG_ID_ykioF0, "ykioF0");
  const bool snap = bdg_trc.snapping();
  const YParea* pa = srf->parea_p;
  const double lo[2] = {pa->su, pa->sv}, hi[2] = {pa->eu, pa->ev};
  for (int d = 0; d < 2; ++d) {
    uvo[d] = uv[d];
    if (st_prd[d] == 1) continue;
    double eps1 = eps;
    const double r = DirRadius(srf, d, false);
    if (r > 0.0) {
      const double eps_r = (tol[0] / r) / 100.0;
      if (eps_r < eps) {
        DirRadius(srf, d, snap);
        eps1 = eps_r;
      }
    }
    if (snap) BdgSnpVal("** eps1 **", "%E", eps1);
    const int term = uv[d] > (lo[d] + hi[d]) / 2.0 ? 2 : 1;
    if (zbpr00(lo[d], hi[d], uv[d], period[d], term, eps1, &uvo[d]) < 0) {
      return BdgFail(snap, "zbpr00 error", -9);
    }
  }
  const double uo = uvo[0], vo = uvo[1];
  int verdict = 2;
  if (uo <= pa->su || uo >= pa->eu) {
    const double u = uo <= pa->su ? pa->su : pa->eu;
    const bool left = uo <= pa->su;
    pa_uv[0] = u;
    if (vo <= pa->sv) {
      pa_uv[1] = pa->sv;
      *pa_pos = left ? 8 : 5;
    } else if (vo >= pa->ev) {
      pa_uv[1] = pa->ev;
      *pa_pos = left ? 7 : 6;
    } else {
      pa_uv[1] = vo;
      *pa_pos = left ? 4 : 2;
    }
  } else if (vo <= pa->sv) {
    pa_uv[0] = uo;
    pa_uv[1] = pa->sv;
    *pa_pos = 1;
  } else if (vo >= pa->ev) {
    pa_uv[0] = uo;
    pa_uv[1] = pa->ev;
    *pa_pos = 3;
  } else {
    InsideSide(pa, uo, vo, eps, pa_uv, pa_pos);
    verdict = 0;
  }
  const int st = ykioF2(srf->bsrf_p, pa->su, pa->eu, pa->sv, pa->ev, point, uvo, pa_uv, *pa_pos,
                        pa_point, tol);
  if (st < 0) return BdgFail(snap, "ykioF2 error status", -9);
  if (st == 1) verdict = 1;
  if (snap) BdgSnpLin(kPosText[*pa_pos >= 1 && *pa_pos <= 8 ? *pa_pos : 0]);
  return verdict;
}

int ykioF2(YBsrf* bsrf, double su, double eu, double sv, double ev, const double* point,
           const double* uvo, double* pa_uv, int pa_pos, double* pa_point, const double* tol) {
  BDG_TRACE(BDG_ID_ykioF2, "ykioF2");
  const bool snap = bdg_trc.snapping();
  (void)uvo;
  double val[9];
  if (yvsf13(bsrf, pa_uv, 1, -1, -1, val) != 0) return BdgFail(snap, "yvsf13 error", -9);
  std::memcpy(pa_point, val, 3 * sizeof(double));
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = point[i] - val[i];
  const double d2 = zqDot(3, d, d);
  if (snap) BdgSnpVal("** d2 (before) **", "%E", d2);
  const double tol2 = tol[0] * tol[0];
  if (d2 <= tol2) {
    if (snap) BdgSnpLin("補正せずに PAREA 線上点と判定できた");
    return 1;
  }
  int k;
  const double* der;
  double lo, hi;
  if (pa_pos == 1 || pa_pos == 3) {
    k = 0;
    der = val + 3;
    lo = su;
    hi = eu;
  } else if (pa_pos == 2 || pa_pos == 4) {
    k = 1;
    der = val + 6;
    lo = sv;
    hi = ev;
  } else {
    return 0;
  }
  const double dd = zqDot(3, d, der);
  if (std::sqrt(zqDot(3, der, der)) <= 1.0e-4 || std::fabs(dd) <= 1.0e-4) return 0;
  double x = pa_uv[k] + dd;
  if (std::fabs(x - lo) <= 1.0e-8) {
    x = lo;
  } else if (std::fabs(x - hi) <= 1.0e-8) {
    x = hi;
  } else if (!(lo < x && x < hi)) {
    return 0;
  }
  double nuv[2] = {pa_uv[0], pa_uv[1]};
  nuv[k] = x;
  double v2[3];
  if (yvsf13(bsrf, nuv, 0, -1, -1, v2) != 0) return BdgFail(snap, "yvsf13 error", -9);
  const double d2n = zqDist2(3, point, v2);
  if (snap) BdgSnpVal("** d2 (after) **", "%E", d2n);
  if (d2n < d2) {
    pa_uv[0] = nuv[0];
    pa_uv[1] = nuv[1];
    std::memcpy(pa_point, v2, 3 * sizeof(double));
    if (d2n < tol2) return 1;
  }
  return 0;
}

int ykioD1(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, YPoleInf* pole_inf_p, const double* tol, double eps,
           double* uvo, double* uvq, int* q_pos) {
  BDG_TRACE(BDG_ID_ykioD1, "ykioD1");
  const bool snap = bdg_trc.snapping();
  if (srf->parea_p == nullptr) {
    if (snap) BdgSnpLin("** NULL PAREA **");
    return 0;
  }
  const int poleu = pole_inf_p != nullptr ? pole_inf_p->poleu : YNONE;
  const int polev = pole_inf_p != nullptr ? pole_inf_p->polev : YNONE;
  double pa_point[3];
  const int v = ykioF0(srf, point, uv, st_prd, period, tol, eps, uvo, pa_point, uvq, q_pos);
  if (v < 0) return BdgFail(snap, "ykioF0 error", -9);
  if (v == 0) {
    const int p = *q_pos;
    if ((PoleStart(poleu) && p == 4) || (PoleEnd(poleu) && p == 2) ||
        (PoleStart(polev) && p == 1) || (PoleEnd(polev) && p == 3)) {
      return 4;
    }
    return 0;
  }
  if (v == 1) return 1;
  if (v != 2) return BdgFail(snap, "stat_ykioF0 is illegal", -9);
  const double L = 100.0 * tol[0] * tol[0];
  if (poleu == YNONE && polev == YNONE) {
    if (zqDist2(3, point, pa_point) <= L) {
      if (snap) {
        BdgSnpLin(
            "PAREA周上点と判定点の距離が 10*tol 以内は「PAREA外部だが疑わしい」とする");
      }
      return 3;
    }
    return 2;
  }
  if (snap) BdgSnpLin("** 縮退基底面の PAREA 内外判定 **");
  const YParea* pa = srf->parea_p;
  const double um = (pa->su + pa->eu) / 2.0, vm = (pa->sv + pa->ev) / 2.0;
  double s_xyz[2][3], s_uv[2][2];
  int ns = 0;
  const bool by_u = poleu != YNONE;
  const int pole = by_u ? poleu : polev;
  if (pole != YS && pole != YE && pole != YB) {
    return BdgFail(snap, by_u ? "poleu is illegal" : "polev is illegal", -9);
  }
  auto add = [&](const double* xyz, double par) {
    std::memcpy(s_xyz[ns], xyz, 3 * sizeof(double));
    s_uv[ns][0] = by_u ? par : um;
    s_uv[ns][1] = by_u ? vm : par;
    ++ns;
  };
  if (PoleStart(pole)) {
    add(by_u ? pole_inf_p->str_poleu_xyz : pole_inf_p->str_polev_xyz,
        by_u ? pole_inf_p->str_poleu_par : pole_inf_p->str_polev_par);
  }
  if (PoleEnd(pole)) {
    add(by_u ? pole_inf_p->end_poleu_xyz : pole_inf_p->end_polev_xyz,
        by_u ? pole_inf_p->end_poleu_par : pole_inf_p->end_polev_par);
  }
  bool p = false, q = false;
  for (int k = 0; k < ns; ++k) {
    double so[2], sq[2], qk[3];
    int sp = 0;
    if (ykioF0(srf, s_xyz[k], s_uv[k], st_prd, period, tol, eps, so, qk, sq, &sp) < 0) {
      return BdgFail(snap, "ykioF0 error for singular point", -9);
    }
    if (zqDist2(3, point, s_xyz[k]) <= L) p = true;
    if (zqDist2(3, qk, s_xyz[k]) <= L) q = true;
  }
  if (snap) {
    BdgSnpVal("** p_sing_flag **", "%d", p ? 1 : 0);
    BdgSnpVal("** q_sing_flag **", "%d", q ? 1 : 0);
  }
  const double uo = uvo[0], vo = uvo[1];
  if (!p) return 2;
  if (!q) {
    if (!by_u) return (vo < pa->sv || vo > pa->ev) ? 2 : 0;
    return (uo < pa->su || uo > pa->eu) ? 2 : 0;
  }
  const double t2 = tol[0] * tol[0];
  const double o = by_u ? uo : vo;
  if (ns == 1) {
    if (zqDist2(3, point, s_xyz[0]) <= t2) return 3;
    const double sp = by_u ? s_uv[0][0] : s_uv[0][1];
    if (pole == YS) return o >= sp ? 3 : 2;
    return o <= sp ? 3 : 2;
  }
  if (zqDist2(3, point, s_xyz[0]) <= t2 || zqDist2(3, point, s_xyz[1]) <= t2) return 3;
  const double a = by_u ? s_uv[0][0] : s_uv[0][1];
  const double b = by_u ? s_uv[1][0] : s_uv[1][1];
  return (o < a || o > b) ? 2 : 3;
}
