// Curves on a trimmed surface from a dissection: each stretch between a
// start and the next end trigger becomes a curve-on-surface result with
// copies of its curves and the points where it meets the boundary,
// including point boundaries of the surface at its ends.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// Appends a curve/boundary point to cs; null on a memory failure (msg
// then names the step).
YIcbData* NewPoint(YCsData* cs, const char** msg, const char* m1, const char* m2,
                   const char* m3) {
  YChain* node = WmAllcCnCD(2, cs, YICB);
  if (node == nullptr) {
    *msg = m1;
    return nullptr;
  }
  auto* icb = static_cast<YIcbData*>(node->data_p_p);
  icb->rng_f = YEND;
  if (WmAllcCnDD(YICB, icb, 1) == nullptr) {
    *msg = m2;
    return nullptr;
  }
  if (WmAllcCnDD(YICB, icb, 2) == nullptr) {
    *msg = m3;
    return nullptr;
  }
  ++cs->npoi_on;
  return icb;
}

}  // namespace

int ywconsfJ01(const YSrf* srf, const double* tol, YCsData* csdata) {
  BDG_TRACE(BDG_ID_ywconsfJ01, "ywconsfJ01");
  const bool snap = bdg_trc.snapping();
  if (csdata == nullptr) {
    if (snap) BdgSnpLin("ywconsfJ01: input data csdata_p null");
    return 0;
  }
  if (csdata->xyz_crv_p == nullptr) {
    if (snap) BdgSnpLin("ywconsfJ01: input data xyz_crv_p null");
    return 0;
  }
  if (srf->n_bnd < 1 || srf->cbnd_p == nullptr) return 0;
  struct Entry {
    double uv[2];
    double xyz[3];
    std::int32_t loop;
  };
  auto* work = static_cast<Entry*>(WmAllcWk(WmSizAry(srf->n_bnd, sizeof(Entry))));
  if (work == nullptr) return BdgFail(snap, "WmAllc: error", -10);
  int n = 0;
  const YCbnd* cb = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    if (cb->bnd_form != YSING) continue;
    const YSgm* g = cb->sgm_p;
    if (g == nullptr || g->seg_type != YPNTSEG) {
      WmFreeWk(work);
      return BdgFail(snap, "ywconsfJ01: input data srf_p error", -9);
    }
    work[n] = {{g->uv_p->x, g->uv_p->y}, {g->xyz_p->x, g->xyz_p->y, g->xyz_p->z}, b};
    ++n;
  }
  int status = 0;
  for (int i = 0; i < n && status == 0; ++i) {
    const Entry& e = work[i];
    int flag = 0;
    const int st = yktp00(csdata->xyz_crv_p, e.xyz, tol, &flag);
    if (st < 0) {
      status = BdgFail(snap, "ywconsfJ01: yktp00 error", -9);
      break;
    }
    if (st != 1 || flag == 4) continue;
    double t3[2] = {0.0, 0.0}, t2[2] = {0.0, 0.0};
    if (yicv07(csdata->xyz_crv_p, &t3[0], &t3[1]) < 0 ||
        (csdata->uv_crv_p != nullptr && yicv07(csdata->uv_crv_p, &t2[0], &t2[1]) < 0)) {
      status = BdgFail(snap, "ywconsfJ01: yicv07 error", -9);
      break;
    }
    const int at = flag == 2 ? 1 : 0;
    const char* msg = nullptr;
    YIcbData* icb = NewPoint(csdata, &msg, "ywconsfJ01: WmAllcCnCD(2) error",
                             "ywconsfJ01: WmAllcCnDD-1 error", "ywconsf01: WmAllcCnDD-2 error");
    if (icb == nullptr) {
      status = BdgFail(snap, msg, -10);
      break;
    }
    YPcsData* pc = icb->point_c_p;
    YPcbData* pb = icb->point_b_p;
    for (int k = 0; k < 3; ++k) pc->xyz[k] = pb->xyz[k] = e.xyz[k];
    for (int k = 0; k < 2; ++k) pc->uv[k] = pb->uv[k] = e.uv[k];
    pc->ends_flag = at == 0 ? YSON : YEON;
    pc->t_xyz = t3[at];
    pc->t_uv = t2[at];
    pb->bnd_n = e.loop;
    pb->seg_n = 1;
    pb->ends_flag = YOFF;
  }
  WmFreeWk(work);
  return status;
}

