// Recovery of undecided in/out results: easy cases first (outside the area
// or beyond a pole, on a boundary in space), then rays toward targets on
// the boundary decide by the side of the nearest crossed curve, or by a
// vote above 80 %.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/ycylinder.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// The status of a failing callee: its own when -9 or below, else -30.
int Pass(bool snap, const char* msg, int st) {
  return BdgFail(snap, msg, st <= -9 ? st : -30);
}

// 2 when prm lies beyond a pole's parameter by more than the tolerance.
int PoleTest(const YPoleInf* p, const double* prm, const double* ptol) {
  if (p == nullptr) return 0;
  if ((p->poleu == YS || p->poleu == YB) && prm[0] < p->str_poleu_par - ptol[0]) return 2;
  if ((p->poleu == YE || p->poleu == YB) && prm[0] > p->end_poleu_par + ptol[0]) return 2;
  if ((p->polev == YS || p->polev == YB) && prm[1] < p->str_polev_par - ptol[1]) return 2;
  if ((p->polev == YE || p->polev == YB) && prm[1] > p->end_polev_par + ptol[1]) return 2;
  return 0;
}

// On-boundary test at new_prm: 1 (pcb filled when given), 3 none; counts of
// curve segments and point loops; negative on failure.
int OnBoundary(bool snap, YSrf* srf, const double* new_prm, const double* tol, YPcbData* pcb,
               int* n_crv, int* n_pnt) {
  *n_crv = 0;
  *n_pnt = 0;
  double S[3];
  if (yvsf13(srf->bsrf_p, new_prm, 0, -1, -1, S) != 0) return Pass(snap, "yvsf13 でエラー", -30);
  YCbnd* cb = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    YSgm* first = cb->sgm_p;
    if (first == nullptr) continue;
    if (first->seg_type == YPNTSEG) {
      double d = 0.0;
      znpp00(3, &first->xyz_p->x, S, &d);
      if (d <= tol[0]) {
        if (pcb != nullptr) {
          const double none[2] = {0.0, 0.0};
          ykioP1_03(pcb, &first->xyz_p->x, first->uv_p != nullptr ? &first->uv_p->x : none, b, 1,
                    YPON, 0.0, 0.0);
        }
        return 1;
      }
      ++*n_pnt;
      continue;
    }
    if (first->seg_type != YCRVSEG) return BdgFail(snap, "境界が点でも線でもない", -50);
    YSgm* sg = first;
    for (int s = 1; s <= cb->n_sgm && sg != nullptr; ++s, sg = sg->next_p) {
      double d = 0.0, t = 0.0, foot[3];
      int ends = YOFF;
      const int st = ynpc00P0(S, sg->crv_p, tol[0], tol, &d, &t, foot, &ends);
      if (st < 0) return Pass(snap, "ynpc00P0 でエラー", st);
      if (d > tol[0]) continue;
      if (pcb != nullptr) {
        double t2 = 0.0, uv[2] = {new_prm[0], new_prm[1]};
        if (sg->prm_crv_p != nullptr) {
          const int r = ykioRe(srf, sg->crv_p, t, sg->prm_crv_p, tol, &t2, uv);
          if (r < 0) return Pass(snap, "ykioRe でエラー", r);
        }
        ykioP1_03(pcb, foot, uv, b, s, ends, t, t2);
      }
      return 1;
    }
    *n_crv += cb->n_sgm;
  }
  return 3;
}

