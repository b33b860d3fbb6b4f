// First uv packets of a space curve on a surface: at the logical break
// points of the curve (the uv-curve form) or at the points of its chord
// approximation (the point-array form), each placed on the surface by a
// nearest-point search walking from the neighbour already placed, with a
// global search where the walk lands too far away. Also the fixing of
// packets that sit on a pole and the test for a chain along one
// iso-parameter line.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

// Places samples of a space curve on a surface and keeps the largest
// curve-to-surface distance met.
struct Placer {
  YUvPktHead* head;
  const YBcrv* bcrv;
  const YSrf* srf;
  const YBsrf* bsrf;
  bool periodic;         // periodic in a direction and a parameter area to fold into
  bool invert;           // first placements by inversion (yvsp10/yvsp11), recovery by ynps10
  double recover_tol;    // local results farther than this are searched again globally
  int uvtan_flag;
  const double* tol;
  double* dprm_p;
  double* dist_p;
  bool snap;
};

// The uv of pnt: the global search (global true), or the search from iuv
// redone globally by the nearest-point search beyond recover_tol; global
// results are folded into the parameter area; dist and dprm are updated
// with t. *d_p the distance. 0; -9.
int PlaceOne(Placer* pl, const double* pnt, double t, const double* iuv, bool global,
              double* uv, double* d_p) {
  double hp[3] = {0, 0, 0};
  double d = 0.0;
  int hs = 0;
  // A positive status of a search comes with complete results.
  bool fold = global;
  if (global) {
    const int st = pl->invert ? yvsp10(pl->bsrf, pnt, pl->tol, uv, hp, &d, &hs)
                              : ynps10(pnt, pl->bsrf, pl->tol, hp, uv, &d, &hs);
    if (st < 0) return -9;
  } else {
    const int st = pl->invert ? yvsp11(pl->bsrf, pnt, iuv, pl->tol, uv, hp, &d, &hs)
                              : ynps11(pnt, pl->bsrf, iuv, pl->tol, hp, uv, &d, &hs);
    if (st < 0) return -9;
    if (d > pl->recover_tol) {
      if (pl->snap) Bdgsnp("** ynps10 (リカバリ) pnt_p **", "%24.16E", pnt, 3, 3);
      if (ynps10(pnt, pl->bsrf, pl->tol, hp, uv, &d, &hs) < 0) return -9;
      fold = true;
    }
  }
  if (fold && pl->periodic) {
    int valid[2] = {0, 0};
    double w[2] = {uv[0], uv[1]};
    if (yisf01(pl->srf, w, valid, uv) < 0) return -9;
    if (pl->snap)
      Bdgsnp(global && pl->invert ? "** yvsp10出力をPAREA正規化した uv **"
                                  : "** ynps10出力をPAREA正規化した uv **",
             "%24.16E", uv, 2, 2);
  }
  if (d > *pl->dist_p) {
    *pl->dist_p = d;
    *pl->dprm_p = t;
    if (pl->snap) {
      BdgSnpVal("** dprm更新 **", "%24.16E", t);
      BdgSnpVal("** dist更新 **", "%24.16E", d);
    }
  }
  *d_p = d;
  return 0;
}

// Cuts, sets and links a packet (ysuvFa's mode, ref and side), the new
// packet in *pkt_pp. 0; -9; -10.
int PutPacket(Placer* pl, double t, const double* pnt, const double* uv, int mode, YUvPkt* ref,
            int side, YUvPkt** pkt_pp) {
  YUvPkt* pkt = nullptr;
  int st = ysuvFg(pl->head, &pkt);
  if (st != 0) return st;
  if (ysuvF2(pkt, pl->bcrv, pl->bsrf, t, pnt, uv, pl->uvtan_flag, pl->tol) != 0) return -9;
  st = ysuvFa(pl->head, pkt, mode, ref, side);
  if (st != 0) return st;
  if (pkt_pp != nullptr) *pkt_pp = pkt;
  return 0;
}

