// Dissection of an iso-parameter curve on a surface bounded by the plain
// border of its parameter area: the whole curve is one stretch on the face.
// The list gets one record and one set at each end of the curve; each end
// also gets the boundary segment it lies on.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yboxes.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Fills the boundary side of record dt when its uv point lies on segment
// sgm (number i of the only loop). 0 done or not on the segment; -30.
int OnSegment(const YSgm* sgm, int i, const double* box, const double* tol, const double* ptol,
              YDscData* dt, const char* hit, const char* miss, bool snap) {
  const double* uv = dt->cs_uv;
  for (int k = 0; k < 2; ++k) {
    if (!(box[k] - 1e-10 <= uv[k] + 1e-10 && uv[k] - 1e-10 <= box[k + 2] + 1e-10)) {
      if (snap) BdgSnpLin(miss);
      return 0;
    }
  }
  if (snap) BdgSnpLin(hit);
  const YCrv* uvc = sgm->prm_crv_p;
  const YCrv* c3 = sgm->crv_p;
  const double uv3[3] = {uv[0], uv[1], 0.0};
  double cb2 = 0.0;
  int tio = 0;
  const int st = yvcp01(2, uvc->bcrv_p, uv3, ptol, &cb2, &tio);
  if (st < 0) return BdgFail(snap, "ydscJ3->yvcp01--ERR", -30);
  if (st > 0) return 0;
  int flag = 0;
  if (yktp00(c3, dt->cs_xyz, tol, &flag) < 0) return BdgFail(snap, "ydscJ3->yktp00--ERR", -30);
  int ends = 3;
  if (flag == 1 || flag == 2) {
    ends = flag;
  } else if (flag == 3) {
    // A closed boundary curve: its uv curve tells the start from the end.
    int uvflag = 0;
    if (yktp00(uvc, uv3, ptol, &uvflag) < 0) return BdgFail(snap, "ydscJ3->yktp00--ERR", -30);
    ends = uvflag == 2 ? 2 : 1;
  }
  dt->cbends_flag = ends;
  dt->data_type = 1;
  dt->cb_uv[0] = uv[0];
  dt->cb_uv[1] = uv[1];
  dt->cb2prm = cb2;
  for (int k = 0; k < 3; ++k) dt->cb_xyz[k] = dt->cs_xyz[k];
  int num = 0;
  double t[8] = {};
  int tios[8] = {};
  const int st3 = yvcp03(3, c3->bcrv_p, dt->cb_xyz, tol, &num, t, tios);
  if (st3 < 0) return BdgFail(snap, "ydscJ3->yvcp03--ERR", -30);
  if (st3 == 1) {
    double hp[3], ht = 0.0, hd = 0.0;
    int hs = 0;
    if (ynpc10(3, dt->cb_xyz, c3->bcrv_p, tol, hp, &ht, &hd, &hs) < 0)
      return BdgFail(snap, "ydscJ3->ynpc10--ERR", -30);
    dt->cb3prm = ht;
  } else if (st3 == 0) {
    if (num == 1) dt->cb3prm = t[0];
    else if (num > 1 && ends == 1) dt->cb3prm = t[0];
    else if (num > 1 && ends == 2) dt->cb3prm = t[1];
  } else {
    dt->data_type = 0;
    dt->cb3prm = 0.0;
  }
  dt->sgm_p = const_cast<YSgm*>(sgm);
  dt->crv_p = sgm->prm_crv_p;
  dt->bndno = 1;
  dt->sgmno = i;
  return 0;
}

}  // namespace

