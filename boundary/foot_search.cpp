// Perpendicular feet of a point on a trimmed surface: the driver, the
// adapters that turn each surface kind's attribute into the arguments of
// its search, the infinite plane, and the registration that every search
// hands its candidates to (in or on the face only, duplicates merged).
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "boundary/foot_internal.h"
#include "boundary/nsbnd.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/trim/ytrim.h"

namespace bndfoot {

int Fail(bool snap, const char* msg, int st) { return BdgFail(snap, msg, st >= -8 ? -30 : st); }


YPsData* FirstFoot(const YHead* list) {
  const YChain* c = list->common_p[0].start_chain_p;
  return c != nullptr ? static_cast<YPsData*>(c->data_p_p) : nullptr;
}

}  // namespace bndfoot

using bndfoot::Fail;

namespace {

// The adapter's search status: -8 and above become -30 (with the trace
// line naming the search), lower ones pass.
int Adapt(bool snap, const char* search, int st) {
  return st < 0 ? Fail(snap, search, st) : st;
}

}  // namespace

int NSbndyhpsP4_01(const double* uv, const double* xyz, const YPcbData* pcb, int inout,
                   YPsData* datum) {
  BDG_TRACE(BDG_ID_NSbndyhpsP4_01, "NSbndyhpsP4_01");
  const bool snap = bdg_trc.snapping();
  datum->uv[0] = uv[0];
  datum->uv[1] = uv[1];
  datum->uv[2] = 0.0;
  std::memcpy(datum->xyz, xyz, 3 * sizeof(double));
  if (inout == 1 && pcb != nullptr) {
    datum->bnds_f = pcb->ends_flag == YPON ? YONVTX : YONBND;
    if (datum->p_on_cb_b == nullptr) {
      auto* sub = static_cast<YPcbData*>(WmAllcCnDD(YPS, datum, 1));
      if (sub == nullptr) return BdgFail(snap, "WmAllcCnDD でエラー", -10);
      datum->p_on_cb_b = sub;
    }
    *datum->p_on_cb_b = *pcb;
    return 0;
  }
  datum->bnds_f = YOFFBND;
  if (datum->p_on_cb_b != nullptr) {
    if (WmFreeWkS(datum->p_on_cb_b) != 0) return BdgFail(snap, "WmFreeWkS でエラー", -10);
    datum->p_on_cb_b = nullptr;
  }
  return 0;
}

int NSbndyhpsP4(const double* uv, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsP4, "NSbndyhpsP4");
  const bool snap = bdg_trc.snapping();
  double s[3];
  int st = yvsf13(surface->bsrf_p, uv, 0, -1, -1, s);
  if (st != 0) return Fail(snap, "yvsf13 でエラー", st < 0 ? st : -30);
  YCommon& feet = list->common_p[0];
  if (ip_flag == 0) {
    const YChain* c = feet.start_chain_p;
    for (int k = 0; c != nullptr && k < feet.num_data; ++k, c = c->next_p) {
      if (zqDist3(static_cast<const YPsData*>(c->data_p_p)->xyz, s) < tol[0]) return 0;
    }
  } else if (feet.num_data > 0) {
    const YPsData* kept = bndfoot::FirstFoot(list);
    if (!(zqDist3(s, ip) < zqDist3(kept->xyz, ip))) return 0;
  }
  YPcbData* pcb = nullptr;
  const int inout = ykio00(surface, uv, tol, &pcb);
  // The boundary datum goes back on every way out.
  auto done = [&](int result) {
    if (pcb != nullptr) WmFreeWk(pcb);
    return result;
  };
  if (inout == 3) return done(Fail(snap, "ykio00 が判定に失敗した", -30));
  if (inout < 0) return done(Fail(snap, "ykio00 でエラー", inout));
  if (inout == 2) return done(0);
  YPsData* datum = nullptr;
  if (ip_flag == 0 || feet.num_data == 0) {
    YChain* node = WmAllcCnCD(1, list, YPS);
    if (node == nullptr) return done(BdgFail(snap, "WmAllcCnCD でエラー", -10));
    datum = static_cast<YPsData*>(node->data_p_p);
    datum->bnds_f = YOFFBND;
  } else {
    datum = bndfoot::FirstFoot(list);
  }
  int valid[2] = {0, 0};
  double fold[2] = {uv[0], uv[1]};
  st = yisf01(surface, uv, valid, fold);
  if (st < 0) return done(Fail(snap, "yisf01 でエラー", st));
  st = NSbndyhpsP4_01(fold, s, pcb, inout, datum);
  if (st < 0) return done(BdgFail(snap, "NSbndyhpsP4_01 でエラー", st));
  if (ip_flag == 1) return done(0);
  return done(feet.num_data >= max_num ? 1 : 0);
}

