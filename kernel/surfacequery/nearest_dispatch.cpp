// Nearest point on a base surface: the two entries, their dispatchers by
// surface kind, the common completion of a parameter pair and the periods
// of a base surface.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr const char* kTolMsg = "tol の値が０以下である";

bool TolBad(const double* tol) { return !(tol[0] > 0.0) || !(tol[1] > 0.0); }

// A callee's negative status as this level reports it.
int Pass(int status) { return status == -10 ? -10 : -30; }

bool BezierNonRational(const YSrfExp* e) {
  return e->ratu == YNRAT && e->ratv == YNRAT && e->unimltu == e->mu && e->unimltv == e->mv;
}

// The results from the parameter pair uv of a method with status mstat.
int Complete(bool snap, const double* point, const YBsrf* bsrf, const double* tol,
             const double* uv, int mstat, double* hpnt, double* huv, double* hdist,
             int* hstat) {
  double val[9];
  const int st = yvsf13(bsrf, uv, 1, -1, -1, val);
  if (st != 0) return BdgFail(snap, "yvsf13 でエラー", Pass(st));
  huv[0] = uv[0];
  huv[1] = uv[1];
  hpnt[0] = val[0];
  hpnt[1] = val[1];
  hpnt[2] = val[2];
  znpp00(3, point, hpnt, hdist);
  if (bsrf->styp == YBPLANE || bsrf->styp == YBCYLINDER) {
    *hstat = 0;
  } else {
    znpsRp(point, val, tol, hstat);
  }
  if (snap) {
    Bdgsnp("hpnt", "%f", hpnt, 3, 3);
    Bdgsnp("huv", "%f", huv, 2, 2);
    BdgSnpVal("hdist", "%f", *hdist);
    BdgSnpVal("hstat", "%d", *hstat);
  }
  return mstat;
}

// Plane parameters: coordinates of point along base_x and base_y.
void PlaneUv(const double* point, const YBsrf* bsrf, double* uv) {
  const auto* a = static_cast<const YPlnAtr*>(bsrf->attribute_u);
  const double d[3] = {point[0] - a->pnt[0], point[1] - a->pnt[1], point[2] - a->pnt[2]};
  uv[0] = d[0] * a->base_x[0] + d[1] * a->base_x[1] + d[2] * a->base_x[2];
  uv[1] = d[0] * a->base_y[0] + d[1] * a->base_y[1] + d[2] * a->base_y[2];
}

}  // namespace

bool YnpsPlainBicubic(const YSrfExp* e) {
  if (e->mu != 3 || e->mv != 3 || e->ratu != YNRAT || e->ratv != YNRAT) return false;
  if (e->formu != YOPEN || e->formv != YOPEN || e->unimltu != 3 || e->unimltv != 3) return false;
  return e->pole_inf_p == nullptr ||
         (e->pole_inf_p->poleu == YNONE && e->pole_inf_p->polev == YNONE);
}

int ynps10(const double* point, const YBsrf* bsrf, const double* tol, double* hpnt,
           double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynps10, "ynps10");
  if (TolBad(tol)) return BdgFail(bdg_trc.snapping(), kTolMsg, -1);
  if (!ykrcIn(point, 3)) return BdgFail(-30);
  const int st = ynps10D0(point, bsrf, tol, kYnpsTolh, hpnt, huv, hdist, hstat);
  // Input beyond the safe range may overflow: no answer rather than NaN.
  if (st >= 0 && !(ykrcFin(hpnt, 3) && ykrcFin(huv, 2) && ykrcFin(hdist, 1))) return BdgFail(-30);
  return st < 0 ? BdgFail(st) : st;
}