// Element records of every loop (the arrays are laid out by ykioP1).
int Elements(bool snap, YSrf* srf, const double* period, const double* tol, YKioBndCrv* crv,
             YKioBndPnt* pnt, int n_gap, YKioBndGap* gap) {
  int ic = 0, ip = 0;
  YCbnd* cb = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    YSgm* sg = cb->sgm_p;
    if (sg == nullptr) continue;
    if (sg->seg_type == YPNTSEG) {
      pnt[ip].uv[0] = sg->uv_p != nullptr ? sg->uv_p->x : 0.0;
      pnt[ip].uv[1] = sg->uv_p != nullptr ? sg->uv_p->y : 0.0;
      pnt[ip].uv[2] = 0.0;
      ++ip;
      continue;
    }
    const int first = ic;
    for (int s = 0; s < cb->n_sgm && sg != nullptr; ++s, sg = sg->next_p, ++ic) {
      YKioBndCrv& e = crv[ic];
      e.crv_p = sg->prm_crv_p;
      e.slit = sg->slit;
      if (e.crv_p == nullptr) return BdgFail(snap, "境界が有限でない", -30);
      const int st = yicv07(e.crv_p, &e.ts, &e.te);
      if (st < 0) return Pass(snap, "yicv07 でエラー", st);
      if (st > 0) return BdgFail(snap, "境界が有限でない", -30);
      const double ctol[2] = {1.0e-5, tol[1]};
      const int cy = ykcy00(e.crv_p, ctol, &e.cyl);
      if (cy < 0) return Pass(snap, "ykcy00 でエラー", cy);
      double a[3] = {0, 0, 0}, z[3] = {0, 0, 0};
      if (yvcv00(e.crv_p->bcrv_p, e.ts, 0, a) != 0 || yvcv00(e.crv_p->bcrv_p, e.te, 0, z) != 0) {
        return Pass(snap, "yvcv00 でエラー", -30);
      }
      gap[ic].pe[0] = a[0];
      gap[ic].pe[1] = a[1];
      gap[ic + 1].ps[0] = z[0];
      gap[ic + 1].ps[1] = z[1];
    }
    gap[first].ps[0] = gap[ic].ps[0];
    gap[first].ps[1] = gap[ic].ps[1];
  }
  for (int k = 0; k < n_gap; ++k) {
    YKioBndGap& g = gap[k];
    for (int d = 0; d < 2; ++d) {
      const double p = period[d];
      if (!(p > 0.0)) continue;
      while (g.ps[d] < g.pe[d] - p / 2.0) g.ps[d] += p;
      while (g.pe[d] + p / 2.0 < g.ps[d]) g.ps[d] -= p;
    }
    g.flag = (g.ps[0] == g.pe[0] && g.ps[1] == g.pe[1]) ? 0 : 1;
  }
  return 0;
}

// One target: 0 or 2 firm, 3 undecided, 4 or 6 doubtful; negative.
int Target(const double* period, const double* prm, YSrf* srf, const double* tol,
           const double* prm_tol, int n_crv, const YKioBndCrv* crv, int n_pnt,
           const YKioBndPnt* pnt, int n_gap, const YKioBndGap* gap, const double* target) {
  double v[2] = {target[0] - prm[0], target[1] - prm[1]};
  double L = 0.0, d[2] = {v[0], v[1]};
  zqvt04(2, v, &L, d);
  YKioCross cr{-1, 0, 0.0, 1.1 * L, 1.0e50};
  const int st =
      ykioP0_02(period, n_pnt, pnt, n_crv, crv, n_gap, gap, -1, -1, prm_tol, prm, d, &cr);
  if (st < 0) return st <= -9 ? st : -30;
  if (cr.typ == -1 || cr.typ == 2) return 3;
  if (cr.typ == 1) return 0;
  const YKioBndCrv& e = crv[cr.n];
  if (e.slit != 0) return 0;
  double val[6] = {0, 0, 0, 0, 0, 0};
  if (yvcv00(e.crv_p->bcrv_p, cr.t, 1, val) != 0) return -30;
  double tl = 0.0, t[2] = {val[3], val[4]};
  zqvt04(2, val + 3, &tl, t);
  if (tl < 1.0e-8) return 3;
  const double s = d[0] * t[1] - d[1] * t[0];
  int side;
  if (s > 1.0e-8) {
    side = 0;
  } else if (s < -1.0e-8) {
    side = 2;
  } else {
    return 3;
  }
  int postpone = std::fabs(s) < 0.001 ? 4 : 0;
  if (e.te < e.ts) side = 2 - side;
  if (srf->srf_side == FALSE) side = 2 - side;
  if ((cr.dist_2 - cr.dist) * std::fabs(s) * 2.0 < std::fmin(tol[0], prm_tol[0] + prm_tol[1])) {
    postpone = 4;
  }
  return postpone + side;
}

}  // namespace

