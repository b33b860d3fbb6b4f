// Read-only inquiries on a curve's range: whether its ends are finite, where
// a free curve's ends fall among its break points, whether a free curve is
// non-rational and Bezier-segmented, and the turning of its chord polygon.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kBrkEps = 1.0e-15;

int Fail(bool snap, const char* msg, int status) {
  if (snap && msg != nullptr) BdgSnpLin(msg);
  BdgErrSts(status);
  return status;
}

}  // namespace

int yicv13(const YCrv* crv_p, double* ts_p, double* te_p) {
  BDG_TRACE(61123, "yicv13");
  const bool snap = bdg_trc.snapping();
  if (crv_p != nullptr && crv_p->prm_range_p != nullptr) {
    *ts_p = crv_p->prm_range_p->ts;
    *te_p = crv_p->prm_range_p->te;
  }
  const int chk = yicv00(crv_p);
  if (chk < 0) return Fail(snap, nullptr, chk);
  double period = 0.0;
  const int st2 = yicv02(crv_p, &period);
  if (st2 == 0) {
    if (snap) BdgSnpVal("stat2", "%d", st2);
    return 4;
  }
  if (crv_p->bcrv_p->ctyp == YBLINE) {
    switch (crv_p->prm_range_p->range_flag) {
      case YALL:
      case YRALL:
        return 3;
      case YUBND:
      case YRLBND:
        return 2;
      case YRUBND:
      case YLBND:
        return 1;
      default:
        break;
    }
  }
  double ts = *ts_p, te = *te_p;
  yicv05(crv_p, &ts);
  yicv06(crv_p, &te);
  *ts_p = ts;
  *te_p = te;
  return 0;
}

int ykfcD0(const YCrvExp* crv_exp_p) {
  BDG_TRACE(60023, "ykfcD0");
  if (crv_exp_p != nullptr && crv_exp_p->rat == YNRAT && crv_exp_p->unimlt != 0 &&
      crv_exp_p->unimlt == crv_exp_p->m)
    return 0;
  return -50;
}

int yifcD0(const YCrv* crv_p, double* ts_p, int* sbrkn_p, double* te_p, int* ebrkn_p,
           int* sftnum_p, double* period_p) {
  BDG_TRACE(60681, "yifcD0");
  const bool snap = bdg_trc.snapping();
  auto callee = [&](const char* msg, int st) {
    const int out = st == -1 ? -30 : st;
    if (snap) BdgSnpVal(msg, "%d", st);
    BdgErrSts(out);
    return out;
  };
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->bcrv_p->crv_exp_p == nullptr ||
      crv_p->bcrv_p->crv_exp_p->bspl_ary_p == nullptr || crv_p->bcrv_p->crv_exp_p->nsgm < 1)
    return Fail(snap, "crv_exp_p is NULL", -30);
  const YBcrv* bcrv = crv_p->bcrv_p;
  const YCrvExp* exp = bcrv->crv_exp_p;
  const int nsgm = exp->nsgm;
  const double* brk = exp->bspl_ary_p->brk_p;
  const bool periodic = exp->form == YPERIODIC;
  const double P = brk[nsgm] - brk[0];

  double ts = 0.0, te = 0.0;
  const int st7 = yicv07(crv_p, &ts, &te);
  if (st7 != 0) return callee("yifcD0: yicv07 error: status=", st7 < 0 ? st7 : -30);
  int result = 0;
  if (te < ts) {
    const double tmp = ts;
    ts = te;
    te = tmp;
    result = 1;
  }
  double span = te - ts;
  if (periodic && span > P) span = P;

  double s = ts;
  const int sts = yibc07(bcrv, ts, &s);
  if (sts < 0) return callee("yifcD0: yibc07 error:status=", sts);
  int sftnum = 0;
  if (sts == 1) {
    sftnum = static_cast<int>(std::trunc((ts - brk[0]) / P));
    if (ts < brk[0]) --sftnum;
  }

  int sbrkn = -1;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(s - brk[i]) <= kBrkEps) {
      sbrkn = i;
      s = brk[i];
      break;
    }
  }
  if (periodic && sbrkn == nsgm) {
    sbrkn = 0;
    s = brk[0];
  }
  const bool smatch = sbrkn >= 0;

  const double e = s + span;
  double ep = e;
  const int ste = yibc07(bcrv, e, &ep);
  if (ste < 0) return callee("yifcD0: yibc07 error:status =", ste);
  const bool moved = ste == 1;
  int ebrkn = -1;
  for (int j = 0; j <= nsgm; ++j) {
    if (std::fabs(ep - brk[j]) <= kBrkEps) {
      ebrkn = j;
      ep = brk[j];
      break;
    }
  }
  const bool ematch = ebrkn >= 0;
  double eout = ep;
  if (periodic) {
    if (ematch) {
      if (moved) {
        eout = P + ep;
        ebrkn += nsgm;
      }
    } else {
      eout = e;
    }
  }

  if (!smatch) {
    if (s < brk[0]) {
      sbrkn = 0;
    } else {
      for (int i = 1; i <= nsgm; ++i) {
        if (brk[i] > s) {
          sbrkn = i - 1;
          break;
        }
      }
    }
  }
  if (!ematch) {
    const int shift = (periodic && moved) ? nsgm : 0;
    if (ep <= brk[nsgm]) {
      for (int j = nsgm - 1; j >= 0; --j) {
        if (brk[j] < ep) {
          ebrkn = j + 1 + shift;
          break;
        }
      }
    } else {
      ebrkn = nsgm + shift;
    }
  }
  if (sbrkn < 0 || ebrkn < 0) return Fail(snap, "yifcD0: system error", -9);
  *ts_p = s;
  *te_p = eout;
  *sbrkn_p = sbrkn;
  *ebrkn_p = ebrkn;
  *sftnum_p = sftnum;
  *period_p = P;
  if (snap) {
    BdgSnpVal("ts", "%26.20E", s);
    BdgSnpVal("te", "%26.20E", eout);
    BdgSnpVal("sbrkn", "%d", sbrkn);
    BdgSnpVal("ebrkn", "%d", ebrkn);
    BdgSnpVal("sftnum", "%d", sftnum);
  }
  return result;
}

