// Fitting the ends of curves on a surface to its boundary: every curve end
// that lies on a boundary segment gets a point on that segment (points
// that contradict it are removed), and every end of a boundary segment
// that lies on a curve gets a point on that curve.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "kernel/trim/ytrim.h"

namespace {

// The curve's box, made valid. 0 or the box inquiry's status.
int ValidBox(YCrv* crv) {
  if (crv->box_effect == YEFFECT) return 0;
  const double zero[2] = {0.0, 0.0};
  double box[6];
  const int st = ykcb00(crv, zero, box);
  if (st != 0) return st;
  for (int k = 0; k < 6; ++k) crv->box[k] = box[k];
  crv->box_effect = YEFFECT;
  return 0;
}

bool InBox(const double* box, const double* p) {
  for (int k = 0; k < 3; ++k)
    if (p[k] < box[k] || p[k] > box[k + 3]) return false;
  return true;
}


// The nearest point of crv to p in dim: 0 with it; -9 / -10 failures.
int Nearest(int dim, const double* p, const YCrv* crv, const double* tol, double* dist,
            YPcData* out) {
  YHead* h = nullptr;
  int hs = 0;
  const int st = ynpc00(dim, p, crv, tol, dist, &hs, &h);
  if (st < 0) {
    if (h != nullptr) WmFreeCn(h);
    return st == -10 ? -10 : -9;
  }
  const YChain* c = h != nullptr ? h->common_p[0].start_chain_p : nullptr;
  if (c == nullptr) {
    if (h != nullptr) WmFreeCn(h);
    return -9;
  }
  *out = *static_cast<const YPcData*>(c->data_p_p);
  WmFreeCn(h);
  return 0;
}

YIcbData* AddPoint(YCsData* cs) {
  YChain* node = WmAllcCnCD(2, cs, YICB);
  if (node == nullptr) return nullptr;
  auto* icb = static_cast<YIcbData*>(node->data_p_p);
  icb->rng_f = YEND;
  if (WmAllcCnDD(YICB, icb, 1) == nullptr || WmAllcCnDD(YICB, icb, 2) == nullptr) return nullptr;
  ++cs->npoi_on;
  return icb;
}

const YIcbData* Icb(const YChain* c) { return static_cast<const YIcbData*>(c->data_p_p); }

bool UvCurves(const YSrf* srf) { return srf->uv_effect == YEFFECT && srf->uv_form == YUVCRV; }

// Curve ends against the boundary segments.
int CurveEnds(const YSrf* srf, YCsData* cs, const double* tol, bool snap) {
  YCrv* c3 = cs->xyz_crv_p;
  double p3[2] = {0.0, 0.0}, p2[2] = {0.0, 0.0};
  int kind = 0;
  if (yvtp01(c3, p3, &kind) < 0) return -9;
  if (cs->uv_crv_p != nullptr && yvtp01(cs->uv_crv_p, p2, &kind) < 0) return -9;
  for (int e = 0; e < 2; ++e) {
    double ep[3];
    const int se = yvtp00(c3, e, ep);
    if (se < 0) return -9;
    if (se > 1) continue;
    const int flag = e + 1;
    const YCbnd* cb = srf->cbnd_p;
    for (int n = 1; n <= srf->n_bnd && cb != nullptr; ++n, cb = cb->next_p) {
      if (cb->bnd_form == YSING) continue;
      YSgm* g = cb->sgm_p;
      for (int o = 1; o <= cb->n_sgm && g != nullptr; ++o, g = g->next_p) {
        if (g->seg_type == YPNTSEG) continue;
        const int sb = ValidBox(g->crv_p);
        if (sb != 0) return sb;
        if (!InBox(g->crv_p->box, ep)) {
          if (snap) BdgSnpLinF("*** 干渉していない:bnd_n[%d],seg_n[%d],s.ends[%d]", n, o, flag);
          continue;
        }
        bool fitted = false, have_uv = false;
        double kept_uv[2] = {0.0, 0.0};
        YChain* c = cs->p_on_c_p;
        int count = cs->npoi_on;
        for (int k = 0; k < count && c != nullptr && !fitted; ++k) {
          const YIcbData* icb = Icb(c);
          const double d = zqDist3(icb->point_b_p->xyz, ep);
          const int f = icb->point_c_p->ends_flag;
          YChain* next = c->next_p;
          if (d < tol[0] && icb->point_b_p->bnd_n == n && icb->point_b_p->seg_n == o &&
              (f == 1 || f == 2)) {
            if (snap) BdgSnpLinF("*** 設定済み *****:bnd_n[%d],seg_n[%d],s.ends[%d]", n, o, flag);
            fitted = true;
          } else if (d < 1e-5) {
            have_uv = true;
            kept_uv[0] = icb->point_b_p->uv[0];
            kept_uv[1] = icb->point_b_p->uv[1];
          } else if ((d > tol[0] && f == flag) || (d < tol[0] && f != 1 && f != 2)) {
            if (snap) {
              BdgSnpLinF("*** 削除 ***:bnd_n[%d],seg_n[%d],s.ends[%d]", n, o, flag);
              BdgSnpLinF("             xyz[%E,%E,%E]", icb->point_b_p->xyz[0],
                         icb->point_b_p->xyz[1], icb->point_b_p->xyz[2]);
              BdgSnpLinF("             dist[%E]", d);
            }
            // Unlink and release the point.
            if (next == c) {
              cs->p_on_c_p = nullptr;
              next = nullptr;
            } else {
              c->previous_p->next_p = next;
              next->previous_p = c->previous_p;
              if (cs->p_on_c_p == c) cs->p_on_c_p = next;
            }
            --cs->npoi_on;
            if (WmFreeCnC(c, 1) != 0) return -10;
          }
          c = next;
        }
        if (fitted) continue;
        double dist = 0.0;
        YPcData near{};
        const int sn = Nearest(3, ep, g->crv_p, tol, &dist, &near);
        if (sn < 0) return sn;
        if (dist > tol[0]) {
          if (snap) BdgSnpLinF("*** 設定しない ***:bnd_n[%d],seg_n[%d],s.ends[%d],dist[%E]", n, o, flag, dist);
          continue;
        }
        bool other = false;
        c = cs->p_on_c_p;
        for (int k = 0; k < cs->npoi_on && c != nullptr; ++k, c = c->next_p) {
          const YIcbData* icb = Icb(c);
          if (icb->point_c_p->ends_flag == flag &&
              (icb->point_b_p->bnd_n != n || icb->point_b_p->seg_n != o))
            other = true;
        }
        if (other) continue;
        double uv[3] = {kept_uv[0], kept_uv[1], 0.0};
        if (!have_uv) {
          if (cs->uv_crv_p != nullptr) {
            if (yvcv00(cs->uv_crv_p->bcrv_p, p2[e], 0, uv) < 0) return -9;
            uv[2] = 0.0;
          } else {
            double inv[2];
            const int sv = yvsp00(srf, ep, tol, inv);
            if (sv < 0) return sv == -10 ? -10 : -9;
            if (sv > 0) continue;
            uv[0] = inv[0], uv[1] = inv[1];
          }
        }
        double tuv = 0.0;
        if (UvCurves(srf) && g->prm_crv_p != nullptr) {
          double d2 = 0.0;
          YPcData n2{};
          const int s2 = Nearest(2, uv, g->prm_crv_p, tol, &d2, &n2);
          if (s2 < 0) return s2;
          tuv = n2.t;
        }
        YIcbData* icb = AddPoint(cs);
        if (icb == nullptr) return -10;
        YPcsData* pc = icb->point_c_p;
        YPcbData* pb = icb->point_b_p;
        for (int k = 0; k < 3; ++k) pc->xyz[k] = ep[k], pb->xyz[k] = near.point[k];
        for (int k = 0; k < 2; ++k) pc->uv[k] = pb->uv[k] = uv[k];
        pc->ends_flag = static_cast<YeEndsf>(flag);
        pc->t_xyz = p3[e];
        pc->t_uv = cs->uv_crv_p != nullptr ? p2[e] : 0.0;
        pb->bnd_n = n;
        pb->seg_n = o;
        pb->ends_flag = near.ends_flag;
        pb->t_xyz = near.t;
        pb->t_uv = tuv;
        if (snap) {
          BdgSnpLinF("*** 設定[%d]:bnd_n[%d],seg_n[%d],s.ends[%d]", cs->npoi_on, n, o, flag);
          BdgSnpLinF("            xyz[%E,%E,%E]", ep[0], ep[1], ep[2]);
          BdgSnpLinF("            uv[%E,%E]", uv[0], uv[1]);
        }
      }
    }
  }
  return 0;
}

// Boundary segment ends against the curves.
int BoundaryEnds(const YSrf* srf, const YCommon* list, const double* tol, bool snap) {
  const YCbnd* cb = srf->cbnd_p;
  for (int kl = 1; kl <= srf->n_bnd && cb != nullptr; ++kl, cb = cb->next_p) {
    if (cb->bnd_form == YSING) continue;
    const YSgm* g = cb->sgm_p;
    for (int m = 1; m <= cb->n_sgm && g != nullptr; ++m, g = g->next_p) {
      if (g->seg_type == YPNTSEG) continue;
      double pb3[2] = {0.0, 0.0}, pb2[2] = {0.0, 0.0};
      int kind = 0;
      if (yvtp01(g->crv_p, pb3, &kind) < 0) return -9;
      const YCrv* ub = UvCurves(srf) ? g->prm_crv_p : nullptr;
      if (ub != nullptr && yvtp01(ub, pb2, &kind) < 0) return -9;
      for (int e = 0; e < 2; ++e) {
        double bp[3];
        const int se = yvtp00(g->crv_p, e, bp);
        if (se < 0) return -9;
        if (se > 1) continue;
        const YChain* ch = list->start_chain_p;
        for (int i = 0; i < list->num_data && ch != nullptr; ++i, ch = ch->next_p) {
          auto* cs = static_cast<YCsData*>(ch->data_p_p);
          YCrv* c3 = cs->xyz_crv_p;
          const int sb = ValidBox(c3);
          if (sb != 0) return sb;
          if (!InBox(c3->box, bp)) {
            if (snap) BdgSnpLinF("*** 干渉していない:bnd_n[%d],seg_n[%d],c.ends[%d]", kl, m, e + 1);
            continue;
          }
          bool fitted = false, have_uv = false;
          double kept_uv[2] = {0.0, 0.0};
          const YChain* c = cs->p_on_c_p;
          for (int k = 0; k < cs->npoi_on && c != nullptr && !fitted; ++k, c = c->next_p) {
            const YIcbData* icb = Icb(c);
            const double d = zqDist3(icb->point_b_p->xyz, bp);
            if (d < tol[0] && icb->point_b_p->bnd_n == kl && icb->point_b_p->seg_n == m) {
              fitted = true;
            } else if (d < 1e-5) {
              have_uv = true;
              kept_uv[0] = icb->point_b_p->uv[0];
              kept_uv[1] = icb->point_b_p->uv[1];
            }
          }
          if (fitted) {
            if (snap) BdgSnpLinF("*** 設定済み *****:bnd_n[%d],seg_n[%d],c.ends[%d]", kl, m, e + 1);
            continue;
          }
          double dist = 0.0;
          YPcData q{};
          const int sn = Nearest(3, bp, c3, tol, &dist, &q);
          if (sn < 0) return sn;
          if (dist > tol[0]) {
            if (snap) BdgSnpLinF("*** 設定しない ***:bnd_n[%d],seg_n[%d],c.ends[%d],dist[%E]", kl, m, e + 1, dist);
            continue;
          }
          if (dist > 0.8 * tol[0]) {
            bool close = false;
            c = cs->p_on_c_p;
            for (int k = 0; k < cs->npoi_on && c != nullptr; ++k, c = c->next_p)
              if (zqDist3(Icb(c)->point_b_p->xyz, q.point) < 0.1 * tol[0]) close = true;
            if (close) {
              if (snap)
                BdgSnpLinF("*** 設定しない(既存交点との距離が0.1tol以内) ***:bnd_n[%d],seg_n[%d],c.ends[%d],dist[%E]",
                           kl, m, e + 1, dist);
              continue;
            }
          }
          double uv[3] = {kept_uv[0], kept_uv[1], 0.0};
          if (!have_uv) {
            if (ub != nullptr) {
              if (yvcv00(ub->bcrv_p, pb2[e], 0, uv) < 0) return -9;
              uv[2] = 0.0;
            } else {
              double inv[2];
              const int sv = yvsp00(srf, bp, tol, inv);
              if (sv < 0) return sv == -10 ? -10 : -9;
              if (sv > 0) continue;
              uv[0] = inv[0], uv[1] = inv[1];
            }
          }
          double tuv = 0.0;
          if (cs->uv_crv_p != nullptr) {
            double d2 = 0.0;
            YPcData n2{};
            const int s2 = Nearest(2, uv, cs->uv_crv_p, tol, &d2, &n2);
            if (s2 < 0) return s2;
            tuv = n2.t;
          }
          YIcbData* icb = AddPoint(cs);
          if (icb == nullptr) return -10;
          YPcsData* pc = icb->point_c_p;
          YPcbData* pbd = icb->point_b_p;
          for (int k = 0; k < 3; ++k) pc->xyz[k] = q.point[k], pbd->xyz[k] = bp[k];
          for (int k = 0; k < 2; ++k) pc->uv[k] = pbd->uv[k] = uv[k];
          pc->ends_flag = q.ends_flag;
          pc->t_xyz = q.t;
          pc->t_uv = tuv;
          pbd->bnd_n = kl;
          pbd->seg_n = m;
          pbd->ends_flag = static_cast<YeEndsf>(e + 1);
          pbd->t_xyz = pb3[e];
          pbd->t_uv = ub != nullptr ? pb2[e] : 0.0;
          if (snap) {
            BdgSnpLinF("*** 設定[%d]:bnd_n[%d],seg_n[%d],c.ends[%d]", cs->npoi_on, kl, m, e + 1);
            BdgSnpLinF("            xyz[%E,%E,%E]", q.point[0], q.point[1], q.point[2]);
            BdgSnpLinF("            uv[%E,%E]", uv[0], uv[1]);
          }
        }
      }
    }
  }
  return 0;
}

}  // namespace

