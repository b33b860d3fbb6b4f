// Splitting a free curve at a parameter: a break of full multiplicity is
// made there without changing the shape, by de Casteljau subdivision of one
// segment for a non-rational Bezier-segmented curve and by knot insertion
// for every other free curve. The new curve replaces the caller's.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// The short-part test: 1 when a chord from brk_new[s] to brk_new[s + 1] or
// from there to brk_new[s + 2] is not longer than tol; -30 on a failed
// evaluation.
int ShortPart(bool snap, const YCrv* crv, const double* brk_new, int s, double tol, int* status) {
  static const char* const kMsg[3] = {" yvcv00 val1 error ", " yvcv00 val2 error ",
                                      " yvcv00 val3 error "};
  double p[3][3];
  for (int k = 0; k < 3; ++k) {
    if (yvcv00(crv->bcrv_p, brk_new[s + k], 0, p[k]) != 0) {
      if (snap) BdgSnpLin(kMsg[k]);
      return -30;
    }
  }
  const int dim = crv->bcrv_p->dim;
  double d1 = 0.0, d2 = 0.0;
  znpp00(dim, p[0], p[1], &d1);
  znpp00(dim, p[1], p[2], &d2);
  *status = (d1 <= tol || d2 <= tol) ? 1 : 0;
  return 0;
}

// Range, kind and base-curve fields of a new free curve from the old one.
void CopyHead(YCrv* to, const YCrv* from) {
  to->ltyp = from->ltyp;
  *to->prm_range_p = *from->prm_range_p;
  to->bcrv_p->dim = from->bcrv_p->dim;
  to->bcrv_p->prm_form = from->bcrv_p->prm_form;
  to->box_effect = YNEFFECT;
}

}  // namespace

int zdfca0(int dim, double u, int m, const double* cp, double* appntl, double* appntr) {
  BDG_TRACE(61808, "zdfca0");
  // The triangle is worked in appntr itself: level k leaves its last point
  // at appntr[m - k], which no later level touches. No fixed buffer, so
  // every degree is served.
  if (appntr != cp) std::memmove(appntr, cp, sizeof(double) * 3 * (m + 1));
  if (dim == 2) {
    for (int j = 0; j <= m; ++j) appntr[3 * j + 2] = 0.0;
  }
  std::memcpy(appntl, appntr, sizeof(double) * 3);
  for (int k = 1; k <= m; ++k) {
    for (int j = 0; j <= m - k; ++j) {
      for (int c = 0; c < 3; ++c) {
        appntr[3 * j + c] = (1.0 - u) * appntr[3 * j + c] + u * appntr[3 * (j + 1) + c];
      }
    }
    std::memcpy(appntl + 3 * k, appntr, sizeof(double) * 3);
  }
  return 0;
}

int ymfc00_00(int dim, double u, int m, const double* cp_i, double* cp_o, double* appntl,
              double* appntr) {
  BDG_TRACE(61507, "ymfc00_00");
  zdfca0(dim, u, m, cp_i, appntl, appntr);
  std::memcpy(cp_o, appntl, sizeof(double) * 3 * (m + 1));
  std::memcpy(cp_o + 3 * m, appntr, sizeof(double) * 3 * (m + 1));
  return 0;
}

