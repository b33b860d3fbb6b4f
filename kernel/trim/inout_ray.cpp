// Ray crossing count of the in/out test: the choice of the ray, its boxes
// in space and in uv, single-point loops at poles and the sum over loops.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

void FreeEntries(int n, YKioBndWk* wk) {
  for (int i = 0; i < n; ++i) {
    if (wk[i].uv_num > 0) {
      if (wk[i].uv_ary != nullptr) WmFreeWk(wk[i].uv_ary);
      if (wk[i].uv_grp != nullptr) WmFreeWk(wk[i].uv_grp);
    }
  }
  WmFreeWk(wk);
}

}  // namespace

int ykioD2(YSrf* srf, const double* point, const double* uvo, const double* uvq, int q_pos,
           int st_parea, const int* st_prd, const double* period, YPoleInf* pole_inf_p,
           int bndinf_flag, const double* tol, YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykioD2, "ykioD2");
  const bool snap = bdg_trc.snapping();
  if (bndinf_flag == 1) *pcb_data_p = nullptr;
  // Without a parameter area there is no ray to cast: the recovery decides.
  if (srf->parea_p == nullptr) return 3;
  const double tol_rough = 3000.0 * tol[0];
  int poleu, polev, num_sing;
  double sing_pnt[6];
  ykioE2s(pole_inf_p, &poleu, &polev, &num_sing, sing_pnt);
  int dir_prm = 0;
  double uv_org[2], ts = 0.0, te = 0.0;
  int st = ykioE20(srf, point, uvo, uvq, q_pos, st_parea, st_prd, period, pole_inf_p, tol,
                   &dir_prm, uv_org, &ts, &te);
  if (st < 0) return BdgFail(snap, "ykioE20 error", -9);
  if (st == 99) {
    if (snap) BdgSnpLin("** bi-periodic case **");
    return 3;
  }
  // A ray along the start side of an area that closes a whole period lies
  // on the seam: uv polylines that start there and run on would never be
  // crossed under the half-open rule of the count, so the ray is taken on
  // the end side, the same line on the surface.
  {
    const int k = dir_prm == 0 ? 0 : 1;
    const YParea* pa = srf->parea_p;
    const double lo = k == 0 ? pa->su : pa->sv, hi = k == 0 ? pa->eu : pa->ev;
    if (st_prd[k] == 0 && period[k] > 0.0 && uv_org[k] == lo &&
        hi - lo >= period[k] - 1.0e-10) {
      uv_org[k] = hi;
    }
  }
  double box[6];
  st = ykioE21(srf, point, uvo, dir_prm, uv_org, ts, te, tol, box);
  if (st < 0) return BdgFail(snap, "ykioE21 error", st == -10 ? -10 : -9);
  double uvbox[6] = {0, 0, 0, 0, 0, 0};
  if (srf->uv_effect == YEFFECT && srf->uv_form == YUVCRV) {
    double ut, vt;
    ykioE22(srf, uvo, dir_prm, ts, te, tol, &ut, &vt, uvbox);
  }
  int sum = 0;
  YCbnd* cb = srf->cbnd_p;
  int st_prd_w[2] = {st_prd[0], st_prd[1]};
  double period_w[2] = {period[0], period[1]};
  for (int b = 1; b <= srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    int xnum = 0;
    if (cb->bnd_form == YSING) {
      st = ykioE23(srf, b, cb->sgm_p, point, uvo, dir_prm, uv_org, ts, te, box, pole_inf_p,
                   poleu, polev, num_sing, sing_pnt, bndinf_flag, tol, &xnum, pcb_data_p);
      if (st < 0) return BdgFail(snap, "ykioE23 error", st == -10 ? -10 : -9);
      if (st == 1) return 1;
      sum += xnum;
      continue;
    }
    const int n = std::max(cb->n_sgm, 1);
    auto* wk = static_cast<YKioBndWk*>(
        WmAllcWk(WmSizAry(n, sizeof(YKioBndWk))));
    if (wk == nullptr) return BdgFail(snap, "WmAllcWk error for wk_bnd_p", -9);
    std::memset(wk, 0, sizeof(YKioBndWk) * static_cast<size_t>(n));
    st = ykioE24(srf, cb, st_prd_w, period_w, num_sing, sing_pnt, poleu, polev, box, uvbox, tol,
                 wk);
    if (st >= 0) {
      st = ykioE25(srf, point, uvo, cb, b, wk, dir_prm, uv_org, ts, te, bndinf_flag, tol_rough,
                   tol, &xnum, pcb_data_p);
    }
    FreeEntries(cb->n_sgm, wk);
    if (st < 0) return BdgFail(st);
    if (st == 1) return 1;
    sum += xnum;
  }
  return sum % 2 == 0 ? 2 : 0;
}

