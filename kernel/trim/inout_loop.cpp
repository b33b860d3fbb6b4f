// Crossings of the ray with one regular boundary loop: uv point groups of
// the segments near the ray, the count per group with the exact test near a
// boundary curve and the correction of the count in the gray zone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

constexpr int kStackSpans = 50;

// Scratch of one segment: arrays on the stack up to 50 spans, else work
// areas; released by Release.
struct SpanScratch {
  int xsgm_s[kStackSpans];
  double* wuv_s[kStackSpans];
  int wnum_s[kStackSpans];
  int* xsgm = nullptr;
  double** wuv = nullptr;
  int* wnum = nullptr;
  int* grp = nullptr;
  bool heap = false;
};

int Prepare(bool snap, int nsgm, SpanScratch* s) {
  s->grp = static_cast<int*>(WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(nsgm), sizeof(int))));
  if (s->grp == nullptr) return BdgFail(snap, "WmAllcWk error for wk_uv_grp_p", -10);
  if (nsgm <= kStackSpans) {
    s->xsgm = s->xsgm_s;
    s->wuv = s->wuv_s;
    s->wnum = s->wnum_s;
  } else {
    s->heap = true;
    s->xsgm = static_cast<int*>(WmAllcWk(WmSizAry(nsgm, sizeof(int))));
    if (s->xsgm == nullptr) return BdgFail(snap, "WmAllcWk error for wk_xsgm_p", -10);
    s->wuv = static_cast<double**>(
        WmAllcWk(WmSizAry(nsgm, sizeof(double*))));
    if (s->wuv == nullptr) return BdgFail(snap, "WmAllcWk error for wk_uv_p", -10);
    s->wnum = static_cast<int*>(WmAllcWk(WmSizAry(nsgm, sizeof(int))));
    if (s->wnum == nullptr) return BdgFail(snap, "WmAllcWk error for wk_uv_num_p", -10);
  }
  for (int i = 0; i < nsgm; ++i) {
    s->wuv[i] = nullptr;
    s->wnum[i] = 0;
  }
  return 0;
}

void Release(SpanScratch* s) {
  if (s->grp != nullptr) WmFreeWk(s->grp);
  if (s->heap) {
    if (s->xsgm != nullptr) WmFreeWk(s->xsgm);
    if (s->wuv != nullptr) WmFreeWk(s->wuv);
    if (s->wnum != nullptr) WmFreeWk(s->wnum);
  }
  s->grp = nullptr;
}

// Tolerance in uv of a uv curve: sqrt(utol vtol) at its middle, at least
// tol[0].
double UvTol(const YSrf* srf, const YCrv* c2, const double* tol) {
  if (srf->bsrf_p->styp == YBPLANE) return tol[0];
  double par[2];
  int ps = 0;
  if (yvtp01(c2, par, &ps) != 0 || ps != 0) return tol[0];
  double uv[3];
  if (yvcv00(c2->bcrv_p, (par[0] + par[1]) / 2.0, 0, uv) != 0) return tol[0];
  double ut, vt;
  if (ybsf00(srf->bsrf_p, uv, tol, &ut, &vt) != 0) return tol[0];
  return std::max(std::sqrt(ut * vt), tol[0]);
}

// uv moved by whole periods, in each direction where the surface is
// periodic, to within half a period of ref.
void NearPeriod(const YBsrf* bsrf, const double* ref, double* uv) {
  double period[2] = {0.0, 0.0};
  int st_prd[2] = {1, 1};
  if (yibs02(bsrf, period, st_prd) != 0) return;
  zqUvNearPeriod(st_prd, period, ref, uv);
}

