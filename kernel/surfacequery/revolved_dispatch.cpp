// Nearest point on a surface of revolution: the calculation range on the
// generatrix from the surface's degenerate points, the point on the axis,
// the choice of method by the kind of the generatrix and the completion of
// the angle; the planarity test of a free generatrix and the method for a
// free generatrix that lies in one plane through the axis.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

// Squared distance of p from the axis through org along the unit dir, and
// the radial vector of p (p - org less its part along dir).
double Radial2(const double* p, const double* org, const double* dir, double* rad) {
  const double d[3] = {p[0] - org[0], p[1] - org[1], p[2] - org[2]};
  const double z = zqDot(3, d, dir);
  for (int i = 0; i < 3; ++i) rad[i] = d[i] - z * dir[i];
  return zqDot(3, d, d) - z * z;
}

// Distance of point from the degenerate point xyz, snapped when traced.
double PoleDist(bool snap, const char* label, const double* point, const double* xyz) {
  double d = 0.0;
  znpp00(3, point, xyz, &d);
  if (snap) BdgSnpVal(label, "%f", d);
  return d;
}

}  // namespace

int ynpsP12_01(const YRvlAtr* rvl, YaPrmRange* range) {
  BDG_TRACE(BDG_ID_ynpsP12_01, "ynpsP12_01");
  const bool snap = bdg_trc.snapping();
  const YPoleInf* pole = rvl->pole_inf_p;
  const YePole polev = pole != nullptr ? pole->polev : YNONE;
  const char* text = "flag = YALL";
  range->range_flag = YALL;
  range->ts = -1.0e50;
  range->te = 1.0e50;
  if (polev == YS) {
    text = "flag = YLBND";
    range->range_flag = YLBND;
    range->ts = pole->str_polev_par;
  } else if (polev == YE) {
    text = "flag = YUBND";
    range->range_flag = YUBND;
    range->te = pole->end_polev_par;
  } else if (polev == YB) {
    text = "flag = YBND";
    range->range_flag = YBND;
    range->ts = pole->str_polev_par;
    range->te = pole->end_polev_par;
    const YBcrv* bc = rvl->crv_p->bcrv_p;
    const YaPrmRange* own = rvl->crv_p->prm_range_p;
    double p = 0.0;
    // A periodic generatrix: the pole parameters may name the range one
    // period away from the generatrix's own range; follow its middle.
    if (yibc03(bc, &p) == 0 && own != nullptr && own->range_flag == YBND) {
      const double tm = 0.5 * (own->ts + own->te);
      YaPrmRange re{};
      if (yibc12(bc, YBND, range->ts, range->te, tm, &re) == 0) {
        range->ts = std::fmin(re.ts, re.te);
        range->te = std::fmax(re.ts, re.te);
        if (snap) BdgSnpLin("** 母線レンジを考慮した計算用レンジの設定 **");
        double tmm = 0.0;
        if (zbpr00(range->ts, range->te, tm, p, 0, 1.0e-6, &tmm) == 0) {
          if (std::fabs(tm - (tmm + p)) < 1.0e-6) {
            range->ts += p;
            range->te += p;
          } else if (std::fabs(tm - (tmm - p)) < 1.0e-6) {
            range->ts -= p;
            range->te -= p;
          }
        }
      }
    }
  }
  if (snap) {
    BdgSnpLin(text);
    BdgSnpVal("ts", "%f", range->ts);
    BdgSnpVal("te", "%f", range->te);
  }
  return 0;
}

int ynpsP12_02(const double* point, const double* origin, const double* rev_vec,
               const YBcrv* bcrv_p, const YaPrmRange* range, const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsP12_02, "ynpsP12_02");
  const bool snap = bdg_trc.snapping();
  double rad[3];
  const double r2 = Radial2(point, origin, rev_vec, rad);
  if (tol[0] * tol[0] < r2) return 0;
  double dist = 0.0, t = 0.0, xyz[3];
  int ends = 0;
  const int st = ynpcP0(3, point, bcrv_p, range, 1.0e50, tol, &dist, &t, xyz, &ends);
  if (st < 0) return BdgFail(snap, "ynpcP0 でエラー", st);
  uv[0] = 0.0;
  uv[1] = t;
  if (snap) {
    Bdgsnp("uv", "%f", uv, 2, 2);
    BdgSnpVal("status", "%d", st > 0 ? 2 : 1);
  }
  return st > 0 ? 2 : 1;
}

