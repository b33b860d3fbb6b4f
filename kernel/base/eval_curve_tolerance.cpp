// Parametric tolerances of curves: the parameter step that moves a curve's
// point by about the distance tolerance, at one parameter and over a whole
// curve, and the pull of a parameter beyond a curve's end back onto it.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

// A base-curve inquiry's failure as the tolerances pass it on: -50
// unchanged, anything else -9.
int Passed(int status) { return status == -50 ? -50 : -9; }

// Starts ybcv02 and ybcv03: the snaps of the inputs, tout = t.
void PullStart(bool snap, double t, const double* tol, double* tout) {
  if (snap) {
    BdgSnpVal("t    =", "%26.20E", t);
    Bdgsnp("tol  =", "E", tol, 2, 2);
  }
  *tout = t;
}

// Ends ybcv02 and ybcv03 with their snaps.
int Pulled(bool snap, int status, double tout) {
  if (snap) {
    BdgSnpVal("tout=", "%26.20E", tout);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

// 0 when tout lies within the parametric tolerance of t at tout, else 2.
int PullTo(const YBcrv* bcrv_p, double t, double target, const double* tol, int* status) {
  double prmtol;
  *status = ybcv00(bcrv_p, target, tol, &prmtol);
  if (*status != 0) return *status;
  return std::fabs(t - target) > prmtol ? 2 : 0;
}

}  // namespace

int ybcv00(const YBcrv* bcrv_p, double t, const double* tol, double* prmtol_p) {
  BDG_TRACE(60468, "ybcv00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("  tol :", "E", tol, 2, 2);
    BdgSnpVal("  t   :", "%26.20E", t);
  }
  *prmtol_p = 0.0;
  const int st = yibc00(bcrv_p);
  if (st != 0) return Done(snap, Passed(st), "bcrv_p is error");
  if (!(tol[0] > 0.0)) return Done(snap, -1, "tol[0] is error");
  double v[6];
  if (yvcv00(bcrv_p, t, 1, v) != 0) return Done(snap, -9, "yvcv00 is error");
  const int n = bcrv_p->dim == 2 ? 2 : 3;
  double sq = 0.0;
  for (int i = 0; i < n; ++i) sq += v[3 + i] * v[3 + i];
  const double leng = std::sqrt(sq);
  if (leng >= 1e-15) {
    *prmtol_p = std::fmin(tol[0] / leng, 0.9);
  } else {
    *prmtol_p = tol[0];
  }
  if (snap) {
    Bdgsnp("  v_vec   :", "E", v, 6, 3);
    BdgSnpVal("  leng   :", "%26.20E", leng);
    BdgSnpVal("prmtol_p", "%26.20E", *prmtol_p);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int ybcv01(const YCrv* crv_p, const double* tol, double* prmtol_p) {
  BDG_TRACE(60469, "ybcv01");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("tol  : ", "E", tol, 2, 2);
  *prmtol_p = 0.0;
  if (crv_p == nullptr) return Done(snap, -9, "crv_p is error");
  if (!(tol[0] > 0.0)) return Done(snap, -1, "tol[0] is error");
  const YBcrv* b = crv_p->bcrv_p;
  double tbs, tbe;
  const int ist = yibc01(b, &tbs, &tbe);
  if (snap) {
    BdgSnpVal("ist  : ", "%d", ist);
    BdgSnpVal("tbs  : ", "%26.20E", tbs);
    BdgSnpVal("tbe  : ", "%26.20E", tbe);
  }
  if (ist < 0) return Done(snap, Passed(ist), "bcrv_p is error");
  double best = tol[0];
  if (ist == 0) {
    const double at[3] = {tbs, tbe, (tbs + tbe) / 2.0};
    for (int i = 0; i < 3; ++i) {
      double p;
      const int st = ybcv00(b, at[i], tol, &p);
      if (st != 0) return Done(snap, st, nullptr);
      if (i == 0 || p < best) best = p;
    }
    if (best >= 1.0 && b->ctyp == YBFCRV) {
      SnapMsg(snap, "Run Recover Process");
      const YCrvExp* e = b->crv_exp_p;
      const double* brk = BrkOf(e);
      for (int k = 1; k <= e->nsgm; ++k) {
        double p;
        const int st = ybcv00(b, (brk[k - 1] + brk[k]) / 2.0, tol, &p);
        if (st != 0) return Done(snap, st, nullptr);
        if (snap) BdgSnpVal("*prmtol_p", "%26.20E", p);
        if (p < best) best = p;
      }
    }
  }
  *prmtol_p = best;
  if (snap) {
    BdgSnpVal("prmtol_p :", "%26.20E", best);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int ybcv02(const YBcrv* bcrv_p, double t, const double* tol, double* tout) {
  BDG_TRACE(60470, "ybcv02");
  const bool snap = bdg_trc.snapping();
  PullStart(snap, t, tol, tout);
  double tbs, tbe;
  int st = yibc01(bcrv_p, &tbs, &tbe);
  if (st < 0) return Done(snap, Passed(st), "bcrv_p is error");
  if (st == 1) return Pulled(snap, 1, *tout);
  double mapped;
  st = yibc05(bcrv_p, t, &mapped);
  if (st < 0) return Done(snap, Passed(st), "bcrv_p is error");
  const BaseKind k = KindOf(bcrv_p);
  if (st == 0 || k == kConic || k == kFreePeriodic) return Pulled(snap, 1, *tout);
  double prmtol;
  st = ybcv00(bcrv_p, t, tol, &prmtol);
  if (st != 0) return Done(snap, st, nullptr);
  if (t < tbs) *tout = tbs;
  if (t > tbe) *tout = tbe;
  return Pulled(snap, std::fabs(t - *tout) > prmtol ? 2 : 0, *tout);
}

int ybcv03(const YCrv* crv_p, double t, const double* tol, double* tout) {
  BDG_TRACE(60537, "ybcv03");
  const bool snap = bdg_trc.snapping();
  PullStart(snap, t, tol, tout);
  double period;
  const int pst = yicv02(crv_p, &period);
  if (pst < 0) return Done(snap, -9, "yicv02 error");
  if (pst == 0) return Pulled(snap, 1, *tout);
  double ts, te;
  const int ends = yicv07(crv_p, &ts, &te);
  if (ends < 0) return Done(snap, -9, "yicv07 error");
  double target;
  if (ends == 0) {
    const double lo = std::fmin(ts, te);
    const double hi = std::fmax(ts, te);
    double q = t;
    if (pst == 1) {
      double m;
      const int st = yicv04(crv_p, t, &m);
      if (st < 0) return Done(snap, -9, "yicv04 error");
      if (st == 0) q = m;
    }
    if (q >= lo && q <= hi) return Pulled(snap, 1, *tout);
    target = q < lo ? lo : hi;
  } else if (ends == 1 || ends == 2) {
    double m;
    const int st = yicv04(crv_p, t, &m);
    if (st < 0) return Done(snap, Passed(st), "yicv04 error");
    if (st == 0) return Pulled(snap, 1, *tout);
    target = ends == 1 ? ts : te;
  } else {
    return Pulled(snap, 1, *tout);
  }
  int st;
  const int pulled = PullTo(crv_p->bcrv_p, t, target, tol, &st);
  if (st != 0) return Done(snap, -9, "ybcv00 error");
  *tout = target;
  return Pulled(snap, pulled, *tout);
}
