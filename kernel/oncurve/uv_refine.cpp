// Refinement of the uv packets of a space curve on a surface: between two
// packets the uv curve is a cubic Bezier segment from their uv and uv
// tangents; a segment whose image on the surface strays from the space
// curve is split at the middle parameter by a new packet, depth first with
// a bounded stack of pending intervals. The refined chain becomes a
// Bezier-segmented uv curve, or an iso-parameter line.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

struct PktStack {
  int max;
  int top;
  YUvPkt* pkt[10];
};

void ysuvE3_05(PktStack* s) {
  s->max = 9;
  s->top = -1;
  if (BdgCallerSnaps()) BdgSnpLin("** スタック初期化 **");
}

int ysuvE3_06(PktStack* s, YUvPkt* p) {
  if (s->top >= s->max) {
    if (BdgCallerSnaps()) BdgSnpLin("スタック満杯のためＰＵＳＨ不可");
    return 1;
  }
  s->pkt[++s->top] = p;
  if (BdgCallerSnaps()) BdgSnpLin("ＰＵＳＨ完了");
  return 0;
}

int ysuvE3_07(PktStack* s, YUvPkt** p) {
  if (s->top < 0) {
    if (BdgCallerSnaps()) BdgSnpLin("スタックが空である");
    return 1;
  }
  *p = s->pkt[s->top--];
  if (BdgCallerSnaps()) BdgSnpLin("pkt_p ＰＯＰ完了");
  return 0;
}

// The Bezier segment of two packets (4 control points of 3 doubles), the
// handles limited to 1.5 times the uv chord.
int ysuvE3_03(const YUvPkt* a, const YUvPkt* b, double* cp) {
  const double* p0 = a->uv;
  const double* p3 = b->uv;
  const double len = std::hypot(p3[0] - p0[0], p3[1] - p0[1]);
  if (BdgCallerSnaps()) BdgSnpVal("** ｕｖ弦長 len **", "%24.16E", len);
  const double lim = 1.5 * len;
  const double dt = std::fabs(b->t - a->t);
  double la = 0.0, lb = 0.0, ua[2] = {0, 0}, ub[2] = {0, 0};
  zqvt04(2, a->tan, &la, ua);
  zqvt04(2, b->tan, &lb, ub);
  const bool cut_a = la * dt > lim;
  const bool cut_b = lb * dt > lim;
  for (int k = 0; k < 2; ++k) {
    cp[k] = p0[k];
    cp[3 + k] = cut_a ? p0[k] + ua[k] * lim / 3.0 : p0[k] + a->tan[k] * dt / 3.0;
    cp[6 + k] = cut_b ? p3[k] - ub[k] * lim / 3.0 : p3[k] - b->tan[k] * dt / 3.0;
    cp[9 + k] = p3[k];
  }
  cp[2] = cp[5] = cp[8] = cp[11] = 0.0;
  if (BdgCallerSnaps())
    BdgSnpLin(cut_a ? (cut_b ? "** 始終点両方にガウジ考慮 **" : "** 始点側にガウジ考慮 **")
                    : (cut_b ? "** 終点側にガウジ考慮 **" : "** ガウジ考慮なし **"));
  return 0;
}

// Unit direction from a to b in the plane, forced onto an axis when the
// points coincide.
void Direction(const double* a, const double* b, double* dir) {
  const double d[2] = {b[0] - a[0], b[1] - a[1]};
  double len = 0.0;
  if (d[0] * d[0] + d[1] * d[1] >= 1e-36 && zqvt04(2, d, &len, dir) == 0) return;
  if (std::fabs(d[0]) <= std::fabs(d[1])) {
    dir[0] = 0.0;
    dir[1] = d[1] >= 0.0 ? 1.0 : -1.0;
    if (BdgCallerSnaps()) BdgSnpLin(d[1] >= 0.0 ? "** dir を ｖ方向に強制設定 **" : "** dir を -ｖ方向に強制設定 **");
  } else {
    dir[0] = d[0] >= 0.0 ? 1.0 : -1.0;
    dir[1] = 0.0;
    if (BdgCallerSnaps()) BdgSnpLin(d[0] >= 0.0 ? "** dir を ｕ方向に強制設定 **" : "** dir を -ｕ方向に強制設定 **");
  }
}

