// The Bezier segment form of a kernel curve over a parameter range: degree,
// segment count, break points and the control points of a chain of Bezier
// segments that share their end points. Lines, circles and ellipses are
// placed by the segment-form makers of the kernel base; free curves are cut
// from their own segments, converted first when they are rational or not
// Bezier-segmented.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kRangeEps = 1e-9;   // shortest range that can be made

// The outputs of one call, nulled on entry.
struct SegOut {
  int* m;
  int* ncp;
  int* nsgm;
  double** brk;
  double** cp;
};

void Clear(const SegOut& o) {
  *o.brk = nullptr;
  *o.cp = nullptr;
}

// Frees what the call made and nulls the pointers.
void Drop(const SegOut& o) {
  if (*o.brk != nullptr) WmFreeWk(*o.brk);
  if (*o.cp != nullptr) WmFreeWk(*o.cp);
  Clear(o);
}

void SnapProcess(const char* name) { BdgSnpLinF("***** Process [%s] *****", name); }

void SnapInputs(double ts, double te, int make_flag, int option) {
  BdgSnpVal("ts", "%26.20E", ts);
  BdgSnpVal("te", "%26.20E", te);
  BdgSnpVal("make_flag", "%d", make_flag);
  BdgSnpVal("option", "%d", option);
}

// The way-out snap: status, counts, pointers and the arrays made.
int Finish(bool snap, const char* name, int status, const SegOut& o) {
  if (snap) {
    BdgSnpLinF("***** Finish [%s] *****", name);
    BdgSnpVal("status", "%d", status);
    BdgSnpVal("m", "%d", *o.m);
    BdgSnpVal("ncp", "%d", *o.ncp);
    BdgSnpVal("nsgm", "%d", *o.nsgm);
    BdgSnpLinF("brk_p = %p", static_cast<void*>(*o.brk));
    BdgSnpLinF("cp_p = %p", static_cast<void*>(*o.cp));
    if (*o.brk != nullptr) Bdgsnp("brk", "E", *o.brk, *o.nsgm + 1, 4);
    if (*o.cp != nullptr) Bdgsnp("cp", "E", *o.cp, 3 * *o.ncp, 3);
  }
  return status;
}

// A failure: the arrays made are freed, the status reported.
int Fail(bool snap, const char* name, int status, const SegOut& o, const char* what = nullptr) {
  if (snap && what != nullptr) BdgSnpLin(what);
  Drop(o);
  BdgErrSts(status);
  return Finish(snap, name, status, o);
}

double* AllocDoubles(int n) {
  return static_cast<double*>(WmAllcWk(WmSizAry(n, 8)));
}

// The arrays of a free curve's expression, or null when one is missing.
const YBsplAry* FreeArrays(const YBcrv* b) {
  if (b->crv_exp_p == nullptr) return nullptr;
  const YBsplAry* a = b->crv_exp_p->bspl_ary_p;
  if (a == nullptr || a->brk_p == nullptr) return nullptr;
  return a;
}

// The k (from 1) with brk[k-1] <= t < brk[k], or 0.
int FindFirst(const double* brk, int nsgm, double t) {
  for (int k = 1; k <= nsgm; ++k) {
    if (brk[k - 1] <= t && t < brk[k]) return k;
  }
  return 0;
}

// The k (from 1) with brk[k-1] < t <= brk[k], or 0.
int FindLast(const double* brk, int nsgm, double t) {
  for (int k = 1; k <= nsgm; ++k) {
    if (brk[k - 1] < t && t <= brk[k]) return k;
  }
  return 0;
}

