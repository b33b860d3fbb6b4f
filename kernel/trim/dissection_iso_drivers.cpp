// The dissection driver of an iso-parameter curve: crossings of the iso
// line with every boundary record on every period shift, a second list of
// the stretches where it runs along the boundary, and the choice between
// the two lists.
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Period states and periods of a curve into the list head. 0; -9.
int CurvePeriods(YDscHead* hd, YCrv* crv3, YCrv* crv2) {
  double per = 0.0;
  int sp = yicv02(crv3, &per);
  if (sp < 0) return -3;
  hd->st_prd3 = sp;
  hd->period3 = sp != 2 ? per : 0.0;
  sp = yicv02(crv2, &per);
  if (sp < 0) return -2;
  hd->st_prd2 = sp;
  hd->period2 = sp != 2 ? per : 0.0;
  return 0;
}

}  // namespace

int ydscJ10(YSrf* srf, const YGpaHead* gpahd, YCrv* crv3, YCrv* crv2, int dir, double prm,
            const double* tol, const double* ptol, YDscHead** dschd1_p, YDscHead** dschd2_p,
            int* st_yxcc02_p) {
  BDG_TRACE(BDG_ID_ydscJ10, "ydscJ10");
  const bool snap = bdg_trc.snapping();
  *dschd1_p = *dschd2_p = nullptr;
  *st_yxcc02_p = 0;
  if (dir != 0 && dir != 1) return BdgFail(snap, "ydscJ10->input data dir--ERR", -1);
  if (gpahd == nullptr) return BdgFail(snap, "ydscJ10->input data gpahd_p--ERR", -1);
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "ydscJ10->yibs02--ERR", -9);
  YDscHead* h1 = static_cast<YDscHead*>(ydscLcr(0));
  YDscHead* h2 = static_cast<YDscHead*>(ydscLcr(0));
  auto fail = [&](const char* msg, int st) {
    if (h1 != nullptr) ydscLdl(h1);
    if (h2 != nullptr) ydscLdl(h2);
    return BdgFail(snap, msg, st);
  };
  if (h1 == nullptr || h2 == nullptr) return fail("ydscJ10->ydscLcr--ERR", -10);
  for (YDscHead* h : {h1, h2}) {
    h->crv3_p = crv3;
    h->crv2_p = crv2;
    const int sp = CurvePeriods(h, crv3, crv2);
    if (sp == -3) return fail("ydscJ10->yicv02(crv3_p)--ERR", -9);
    if (sp == -2) return fail("ydscJ10->yicv02(crv2_p)--ERR", -9);
  }
  const bool periodic = st_prd[0] == 0 || st_prd[1] == 0;
  const CBOUNDARY_DATA* cbd = gpahd->cbd_p;
  for (int b = 0; b < gpahd->cbnd_n && cbd != nullptr; ++b, cbd = cbd->next_p) {
    if (cbd->bnd_form == 0) continue;
    const SEGMENT_DATA* sgd = cbd->sgd_p;
    for (int s = 0; s < cbd->seg_n && sgd != nullptr; ++s, sgd = sgd->next_p) {
      if (sgd->seg_form == 0) continue;
      YDscData* f1 = nullptr;
      YDscData* f2 = nullptr;
      int n1 = 0, n2 = 0, sx = 0;
      if (!periodic) {
        if (ydscK10(srf, sgd, dir, prm, tol, ptol, h1, h2, &f1, &f2, &n1, &n2, &sx) < 0)
          return fail("ydscJ10->ydscK10--ERR", -30);
        if (sx != 0) *st_yxcc02_p = 1;
        continue;
      }
      int k1 = 0, k2 = -1;
      if (ydscK11(sgd, st_prd, period, dir, prm, ptol, &k1, &k2) < 0)
        return fail("ydscJ10->ydscK11--ERR", -30);
      for (int k = k1; k <= k2; ++k) {
        if (ydscK10(srf, sgd, dir, prm + k * period[dir], tol, ptol, h1, h2, &f1, &f2, &n1, &n2,
                    &sx) < 0)
          return fail("ydscJ10->ydscK10 ERR", -30);
        if (sx != 0) *st_yxcc02_p = 1;
        if ((n1 > 0 && ydscK12(f1, n1, gpahd->boxbase, st_prd, period, dir, prm, ptol) < 0) ||
            (n2 > 0 && ydscK12(f2, n2, gpahd->boxbase, st_prd, period, dir, prm, ptol) < 0))
          return fail("ydscJ10->ydscK12 ERR", -30);
      }
    }
  }
  if (periodic &&
      ydscK13(srf, gpahd->boxbase, st_prd, period, dir, prm, crv3, crv2, tol, h1) < 0)
    return fail("ydscJ10->ydscK13--ERR", -30);
  ydscLs2(h1, 0);
  ydscLs2(h2, 0);
  *dschd1_p = h1;
  *dschd2_p = h2;
  return 0;
}

int ydscJ11(YSrf* srf, YCrv* /*crv3*/, YCrv* /*crv2*/, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscJ11, "ydscJ11");
  const bool snap = bdg_trc.snapping();
  if (ydscK04(dschd, tol) != 0) return BdgFail(snap, "ydscJ11->ydscK04--ERR", -30);
  if (ydscK15(srf, tol, dschd) != 0) return BdgFail(snap, "ydscJ11->ydscK15--ERR", -30);
  if (ydscK16(dschd) != 0) return BdgFail(snap, "ydscJ11->ydscK16--ERR", -30);
  if (ydscK17(dschd) != 0) return BdgFail(-30);
  return 0;
}

