// Bezier-segmented copy of a free curve: a new non-rational curve whose
// every interior break has full multiplicity, optionally with breaks made
// first at two parameters. The control points of the result are Cartesian
// (3 doubles); the weights of a rational source are not kept, so the copy
// of a rational curve has the source's control polygon, not its shape.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Makes a break of full multiplicity at t in *crv unless one is there
// already. 2 when none was made, else the status of ymfc00.
int BreakAt(bool snap, YCrv** crv, double t, const double tol[2], const char* warn_brk,
            const char* warn_mlt) {
  const YCrvExp* e = (*crv)->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const bool periodic = e->form == YPERIODIC;
  for (int i = 0; i <= e->nsgm; ++i) {
    const double dt = std::fabs(t - a->brk_p[i]);
    if (!(dt < 1e-8)) continue;
    if (e->unimlt == e->m || (!periodic && (i == 0 || i == e->nsgm))) {
      if (snap) BdgSnpLin(warn_brk);
      return 2;
    }
    if (e->unimlt == 0 && a->mlt_p[i] >= e->m) {
      if (snap) BdgSnpLin(warn_mlt);
      return 2;
    }
    if (dt >= 1e-10) t = a->brk_p[i];
  }
  return ymfc00(crv, t, tol);
}

}  // namespace

int yzbcM0_00(const YBcrv* bcrv_p, double ts, double te, const double tol[2], YCrv** tcrv_p) {
  BDG_TRACE(65070, "yzbcM0_00");
  const bool snap = bdg_trc.snapping();
  *tcrv_p = nullptr;
  const YCrvExp* e = bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int nsgm = e->nsgm;
  if (e->form == YPERIODIC) {
    const double b0 = a->brk_p[0], b1 = a->brk_p[nsgm];
    const double period = std::fabs(b1 - b0);
    double* const ends[2] = {&ts, &te};
    for (double* t : ends) {
      const int st = zbpr00(b0, b1, *t, period, 1, 1e-10, t);
      if (st < 0 || st == 3) return BdgFail(snap, nullptr, -9);
    }
  }
  const int w = e->rat == YRAT ? 4 : 3;
  YCrv* c = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, e->m, e->ncp, nsgm, e->rat, e->homo,
                       e->form, e->unimlt);
  if (c == nullptr) return BdgFail(snap, nullptr, -10);
  c->ltyp = YFREE;
  c->prm_range_p->range_flag = YALL;
  c->prm_range_p->ts = 0.0;
  c->prm_range_p->te = 0.0;
  c->box_effect = YNEFFECT;
  c->bcrv_p->dim = bcrv_p->dim;
  c->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* ca = c->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(ca->bspl_cp_p, a->bspl_cp_p, sizeof(double) * e->ncp * w);
  std::memcpy(ca->brk_p, a->brk_p, sizeof(double) * (nsgm + 1));
  std::memcpy(ca->knot_p, a->knot_p, sizeof(double) * (e->ncp + e->m + 1));
  if (e->unimlt == 0) std::memcpy(ca->mlt_p, a->mlt_p, sizeof(std::int32_t) * (nsgm + 1));

  int st = BreakAt(snap, &c, ts, tol, "ts = brk[i] warn", "ts = brk[i] & mlt[i] = m warn");
  if (st >= 0) {
    st = BreakAt(snap, &c, te, tol, "te = brk[i] warn", "te = brk[i] & mlt[i] = m warn");
  }
  if (st < 0) {
    WmFreeCvC(c);
    return BdgFail(snap, nullptr, -9);
  }
  *tcrv_p = c;
  return st;
}

