// Bounded copies of curves by kind: a line cut to a segment, a circle or an
// ellipse cut to an arc of at most one turn, a free curve cut to a range
// inside its breaks (or one period of a periodic curve), and the free-curve
// copy that goes through the end-treatment workers and may reach beyond the
// curve's ends. The given curve is never changed; the copy is a new block
// that the caller frees with WmFreeCvC.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

void SnapIn(bool snap, std::int32_t id, const YCrv* crv_p, double t1, double t2,
            const double tol[2]) {
  if (!snap) return;
  WmSnpCrv(id, "crv_p", crv_p);
  BdgSnpVal("t1", "%26.20E", t1);
  BdgSnpVal("t2", "%26.20E", t2);
  Bdgsnp("tol", "E", tol, 2, 2);
}

// Reports a failure: the snap line and status, BdgErrSts; the copy made so
// far is freed and *out_crv_p nulled.
int Fail(bool snap, int status, const char* line, YCrv** out_crv_p) {
  if (snap && line != nullptr) BdgSnpLin(line);
  if (*out_crv_p != nullptr) WmFreeCvC(*out_crv_p);
  *out_crv_p = nullptr;
  if (snap) BdgSnpVal("status", "%d", status);
  BdgErrSts(status);
  return status;
}

// Whether the curve's base is of kind ctyp with the parts that kind needs.
bool KindIs(const YCrv* crv_p, YeCtyp ctyp) {
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->prm_range_p == nullptr) {
    return false;
  }
  const YBcrv* b = crv_p->bcrv_p;
  if (b->ctyp != ctyp) return false;
  if (ctyp == YBFCRV) return b->crv_exp_p != nullptr && b->crv_exp_p->bspl_ary_p != nullptr;
  return b->attribute_u != nullptr;
}

// The common end of ydcvA0 to ydcvA3: the copy bounded to ts..te (ltyp set
// unless keep_ltyp), then the length check. prior is the 0 or 1 of the
// earlier steps; a warning of the check (3) replaces it.
int CopyAndCheck(bool snap, std::int32_t id, const YCrv* crv_p, bool keep_ltyp, YeLtyp ltyp,
                 double ts, double te, const double tol[2], int prior, YCrv** out_crv_p) {
  *out_crv_p = WmPCpyCvC(nullptr, crv_p);
  if (*out_crv_p == nullptr) {
    return Fail(snap, -10, " WmPCpyCvC() out_crv_p alloc error ", out_crv_p);
  }
  YCrv* c = *out_crv_p;
  if (!keep_ltyp) c->ltyp = ltyp;
  c->prm_range_p->range_flag = YBND;
  c->prm_range_p->ts = ts;
  c->prm_range_p->te = te;
  const int st = ydcvA5(c->bcrv_p, 0, ts, te, tol);
  if (st < 0) return Fail(snap, st, "ydcvA5 error", out_crv_p);
  const int status = st > 0 ? st : prior;
  if (snap) {
    BdgSnpVal("status", "%d", status);
    WmSnpCrv(id, "out_crv_p", c);
  }
  return status;
}

// Circles and ellipses: te brought to within one period of ts.
int ArcCopy(bool snap, std::int32_t id, YCrv* crv_p, YeCtyp ctyp, YeLtyp ltyp, double ts,
            double te, const double tol[2], YCrv** out_crv_p) {
  *out_crv_p = nullptr;
  SnapIn(snap, id, crv_p, ts, te, tol);
  if (!KindIs(crv_p, ctyp)) return Fail(snap, -50, "ctyp is error", out_crv_p);
  double period = 0.0;
  if (yibc03(crv_p->bcrv_p, &period) != 0) return Fail(snap, -30, "yibc03 error", out_crv_p);
  bool cut = false;
  if (ts - te > period) {
    te = ts - period;
    cut = true;
  } else if (te - ts > period) {
    te = ts + period;
    cut = true;
  }
  return CopyAndCheck(snap, id, crv_p, false, ltyp, ts, te, tol, cut ? 1 : 0, out_crv_p);
}

}  // namespace