void ykioP1_03(YPcbData* pcb, const double* xyz, const double* uv, int bnd_n, int seg_n,
               int ends_flag, double t_xyz, double t_uv) {
  std::memcpy(pcb->xyz, xyz, 3 * sizeof(double));
  pcb->uv[0] = uv[0];
  pcb->uv[1] = uv[1];
  pcb->uv[2] = 0.0;
  pcb->bnd_n = bnd_n;
  pcb->seg_n = seg_n;
  pcb->ends_flag = static_cast<YeEndsf>(ends_flag);
  pcb->t_xyz = t_xyz;
  pcb->t_uv = t_uv;
}

int ykioP0_03(const int* votes) {
  const int total = votes[3] + votes[4] + votes[5] + votes[6];
  for (int k = 4; k <= 6; ++k) {
    if (votes[k] > 0.8 * total) return k - 4;
  }
  return 3;
}

int ykioP1(YSrf* srf, const double* prm, const double* tol, const double* prm_tol,
           double* new_prm, double* period, YPoleInf** pole_inf_p, int* n_crv, YKioBndCrv** crv,
           int* n_pnt, YKioBndPnt** pnt, int* n_gap, YKioBndGap** gap, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_ykioP1, "ykioP1");
  const bool snap = bdg_trc.snapping();
  *crv = nullptr;
  *pnt = nullptr;
  *gap = nullptr;
  *n_crv = *n_pnt = *n_gap = 0;
  int st_prd[2];
  int st = yibs02(srf->bsrf_p, period, st_prd);
  if (st < 0) return Pass(snap, "yibs02 でエラー", st);
  const YParea* pa = srf->parea_p;
  const double lo[2] = {pa != nullptr ? pa->su : 0.0, pa != nullptr ? pa->sv : 0.0};
  const double hi[2] = {pa != nullptr ? pa->eu : 0.0, pa != nullptr ? pa->ev : 0.0};
  for (int d = 0; d < 2; ++d) {
    new_prm[d] = prm[d];
    const double p = period[d];
    if (!(p > 0.0)) continue;
    const double k = std::trunc((prm[d] - lo[d]) / p);
    new_prm[d] = prm[d] - k * p;
    if (new_prm[d] < lo[d]) {
      if (pa != nullptr && new_prm[d] < lo[d] - prm_tol[d] && hi[d] + prm_tol[d] < new_prm[d] + p) {
        return 2;
      }
      new_prm[d] += p;
    }
  }
  st = yibs03(srf->bsrf_p, pole_inf_p);
  if (st < 0) return Pass(snap, "yibs03 でエラー", st);
  if (PoleTest(*pole_inf_p, prm, prm_tol) == 2) return 2;
  st = OnBoundary(snap, srf, new_prm, tol, pcb, n_crv, n_pnt);
  if (st < 0) return st;
  if (st == 1) return 1;
  if (pa != nullptr) {
    for (int d = 0; d < 2; ++d) {
      if (!(period[d] > 0.0) && (prm[d] < lo[d] || prm[d] > hi[d])) return 2;
    }
  }
  if (*n_crv == 0 && *n_pnt == 0) return 0;
  const double tiny[2] = {1.0e-8, 1.0e-8};
  if (PoleTest(*pole_inf_p, prm, tiny) == 2) return 2;
  *n_gap = *n_crv;
  const size_t size = sizeof(YKioBndCrv) * static_cast<size_t>(*n_crv) +
                      sizeof(YKioBndPnt) * static_cast<size_t>(*n_pnt) +
                      sizeof(YKioBndGap) * static_cast<size_t>(*n_gap + 1);
  auto* area = static_cast<char*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(size), 1)));
  if (area == nullptr) {
    if (snap) {
      BdgSnpLin("WmAllcWk でエラー");
      BdgSnpVal("errno", "%d", wmcomn_.errno_);
    }
    return BdgFail(-10);
  }
  std::memset(area, 0, size);
  *crv = reinterpret_cast<YKioBndCrv*>(area);
  *pnt = reinterpret_cast<YKioBndPnt*>(area + sizeof(YKioBndCrv) * static_cast<size_t>(*n_crv));
  *gap = reinterpret_cast<YKioBndGap*>(area + sizeof(YKioBndCrv) * static_cast<size_t>(*n_crv) +
                                       sizeof(YKioBndPnt) * static_cast<size_t>(*n_pnt));
  st = Elements(snap, srf, period, tol, *crv, *pnt, *n_gap, *gap);
  if (st < 0) {
    WmFreeWk(area);
    *crv = nullptr;
    *pnt = nullptr;
    *gap = nullptr;
    return st;
  }
  return 3;
}

