// The general dissection driver: the crossings of a curve on a trimmed
// surface with every boundary segment, grouped into sets whose triggers
// mark where the stretches on the face start and end.
#include <algorithm>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ydscJ00(YSrf* srf, const YGpaHead* gpahd, YCrv* crv3, YCrv* crv2, const double* tol,
            const double* ptol, YDscHead** dschd_p) {
  BDG_TRACE(BDG_ID_ydscJ00, "ydscJ00");
  const bool snap = bdg_trc.snapping();
  *dschd_p = nullptr;
  double box[4] = {gpahd->boxorg[0], gpahd->boxorg[1], gpahd->boxorg[2], gpahd->boxorg[3]};
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "ydscJ00->yibs02--ERR", -9);
  YCrv* copy = WmPCpyCvC(nullptr, crv2);
  if (copy == nullptr) return BdgFail(snap, "ydscJ00->WmPCpyCvC--ERR", -10);
  YDscHead* hd = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (hd != nullptr) ydscLdl(hd);
    WmFreeCvC(copy);
    return BdgFail(snap, msg, st);
  };
  if ((copy->ltyp == YINFLIN || copy->ltyp == YHINFLIN) && (st_prd[0] == 0 || st_prd[1] == 0)) {
    double hu[2] = {box[0], box[2]}, hv[2] = {box[1], box[3]};
    int su = 1, sv = 1;
    if (yibs01(srf->bsrf_p, hu, hv, &su, &sv) < 0) return fail("ydscJ00->yibs02--ERR", -9);
    if (st_prd[0] == 0) box[0] = hu[0], box[2] = hu[1];
    if (st_prd[1] == 0) box[1] = hv[0], box[3] = hv[1];
  }
  const double w = 10.0 * tol[0];
  const double wide[4] = {box[0] - w, box[1] - w, box[2] + w, box[3] + w};
  double ibox[4];
  if (ywboxcvJ1(copy, wide, tol, ibox) < 0) return fail("ydscJ00->ywboxcvJ1--ERR", -30);
  hd = static_cast<YDscHead*>(ydscLcr(0));
  if (hd == nullptr) return fail("ydscJ00->ydscLcr--ERR", -10);
  hd->crv3_p = crv3;
  hd->crv2_p = crv2;
  double per = 0.0;
  int sp = yicv02(crv3, &per);
  if (sp < 0) return fail("ydscJ00->yicv02(crv3_p)--ERR", -9);
  hd->st_prd3 = sp;
  hd->period3 = sp != 2 ? per : 0.0;
  sp = yicv02(crv2, &per);
  if (sp < 0) return fail("ydscJ00->yicv02(crv2_p)--ERR", -9);
  hd->st_prd2 = sp;
  hd->period2 = sp != 2 ? per : 0.0;
  const double zero[2] = {0.0, 0.0};
  const CBOUNDARY_DATA* cbd = gpahd->cbd_p;
  for (int b = 0; b < gpahd->cbnd_n && cbd != nullptr; ++b, cbd = cbd->next_p) {
    if (cbd->bnd_form != 1) continue;
    const SEGMENT_DATA* sgd = cbd->sgd_p;
    for (int s = 0; s < cbd->seg_n && sgd != nullptr; ++s, sgd = sgd->next_p) {
      if (sgd->seg_form != 1) continue;
      int st;
      if (st_prd[0] != 0 && st_prd[1] != 0)
        st = ydscK00(srf, sgd, crv3, copy, ibox, zero, tol, ptol, hd);
      else if (st_prd[0] == 0 && st_prd[1] == 0)
        st = ydscK02(srf, sgd, crv3, copy, ibox, period, tol, ptol, hd);
      else {
        const int dir = st_prd[0] == 0 ? 0 : 1;
        st = ydscK01(srf, sgd, crv3, copy, ibox, dir, period[dir], tol, ptol, hd);
      }
      if (st < 0) return fail("ydscJ00->ydscK00--ERR", -30);
    }
  }
  if (ydscK03(srf, crv3, copy, tol, hd) != 0) return fail("ydscJ00->ydscK03--ERR", -30);
  ydscLs2(hd, 0);
  WmFreeCvC(copy);
  *dschd_p = hd;
  return 0;
}

