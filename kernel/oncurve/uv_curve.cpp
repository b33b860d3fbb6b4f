// The uv form of a space curve lying on a surface: on a plane the curve
// itself seen in the plane's frame; on other surfaces a cubic uv curve
// refined from packets at the curve's break points, or a uv polyline
// through the points of its chord approximation.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yoncurve.h"

namespace {

void SnapResult(bool snap, int st, const int* pr_status_p, YCrv* const* uvcrv_p) {
  if (!snap || st < 0) return;
  BdgSnpVal("*pr_status_p", "%d", *pr_status_p);
  BdgSnpAdr("*uvcrv_p", *uvcrv_p);
}

// Which ends of the curve lie on a pole of the surface: 1 the start, 2 the
// end, 3 both. -9 an evaluation failed.
int ysuv00D0_01(const YBcrv* bcrv, double ts, double te, const YBsrf* /*bsrf*/,
                const YPoleInf* pi, const double* tol) {
  if (pi == nullptr || (pi->poleu == YNONE && pi->polev == YNONE)) return 0;
  const YePole flag = pi->polev == YNONE ? pi->poleu : pi->polev;
  if (flag != YS && flag != YE && flag != YB) return 0;
  int result = 0;
  const double t[2] = {ts, te};
  for (int e = 0; e < 2; ++e) {
    double v[3] = {0, 0, 0};
    if (yvcv00(bcrv, t[e], 0, v) != 0) return -9;
    if (ysuvPolPt(pi, v, tol) != 0) result |= e + 1;
  }
  return result;
}

}  // namespace