int ywangcvJ1(const YCrv* crv_p, const double* /*tol*/, double* vecTS, double* vecTE,
              double* ang) {
  BDG_TRACE(63329, "ywangcvJ1");
  const bool snap = bdg_trc.snapping();
  *ang = 0.0;
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr) return Fail(snap, nullptr, -30);
  const YBcrv* bcrv = crv_p->bcrv_p;
  int n = 1;
  if (bcrv->ctyp == YBCIRCLE || bcrv->ctyp == YBELLIPS) {
    n = 3;
  } else if (bcrv->ctyp == YBFCRV) {
    if (bcrv->crv_exp_p == nullptr) return Fail(snap, nullptr, -30);
    n = bcrv->crv_exp_p->nsgm;
  }
  if (n > 99) n = 99;
  if (n < 1) n = 1;
  double par[2] = {0.0, 0.0};
  int ends = 0;
  if (yvtp01(crv_p, par, &ends) != 0) return Fail(snap, "ywangcvJ1 : yvtp01 error", -30);
  double prev[2] = {0.0, 0.0};
  double prev_chord[3] = {0.0, 0.0, 0.0};
  const double step = (par[1] - par[0]) / n;
  for (int i = 0; i <= n; ++i) {
    const double t = i == n ? par[1] : par[0] + step * i;
    double val[3] = {0.0, 0.0, 0.0};
    if (yvcv00(bcrv, t, 0, val) < 0) return Fail(snap, "ywangcvJ0 : yvcv00 error", -30);
    if (i > 0) {
      double chord[3] = {val[0] - prev[0], val[1] - prev[1], 0.0};
      if (i == 1) {
        for (int k = 0; k < 3; ++k) vecTS[k] = chord[k];
      } else {
        double a = 0.0;
        if (zqvt14(prev_chord, chord, &a) == 0) *ang += a;
      }
      if (i == n) {
        for (int k = 0; k < 3; ++k) vecTE[k] = chord[k];
      }
      for (int k = 0; k < 3; ++k) prev_chord[k] = chord[k];
    }
    prev[0] = val[0];
    prev[1] = val[1];
  }
  if (snap) {
    Bdgsnp("vecTS", "E", vecTS, 3, 3);
    Bdgsnp("vecTE", "E", vecTE, 3, 3);
    BdgSnpVal("ang", "%26.20E", *ang);
  }
  return 0;
}