namespace {

void CountTriggers(const YDscHead* hd, int* starts, int* ends) {
  *starts = *ends = 0;
  const YDscSet* st = hd->set_p;
  for (int k = 0; k < hd->set_num && st != nullptr; ++k, st = st->next_p) {
    if (st->detect_trig == 1) ++*starts;
    if (st->detect_trig == 2) ++*ends;
  }
}

}  // namespace

int ydscJ01(YSrf* srf, YCrv* crv3, YCrv* /*crv2*/, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscJ01, "ydscJ01");
  const bool snap = bdg_trc.snapping();
  if (ydscK04(dschd, tol) != 0) return BdgFail(snap, "ydscJ01->ydscK04--ERR", -30);
  if (ydscK05(srf, crv3, tol, dschd) != 0) return BdgFail(snap, "ydscJ01->ydscK05--ERR", -30);
  if (ydscK06(dschd, tol) == 1) return 1;
  int starts = 0, ends = 0;
  CountTriggers(dschd, &starts, &ends);
  if (snap) {
    BdgSnpVal("num_start", "%d", starts);
    BdgSnpVal("num_end", "%d", ends);
  }
  if (starts != ends) {
    if (snap) BdgSnpLin("抽出トリガに矛盾発生");
    YDscSet* st = dschd->set_p->next_p;
    for (int k = 0; k < dschd->set_num - 2; ++k, st = st->next_p) {
      const YDscSet* pr = st->prev_p;
      const YDscSet* nx = st->next_p;
      if (st->num != 1 || pr->num != 1 || nx->num != 1) continue;
      YDscData* c = st->start_p;
      if (c->sgm_p == nullptr || c->cbends_flag == YOFF) continue;
      // The boundary segment on the other side of the crossing's end.
      const YSgm* nb = c->cbends_flag == YSON ? c->sgm_p->prev_p : c->sgm_p->next_p;
      if (nb == nullptr || nb->seg_type != YCRVSEG) continue;
      if (c->cros_prev != 3 && pr->start_p->cros_post == 3) {
        const int ans = ydscL3(srf, crv3, nb->crv_p, c->cs3prm, pr->start_p->cs3prm, 4, tol);
        if (ans < 0) return BdgFail(-30);
        if (ans == 3) c->cros_prev = 3;
      }
      if (c->cros_post != 3 && nx->start_p->cros_prev == 3) {
        const int ans = ydscL3(srf, crv3, nb->crv_p, c->cs3prm, nx->start_p->cs3prm, 4, tol);
        if (ans < 0) return BdgFail(-30);
        if (ans == 3) c->cros_post = 3;
      }
    }
    if (ydscK06(dschd, tol) == 1) return 1;
  }
  if (ydscK07(dschd) != 0) return BdgFail(-30);
  return 0;
}

int ydscJ0(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead** dschd_p) {
  BDG_TRACE(BDG_ID_ydscJ0, "ydscJ0");
  const bool snap = bdg_trc.snapping();
  *dschd_p = nullptr;
  double ut = 0.0, vt = 0.0;
  if (ybsf01(srf, tol, &ut, &vt) != 0) return BdgFail(snap, "ydscJ0->ybsf01--ERR", -30);
  const double ptol[2] = {std::max(ut, vt), tol[1]};
  YGpaHead* gpa = nullptr;
  if (ygpaJ0(srf, 0, 0, 0, tol, &gpa) != 0) return BdgFail(snap, "ydscJ0->ygpaJ0--ERR", -30);
  YDscHead* hd = nullptr;
  if (ydscJ00(srf, gpa, crv3, crv2, tol, ptol, &hd) != 0) {
    ygpaLdl(gpa);
    return BdgFail(snap, "ydscJ0->ydscJ00--ERR", -30);
  }
  const int st = ydscJ01(srf, crv3, crv2, tol, hd);
  ygpaLdl(gpa);
  if (st < 0) {
    ydscLdl(hd);
    return BdgFail(snap, "ydscJ0->ydscJ01--ERR", -30);
  }
  if (st == 1) {
    ydscLdl(hd);
    return 1;
  }
  int starts = 0, ends = 0;
  CountTriggers(hd, &starts, &ends);
  *dschd_p = hd;
  return starts + ends > 0 ? 0 : 1;
}