int ywconsfJ5(const YSrf* srf, YHead* ohead, const YCrv* crv3, const YCrv* crv2, int pc_flag,
              YDscSet* stS, YDscSet* stE, const double* tol) {
  BDG_TRACE(BDG_ID_ywconsfJ5, "ywconsfJ5");
  const bool snap = bdg_trc.snapping();
  if (stS == nullptr || stE == nullptr) return 1;
  if (ohead == nullptr) return BdgFail(snap, "ywconsfJ5: input data head_p error", -1);
  if (crv3 == nullptr || (pc_flag == 1 && crv2 == nullptr))
    return BdgFail(snap, "ywconsfJ5: input data crv3_p or crv2_p error", -1);
  YChain* node = WmAllcCnCD(1, ohead, YCS);
  if (node == nullptr) return BdgFail(snap, "ywconsfJ5: WmAllcCnCD(1) error", -10);
  auto* cs = static_cast<YCsData*>(node->data_p_p);
  cs->xyz_crv_p = WmPCpyCvC(nullptr, crv3);
  if (cs->xyz_crv_p == nullptr) return BdgFail(snap, "ywconsfJ5: crv3_p WmPCpyCvC error", -10);
  double sp[3], ep[3];
  const int s0 = yvtp00(cs->xyz_crv_p, 0, sp), s1 = yvtp00(cs->xyz_crv_p, 1, ep);
  if (s0 < 0 || s0 > 1 || s1 < 0 || s1 > 1) return BdgFail(-30);
  if (pc_flag == 1 && crv2 != nullptr) {
    cs->uv_crv_p = WmPCpyCvC(nullptr, crv2);
    if (cs->uv_crv_p == nullptr) return BdgFail(snap, "ywconsfJ5: crv2_p WmPCpyCvC error", -10);
  }
  cs->npoi_on = 0;
  YPoleInf* pi = nullptr;
  if (yibs03(srf->bsrf_p, &pi) < 0) return BdgFail(-30);
  const double lim = tol[0] * tol[0];
  YDscSet* set = stS;
  while (true) {
    if (cs->npoi_on >= 50) break;
    // One more step after the first pole match of a set; the set's own
    // count is left as it is.
    int steps = set->num;
    bool matched = false;
    int from_loop = 1, from_seg = 0;
    YDscData* d = set->start_p;
    for (int k = 0; k < steps && d != nullptr; ++k) {
      YDscData* cur = d;
      d = d->next_p;
      if (cur->data_type != 1) continue;
      if (cur->sgm_p == nullptr) {
        if (pi == nullptr) continue;
        bool hit = false;
        const YCbnd* cb = srf->cbnd_p;
        for (int b = 1; b <= srf->n_bnd && cb != nullptr && !hit; ++b, cb = cb->next_p) {
          if (b < from_loop) continue;
          const YSgm* g = cb->sgm_p;
          for (int s = 1; s <= cb->n_sgm && g != nullptr && !hit; ++s, g = g->next_p) {
            if ((b == from_loop && s <= from_seg) || g->seg_type != YCRVSEG) continue;
            for (int end = 0; end < 2 && !hit; ++end) {
              double q[3];
              if (yvtp00(g->crv_p, end, q) < 0) return BdgFail(-30);
              if (zqDist2(3, q, cur->cs_xyz) > lim) continue;
              double par[2];
              int kind = 0;
              if (yvtp01(g->crv_p, par, &kind) < 0) return BdgFail(-30);
              cur->cbends_flag = end == 0 ? YSON : YEON;
              cur->bndno = b;
              cur->sgmno = s;
              cur->cb3prm = cur->cb2prm = par[end];
              hit = true;
              from_loop = b;
              from_seg = s;
            }
          }
        }
        if (!hit) continue;
        if (!matched) ++steps;
        matched = true;
        d = cur;
      }
      if (zqDist2(3, cur->cb_xyz, sp) > lim && zqDist2(3, cur->cb_xyz, ep) > lim) continue;
      const char* msg = nullptr;
      YIcbData* icb = NewPoint(cs, &msg, "ywconsfJ5: WmAllcCnCD(2) error",
                               "ywconsfJ5: WmAllcCnDD-1 error", "ywconsfJ5: WmAllcCnDD-2 error");
      if (icb == nullptr) return BdgFail(snap, msg, -10);
      YPcsData* pc = icb->point_c_p;
      YPcbData* pb = icb->point_b_p;
      for (int i = 0; i < 3; ++i) pc->xyz[i] = cur->cs_xyz[i], pb->xyz[i] = cur->cb_xyz[i];
      for (int i = 0; i < 2; ++i) pc->uv[i] = cur->cs_uv[i], pb->uv[i] = cur->cb_uv[i];
      pc->ends_flag = static_cast<YeEndsf>(cur->csends_flag);
      pc->t_xyz = cur->cs3prm;
      pc->t_uv = cur->cs2prm;
      pb->bnd_n = cur->bndno;
      pb->seg_n = cur->sgmno;
      pb->ends_flag = static_cast<YeEndsf>(cur->cbends_flag);
      pb->t_xyz = cur->cb3prm;
      pb->t_uv = cur->cb2prm;
    }
    if (set == stE) break;
    set = set->next_p;
  }
  if (ywconsfJ01(srf, tol, cs) != 0) return BdgFail(snap, "ywconsfJ5: ywconsfJ01 error", -30);
  return 0;
}