int ysuv00(const YCrv* crv, YSrf* srf, int suv_flag, double su, double sv, int uv_form,
           double apx_tol, const double* tol, int* pr_status_p, YCrv** uvcrv_p) {
  BDG_TRACE(60750, "ysuv00");
  const bool snap = bdg_trc.snapping();
  *uvcrv_p = nullptr;
  *pr_status_p = 0;
  if (crv == nullptr) return BdgFail(-1);
  if (srf == nullptr || srf->bsrf_p == nullptr) return BdgFail(-2);
  if (crv->ltyp == YINFLIN || crv->ltyp == YHINFLIN) return BdgFail(-4);
  if (tol == nullptr || !(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(-31);
  if (!(apx_tol > 0.0)) return BdgFail(-32);
  if (suv_flag != 0 && suv_flag != 1) return BdgFail(-5);
  double period[2] = {0, 0};
  int st_prd[2] = {1, 1};
  int st = yibs02(srf->bsrf_p, period, st_prd);
  if (st < 0) return BdgFail(st == -1 ? -2 : (st == -50 ? -50 : -9));
  if (snap) Bdgsnp("period", "%24.16E", period, 2, 2);
  YPoleInf* pole = nullptr;
  st = yibs03(srf->bsrf_p, &pole);
  if (st < 0) return BdgFail(-2);
  if (st == 1) pole = nullptr;
  st = ysuv00D0(crv, srf, suv_flag, su, sv, uv_form, apx_tol, tol, st_prd, pole, pr_status_p,
                uvcrv_p);
  SnapResult(snap, st, pr_status_p, uvcrv_p);
  return st < 0 ? BdgFail(st) : st;
}

int ysuv00D0(const YCrv* crv, YSrf* srf, int suv_flag, double su, double sv, int uv_form,
             double apx_tol, const double* tol, const int* st_prd, YPoleInf* pole_inf_p,
             int* pr_status_p, YCrv** uvcrv_p) {
  BDG_TRACE(60795, "ysuv00D0");
  const bool snap = bdg_trc.snapping();
  *uvcrv_p = nullptr;
  *pr_status_p = 0;
  if (snap) {
    BdgSnpLin(uv_form == YUVCRV     ? "uv_form : YUVCRV"
              : uv_form == YUVPARRY ? "uv_form : YUVPARRY"
                                    : "uv_form : ILLEGAL !!");
    BdgSnpVal("apx_tol", "%24.16E", apx_tol);
    Bdgsnp("tol", "%24.16E", tol, 2, 2);
    Bdgsnp("st_prd", "%d", st_prd, 2, 2);
    BdgSnpAdr("pole_inf_p", pole_inf_p);
  }
  double ts = 0.0, te = 0.0;
  if (yicv07(crv, &ts, &te) != 0) return BdgFail(snap, "** yicv07 error **", -9);
  const YBsrf* bsrf = srf->bsrf_p;
  int st = 0;
  int local_suv = suv_flag;
  bool cleared = false;
  if (uv_form == YUVCRV && bsrf->styp == YBPLANE) {
    st = ysuvD1(crv, srf, apx_tol, tol, pr_status_p, uvcrv_p);
  } else if (uv_form == YUVCRV || uv_form == YUVPARRY) {
    int pole_cons = 0;
    if (pole_inf_p != nullptr) {
      pole_cons = ysuv00D0_01(crv->bcrv_p, ts, te, bsrf, pole_inf_p, tol);
      if (pole_cons < 0) return BdgFail(-9);
      if ((pole_cons & 1) != 0 && suv_flag == 1) {
        if (snap) BdgSnpLin("** suv_flag を書き換え **");
        local_suv = 0;
        cleared = true;
      }
    }
    st = uv_form == YUVCRV ? ysuvD2(crv, srf, ts, te, pole_cons, st_prd, pole_inf_p, local_suv,
                                    su, sv, apx_tol, tol, pr_status_p, uvcrv_p)
                           : ysuvD0(crv, srf, ts, te, pole_cons, st_prd, pole_inf_p, local_suv,
                                    su, sv, apx_tol, tol, pr_status_p, uvcrv_p);
  } else {
    return BdgFail(-6);
  }
  if (st < 0) return BdgFail(st);
  if (cleared && st == 0) st = 1;
  SnapResult(snap, st, pr_status_p, uvcrv_p);
  return st;
}

int ysuvD1(const YCrv* crv, YSrf* srf, double /*apx_tol*/, const double* tol, int* pr_status_p,
           YCrv** uvcrv_p) {
  BDG_TRACE(60791, "ysuvD1");
  const bool snap = bdg_trc.snapping();
  *pr_status_p = 0;
  *uvcrv_p = nullptr;
  YCrv* copy = nullptr;
  const YaPrmRange* r = crv->prm_range_p;
  if (crv->bcrv_p->ctyp == YBFCRV && r->range_flag == YBND) {
    const int st = ydcv10(const_cast<YCrv*>(crv), r->ts, r->te, 1, tol, &copy);
    if (st < 0) return BdgFail(st == -10 ? -10 : -9);
    if (r->te < r->ts && yrcv05(copy) != 0) {
      WmFreeCvC(copy);
      return BdgFail(-9);
    }
  } else {
    copy = WmPCpyCvC(nullptr, crv);
    if (copy == nullptr) return BdgFail(-10);
  }
  const auto* pa = static_cast<const YPlnAtr*>(srf->bsrf_p->attribute_u);
  double nrm[3];
  zqVecCross(pa->base_x, pa->base_y, nrm);
  double mtx[16], inv[16];
  if (zfmx03(pa->pnt, nrm, pa->base_x, mtx, inv) != 0 || yfcv00(3, copy, mtx) != 0) {
    WmFreeCvC(copy);
    return BdgFail(-9);
  }
  const int sd = yfcv02(&copy, tol);
  if (sd == 2) {
    if (snap) BdgSnpLin("** 微小境界線特殊処理 **");
    copy->bcrv_p->dim = 2;
    if (copy->bcrv_p->crv_exp_p != nullptr) copy->bcrv_p->crv_exp_p->dim = 2;
  } else if (sd != 0 && sd != 1) {
    WmFreeCvC(copy);
    return BdgFail(-9);
  }
  *uvcrv_p = copy;
  return 0;
}

namespace {

// One chain through the two steps of a driver: fill(head, &dprm, &dist)
// places the first packets, make(head, &dprm, &dist) turns them into the
// uv curve. The chain is freed on every path. 0; 2 dist above apx_tol;
// -9; -10 (reported).
template <typename Fill, typename Make>
int OnChain(double ts, double apx_tol, YCrv** uvcrv_p, Fill fill, Make make) {
  *uvcrv_p = nullptr;
  YUvPktHead* head = nullptr;
  if (ysuvFi(&head) != 0) {
    ysuvFf(head);
    return BdgFail(-10);
  }
  double dprm = ts, dist = 0.0;
  int st = fill(head, &dprm, &dist);
  if (st < 0) st = st == -10 ? -10 : -9;
  if (st == 0) {
    st = make(head, &dprm, &dist);
    if (st < 0) st = st == -10 ? -10 : -9;
  }
  if (ysuvFf(head) != 0 && st >= 0) st = -10;
  if (st < 0) {
    if (*uvcrv_p != nullptr) WmFreeCvC(*uvcrv_p);
    *uvcrv_p = nullptr;
    return BdgFail(st);
  }
  return dist > apx_tol ? 2 : 0;
}

}  // namespace

int ysuvD0(const YCrv* crv, YSrf* srf, double ts, double te, int /*pole_cons*/,
           const int* st_prd, YPoleInf* pole_inf_p, int suv_flag, double su, double sv,
           double apx_tol, const double* tol, int* pr_status_p, YCrv** uvcrv_p) {
  BDG_TRACE(60790, "ysuvD0");
  *pr_status_p = 0;
  return OnChain(
      ts, apx_tol, uvcrv_p,
      [&](YUvPktHead* h, double* dprm, double* dist) {
        return ysuvE2(h, crv, srf, ts, te, st_prd, pole_inf_p, suv_flag, su, sv, 0, apx_tol, tol,
                      dprm, dist);
      },
      [&](YUvPktHead* h, double*, double*) { return ysuvE1(h, ts, te, tol, uvcrv_p); });
}

int ysuvD2(const YCrv* crv, YSrf* srf, double ts, double te, int pole_cons, const int* st_prd,
           YPoleInf* pole_inf_p, int suv_flag, double su, double sv, double apx_tol,
           const double* tol, int* pr_status_p, YCrv** uvcrv_p) {
  BDG_TRACE(60792, "ysuvD2");
  return OnChain(
      ts, apx_tol, uvcrv_p,
      [&](YUvPktHead* h, double* dprm, double* dist) {
        return ysuvE0(h, crv, srf, ts, te, st_prd, pole_inf_p, suv_flag, su, sv, 1, apx_tol, tol,
                      dprm, dist);
      },
      [&](YUvPktHead* h, double* dprm, double* dist) {
        const int st = ysuvE3(h, crv, srf, ts, te, pole_cons, st_prd, pole_inf_p, apx_tol, tol,
                              dprm, dist, pr_status_p, uvcrv_p);
        return st == 2 ? 0 : st;
      });
}