// Estimated tangent of a packet without a computed one. 0; -9.
int ysuvE3_04(YUvPktHead* head, YUvPkt* p) {
  const YUvPkt* pts[3] = {nullptr, nullptr, nullptr};
  int pos = 0;
  const YUvPkt* near = nullptr;
  const YUvPkt* lin_a = nullptr;
  const YUvPkt* lin_b = nullptr;
  if (p == head->start_p) {
    if (BdgCallerSnaps()) BdgSnpLin("** 先頭 **");
    const YUvPkt* sa = p->next_p;
    if (sa == nullptr) return -9;
    near = sa;
    const YUvPkt* sb = sa->next_p;
    lin_a = p;
    lin_b = sb != nullptr ? sb : sa;
    if (sb != nullptr) {
      pts[0] = p, pts[1] = sa, pts[2] = sb;
      pos = 1;
    }
  } else if (p == head->last_p) {
    if (BdgCallerSnaps()) BdgSnpLin("** 末尾 **");
    const YUvPkt* pa = p->prev_p;
    if (pa == nullptr) return -9;
    near = pa;
    const YUvPkt* pb = pa->prev_p;
    lin_a = pb != nullptr ? pb : pa;
    lin_b = p;
    if (pb != nullptr) {
      pts[0] = pb, pts[1] = pa, pts[2] = p;
      pos = 3;
    }
  } else {
    if (BdgCallerSnaps()) BdgSnpLin("** 中間 **");
    if (p->prev_p == nullptr || p->next_p == nullptr) return -9;
    near = p->prev_p;
    lin_a = p->prev_p;
    lin_b = p->next_p;
    pts[0] = p->prev_p, pts[1] = p, pts[2] = p->next_p;
    pos = 2;
  }
  double dir[3] = {0, 0, 0};
  bool have = false;
  if (pos != 0) {
    if (BdgCallerSnaps()) BdgSnpLin("** ３点円弧補間 **");
    const int st = ztcp00(2, pts[0]->uv, pts[1]->uv, pts[2]->uv, 0, pos, 1e-8, 1e-8, dir);
    if (st < 0) return -9;
    have = st == 0;
  } else if (BdgCallerSnaps()) {
    BdgSnpLin("** 線分補間 **");
  }
  if (!have) Direction(lin_a->uv, lin_b->uv, dir);
  const double len = std::hypot(p->uv[0] - near->uv[0], p->uv[1] - near->uv[1]);
  const double dt = std::fabs(p->t - near->t);
  const double s = dt >= 1e-8 ? len / dt : len;
  p->tan[0] = dir[0] * s;
  p->tan[1] = dir[1] * s;
  p->tan[2] = 0.0;
  p->effect = 2;
  if (BdgCallerSnaps()) Bdgsnp("** 補間による dir (長さ込み) **", "%24.16E", p->tan, 2, 2);
  return 0;
}

