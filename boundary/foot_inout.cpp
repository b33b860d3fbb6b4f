// In/out test of a parameter point by ray voting, and a bounded 2D line
// against a boundary's uv curve, for the axis case of the foot search. The
// voting and the crossing search are the trimming kernel's own: the rays
// always vote here, with no walk along the boundary first.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/trim/ytrim.h"

int NSbndykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
                   const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
                   const double* prm_tol, const double* origin, const double* direc,
                   YKioCross* cross_p) {
  BDG_TRACE(BDG_ID_NSbndykioP0_02, "NSbndykioP0_02");
  const bool snap = bdg_trc.snapping();
  for (int i = 0; i < n_pnt; ++i) {
    if (t_off == 1 && n_off == i) continue;
    const double cyl[7] = {pnt[i].uv[0], pnt[i].uv[1], 0.0, pnt[i].uv[0], pnt[i].uv[1], 0.0, 0.0};
    const int st = ykioP2(1, i, origin, direc, cyl, nullptr, period, prm_tol, cross_p);
    if (st < 0) return BdgFail(snap, "ykioP2 でエラー  －－  bnd_pnt", -30);
  }
  for (int i = 0; i < n_gap; ++i) {
    if (gap[i].flag == 0) continue;
    const double cyl[7] = {gap[i].ps[0], gap[i].ps[1], 0.0, gap[i].pe[0], gap[i].pe[1], 0.0, 0.0};
    const int st = ykioP2(2, i, origin, direc, cyl, nullptr, period, prm_tol, cross_p);
    if (st < 0) return BdgFail(snap, "ykioP2 でエラー  －－  bnd_gap", -30);
  }
  for (int i = 0; i < n_crv; ++i) {
    if (t_off == 0 && n_off == i) continue;
    const YCrvCyl& c = crv[i].cyl;
    const double cyl[7] = {c.spnt[0], c.spnt[1], c.spnt[2], c.epnt[0], c.epnt[1], c.epnt[2],
                           c.radius};
    const int st = ykioP2(0, i, origin, direc, cyl, crv[i].crv_p, period, prm_tol, cross_p);
    if (st < 0) return BdgFail(snap, "ykioP2 でエラー  －－  bnd_crv", -30);
  }
  return 0;
}

int NSbndykioP0_01(const double* period, const double* origin, YSrf* surface, const double* tol,
                   const double* prm_tol, int n_crv, const YKioBndCrv* crv, int n_pnt,
                   const YKioBndPnt* pnt, int n_gap, const YKioBndGap* gap, const double* target) {
  BDG_TRACE(BDG_ID_NSbndykioP0_01, "NSbndykioP0_01");
  const bool snap = bdg_trc.snapping();
  double v[2] = {target[0] - origin[0], target[1] - origin[1]};
  double len = 0.0, dir[2] = {v[0], v[1]};
  zqvt04(2, v, &len, dir);
  YKioCross cross{-1, 0, 0.0, 1.1 * len, 1.0e50};
  if (NSbndykioP0_02(period, n_pnt, pnt, n_crv, crv, n_gap, gap, -1, -1, prm_tol, origin, dir,
                     &cross) < 0)
    return BdgFail(snap, "NSbndykioP0_02 でエラー", -30);
  if (cross.typ == -1 || cross.typ == 2) return 3;
  if (cross.typ == 1) return 0;
  const YKioBndCrv& e = crv[cross.n];
  if (e.slit != 0) return 0;
  double val[6] = {0, 0, 0, 0, 0, 0};
  if (yvcv00(e.crv_p->bcrv_p, cross.t, 1, val) != 0) return BdgFail(snap, "yvcv00 でエラー", -30);
  double tl = 0.0, tng[2] = {val[3], val[4]};
  zqvt04(2, val + 3, &tl, tng);
  if (tl < 1.0e-8) return 3;
  const double cr = tng[1] * dir[0] - tng[0] * dir[1];
  if (std::fabs(cr) <= 1.0e-8) return 3;
  int side = cr > 1.0e-8 ? 0 : 2;
  if (e.te - e.ts < 0.0) side = 2 - side;
  if (surface->srf_side == FALSE) side = 2 - side;
  // A crossing nearly along the ray, or one with the next crossing close
  // behind it, only votes.
  const bool weak = std::fabs(cr) < 0.001 ||
                    std::fabs(cr) * (cross.dist_2 - cross.dist) * 2.0 <
                        std::fmin(tol[0], prm_tol[0] + prm_tol[1]);
  return weak ? side + 4 : side;
}