int ydscJc(YSrf* srf, const double* tol, YDscHead** dschd1_p, YDscHead** dschd2_p) {
  BDG_TRACE(BDG_ID_ydscJc, "ydscJc");
  const bool snap = bdg_trc.snapping();
  if (dschd1_p == nullptr || *dschd1_p == nullptr) return BdgFail(snap, "ydscJc : hd1_p error ", -1);
  if (dschd2_p == nullptr || *dschd2_p == nullptr) return BdgFail(snap, "ydscJc : hd2_p error ", -1);
  YDscHead* h1 = *dschd1_p;
  YDscHead* h2 = *dschd2_p;
  if (h2->data_num == 0) return 0;
  if (h1->data_num == 0) {
    std::swap(*dschd1_p, *dschd2_p);
    return 0;
  }
  int trig = 0;
  const YDscSet* s1 = h1->set_p;
  for (int k = 0; k < h1->set_num && s1 != nullptr; ++k, s1 = s1->next_p)
    if (s1->detect_trig == 1 || s1->detect_trig == 2) ++trig;
  if (trig >= 2) return 0;
  // The common-range list becomes the result: an end and the next start
  // with the curve inside between them are no triggers.
  YDscSet* waiting = nullptr;
  double t_end = 0.0;
  YDscSet* st = h2->set_p;
  for (int k = 0; k <= h2->set_num && st != nullptr; ++k, st = st->next_p) {
    if (st->detect_trig == 2) {
      t_end = st->cs3prm;
      waiting = st;
    } else if (st->detect_trig == 1) {
      if (waiting != nullptr) {
        double t_start = st->cs3prm;
        if (t_start < t_end) t_start += h2->period3;
        const double mid = t_end + (t_start - t_end) * 0.5;
        const int ans = ydscL4(srf, h2->crv3_p, mid, t_start, 2, tol);
        if (ans < 0) return BdgFail(snap, "ydscJc:ydscL4 error", -30);
        if (ans == 1) waiting->detect_trig = st->detect_trig = 0;
      }
      waiting = nullptr;
    }
  }
  bool any = false;
  st = h2->set_p;
  for (int k = 0; k < h2->set_num && st != nullptr; ++k, st = st->next_p) any = any || st->detect_trig != 0;
  if (!any && h2->set_p != nullptr) {
    YDscSet* first = h2->set_p;
    YDscSet* last = first->prev_p;
    first->detect_trig = 1;
    last->detect_trig = 2;
    last->num = first->num;
    last->start_p = first->start_p;
    last->end_p = first->end_p;
    last->cs2prm = first->cs2prm;
    last->cs3prm = first->cs3prm;
  }
  std::swap(*dschd1_p, *dschd2_p);
  return 0;
}

int ydscJ1(YSrf* srf, YCrv* crv3, YCrv* crv2, int dir, double prm, const double* tol,
           YDscHead** dschd_p) {
  BDG_TRACE(BDG_ID_ydscJ1, "ydscJ1");
  const bool snap = bdg_trc.snapping();
  *dschd_p = nullptr;
  double ptol[2] = {0.0, 0.0};
  if (ybsf01(srf, tol, &ptol[0], &ptol[1]) != 0) return BdgFail(snap, "ydscJ1->ybsf01--ERR", -30);
  YGpaHead* gpa = nullptr;
  if (ygpaJ0(srf, 1, 1, 1, tol, &gpa) != 0) return BdgFail(snap, "ydscJ1->ygpaJ0--ERR", -30);
  YDscHead* h1 = nullptr;
  YDscHead* h2 = nullptr;
  auto fail = [&](const char* msg) {
    if (h1 != nullptr) ydscLdl(h1);
    if (h2 != nullptr) ydscLdl(h2);
    ygpaLdl(gpa);
    return BdgFail(snap, msg, -30);
  };
  int sx = 0;
  if (ydscJ10(srf, gpa, crv3, crv2, dir, prm, tol, ptol, &h1, &h2, &sx) != 0)
    return fail("ydscJ1->ydscJ10--ERR");
  if (snap) BdgSnpVal("ydscJ1 : st_yxcc02=", "%d", sx);
  if (h1->data_num >= 1) {
    const int st = sx == 0 ? ydscJ11(srf, crv3, crv2, tol, h1) : ydscJ01(srf, crv3, crv2, tol, h1);
    if (st < 0) return fail("ydscJ1->ydscJ11--ERR");
  }
  if (h2->data_num >= 1 && ydscJ01(srf, crv3, crv2, tol, h2) < 0) return fail("ydscJ1->ydscJ01--ERR");
  if (ydscJc(srf, tol, &h1, &h2) != 0) return fail("ydscJ1->ydscJc--ERR");
  int starts = 0, ends = 0;
  const YDscSet* st = h1->set_p;
  for (int k = 0; k < h1->set_num && st != nullptr; ++k, st = st->next_p) {
    if (st->detect_trig == 1) ++starts;
    if (st->detect_trig == 2) ++ends;
  }
  int result = 0;
  if (starts != ends) result = 2;
  else if (starts == 0) result = h1->data_num % 2 == 0 ? 1 : 2;
  ydscLdl(h2);
  ygpaLdl(gpa);
  *dschd_p = h1;
  return result;
}