// Evaluates the interval (a, b) with nchk check points. 0 good; 1 split;
// -9.
int ysuvE3_01(const YBcrv* bcrv, const YBsrf* bsrf, const YUvPkt* a, const YUvPkt* b,
              int nchk, double apx_tol, const double* tol, double* t_p, double* cpnt,
              double* uv, double* spnt, double* dist_p) {
  if (BdgCallerSnaps()) BdgSnpLin("\n--- enter ysuvE3_01 ---\n");
  if (nchk != 1) nchk = 3;
  const double d2 = zqDist2(3, a->pnt, b->pnt);
  double lim = 10000.0 * tol[0] * tol[0];
  if (bsrf->styp == YBSPHERE) {
    const auto* sph = static_cast<const YSphAtr*>(bsrf->attribute_u);
    const double lat = 1.3962634015954636;
    if (sph->radius < 5.0 || (std::fabs(a->uv[1]) > lat && std::fabs(b->uv[1]) > lat))
      lim = 100.0 * tol[0] * tol[0];
  }
  if (d2 <= lim) {
    *dist_p = 0.0;
    if (BdgCallerSnaps()) BdgSnpLin("** 近接のため評価ＯＫ **");
    return 0;
  }
  double cp[12];
  ysuvE3_03(a, b, cp);
  double h[3] = {0, 0, 0};
  double ht[3] = {0, 0, 0};
  double hp[3][3], sp[3][3], suv[3][2];
  const double step = 1.0 / (nchk + 1);
  double s = 0.0;
  for (int k = 0; k < nchk; ++k) {
    s += step;
    double q[3] = {0, 0, 0};
    if (zqPolyPnt(3, 3, cp, s, 0, q) < 0) return -9;
    suv[k][0] = q[0];
    suv[k][1] = q[1];
    double val[9], nrm[3] = {0, 0, 0};
    const int sn = yvsfN0(bsrf, suv[k], 1, 1, 1, val, nrm);
    if (sn < 0) return -9;
    if (sn == 2 || sn == 4) nrm[0] = nrm[1] = nrm[2] = 0.0;
    for (int i = 0; i < 3; ++i) sp[k][i] = val[i];
    const double tk = (1.0 - s) * a->t + s * b->t;
    int hs = 0;
    if (ynpc11(3, sp[k], bcrv, tk, tol, hp[k], &ht[k], &h[k], &hs) < 0) return -9;
    if (h[k] > apx_tol) {
      double w[3] = {hp[k][0] - sp[k][0], hp[k][1] - sp[k][1], hp[k][2] - sp[k][2]};
      const double nw = zqDot(3, nrm, w);
      for (int i = 0; i < 3; ++i) w[i] -= nrm[i] * nw;
      h[k] = zqVecNorm(3, w);
    }
  }
  int result = 0;
  if (nchk == 1) {
    *dist_p = h[0];
    result = *dist_p > apx_tol ? 1 : 0;
  } else {
    *dist_p = h[0];
    for (int k = 1; k < 3; ++k)
      if (h[k] > *dist_p) *dist_p = h[k];
    result = *dist_p > apx_tol / 2.0 ? 1 : 0;
  }
  const int mid = nchk == 1 ? 0 : 1;
  *t_p = ht[mid];
  for (int i = 0; i < 3; ++i) {
    cpnt[i] = hp[mid][i];
    spnt[i] = sp[mid][i];
  }
  uv[0] = suv[mid][0];
  uv[1] = suv[mid][1];
  if (BdgCallerSnaps()) {
    BdgSnpLin(result == 0 ? "評価ＯＫ" : "評価ＮＧ");
    BdgSnpLin("\n--- exit  ysuvE3_01 ---\n");
  }
  return result;
}

