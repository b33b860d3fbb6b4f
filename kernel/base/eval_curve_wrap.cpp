// Parameters of periodic curves against their ranges: whether a curve is
// periodic, the length of one turn, the shift of a parameter into the
// range by whole periods, and the codes of one parameter and of a pair of
// parameters against the range.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

// Bounded number of corrections after a shift by a computed count of
// periods (rounding may leave the value one period off).
constexpr int kFixSteps = 4;

// v moved by whole periods p until it is at least lo (inprm below lo).
double ShiftUp(double v, double p, double lo) {
  const double k = std::ceil((lo - v) / p);
  double w = v + k * p;
  for (int i = 0; i < kFixSteps && w < lo; ++i) w += p;
  for (int i = 0; i < kFixSteps && w - p >= lo; ++i) w -= p;
  return w;
}

// v moved by whole periods p until it is at most hi (inprm above hi).
double ShiftDown(double v, double p, double hi) {
  const double k = std::ceil((v - hi) / p);
  double w = v - k * p;
  for (int i = 0; i < kFixSteps && w > hi; ++i) w -= p;
  for (int i = 0; i < kFixSteps && w + p <= hi; ++i) w += p;
  return w;
}

}  // namespace

int ywinfcvJ1(const YCrv* crv_p) {
  BDG_TRACE(63333, "ywinfcvJ1");
  const BaseKind k = KindOf(crv_p->bcrv_p);
  const int status = (k == kConic || k == kFreePeriodic) ? 1 : 0;
  if (bdg_trc.snapping()) BdgSnpVal("ywinfcvJ1:status=", "%d", status);
  return status;
}

int ywrngcvJ4(const YCrv* crv_p, double* plen) {
  BDG_TRACE(63314, "ywrngcvJ4");
  int status = ywrngcvJ6(crv_p->bcrv_p, plen);
  const YaPrmRange* r = crv_p->prm_range_p;
  if (status == 1 && r->range_flag == YBND && std::fabs(r->te - r->ts) <= *plen) status = 0;
  if (bdg_trc.snapping()) {
    BdgSnpVal("ywrngcvJ4:plen=", "%26.20E", *plen);
    BdgSnpVal("ywrngcvJ4:status=", "%d", status);
  }
  return status;
}

int ywrngcvJ5(const YCrv* crv_p, double inprm, double* outprm) {
  BDG_TRACE(63315, "ywrngcvJ5");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("ywrngcvJ5:inprm=", "%26.20E", inprm);
  *outprm = inprm;
  double period;
  const int pst = yicv02(crv_p, &period);
  if (pst < 0) return -9;
  if (pst == 2) {
    SnapMsg(snap, "ywrngcvJ5:yicv02 非周期的である");
    return 2;
  }
  double par[2];
  int kind;
  if (yvtp01(crv_p, par, &kind) != 0) return -9;
  if (snap) {
    BdgSnpVal("ywrngcvJ5:ts return value of yvtp01() =", "%26.20E", par[0]);
    BdgSnpVal("ywrngcvJ5:te return value of yvtp01() =", "%26.20E", par[1]);
  }
  // A turn of no length cannot move the parameter.
  if (!(period > 0.0)) {
    SnapMsg(snap, "ywrngcvJ5:period is not above 0");
    return -1;
  }
  const double lo = std::fmin(par[0], par[1]) - 1e-9;
  const double hi = std::fmax(par[0], par[1]) + 1e-9;
  int status = 0;
  if (inprm < lo) {
    *outprm = ShiftUp(inprm, period, lo);
    if (*outprm > hi) status = 1;
  } else if (inprm > hi) {
    *outprm = ShiftDown(inprm, period, hi);
    if (*outprm < lo) status = 1;
  }
  if (snap) {
    BdgSnpVal("ywrngcvJ5:inprm  =", "%26.20E", inprm);
    BdgSnpVal("ywrngcvJ5:outprm =", "%26.20E", *outprm);
    BdgSnpVal("ywrngcvJ5:status =", "%d", status);
  }
  return status;
}

int ywrngcvJ2(const YCrv* crv_p, double prm) {
  BDG_TRACE(63312, "ywrngcvJ2");
  double q;
  ywrngcvJ5(crv_p, prm, &q);
  const YaPrmRange* r = crv_p->prm_range_p;
  int status = 0;
  switch (r->range_flag) {
    case YBND:
      status = ((q < r->ts && q < r->te) || (q > r->ts && q > r->te)) ? 1 : 0;
      break;
    case YUBND: status = q > r->te ? 1 : 0; break;
    case YRUBND: status = q > r->ts ? 1 : 0; break;
    case YLBND: status = q < r->ts ? 1 : 0; break;
    case YRLBND: status = q < r->te ? 1 : 0; break;
    default: break;
  }
  const YBcrv* b = crv_p->bcrv_p;
  if (b->ctyp == YBFCRV) {
    const YCrvExp* e = b->crv_exp_p;
    const double* brk = BrkOf(e);
    if (q < brk[0] - 1e-10 || q > brk[e->nsgm] + 1e-10) status = 2;
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("ywrngcvJ2:prm=", "%26.20E", prm);
    BdgSnpVal("ywrngcvJ2:status=", "%d", status);
  }
  return status;
}

int ywrngcvJ1(const YCrv* crv_p, double s_prm, double e_prm) {
  BDG_TRACE(63311, "ywrngcvJ1");
  const int a = ywrngcvJ2(crv_p, s_prm);
  int b = ywrngcvJ2(crv_p, e_prm);
  int w = 0;
  if (ywinfcvJ1(crv_p) == 1) {
    double plen;
    ywrngcvJ4(crv_p, &plen);
    const double d = e_prm - s_prm;
    if (plen > 0.0 && std::fabs(d) > plen + 1e-10) {
      w = 1;
      const double k = std::trunc(d / plen);
      b = ywrngcvJ2(crv_p, e_prm - k * plen);
    }
  }
  const int status = 100 * w + 10 * a + b;
  if (bdg_trc.snapping()) {
    BdgSnpVal("ywrngcvJ1:s_prm=", "%26.20E", s_prm);
    BdgSnpVal("ywrngcvJ1:e_prm=", "%26.20E", e_prm);
    BdgSnpVal("ywrngcvJ1:status", "%d", status);
  }
  return status;
}