// Points of one segment into its entry. 0; negative.
int SampleSegment(bool snap, YSrf* srf, YSgm* sg, int* st_prd, double* period, int num_sing,
                  double* sing_pnt, int poleu, int polev, const double* box,
                  const double* uvbox, const double* tol, YKioBndWk* e) {
  const bool use_uv = srf->uv_effect == YEFFECT && srf->uv_form == YUVCRV &&
                      sg->prm_crv_p != nullptr;
  YCrv* crv = use_uv ? sg->prm_crv_p : sg->crv_p;
  const YCrv* c3 = sg->crv_p;
  if (c3->box_effect == YEFFECT && zqBoxOverlap(c3->box, box, 0, 0, 0) == 0) return 0;
  if (snap) BdgSnpVal("** SEGMENT box stat **", "%d", 1);
  const double uvtol = use_uv ? UvTol(srf, crv, tol) : tol[0];
  if (snap && use_uv) BdgSnpVal("** uvtol **", "%E", uvtol);
  int m = 0, ncp = 0, nsgm = 0;
  double* brk = nullptr;
  double* cp = nullptr;
  double lbrk[2], lcp[6];
  YCrv* rev = nullptr;
  YCrv* work = crv;
  if (crv->ltyp == YLSEG) {
    const YaPrmRange* r = crv->prm_range_p;
    m = 1;
    ncp = 2;
    nsgm = 1;
    // The breaks follow the line's own direction, like its two control
    // points, so that samples between them run from its start to its end.
    lbrk[0] = r->ts;
    lbrk[1] = r->te;
    double p[3];
    for (int k = 0; k < 2; ++k) {
      std::memset(p, 0, sizeof p);
      if (yvcv00(crv->bcrv_p, k == 0 ? r->ts : r->te, 0, p) != 0) {
        return BdgFail(snap, "yvcv00 error", -9);
      }
      lcp[3 * k] = p[0];
      lcp[3 * k + 1] = p[1];
      lcp[3 * k + 2] = use_uv ? 0.0 : p[2];
    }
    brk = lbrk;
    cp = lcp;
  } else {
    if (yicv01(crv) == 1) {
      const int st = yrcv00(crv, 1, &rev);
      if (st != 0 || rev == nullptr) return BdgFail(snap, "yrcv00 error", st < 0 ? st : -9);
      if (yicv01(rev) == 1) yrcv05(rev);
      work = rev;
    }
    const int st = yksg00(work, 0, 0.0, 0.0, 0, 0, &m, &ncp, &nsgm, &brk, &cp);
    if (st != 0 && st != 2) {
      if (rev != nullptr) WmFreeCvC(rev);
      if (brk != nullptr) WmFreeWk(brk);
      if (cp != nullptr) WmFreeWk(cp);
      return BdgFail(snap, "yksg00 error", -9);
    }
    if (use_uv) {
      for (int k = 0; k < ncp; ++k) cp[3 * k + 2] = 0.0;
    }
  }
  auto cleanup = [&]() {
    if (rev != nullptr) WmFreeCvC(rev);
    if (brk != lbrk) {
      if (brk != nullptr) WmFreeWk(brk);
      if (cp != nullptr) WmFreeWk(cp);
    }
  };
  SpanScratch sc;
  int st = Prepare(snap, nsgm, &sc);
  if (st != 0) {
    Release(&sc);
    cleanup();
    return st;
  }
  int num_x = 0;
  if (nsgm == 1) {
    sc.xsgm[0] = 1;
    num_x = 1;
  } else {
    st = use_uv ? yspr11E3(srf, m, ncp, nsgm, brk, cp, uvbox, uvtol, &num_x, sc.xsgm)
                : yspr11E1(srf, m, ncp, nsgm, brk, cp, box, tol, &num_x, sc.xsgm);
    if (st < 0) {
      Release(&sc);
      cleanup();
      return BdgFail(snap, "yspr11E1 error", st);
    }
  }
  if (num_x > 0) {
    const bool circle = work->bcrv_p->ctyp == YBCIRCLE;
    const double stol = circle ? uvtol / 2.0 : uvtol;
    int uv_num = 0, grp_num = 0;
    double* uv_ary = nullptr;
    st = use_uv ? yspr11E4(srf, st_prd, period, num_sing, sing_pnt, poleu, polev, work, m, ncp,
                           nsgm, brk, cp, num_x, sc.xsgm, stol, tol, &uv_num, &uv_ary, &grp_num,
                           sc.grp, sc.wuv, sc.wnum)
                : yspr11E2(srf, st_prd, period, num_sing, sing_pnt, poleu, polev, work, m, ncp,
                           nsgm, brk, cp, num_x, sc.xsgm, stol, tol, &uv_num, &uv_ary, &grp_num,
                           sc.grp, sc.wuv, sc.wnum);
    if (st < 0) {
      if (uv_ary != nullptr) WmFreeWk(uv_ary);
      Release(&sc);
      cleanup();
      return BdgFail(snap, "yspr11E2 error", st);
    }
    if (uv_num > 0 && uv_ary != nullptr) {
      e->uv_num = uv_num;
      e->uv_ary = uv_ary;
      e->uv_grp_num = grp_num;
      e->uv_grp = sc.grp;
      sc.grp = nullptr;
      e->start_f = sc.xsgm[0] == 1 ? 1 : 0;
      e->end_f = sc.xsgm[num_x - 1] == nsgm ? 1 : 0;
    } else if (uv_ary != nullptr) {
      WmFreeWk(uv_ary);
    }
  }
  Release(&sc);
  cleanup();
  return 0;
}

}  // namespace

