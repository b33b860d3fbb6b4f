// Common ranges of a boundary segment and an iso-parameter curve: a
// segment lying along the iso line whose 3D curve the iso curve follows
// over its whole length is registered as a start and an end record.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ykccK0_01(const SEGMENT_DATA* sgd, const YCrv* crvb3, const YCrv* crvb2, const YCrv* crvs3,
              const YCrv* crvs2, double t3, double t2, int type, const double* tol,
              YDscData** dt_p) {
  BDG_TRACE(BDG_ID_ykccK0_01, "ykccK0_01");
  *dt_p = nullptr;
  double pb[3] = {0.0, 0.0, 0.0};
  if (yvcv00(crvb3->bcrv_p, t3, 0, pb) < 0) return BdgFail(-9);
  double hs[3] = {0.0, 0.0, 0.0}, hst = 0.0, hd = 0.0;
  int hstat = 0;
  const int st = ynpc10(3, pb, crvs3->bcrv_p, tol, hs, &hst, &hd, &hstat);
  if (st < 0) return BdgFail(-9);
  if (st > 0 || hd > tol[0]) return 1;
  if (type == 0) return 0;
  double qb[3] = {0.0, 0.0, 0.0};
  if (yvcv00(crvb2->bcrv_p, t2, 0, qb) < 0) return BdgFail(-9);
  qb[2] = 0.0;
  double qs[3] = {0.0, 0.0, 0.0}, qst = 0.0, qd = 0.0;
  int qstat = 0;
  if (ynpc10(2, qb, crvs2->bcrv_p, tol, qs, &qst, &qd, &qstat) < 0) return BdgFail(-9);
  auto* d = static_cast<YDscData*>(ydscLcr(1));
  if (d == nullptr) return BdgFail(-10);
  for (int k = 0; k < 3; ++k) d->cb_xyz[k] = pb[k], d->cs_xyz[k] = hs[k];
  for (int k = 0; k < 2; ++k) d->cb_uv[k] = qb[k], d->cs_uv[k] = qs[k];
  d->cb2prm = t2;
  d->cs2prm = qst;
  d->cb3prm = t3;
  d->cs3prm = hst;
  d->bndno = sgd->cbnd_no;
  d->sgmno = sgd->seg_no;
  d->data_type = 1;
  d->cros_flag = 1;
  d->csends_flag = YOFF;
  if (type == 1) {
    d->cros_prev = 2;
    d->cros_post = 3;
    d->cbends_flag = YSON;
  } else {
    d->cros_prev = 3;
    d->cros_post = 2;
    d->cbends_flag = YEON;
  }
  *dt_p = d;
  return 0;
}

int ykccK0(const SEGMENT_DATA* sgd, int dir, double prm, const double* tol, const double* ptol,
           YDscHead* dschd2, YDscData** first2, int* num2) {
  BDG_TRACE(BDG_ID_ykccK0, "ykccK0");
  const bool snap = bdg_trc.snapping();
  *first2 = nullptr;
  *num2 = 0;
  if (sgd == nullptr || sgd->seg_form != 1 || sgd->seg_p == nullptr) return 1;
  const YSgm* sg = sgd->seg_p;
  if (sg->crv_p == nullptr || sg->prm_crv_p == nullptr) return 1;
  const int f = dir == 0 ? 0 : 1;
  const int g = 1 - f;
  const double tf = ptol[f];
  const double lo = sgd->box[f], hi = sgd->box[f + 2];
  if (!(lo - tf < prm && prm < hi + tf && hi - lo < tf)) return 1;
  const bool against = sgd->spnt[g] > sgd->epnt[g];
  double s3 = 0.0, e3 = 0.0, s2 = 0.0, e2 = 0.0;
  yicv07(sg->crv_p, &s3, &e3);
  yicv07(sg->prm_crv_p, &s2, &e2);
  if (against) {
    std::swap(s3, e3);
    std::swap(s2, e2);
  }
  YDscData* rs = nullptr;
  YDscData* re = nullptr;
  auto done = [&](int status) {
    if (rs != nullptr) WmFreeWk(rs);
    if (re != nullptr) WmFreeWk(re);
    return status;
  };
  const YCrv* c3 = dschd2->crv3_p;
  const YCrv* c2 = dschd2->crv2_p;
  int st = ykccK0_01(sgd, sg->crv_p, sg->prm_crv_p, c3, c2, s3, s2, 1, tol, &rs);
  if (st < 0) return done(BdgFail(snap, "ykccK0: ykccK0_01 error", -9));
  if (st == 1) return done(1);
  st = ykccK0_01(sgd, sg->crv_p, sg->prm_crv_p, c3, c2, e3, e2, 2, tol, &re);
  if (st < 0) return done(BdgFail(snap, "ykccK0: ykccK0_01 error", -9));
  if (st == 1) return done(1);
  if ((dschd2->st_prd3 == 0 || dschd2->st_prd3 == 1) && re->cs3prm - rs->cs3prm <= ptol[g])
    re->cs3prm += dschd2->period3;
  const double d3 = (e3 - s3) / 10.0, d2 = (e2 - s2) / 10.0;
  for (int i = 0; i < 10; ++i) {
    YDscData* none = nullptr;
    st = ykccK0_01(sgd, sg->crv_p, sg->prm_crv_p, c3, c2, s3 + i * d3, s2 + i * d2, 0, tol, &none);
    if (st < 0) return done(BdgFail(snap, "ykccK0: ykccK0_01 error", -9));
    if (st == 1) return done(1);
  }
  if (ydscLa2(dschd2, 0, rs) != 0) return done(BdgFail(snap, "ykccK0: ydscLa2 error", -9));
  YDscData* start = rs;
  rs = nullptr;
  if (ydscLa2(dschd2, 0, re) != 0) return done(BdgFail(snap, "ykccK0: ydscLa2 error", -9));
  re = nullptr;
  *first2 = start;
  *num2 = 2;
  return 0;
}