int ymfc00_ymfcNur0(YCrv** crv_p, double prm, const double tol[2]) {
  BDG_TRACE(61507, "ymfc00_ymfcNur0");
  const bool snap = bdg_trc.snapping();
  const YCrv* crv = *crv_p;
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, ncp = e->ncp, nsgm = e->nsgm, unimlt = e->unimlt;
  const bool rat = e->rat == YRAT;
  const bool periodic = e->form == YPERIODIC;
  const int w = rat ? 4 : 3;
  const double* brk = a->brk_p;
  const std::int32_t* mlt = a->mlt_p;
  WorkSet wk;

  double* cp = wk.Take<double>(static_cast<long>(ncp) * w);
  if (cp == nullptr) return BdgFail(snap, nullptr, -10);
  if (rat && e->homo == YNO) {
    if (zbbs92(1, 4, ncp, a->bspl_cp_p, cp) != 0) return BdgFail(snap, nullptr, -30);
  } else {
    std::memcpy(cp, a->bspl_cp_p, sizeof(double) * ncp * w);
  }
  if (periodic) {
    prm = zqPrdFoldEnds(prm, brk[0], brk[nsgm]);
    if (std::fabs(prm - brk[0]) < 1e-10) prm = brk[0];
    if (std::fabs(prm - brk[nsgm]) < 1e-10) prm = brk[nsgm];
  }
  // The segment that gets a new break, or the break that is raised.
  int s = -1;
  bool raised = false;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(prm - brk[i]) < 1e-10) {
      const bool interior = i > 0 && i < nsgm;
      if (unimlt == m || (!interior && !periodic)) return BdgFail(snap, " prm = brk[i] err ", -4);
      const int mi = unimlt > 0 ? unimlt : mlt[i];
      if (mi >= m) return BdgFail(snap, " prm = brk[i] & mlt[i] = m  err ", -4);
      prm = brk[i];
      s = i;
      raised = true;
      break;
    }
    if (brk[i] > prm) {
      s = i - 1;
      break;
    }
  }
  if (s < 0) return BdgFail(snap, " prm = brk[i] err ", -4);
  const int nsgm_new = raised ? nsgm : nsgm + 1;
  const bool seam = raised && periodic && (s == 0 || s == nsgm);

  // Multiplicity of the result: Bezier-segmented, or per break.
  int unimlt_new = 0;
  if (unimlt == m) {
    unimlt_new = m;
  } else if (unimlt == 0) {
    bool all = true;
    const int lo = periodic ? 0 : 1;
    const int hi = periodic ? nsgm : nsgm - 1;
    for (int i = lo; i <= hi; ++i) {
      if (raised && (i == s || (seam && (i == 0 || i == nsgm)))) continue;
      if (mlt[i] < m) all = false;
    }
    unimlt_new = all ? m : 0;
  } else {
    const bool small = periodic ? (raised ? nsgm <= 2 : nsgm <= 1)
                                : (raised ? nsgm <= 3 : nsgm <= 1);
    unimlt_new = small ? m : 0;
  }

  double* brk_new = wk.Take<double>(nsgm_new + 1);
  std::int32_t* mlt_new = unimlt_new == 0 ? wk.Take<std::int32_t>(nsgm_new + 1) : nullptr;
  if (brk_new == nullptr || (unimlt_new == 0 && mlt_new == nullptr)) {
    return BdgFail(snap, nullptr, -10);
  }
  // Old multiplicity of break i.
  auto old_mlt = [&](int i) {
    if (unimlt == 0) return static_cast<int>(mlt[i]);
    if (!periodic && (i == 0 || i == nsgm)) return m + 1;
    return unimlt;
  };
  for (int j = 0, i = 0; j <= nsgm_new; ++j) {
    if (!raised && j == s + 1) {
      brk_new[j] = prm;
      if (mlt_new != nullptr) mlt_new[j] = m;
      continue;
    }
    brk_new[j] = brk[i];
    if (mlt_new != nullptr) mlt_new[j] = raised && i == s ? m : old_mlt(i);
    ++i;
  }
  if (seam && mlt_new != nullptr) mlt_new[0] = mlt_new[nsgm] = m;

  int ncp_max = 0;
  if (zbbs94(m, nsgm_new, unimlt_new, mlt_new, &ncp_max) != 0) return BdgFail(snap, nullptr, -30);
  double* cp_new = wk.Take<double>(static_cast<long>(ncp_max) * w);
  double* knot_new = wk.Take<double>(static_cast<long>(ncp_max) + m + 1);
  double* lprm = wk.Take<double>(nsgm_new + 1);
  std::int32_t* ltime = wk.Take<std::int32_t>(nsgm_new + 1);
  if (cp_new == nullptr || knot_new == nullptr || lprm == nullptr || ltime == nullptr) {
    return BdgFail(snap, nullptr, -10);
  }
  int ncp_new = 0, nprm = 0;
  if (zbbs15(w, m, ncp, nsgm, e->form, unimlt, cp, brk, a->knot_p, mlt, ncp_max, nsgm_new,
             unimlt_new, brk_new, mlt_new, &ncp_new, cp_new, knot_new, &nprm, lprm,
             ltime) != 0) {
    return BdgFail(snap, nullptr, -30);
  }
  if (rat && e->homo == YNO && zbbs93(4, ncp_new, cp_new, cp_new) != 0) {
    return BdgFail(snap, nullptr, -30);
  }
  YCrv* nc = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, m, ncp_new, nsgm_new, e->rat, e->homo,
                        e->form, unimlt_new);
  if (nc == nullptr) return BdgFail(snap, " WmPAlcFcvC alloc error ", -10);
  nc->ltyp = YFREE;
  nc->crvpriv_p = nullptr;
  nc->box_effect = crv->box_effect;
  if (crv->box_effect == YEFFECT) std::memcpy(nc->box, crv->box, sizeof nc->box);
  *nc->prm_range_p = *crv->prm_range_p;
  nc->bcrv_p->prm_form = YPRMEXP;
  nc->bcrv_p->dim = crv->bcrv_p->dim;
  YBsplAry* na = nc->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(na->bspl_cp_p, cp_new, sizeof(double) * ncp_new * w);
  std::memcpy(na->brk_p, brk_new, sizeof(double) * (nsgm_new + 1));
  std::memcpy(na->knot_p, knot_new, sizeof(double) * (ncp_new + m + 1));
  if (unimlt_new == 0) std::memcpy(na->mlt_p, mlt_new, sizeof(std::int32_t) * (nsgm_new + 1));

  int status = 0;
  if (!raised) {
    const int st = ShortPart(snap, nc, brk_new, s, tol[0], &status);
    if (st < 0) {
      if (WmFreeCvC(nc) != 0) return BdgFail(snap, " WmFreeCvC(crv_new_p) error ", -10);
      return BdgFail(snap, nullptr, st);
    }
  }
  if (WmFreeCvC(*crv_p) != 0) {
    WmFreeCvC(nc);
    return BdgFail(snap, nullptr, -10);
  }
  *crv_p = nc;
  return status;
}