Placer MakePlacer(YUvPktHead* head, const YCrv* crv, const YSrf* srf, const int* st_prd,
                     bool invert, int uvtan_flag, double apx_tol, const double* tol, double* dprm_p,
                     double* dist_p, bool snap) {
  Placer pl{};
  pl.head = head;
  pl.bcrv = crv->bcrv_p;
  pl.srf = srf;
  pl.bsrf = srf->bsrf_p;
  pl.periodic = (st_prd[0] == 0 || st_prd[1] == 0) && srf->parea_p != nullptr;
  pl.invert = invert;
  pl.recover_tol = 10.0 * apx_tol;
  pl.uvtan_flag = uvtan_flag;
  pl.tol = tol;
  pl.dprm_p = dprm_p;
  pl.dist_p = dist_p;
  pl.snap = snap;
  return pl;
}

// Places np samples (points pnt, parameters prm, rising) into the empty
// chain: from the start uv (su, sv) when suv_flag is 1 and it fits within
// apx_tol, else from the middle sample placed globally. 0; -9; -10.
int PlaceSamples(Placer* pl, int np, const double* pnt, const double* prm, double ts,
                 double te, int suv_flag, double su, double sv, double apx_tol) {
  const bool fwd = ts <= te;
  if (suv_flag == 1) {
    const int s0 = fwd ? 0 : np - 1;
    if (pl->snap)
      Bdgsnp(fwd ? "** ３Ｄ線ロジカル始点 **" : "** ３Ｄ線ロジカル終点 **", "%24.16E",
             pnt + 3 * s0, 3, 3);
    const double suv[2] = {su, sv};
    double sp[3] = {0, 0, 0};
    if (yvsf13(pl->bsrf, suv, 0, 1, 1, sp) < 0) return -9;
    const double d = std::sqrt(zqDist2(3, sp, pnt + 3 * s0));
    if (d > apx_tol) {
      if (pl->snap) BdgSnpLin("** suv_flag を内部で 0 にリセットし初期点なし処理へ **");
    } else {
      if (d > *pl->dist_p) {
        *pl->dist_p = d;
        *pl->dprm_p = prm[s0];
      }
      YUvPkt* last = nullptr;
      int st = PutPacket(pl, prm[s0], pnt + 3 * s0, suv, 2, nullptr, 0, &last);
      if (st != 0) return st;
      double uv[2] = {su, sv};
      for (int k = 1; k < np; ++k) {
        const int i = fwd ? k : np - 1 - k;
        double d2 = 0.0;
        double nuv[2];
        if (PlaceOne(pl, pnt + 3 * i, prm[i], uv, false, nuv, &d2) != 0) return -9;
        st = PutPacket(pl, prm[i], pnt + 3 * i, nuv, fwd ? 2 : 0, nullptr, 0, &last);
        if (st != 0) return st;
        uv[0] = nuv[0];
        uv[1] = nuv[1];
      }
      return 0;
    }
  }
  const int m = np / 2;
  if (m == 0) {
    if (pl->snap) BdgSnpLin("** m == 0 error **");
    return -9;
  }
  double muv[2] = {0, 0};
  double d = 0.0;
  if (PlaceOne(pl, pnt + 3 * m, prm[m], nullptr, true, muv, &d) != 0) return -9;
  YUvPkt* mid = nullptr;
  int st = PutPacket(pl, prm[m], pnt + 3 * m, muv, 0, nullptr, 0, &mid);
  if (st != 0) return st;
  for (int dir = -1; dir <= 1; dir += 2) {
    YUvPkt* ref = mid;
    double uv[2] = {muv[0], muv[1]};
    for (int i = m + dir; i >= 0 && i < np; i += dir) {
      double nuv[2];
      if (PlaceOne(pl, pnt + 3 * i, prm[i], uv, false, nuv, &d) != 0) return -9;
      st = PutPacket(pl, prm[i], pnt + 3 * i, nuv, 1, ref, dir, &ref);
      if (st != 0) return st;
      uv[0] = nuv[0];
      uv[1] = nuv[1];
    }
  }
  return 0;
}

}  // namespace

