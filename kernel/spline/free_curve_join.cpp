// Joining two free curves end to end into one new free curve: both brought
// to one degree, each cut to its range where the joined end of the range
// is not an end of the B-spline itself, the second reparametrised to the
// first's speed at the joint, the gap closed by moving the first two control
// points of the curve that follows, and the two concatenated. The inputs
// are not changed; every intermediate curve is a working copy.
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

bool IsFree(const YCrv* c) {
  return c != nullptr && c->bcrv_p != nullptr && c->prm_range_p != nullptr &&
         c->bcrv_p->ctyp == YBFCRV && c->bcrv_p->crv_exp_p != nullptr &&
         c->bcrv_p->crv_exp_p->bspl_ary_p != nullptr;
}

// Tens digit of the range classification of prm: 1 the point lies on the
// B-spline's start, 2 on its end.
int BreakEnd(const YCrv* c, double prm, double tol0) { return (ywrngcvJ3(c, prm, tol0) / 10) % 10; }

// The working copy of curve c (range ends par in its own direction): a
// plain copy when every examined end of the range is an end of the curve
// itself, else the bounded copy over par with ends that may be extended.
// 0; -10 (copy_line) or -1 (a failed bounded copy), reported by the caller.
int WorkingCopy(bool snap, YCrv* c, const double par[2], int cont, int form, const double tol[2],
                YCrv** w, const char** line) {
  const bool start = form == YPERIODIC || cont == 1;
  const bool end = form == YPERIODIC || cont != 1;
  bool ends = true;
  if (start && BreakEnd(c, par[0], tol[0]) != 1) ends = false;
  if (end && BreakEnd(c, par[1], tol[0]) != 2) ends = false;
  if (ends) {
    *w = WmPCpyCvC(nullptr, c);
    return *w == nullptr ? -10 : 0;
  }
  const int st = ydcv10(c, par[0], par[1], 1, tol, w);
  if (st < 0) {
    if (snap) BdgSnpVal("yjcvJ0:ydcv10 stat=", "%d", st);
    *line = nullptr;
    return -1;
  }
  YaPrmRange* r = (*w)->prm_range_p;
  r->range_flag = YBND;
  r->ts = par[0];
  r->te = par[1];
  return 0;
}

// Moves the first two control points of c by the gap g (dim coordinates),
// times each point's weight when the points carry it premultiplied.
void MoveStart(YCrv* c, int dim, const double* g) {
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  const bool rat = e->rat == YRAT;
  const int stride = rat ? 4 : 3;
  double* cp = e->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < 2 && i < e->ncp; ++i) {
    double* p = cp + stride * i;
    const double w = rat && e->homo == YYES ? p[3] : 1.0;
    for (int k = 0; k < dim; ++k) p[k] += g[k] * w;
  }
}

}  // namespace