int ykioP0(YSrf* srf, const double* uv, const double* tol, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_ykioP0, "ykioP0");
  const bool snap = bdg_trc.snapping();
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "許容誤差が正でない", -1);
  double prm_tol[2];
  int st = ybsf00(srf->bsrf_p, uv, tol, &prm_tol[0], &prm_tol[1]);
  if (st != 0) return Pass(snap, "ybsf00 でエラー", st);
  double new_prm[2], period[2];
  YPoleInf* pole = nullptr;
  int n_crv = 0, n_pnt = 0, n_gap = 0;
  YKioBndCrv* crv = nullptr;
  YKioBndPnt* pnt = nullptr;
  YKioBndGap* gap = nullptr;
  int result = ykioP1(srf, uv, tol, prm_tol, new_prm, period, &pole, &n_crv, &crv, &n_pnt, &pnt,
                      &n_gap, &gap, pcb);
  if (result < 0) {
    if (crv != nullptr) WmFreeWk(crv);
    return Pass(snap, "ykioP1 でエラー", result);
  }
  if (result == 3) {
    int votes[7] = {0, 0, 0, 0, 0, 0, 0};
    auto classify = [&](const double* target, const char* msg) {
      const int r = Target(period, new_prm, srf, tol, prm_tol, n_crv, crv, n_pnt, pnt, n_gap, gap,
                           target);
      if (r < 0) return Pass(snap, msg, r);
      if (r < 3) return r;
      ++votes[r];
      return 3;
    };
    int r = 3;
    for (int i = 0; i < n_pnt && r == 3; ++i) {
      r = classify(pnt[i].uv, "ykioP0_01 でエラー -- bnd_pnt");
    }
    const int styp = srf->bsrf_p->styp;
    if (r == 3 && srf->parea_p != nullptr &&
        (styp == YBREVOLUTION || styp == YBCYLINDER || styp == YBCONE)) {
      const YParea* pa = srf->parea_p;
      const double vm = (pa->sv + pa->ev) / 2.0;
      const double t1[2] = {pa->su, vm}, t2[2] = {pa->eu, vm};
      r = classify(t1, "ykioP0_01 でエラー -- bnd_crv");
      if (r == 3) r = classify(t2, "ykioP0_01 でエラー -- bnd_crv");
    }
    for (int n = 1; n < 32 && r == 3; n *= 2) {
      for (int i = 0; i < n_crv && r == 3; ++i) {
        for (int j = 0; j < n && r == 3; ++j) {
          const double t = crv[i].ts + (2.0 * j + 1.0) * (crv[i].te - crv[i].ts) / (2.0 * n);
          double p[3] = {0, 0, 0};
          if (yvcv00(crv[i].crv_p->bcrv_p, t, 0, p) != 0) {
            r = Pass(snap, "yvcv00 でエラー", -30);
            break;
          }
          r = classify(p, "ykioP0_01 でエラー -- bnd_crv");
        }
      }
    }
    if (r == 3) r = ykioP0_03(votes);
    result = r;
  }
  if (crv != nullptr && WmFreeWk(crv) != 0 && result >= 0) {
    if (snap) {
      BdgSnpLin("WmFreeWk でエラー");
      BdgSnpVal("errno", "%d", wmcomn_.errno_);
    }
    result = BdgFail(-10);
  }
  if (snap && result == 1 && pcb != nullptr) {
    BdgSnpLinF("xyz %E %E %E", pcb->xyz[0], pcb->xyz[1], pcb->xyz[2]);
    BdgSnpLin(pcb->ends_flag == YSON   ? "ends_flag : YSON"
              : pcb->ends_flag == YEON ? "ends_flag : YEON"
                                       : "ends_flag : YOFF");
  }
  return result;
}