int ykioE24(YSrf* srf, YCbnd* cbnd_p, int* st_prd, double* period, int num_sing,
            double* sing_pnt, int poleu, int polev, const double* box, const double* uvbox,
            const double* tol, YKioBndWk* wk_bnd_p) {
  BDG_TRACE(BDG_ID_ykioE24, "ykioE24");
  const bool snap = bdg_trc.snapping();
  if (cbnd_p->bnd_form != YREG) return BdgFail(-1);
  YSgm* sg = cbnd_p->sgm_p;
  for (int i = 0; i < cbnd_p->n_sgm && sg != nullptr; ++i, sg = sg->next_p) {
    if (sg->seg_type == YPNTSEG) continue;
    if (sg->crv_p == nullptr) return BdgFail(-2);
    const int st = SampleSegment(snap, srf, sg, st_prd, period, num_sing, sing_pnt, poleu, polev,
                                 box, uvbox, tol, &wk_bnd_p[i]);
    if (st < 0) return st;
  }
  return 0;
}

int ykioE25(YSrf* srf, const double* point, const double* uv, YCbnd* cbnd_p, int cbnd_no,
            YKioBndWk* wk_bnd_p, int dir_prm, const double* uv_org, double ts, double te,
            int bndinf_flag, double tol_rough, const double* tol, int* xnum,
            YPcbData** pcb_data_p) {
  BDG_TRACE(BDG_ID_ykioE25, "ykioE25");
  const bool snap = bdg_trc.snapping();
  *xnum = 0;
  const int nseg = cbnd_p->n_sgm;
  YSgm* sg = cbnd_p->sgm_p;
  for (int i = 1; i <= nseg && sg != nullptr; ++i, sg = sg->next_p) {
    const YKioBndWk& e = wk_bnd_p[i - 1];
    const YKioBndWk& nx = wk_bnd_p[i % nseg];
    for (int g = 0; g < e.uv_grp_num; ++g) {
      const double* pts = e.uv_ary + e.uv_grp[2 * g];
      int np = e.uv_grp[2 * g + 1];
      double* merged = nullptr;
      if (nseg > 1 && g == e.uv_grp_num - 1 && e.end_f == 1 && nx.start_f == 1 &&
          nx.uv_num > 0) {
        merged = static_cast<double*>(
            WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(np + 1), sizeof(double))));
        if (merged == nullptr) return BdgFail(snap, "WmAllcWk error for uva11_p", -10);
        std::memcpy(merged, pts, sizeof(double) * 2 * static_cast<size_t>(np));
        merged[2 * np] = nx.uv_ary[0];
        merged[2 * np + 1] = nx.uv_ary[1];
        // The next segment may have been drawn at the other end of a
        // periodic area: its first point is joined on this side of the seam.
        NearPeriod(srf->bsrf_p, merged + 2 * (np - 1), merged + 2 * np);
        ++np;
        pts = merged;
        if (snap) BdgSnpVal("** ｕｖ点列マージ(マージ後点数) **", "%d", np);
      }
      auto fail = [&](const char* msg, int st) {
        if (merged != nullptr) WmFreeWk(merged);
        return BdgFail(snap, msg, st);
      };
      double hp[2], hsgt = 0.0, hd = 0.0;
      if (znplE0(2, uv, np, pts, hp, &hsgt, &hd) != 0) return fail("znplE0 error", -9);
      double sp[3], nrm[3];
      if (yvsf00(srf->bsrf_p, hp, 0, sp, nrm) < 0) return fail("yvsf00 error", -9);
      const double dist = std::sqrt(zqDist2(3, sp, point));
      if (snap) BdgSnpVal("** 折れ線との最近距離 **", "%E", dist);
      bool gray = false;
      double H[3] = {0, 0, 0};
      if (dist < tol_rough && sg->seg_type == YCRVSEG) {
        const YCrv* c = sg->crv_p;
        double ht = 0.0, hdist = 0.0, prmo = 0.0;
        int hs = 0;
        if (ynpc10(3, point, c->bcrv_p, tol, H, &ht, &hdist, &hs) < 0) {
          return fail("ynpc10 error", -9);
        }
        const int in = yicv04(c, ht, &prmo);
        if (in < 0) return fail("yicv04 error", -9);
        bool on = false;
        double t = prmo;
        if (in != 0) {
          if (yvcp00(3, c, point, tol, &t) == 0) {
            on = true;
            yvcv00(c->bcrv_p, t, 0, H);
          }
        } else if (hdist <= tol[0]) {
          on = true;
        } else if (hdist <= 6.0 * tol[0]) {
          gray = true;
          if (snap) BdgSnpLin("** gray_zone **");
        }
        if (on) {
          if (snap) BdgSnpLin("** 境界線上点処理 **");
          if (bndinf_flag == 1) {
            int tp = 0;
            yktp00(c, H, tol, &tp);
            const int ends = tp == 1 ? YSON : tp == 2 ? YEON : YOFF;
            double t_uv = 0.0;
            if (srf->uv_effect == YEFFECT && sg->prm_crv_p != nullptr) {
              yvcp00(2, sg->prm_crv_p, uv, tol, &t_uv);
            }
            if (ykioF1(srf->uv_effect, H, uv, cbnd_no, i, ends, t, t_uv, pcb_data_p) != 0) {
              return fail(nullptr, -10);
            }
          }
          if (merged != nullptr) WmFreeWk(merged);
          return 1;
        }
      }
      int x = 0;
      if (zxlnE1(uv_org, dir_prm, ts, te, np, pts, &x) != 0) {
        return fail("zxlnE1 error for segemnt", -9);
      }
      if (gray && ykioF25(srf, uv, H, uv_org, dir_prm, ts, te, np, pts, hsgt, tol, &x) < 0) {
        return fail(nullptr, -9);
      }
      if (snap) BdgSnpVal("** xnum for segment **", "%d", x);
      *xnum += x;
      if (merged != nullptr) WmFreeWk(merged);
    }
  }
  return 0;
}

