// In/out test of a parameter point of a trimmed surface: the front ends,
// the stage dispatcher, the circle shortcut and the boundary datum.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

bool WholeSurface(const YSrf* srf) {
  return srf->pareaf == YCONBND || srf->pareaf == YCONBSF;
}

// Front end shared by ykio00 and ykio10.
int KioFront(bool snap, YSrf* srf, const double* uv, const double* tol, int bndinf_flag,
             YPcbData** pcb_data_p) {
  // NaN fails every comparison: tolerances and uv are taken only when they
  // are positive (tolerances) and finite within the record bound.
  if (!(tol[0] > 0.0 && tol[0] <= YKRECMAX) || !(tol[1] > 0.0 && tol[1] <= YKRECMAX))
    return BdgFail(snap, "許容誤差が正でない", -1);
  if (!(std::fabs(uv[0]) <= YKRECMAX) || !(std::fabs(uv[1]) <= YKRECMAX))
    return BdgFail(snap, "uv not finite", -9);
  if (srf->mtype == YINFPLANE) return 0;
  double period[2];
  int st_prd[2];
  int st = yibs02(srf->bsrf_p, period, st_prd);
  if (st < 0) return BdgFail(snap, "yibs02 error", st == -1 ? -2 : st == -50 ? -50 : -30);
  YPoleInf* pole = nullptr;
  st = yibs03(srf->bsrf_p, &pole);
  if (st < 0) return BdgFail(snap, "yibs03 error", st == -1 ? -2 : st == -50 ? -50 : -30);
  double point[3];
  st = yvsf13(srf->bsrf_p, uv, 0, -1, -1, point);
  if (st < 0) return BdgFail(snap, "yvsf13 error", st == -1 ? -2 : st == -50 ? -50 : -30);
  st = ykioD0(srf, point, uv, st_prd, period, pole, bndinf_flag, tol, pcb_data_p);
  if (st < 0) return BdgFail(snap, "ykioD0 error", -9);
  return st;
}

void SnapDatum(const YPcbData* p) {
  if (p == nullptr) {
    BdgSnpLin("pcb_data_p : NULL");
    return;
  }
  BdgSnpLinF("xyz   %E %E %E", p->xyz[0], p->xyz[1], p->xyz[2]);
  BdgSnpLinF("uv    %E %E", p->uv[0], p->uv[1]);
  BdgSnpVal("bnd_n", "%d", p->bnd_n);
  BdgSnpVal("seg_n", "%d", p->seg_n);
  switch (p->ends_flag) {
    case YSON: BdgSnpLin("ends_flag : YSON"); break;
    case YEON: BdgSnpLin("ends_flag : YEON"); break;
    case YPON: BdgSnpLin("ends_flag : YPON"); break;
    default: BdgSnpLin("ends_flag : YOFF"); break;
  }
  BdgSnpVal("t_xyz", "%E", p->t_xyz);
  BdgSnpVal("t_uv ", "%E", p->t_uv);
}

// Walk over every segment in space: 1 the point lies on one (datum made
// when asked), 0 on none, negative on failure.
int BoundaryWalk(bool snap, YSrf* srf, const double* point, const double* uvq, int bndinf_flag,
                 const double* tol, YPcbData** pcb_data_p) {
  double pbox[6];
  for (int i = 0; i < 3; ++i) {
    pbox[i] = point[i] - tol[0];
    pbox[i + 3] = point[i] + tol[0];
  }
  YCbnd* cb = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    YSgm* sg = cb->sgm_p;
    for (int s = 1; s <= cb->n_sgm && sg != nullptr; ++s, sg = sg->next_p) {
      if (sg->seg_type == YPNTSEG) {
        if (sg->xyz_p == nullptr || zkpp00(3, &sg->xyz_p->x, point, tol) != 0) continue;
        if (bndinf_flag == 1 &&
            ykioF1(srf->uv_effect, point, uvq, b, s, YPON, 0.0, 0.0, pcb_data_p) != 0) {
          return -10;
        }
        return 1;
      }
      if (sg->seg_type != YCRVSEG || sg->crv_p == nullptr) continue;
      const YCrv* c = sg->crv_p;
      if (c->box_effect == YEFFECT && zqBoxOverlap(c->box, pbox, 0, 0, 0) == 0) continue;
      double t = 0.0;
      if (yvcp00(3, c, point, tol, &t) != 0) continue;
      if (bndinf_flag == 1) {
        double val[3];
        if (yvcv00(c->bcrv_p, t, 0, val) != 0) std::memcpy(val, point, sizeof val);
        int tp = 0;
        yktp00(c, val, tol, &tp);
        const int ends = tp == 1 ? YSON : tp == 2 ? YEON : YOFF;
        double t_uv = 0.0;
        if (srf->uv_effect == YEFFECT && sg->prm_crv_p != nullptr) {
          if (yvcp00(2, sg->prm_crv_p, uvq, tol, &t_uv) < 0) {
            return BdgFail(snap, "yvcp00 error for uv crv", -9);
          }
        }
        if (ykioF1(srf->uv_effect, val, uvq, b, s, ends, t, t_uv, pcb_data_p) != 0) return -10;
      }
      return 1;
    }
  }
  return 0;
}