// First and last segment numbers of ts .. te; on a periodic curve the last
// runs past nsgm when the range crosses the seam or is one whole period.
int ykagA0_zwrngfcH0(int all_flag, double ts, double te, const double* brk, int nsgm,
                     int period, std::int32_t* sgm_num) {
  BDG_TRACE(61183, "ykagA0_zwrngfcH0");
  const bool snap = bdg_trc.snapping();
  if (period == 0) {
    int s1 = brk[1] > ts ? 1 : FindFirst(brk, nsgm, ts);
    int s2 = brk[nsgm - 1] < te ? nsgm : FindLast(brk, nsgm, te);
    sgm_num[0] = s1 == 0 ? 1 : s1;
    sgm_num[1] = s2 == 0 ? nsgm : s2;
    return 0;
  }
  if (period != 1) {
    if (snap) BdgSnpLin("period error");
    BdgErrSts(-9);
    return -9;
  }
  double wts = 0.0, wte = 0.0;
  int k = 0;
  if (zqPrdWrap(brk[0], brk[nsgm], ts, &wts, &k) != 0 ||
      zqPrdWrap(brk[0], brk[nsgm], te, &wte, &k) != 0) {
    if (snap) BdgSnpLin("zwtseprG0 error");
    BdgErrSts(-9);
    return -9;
  }
  int s1;
  if (brk[1] > wts) {
    s1 = 1;
  } else if (wts > brk[nsgm - 1]) {
    s1 = nsgm;
  } else {
    s1 = FindFirst(brk, nsgm, wts);
    if (s1 == 0) s1 = 1;
  }
  int s2;
  if (std::fabs(wte - brk[0]) < 1e-8) {
    s2 = nsgm;
  } else {
    s2 = FindLast(brk, nsgm, wte);
    if (s2 != 0) {
      if (wte < wts || all_flag > 1) s2 += nsgm;
    } else {
      s2 = wte > brk[0] ? 1 : nsgm;
    }
  }
  sgm_num[0] = s1;
  sgm_num[1] = s2;
  return 0;
}

// Break points of segments sgm1 .. sgm2 (sgm2 may run past nsgm on a
// periodic curve), placed so that the first segment holds ts.
int yksgA0_zwrefprG0(int period, double ts, int sgm1, int sgm2, int nsgm, const double* brk_in,
                     double* brk_out) {
  BDG_TRACE(61183, "yksgA0_zwrefprG0");
  const int n = sgm2 - sgm1 + 2;
  if (period == 0) {
    for (int i = 0; i < n; ++i) brk_out[i] = brk_in[sgm1 - 1 + i];
    return 0;
  }
  const double P = brk_in[nsgm] - brk_in[0];
  for (int c = sgm1 - 1, i = 0; c <= sgm2; ++c, ++i) {
    brk_out[i] = (c / nsgm) * P + brk_in[c % nsgm];
  }
  if (P > 0.0) {
    double d = std::ceil((brk_out[0] - ts) / P);
    if (d > 0.0) {
      for (int i = 0; i < n; ++i) brk_out[i] -= d * P;
    }
    double f = std::ceil((ts - brk_out[1]) / P);
    if (f > 0.0) {
      for (int i = 0; i < n; ++i) brk_out[i] += f * P;
    }
  }
  return 0;
}

// Control points of segments sgm_num[0] .. sgm_num[1] of a non-rational
// Bezier-segmented expression, continued from the first point past the
// seam of a periodic curve.
int yksgA0_ywclpcsG4(const YCrvExp* exp, const std::int32_t* sgm_num, double* cp_p) {
  BDG_TRACE(61183, "yksgA0_ywclpcsG4");
  if (exp->rat != YNRAT || exp->unimlt != exp->m) {
    if (bdg_trc.snapping()) BdgSnpLin("YCrvExp error");
    BdgErrSts(-50);
    return -50;
  }
  const int m = exp->m;
  const int s1 = sgm_num[0];
  const int s2 = sgm_num[1];
  const double* src = exp->bspl_ary_p->bspl_cp_p;
  if (s2 <= exp->nsgm) {
    const int n = m * (s2 - s1 + 1) + 1;
    for (int i = 0; i < 3 * n; ++i) cp_p[i] = src[3 * (s1 - 1) * m + i];
    return 0;
  }
  const int n1 = m * (exp->nsgm - s1 + 1);
  for (int i = 0; i < 3 * n1; ++i) cp_p[i] = src[3 * (s1 - 1) * m + i];
  const int n2 = (s2 - exp->nsgm) * m + 1;
  for (int i = 0; i < 3 * n2; ++i) cp_p[3 * n1 + i] = src[i];
  return 0;
}