int yzbcM0(const YBcrv* bcrv_p, double ts, double te, int whole_flag, const double tol[2],
           YCrv** crv_p) {
  BDG_TRACE(65070, "yzbcM0");
  const bool snap = bdg_trc.snapping();
  *crv_p = nullptr;
  YCrv* tcrv = nullptr;
  int status0 = 0;
  const YCrvExp* e = bcrv_p->crv_exp_p;
  if (whole_flag == 0) {
    status0 = yzbcM0_00(bcrv_p, ts, te, tol, &tcrv);
    if (status0 < 0) return BdgFail(snap, nullptr, -9);
    e = tcrv->bcrv_p->crv_exp_p;
  }
  // Releases the working copy on every way out.
  struct CopyGuard {
    YCrv* c;
    ~CopyGuard() {
      if (c != nullptr) WmFreeCvC(c);
    }
  } guard{tcrv};

  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm;
  const bool rat = e->rat == YRAT;
  const int w = rat ? 4 : 3;
  const long n = static_cast<long>(nsgm) * m + 1;
  WorkSet wk;
  // P holds the source points first and the ncp' Cartesian points last.
  double* P = wk.Take<double>(w * (ncp > n ? ncp : n));
  if (P == nullptr) return BdgFail(snap, nullptr, -10);
  if (rat && e->homo == YNO) {
    zbbs92(1, 4, ncp, a->bspl_cp_p, P);
  } else {
    std::memcpy(P, a->bspl_cp_p, sizeof(double) * ncp * w);
  }
  int ncp2 = ncp;
  const double* pts = P;
  const double* brk2 = a->brk_p;
  const double* knot2 = a->knot_p;
  bool inserted = false;
  if (e->unimlt != m) {
    double* brkn = wk.Take<double>(nsgm + 1);
    double* cpn = wk.Take<double>(w * n);
    double* knotn = wk.Take<double>(m + n + 1);
    double* lp = wk.Take<double>(nsgm + 1);
    std::int32_t* lt = wk.Take<std::int32_t>(nsgm + 1);
    if (brkn == nullptr || cpn == nullptr || knotn == nullptr || lp == nullptr || lt == nullptr) {
      return BdgFail(snap, nullptr, -10);
    }
    std::memcpy(brkn, a->brk_p, sizeof(double) * (nsgm + 1));
    int nprm = 0;
    if (zbbs15(w, m, ncp, nsgm, e->form, e->unimlt, P, a->brk_p, a->knot_p, a->mlt_p,
               static_cast<int>(n), nsgm, m, brkn, nullptr, &ncp2, cpn, knotn, &nprm, lp,
               lt) != 0) {
      return BdgFail(snap, nullptr, -9);
    }
    pts = cpn;
    brk2 = brkn;
    knot2 = knotn;
    inserted = true;
  }
  // Cartesian points of 3 doubles into P (forward, so in place is safe).
  for (int i = 0; i < ncp2; ++i) {
    const double* p = pts + static_cast<long>(i) * w;
    double xyz[3] = {p[0], p[1], p[2]};
    if (rat) {
      if (p[3] < 1e-8) return BdgFail(snap, nullptr, -9);
      for (double& v : xyz) v /= p[3];
    }
    std::memcpy(P + 3L * i, xyz, sizeof xyz);
  }
  YCrv* r = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, m, ncp2, nsgm, YNRAT, YNO, e->form, m);
  if (r == nullptr) return BdgFail(snap, nullptr, -10);
  r->ltyp = YFREE;
  r->prm_range_p->range_flag = YALL;
  r->prm_range_p->ts = 0.0;
  r->prm_range_p->te = 0.0;
  r->box_effect = YNEFFECT;
  r->bcrv_p->dim = bcrv_p->dim;
  r->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* ra = r->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(ra->bspl_cp_p, P, sizeof(double) * 3 * ncp2);
  std::memcpy(ra->brk_p, brk2, sizeof(double) * (nsgm + 1));
  std::memcpy(ra->knot_p, knot2, sizeof(double) * (m + ncp2 + 1));
  *crv_p = r;
  return (whole_flag == 0 && !inserted) ? status0 : 0;
}