int ysuvE0(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te,
           const int* st_prd, YPoleInf* /*pole_inf_p*/, int suv_flag, double su, double sv,
           int uvtan_flag, double apx_tol, const double* tol, double* dprm_p, double* dist_p) {
  BDG_TRACE(60793, "ysuvE0");
  const bool snap = bdg_trc.snapping();
  *dprm_p = ts;
  *dist_p = 0.0;
  if (te < ts && snap) BdgSnpLin("** 基底線と線の向きが逆 **");
  const double tmin = std::fmin(ts, te), tmax = std::fmax(ts, te);
  const YBcrv* bcrv = crv->bcrv_p;
  double* brk = nullptr;
  double fixed_brk[6];
  double fixed_pnt[18];
  double* pnt = fixed_pnt;
  int nseg = 0;
  const bool free_crv = crv->ltyp == YFREE;
  auto done = [&](int st) {
    if (free_crv) {
      if (brk != nullptr) WmFreeWk(brk);
      if (pnt != fixed_pnt && pnt != nullptr) WmFreeWk(pnt);
    }
    return st < 0 ? BdgFail(st) : st;
  };
  if (free_crv) {
    int m = 0, ncp = 0;
    double* cp = nullptr;
    const int st = yksg00(crv, 1, tmin, tmax, 0, 2, &m, &ncp, &nseg, &brk, &cp);
    if (st != 0 && st != 2) return done(BdgFail(snap, "** yksg00 error **", -9));
    if (nseg <= 0) return done(BdgFail(snap, "** nseg <= 0 error **", -9));
    int cnt = nseg + 1;
    if (nseg == 1) cnt = 3;
    pnt = static_cast<double*>(WmAllcWk(WmSizAry(3 * static_cast<std::int64_t>(cnt), sizeof(double))));
    if (pnt == nullptr) return done(-10);
    if (nseg == 1) {
      if (snap) BdgSnpLin("*** １セグメント特殊処理 ***");
      // The break array holds two values: put the middle into a new one.
      auto* b3 = static_cast<double*>(WmAllcWk(WmSizAry(3, sizeof(double))));
      if (b3 == nullptr) return done(-10);
      b3[0] = brk[0];
      b3[1] = 0.5 * (brk[0] + brk[1]);
      b3[2] = brk[1];
      WmFreeWk(brk);
      brk = b3;
      nseg = 2;
    }
  } else {
    switch (crv->ltyp) {
      case YCIRCLE:
      case YCRCARC:
        nseg = 4;
        break;
      case YELLIPSE:
      case YELPARC:
        nseg = 5;
        break;
      case YLSEG:
        nseg = 3;
        break;
      default:
        return done(BdgFail(snap, "** illegal ltyp **", -9));
    }
    brk = fixed_brk;
    for (int i = 0; i <= nseg; ++i) brk[i] = tmin + (tmax - tmin) * i / nseg;
    brk[nseg] = tmax;
  }
  const int np = nseg + 1;
  for (int i = 0; i < np; ++i) {
    double v[3] = {0, 0, 0};
    if (yvcv00(bcrv, brk[i], 0, v) != 0) return done(-9);
    for (int k = 0; k < 3; ++k) pnt[3 * i + k] = v[k];
  }
  Placer pl = MakePlacer(head, crv, srf, st_prd, true, uvtan_flag, apx_tol, tol, dprm_p,
                            dist_p, snap);
  int st = PlaceSamples(&pl, np, pnt, brk, ts, te, suv_flag, su, sv, apx_tol);
  if (st != 0) return done(st);
  if (free_crv) {
    // Midpoints of segments that leave the surface.
    YUvPkt* a = head->start_p;
    for (int s = 0; s < nseg && a != nullptr; ++s) {
      YUvPkt* b = nullptr;
      if (ysuvFs(head, 1, a, 1, &b) != 0) return done(-9);
      if (zqDist2(3, a->pnt, b->pnt) >= 100.0 * tol[0] * tol[0]) {
        const double tm = 0.5 * (a->t + b->t);
        double v[3] = {0, 0, 0};
        if (yvcv00(bcrv, tm, 0, v) != 0) return done(-9);
        double uv[2], d = 0.0;
        const double* from = s == 0 ? b->uv : a->uv;
        if (PlaceOne(&pl, v, tm, from, false, uv, &d) != 0) return done(-9);
        if (d > apx_tol) {
          st = PutPacket(&pl, tm, v, uv, 1, a, 1, nullptr);
          if (st != 0) return done(st);
        }
      }
      a = b;
    }
  }
  // Packets that repeat an end's uv.
  if (head->num_uv > 2) {
    YUvPkt* f = head->start_p;
    YUvPkt* n = f->next_p;
    if (std::fabs(n->uv[0] - f->uv[0]) < 1e-8 && std::fabs(n->uv[1] - f->uv[1]) < 1e-8 &&
        ysuvFu(head, n) < 0)
      return done(-9);
  }
  if (head->num_uv >= 3) {
    YUvPkt* l = head->last_p;
    YUvPkt* p = l->prev_p;
    if (std::fabs(p->uv[0] - l->uv[0]) < 1e-8 && std::fabs(p->uv[1] - l->uv[1]) < 1e-8 &&
        ysuvFu(head, p) < 0)
      return done(-9);
  }
  if (snap) ysuvLpr(head);
  return done(0);
}