// Drops the first segment of the arrays (brk may be the only one made).
void DropFirst(int m, int* nsgm, int* ncp, double* brk, double* cp) {
  for (int i = 0; i < *nsgm; ++i) brk[i] = brk[i + 1];
  if (cp != nullptr) {
    for (int i = 0; i < 3 * (*ncp - m); ++i) cp[i] = cp[3 * m + i];
  }
  *nsgm -= 1;
  *ncp -= m;
}

// Distance of a from b, on a periodic curve the shortest over whole periods.
double PrdDist(double a, double b, double period) {
  double d = std::fabs(a - b);
  if (period > 0.0) {
    d = std::fmod(d, period);
    if (period - d < d) d = period - d;
  }
  return d;
}

}  // namespace

int yksgA0(const YBcrv* bcrv_p, int all_flag, double ts, double te, int make_flag, int option,
           double eps, int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p) {
  BDG_TRACE(61183, "yksgA0");
  const bool snap = bdg_trc.snapping();
  const SegOut o{m, ncp, nsgm, brk_p, cp_p};
  Clear(o);
  *m = *ncp = *nsgm = 0;
  if (snap) {
    SnapProcess("yksgA0");
    WmSnpBcrv(bdg_trc.id(), "yksgA0 bcrv", bcrv_p);
    BdgSnpVal("all_flag", "%d", all_flag);
    SnapInputs(ts, te, make_flag, option);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  if (bcrv_p == nullptr || FreeArrays(bcrv_p) == nullptr) {
    return Fail(snap, "yksgA0", -2, o, "crv_exp_p is NULL");
  }
  // A curve not yet in non-rational Bezier-segmented form is converted into
  // a temporary curve, freed on every way out.
  YCrv* conv = nullptr;
  const YBcrv* src = bcrv_p;
  if (bcrv_p->crv_exp_p->unimlt != bcrv_p->crv_exp_p->m || bcrv_p->crv_exp_p->rat != YNRAT) {
    const double tol[2] = {0.01, 0.0002617};
    const int st = yzbcM0(bcrv_p, ts, te, make_flag, tol, &conv);
    if (st < 0) {
      if (conv != nullptr) WmFreeCvC(conv);
      return Fail(snap, "yksgA0", st, o, "yzbcM0 error");
    }
    src = conv->bcrv_p;
  }
  auto out = [&](int status, const char* what) {
    if (conv != nullptr) WmFreeCvC(conv);
    if (status < 0) return Fail(snap, "yksgA0", status, o, what);
    return Finish(snap, "yksgA0", status, o);
  };
  const YCrvExp* exp = src->crv_exp_p;
  const double* brk = exp->bspl_ary_p->brk_p;
  const int n = exp->nsgm;
  const int deg = exp->m;
  const int periodic = exp->form == YPERIODIC ? 1 : 0;
  const double period = periodic ? brk[n] - brk[0] : 0.0;
  std::int32_t sg[2] = {1, n};
  if (all_flag != 1) {
    if (ykagA0_zwrngfcH0(all_flag, ts, te, brk, n, periodic, sg) != 0) {
      return out(-9, "ykagA0_zwrngfcH0 error");
    }
    // A range that ends just past the start of its last segment leaves it out.
    if (sg[1] > sg[0] && PrdDist(te, brk[(sg[1] - 1) % n], period) < eps) sg[1] -= 1;
  }
  *m = deg;
  *nsgm = sg[1] - sg[0] + 1;
  *ncp = deg * *nsgm + 1;
  if (option == 1) return out(0, nullptr);
  *brk_p = AllocDoubles(*nsgm + 1);
  if (*brk_p == nullptr) return out(-10, "memory alloc err (brk_p)");
  if (option == 0) {
    *cp_p = AllocDoubles(3 * *ncp);
    if (*cp_p == nullptr) return out(-10, "memory alloc err (cp_p)");
  }
  if (yksgA0_zwrefprG0(periodic, ts, sg[0], sg[1], n, brk, *brk_p) != 0) {
    return out(-9, "yksgA0_zwrefprG0 error");
  }
  if (option == 0 && yksgA0_ywclpcsG4(exp, sg, *cp_p) != 0) {
    return out(-9, "yksgA0_ywclpcsG4 error");
  }
  if (make_flag != 0) return out(0, nullptr);

  // Cut the end segments at the range ends.
  double* b = *brk_p;
  const bool start_fits = std::fabs(b[0] - ts) < eps;
  const bool end_fits = std::fabs(b[*nsgm] - te) < eps;
  if (option == 2) {
    b[0] = ts;
    b[*nsgm] = te;
    return out(0, nullptr);
  }
  double* c = *cp_p;
  // Split buffers: front then back half, on the stack while they fit.
  double stack[100];
  double* buf = stack;
  const int half = 3 * (deg + 1);
  if (2 * half > 100) {
    buf = AllocDoubles(2 * half);
    if (buf == nullptr) return out(-10, "memory alloc err (split)");
  }
  double* fr = buf;
  double* bk = buf + half;
  int status = 0;
  const char* what = nullptr;
  if (!start_fits) {
    const double u = (ts - b[0]) / (b[1] - b[0]);
    for (int i = 0; i < half; ++i) fr[i] = bk[i] = c[i];
    const int st = zdfc10(exp->dim, deg, c, u, fr, bk);
    if (st < 0) {
      status = -9;
      what = "zdfc10 error";
    } else if (std::fabs(1.0 - u) < eps && *nsgm > 1) {
      DropFirst(deg, nsgm, ncp, b, c);
    } else if (st == 0) {
      b[0] = ts;
      for (int i = 0; i < half; ++i) c[i] = bk[i];
    }
  }
  if (status == 0 && !end_fits) {
    const int ns = *nsgm;
    double* last = c + 3 * deg * (ns - 1);
    const double u = (te - b[ns - 1]) / (b[ns] - b[ns - 1]);
    for (int i = 0; i < half; ++i) fr[i] = bk[i] = last[i];
    const int st = zdfc10(exp->dim, deg, last, u, fr, bk);
    if (st < 0) {
      status = -9;
      what = "zdfc10 error";
    } else if (st == 0) {
      b[ns] = te;
      for (int i = 0; i < half; ++i) last[i] = fr[i];
    } else if (ns > 1 && std::fabs(te - b[ns - 1]) < std::fabs(te - b[ns])) {
      *nsgm -= 1;
      *ncp -= deg;
    }
  }
  if (buf != stack) WmFreeWk(buf);
  return out(status, what);
}

int yksgAnalytic(const YBcrv* bcrv_p, double t1, double t2, int ncp, int nsgm, int option,
                 double* brk, double* cp) {
  const int dim = bcrv_p->dim;
  if (bcrv_p->ctyp == YBLINE) {
    const YLinAtr* a = static_cast<const YLinAtr*>(bcrv_p->attribute_u);
    return zksgA0(dim, a->pnt, a->drc_vec, t1, t2, option, brk, cp);
  }
  if (bcrv_p->ctyp == YBCIRCLE) {
    const YCirAtr* a = static_cast<const YCirAtr*>(bcrv_p->attribute_u);
    return zksgA1(dim, a->center, a->base_x, a->base_y, a->radius, t1, t2, ncp, nsgm, option, brk,
                  cp);
  }
  const YElpAtr* a = static_cast<const YElpAtr*>(bcrv_p->attribute_u);
  return zksgA2(dim, a->center, a->base_x, a->base_y, a->lradius, a->sradius, t1, t2, ncp, nsgm,
                option, brk, cp);
}

int yksg01(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
           int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p) {
  BDG_TRACE(61182, "yksg01");
  const bool snap = bdg_trc.snapping();
  const SegOut o{m, ncp, nsgm, brk_p, cp_p};
  Clear(o);
  *m = *ncp = *nsgm = 0;
  if (snap) {
    SnapProcess("yksg01");
    WmSnpBcrv(bdg_trc.id(), "yksg01 bcrv", bcrv_p);
    BdgSnpVal("rng_flag", "%d", rng_flag);
    SnapInputs(ts, te, make_flag, option);
  }
  if (bcrv_p == nullptr) return Fail(snap, "yksg01", -2, o, "bcrv_p is NULL");

  // The curve range and the period.
  double cs = 0.0, ce = 0.0, period = 0.0;
  bool periodic = false;
  switch (bcrv_p->ctyp) {
    case YBLINE:
      break;
    case YBCIRCLE:
    case YBELLIPS:
      ce = kZ2Pi;
      period = kZ2Pi;
      periodic = true;
      break;
    case YBFCRV: {
      const YBsplAry* a = FreeArrays(bcrv_p);
      if (a == nullptr) return Fail(snap, "yksg01", -2, o, "crv_exp_p is NULL");
      const int n = bcrv_p->crv_exp_p->nsgm;
      cs = a->brk_p[0];
      ce = a->brk_p[n];
      if (bcrv_p->crv_exp_p->form == YPERIODIC) {
        periodic = true;
        period = std::fabs(ce - cs);
      }
      break;
    }
    default:
      return Fail(snap, "yksg01", -50, o, "ctyp is error");
  }

  // The working range t1 .. t2.
  double t1 = 0.0, t2 = 0.0;
  int all_flag = 0;
  int result = 0;
  if (rng_flag == 0) {
    if (bcrv_p->ctyp == YBLINE) return Finish(snap, "yksg01", 1, o);
    t1 = cs;
    t2 = ce;
    all_flag = 1;
  } else {
    if (te < ts) {
      const double w = ts;
      ts = te;
      te = w;
    }
    if (te - ts <= kRangeEps) return Fail(snap, "yksg01", -1, o, "range error");
    if (periodic && te - ts >= period - kRangeEps) {
      t1 = ts;
      if (ts < cs || ts > ce) {
        t1 = zqPrdFold(ts, cs, period);
      }
      t2 = t1 + std::fmin(te - ts, period);
      if (std::fabs(t1 - cs) <= kRangeEps && std::fabs(t2 - ce) <= kRangeEps) {
        t1 = cs;
        t2 = ce;
        all_flag = 1;
      } else {
        t2 = t1 + period;
        all_flag = 2;
      }
    } else {
      YaPrmRange r{};
      const int st = yibc11Y0(bcrv_p, YBND, ts, te, 0, &r);
      if (st < 0 || st == 1) return Fail(snap, "yksg01", -9, o, "yibc11Y0 error");
      if (st == 0) {
        t1 = r.ts;
        t2 = r.te;
      } else {
        t1 = ts;
        t2 = te;
        if (t1 < cs || t1 > ce) {
          t1 = cs;
          result = 2;
        }
        if (t2 < cs || t2 > ce) {
          t2 = ce;
          result = 2;
        }
      }
      if (bcrv_p->ctyp != YBLINE && std::fabs(t1 - cs) <= kRangeEps &&
          std::fabs(t2 - ce) <= kRangeEps) {
        all_flag = 1;
      }
      if (t2 - t1 <= kRangeEps) return Fail(snap, "yksg01", -1, o, "range error");
    }
  }

  // Counts and arrays.
  if (bcrv_p->ctyp == YBFCRV) {
    const int st = yksgA0(bcrv_p, all_flag, t1, t2, make_flag, option, kRangeEps, m, ncp, nsgm,
                          brk_p, cp_p);
    if (st < 0) return Fail(snap, "yksg01", st, o, "yksgA0 error");
  } else {
    if (bcrv_p->ctyp == YBLINE) {
      *m = 1;
      *nsgm = 1;
      *ncp = 2;
    } else {
      const double q = (t2 - t1) / kZHalfPi;
      int k = static_cast<int>(std::floor(q));
      if ((t2 - t1) - k * kZHalfPi > kRangeEps) ++k;
      if (k < 1) k = 1;
      *m = 2;
      *nsgm = k;
      *ncp = 2 * k + 1;
    }
    if (option == 1) return Finish(snap, "yksg01", result, o);
    *brk_p = AllocDoubles(*nsgm + 1);
    if (*brk_p == nullptr) return Fail(snap, "yksg01", -10, o, "memory alloc err (brk_p)");
    if (option == 0) {
      *cp_p = AllocDoubles(3 * *ncp);
      if (*cp_p == nullptr) return Fail(snap, "yksg01", -10, o, "memory alloc err (cp_p)");
      for (int i = 0; i < 3 * *ncp; ++i) (*cp_p)[i] = 0.0;
    }
    const int st = yksgAnalytic(bcrv_p, t1, t2, *ncp, *nsgm, option, *brk_p, *cp_p);
    if (st < 0) return Fail(snap, "yksg01", st, o, "zksgA error");
  }

  // A periodic range moved into the curve range goes back to ts .. te.
  if (*brk_p != nullptr && rng_flag != 0 && periodic && (t1 < ts || t1 > te)) {
    for (int i = 0; i <= *nsgm; ++i) {
      double v = 0.0;
      const int st = zbpr00(ts, te, (*brk_p)[i], period, i == *nsgm ? 2 : 1, kRangeEps, &v);
      if (st < 0) {
        if (snap) BdgSnpVal("zbpr00 error : status", "%d", st);
        return Fail(snap, "yksg01", -30, o);
      }
      (*brk_p)[i] = v;
    }
  }
  return Finish(snap, "yksg01", result, o);
}

int yksg00(const YCrv* crv_p, int rng_flag, double ts, double te, int make_flag, int option,
           int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p) {
  BDG_TRACE(61181, "yksg00");
  const bool snap = bdg_trc.snapping();
  const SegOut o{m, ncp, nsgm, brk_p, cp_p};
  Clear(o);
  *m = *ncp = *nsgm = 0;
  if (snap) {
    SnapProcess("yksg00");
    WmSnpCrv(bdg_trc.id(), "yksg00 crv", crv_p);
    BdgSnpVal("rng_flag", "%d", rng_flag);
    SnapInputs(ts, te, make_flag, option);
  }
  if (crv_p == nullptr) return Fail(snap, "yksg00", -2, o, "crv_p is NULL");
  const YBcrv* b = crv_p->bcrv_p;
  if (b == nullptr) return Fail(snap, "yksg00", -2, o, "bcrv_p is NULL");
  bool pulled = false;
  if (rng_flag != 1) {
    const int st = yicv03(crv_p, &ts, &te);
    if (st < 0) return Fail(snap, "yksg00", -9, o, "yicv03 error");
    if (st != 0) return Finish(snap, "yksg00", 1, o);
    if (b->ctyp == YBFCRV && (b->crv_exp_p == nullptr || b->crv_exp_p->form != YPERIODIC)) {
      const YBsplAry* a = FreeArrays(b);
      if (a == nullptr) return Fail(snap, "yksg00", -2, o, "crv_exp_p is NULL");
      const int n = b->crv_exp_p->nsgm;
      const double lo = a->brk_p[0], hi = a->brk_p[n];
      if (ts < lo - 1e-10 || ts > hi + 1e-10) {
        ts = lo;
        pulled = true;
      }
      if (te < lo - 1e-10 || te > hi + 1e-10) {
        te = hi;
        pulled = true;
      }
    }
  }
  if (std::fabs(te - ts) <= kRangeEps) return Fail(snap, "yksg00", -1, o, "range error");
  const int st = yksg01Y0(b, 1, ts, te, make_flag, option, m, ncp, nsgm, brk_p, cp_p);
  if (st < 0) return Fail(snap, "yksg00", st, o, "yksg01Y0 error");
  return Finish(snap, "yksg00", (st == 0 && pulled) ? 2 : st, o);
}

int ywchpcvD0(const YBcrv* bcrv_p, int index, int m, int nsgm, int ncp, const double* brk_p,
              double* prm_p) {
  BDG_TRACE(60496, "ywchpcvD0");
  int st = yibc00(bcrv_p);
  if (st >= 0) {
    if (m <= 0) {
      st = -2;
    } else if (ncp != m * nsgm + 1) {
      st = -3;
    } else if (index < 0 || index > ncp - 1) {
      st = -4;
    }
  }
  if (st < 0) {
    BdgErrSts(st);
    return st;
  }
  int k = index / m;
  if (k >= nsgm) k = nsgm - 1;
  const int r = index - k * m;
  *prm_p = r == 0 ? brk_p[k] : brk_p[k] + r * (brk_p[k + 1] - brk_p[k]) / m;
  return 0;
}
