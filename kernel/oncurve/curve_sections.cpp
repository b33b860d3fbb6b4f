// Curve pieces over parameter ranges (copies with a new range, sections that
// may run past an open curve's end) and the uv box of a uv curve.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/yoncurve.h"

namespace {

// Range of a copy of a closed curve of period plen for the ends s and e.
void ClosedRange(YCrv* crv, double s, double e, double plen, const double* tol) {
  YaPrmRange* r = crv->prm_range_p;
  const YeCtyp ctyp = crv->bcrv_p->ctyp;
  const bool conic = ctyp == YBCIRCLE || ctyp == YBELLIPS;
  const bool part = conic ? std::fabs(e - s) + tol[0] <= plen : std::fabs(e - s) >= tol[0];
  if (part) {
    r->range_flag = YBND;
    r->ts = s;
    r->te = e;
  } else {
    r->range_flag = YALL;
    r->ts = 0.0;
    r->te = 0.0;
  }
  if (r->ts > r->te) r->ts -= plen;
}

}  // namespace

int ywgcvJ0(YCrv* crv, double t3s, double t3e, double t2s, double t2e, const double* tol,
            YCrv** ocrv_p) {
  BDG_TRACE(63182, "ywgcvJ0");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  YCrv* out = WmPCpyCvC(nullptr, crv);
  if (out == nullptr) return BdgFail(snap, " ywgcvJ0: WmPCpyCvC error", -30);
  const bool uv = crv->bcrv_p->dim == 2;
  const double s = uv ? t2s : t3s;
  const double e = uv ? t2e : t3e;
  double plen = 0.0;
  if (ywrngcvJ6(out->bcrv_p, &plen) == 1) {
    ClosedRange(out, s, e, plen, tol);
  } else {
    out->prm_range_p->range_flag = YBND;
    out->prm_range_p->ts = s;
    out->prm_range_p->te = e;
  }
  yicv09(out);
  out->box_effect = YNEFFECT;
  *ocrv_p = out;
  return 0;
}

int ywmcvJ1(YCrv* crv, double ts, double te, const double* tol, YCrv** ocrv_p) {
  BDG_TRACE(63184, "ywmcvJ1");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  YCrv* out = nullptr;
  YCrv* base = nullptr;
  YCrv* moved = nullptr;
  YCrv* joint = nullptr;
  YCrv* back = nullptr;
  // Frees the intermediate curves; a failing free is only noted.
  auto tidy = [&]() {
    for (YCrv* c : {base, moved, joint, back})
      if (c != nullptr && WmFreeCvC(c) != 0 && snap) BdgSnpLin("ywmcvJ1:WmFreeCvC_error \n");
    base = moved = joint = back = nullptr;
  };
  auto fail = [&](const char* msg) {
    tidy();
    if (out != nullptr) WmFreeCvC(out);
    return BdgFail(snap, msg, -30);
  };
  double plen = 0.0;
  const YCrvExp* ex = crv->bcrv_p->crv_exp_p;
  const bool closed = ywrngcvJ6(crv->bcrv_p, &plen) == 1 &&
                      !(crv->bcrv_p->ctyp == YBFCRV && ex != nullptr && ex->form == YCLOSE);
  if (closed) {
    out = WmPCpyCvC(nullptr, crv);
    if (out == nullptr) return fail(nullptr);
    ClosedRange(out, ts, te, plen, tol);
  } else {
    // Open ends count as lying beyond every request.
    double sp = 0.0;
    double ep = 0.0;
    const int ss = yicv05(crv, &sp);
    const int se = yicv06(crv, &ep);
    if (ss != 0) sp = ss == 1 ? -HUGE_VAL : HUGE_VAL;
    if (se != 0) ep = se == 1 ? -HUGE_VAL : HUGE_VAL;
    const double hi_s = sp + tol[0], hi_e = ep + tol[0];
    const double lo_s = sp - tol[0], lo_e = ep - tol[0];
    const bool over_top = (ts > hi_s && ts > hi_e) || (te > hi_s && te > hi_e);
    const bool over_bottom = (ts < lo_s && ts < lo_e) || (te < lo_s && te < lo_e);
    if (!over_top && !over_bottom) {
      if (ydcv00(crv, ts, te, 0, tol, &out) < 0) {
        out = nullptr;
        return fail("ywmcvJ1:ydcv00_error  \n");
      }
    } else {
      double spnt[3] = {0, 0, 0};
      double epnt[3] = {0, 0, 0};
      if (yvtp00(crv, 0, spnt) < 0 || yvtp00(crv, 1, epnt) < 0)
        return fail("ywmcvJ1:yvtp00_error  \n");
      const int dim = crv->bcrv_p->dim;
      double d[3];
      for (int k = 0; k < 3; ++k) d[k] = epnt[k] - spnt[k];
      // The end run over is the start: work on the reversed curve.
      const bool rev = over_bottom ? sp < ep : ep < sp;
      if (rev) {
        if (yrcv00(crv, 0, &base) != 0) return fail(nullptr);
        for (double& c : d) c = -c;
      } else {
        base = WmPCpyCvC(nullptr, crv);
        if (base == nullptr) return fail(nullptr);
      }
      moved = WmPCpyCvC(nullptr, base);
      if (moved == nullptr) return fail(nullptr);
      if (yfcv05(dim, moved, d) != 0) return fail("ywmcvJ1:yfcv05_error  \n");
      if (yjcv00(base, moved, tol, &joint) != 0) {
        joint = nullptr;
        return fail("ywmcvJ1:yjcv00_error  \n");
      }
      if (rev) {
        if (yrcv00(joint, 0, &back) != 0) return fail(nullptr);
      } else {
        back = WmPCpyCvC(nullptr, joint);
        if (back == nullptr) return fail(nullptr);
      }
      if (ydcv10(back, ts, te, 1, tol, &out) < 0) {
        out = nullptr;
        return fail("ywmcvJ1:ydcv10_error  \n");
      }
    }
  }
  // The ends of a closed curve's section are set by the range rule above;
  // pulling the raw request onto them again would undo the step back by a
  // period that lets a section cross the seam.
  if (!closed && out->prm_range_p->range_flag == YBND) {
    double a = 0.0;
    double b = 0.0;
    if (ybcv03(out, ts, tol, &a) < 0 || ybcv03(out, te, tol, &b) < 0)
      return fail("ywmcvJ1:ybcv03_error  \n");
    out->prm_range_p->ts = a;
    out->prm_range_p->te = b;
  }
  tidy();
  out->box_effect = YNEFFECT;
  *ocrv_p = out;
  return 0;
}