int ydscJ3(YSrf* srf, YCrv* crv3, YCrv* crv2, int dir, double prm, const double* tol,
           YDscHead** dschd_p) {
  BDG_TRACE(BDG_ID_ydscJ3, "ydscJ3");
  const bool snap = bdg_trc.snapping();
  *dschd_p = nullptr;
  if (srf == nullptr || srf->n_bnd != 1 || srf->cbnd_p == nullptr) {
    if (snap) BdgSnpLin("ydscJ3: srf_p->n_cbnd==1");
    return 1;
  }
  if (srf->cbnd_p->bnd_form != YREG) {
    if (snap) BdgSnpLin("ydscJ3: srf_p->cbnd_p->bnd_form==Bad");
    return 1;
  }
  double ptol[2] = {0.0, 0.0};
  if (ybsf01(srf, tol, &ptol[0], &ptol[1]) != 0) return BdgFail(snap, "ydscJ3->ybsf01--ERR", -30);
  const YParea* pa = srf->parea_p;
  double suv[2], euv[2];
  if (dir == 0) {
    suv[0] = euv[0] = prm;
    suv[1] = pa->sv;
    euv[1] = pa->ev;
  } else {
    suv[1] = euv[1] = prm;
    suv[0] = pa->su;
    euv[0] = pa->eu;
  }
  auto* hd = static_cast<YDscHead*>(ydscLcr(0));
  if (hd == nullptr) return BdgFail(snap, "ydscJ3->ydscLcr wdschd_p--ERR", -10);
  auto fail = [&](const char* msg, int st) {
    ydscLdl(hd);
    return BdgFail(snap, msg, st);
  };
  hd->crv3_p = crv3;
  hd->crv2_p = crv2;
  hd->st_prd3 = 2;
  hd->st_prd2 = 2;
  auto* ds = static_cast<YDscData*>(ydscLcr(1));
  if (ds == nullptr) return fail("ydscJ3->ydscLcr dtS_p--ERR", -10);
  if (ydscLa2(hd, 1, ds) != 0) {
    WmFreeWk(ds);
    return fail("ydscJ3->ydscLa2 dtS_p--ERR", -9);
  }
  auto* de = static_cast<YDscData*>(ydscLcr(1));
  if (de == nullptr) return fail("ydscJ3->ydscLcr dtE_p--ERR", -10);
  if (ydscLa2(hd, 0, de) != 0) {
    WmFreeWk(de);
    return fail("ydscJ3->ydscLa2 dtE_p--ERR", -9);
  }
  YDscData* ends[2] = {ds, de};
  const double* uvs[2] = {suv, euv};
  for (int e = 0; e < 2; ++e) {
    YDscData* d = ends[e];
    d->cs_uv[0] = uvs[e][0];
    d->cs_uv[1] = uvs[e][1];
    const int s2 = e == 0 ? yicv05(crv2, &d->cs2prm) : yicv06(crv2, &d->cs2prm);
    const int s3 = e == 0 ? yicv05(crv3, &d->cs3prm) : yicv06(crv3, &d->cs3prm);
    if (s2 != 0 || s3 != 0) return fail("ydscJ3->yicv05--ERR", -30);
    const int sp = yvtp00(crv3, e, d->cs_xyz);
    if (sp < 0 || sp == 2) return fail("ydscJ3->yvtp00--ERR", -30);
    d->csends_flag = e == 0 ? YSON : YEON;
    d->cros_flag = 1;
    d->cros_prev = e == 0 ? 4 : 1;
    d->cros_post = e == 0 ? 1 : 4;
  }
  const double tol0[2] = {0.0, 0.0};
  const YSgm* sgm = srf->cbnd_p->sgm_p;
  for (int i = 1; i <= srf->cbnd_p->n_sgm && sgm != nullptr; ++i, sgm = sgm->next_p) {
    if (sgm->seg_type != YCRVSEG) continue;
    double box6[6];
    const int sb = ykcb00(sgm->prm_crv_p, tol0, box6);
    if (sb != 0) return fail("ydscJ3->ykcb00--ERR", sb);
    const double box[4] = {box6[0], box6[1], box6[3], box6[4]};
    if (OnSegment(sgm, i, box, tol, ptol, ds, "始点干渉あり", "始点干渉なし", snap) != 0 ||
        OnSegment(sgm, i, box, tol, ptol, de, "終点干渉あり", "終点干渉なし", snap) != 0) {
      ydscLdl(hd);
      return -30;
    }
  }
  for (int e = 0; e < 2; ++e) {
    auto* st = static_cast<YDscSet*>(ydscLcr(2));
    if (st == nullptr) return fail(e == 0 ? "ydscJ3->ydscLcr stS_p--ERR" : "ydscJ3->ydscLcr stE_p--ERR", -10);
    st->detect_trig = e == 0 ? 1 : 2;
    st->num = 1;
    st->start_p = st->end_p = ends[e];
    st->cs2prm = ends[e]->cs2prm;
    st->cs3prm = ends[e]->cs3prm;
    if (ydscLa1(hd, st) != 0) {
      WmFreeWk(st);
      return fail(e == 0 ? "ydscJ3->ydscLa1 stS_p--ERR" : "ydscJ3->ydscLa1 stE_p--ERR", -9);
    }
  }
  *dschd_p = hd;
  return 0;
}
