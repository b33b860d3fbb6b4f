// The parameter area of a trimmed surface boxed from the uv form of its
// loops, segment by segment, without the boundary-box structure. Loops
// that run through a pole of a periodic surface have the segments after
// the pole moved back by whole periods so that the loop's box is its true
// extent. Rational or non-Bezier free surfaces are worked on through a
// Bezier-segmented copy.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/parea_internal.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/ysurface.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"

using parea::ClampUv;
using parea::EmptyUv;
using parea::kAreaTol;
using parea::StoreUv;
using parea::UnionUv;

namespace {

const YCbnd* NthLoop(const YSrf* srf, int cbnd_no) {
  if (cbnd_no < 1 || cbnd_no > srf->n_bnd) return nullptr;
  const YCbnd* l = srf->cbnd_p;
  for (int k = 1; k < cbnd_no && l != nullptr; ++k) l = l->next_p;
  return l;
}

// uv box (umin, vmin, umax, vmax) and end uv points of one curve segment.
// prev_end: the uv end of the previous segment when have_prev (used when
// the uv curve is made on the spot). 0 or -30.
int SegmentUv(YSrf* srf, const YSgm* g, const int* st_prd, YPoleInf* pole, const double* tol,
              bool have_prev, const double* prev_end, double* box4, double* sp, double* ep,
              const char* name, bool snap) {
  char msg[64];
  auto fail = [&](const char* what) {
    if (snap) {
      std::snprintf(msg, sizeof msg, "%s:%s_error", name, what);
      BdgSnpLin(msg);
    }
    return -30;
  };
  const double zero[2] = {0.0, 0.0};
  double box[6];
  if (srf->uv_effect != YEFFECT) {
    YCrv* uvc = nullptr;
    int prs = 0;
    const int st = ysuv00D0(g->crv_p, srf, have_prev ? 1 : 0, have_prev ? prev_end[0] : 0.0,
                            have_prev ? prev_end[1] : 0.0, YUVCRV, tol[0], tol, st_prd, pole,
                            &prs, &uvc);
    if (st < 0 || uvc == nullptr) {
      if (uvc != nullptr) WmFreeCvC(uvc);
      return fail("ysuv00D0");
    }
    const bool ok_s = yvtp00(uvc, 0, sp) == 0, ok_e = yvtp00(uvc, 1, ep) == 0;
    const bool ok_b = ykcb00(uvc, zero, box) == 0;
    WmFreeCvC(uvc);
    if (!ok_s || !ok_e) return fail("yvtp00");
    if (!ok_b) return fail("ykcb00");
  } else if (srf->uv_form == YUVCRV) {
    const YCrv* c = g->prm_crv_p;
    if (c == nullptr || ykcb00(c, zero, box) != 0) return fail("ykcb00");
    if (yvtp00(c, 0, sp) != 0 || yvtp00(c, 1, ep) != 0) return fail("yvtp00");
  } else {
    const YCrv* c = g->prm_crv_p;
    if (c == nullptr || c->bcrv_p == nullptr || c->bcrv_p->crv_exp_p == nullptr)
      return fail("zkpb00");
    const YCrvExp* x = c->bcrv_p->crv_exp_p;
    const double* pts = x->bspl_ary_p->bspl_cp_p;
    if (x->ncp < 1 || zkpb00(x->ncp, pts, 0.0, box) != 0) return fail("zkpb00");
    sp[0] = pts[0], sp[1] = pts[1];
    ep[0] = pts[3 * (x->ncp - 1)], ep[1] = pts[3 * (x->ncp - 1) + 1];
  }
  box4[0] = box[0];
  box4[1] = box[1];
  box4[2] = box[3];
  box4[3] = box[4];
  return 0;
}

}  // namespace