int ysuvF0(YUvPktHead* head, const YBcrv* bcrv, const YBsrf* bsrf, double ts, double te,
           int pole_cons, const YPoleInf* pole_inf_p, const double* tol) {
  BDG_TRACE(60798, "ysuvF0");
  const bool snap = bdg_trc.snapping();
  if (pole_cons == 0 || pole_inf_p == nullptr) return 0;
  const int amb = pole_inf_p->poleu == YNONE ? 0 : 1;  // index of the ambiguous coordinate
  const int flag = pole_cons == 3 ? 3 : (ts <= te ? pole_cons : 3 - pole_cons);
  int result = 0;
  for (int end = 1; end <= 2; ++end) {
    if ((flag & end) == 0) continue;
    YUvPkt* h = end == 1 ? head->start_p : head->last_p;
    if (h == nullptr) continue;
    YUvPkt* n = end == 1 ? h->next_p : h->prev_p;
    if (n == nullptr) continue;
    const double tm = 0.5 * (h->t + n->t);
    double ptol = 0.0;
    if (ybcv00(bcrv, tm, tol, &ptol) < 0) return BdgFail(-9);
    const double half = 0.5 * std::fabs(n->t - h->t);
    double tc = tm;
    if (5.0 * ptol < half) tc = end == 1 ? h->t + 5.0 * ptol : h->t - 5.0 * ptol;
    if (snap) BdgSnpVal("** チェック位置 **", "%24.16E", tc);
    double v[3] = {0, 0, 0};
    if (yvcv00(bcrv, tc, 0, v) != 0) return BdgFail(-9);
    double hp[3], huv[2], d = 0.0;
    int hs = 0;
    if (ynps11(v, bsrf, n->uv, tol, hp, huv, &d, &hs) < 0) return BdgFail(-9);
    h->uv[amb] = huv[amb];
    result |= end;
  }
  if (snap && result > 0) ysuvLpr(head);
  return result;
}

int ysuvF3(YUvPktHead* head) {
  BDG_TRACE(60797, "ysuvF3");
  const bool snap = bdg_trc.snapping();
  const YUvPkt* f = head->start_p;
  if (f == nullptr) return 0;
  double lo[2] = {f->uv[0], f->uv[1]}, hi[2] = {f->uv[0], f->uv[1]};
  for (const YUvPkt* p = f; p != nullptr; p = p->next_p)
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::fmin(lo[k], p->uv[k]);
      hi[k] = std::fmax(hi[k], p->uv[k]);
    }
  const double du = hi[0] - lo[0], dv = hi[1] - lo[1];
  int k = -1;
  if (std::fabs(du) <= 1e-5 && dv > 1e-5) {
    if (snap) BdgSnpLin("** ｕ一定線として判定 **");
    k = 0;
  } else if (std::fabs(dv) <= 1e-5 && du > 1e-5) {
    if (snap) BdgSnpLin("** ｖ一定線として判定 **");
    k = 1;
  } else {
    return 0;
  }
  int no = 0;
  for (const YUvPkt* p = f; p != nullptr; p = p->next_p, ++no) {
    const bool inner = p != f && p->next_p != nullptr;
    if ((inner && std::fabs(p->uv[k] - f->uv[k]) > 1e-5) ||
        (p->effect == 1 && std::fabs(p->tan[k]) > 1e-8)) {
      if (snap) BdgSnpVal("** パラメタ一定線でないパケット番号 (ｕｖ接線ベクトル) **", "%d", no);
      return 0;
    }
  }
  return k + 1;
}