int ywtmfitM7(int scv_cls, const YSrf* srf1, const YSrf* /*srf2*/, const double* tol,
              YHead** head_p) {
  BDG_TRACE(BDG_ID_ywtmfitM7, "ywtmfitM7");
  const bool snap = bdg_trc.snapping();
  // Only the class of one surface's curves has a caller.
  if (scv_cls != 2 || head_p == nullptr || *head_p == nullptr || srf1 == nullptr) return 0;
  const YCommon* list = &(*head_p)->common_p[0];
  if (snap) {
    BdgSnpLin("***** Process [ywtmfitM7] *****");
    BdgSnpLin("●面1ﾙｰﾌﾟ");
  }
  if (srf1->mtype == YINFPLANE) {
    if (snap) {
      BdgSnpLin("srf_p = YINFPLANE");
      BdgSnpLin("***** Finish [ywtmfitM7] *****");
    }
    return 0;
  }
  if (snap) {
    BdgSnpVal("num_data", "%d", list->num_data);
    BdgSnpVal("nbnd", "%d", srf1->n_bnd);
    BdgSnpLin("○面上線端点 - 境界線上ﾁｪｯｸ");
  }
  const YChain* ch = list->start_chain_p;
  for (int i = 0; i < list->num_data && ch != nullptr; ++i, ch = ch->next_p) {
    const int st = CurveEnds(srf1, static_cast<YCsData*>(ch->data_p_p), tol, snap);
    if (st != 0) return BdgFail(st);
  }
  if (snap) BdgSnpLin("○境界線端点 - 面上線上ﾁｪｯｸ");
  const int st = BoundaryEnds(srf1, list, tol, snap);
  if (st != 0) return BdgFail(st);
  if (snap) BdgSnpLin("***** Finish [ywtmfitM7] *****");
  return 0;
}