int ygpaM11(YSrf* srf, int cbnd_no, const double* tol, double* maxcbbox) {
  BDG_TRACE(66503, "ygpaM11");
  const bool snap = BdgCallerSnaps();
  EmptyUv(maxcbbox);
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygpaM11:srf_p", srf, 0);
    BdgSnpVal("cbnd_no", "%d", cbnd_no);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  auto finish = [&](int st) {
    if (snap) {
      BdgSnpLin("********** ygpaM11_end **********");
      Bdgsnp("ygpaM11:maxcbbox =", "E", maxcbbox, 4, 4);
      BdgSnpVal("ygpaM11:status =", "%d", st);
    }
    if (st != 0) BdgErrSts(st);
    return st;
  };
  const YCbnd* l = NthLoop(srf, cbnd_no);
  if (l == nullptr || l->sgm_p == nullptr) return finish(-30);
  YPoleInf* pole = nullptr;
  if (yibs03(srf->bsrf_p, &pole) < 0) return finish(-30);
  if (l->sgm_p->seg_type == YPNTSEG) return finish(1);
  const int st_prd[2] = {1, 1};
  const YSgm* g = l->sgm_p;
  double prev_end[3] = {0, 0, 0};
  bool have_prev = false;
  for (int k = 0; k < l->n_sgm; ++k, g = g->next_p) {
    if (g->seg_type != YCRVSEG) continue;
    double box[4], sp[3], ep[3];
    if (SegmentUv(srf, g, st_prd, pole, tol, have_prev, prev_end, box, sp, ep, "ygpaM11",
                  snap) != 0)
      return finish(-30);
    prev_end[0] = ep[0], prev_end[1] = ep[1];
    have_prev = true;
    UnionUv(maxcbbox, box);
  }
  // The base surface's own extent pulls the sides inwards.
  const YBsrf* b = srf->bsrf_p;
  if (b->styp == YBTABCYL) {
    const auto* a = static_cast<const YTbcAtr*>(b->attribute_u);
    double si = 0.0, ei = 0.0;
    if (a == nullptr || yicv03(a->crv_p, &si, &ei) != 0) {
      if (snap) BdgSnpLin("ygpaM11:yicv03_error");
      return finish(-30);
    }
    maxcbbox[0] = std::max(maxcbbox[0], si);
    maxcbbox[2] = std::min(maxcbbox[2], ei);
  } else if (b->styp == YBFSRF && b->srf_exp_p != nullptr) {
    const YSrfExp* x = b->srf_exp_p;
    const YSrfBsplAry* a = x->srf_bspl_ary_p;
    maxcbbox[0] = std::max(maxcbbox[0], a->brku_p[0]);
    maxcbbox[2] = std::min(maxcbbox[2], a->brku_p[x->nsgmu]);
    maxcbbox[1] = std::max(maxcbbox[1], a->brkv_p[0]);
    maxcbbox[3] = std::min(maxcbbox[3], a->brkv_p[x->nsgmv]);
  }
  return finish(0);
}

namespace {

// The loop box of ygpaM12 cut: a cone at its apex, and every periodic
// direction to one period.
void CutBox(const YSrf* srf, const YPoleInf* pole, const int* st_prd, const double* period,
            double* maxcbbox) {
  if (srf->mtype == YCONE && pole != nullptr) {
    if (pole->polev == YE || pole->polev == YB)
      maxcbbox[3] = std::min(maxcbbox[3], pole->end_polev_par);
    else if (pole->polev == YS)
      maxcbbox[1] = std::max(maxcbbox[1], pole->str_polev_par);
    else if (pole->poleu == YE || pole->poleu == YB)
      maxcbbox[2] = std::min(maxcbbox[2], pole->end_poleu_par);
    else if (pole->poleu == YS)
      maxcbbox[0] = std::max(maxcbbox[0], pole->str_poleu_par);
  }
  for (int d = 0; d < 2; ++d)
    if (st_prd[d] == 0 && maxcbbox[d + 2] - maxcbbox[d] > period[d])
      maxcbbox[d + 2] = maxcbbox[d] + period[d];
}

// The loop's records (box, start and end uv; 10 doubles each) moved by
// whole periods onto one branch in the base surface's own ranges
// (ysuvLpPrd): the branch of a first segment on the seam, or of one that
// starts at a pole, is only what rounding gave. 0; -9; -10.
int PlaceRecords(const YSrf* srf, const YSgm* first_rec, int nrec, const int* st_prd,
                 const double* period, const YPoleInf* pole, const double* tol, double* wk) {
  if (nrec < 1 || (st_prd[0] != 0 && st_prd[1] != 0)) return 0;
  WorkSet ws;
  double* sp = ws.Take<double>(2 * static_cast<std::int64_t>(nrec));
  double* ep = ws.Take<double>(2 * static_cast<std::int64_t>(nrec));
  double* box = ws.Take<double>(4 * static_cast<std::int64_t>(nrec));
  double* shift = ws.Take<double>(2 * static_cast<std::int64_t>(nrec));
  int* at_pole = ws.Take<int>(nrec);
  if (sp == nullptr || ep == nullptr || box == nullptr || shift == nullptr || at_pole == nullptr)
    return -10;
  const YSgm* g = first_rec;
  for (int k = 0; k < nrec; ++k, g = g->next_p) {
    while (g->seg_type != YCRVSEG) g = g->next_p;
    const double* r = wk + 10 * k;
    sp[2 * k] = r[6], sp[2 * k + 1] = r[7];
    ep[2 * k] = r[8], ep[2 * k + 1] = r[9];
    box[4 * k] = r[0], box[4 * k + 1] = r[1], box[4 * k + 2] = r[3], box[4 * k + 3] = r[4];
    double x[3];
    if (yvtp00(g->crv_p, 0, x) < 0) return -9;
    at_pole[k] = ysuvPolPt(pole, x, tol);
  }
  double range[4];
  if (!yibsBox(srf->bsrf_p, range)) return -9;
  if (ysuvLpPrd(nrec, sp, ep, box, at_pole, st_prd, period, range, shift) != 0) return -9;
  for (int k = 0; k < nrec; ++k) {
    double* r = wk + 10 * k;
    for (int d = 0; d < 2; ++d) {
      r[d] += shift[2 * k + d];
      r[3 + d] += shift[2 * k + d];
      r[6 + d] += shift[2 * k + d];
      r[8 + d] += shift[2 * k + d];
    }
  }
  return 0;
}

}  // namespace

