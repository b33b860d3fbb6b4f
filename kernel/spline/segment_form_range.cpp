// The Bezier segment form of a base curve over a parameter range, settled
// against the curve: the whole curve, a range clamped into the curve's own
// range, or whole periods of a closed curve. On a closed curve whose range
// was moved into the base period the break points are carried back into
// the caller's range afterwards.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/base/zgeom.h"

namespace {

constexpr double kEps = 1e-9;

struct Out {
  int* m;
  int* ncp;
  int* nsgm;
  double** brk;
  double** cp;
};

int Finish(bool snap, int status, const Out& o) {
  if (snap) {
    BdgSnpLin("***** Finish [yksg01Y0] *****");
    BdgSnpVal("status", "%d", status);
    BdgSnpVal("m", "%d", *o.m);
    BdgSnpVal("ncp", "%d", *o.ncp);
    BdgSnpVal("nsgm", "%d", *o.nsgm);
    if (*o.brk != nullptr) Bdgsnp("brk", "E", *o.brk, *o.nsgm + 1, 4);
    if (*o.cp != nullptr) Bdgsnp("cp", "E", *o.cp, 3 * *o.ncp, 3);
  }
  return status;
}

// Releases what was made, nulls both pointers and reports the status.
int Fail(bool snap, int status, const Out& o, const char* line = nullptr) {
  if (snap && line != nullptr) BdgSnpLin(line);
  if (*o.brk != nullptr) WmFreeWk(*o.brk);
  if (*o.cp != nullptr) WmFreeWk(*o.cp);
  *o.brk = nullptr;
  *o.cp = nullptr;
  BdgErrSts(status);
  return Finish(snap, status, o);
}

double* Doubles(long long n) {
  if (n <= 0 || 8 * n > INT32_MAX) return nullptr;
  return static_cast<double*>(WmFAllcWk(0, WmSizAry(n, 8)));
}

bool Within(double a, double b) { return std::fabs(a - b) <= kEps; }

// A break value b of the base period carried back into ts .. te (ts < te).
double Back(double b, double ts, double te, double period) {
  if (b > ts && b < te) return b;
  if ((b >= ts - kEps && b <= ts) || (b >= te && b <= te + kEps)) {
    if (b < ts + kEps) return ts;
    return Within(b, ts + period) ? ts : te;
  }
  const double f = zqPrdFold(b, ts, period);
  if (Within(f, ts) || Within(f, ts + period)) return ts;
  if (Within(f, te)) return te;
  if (f < te) return f;
  return std::fabs(f - te) <= std::fabs(f - period - ts) ? f : f - period;
}

}  // namespace

