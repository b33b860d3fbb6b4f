// Length of a base curve between two parameters, in space or projected onto
// the XY plane: closed forms for lines and circles, Simpson's rule for
// ellipses and projected circles, and a Gauss-Legendre rule on every segment
// of a free curve, never across a break.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kTurn = kZ2Pi + 1e-10;  // one turn and 1e-10
constexpr double kPrmEps = 1.0e-10;

double SpeedOf(int dim, const double* d1) {
  if (dim == 2) return std::sqrt(d1[0] * d1[0] + d1[1] * d1[1]);
  if (dim == 3) return std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
  return 0.0;
}

double GeneralSpeed(void* atr, double t) { return yncv01F0(static_cast<YLenAtr*>(atr), t); }
double PacketSpeed(void* atr, double t) { return yncv01F1(static_cast<YLenAtr*>(atr), t); }

// The free-curve walk: GL(a, b) added to the length; false when the rule or
// an evaluation under it failed.
struct Walk {
  YbsmFunc f;
  YLenAtr* atr;
  int n;
  double* length_p;
  bool Add(double a, double b) {
    double v = 0.0;
    if (ybsm00(f, atr, a, b, n, &v) != 0 || atr->eval_sts != 0) return false;
    *length_p += v;
    return true;
  }
};

}  // namespace