int ywboxcvJ1(YCrv* crv, const double* maxbox, const double* tol, double* mbox) {
  BDG_TRACE(63686, "ywboxcvJ1");
  const bool snap = bdg_trc.snapping();
  for (int k = 0; k < 4; ++k) mbox[k] = 0.0;
  if (crv->ltyp == YINFLIN || crv->ltyp == YHINFLIN) {
    if (!(maxbox[2] - maxbox[0] > tol[0] || maxbox[3] - maxbox[1] > tol[0]))
      return BdgFail(snap, "ywboxcvJ1 maxbox--ERR", -1);
    const auto* la = static_cast<const YLinAtr*>(crv->bcrv_p->attribute_u);
    const double box6[6] = {maxbox[0], maxbox[1], 0.0, maxbox[2], maxbox[3], 0.0};
    double q1[3];
    double q2[3];
    double p1 = 0.0;
    double p2 = 0.0;
    zwkblJ2(2, la->pnt, la->drc_vec, box6, tol[0], tol[1], q1, &p1, q2, &p2);
    if (crv->ltyp == YHINFLIN) {
      double par[2] = {0.0, 0.0};
      int code = 0;
      yvtp01(crv, par, &code);
      if (code == 1) p1 = par[0];
      else if (code == -1) p2 = par[0];
      else if (code == 2) p2 = par[1];
      else p1 = par[1];
    }
    const bool forward = yicv01(crv) == 0;
    crv->ltyp = YLSEG;
    crv->prm_range_p->range_flag = YBND;
    crv->prm_range_p->ts = forward ? std::fmin(p1, p2) : std::fmax(p1, p2);
    crv->prm_range_p->te = forward ? std::fmax(p1, p2) : std::fmin(p1, p2);
    crv->box_effect = YNEFFECT;
  }
  double box[6];
  if (ykcb00(crv, tol, box) < 0) return BdgFail(snap, "ywboxcvJ1->ykcb00--ERR", -30);
  mbox[0] = box[0];
  mbox[1] = box[1];
  mbox[2] = box[3];
  mbox[3] = box[4];
  return 0;
}