// The recovery on a copy of the surface; the caller's surface stays as it is.
int Recover(bool snap, YSrf* srf, const double* uv, const double* tol, int bndinf_flag,
            YPcbData** pcb_data_p) {
  YSrf* cp = WmPCpySfC(nullptr, srf);
  if (cp == nullptr) return BdgFail(snap, "WmPCpySfC error", -10);
  int result;
  if (!(cp->uv_effect == YEFFECT && cp->uv_form == YUVCRV)) {
    const int st = yguv00(cp, YUVCRV, tol[0], tol);
    if (st < 0) {
      WmFreeSfC(cp);
      return BdgFail(snap, "yguv00 error", st == -10 ? -10 : -9);
    }
  }
  YPcbData datum{};
  result = ykioP0(cp, uv, tol, &datum);
  if (result < 0) {
    WmFreeSfC(cp);
    return BdgFail(snap, "ykioP0 error", result == -10 ? -10 : -9);
  }
  if (result == 1 && bndinf_flag == 1) {
    auto* p = static_cast<YPcbData*>(WmAllcWk(static_cast<std::int32_t>(sizeof(YPcbData))));
    if (p == nullptr) {
      WmFreeSfC(cp);
      return BdgFail(snap, "WmAllcWk error for pcb_data_p", -10);
    }
    *p = datum;
    *pcb_data_p = p;
  }
  WmFreeSfC(cp);
  return result;
}

}  // namespace

int ykio00(const YSrf* srf_in, const double* uv, const double* tol, YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykio00, "ykio00");
  const bool snap = bdg_trc.snapping();
  // The stages only read the surface; the recovery, which completes the uv
  // form, works on a copy.
  YSrf* srf = const_cast<YSrf*>(srf_in);
  *pcb_data_p = nullptr;
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "srf", srf, WM_SNP_ALL);
    BdgSnpLinF("prm %E %E", uv[0], uv[1]);
    BdgSnpLinF("tol %E %E", tol[0], tol[1]);
  }
  const int st = KioFront(snap, srf, uv, tol, 1, pcb_data_p);
  if (snap) {
    SnapDatum(*pcb_data_p);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}

int ykio10(const YSrf* srf, const double* uv, const double* tol) {
  BDG_TRACE(BDG_ID_ykio10, "ykio10");
  // Read only, as in ykio00.
  return KioFront(bdg_trc.snapping(), const_cast<YSrf*>(srf), uv, tol, 0, nullptr);
}

