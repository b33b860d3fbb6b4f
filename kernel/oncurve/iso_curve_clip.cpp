// An iso curve cut to the parameter area of its surface, with its uv line.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/oncurve/yoncurve.h"

int yxss00Ja(YSrf* srf, YCrv* crv2, YCrv* crv3, int uv_flag, double prm, const double* tol,
             double* ts, double* te, double* suv, double* euv, double* sxyz, double* exyz) {
  BDG_TRACE(63802, "yxss00Ja");
  const bool snap = bdg_trc.snapping();
  const YParea* a = srf->parea_p;
  if (a == nullptr) return BdgFail(snap, "** NULL PAREA **", -9);
  double utol = 0.0;
  double vtol = 0.0;
  if (ybsf01(srf, tol, &utol, &vtol) < 0) return BdgFail(snap, "** ybsf01 error **", -30);
  if (uv_flag == 1) {
    if (prm < a->sv - vtol || prm > a->ev + vtol) {
      if (snap) BdgSnpLin("** 面外パラメタ値 **");
      return 1;
    }
    suv[0] = a->su, suv[1] = prm, euv[0] = a->eu, euv[1] = prm;
  } else {
    if (prm < a->su - utol || prm > a->eu + utol) {
      if (snap) BdgSnpLin("** 面外パラメタ値 **");
      return 1;
    }
    suv[0] = prm, suv[1] = a->sv, euv[0] = prm, euv[1] = a->ev;
  }
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "** yibs02 error **", -30);
  double cper = 0.0;
  const int cst = yibc03(crv3->bcrv_p, &cper);
  if (cst < 0) return BdgFail(snap, "** yibc03 error **", -30);
  const int run = uv_flag == 1 ? 0 : 1;
  const double width = run == 0 ? a->eu - a->su : a->ev - a->sv;
  if (cst == 0 && st_prd[run] == 0 && std::fabs(width - period[run]) < 1e-10) return 2;
  double val[64];
  double nrm[3];
  if (yvsf00(srf->bsrf_p, suv, 1, val, nrm) < 0)
    return BdgFail(snap, "** yvsf00 error for suv **", -30);
  for (int k = 0; k < 3; ++k) sxyz[k] = val[k];
  if (yvsf00(srf->bsrf_p, euv, 1, val, nrm) < 0)
    return BdgFail(snap, "** yvsf00 error for euv **", -30);
  for (int k = 0; k < 3; ++k) exyz[k] = val[k];
  *ts = run == 0 ? a->su : a->sv;
  *te = run == 0 ? a->eu : a->ev;
  if (srf->bsrf_p->styp == YBCONE && uv_flag == 0) {
    const auto* c = static_cast<const YCneAtr*>(srf->bsrf_p->attribute_u);
    const double p = std::fabs(c->pos);
    if (p < 1e-10) return BdgFail(snap, "** 不正円錐面 **", -9);
    const double ratio = std::sqrt(c->radius * c->radius + p * p) / p;
    *ts *= ratio;
    *te *= ratio;
  }
  // The range in the uv line's own parameter.
  if (crv2 != nullptr && crv2->bcrv_p->ctyp == YBLINE) {
    const auto* la = static_cast<const YLinAtr*>(crv2->bcrv_p->attribute_u);
    const double comp = la->drc_vec[run];
    const double org = la->pnt[run];
    const bool rev = comp < 0.0;
    if (rev || std::fabs(org) > 1e-6) {
      *ts -= org;
      *te -= org;
      if (rev) {
        const double s = -*te;
        *te = -*ts;
        *ts = s;
        for (int k = 0; k < 3; ++k) std::swap(sxyz[k], exyz[k]);
        for (int k = 0; k < 2; ++k) std::swap(suv[k], euv[k]);
      }
    }
  }
  return 0;
}