// The uv curve from the refined chain. 0; -9; -10.
int ysuvE3_02(YSrf* srf, const YCrv* crv, const double* tol, double ts, double te,
              YUvPktHead* head, YCrv** uvcrv_p) {
  double period = 0.0;
  const int sp = yicv02(crv, &period);
  if (sp < 0) return -9;
  int period_flag = 0;
  const YUvPkt* f = head->start_p;
  const YUvPkt* l = head->last_p;
  if (sp == 0 && f != nullptr && l != nullptr) {
    double pf[3], pl[3], uf[2] = {0, 0}, ul[2] = {0, 0}, len = 0.0;
    zqvt04(2, f->tan, &len, uf);
    zqvt04(2, l->tan, &len, ul);
    if (std::hypot(f->uv[0] - l->uv[0], f->uv[1] - l->uv[1]) <= 1e-7 &&
        yvsf13(srf->bsrf_p, f->uv, 0, -1, -1, pf) >= 0 &&
        yvsf13(srf->bsrf_p, l->uv, 0, -1, -1, pl) >= 0 && zqDist2(3, pf, pl) <= tol[0] * tol[0] &&
        zkvt01(2, uf, ul, 1e-7) == 0)
      period_flag = 1;
  }
  if (BdgCallerSnaps()) BdgSnpVal("** period_flag **", "%d", period_flag);
  const int n = head->num_uv;
  if (BdgCallerSnaps()) BdgSnpVal("** ｕｖ点数 **", "%d", n);
  if (n < 2) return -9;
  auto* brk = static_cast<double*>(WmAllcWk(WmSizAry(n, sizeof(double))));
  auto* cp = static_cast<double*>(
      WmAllcWk(WmSizAry(3 * (3 * (static_cast<std::int64_t>(n) - 1) + 1), sizeof(double))));
  auto done = [&](int st) {
    if (brk != nullptr) WmFreeWk(brk);
    if (cp != nullptr) WmFreeWk(cp);
    return st;
  };
  if (brk == nullptr || cp == nullptr) return done(-10);
  int i = 0;
  for (const YUvPkt* p = f; p != nullptr && p->next_p != nullptr; p = p->next_p, ++i) {
    double seg[12];
    ysuvE3_03(p, p->next_p, seg);
    for (int k = 0; k < 9; ++k) cp[9 * i + k] = seg[k];
    brk[i] = p->t;
  }
  cp[9 * i] = l->uv[0];
  cp[9 * i + 1] = l->uv[1];
  cp[9 * i + 2] = 0.0;
  brk[i] = l->t;
  const double tp[2] = {1e-7, 1e-7};
  const double to[2] = {1e-8, 1e-8};
  int st = ygfc00(2, 3, n - 1, cp, brk, period_flag, period_flag != 0 ? tp : to, uvcrv_p);
  if (st == -4 && period_flag != 0) st = ygfc00(2, 3, n - 1, cp, brk, 0, to, uvcrv_p);
  if (st < 0) return done(st == -10 ? -10 : -9);
  if (te < ts && yrcv05(*uvcrv_p) != 0) {
    WmFreeCvC(*uvcrv_p);
    *uvcrv_p = nullptr;
    return done(-9);
  }
  return done(0);
}

}  // namespace

