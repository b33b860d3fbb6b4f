// Bounded copy of a non-rational Bezier-segmented free curve: the segments
// that a range covers cut out of the curve into a new curve, optionally
// with the range ends moved onto a neighbouring break where the part left
// there is within the distance tolerance.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// t folded into ts .. te by whole periods (kept when already inside).
double Fold(double t, double ts, double te) {
  if (t >= ts && t <= te) return t;
  return zqPrdFold(t, ts, te - ts);
}

}  // namespace

int ydcvD4(const YCrv* crv_p, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(66103, "ydcvD4");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  double* wbrk = nullptr;
  double* wcp = nullptr;
  YCrv* out = nullptr;
  auto fail = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    if (wbrk != nullptr) WmFreeWk(wbrk);
    if (wcp != nullptr) WmFreeWk(wcp);
    if (out != nullptr) WmFreeCvC(out);
    *out_crv_p = nullptr;
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  const YBcrv* bcrv = crv_p->bcrv_p;
  const YCrvExp* e = bcrv->crv_exp_p;
  // The segment form below hands out points of 3 doubles: weights would be
  // lost, so only non-rational Bezier-segmented curves are copied here.
  if (bcrv->ctyp != YBFCRV || e == nullptr || e->rat != YNRAT || e->unimlt != e->m) {
    return fail(-30, "not a non-rational Bezier-segmented curve");
  }
  const int stride = e->rat == YNRAT ? 3 : 4;
  const int m = e->m;
  const double* brk = e->bspl_ary_p->brk_p;
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  const double ts = brk[0];
  const double te = brk[e->nsgm];
  double ptol_s = 0.0, ptol_e = 0.0;
  if (ybcv00(bcrv, ts, tol, &ptol_s) < 0 || ybcv00(bcrv, te, tol, &ptol_e) < 0) {
    return fail(-30, "ybcv00 でエラー");
  }
  if (t2 < t1) {
    const double t = t1;
    t1 = t2;
    t2 = t;
  }
  const bool periodic = e->form == YPERIODIC;
  const double period = te - ts;
  bool whole = false;
  bool cut = false;
  if (periodic) {
    if (t2 - t1 > period - 1e-8) {
      whole = true;
      cut = t2 - t1 > period + 1e-8;
      t2 = t1 + period;
    }
  } else {
    cut = t1 > te + ptol_e || t1 < ts - ptol_s || t2 > te + ptol_e || t2 < ts - ptol_s;
    t1 = std::fmin(std::fmax(t1, ts), te);
    t2 = std::fmin(std::fmax(t2, ts), te);
  }
  if (flag != 0) {
    const double t1w = periodic ? Fold(t1, ts, te) : t1;
    const double t2w = periodic ? Fold(t2, ts, te) : t2;
    int seg1 = 0, seg2 = 0;
    zsBrkSpan(e->nsgm, brk, t1w, 1, &seg1);
    zsBrkSpan(e->nsgm, brk, t2w, -1, &seg2);
    double p1[3], p2[3];
    if (yvcv00(bcrv, t1w, 0, p1) != 0 || yvcv00(bcrv, t2w, 0, p2) != 0) {
      return fail(-30, "error in yvcv00");
    }
    double dist1 = 0.0, dist2 = 0.0;
    znpp00(bcrv->dim, p1, cp + stride * seg1 * m, &dist1);
    znpp00(bcrv->dim, p2, cp + stride * (seg2 - 1) * m, &dist2);
    const bool move1 = dist1 <= tol[0];
    const bool move2 = dist2 <= tol[0];
    if (move1) t1 += brk[seg1] - t1w;
    if (move2) t2 += brk[seg2 - 1] - t2w;
    // A whole period keeps its length: both ends are one point, so the
    // end that moved takes the other along.
    if (whole && move1) {
      t2 = t1 + period;
    } else if (whole && move2) {
      t1 = t2 - period;
    }
  }
  if (t2 - t1 < 1e-15) return fail(-4, "t2 - t1 < ０割り誤差 error ");

  int m_w = 0, ncp = 0, nsgm = 0;
  if (yksgA0(bcrv, whole ? 2 : 0, t1, t2, 0, 0, 1e-15, &m_w, &ncp, &nsgm, &wbrk, &wcp) < 0) {
    return fail(-30, "yksgA0 でエラー");
  }
  out = WmPAlcFcvC(nullptr, 0, YBSPLARY, bcrv->dim, m_w, ncp, nsgm, e->rat, e->homo, e->form,
                   e->unimlt);
  if (out == nullptr) return fail(-10, "WmPAlcFcvC でエラー");
  out->ltyp = YFREE;
  out->box_effect = YNEFFECT;
  for (double& v : out->box) v = 0.0;
  out->prm_range_p->range_flag = YALL;
  out->prm_range_p->ts = t1;
  out->prm_range_p->te = t2;
  YBcrv* ob = out->bcrv_p;
  ob->ctyp = YBFCRV;
  ob->dim = bcrv->dim;
  ob->prm_form = YPRMEXP;
  YCrvExp* oe = ob->crv_exp_p;
  oe->ctyp = YBFCRV;
  oe->form = whole ? YPERIODIC : YOPEN;
  oe->nsgm = nsgm;
  oe->ncp = ncp;
  std::memcpy(oe->bspl_ary_p->brk_p, wbrk, sizeof(double) * static_cast<std::size_t>(nsgm + 1));
  std::memcpy(oe->bspl_ary_p->bspl_cp_p, wcp,
              sizeof(double) * static_cast<std::size_t>(ncp) * static_cast<std::size_t>(stride));
  if (zcfca0(oe->bspl_ary_p->brk_p, nsgm, m_w, oe->unimlt, whole ? 1 : 0, m_w * (nsgm + 1) + 2,
             oe->bspl_ary_p->knot_p) != 0) {
    return fail(-30, " zcfca0() error ");
  }
  const int chk = ydcvD1(ob, flag == 0 ? 0 : 1, tol);
  if (chk < 0) return fail(chk, "ydcvD1 でエラー");
  int status = chk > 0 ? chk : (cut ? 1 : 0);
  // A work array that cannot be released makes the call fail; the copy is
  // not handed out then either.
  const int fc = WmFreeWk(wcp);
  wcp = nullptr;
  const int fb = WmFreeWk(wbrk);
  wbrk = nullptr;
  if (fc != 0) return fail(-10, " 処理終了後の WmFreeAr() cp alloc error ");
  if (fb != 0) return fail(-10, " 処理終了後の WmFreeAr() brk alloc error ");
  *out_crv_p = out;
  if (snap) {
    BdgSnpVal("status", "%d", status);
    WmSnpCrv(bdg_trc.id(), "out_crv_p", out);
  }
  return status;
}