int yksg01Y0(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
             int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p) {
  BDG_TRACE(61182, "yksg01Y0");
  const bool snap = bdg_trc.snapping();
  const Out o{m, ncp, nsgm, brk_p, cp_p};
  *brk_p = nullptr;
  *cp_p = nullptr;
  if (snap) {
    BdgSnpLin("***** Process [yksg01Y0] *****");
    WmSnpBcrv(bdg_trc.id(), "bcrv_p", bcrv_p);
    BdgSnpVal("rng_flag", "%d", rng_flag);
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("make_flag", "%d", make_flag);
    BdgSnpVal("option", "%d", option);
  }
  if (bcrv_p == nullptr) return Fail(snap, -2, o, "bcrv_p is NULL");

  // 1: natural range and period.
  double cs = 0.0, ce = 0.0, period = 0.0;
  bool closed = false;
  switch (bcrv_p->ctyp) {
    case YBLINE:
      break;
    case YBCIRCLE:
    case YBELLIPS:
      if (bcrv_p->attribute_u == nullptr) return Fail(snap, -2, o, "attribute is NULL");
      ce = period = kZ2Pi;
      closed = true;
      break;
    case YBFCRV: {
      const YCrvExp* e = bcrv_p->crv_exp_p;
      if (e == nullptr || e->bspl_ary_p == nullptr || e->bspl_ary_p->brk_p == nullptr) {
        return Fail(snap, -2, o, "crv_exp_p is NULL");
      }
      cs = e->bspl_ary_p->brk_p[0];
      ce = e->bspl_ary_p->brk_p[e->nsgm];
      if (e->form == YPERIODIC) {
        closed = true;
        period = std::fabs(ce - cs);
      }
      break;
    }
    default:
      return Fail(snap, -50, o, "ctyp is error");
  }
  if (bcrv_p->ctyp == YBLINE && bcrv_p->attribute_u == nullptr) {
    return Fail(snap, -2, o, "attribute is NULL");
  }

  // 2: the range to build and the whole-curve flag.
  double t1 = cs, t2 = ce;
  int whole = 1;
  int result = 0;
  if (rng_flag == 0) {
    if (bcrv_p->ctyp == YBLINE) return Finish(snap, 1, o);
  } else {
    if (te < ts) {
      const double w = ts;
      ts = te;
      te = w;
    }
    if (te - ts <= kEps) return Fail(snap, -1, o, "range error");
    if (closed && te - ts >= period - kEps) {
      t1 = ts;
      if (ts < cs || ts > ce) {
        t1 = zqPrdFold(ts, cs, period);
      }
      t2 = std::fmin(t1 + (te - ts), t1 + period);
      if (Within(t1, cs) && Within(t2, ce)) {
        t1 = cs;
        t2 = ce;
        whole = 1;
      } else {
        whole = 2;
      }
    } else {
      YaPrmRange r{};
      const int st = yibc11Y0(bcrv_p, YBND, ts, te, 0, &r);
      if (st < 0 || st == 1) return Fail(snap, -9, o, "yibc11Y0 error");
      whole = 0;
      if (st == 0) {
        t1 = r.ts;
        t2 = r.te;
      } else {
        t1 = ts;
        t2 = te;
        if (bcrv_p->ctyp != YBLINE) {
          const double c1 = std::fmin(std::fmax(t1, cs), ce);
          const double c2 = std::fmin(std::fmax(t2, cs), ce);
          if (c1 != t1 || c2 != t2) result = 2;
          t1 = c1;
          t2 = c2;
        }
      }
      if (bcrv_p->ctyp != YBLINE && Within(t1, cs) && Within(t2, ce)) {
        t1 = cs;
        t2 = ce;
        whole = 1;
      }
      if (t2 - t1 <= kEps) return Fail(snap, -1, o, "range error");
    }
  }

  // 3: counts and conversion.
  if (bcrv_p->ctyp == YBFCRV) {
    const int st = yksgA0(bcrv_p, whole, t1, t2, make_flag, option, kEps, m, ncp, nsgm, brk_p,
                          cp_p);
    if (st < 0) return Fail(snap, st, o, "yksgA0 error");
  } else {
    int kind = 1;
    if (bcrv_p->ctyp == YBLINE) {
      *m = 1;
      *nsgm = 1;
      *ncp = 2;
    } else {
      kind = bcrv_p->ctyp == YBCIRCLE ? 2 : 3;
      const double span = t2 - t1;
      int q = static_cast<int>(std::floor(span / kZHalfPi));
      if (std::fmod(span, kZHalfPi) > kEps) ++q;
      if (q < 1) q = 1;
      *m = 2;
      *nsgm = q;
      *ncp = 2 * q + 1;
    }
    if (option == 1) return Finish(snap, result, o);
    static const char* const kBrkLine[3] = {"memory alloc err (brk_p 1)",
                                            "memory alloc err (brk_p 2)",
                                            "memory alloc err (brk_p 3)"};
    static const char* const kCpLine[3] = {"memory alloc err (cp_p 1)", "memory alloc err (cp_p 2)",
                                           "memory alloc err (cp_p 3)"};
    *brk_p = Doubles(*nsgm + 1LL);
    if (*brk_p == nullptr) return Fail(snap, -10, o, kBrkLine[kind - 1]);
    if (option == 0) {
      *cp_p = Doubles(3LL * *ncp);
      if (*cp_p == nullptr) return Fail(snap, -10, o, kCpLine[kind - 1]);
    }
    const int st = yksgAnalytic(bcrv_p, t1, t2, *ncp, *nsgm, option, *brk_p, *cp_p);
    if (st < 0) return Fail(snap, st, o, "zksgA error");
  }

  // 4: break points back into the caller's range.
  if (rng_flag == 1 && closed && *brk_p != nullptr && (t1 < ts || t1 > te)) {
    const bool one_period = std::fabs(std::fabs(te - ts) - period) < kEps;
    for (int k = 0; k <= *nsgm; ++k) {
      (*brk_p)[k] = (one_period && k == *nsgm) ? te : Back((*brk_p)[k], ts, te, period);
    }
  }
  return Finish(snap, result, o);
}