int yspr12(YSrf* srf, int pc_flag, int dir_prm, double prm, int rev_flag, const double* tol,
           YCrv** ocrv3_p, YCrv** ocrv2_p, int* short_p) {
  BDG_TRACE(63800, "yspr12");
  const bool snap = bdg_trc.snapping();
  *ocrv3_p = nullptr;
  *ocrv2_p = nullptr;
  *short_p = 0;
  YCrv* crv2 = nullptr;
  YCrv* crv3 = nullptr;
  auto drop = [&]() {
    if (crv2 != nullptr) WmFreeCvC(crv2);
    if (crv3 != nullptr) WmFreeCvC(crv3);
    crv2 = crv3 = nullptr;
  };
  auto fail = [&](const char* msg, int status) {
    drop();
    return BdgFail(snap, msg, status);
  };
  if (pc_flag != 0 && pc_flag != 1) return fail("yspr12--YEPCFLAG", -2);
  if (dir_prm != 0 && dir_prm != 1) return fail("yspr12--YEDIR", -1);
  if (rev_flag != 0 && rev_flag != 1) return fail("yspr12--YEPCFLAG", -3);
  if (prm < -1e10 || prm > 1e10) {
    if (snap) BdgSnpLin("yspr12--prm illegal");
    return 1;
  }
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return fail("yspr12--YETOL", -31);
  if (yibs00(srf->bsrf_p) != 0) return fail("yspr12--ERR_SRF", -50);
  const YParea* a = srf->parea_p;
  if (srf->mtype != YINFPLANE) {
    double utol = 0.0;
    double vtol = 0.0;
    if (ybsf01(srf, tol, &utol, &vtol) < 0) return fail("yspr12->ybsf01--ERR", -30);
    if (a != nullptr) {
      const bool out = dir_prm == 0 ? (prm < a->su - utol || prm > a->eu + utol)
                                    : (prm < a->sv - vtol || prm > a->ev + vtol);
      if (out) {
        if (snap) BdgSnpLin("yspr12--prm illegal");
        return 1;
      }
    }
  }
  double suv[2] = {0, 0};
  double euv[2] = {0, 0};
  int st = yspr02(srf, dir_prm, prm, tol, &crv2, &crv3);
  if (st == -2) {
    const double fine[2] = {1e-10, 1e-10};
    st = yspr02(srf, dir_prm, prm, fine, &crv2, &crv3);
    if (st == -2) return 1;
    if (st < 0) return fail("yspr12:yspr02(2)---ERR", -30);
    // A short curve is kept whole; without a parameter area it has no ends.
    if (a == nullptr) {
      drop();
      return 1;
    }
    *short_p = 1;
    if (dir_prm == 0) {
      suv[0] = prm, suv[1] = a->sv, euv[0] = prm, euv[1] = a->ev;
    } else {
      suv[0] = a->su, suv[1] = prm, euv[0] = a->eu, euv[1] = prm;
    }
  } else if (st < 0) {
    return fail("yspr12:yspr02(1)---ERR", -30);
  } else {
    if (a == nullptr) {
      *ocrv3_p = crv3;
      *ocrv2_p = crv2;
      return 0;
    }
    double ts = 0.0;
    double te = 0.0;
    double sxyz[3];
    double exyz[3];
    st = yxss00Ja(srf, crv2, crv3, dir_prm, prm, tol, &ts, &te, suv, euv, sxyz, exyz);
    if (st < 0) return fail("yspr12:yxss00Ja---ERR", -30);
    if (st == 1) {
      drop();
      return 1;
    }
    if (st == 0) {
      switch (crv3->ltyp) {
        case YCIRCLE: crv3->ltyp = YCRCARC; break;
        case YELLIPSE: crv3->ltyp = YELPARC; break;
        case YINFLIN:
        case YHINFLIN: crv3->ltyp = YLSEG; break;
        default: break;
      }
      *crv3->prm_range_p = {YBND, ts, te};
    }
  }
  if (pc_flag == 1) {
    double ts = 0.0;
    double te = 0.0;
    if (yxss00Jc(crv2, suv, euv, tol, &ts, &te) < 0) return fail("yspr12:yxss00Jc---ERR", -30);
    crv2->ltyp = YLSEG;
    *crv2->prm_range_p = {YBND, ts, te};
  }
  if (rev_flag == 1) {
    if (pc_flag == 1 && yrcv05(crv2) != 0) return fail("yspr12:yrcv05---ERR", -30);
    if (yrcv05(crv3) != 0) return fail("yspr12:yrcv05---ERR", -30);
  }
  if (pc_flag == 0) {
    const int fst = WmFreeCvC(crv2);
    crv2 = nullptr;
    if (fst != 0) return fail("yspr12:WmFreeCvC---ERR", -30);
  }
  crv3->box_effect = YNEFFECT;
  *ocrv3_p = crv3;
  *ocrv2_p = crv2;
  return 0;
}