int ykioD0(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, YPoleInf* pole_inf_p, int bndinf_flag, const double* tol,
           YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykioD0, "ykioD0");
  const bool snap = bdg_trc.snapping();
  if (bndinf_flag == 1) *pcb_data_p = nullptr;
  double uvq[2] = {uv[0], uv[1]};
  double uvo[2] = {uv[0], uv[1]};
  int q_pos = 0;
  int st_parea = 0;
  bool have_parea_stage = false;
  const int circle = ykioD3(srf, uv, tol, uvq);
  if (circle == 0 || circle == 2) return circle;
  bool walk = circle == 1;
  if (!walk) {
    st_parea = ykioD1(srf, point, uv, st_prd, period, pole_inf_p, tol, 1.0e-4, uvo, uvq, &q_pos);
    if (st_parea < 0) return BdgFail(snap, "** ykioD1 error **", st_parea);
    have_parea_stage = true;
    if (st_parea == 0 && WholeSurface(srf)) return 0;
    if (st_parea == 2) return 2;
    walk = st_parea == 1;
  }
  bool recover = false;
  if (walk) {
    const int w = BoundaryWalk(snap, srf, point, uvq, bndinf_flag, tol, pcb_data_p);
    if (w < 0) return w == -10 ? BdgFail(-10) : w;
    if (w == 1) return 1;
    if (WholeSurface(srf)) {
      if (snap) BdgSnpLin("** 全体面のPAREA境界上だが境界と不一致→ykioP0によるリカバー **");
      recover = true;
    }
  }
  if (!recover) {
    if (!have_parea_stage) {
      // The circle shortcut put the point on the circle but no segment holds
      // it: the ray count needs the folded uv, border point and side.
      st_parea =
          ykioD1(srf, point, uv, st_prd, period, pole_inf_p, tol, 1.0e-4, uvo, uvq, &q_pos);
      if (st_parea < 0) return BdgFail(snap, "** ykioD1 error **", st_parea);
    }
    const int r = ykioD2(srf, point, uvo, uvq, q_pos, st_parea, st_prd, period, pole_inf_p,
                         bndinf_flag, tol, pcb_data_p);
    if (r < 0) return BdgFail(snap, "ykioD2 error", r);
    if (r != 3) return r;
  }
  YPcbData* dummy = nullptr;
  return Recover(snap, srf, uv, tol, bndinf_flag, bndinf_flag == 1 ? pcb_data_p : &dummy);
}

int ykioD3(YSrf* srf, const double* uv, const double* tol, double* uvq) {
  BDG_TRACE(BDG_ID_ykioD3, "ykioD3");
  const bool snap = bdg_trc.snapping();
  if (srf->mtype != YPLANE || srf->n_bnd != 1 || srf->cbnd_p == nullptr) return 3;
  const YCbnd* cb = srf->cbnd_p;
  if (cb->n_sgm != 1 || cb->sgm_p == nullptr) return 3;
  const YSgm* sg = cb->sgm_p;
  if (sg->seg_type != YCRVSEG || sg->crv_p == nullptr || sg->crv_p->ltyp != YCIRCLE) return 3;
  const auto* pl = static_cast<const YPlnAtr*>(srf->bsrf_p->attribute_u);
  const auto* ci = static_cast<const YCirAtr*>(sg->crv_p->bcrv_p->attribute_u);
  if (pl == nullptr || ci == nullptr) return 3;
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = ci->center[i] - pl->pnt[i];
  const double cu = zqDot(3, d, pl->base_x);
  const double cv = zqDot(3, d, pl->base_y);
  const double rad = ci->radius;
  const double dist = std::hypot(uv[0] - cu, uv[1] - cv);
  if (snap) {
    BdgSnpLinF("** uv_cent ** %E %E", cu, cv);
    BdgSnpVal("** rad **", "%E", rad);
    BdgSnpVal("** dist **", "%E", dist);
  }
  uvq[0] = uv[0];
  uvq[1] = uv[1];
  if (dist < rad - tol[0]) return 0;
  if (dist <= rad + tol[0]) return 1;
  return 2;
}

int ykioF1(int uv_effect, const double* xyz, const double* uv, int bnd_n, int seg_n,
           int ends_flag, double t_xyz, double t_uv, YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykioF1, "ykioF1");
  const bool snap = bdg_trc.snapping();
  *pcb_data_p = nullptr;
  auto* p = static_cast<YPcbData*>(WmAllcWk(static_cast<std::int32_t>(sizeof(YPcbData))));
  if (p == nullptr) {
    if (snap) {
      BdgSnpLin("WmAllcWk error");
      BdgSnpVal("errno", "%d", wmcomn_.errno_);
    }
    return BdgFail(-10);
  }
  ykioP1_03(p, xyz, uv, bnd_n, seg_n, ends_flag, t_xyz, uv_effect == YEFFECT ? t_uv : 0.0);
  *pcb_data_p = p;
  return 0;
}