int ydcvA0(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(61401, "ydcvA0");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  SnapIn(snap, bdg_trc.id(), crv_p, t1, t2, tol);
  if (!KindIs(crv_p, YBLINE)) return Fail(snap, -50, "ctyp is error", out_crv_p);
  return CopyAndCheck(snap, bdg_trc.id(), crv_p, false, YLSEG, t1, t2, tol, 0, out_crv_p);
}

int ydcvA1(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(61402, "ydcvA1");
  return ArcCopy(bdg_trc.snapping(), bdg_trc.id(), crv_p, YBCIRCLE, YCRCARC, t1, t2, tol,
                 out_crv_p);
}

int ydcvA2(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(61403, "ydcvA2");
  return ArcCopy(bdg_trc.snapping(), bdg_trc.id(), crv_p, YBELLIPS, YELPARC, t1, t2, tol,
                 out_crv_p);
}

int ydcvA3(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(61404, "ydcvA3");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  SnapIn(snap, bdg_trc.id(), crv_p, t1, t2, tol);
  if (!KindIs(crv_p, YBFCRV)) return Fail(snap, -50, "ctyp is error", out_crv_p);
  const YBcrv* b = crv_p->bcrv_p;
  const YCrvExp* e = b->crv_exp_p;
  const double b0 = e->bspl_ary_p->brk_p[0];
  const double bn = e->bspl_ary_p->brk_p[e->nsgm];
  // The parametric tolerances at both ends must be had.
  double ptol0 = 0.0, ptoln = 0.0;
  if (ybcv00(b, b0, tol, &ptol0) < 0 || ybcv00(b, bn, tol, &ptoln) < 0) {
    return Fail(snap, -30, "ybcv00 error", out_crv_p);
  }
  int prior = 0;
  if (e->form == YPERIODIC) {
    double period = 0.0;
    if (yibc03(b, &period) != 0) return Fail(snap, -30, "yibc03 error", out_crv_p);
    double excess = 0.0;
    if (t1 - t2 > period) {
      excess = t1 - t2 - period;
      t2 = t1 - period;
    } else if (t2 - t1 > period) {
      excess = t2 - t1 - period;
      t2 = t1 + period;
    }
    if (excess > 1e-10) prior = 1;
  } else {
    const double s1 = std::fmin(std::fmax(t1, b0), bn);
    const double s2 = std::fmin(std::fmax(t2, b0), bn);
    if (s1 != t1 || s2 != t2) prior = 1;
    t1 = s1;
    t2 = s2;
    if (std::fabs(t1 - t2) < 1e-15) {
      return Fail(snap, -4, " dist < ０割り誤差 error ", out_crv_p);
    }
  }
  return CopyAndCheck(snap, bdg_trc.id(), crv_p, true, YFREE, t1, t2, tol, prior, out_crv_p);
}

int ydcvA4(YCrv* crv_p, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(61405, "ydcvA4");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (snap) BdgSnpVal("flag", "%d", flag);
  SnapIn(snap, bdg_trc.id(), crv_p, t1, t2, tol);
  if (!KindIs(crv_p, YBFCRV)) return Fail(snap, -50, "ctyp is error", out_crv_p);
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  int st;
  if (e->rat == YNRAT && e->unimlt == e->m) {
    if (flag == 1 && e->m >= 3) {
      st = ydcvD5(crv_p, t1, t2, tol, out_crv_p);
    } else if (flag < 0 || flag > 2) {
      return Fail(snap, -9, "flag error", out_crv_p);
    } else {
      st = ydcvD4(crv_p, flag, t1, t2, tol, out_crv_p);
    }
  } else {
    st = ydcvD6(crv_p, flag, t1, t2, tol, out_crv_p);
  }
  if (st < 0) return Fail(snap, st, nullptr, out_crv_p);
  const int status = st >= 1 && st <= 3 ? st : 0;
  if (snap) {
    BdgSnpVal("status", "%d", status);
    WmSnpCrv(bdg_trc.id(), "out_crv_p", *out_crv_p);
  }
  return status;
}