double yncv01F0(YLenAtr* out_atr_p, double t) {
  BDG_TRACE(66344, "yncv01F0");
  double val[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // A failed evaluation would give a wrong length silently: mark it.
  if (yvcv00(out_atr_p->bcrv_p, t, 1, val) < 0) out_atr_p->eval_sts = -9;
  return SpeedOf(out_atr_p->dim, val + 3);
}

double yncv01F1(YLenAtr* out_atr_p, double t) {
  BDG_TRACE(66487, "yncv01F1");
  double val[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  if (yvfcD1(out_atr_p->bcrv_p, out_atr_p->ipkt_p, t, 1, -1, val) != 0) {
    for (double& v : val) v = 0.0;
    if (yvcv00(out_atr_p->bcrv_p, t, 1, val) < 0) out_atr_p->eval_sts = -9;
  }
  return SpeedOf(out_atr_p->dim, val + 3);
}

int yncv01(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* tol,
           double* length_p) {
  BDG_TRACE(63131, "yncv01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("s_prm", "%26.20E", s_prm);
    BdgSnpVal("e_prm", "%26.20E", e_prm);
  }
  *length_p = 0.0;
  if (dim != 2 && dim != 3) return BdgFail(snap, "dim is illegal", -1);
  if (bcrv_p == nullptr) return BdgFail(snap, "bcrv_p is NULL", -1);
  if (dim == 3 && bcrv_p->dim == 2) return BdgFail(snap, "3D calculation of 2D curve is illegal", -40);
  if (tol == nullptr || !(tol[0] > 0.0) || !(tol[1] > 0.0))
    return BdgFail(snap, "tolelance is illegal", -31);
  const double prm[2] = {s_prm, e_prm};
  if (!ykrcIn(prm, 2)) return BdgFail(snap, "parameter not finite", -9);
  int status = yncv01Y0(dim, bcrv_p, s_prm, e_prm, tol, length_p);
  if (status == 2) status = 0;
  // Input beyond the safe range may overflow: no length rather than NaN.
  if (status >= 0 && !ykrcFin(length_p, 1)) {
    *length_p = 0.0;
    status = -9;
  }
  if (status < 0) BdgErrSts(status);
  if (snap) {
    BdgSnpVal("length", "%26.20E", *length_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int yncv01Y0(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* tol,
             double* length_p) {
  BDG_TRACE(66489, "yncv01Y0");
  const bool snap = bdg_trc.snapping();
  *length_p = 0.0;
  if (std::fabs(e_prm - s_prm) < kPrmEps) return 0;
  const double width = e_prm - s_prm;
  switch (bcrv_p->ctyp) {
    case YBLINE: {
      const auto* atr = static_cast<const YLinAtr*>(bcrv_p->attribute_u);
      const double* d = atr->drc_vec;
      // Scaled by the direction's length, so that a line whose direction is
      // not a unit vector is measured by its points all the same.
      double sq = d[0] * d[0] + d[1] * d[1];
      if (dim == 3 && bcrv_p->dim == 3) sq += d[2] * d[2];
      if (sq < 0.0) sq = 0.0;
      *length_p = std::sqrt(sq) * width;
      return 0;
    }
    case YBCIRCLE:
    case YBELLIPS: {
      if (bcrv_p->ctyp == YBCIRCLE && dim == bcrv_p->dim) {
        const auto* atr = static_cast<const YCirAtr*>(bcrv_p->attribute_u);
        *length_p = width * atr->radius;
      } else {
        YLenAtr atr{dim, bcrv_p, nullptr, 0};
        if (ybsm02(GeneralSpeed, &atr, s_prm, e_prm, 1.0e-6, length_p) != 0 ||
            atr.eval_sts != 0) {
          BdgErrSts(-9);
          return -9;
        }
      }
      return std::fabs(width) > kTurn ? 2 : 0;
    }
    case YBFCRV:
      return yncv01D0(dim, bcrv_p, s_prm, e_prm, tol, length_p);
    default:
      return BdgFail(snap, "bcrv_p->ctyp is illegal", -1);
  }
}

int yncv01D0(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* /*tol*/,
             double* length_p) {
  BDG_TRACE(66488, "yncv01D0");
  const bool snap = bdg_trc.snapping();
  auto line = [&](const char* text) {
    if (snap) BdgSnpLin(text);
  };
  const YCrvExp* exp = bcrv_p->crv_exp_p;
  if (exp == nullptr || exp->bspl_ary_p == nullptr || exp->nsgm < 1)
    return BdgFail(snap, "crv_exp_p is NULL", -9);
  const int nsgm = exp->nsgm;
  const double* brk = exp->bspl_ary_p->brk_p;

  int ori = 1;
  double s1 = s_prm, e1 = e_prm;
  if (e_prm < s_prm) {
    ori = -1;
    s1 = e_prm;
    e1 = s_prm;
  }
  double period = 0.0;
  const int prd = yibc03(bcrv_p, &period);
  if (prd < 0) return BdgFail(snap, nullptr, -9);

  YLenAtr atr{dim, bcrv_p, nullptr, 0};
  Walk walk{GeneralSpeed, &atr, 11, length_p};
  if (exp->rat == YNRAT && exp->unimlt == exp->m && exp->m >= 4 && exp->m <= 30) {
    if (yvfcD0(3, exp->m, 2, &atr.ipkt_p) != 0) return BdgFail(snap, "yvfcD0 error", -9);
    walk.f = PacketSpeed;
    walk.n = 15;
  }

  int status = 0;
  bool ok = true;
  if (prd != 0) {
    // Open curve.
    int sidx = 0, eidx = 0;
    const int ss = zbpr03(nsgm + 1, brk, s1, kPrmEps, &sidx);
    const int es = zbpr03(nsgm + 1, brk, e1, kPrmEps, &eidx);
    if (ss < 0 || es < 0) {
      ok = false;
    } else if (ss == 2 || es == 1) {
      line("区間は基底線外部");
      ok = walk.Add(s1, e1);
      status = 1;
    } else if (ss == 0 && es == 0 && sidx == eidx) {
      line("区間は１セグメント内部");
      ok = walk.Add(s1, e1);
    } else {
      if (ss == 1) {
        line("始端から始break pointまで");
        ok = ok && walk.Add(s1, brk[0]);
        status = 1;
        s1 = brk[0];
        sidx = 0;
      }
      if (es == 2) {
        line("終break pointから終端まで");
        ok = ok && walk.Add(brk[nsgm], e1);
        status = 1;
        e1 = brk[nsgm];
        eidx = nsgm;
      }
      if (ss == 0) {
        line("始端からセグメント終break pointまで");
        ok = ok && walk.Add(s1, brk[sidx]);
        s1 = brk[sidx];
      }
      if (es == 0) {
        line("セグメント始break pointから終端まで");
        --eidx;
        ok = ok && walk.Add(brk[eidx], e1);
        e1 = brk[eidx];
      }
      for (int k = sidx; ok && k < eidx; ++k) ok = walk.Add(brk[k], brk[k + 1]);
    }
  } else {
    // Periodic curve.
    bool done = false;
    const double d = e1 - s1;
    if (d > period - kPrmEps) {
      double count = 1.0;
      if (d > period + kPrmEps) {
        line("** １周期より大きい **");
        count = std::trunc(d / period);
        status = 2;
      } else {
        line("** ピッタリ１周期分 **");
      }
      const double before = *length_p;
      *length_p = 0.0;
      for (int k = 0; ok && k < nsgm; ++k) ok = walk.Add(brk[k], brk[k + 1]);
      *length_p = before + count * *length_p;
      e1 -= count * period;
      if (e1 < s1 - kPrmEps) {
        line("** e_prm1 を s_prm1 に丸め **");
        e1 = s1;
      }
      if (std::fabs(e1 - s1) < kPrmEps) {
        line("** パラメタ幅が周期の倍数 **");
        done = true;
      }
    }
    if (ok && !done) {
      double fs = 0.0, fe = 0.0;
      const int st_s = zbpr00(brk[0], brk[nsgm], s1, period, 1, kPrmEps, &fs);
      if (st_s < 0 || st_s > 2) {
        if (snap) BdgSnpVal("s_prm1: zbpr00 error status", "%d", st_s);
        ok = false;
      }
      const int st_e = ok ? zbpr00(brk[0], brk[nsgm], e1, period, 2, kPrmEps, &fe) : 0;
      if (ok && (st_e < 0 || st_e > 2)) {
        if (snap) BdgSnpVal("e_prm1: zbpr00 error status", "%d", st_e);
        ok = false;
      }
      if (ok) {
        const double w = e1 - s1;
        s1 = fs;
        int sidx = 0, eidx = 0;
        const int ss = zbpr03(nsgm + 1, brk, s1, kPrmEps, &sidx);
        const int es = zbpr03(nsgm + 1, brk, fe, kPrmEps, &eidx);
        if (ss < 0 || ss == 1 || ss == 2 || es < 0 || es == 1 || es == 2) {
          ok = false;
        } else if (ss == 0 && es == 0 && sidx == eidx && brk[sidx] - brk[sidx - 1] > w) {
          line("周期跨ぎでない");
          ok = walk.Add(s1, s1 + w);
        } else {
          if (ss == 0) ok = ok && walk.Add(s1, brk[sidx]);
          if (es == 0) {
            --eidx;
            ok = ok && walk.Add(brk[eidx], fe);
          }
          if (sidx <= eidx) {
            line("周期跨ぎでない");
            for (int k = sidx; ok && k < eidx; ++k) ok = walk.Add(brk[k], brk[k + 1]);
          } else {
            line("周期跨ぎ");
            for (int k = sidx; ok && k < nsgm; ++k) ok = walk.Add(brk[k], brk[k + 1]);
            for (int k = 0; ok && k < eidx; ++k) ok = walk.Add(brk[k], brk[k + 1]);
          }
        }
      }
    }
  }
  if (ori == -1) *length_p = -*length_p;
  if (atr.ipkt_p != nullptr && yvfcD2(atr.ipkt_p) != 0) BdgErrSts(-10);
  if (!ok) return BdgFail(snap, nullptr, -9);
  return status;
}