int ymfc00(YCrv** crv_p, double prm, const double tol[2]) {
  BDG_TRACE(61488, "ymfc00");
  const bool snap = bdg_trc.snapping();
  const YCrv* crv = crv_p == nullptr ? nullptr : *crv_p;
  if (crv == nullptr || crv->bcrv_p == nullptr || crv->bcrv_p->ctyp != YBFCRV ||
      crv->bcrv_p->crv_exp_p == nullptr) {
    return BdgFail(snap, " ctype error ", -1);
  }
  if (!(tol[0] > 0.0)) return BdgFail(snap, " tol error ", -2);
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  const int m = e->m, nsgm = e->nsgm;
  const double* brk = a->brk_p;
  const bool periodic = e->form == YPERIODIC;
  if (!periodic && (prm < brk[0] || brk[nsgm] < prm)) {
    return BdgFail(snap, " != periodic, prm<brk[0] or brk[nsgm]<prm error ", -3);
  }
  if (e->unimlt != m || e->rat != YNRAT) {
    const int st = ymfc00_ymfcNur0(crv_p, prm, tol);
    if (st < 0) return BdgFail(snap, " ymfc00_ymfcNur0 error ", st);
    return st;
  }

  // Bezier-segmented and non-rational: subdivide the one segment.
  const int ncp_new = m * (nsgm + 1) + 1;
  YCrv* nc = WmPAlcFcvC(nullptr, 0, YBSPLARY, e->dim, m, ncp_new, nsgm + 1, e->rat, e->homo,
                        e->form, e->unimlt);
  if (nc == nullptr) return BdgFail(snap, " WmPAlcFcvC alloc error ", -10);
  CopyHead(nc, crv);
  // Releases the new curve after a failure.
  auto drop = [&](int status, const char* msg) {
    if (WmFreeCvC(nc) != 0) return BdgFail(snap, " WmFreeCvC(new_crv_p) error ", -10);
    return BdgFail(snap, msg, status);
  };
  if (periodic) prm = zqPrdFoldEnds(prm, brk[0], brk[nsgm]);
  int s = -1;
  for (int i = 0; i <= nsgm; ++i) {
    if (brk[i] == prm) return drop(-4, " prm == brk[i] err ");
    if (brk[i] > prm) {
      s = i - 1;
      break;
    }
  }
  if (s < 0) return drop(-4, " prm == brk[i] err ");
  YBsplAry* na = nc->bcrv_p->crv_exp_p->bspl_ary_p;
  double* bn = na->brk_p;
  for (int i = 0; i <= s; ++i) bn[i] = brk[i];
  bn[s + 1] = prm;
  for (int i = s + 1; i <= nsgm; ++i) bn[i + 1] = brk[i];

  const std::int32_t ar = WmSizAry(3 * static_cast<std::int64_t>(m + 1), sizeof(double));
  double* appntl = static_cast<double*>(WmAllcAr(ar));
  if (appntl == nullptr) return drop(-10, " WmAllcAr appntl_p alloc error ");
  double* appntr = static_cast<double*>(WmAllcAr(ar));
  if (appntr == nullptr) {
    WmFreeAr(appntl);
    return drop(-10, " WmAllcAr appntr_p alloc error ");
  }
  const double* cpo = a->bspl_cp_p;
  double* cpn = na->bspl_cp_p;
  std::memcpy(cpn, cpo, sizeof(double) * 3 * (m * s + 1));
  const double u = (prm - brk[s]) / (brk[s + 1] - brk[s]);
  ymfc00_00(e->dim, u, m, cpo + 3 * m * s, cpn + 3 * m * s, appntl, appntr);
  std::memcpy(cpn + 3 * m * (s + 2), cpo + 3 * m * (s + 1),
              sizeof(double) * 3 * (m * (nsgm - s - 1) + 1));
  int status = 0;
  int st = zcfca0(bn, nsgm + 1, m, e->unimlt, periodic ? 1 : 0, m + ncp_new + 1, na->knot_p);
  if (st != 0) {
    st = -30;
    if (snap) BdgSnpLin(" zcfca0 error ");
  } else {
    st = ShortPart(snap, nc, bn, s, tol[0], &status);
  }
  const int bad_l = WmFreeAr(appntl);
  const int bad_r = WmFreeAr(appntr);
  if (st < 0) return drop(st, nullptr);
  if (bad_l != 0) return drop(-10, " WmFreeAr(appntl_p) error ");
  if (bad_r != 0) return drop(-10, " WmFreeAr(appntr_p) error ");
  if (WmFreeCvC(*crv_p) != 0) return drop(-10, " WmFreeCvC 領域解放 errto ");
  *crv_p = nc;
  return status;
}