int ykioE2s(YPoleInf* pole_inf_p, int* poleu, int* polev, int* num_sing, double* sing_pnt) {
  BDG_TRACE(BDG_ID_ykioE2s, "ykioE2s");
  *poleu = YNONE;
  *polev = YNONE;
  *num_sing = 0;
  if (pole_inf_p == nullptr) return 0;
  *poleu = pole_inf_p->poleu;
  *polev = pole_inf_p->polev;
  auto add = [&](const double* p) {
    std::memcpy(sing_pnt + 3 * *num_sing, p, 3 * sizeof(double));
    ++*num_sing;
  };
  if (*poleu != YNONE) {
    if (*poleu == YS || *poleu == YB) add(pole_inf_p->str_poleu_xyz);
    if (*poleu == YE || *poleu == YB) add(pole_inf_p->end_poleu_xyz);
  } else {
    if (*polev == YS || *polev == YB) add(pole_inf_p->str_polev_xyz);
    if (*polev == YE || *polev == YB) add(pole_inf_p->end_polev_xyz);
  }
  return 0;
}

int ykioE20(YSrf* srf, const double* point, const double* uvo, const double* uvq, int q_pos,
            int st_parea, const int* st_prd, const double* period, YPoleInf* pole_inf_p,
            const double* tol, int* dir_prm, double* uv_org, double* ts, double* te) {
  BDG_TRACE(BDG_ID_ykioE20, "ykioE20");
  const bool snap = bdg_trc.snapping();
  (void)point;
  double utol = 0.0, vtol = 0.0;
  if (ybsf00(srf->bsrf_p, uvo, tol, &utol, &vtol) != 0) return BdgFail(snap, "ybsf00 error", -9);
  utol = std::min(utol, 0.9);
  vtol = std::min(vtol, 0.9);
  const YParea* pa = srf->parea_p;
  const double uw = pa->eu - pa->su, vw = pa->ev - pa->sv;
  int dir = -1;
  if (st_prd[0] == 0 || st_prd[1] == 0) {
    if (st_prd[0] != 0) {
      dir = 1;
    } else if (st_prd[1] != 0) {
      dir = 0;
    } else if (period[0] - utol <= uw) {
      if (period[1] - vtol <= vw) {
        if (snap) BdgSnpLin("bi-periodic surface");
        return 99;
      }
      dir = 0;
    } else {
      dir = 1;
    }
  } else {
    const int poleu = pole_inf_p != nullptr ? pole_inf_p->poleu : YNONE;
    const int polev = pole_inf_p != nullptr ? pole_inf_p->polev : YNONE;
    if (poleu != YNONE) {
      dir = 1;
    } else if (polev != YNONE) {
      dir = 0;
    } else if (st_parea == 0 || st_parea == 1) {
      switch (q_pos) {
        case 1: case 3: dir = 0; break;
        case 2: case 4: dir = 1; break;
        case 5: case 6: case 7: case 8: dir = uw < vw ? 1 : 0; break;
        default: return BdgFail(snap, "illegal q_pos", -9);
      }
    } else {
      dir = std::fabs(uvq[0] - uvo[0]) < std::fabs(uvq[1] - uvo[1]) ? 0 : 1;
    }
  }
  if (dir != 0 && dir != 1) return BdgFail(snap, "dir_prm_p is illegal", -9);
  const int k = dir == 0 ? 1 : 0;  // the running coordinate
  const double lo = k == 0 ? pa->su : pa->sv;
  const double hi = k == 0 ? pa->eu : pa->ev;
  const double r = uvo[k];
  const double mid = (lo + hi) / 2.0;
  const bool up = (lo < r && r < hi) ? r > mid : r <= lo;
  *te = up ? hi + 1.0 : lo - 1.0;
  *ts = r;
  *dir_prm = dir;
  uv_org[0] = dir == 0 ? uvo[0] : 0.0;
  uv_org[1] = dir == 0 ? 0.0 : uvo[1];
  return 0;
}

int ykioE21(YSrf* srf, const double* point, const double* uvo, int dir_prm,
            const double* uv_org, double ts, double te, const double* tol, double* box) {
  BDG_TRACE(BDG_ID_ykioE21, "ykioE21");
  const bool snap = bdg_trc.snapping();
  for (int i = 0; i < 3; ++i) box[i] = box[i + 3] = point[i];
  const double far[2] = {dir_prm == 0 ? uv_org[0] : te, dir_prm == 0 ? te : uv_org[1]};
  const int styp = srf->bsrf_p->styp;
  const bool straight =
      styp == YBPLANE ||
      (dir_prm == 0 && (styp == YBTABCYL || styp == YBCYLINDER || styp == YBCONE));
  if (straight) {
    double p[3];
    if (yvsf13(srf->bsrf_p, far, 0, -1, -1, p) != 0) return BdgFail(snap, "yvsf13 error", -9);
    for (int i = 0; i < 3; ++i) {
      box[i] = std::min(box[i], p[i]) - 2.0 * tol[0];
      box[i + 3] = std::max(box[i + 3], p[i]) + 2.0 * tol[0];
    }
    return 0;
  }
  if (styp != YBTABCYL && styp != YBCYLINDER && styp != YBCONE && styp != YBREVOLUTION &&
      styp != YBSPHERE && styp != YBFSRF) {
    return BdgFail(snap, "illegal styp", -9);
  }
  YCrv* iso = nullptr;
  int st = yspr00(srf, dir_prm, dir_prm == 0 ? uvo[0] : uvo[1], tol, &iso);
  if (st != 0 || iso == nullptr) {
    if (iso != nullptr) WmFreeCvC(iso);
    return BdgFail(snap, "yspr00 error", st == -10 ? -10 : -9);
  }
  if (ywrngcvSetBnd(iso, std::min(ts, te), std::max(ts, te)) < 0) {
    WmFreeCvC(iso);
    return BdgFail(snap, "ydcv05 error", -9);
  }
  st = ykcb00(iso, tol, box);
  WmFreeCvC(iso);
  if (st != 0) return BdgFail(snap, "ykcb00 error", -9);
  for (int i = 0; i < 3; ++i) {
    box[i] -= tol[0];
    box[i + 3] += tol[0];
  }
  return 0;
}

