// The parameter area of a trimmed surface: the uv rectangle that holds its
// face, from the boxes of its boundary loops, limited by the base surface's
// range and periods. Planes box the loops' 3D curves in the plane's frame;
// other kinds read the loop boxes of the boundary-box structure.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/parea_internal.h"
#include "kernel/construct/ysurface.h"
#include "kernel/spline/yspline.h"
#include "kernel/trim/ytrim.h"

using parea::ClampUv;
using parea::EmptyUv;
using parea::kAreaTol;
using parea::StoreUv;
using parea::UnionUv;

int ykuvM0(const YCrv* crv, const double* pnt, const double* base_x, const double* base_y,
           double told, double* segbox) {
  BDG_TRACE(66505, "ykuvM0");
  const bool snap = BdgCallerSnaps();
  auto fail = [&](const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    BdgErrSts(-30);
    return -30;
  };
  EmptyUv(segbox);
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->prm_range_p == nullptr)
    return fail("crv error");
  const YBcrv* b = crv->bcrv_p;
  const int dim = b->dim == 2 ? 2 : 3;
  auto map = [&](const double* p, double* uv) {
    uv[0] = uv[1] = 0.0;
    for (int k = 0; k < dim; ++k) {
      uv[0] += (p[k] - pnt[k]) * base_x[k];
      uv[1] += (p[k] - pnt[k]) * base_y[k];
    }
  };
  const double ts = crv->prm_range_p->ts, te = crv->prm_range_p->te;
  if (crv->ltyp == YLSEG) {
    const auto* a = static_cast<const YLinAtr*>(b->attribute_u);
    if (a == nullptr) return fail("line attribute error");
    double p0[3], p1[3], uv0[2], uv1[2];
    for (int k = 0; k < 3; ++k) {
      p0[k] = a->pnt[k] + ts * a->drc_vec[k];
      p1[k] = a->pnt[k] + te * a->drc_vec[k];
    }
    if (snap) Bdgsnp("tmp_pnt", "E", p1, 3, 3);
    map(p0, uv0);
    map(p1, uv1);
    segbox[0] = std::min(uv0[0], uv1[0]);
    segbox[2] = std::max(uv0[0], uv1[0]);
    segbox[1] = std::min(uv0[1], uv1[1]);
    segbox[3] = std::max(uv0[1], uv1[1]);
  } else if (b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) {
    const double *c, *bx, *by;
    double ra, rb;
    if (b->ctyp == YBCIRCLE) {
      const auto* a = static_cast<const YCirAtr*>(b->attribute_u);
      if (a == nullptr) return fail("circle attribute error");
      c = a->center, bx = a->base_x, by = a->base_y, ra = rb = a->radius;
    } else {
      const auto* a = static_cast<const YElpAtr*>(b->attribute_u);
      if (a == nullptr) return fail("ellipse attribute error");
      c = a->center, bx = a->base_x, by = a->base_y, ra = a->lradius, rb = a->sradius;
    }
    const int arc = (crv->ltyp == YCIRCLE || crv->ltyp == YELLIPSE) ? 0 : 1;
    double lo = 0.0, hi = 0.0;
    if (zkclM0(dim, ra, rb, c, bx, by, ts, te, pnt, base_x, arc, 1, told, &lo, &hi) < 0)
      return fail("zkclM0 error");
    segbox[0] = std::min(lo, hi);
    segbox[2] = std::max(lo, hi);
    if (zkclM0(dim, ra, rb, c, bx, by, ts, te, pnt, base_y, arc, 1, told, &lo, &hi) < 0)
      return fail("zkclM0 error");
    segbox[1] = std::min(lo, hi);
    segbox[3] = std::max(lo, hi);
  } else {
    double si = 0.0, ei = 0.0;
    if (yicv03(crv, &si, &ei) != 0) return fail("yicv03 error");
    int m = 0, ncp = 0, nsgm = 0;
    double* brk = nullptr;
    double* cp = nullptr;
    const int st = yksgA0(b, 0, ts, te, 0, 0, 1.0e-15, &m, &ncp, &nsgm, &brk, &cp);
    if (st < 0) {
      if (brk != nullptr) WmFreeWk(brk);
      if (cp != nullptr) WmFreeWk(cp);
      return fail("yksgA0 error");
    }
    for (int i = 0; i < ncp; ++i) {
      double uv[2];
      map(cp + 3 * i, uv);
      const double add[4] = {uv[0], uv[1], uv[0], uv[1]};
      UnionUv(segbox, add);
    }
    const int f1 = brk != nullptr ? WmFreeWk(brk) : 0;
    const int f2 = cp != nullptr ? WmFreeWk(cp) : 0;
    if (f1 != 0 || f2 != 0) return fail("WmFreeWk error");
  }
  if (snap) {
    BdgSnpVal("status", "%d", 0);
    Bdgsnp("segbox", "E", segbox, 4, 4);
  }
  return 0;
}