int yjcvJ0(YCrv* fcrv1_p, YCrv* fcrv2_p, int cont1, int cont2, int form, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(63091, "yjcvJ0");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "fcrv1_p", fcrv1_p);
    WmSnpCrv(bdg_trc.id(), "fcrv2_p", fcrv2_p);
    BdgSnpVal("cont1", "%d", cont1);
    BdgSnpVal("cont2", "%d", cont2);
    BdgSnpVal("form", "%d", form);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  YCrv* raised = nullptr;
  YCrv* w1 = nullptr;
  YCrv* w2 = nullptr;
  YCrv* res = nullptr;
  // Frees the raised and working copies; false when a release failed.
  auto release = [&]() {
    bool ok = true;
    for (YCrv** p : {&raised, &w1, &w2}) {
      if (*p != nullptr && WmFreeCvC(*p) != 0) ok = false;
      *p = nullptr;
    }
    return ok;
  };
  auto fail = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    release();
    if (res != nullptr) WmFreeCvC(res);
    res = nullptr;
    *out_crv_p = nullptr;
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };

  if (!IsFree(fcrv1_p) || !IsFree(fcrv2_p)) return fail(-1, "yjcvJ0:arg ctyp error");
  if (fcrv1_p->bcrv_p->dim != fcrv2_p->bcrv_p->dim) return fail(-1, "yjcvJ0:arg dim error");
  const int dim = fcrv1_p->bcrv_p->dim;

  // One degree: the curve of lower degree is raised on a copy.
  YCrv* c1 = fcrv1_p;
  YCrv* c2 = fcrv2_p;
  const int m1 = fcrv1_p->bcrv_p->crv_exp_p->m;
  const int m2 = fcrv2_p->bcrv_p->crv_exp_p->m;
  if (m1 != m2) {
    raised = WmPCpyCvC(nullptr, m1 < m2 ? fcrv1_p : fcrv2_p);
    if (raised == nullptr) {
      if (snap) BdgSnpVal("yjcvJ0:WmPCpyCvC() errno= ", "%d", wmcomn_.errno_);
      return fail(-10, nullptr);
    }
    if (ymfc01(&raised, m1 < m2 ? m2 : m1) != 0) return fail(-9, "yjcvJ0:ymfc01 error");
    if (m1 < m2) {
      c1 = raised;
    } else {
      c2 = raised;
    }
  }

  double par1[2], par2[2];
  int k1 = 0, k2 = 0;
  if (yvtp01(c1, par1, &k1) != 0 || yvtp01(c2, par2, &k2) != 0) {
    return fail(-1, "yjcvJ0:yvtp01  error ");
  }

  const char* line = "fcrv11_p copy error";
  int st = WorkingCopy(snap, c1, par1, cont1, form, tol, &w1, &line);
  if (st != 0) return fail(st, line);
  line = "fcrv22_p copy error";
  st = WorkingCopy(snap, c2, par2, cont2, form, tol, &w2, &line);
  if (st != 0) return fail(st, line);

  if (ymfcJ0(w1, w2, cont1, cont2) != 0) return fail(-30, "yjcvJ0:ymfcJ0  error ");

  // The end of the leading curve meets the start of the following one.
  YCrv* lead = cont1 == 1 ? w2 : w1;
  YCrv* follow = cont1 == 1 ? w1 : w2;
  double pe[3], ps[3];
  const int se = yvtp00(lead, 1, pe);
  const int ss = yvtp00(follow, 0, ps);
  if (se < 0 || se == 2 || ss < 0 || ss == 2) return fail(-9, "yvtp00 error");
  double g[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < dim; ++k) g[k] = pe[k] - ps[k];
  MoveStart(follow, dim, g);

  if (yjcvJ1(lead, follow, form, tol, &res) != 0 || res == nullptr) {
    return fail(-30, "yjcvJ0:yjcvJ1  error ");
  }
  YaPrmRange* r = res->prm_range_p;
  if (fcrv1_p->prm_range_p->range_flag == YALL && fcrv2_p->prm_range_p->range_flag == YALL) {
    r->range_flag = YALL;
  }
  // Bounded ends are pulled onto the new curve's breaks when they lie
  // beyond them.
  const int flag = r->range_flag;
  double t = 0.0;
  if (flag == YBND || flag == YLBND) {
    st = ybcv02(res->bcrv_p, r->ts, tol, &t);
    if (st < 0) return fail(-30, "yjcvJ0:ybcv02 error");
    if (st == 0 || st == 2) r->ts = t;
  }
  if (flag == YBND || flag == YUBND) {
    st = ybcv02(res->bcrv_p, r->te, tol, &t);
    if (st < 0) return fail(-30, "yjcvJ0:ybcv02 error");
    if (st == 0 || st == 2) r->te = t;
  }
  // A working copy that cannot be released fails the join: the result is
  // not handed out with a failure status.
  if (!release()) return fail(-10, "yjcvJ0:WmFreeCvC error");
  *out_crv_p = res;
  if (snap) {
    BdgSnpVal("status", "%d", 0);
    WmSnpCrv(bdg_trc.id(), "out_crv_p", res);
  }
  return 0;
}