int ykioE22(YSrf* srf, const double* uvo, int dir_prm, double ts, double te, const double* tol,
            double* utol, double* vtol, double* uvbox) {
  BDG_TRACE(BDG_ID_ykioE22, "ykioE22");
  const double mid[2] = {dir_prm == 0 ? uvo[0] : (ts + te) / 2.0,
                         dir_prm == 0 ? (ts + te) / 2.0 : uvo[1]};
  if (srf->bsrf_p->styp == YBPLANE || ybsf00(srf->bsrf_p, mid, tol, utol, vtol) != 0) {
    *utol = tol[0];
    *vtol = tol[0];
  }
  const double lo = std::min(ts, te), hi = std::max(ts, te);
  if (dir_prm == 0) {
    uvbox[0] = uvo[0] - *utol;
    uvbox[3] = uvo[0] + *utol;
    uvbox[1] = lo - *vtol;
    uvbox[4] = hi + *vtol;
  } else {
    uvbox[1] = uvo[1] - *vtol;
    uvbox[4] = uvo[1] + *vtol;
    uvbox[0] = lo - *utol;
    uvbox[3] = hi + *utol;
  }
  uvbox[2] = -tol[0];
  uvbox[5] = tol[0];
  return 0;
}

int ykioE23(YSrf* srf, int cbnd_no, YSgm* sgm, const double* point, const double* uvo,
            int dir_prm, const double* uv_org, double ts, double te, const double* box,
            YPoleInf* pole_inf_p, int poleu, int polev, int num_sing, const double* sing_pnt,
            int bndinf_flag, const double* tol, int* xnum, YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykioE23, "ykioE23");
  const bool snap = bdg_trc.snapping();
  *xnum = 0;
  if (sgm == nullptr || sgm->xyz_p == nullptr) return 0;
  const double* lp = &sgm->xyz_p->x;
  if (zkpp00(3, point, lp, tol) == 0) {
    if (bndinf_flag == 1 &&
        ykioF1(srf->uv_effect, lp, uvo, cbnd_no, 1, YPON, 0.0, 0.0, pcb_data_p) != 0) {
      return BdgFail(snap, "ykioF1 error", -10);
    }
    return 1;
  }
  int k = -1;
  for (int i = 0; i < num_sing; ++i) {
    if (zkpp00(3, lp, sing_pnt + 3 * i, tol) == 0) {
      k = i;
      break;
    }
  }
  if (k < 0 || pole_inf_p == nullptr) return 0;
  double sbox[6];
  if (zqBoxMargin(1, sing_pnt + 3 * k, tol[0], sbox) != 0) {
    return BdgFail(snap, "zkpb00 error for sing_pnt", -9);
  }
  if (zqBoxOverlap(sbox, box, 0, 0, 0) == 0) return 0;
  const YParea* pa = srf->parea_p;
  double seg[4];
  const bool by_u = poleu != YNONE;
  const int pole = by_u ? poleu : polev;
  // With both ends degenerate the first pole point is the start one.
  const bool at_start = pole == YS || (pole == YB && k == 0);
  if (by_u) {
    const double up = at_start ? pole_inf_p->str_poleu_par : pole_inf_p->end_poleu_par;
    seg[0] = up;
    seg[1] = pa->sv;
    seg[2] = up;
    seg[3] = pa->ev;
  } else {
    const double vp = at_start ? pole_inf_p->str_polev_par : pole_inf_p->end_polev_par;
    seg[0] = pa->su;
    seg[1] = vp;
    seg[2] = pa->eu;
    seg[3] = vp;
  }
  int n = 0;
  double xp[2], xt[1], xs[1];
  if (zxlnE0(uv_org, dir_prm, ts, te, 2, seg, 1, &n, xp, xt, xs) < 0) {
    return BdgFail(snap, "zxlnE0 error for sing_bnd", -9);
  }
  *xnum = std::min(n, 1);
  return 0;
}