int ynps11(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
           double* hpnt, double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynps11, "ynps11");
  if (TolBad(tol)) return BdgFail(bdg_trc.snapping(), kTolMsg, -1);
  if (!ykrcIn(point, 3)) return BdgFail(-30);
  const int st = ynps11D0(point, bsrf, iuv, tol, kYnpsTolh, hpnt, huv, hdist, hstat);
  // Input beyond the safe range may overflow: no answer rather than NaN.
  if (st >= 0 && !(ykrcFin(hpnt, 3) && ykrcFin(huv, 2) && ykrcFin(hdist, 1))) return BdgFail(-30);
  return st < 0 ? BdgFail(st) : st;
}

int ynps10D0(const double* point, const YBsrf* bsrf, const double* tol, double tolh,
             double* hpnt, double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynps10D0, "ynps10D0");
  const bool snap = bdg_trc.snapping();
  if (TolBad(tol)) return BdgFail(snap, kTolMsg, -1);
  if (snap) Bdgsnp("point", "%f", point, 3, 3);
  double uv[2] = {0.0, 0.0};
  const double none[2] = {0.0, 0.0};
  int st = 0;
  switch (bsrf->styp) {
    case YBPLANE:
      PlaneUv(point, bsrf, uv);
      break;
    case YBTABCYL:
      st = ynpsP11(point, bsrf, 0, none, tol, uv);
      break;
    case YBREVOLUTION:
      st = ynpsP12(point, bsrf, 0, none, tol, uv);
      break;
    case YBCYLINDER:
      st = ynps10_02(point, bsrf, tol, uv);
      break;
    case YBCONE:
      st = ynps10_03(point, bsrf, tol, uv);
      break;
    case YBSPHERE:
      st = ynps10_04(point, bsrf, tol, uv);
      break;
    case YBFSRF: {
      // A net that is not Bezier-segmented takes the road of its Bezier form.
      const YBsrf* road = YnpsBezierForm(bsrf);
      const YSrfExp* e = road->srf_exp_p;
      if (YnpsPlainBicubic(e)) {
        double hnrm[3];
        st = ynpsD6(point, road, 0, 1, tol, tolh, hpnt, huv, hdist, hstat, hnrm);
        if (st == 0) return 0;
        if (st < 0) return BdgFail(snap, "ynpsD6以下でエラー", Pass(st));
        if (snap) BdgSnpLin("** ynpsP13 によるリカバリ **");
        st = ynpsP13(point, road, uv);
      } else if (BezierNonRational(e)) {
        st = ynpsP13(point, road, uv);
      } else {
        st = ynpsD8(bsrf, point, tol, tolh, hpnt, huv, hdist, hstat);
        if (st < 0) return BdgFail(snap, "ynpsD8以下でエラー", Pass(st));
        return 0;
      }
      break;
    }
    default:
      return BdgFail(snap, "まだサポートしていない型の面です。", -50);
  }
  if (st < 0) return BdgFail(snap, "下位のルーチンでエラー", Pass(st));
  return Complete(snap, point, bsrf, tol, uv, st, hpnt, huv, hdist, hstat);
}