int ysuvE2(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te,
           const int* st_prd, YPoleInf* /*pole_inf_p*/, int suv_flag, double su, double sv,
           int uvtan_flag, double apx_tol, const double* tol, double* dprm_p, double* dist_p) {
  BDG_TRACE(60824, "ysuvE2");
  const bool snap = bdg_trc.snapping();
  *dprm_p = ts;
  *dist_p = 0.0;
  if (snap) BdgSnpVal("** recover_tol **", "%24.16E", 10.0 * apx_tol);
  const int dir = ts <= te ? 1 : 2;
  if (snap) BdgSnpVal("** dir_flag **", "%d", dir);
  int dim = 0, np = 0;
  double* pnt = nullptr;
  double* prm = nullptr;
  if (yacp11(crv, dir, apx_tol, tol, &dim, &np, &pnt, &prm) != 0)
    return BdgFail(snap, "yacp11 error !!", -9);
  Placer pl = MakePlacer(head, crv, srf, st_prd, false, uvtan_flag, apx_tol, tol, dprm_p,
                            dist_p, snap);
  const int st = PlaceSamples(&pl, np, pnt, prm, ts, te, suv_flag, su, sv, apx_tol);
  WmFreeWk(pnt);
  WmFreeWk(prm);
  if (st != 0) return BdgFail(st);
  if (snap) ysuvLpr(head);
  return 0;
}

int ysuvE1(YUvPktHead* head, double ts, double te, const double* tol, YCrv** uvcrv_p) {
  BDG_TRACE(60794, "ysuvE1");
  *uvcrv_p = nullptr;
  const int n = head->num_uv;
  if (n <= 1) return BdgFail(-9);
  double cp_fix[300];
  double brk_fix[100];
  double* cp = cp_fix;
  double* brk = brk_fix;
  if (n > 100) {
    cp = static_cast<double*>(WmAllcWk(WmSizAry(3 * static_cast<std::int64_t>(n), sizeof(double))));
    brk = static_cast<double*>(WmAllcWk(WmSizAry(n, sizeof(double))));
    if (cp == nullptr || brk == nullptr) {
      if (cp != nullptr) WmFreeWk(cp);
      if (brk != nullptr) WmFreeWk(brk);
      return BdgFail(-10);
    }
  }
  const bool fwd = te >= ts;
  YUvPkt* p = fwd ? head->start_p : head->last_p;
  int i = 0;
  int st = 0;
  while (p != nullptr && i < n) {
    cp[3 * i] = p->uv[0];
    cp[3 * i + 1] = p->uv[1];
    cp[3 * i + 2] = 0.0;
    brk[i] = i;
    ++i;
    YUvPkt* nx = nullptr;
    const int s = ysuvFs(head, 1, p, fwd ? 1 : -1, &nx);
    if (s < 0) {
      st = BdgFail(-9);
      break;
    }
    p = s == 1 ? nullptr : nx;
  }
  if (st == 0) {
    const int sc = ygfc00(2, 1, i - 1, cp, brk, 0, tol, uvcrv_p);
    if (sc < 0) st = sc == -10 ? -10 : -9;
  }
  if (n > 100) {
    if (WmFreeWk(cp) != 0 || WmFreeWk(brk) != 0) {
      if (st == 0) st = BdgFail(-10);
    }
  }
  return st;
}