int ynpsE0(const YBcrv* bcrv_p, const double* org_axs, const double* dir_axs, const double*,
           int* on_pln_flg_p) {
  BDG_TRACE(BDG_ID_ynpsE0, "ynpsE0");
  const bool snap = bdg_trc.snapping();
  if (bcrv_p == nullptr || bcrv_p->ctyp != YBFCRV || bcrv_p->crv_exp_p == nullptr)
    return BdgFail(snap, "自由曲線ではない", -1);
  const YCrvExp* e = bcrv_p->crv_exp_p;
  const int ncp = e->ncp;
  auto* cp =
      static_cast<double*>(WmAllcWk(WmSizAry(3 * static_cast<std::int64_t>(ncp), sizeof(double))));
  if (cp == nullptr) return BdgFail(snap, "WmAllcWk でエラー", -10);
  const double* src = e->bspl_ary_p->bspl_cp_p;
  const int stride = e->rat == YNRAT ? 3 : 4;
  for (int k = 0; k < ncp; ++k) {
    const double* s = src + static_cast<long>(stride) * k;
    const double w = (e->rat != YNRAT && e->homo == YYES && s[3] != 0.0) ? s[3] : 1.0;
    for (int i = 0; i < 3; ++i) cp[3 * k + i] = s[i] / w;
  }
  double rmax = -1.0, rad[3], far_rad[3] = {0.0, 0.0, 0.0};
  int far = 0;
  for (int k = 0; k < ncp; ++k) {
    const double r2 = Radial2(cp + 3 * k, org_axs, dir_axs, rad);
    if (r2 > rmax) {
      rmax = r2;
      far = k;
      for (int i = 0; i < 3; ++i) far_rad[i] = rad[i];
    }
  }
  double dev = -1.0;
  if (rmax > 1.0e-10) {
    double ex[3], len = 0.0;
    if (zqvt04(3, far_rad, &len, ex) != 0 || len < 1.0e-10) {
      rmax = 0.0;
    } else {
      double n[3];
      zqVecCross(dir_axs, ex, n);
      const double nf = zqDot(3, n, cp + 3 * far);
      for (int k = 0; k < ncp; ++k) dev = std::fmax(dev, std::fabs(zqDot(3, n, cp + 3 * k) - nf));
    }
  }
  *on_pln_flg_p = (rmax > 1.0e-10 && dev >= 1.0e-6) ? 1 : 0;
  if (WmFreeWk(cp) != 0) return BdgFail(snap, "WmFreeWk でエラー", -10);
  if (snap) BdgSnpVal("on_pln_flg", "%d", *on_pln_flg_p);
  return 0;
}