int ynps11D0(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
             double tolh, double* hpnt, double* huv, double* hdist, int* hstat) {
  BDG_TRACE(BDG_ID_ynps11D0, "ynps11D0");
  const bool snap = bdg_trc.snapping();
  if (TolBad(tol)) return BdgFail(snap, kTolMsg, -1);
  if (snap) {
    Bdgsnp("point", "%f", point, 3, 3);
    Bdgsnp("iuv", "%f", iuv, 2, 2);
  }
  double period[2], lower[2], upper[2];
  int st = ynpsRo(bsrf, period, lower, upper);
  if (st != 0) return BdgFail(snap, "ynpsRo でエラー", Pass(st));
  double uv[2] = {iuv[0], iuv[1]};
  switch (bsrf->styp) {
    case YBPLANE:
      PlaneUv(point, bsrf, uv);
      break;
    case YBTABCYL:
      st = ynpsP11(point, bsrf, 1, iuv, tol, uv);
      break;
    case YBREVOLUTION:
      st = ynpsP12(point, bsrf, 1, iuv, tol, uv);
      break;
    case YBCYLINDER:
      st = ynps11_02(point, bsrf, iuv, tol, uv);
      break;
    case YBCONE:
      st = ynps11_03(point, bsrf, iuv, tol, uv);
      break;
    case YBSPHERE:
      st = ynps11_04(point, bsrf, iuv, tol, uv);
      break;
    case YBFSRF: {
      const YBsrf* road = YnpsBezierForm(bsrf);
      const YSrfExp* e = road->srf_exp_p;
      if (YnpsPlainBicubic(e)) {
        double hnrm[3];
        st = ynpsD7(point, road, iuv, 0, 1, tol, tolh, hpnt, huv, hdist, hstat, hnrm);
        if (st == 0) return 0;
        if (st < 0) return BdgFail(snap, "ynpsD7以下でエラー", Pass(st));
        if (snap) BdgSnpLin("** ynpsR6 によるリカバリ **");
        st = ynpsR6(point, road, iuv, uv);
      } else if (BezierNonRational(e)) {
        st = ynpsR6(point, road, iuv, uv);
      } else {
        st = ynpsD9(bsrf, point, iuv, tol, tolh, hpnt, huv, hdist, hstat);
        if (st < 0) return BdgFail(snap, "ynpsD9以下でエラー", Pass(st));
        return 0;
      }
      break;
    }
    default:
      return BdgFail(snap, "まだサポートしていない型の面です。", -50);
  }
  if (st < 0) return BdgFail(snap, "下位のルーチンでエラー", Pass(st));
  for (int i = 0; i < 2; ++i) {
    if (period[i] > 0.0) {
      double t = uv[i];
      znpcRn(uv[i], iuv[i], iuv[i], period[i], &t);
      uv[i] = t;
    }
  }
  return Complete(snap, point, bsrf, tol, uv, st, hpnt, huv, hdist, hstat);
}

int ynpsRo(const YBsrf* bsrf, double* period, double* lower, double* upper) {
  const bool snap = BdgCallerSnaps();
  if (snap) BdgSnpLin("enter : ynpsRo");
  period[0] = period[1] = -1.0;
  lower[0] = lower[1] = upper[0] = upper[1] = 0.0;
  int status = 0;
  switch (bsrf->styp) {
    case YBPLANE:
      break;
    case YBCYLINDER:
    case YBCONE:
    case YBSPHERE:
      period[0] = upper[0] = kZ2Pi;
      break;
    case YBTABCYL:
    case YBREVOLUTION: {
      const int i = bsrf->styp == YBTABCYL ? 0 : 1;
      if (i == 1) period[0] = upper[0] = kZ2Pi;
      const YCrv* c = bsrf->styp == YBTABCYL
                          ? static_cast<const YTbcAtr*>(bsrf->attribute_u)->crv_p
                          : static_cast<const YRvlAtr*>(bsrf->attribute_u)->crv_p;
      const int st = yibc03(c->bcrv_p, &period[i]);
      if (st < 0) {
        status = BdgFail(snap, "yibc03 でエラー", st);
      } else if (st == 0) {
        upper[i] = period[i];
      } else {
        period[i] = -1.0;
      }
      break;
    }
    case YBFSRF: {
      const YSrfExp* e = bsrf->srf_exp_p;
      const YSrfBsplAry* a = e->srf_bspl_ary_p;
      if (e->formu == YPERIODIC) {
        lower[0] = a->brku_p[0];
        upper[0] = a->brku_p[e->nsgmu];
        period[0] = upper[0] - lower[0];
      }
      if (e->formv == YPERIODIC) {
        lower[1] = a->brkv_p[0];
        upper[1] = a->brkv_p[e->nsgmv];
        period[1] = upper[1] - lower[1];
      }
      break;
    }
    default:
      status = BdgFail(snap, "サポートしていない型の基底面である", -50);
      break;
  }
  if (snap) BdgSnpLin("exit  : ynpsRo");
  return status;
}