int ykioF25(YSrf* srf, const double* uv, const double* hpnt, const double* uv_org, int dir_prm,
            double ts, double te, int num_uva, const double* uva, double hsgt, const double* tol,
            int* xnum) {
  BDG_TRACE(BDG_ID_ykioF25, "ykioF25");
  const bool snap = bdg_trc.snapping();
  const int k = static_cast<int>(hsgt);
  const double f = hsgt - k;
  if (k < 0 || k >= num_uva - 1 || f < 1.0e-6 || f > 0.999999) return 1;
  int x1 = 0;
  if (zxlnE1(uv_org, dir_prm, ts, te, 2, uva + 2 * k, &x1) != 0) {
    return BdgFail(snap, "zxlnE1 error status", -9);
  }
  double hp[3], huv[3] = {0, 0, 0}, hd = 0.0;
  int hs = 0;
  const int st = ynps11(hpnt, srf->bsrf_p, uv, tol, hp, huv, &hd, &hs);
  if (st < 0) return BdgFail(snap, "ynps11 error status", -9);
  if (st > 0 || hs != 0) {
    if (snap) BdgSnpLin("ynps11 status -> 補正しない");
    return 1;
  }
  // The surface point's uv on the polyline's side of a seam.
  NearPeriod(srf->bsrf_p, uva + 2 * k, huv);
  const double three[6] = {uva[2 * k], uva[2 * k + 1], huv[0], huv[1], uva[2 * k + 2],
                           uva[2 * k + 3]};
  int x2 = 0;
  if (zxlnE1(uv_org, dir_prm, ts, te, 3, three, &x2) != 0) {
    return BdgFail(snap, "zxlnE1 error status", -9);
  }
  if (x1 == 0 && x2 == 1) {
    if (snap) BdgSnpLin("交点数を１増やす");
    ++*xnum;
    return 0;
  }
  if (x1 == 1 && x2 == 0 && *xnum > 0) {
    if (snap) BdgSnpLin("交点数を１減らす");
    --*xnum;
    return 0;
  }
  return 1;
}