int NSbndykioP0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_NSbndykioP0, "NSbndykioP0");
  const bool snap = bdg_trc.snapping();
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "許容誤差が正でない", -1);
  double prm_tol[2];
  if (ybsf00(surface->bsrf_p, uv, tol, &prm_tol[0], &prm_tol[1]) != 0)
    return BdgFail(snap, "ybsf00 でエラー", -30);
  double origin[2], period[2];
  YPoleInf* pole = nullptr;
  int n_crv = 0, n_pnt = 0, n_gap = 0;
  YKioBndCrv* crv = nullptr;
  YKioBndPnt* pnt = nullptr;
  YKioBndGap* gap = nullptr;
  int result = ykioP1(surface, uv, tol, prm_tol, origin, period, &pole, &n_crv, &crv, &n_pnt,
                      &pnt, &n_gap, &gap, pcb);
  if (result < 0) {
    if (crv != nullptr) WmFreeWk(crv);
    return BdgFail(snap, "ykioP1 でエラー", -30);
  }
  if (result == 3) {
    // Votes by outcome: [3] undecided, [4] inside, [5] on a boundary, [6]
    // outside; a decided ray ends the test.
    int votes[7] = {0, 0, 0, 0, 0, 0, 0};
    auto ray = [&](const double* target, const char* msg) {
      const int r = NSbndykioP0_01(period, origin, surface, tol, prm_tol, n_crv, crv, n_pnt, pnt,
                                   n_gap, gap, target);
      if (r < 0) return bndfoot::Fail(snap, msg, r);
      if (r < 3) return r;
      ++votes[r];
      return 3;
    };
    int r = 3;
    for (int i = 0; i < n_pnt && r == 3; ++i) r = ray(pnt[i].uv, "NSbndykioP0_01 でエラー -- bnd_pnt");
    const int styp = surface->bsrf_p->styp;
    if (r == 3 && surface->parea_p != nullptr &&
        (styp == YBREVOLUTION || styp == YBCYLINDER || styp == YBCONE)) {
      const YParea* pa = surface->parea_p;
      const double vm = (pa->sv + pa->ev) / 2.0;
      const double t1[2] = {pa->su, vm}, t2[2] = {pa->eu, vm};
      r = ray(t1, "NSbndykioP0_01 でエラー -- bnd_crv");
      if (r == 3) r = ray(t2, "NSbndykioP0_01 でエラー -- bnd_crv");
    }
    // Levels 1, 2, 4, 8, 16: each adds the midpoints of the pieces before.
    for (int lv = 1; lv <= 16 && r == 3; lv *= 2) {
      for (int i = 0; i < n_crv && r == 3; ++i) {
        for (int k = 0; k < lv && r == 3; ++k) {
          const double t = crv[i].ts + (2.0 * k + 1.0) * (crv[i].te - crv[i].ts) / (2.0 * lv);
          double p[3] = {0, 0, 0};
          if (yvcv00(crv[i].crv_p->bcrv_p, t, 0, p) != 0) {
            r = BdgFail(snap, "yvcv00 でエラー", -30);
            break;
          }
          r = ray(p, "NSbndykioP0_01 でエラー -- bnd_crv");
        }
      }
    }
    if (r == 3) {
      const int total = votes[3] + votes[4] + votes[5] + votes[6];
      for (int k = 4; k <= 6 && r == 3; ++k)
        if (votes[k] > 0.8 * total) r = k - 4;
    }
    result = r;
  }
  if (crv != nullptr && WmFreeWk(crv) != 0 && result >= 0) result = BdgFail(snap, "WmFreeWk でエラー", -10);
  return result;
}

int NSbndykio00P0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_NSbndykio00P0, "NSbndykio00P0");
  const bool snap = bdg_trc.snapping();
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "許容誤差が正でない", -1);
  const int r = NSbndykioP0(surface, uv, tol, pcb);
  if (r < 0) return bndfoot::Fail(snap, "NSbndykioP0 でエラー", r);
  return r;
}

int NSbndyxcc00P1(const double* origin, const double* direc, double lb, double ub, YCrv* curve,
                  int max_num, double ptol, int* nt, double* t1, double* t2, double* pnt) {
  BDG_TRACE(BDG_ID_NSbndyxcc00P1, "NSbndyxcc00P1");
  *nt = 0;
  const YBcrv* b = curve != nullptr ? curve->bcrv_p : nullptr;
  // A free curve asked for no crossings answers with the bound state of
  // its range once the arguments are checked.
  if (max_num == 0 && ptol >= 0.0 && b != nullptr && b->dim == 2 && b->ctyp == YBFCRV) {
    double ts = 0.0, te = 0.0;
    const int bst = yicv03(curve, &ts, &te);
    if (bst < 0) return BdgFail(bdg_trc.snapping(), "下位ルーチンでエラーが検出された", -30);
    return bst;
  }
  double o[2] = {origin[0], origin[1]}, d[2] = {direc[0], direc[1]};
  return yxcc00P1(o, d, lb, ub, curve, max_num, ptol, nt, t1, t2, pnt);
}