int ygpaM12(YSrf* srf, int cbnd_no, const int* st_prd, const double* period, const double* tol,
            double* maxcbbox) {
  BDG_TRACE(66504, "ygpaM12");
  const bool snap = BdgCallerSnaps();
  EmptyUv(maxcbbox);
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygpaM12:srf_p", srf, 0);
    Bdgsnp("ygpaM12:st_prd", "D", st_prd, 2, 2);
    Bdgsnp("ygpaM12:period", "E", period, 2, 2);
  }
  double* wk = nullptr;
  auto finish = [&](int st, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (wk != nullptr) WmFreeWk(wk);
    if (snap) {
      BdgSnpLin("********** ygpaM12_end **********");
      Bdgsnp("ygpaM12:maxcbbox =", "E", maxcbbox, 4, 4);
      BdgSnpVal("ygpaM12:status =", "%d", st);
    }
    if (st != 0) BdgErrSts(st);
    return st;
  };
  const YCbnd* l = NthLoop(srf, cbnd_no);
  if (l == nullptr || l->sgm_p == nullptr) return finish(-30, nullptr);
  const int n = l->n_sgm > 0 ? l->n_sgm : 1;
  wk = static_cast<double*>(
      WmAllcWk(WmSizAry(10 * static_cast<std::int64_t>(n) + 1, sizeof(double))));
  if (wk == nullptr) return finish(-10, nullptr);
  YPoleInf* pole = nullptr;
  if (yibs03(srf->bsrf_p, &pole) < 0) return finish(-30, nullptr);
  if (l->sgm_p->seg_type == YPNTSEG) return finish(1, nullptr);
  // Per recorded segment: box (6 doubles, as a curve box) and su, sv, eu, ev.
  int nrec = 0;
  const YSgm* g = l->sgm_p;
  double prev_end[3] = {0, 0, 0};
  bool have_prev = false;
  const YSgm* first_rec = nullptr;
  for (int k = 0; k < l->n_sgm; ++k, g = g->next_p) {
    if (g->seg_type != YCRVSEG) continue;
    double box[4], sp[3] = {0, 0, 0}, ep[3] = {0, 0, 0};
    if (SegmentUv(srf, g, st_prd, pole, tol, have_prev, prev_end, box, sp, ep, "ygpaM12",
                  snap) != 0)
      return finish(-30, nullptr);
    prev_end[0] = ep[0], prev_end[1] = ep[1];
    have_prev = true;
    double* r = wk + 10 * nrec;
    r[0] = box[0], r[1] = box[1], r[2] = 0.0, r[3] = box[2], r[4] = box[3], r[5] = 0.0;
    r[6] = sp[0], r[7] = sp[1], r[8] = ep[0], r[9] = ep[1];
    if (nrec == 0) first_rec = g;
    ++nrec;
  }
  double loopbox[4];
  EmptyUv(loopbox);
  for (int k = 0; k < nrec; ++k) {
    const double* r = wk + 10 * k;
    const double b4[4] = {r[0], r[1], r[3], r[4]};
    UnionUv(loopbox, b4);
  }
  // Pole alignment: the first case whose condition holds.
  if (pole != nullptr && nrec > 0) {
    const YeMtyp mt = srf->mtype;
    const bool kind_v = mt == YCONE || mt == YREVOLUTION || mt == YSPHERE || mt == YFSRF;
    int c = -1;  // the periodic coordinate
    double pprm = 0.0;
    const double* pxyz = nullptr;
    bool reach = false;
    if (pole->polev == YE && st_prd[0] == 0 && kind_v) {
      c = 0, pprm = pole->end_polev_par, pxyz = pole->end_polev_xyz;
      reach = pprm - 1e-8 <= loopbox[3];
    } else if (pole->polev == YS && st_prd[0] == 0 && kind_v) {
      c = 0, pprm = pole->str_polev_par, pxyz = pole->str_polev_xyz;
      reach = loopbox[1] <= pprm + 1e-8;
    } else if (pole->poleu == YE && st_prd[1] == 0 && mt == YFSRF) {
      c = 1, pprm = pole->end_poleu_par, pxyz = pole->end_poleu_xyz;
      reach = pprm - 1e-8 <= loopbox[2];
    } else if (pole->poleu == YS && st_prd[1] == 0 && mt == YFSRF) {
      c = 1, pprm = pole->str_poleu_par, pxyz = pole->str_poleu_xyz;
      reach = loopbox[0] <= pprm + 1e-8;
    }
    if (c >= 0 && reach) {
      const int pc = 1 - c;  // the pole coordinate
      // The segment that ends at the pole.
      int kpole = -1;
      g = first_rec;
      for (int k = 0; k < nrec; ++k, g = g->next_p) {
        while (g->seg_type != YCRVSEG) g = g->next_p;
        const double* r = wk + 10 * k;
        if (std::fabs(r[8 + pc] - pprm) > 0.001) continue;
        double dist = 0.0;
        int hst = 0;
        YHead* head = nullptr;
        const int st = ynpc00(3, pxyz, g->crv_p, tol, &dist, &hst, &head);
        if (head != nullptr) WmFreeCn(head);
        if (st < 0) return finish(-30, "ygpaM12:ynpc00_error");
        if (snap) BdgSnpVal("縮退点との3D距離 dist", "%22.16E", dist);
        if (dist < tol[0]) {
          kpole = k;
          break;
        }
      }
      if (kpole < 0) return finish(-9, nullptr);
      const int s = kpole + 1;
      // The first jump in c between a segment's end and the next start.
      int e = -1;
      double jprm = 0.0, tprm = 0.0;
      for (int k = 0; k < nrec; ++k) {
        if (k == kpole) continue;
        const double* r = wk + 10 * k;
        const double* rn = wk + 10 * ((k + 1) % nrec);
        if (std::fabs(r[8 + c] - rn[6 + c]) > 1e-8) {
          jprm = r[8 + c], tprm = rn[6 + c], e = k;
          break;
        }
      }
      if (snap) {
        BdgSnpVal("tprm", "%E", tprm);
        BdgSnpVal("jprm", "%E", jprm);
        BdgSnpVal("pole_prm", "%E", pprm);
        BdgSnpVal("s_seg", "%d", s);
        BdgSnpVal("e_seg", "%d", e);
      }
      if (e >= 0 && s <= e) {
        double tout = 0.0;
        if (zbpr00(tprm - 0.5, tprm + 0.5, jprm, period[c], 0, 1e-8, &tout) != 0)
          return finish(-30, "ygpaM12:zbpr00_error");
        const double shift = -(jprm - tout);
        for (int k = s; k <= e; ++k) {
          double* r = wk + 10 * k;
          r[c] += shift;
          r[3 + c] += shift;
          r[6 + c] += shift;  // start and end with the box: PlaceRecords joins
          r[8 + c] += shift;  // the pieces by them
          if (snap) Bdgsnp("segbox_p", "E", r, 6, 6);
        }
      }
    }
  }
  if (const int st = PlaceRecords(srf, first_rec, nrec, st_prd, period, pole, tol, wk); st != 0)
    return finish(st, "ygpaM12:PlaceRecords_error");
  for (int k = 0; k < nrec; ++k) {
    const double* r = wk + 10 * k;
    const double b4[4] = {r[0], r[1], r[3], r[4]};
    UnionUv(maxcbbox, b4);
  }
  CutBox(srf, pole, st_prd, period, maxcbbox);
  return finish(0, nullptr);
}