int ygpaM01(int uv_effect, int uv_form, const double* pnt, const double* base_x,
            const double* base_y, const YCbnd* cbnd, const double* tol, double* maxcbbox) {
  BDG_TRACE(66502, "ygpaM01");
  const bool snap = BdgCallerSnaps();
  (void)uv_form;
  EmptyUv(maxcbbox);
  int status = 0;
  auto finish = [&](int st) {
    if (snap) {
      BdgSnpLin("********** ygpaM01_end **********");
      Bdgsnp("ygpaM01:maxcbbox =", "E", maxcbbox, 4, 4);
      Bdgsnp("ygpaM01:plane.base_x", "E", base_x, 3, 3);
      Bdgsnp("ygpaM01:plane.base_y", "E", base_y, 3, 3);
      BdgSnpVal("ygpaM01:status =", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  if (cbnd == nullptr) return finish(-30);
  const YSgm* g = cbnd->sgm_p;
  const int n = cbnd->bnd_form == YSING ? 1 : cbnd->n_sgm;
  for (int k = 0; k < n && g != nullptr; ++k, g = g->next_p) {
    double segbox[4];
    if (g->seg_type != YCRVSEG) {
      if (uv_effect != YEFFECT) status = 1;
      continue;
    }
    if (uv_effect != YEFFECT) {
      if (ykuvM0(g->crv_p, pnt, base_x, base_y, tol[0], segbox) < 0) {
        if (snap) BdgSnpLin("ygpaM01:ykuvM0_error");
        return finish(-30);
      }
    } else {
      const double zero[2] = {0.0, 0.0};
      double box[6];
      if (g->prm_crv_p == nullptr || ykcb00(g->prm_crv_p, zero, box) != 0) {
        if (snap) BdgSnpLin("ygpaM01:ykcb00_error");
        return finish(-30);
      }
      segbox[0] = box[0];
      segbox[1] = box[1];
      segbox[2] = box[3];
      segbox[3] = box[4];
    }
    UnionUv(maxcbbox, segbox);
  }
  return finish(status);
}

int ygpaM0(YSrf* srf, int first_only, const double* tol) {
  BDG_TRACE(66500, "ygpaM0");
  const bool snap = BdgCallerSnaps();
  if (snap) WmSnpSrf(bdg_trc.id(), "ygpaM0:srf_p", srf, 0);
  auto finish = [&](int st) {
    if (st < 0) {
      if (srf->parea_p != nullptr) WmFreePa(srf->parea_p);
      srf->parea_p = nullptr;
    }
    if (snap) {
      BdgSnpLin("********** ygpaM0_end **********");
      WmSnpSrf(bdg_trc.id(), "ygpaM0:srf_p", srf, 0);
      BdgSnpVal("ygpaM0:status=", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  double tu[2], tv[2];
  int st_u = 0, st_v = 0;
  if (yibs05(srf->bsrf_p, tu, tv, &st_u, &st_v) < 0) {
    if (snap) BdgSnpLin("ygpaM0->yibs05 error");
    return finish(-9);
  }
  const auto* pl = static_cast<const YPlnAtr*>(srf->bsrf_p->attribute_u);
  if (pl == nullptr) return finish(-9);
  double box[4];
  EmptyUv(box);
  const YCbnd* l = srf->cbnd_p;
  const int nloops = first_only == 1 ? std::min(1, srf->n_bnd) : srf->n_bnd;
  for (int k = 0; k < nloops && l != nullptr; ++k, l = l->next_p) {
    double lb[4];
    if (ygpaM01(srf->uv_effect, srf->uv_form, pl->pnt, pl->base_x, pl->base_y, l, tol, lb) < 0)
      return finish(-9);
    UnionUv(box, lb);
  }
  ClampUv(box, tu, tv, st_u, st_v);
  YParea* pa = srf->parea_p != nullptr ? srf->parea_p : WmAllcPa(srf);
  if (pa == nullptr) return finish(-10);
  srf->parea_p = pa;
  StoreUv(pa, box, snap);
  return finish(0);
}

int ygpaD2(YSrf* srf) {
  BDG_TRACE(60599, "ygpaD2");
  const bool snap = BdgCallerSnaps();
  if (snap) WmSnpSrf(bdg_trc.id(), "ygpaD2:srf_p", srf, 0);
  YGpaHead* head = nullptr;
  auto finish = [&](int st, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (head != nullptr && ygpaLdl(head) < 0) {
      if (snap) BdgSnpLin("ygpaD2->ygpaLdl error");
      st = -10;
    }
    if (st < 0) {
      if (srf->parea_p != nullptr) WmFreePa(srf->parea_p);
      srf->parea_p = nullptr;
    }
    if (snap) {
      BdgSnpLin("********** ygpaD2_end **********");
      WmSnpSrf(bdg_trc.id(), "ygpaD2:srf_p", srf, 0);
      BdgSnpVal("ygpaD2:status=", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  double period[2] = {-1.0, -1.0};
  int st_prd[2] = {1, 1};
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return finish(-9, "ygpaD2->yibs02 error");
  double tu[2], tv[2];
  int st_u = 0, st_v = 0;
  if (yibs05(srf->bsrf_p, tu, tv, &st_u, &st_v) < 0) return finish(-9, "ygpaD2->yibs05 error");
  if (ygpaJ0(srf, 1, 1, 0, kAreaTol, &head) < 0 || head == nullptr)
    return finish(-30, "ygpaD2->ygpaJ0 error");
  if (snap) ygpaLpr(head);
  double box[4] = {head->boxbase[0], head->boxbase[1], head->boxbase[2], head->boxbase[3]};
  const int hole = srf->srf_side != 0 ? 6 : 5;
  const bool per_u = st_prd[0] == 0, per_v = st_prd[1] == 0;
  // Periodic direction d (0 u, 1 v): a span above the period is cut, after
  // the holes are left out when there are several loops.
  auto cut_periodic = [&](int d) {
    const int lo = d, hi = d + 2;
    if (box[hi] - box[lo] <= period[d]) return;
    if (head->cbnd_n >= 2) {
      double mn = 1.0e50, mx = -1.0e50;
      const CBOUNDARY_DATA* c = head->cbd_p;
      for (int k = 0; k < head->cbnd_n && c != nullptr; ++k, c = c->next_p) {
        if (c->loop == hole) continue;
        mn = std::min(mn, c->boxbase[lo]);
        mx = std::max(mx, c->boxbase[hi]);
      }
      box[lo] = mn;
      box[hi] = mx;
    }
    if (box[hi] - box[lo] > period[d]) box[hi] = box[lo] + period[d];
  };
  if (!per_u && !per_v) {
    ClampUv(box, tu, tv, st_u, st_v);
  } else if (per_u && !per_v) {
    double dummy_u[2] = {-1.0e50, 1.0e50};
    ClampUv(box, dummy_u, tv, 3, st_v);
    cut_periodic(0);
  } else if (!per_u && per_v) {
    double dummy_v[2] = {-1.0e50, 1.0e50};
    ClampUv(box, tu, dummy_v, st_u, 3);
    cut_periodic(1);
  } else {
    bool all_holes = head->cbnd_n >= 1;
    const CBOUNDARY_DATA* c = head->cbd_p;
    for (int k = 0; k < head->cbnd_n && c != nullptr; ++k, c = c->next_p)
      if (c->loop != hole) all_holes = false;
    if (all_holes) {
      box[2] = box[0] + period[0];
      box[3] = box[1] + period[1];
    }
    for (int d = 0; d < 2; ++d)
      if (box[d + 2] - box[d] > period[d]) box[d + 2] = box[d] + period[d];
  }
  StoreUv(srf->parea_p, box, snap);
  return finish(0, nullptr);
}

int ygpa00(YSrf* srf) {
  BDG_TRACE(63590, "ygpa00");
  const bool snap = BdgCallerSnaps();
  if (srf == nullptr) {
    if (snap) BdgSnpLin("ygpa00->ARG error");
    BdgErrSts(-9);
    return -9;
  }
  if (snap) WmSnpSrf(bdg_trc.id(), "ygpa00:srf_p", srf, 0);
  auto finish = [&](int st, const char* msg, bool drop) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (st < 0 && drop) {
      if (srf->parea_p != nullptr) WmFreePa(srf->parea_p);
      srf->parea_p = nullptr;
    }
    if (snap) {
      BdgSnpLin("********** ygpa00_end **********");
      WmSnpSrf(bdg_trc.id(), "ygpa00:srf_p", srf, 0);
      BdgSnpVal("ygpa00:status=", "%d", st);
    }
    if (st < 0) BdgErrSts(st);
    return st;
  };
  // A refused surface keeps whatever parameter area it had.
  if (srf->mtype == YINFPLANE) return finish(-1, "ygpa00->srf error", false);
  if (srf->bsrf_p == nullptr || yibs00(srf->bsrf_p) < 0)
    return finish(-9, "ygpa00->input srf error", false);
  if (srf->parea_p != nullptr) return finish(1, nullptr, false);
  srf->pareaf = YNCONS;
  if (srf->mtype == YPLANE) {
    const int st = ygpaM0(srf, 0, kAreaTol);
    return finish(st < 0 ? -9 : 0, nullptr, true);
  }
  if (srf->uv_effect == YNEFFECT || srf->uv_form != YUVCRV) {
    if (yguv00(srf, YUVCRV, 0.01, kAreaTol) < 0)
      return finish(-9, "ygpa00->input srf error", true);
  }
  if (WmAllcPa(srf) == nullptr) return finish(-10, "ygpa00->WmAllcPa error", true);
  return finish(ygpaD2(srf), nullptr, true);
}