int ynpsD11(const YBsrf* bsrf_p, const double* point, const double* tol, double,
            double* hpoint, double* huv, double* hdist_p, int* hstat_p) {
  BDG_TRACE(BDG_ID_ynpsD11, "ynpsD11");
  const bool snap = bdg_trc.snapping();
  const auto* rvl = static_cast<const YRvlAtr*>(bsrf_p->attribute_u);
  const double* rev_org = rvl->pnt;
  const double* rev_vec = rvl->rev_vec;
  double prm = 0.0;
  const int on = zkpl10(point, 3, rev_org, rev_vec, tol[0], tol[1], &prm);
  if (on < 0) return BdgFail(snap, "zkpl10 でエラー", -30);
  int status = 0;
  double work[3] = {point[0], point[1], point[2]};
  huv[0] = 0.0;
  if (on == 0) {
    status = 1;
  } else {
    const YCrvExp* e = rvl->crv_p->bcrv_p->crv_exp_p;
    const double* brk = e->bspl_ary_p->brk_p;
    const double tm = brk[0] + (brk[e->nsgm] - brk[0]) * 0.5;
    double c[3];
    if (yvcv00(rvl->crv_p->bcrv_p, tm, 0, c) != 0) return BdgFail(snap, "yvcv00 でエラー", -30);
    double fa[3], fb[3], ta = 0.0, tb = 0.0, da = 0.0, db = 0.0;
    if (zhpl00(3, point, 3, rev_org, rev_vec, tol[0], tol[1], fa, &ta, &da) != 0 ||
        zhpl00(3, c, 3, rev_org, rev_vec, tol[0], tol[1], fb, &tb, &db) != 0)
      return BdgFail(snap, "zhpl00 でエラー", -30);
    const double a[3] = {point[0] - fa[0], point[1] - fa[1], point[2] - fa[2]};
    const double b[3] = {c[0] - fb[0], c[1] - fb[1], c[2] - fb[2]};
    if (zqvt13(b, a, rev_vec, &huv[0]) != 0) return BdgFail(snap, "zqvt13 でエラー", -30);
    double mat[16], inv[16];
    if (zfmx01(3, rev_org, rev_vec, huv[0], mat, inv) != 0 ||
        zfpt00(3, 1, 3, point, inv, work) != 0)
      return BdgFail(snap, "回転でエラー", -30);
  }
  YHead* head = nullptr;
  double cdist = 0.0;
  int cstat = 0;
  const int cst = ynpc00(3, work, rvl->crv_p, tol, &cdist, &cstat, &head);
  if (cst < 0 || head == nullptr) {
    if (head != nullptr) WmFreeCn(head);
    return BdgFail(snap, "ynpc00 でエラー", cst == -10 ? -10 : -30);
  }
  const YChain* ch = head->common_p->start_chain_p;
  huv[1] = ch != nullptr ? static_cast<const YPcData*>(ch->data_p_p)->t : 0.0;
  *hstat_p = cstat;
  if (WmFreeCn(head) != 0) return BdgFail(snap, "WmFreeCn でエラー", -10);
  if (ch == nullptr) return BdgFail(snap, "ynpc00 でエラー", -30);
  if (rvl->rlflag == YLEFT) huv[0] = kZ2Pi - huv[0];
  double val[9], nrm[3];
  if (yvsf00(bsrf_p, huv, 1, val, nrm) < 0) return BdgFail(snap, "yvsf00 でエラー", -30);
  for (int i = 0; i < 3; ++i) hpoint[i] = val[i];
  znpp00(3, point, hpoint, hdist_p);
  int valid[2];
  double folded[2];
  if (yibs06(bsrf_p, huv, valid, folded) == 0) {
    huv[0] = folded[0];
    huv[1] = folded[1];
  }
  if (snap) {
    Bdgsnp("huv", "%f", huv, 2, 2);
    BdgSnpVal("hdist", "%f", *hdist_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ynpsP12(const double* point, const YBsrf* bsrf, int isw, const double* iuv,
            const double* tol, double* uv) {
  BDG_TRACE(BDG_ID_ynpsP12, "ynpsP12");
  const bool snap = bdg_trc.snapping();
  const auto* rvl = static_cast<const YRvlAtr*>(bsrf->attribute_u);
  if (snap) {
    Bdgsnp("point", "%f", point, 3, 3);
    if (isw > 0) Bdgsnp("iuv", "%f", iuv, 2, 2);
  }
  YaPrmRange range{};
  ynpsP12_01(rvl, &range);
  const YBcrv* bc = rvl->crv_p->bcrv_p;
  // An unknown generatrix kind is refused before the axis test, which
  // could not answer for it.
  if (bc->ctyp < YBLINE || bc->ctyp > YBFCRV)
    return BdgFail(snap, "まだサポートしていない型の面です。", -50);
  const YCrvExp* e = bc->ctyp == YBFCRV ? bc->crv_exp_p : nullptr;
  // ynpcP0 takes no rational or general free generatrix: such a point on
  // the axis goes on to the methods, which handle the axis themselves.
  const bool bezier = e == nullptr || (e->rat == YNRAT && e->unimlt == e->m);
  int status = 0;
  bool axis = false;
  if (bezier) {
    status = ynpsP12_02(point, rvl->pnt, rvl->rev_vec, bc, &range, tol, uv);
    if (status < 0) return BdgFail(snap, "ynpsP12_02 でエラー", -30);
    axis = status != 0;
  }
  if (axis) {
    if (isw > 0) {
      if (status == 2) {
        status = 3;
        uv[0] = iuv[0];
        uv[1] = iuv[1];
      } else {
        uv[0] = iuv[0];
      }
    } else {
      double u = uv[0];
      znpcRn(uv[0], 0.0, kZ2Pi, kZ2Pi, &u);
      uv[0] = u;
    }
  } else {
    switch (bc->ctyp) {
      case YBLINE: {
        const auto* l = static_cast<const YLinAtr*>(bc->attribute_u);
        status = ynpsQ2(point, rvl->pnt, rvl->rev_vec, l->pnt, l->drc_vec, range.ts, range.te,
                        rvl->rlflag, tol, uv);
        break;
      }
      case YBCIRCLE: {
        const auto* c = static_cast<const YCirAtr*>(bc->attribute_u);
        status = ynpsQ3(point, rvl->pnt, rvl->rev_vec, bc, c->center, c->radius, c->radius,
                        c->base_x, c->base_y, &range, rvl->rlflag, tol, uv);
        break;
      }
      case YBELLIPS: {
        const auto* c = static_cast<const YElpAtr*>(bc->attribute_u);
        status = ynpsQ3(point, rvl->pnt, rvl->rev_vec, bc, c->center, c->lradius, c->sradius,
                        c->base_x, c->base_y, &range, rvl->rlflag, tol, uv);
        break;
      }
      case YBFCRV: {
        if (bezier) {
          const double* brk = e->bspl_ary_p->brk_p;
          const double period = e->form == YPERIODIC ? brk[e->nsgm] - brk[0] : -1.0;
          status = ynpsQ4(point, rvl->pnt, rvl->rev_vec, bc, e->m, e->nsgm, brk,
                          e->bspl_ary_p->bspl_cp_p, period, &range, rvl->rlflag, tol, uv);
          break;
        }
        int flag = 0;
        if (ynpsE0(bc, rvl->pnt, rvl->rev_vec, tol, &flag) < 0)
          return BdgFail(snap, "ynpsE0 でエラー", -30);
        double hp[3], hd = 0.0;
        int hs = 0;
        status = flag == 0 ? ynpsD11(bsrf, point, tol, 1.0e-8, hp, uv, &hd, &hs)
                           : ynpsD12(bsrf, point, tol, 1.0e-8, hp, uv, &hd, &hs);
        break;
      }
      default:
        break;
    }
    if (isw > 0) {
      if (status == 1 || status == 3) uv[0] = iuv[0];
      if (status == 2 || status == 3) uv[1] = iuv[1];
      double u = uv[0];
      znpcRn(uv[0], iuv[0], iuv[0], kZ2Pi, &u);
      uv[0] = u;
    } else {
      double u = uv[0];
      znpcRn(uv[0], 0.0, kZ2Pi, kZ2Pi, &u);
      uv[0] = u;
    }
    if (status < 0) return BdgFail(status);
  }
  const YPoleInf* pole = rvl->pole_inf_p;
  if (status == 1 && pole != nullptr) {
    const YePole pv = pole->polev;
    bool near = false;
    if (pv == YS || pv == YB)
      near = tol[0] >= PoleDist(snap, "dist_s", point, pole->str_polev_xyz);
    if (!near && (pv == YE || pv == YB))
      near = tol[0] >= PoleDist(snap, "dist_e", point, pole->end_polev_xyz);
    if (near) status = 0;
  }
  if (snap) {
    Bdgsnp("uv", "%f", uv, 2, 2);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