int ygpaM1(YSrf* srf, int first_only, const double* tol) {
  BDG_TRACE(66501, "ygpaM1");
  const bool snap = BdgCallerSnaps();
  if (snap) WmSnpSrf(bdg_trc.id(), "ygpaM1:srf_p", srf, 0);
  auto finish = [&](int st, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (st < 0) {
      if (srf->parea_p != nullptr) WmFreePa(srf->parea_p);
      srf->parea_p = nullptr;
    }
    if (snap) {
      BdgSnpLin("********** ygpaM1_end **********");
      WmSnpSrf(bdg_trc.id(), "ygpaM1:srf_p", srf, 0);
      BdgSnpVal("ygpaM1:status=", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  double tu[2], tv[2];
  int st_u = 0, st_v = 0;
  if (yibs05(srf->bsrf_p, tu, tv, &st_u, &st_v) < 0) return finish(-9, "ygpaM1->yibs05 error");
  double period[2] = {-1.0, -1.0};
  int st_prd[2] = {1, 1};
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return finish(-9, "ygpaM1->yibs02 error");
  double box[4];
  EmptyUv(box);
  const int nloops = first_only == 1 ? std::min(1, srf->n_bnd) : srf->n_bnd;
  for (int k = 1; k <= nloops; ++k) {
    double lb[4];
    if (st_prd[0] == 1 && st_prd[1] == 1) {
      if (ygpaM11(srf, k, tol, lb) < 0) return finish(-9, "ygpaM1->ygpaM11 error");
    } else {
      if (ygpaM12(srf, k, st_prd, period, tol, lb) < 0) return finish(-9, "ygpaM1->ygpaM12 error");
    }
    UnionUv(box, lb);
  }
  ClampUv(box, tu, tv, st_u, st_v);
  YParea* pa = srf->parea_p != nullptr ? srf->parea_p : WmAllcPa(srf);
  if (pa == nullptr) return finish(-10, nullptr);
  StoreUv(pa, box, snap);
  return finish(0, nullptr);
}

int ygpa01(YSrf* srf, int first_only) {
  BDG_TRACE(66499, "ygpa01");
  const bool snap = BdgCallerSnaps();
  auto refuse = [&](int st, const char* msg) {
    if (snap) BdgSnpLin(msg);
    BdgErrSts(st);
    return st;
  };
  // Refused surfaces are left as they were.
  if (srf == nullptr) return refuse(-9, "ygpa01->ARG error");
  if (srf->mtype == YINFPLANE) return refuse(-1, "ygpa01->srf error");
  if (srf->bsrf_p == nullptr || yibs00(srf->bsrf_p) < 0)
    return refuse(-9, "ygpa01->input srf error");
  if (snap) WmSnpSrf(bdg_trc.id(), "ygpa01:srf_p", srf, 0);
  if (srf->parea_p != nullptr) return 1;
  const YSrfExp* x = srf->bsrf_p->srf_exp_p;
  const bool nurbs_f = srf->mtype == YFSRF && x != nullptr &&
                       (x->ratu == YRAT || x->ratv == YRAT || x->unimltu != x->mu ||
                        x->unimltv != x->mv);
  if (snap) BdgSnpVal("ygpa01:nurbs_f", "%d", nurbs_f ? 1 : 0);
  YSrf* copy = nullptr;
  auto finish = [&](int st, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (copy != nullptr) WmFreeSfC(copy);
    if (st < 0 && srf->parea_p != nullptr) {
      WmFreePa(srf->parea_p);
      srf->parea_p = nullptr;
    }
    if (snap) {
      BdgSnpLin("********** ygpa01_end **********");
      BdgSnpVal("ygpa01:status=", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  YSrf* work = srf;
  if (nurbs_f) {
    if (WmAllcPa(srf) == nullptr) return finish(-10, "ygpa01->WmAllcPa error");
    if (yzsb01(srf, &copy) < 0 || copy == nullptr) return finish(-9, "ygpa01->yzbs01 error");
    if (copy->parea_p != nullptr) WmFreePa(copy->parea_p);
    copy->parea_p = nullptr;
    work = copy;
  }
  work->pareaf = YNCONS;
  const int st = work->mtype == YPLANE ? ygpaM0(work, first_only, kAreaTol)
                                        : ygpaM1(work, first_only, kAreaTol);
  if (st < 0) return finish(-9, nullptr);
  if (copy != nullptr) {
    *srf->parea_p = *copy->parea_p;
    srf->pareaf = YNCONS;
  }
  return finish(0, nullptr);
}