int NSbndyhpsT0(const double* point, YSrf* surface, const double* tol, double* dist,
                YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhpsT0, "NSbndyhpsT0");
  const bool snap = bdg_trc.snapping();
  if (surface == nullptr) return BdgFail(-1);
  // The list is fresh: a failure leaves it without feet.
  double o[3], u[3], v[3], c[3], n[3], len = 0.0, f[3];
  if (ygip02(surface, o, u, v) != 0) return BdgFail(snap, "ygip02 でエラー", -9);
  zqVecCross(u, v, c);
  if (zqvt04(3, c, &len, n) != 0 || zhpi00(point, o, n, tol[0], f, dist) < 0) {
    return BdgFail(snap, "zhpi00 でエラー", -9);
  }
  YChain* node = WmAllcCnCD(1, list, YPS);
  if (node == nullptr) return BdgFail(snap, "WmAllcCnCD でエラー", -10);
  auto* d = static_cast<YPsData*>(node->data_p_p);
  const double r[3] = {f[0] - o[0], f[1] - o[1], f[2] - o[2]};
  std::memcpy(d->xyz, f, sizeof f);
  d->uv[0] = zqDot(3, r, u);
  d->uv[1] = zqDot(3, r, v);
  d->uv[2] = 0.0;
  d->bnds_f = YOFFBND;
  d->p_on_cb_b = nullptr;
  return 0;
}

int NSbndyhps00_01(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_01, "NSbndyhps00_01");
  const auto* a = static_cast<const YPlnAtr*>(surface->bsrf_p->attribute_u);
  return Adapt(bdg_trc.snapping(), "NSbndyhpsP11 でエラー",
               NSbndyhpsP11(point, a->pnt, a->base_x, a->base_y, surface, ip_flag, ip, tol,
                            max_num, list));
}

int NSbndyhps00_02(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_02, "NSbndyhps00_02");
  const auto* a = static_cast<const YCylAtr*>(surface->bsrf_p->attribute_u);
  return Adapt(bdg_trc.snapping(), "NSbndyhpsP12 でエラー",
               NSbndyhpsP12(point, a->center, a->base_x, a->base_y, a->base_z, a->radius,
                            surface, ip_flag, ip, tol, max_num, list));
}

int NSbndyhps00_03(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_03, "NSbndyhps00_03");
  const auto* a = static_cast<const YCneAtr*>(surface->bsrf_p->attribute_u);
  double q[3];
  for (int k = 0; k < 3; ++k) q[k] = a->center[k] + a->pos * a->base_z[k];
  const double s = -a->radius / a->pos;
  const double scale = 1.0 / std::sqrt(s * s + 1.0);
  return Adapt(bdg_trc.snapping(), "NSbndyhpsP13 でエラー",
               NSbndyhpsP13(point, q, a->base_x, a->base_y, a->base_z, s, scale, a->pos,
                            surface, ip_flag, ip, tol, max_num, list));
}

int NSbndyhps00_04(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_04, "NSbndyhps00_04");
  const auto* a = static_cast<const YSphAtr*>(surface->bsrf_p->attribute_u);
  return Adapt(bdg_trc.snapping(), "NSbndyhpsP14 でエラー",
               NSbndyhpsP14(point, a->center, a->base_x, a->base_y, a->base_z, surface,
                            ip_flag, ip, tol, max_num, list));
}

int NSbndyhps00_05(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_05, "NSbndyhps00_05");
  const bool snap = bdg_trc.snapping();
  const auto* a = static_cast<const YTbcAtr*>(surface->bsrf_p->attribute_u);
  const YBcrv* g = a->crv_p->bcrv_p;
  const double* n = a->norm_vec;
  if (g->ctyp == YBLINE) {
    const auto* l = static_cast<const YLinAtr*>(g->attribute_u);
    return Adapt(snap, "NSbndyhpsP11 でエラー",
                 NSbndyhpsP11(point, l->pnt, l->drc_vec, n, surface, ip_flag, ip, tol, max_num,
                              list));
  }
  if (g->ctyp == YBCIRCLE) {
    const auto* c = static_cast<const YCirAtr*>(g->attribute_u);
    if (std::fabs(zqDot(3, n, c->base_x)) + std::fabs(zqDot(3, n, c->base_y)) < 1.0e-8) {
      return Adapt(snap, "NSbndyhpsP12 でエラー",
                   NSbndyhpsP12(point, c->center, c->base_x, c->base_y, n, c->radius, surface,
                                ip_flag, ip, tol, max_num, list));
    }
  }
  return Adapt(snap, "NSbndyhpsP1 でエラー",
               NSbndyhpsP1(point, surface, ip_flag, ip, tol, max_num, list));
}