int ysuvE3(YUvPktHead* head, const YCrv* crv, YSrf* srf, double ts, double te, int pole_cons,
           const int* st_prd, YPoleInf* pole_inf_p, double apx_tol, const double* tol,
           double* dprm_p, double* dist_p, int* pr_status_p, YCrv** uvcrv_p) {
  BDG_TRACE(60796, "ysuvE3");
  const bool snap = bdg_trc.snapping();
  *pr_status_p = 0;
  *uvcrv_p = nullptr;
  if (snap) {
    BdgSnpVal("** 初期生成時のｕｖ点数 **", "%d", head->num_uv);
    Bdgsnp("st_prd", "%d", st_prd, 2, 2);
  }
  const YBcrv* bcrv = crv->bcrv_p;
  const YBsrf* bsrf = srf->bsrf_p;
  if (pole_cons != 0 && ysuvF0(head, bcrv, bsrf, ts, te, pole_cons, pole_inf_p, tol) < 0)
    return BdgFail(-9);
  const int iso = ysuvF3(head);
  if (snap) BdgSnpVal("** パラメタ一定線判定結果 **", "%d", iso);
  if (iso == 1 || iso == 2) {
    const YUvPkt* f = head->start_p;
    const YUvPkt* l = head->last_p;
    const double pnt[3] = {iso == 1 ? f->uv[0] : 0.0, iso == 1 ? 0.0 : f->uv[1], 0.0};
    const double dir[3] = {iso == 1 ? 0.0 : 1.0, iso == 1 ? 1.0 : 0.0, 0.0};
    const int k = iso == 1 ? 1 : 0;
    const int st = ygln05(2, pnt, dir, f->uv[k], l->uv[k], tol, uvcrv_p);
    if (st < 0) return BdgFail(st == -10 ? -10 : -9);
    if (te < ts && yrcv05(*uvcrv_p) != 0) {
      WmFreeCvC(*uvcrv_p);
      *uvcrv_p = nullptr;
      return BdgFail(-9);
    }
    *pr_status_p = 1;
    return 0;
  }
  bool estimated = false;
  for (YUvPkt* p = head->start_p; p != nullptr; p = p->next_p) {
    if (p->effect != 0) continue;
    if (ysuvE3_04(head, p) != 0) return BdgFail(-9);
    estimated = true;
  }
  if (snap && estimated) {
    BdgSnpLin("** ｕｖ接線補間後のｕｖ点列パケット **");
    ysuvLpr(head);
  }
  PktStack stack;
  ysuvE3_05(&stack);
  YUvPkt* p1 = head->start_p;
  YUvPkt* p2 = p1 != nullptr ? p1->next_p : nullptr;
  int nchk = 3;
  auto advance = [&]() {
    p1 = p2;
    if (ysuvE3_07(&stack, &p2) == 0) {
      nchk = 1;
    } else {
      p2 = p1->next_p;
      nchk = 3;
    }
  };
  while (p2 != nullptr) {
    double ht = 0.0, cpnt[3], muv[2], spnt[3], d = 0.0;
    const int ev = ysuvE3_01(bcrv, bsrf, p1, p2, nchk, apx_tol, tol, &ht, cpnt, muv, spnt, &d);
    if (ev < 0) return BdgFail(-9);
    if (ev == 0) {
      advance();
      continue;
    }
    const double tm = 0.5 * (p1->t + p2->t);
    double cm[3] = {0, 0, 0};
    if (yvcv00(bcrv, tm, 0, cm) != 0) return BdgFail(-9);
    double hp[3], huv[2], hd = 0.0;
    int hs = 0;
    if (ynps11(cm, bsrf, muv, tol, hp, huv, &hd, &hs) != 0)
      return BdgFail(snap, "** ynps11 error (m) **", -9);
    if (hd > *dist_p) {
      *dist_p = hd;
      *dprm_p = tm;
      if (snap) {
        BdgSnpVal("** dprm更新 (m) **", "%24.16E", tm);
        BdgSnpVal("** dist更新 (m) **", "%24.16E", hd);
      }
    }
    const double u1 = std::hypot(huv[0] - p1->uv[0], huv[1] - p1->uv[1]);
    const double u2 = std::hypot(huv[0] - p2->uv[0], huv[1] - p2->uv[1]);
    if (snap) {
      BdgSnpVal("** uvdist1 **", "%24.16E", u1);
      BdgSnpVal("** uvdist2 **", "%24.16E", u2);
    }
    if (u1 <= tol[0] || u2 <= tol[0]) {
      if (snap) BdgSnpLin("** 微小セグメントのため評価ＯＫ扱い **");
      advance();
      continue;
    }
    YUvPkt* pm = nullptr;
    int sp = ysuvFg(head, &pm);
    if (sp != 0) return BdgFail(sp);
    if (ysuvF2(pm, bcrv, bsrf, tm, cm, huv, 1, tol) != 0) return BdgFail(-9);
    sp = ysuvFa(head, pm, 1, p1, 1);
    if (sp != 0) return BdgFail(sp);
    if (snap) BdgSnpVal("** ｕｖパケット追加発生 t (m) **", "%24.16E", tm);
    if (pm->effect == 0 && ysuvE3_04(head, pm) != 0) return BdgFail(-9);
    if (ysuvE3_06(&stack, p2) == 0) {
      p2 = pm;
    } else {
      if (snap) BdgSnpLin("** スタック満杯のため区間 (pktm_p,pkt2_p) に進む **");
      p1 = pm;
    }
    nchk = 1;
  }
  const int st = ysuvE3_02(srf, crv, tol, ts, te, head, uvcrv_p);
  if (st < 0) return BdgFail(st);
  if (snap) {
    ysuvLpr(head);
    BdgSnpVal("*dprm_p (o)", "%24.16E", *dprm_p);
    BdgSnpVal("*dist_p (o)", "%24.16E", *dist_p);
    BdgSnpVal("*pr_status_p", "%d", *pr_status_p);
  }
  return *dist_p > apx_tol ? 2 : 0;
}