int ywconsfJ0(const YSrf* srf, const YDscHead* dschd, int pc_flag, const double* tol,
              YHead** ohead_p) {
  BDG_TRACE(BDG_ID_ywconsfJ0, "ywconsfJ0");
  const bool snap = bdg_trc.snapping();
  if (pc_flag != 0 && pc_flag != 1) return BdgFail(snap, "ywconsfJ0--YEPCFLAG", -2);
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "ywconsfJ0--YETOL", -31);
  if (dschd == nullptr || dschd->set_num < 1 || dschd->set_p == nullptr)
    return *ohead_p != nullptr ? 0 : 1;
  double uvtol[2] = {0.0, tol[1]};
  if (pc_flag == 1 && ybcv01(dschd->crv2_p, tol, &uvtol[0]) != 0)
    return BdgFail(snap, "ywconsfJ0->ybcv01---ERR", -30);
  YCrv* c3 = nullptr;
  YCrv* c2 = nullptr;
  auto fail = [&](const char* msg, int st) {
    if (c3 != nullptr) WmFreeCvC(c3);
    if (c2 != nullptr) WmFreeCvC(c2);
    if (*ohead_p != nullptr) WmFreeCn(*ohead_p);
    *ohead_p = nullptr;
    return BdgFail(snap, msg, st);
  };
  YDscSet* start = nullptr;
  YDscSet* set = dschd->set_p;
  for (int k = 0; k < dschd->set_num && set != nullptr; ++k, set = set->next_p) {
    if (set->detect_trig == 1) {
      start = set;
      continue;
    }
    if (set->detect_trig != 2 || start == nullptr) continue;
    if (std::fabs(set->cs3prm - start->cs3prm) < 1e-8) continue;
    YCrv* crv3 = dschd->crv3_p;
    if (crv3->ltyp == YFREE) {
      if (ywmcvJ1(crv3, start->cs3prm, set->cs3prm, tol, &c3) != 0)
        return fail("ywconsfJ0->ywmcvJ1(3D)---ERR", -30);
    } else if (ywgcvJ0(crv3, start->cs3prm, set->cs3prm, start->cs2prm, set->cs2prm, tol, &c3) != 0) {
      return fail("ywconsfJ0->ywgcvJ1(3D)---ERR", -30);
    }
    c3->box_effect = YNEFFECT;
    if (pc_flag == 1) {
      YCrv* crv2 = dschd->crv2_p;
      if (crv2->ltyp == YFREE) {
        if (ywmcvJ1(crv2, start->cs2prm, set->cs2prm, uvtol, &c2) != 0)
          return fail("ywconsfJ0->ywmcvJ1(2D)---ERR", -30);
      } else if (ywgcvJ0(crv2, 0.0, 0.0, start->cs2prm, set->cs2prm, uvtol, &c2) != 0) {
        return fail("ywconsfJ0->ywgcvJ1(2D)---ERR", -30);
      }
      c2->box_effect = YNEFFECT;
    }
    if (*ohead_p == nullptr) {
      *ohead_p = WmAllcCnH(YHCS);
      if (*ohead_p == nullptr) return fail("ywconsfJ0: WmAllcCnH error", -10);
    }
    if (ywconsfJ5(srf, *ohead_p, c3, c2, pc_flag, start, set, tol) < 0)
      return fail("ywconsfJ0->ywconsfL5---ERR", -30);
    const int f3 = WmFreeCvC(c3);
    c3 = nullptr;
    if (f3 != 0) return fail("ywconsfJ0->crv3d_p WmFreeCvC---ERR", -30);
    if (c2 != nullptr) {
      const int f2 = WmFreeCvC(c2);
      c2 = nullptr;
      if (f2 != 0) return fail("ywconsfJ0->crv2d_p WmFreeCvC---ERR", -30);
    }
    start = nullptr;
  }
  return *ohead_p != nullptr ? 0 : 1;
}