int NSbndyhps00_06(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list) {
  BDG_TRACE(BDG_ID_NSbndyhps00_06, "NSbndyhps00_06");
  const bool snap = bdg_trc.snapping();
  const auto* a = static_cast<const YRvlAtr*>(surface->bsrf_p->attribute_u);
  const YBcrv* g = a->crv_p->bcrv_p;
  const double* axis = a->rev_vec;
  if (g->ctyp == YBLINE) {
    const auto* l = static_cast<const YLinAtr*>(g->attribute_u);
    const double* dir = l->drc_vec;
    const double diff[3] = {l->pnt[0] - a->pnt[0], l->pnt[1] - a->pnt[1], l->pnt[2] - a->pnt[2]};
    double cr[3];
    zqVecCross(dir, axis, cr);
    if (std::fabs(cr[0]) + std::fabs(cr[1]) + std::fabs(cr[2]) < 1.0e-10) {
      // A profile parallel to the axis: a cylinder.
      const double h = zqDot(3, diff, axis);
      double c[3], radial[3], bx[3], by[3], r = 0.0;
      for (int k = 0; k < 3; ++k) {
        c[k] = a->pnt[k] + h * axis[k];
        radial[k] = l->pnt[k] - c[k];
      }
      if (zqvt04(3, radial, &r, bx) != 0) return BdgFail(snap, "回転面が軸に縮退している", -4);
      if (a->rlflag == YRIGHT) {
        zqVecCross(axis, bx, by);
      } else {
        zqVecCross(bx, axis, by);
      }
      return Adapt(snap, "NSbndyhpsP12 でエラー",
                   NSbndyhpsP12(point, c, bx, by, dir, r, surface, ip_flag, ip, tol, max_num,
                                list));
    }
    const double lr = zqDot(3, dir, axis), l_d = zqDot(3, dir, diff), r_d = zqDot(3, axis, diff);
    const double den = 1.0 - lr * lr;
    if (std::fabs(den) >= 1.0e-4) {
      const double t_l = (lr * r_d - l_d) / den, t_r = (r_d - lr * l_d) / den;
      double v_l[3], v_r[3];
      for (int k = 0; k < 3; ++k) {
        v_l[k] = l->pnt[k] + t_l * dir[k];
        v_r[k] = a->pnt[k] + t_r * axis[k];
      }
      if (zqDist3(v_l, v_r) < 1.0e-8 && std::fabs(lr) >= 1.0e-4) {
        // A profile meeting the axis: a cone with its vertex there.
        const double t = std::sqrt(1.0 / (lr * lr) - 1.0);
        const double slope = lr > 0.0 ? -t : t, scale = lr > 0.0 ? 1.0 : -1.0;
        double by[3], bx[3], len = 0.0;
        zqVecCross(dir, axis, cr);
        zqvt04(3, cr, &len, by);
        zqVecCross(by, axis, bx);
        return Adapt(snap, "NSbndyhpsP13 でエラー",
                     NSbndyhpsP13(point, v_l, bx, by, axis, slope, scale, t_l, surface, ip_flag,
                                  ip, tol, max_num, list));
      }
    }
  }
  return Adapt(snap, "NSbndyhpsP2 でエラー",
               NSbndyhpsP2(point, surface, ip_flag, ip, tol, max_num, list));
}

int NSbndyhps00(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead** ps_head_p) {
  BDG_TRACE(BDG_ID_NSbndyhps00, "NSbndyhps00");
  const bool snap = bdg_trc.snapping();
  *ps_head_p = nullptr;
  if (!(std::fabs(tol[0]) > 0.0) || !(std::fabs(tol[1]) > 0.0)) return BdgFail(-1);
  if (ip_flag < 0 || ip_flag > 1) return BdgFail(-2);
  if (ip_flag == 0 && max_num < 1) return BdgFail(-3);
  YHead* list = WmAllcCnH(YHPS);
  if (list == nullptr) return BdgFail(snap, "WmAllcCnH でエラー", -10);
  const bool infinite = surface->mtype == YINFPLANE;
  int st = 0;
  if (!infinite && (surface->uv_effect == YNEFFECT ||
                    (surface->uv_effect == YEFFECT && surface->uv_form == YUVCRV))) {
    if (yguv00(surface, YUVCRV, tol[0], tol) < 0) {
      st = BdgFail(snap, "yguv00エラー:uv線の生成ができなかった", -30);
    }
  }
  if (st == 0) {
    double dist = 0.0;
    switch (surface->bsrf_p->styp) {
      case YBPLANE:
        st = infinite ? NSbndyhpsT0(point, surface, tol, &dist, list)
                      : NSbndyhps00_01(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBTABCYL:
        st = NSbndyhps00_05(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBREVOLUTION:
        st = NSbndyhps00_06(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBCYLINDER:
        st = NSbndyhps00_02(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBCONE:
        st = NSbndyhps00_03(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBSPHERE:
        st = NSbndyhps00_04(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      case YBFSRF:
        st = NSbndyhpsP3(point, surface, ip_flag, ip, tol, max_num, list);
        break;
      default:
        st = BdgFail(snap, "まだサポートしていない型の面です。", -50);
        break;
    }
  }
  if (list->common_p[0].num_data > 0) {
    *ps_head_p = list;
    return st < 0 ? st : 0;
  }
  if (WmFreeCn(list) != 0 && st != -10) return BdgFail(snap, "WmFreeCn でエラー", -10);
  return st == 0 ? 1 : st;
}
