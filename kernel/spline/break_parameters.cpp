// Parameters on break points: a parameter brought into the range of a
// periodic curve, conversions between a parameter and a (segment, relative
// parameter) pair, the interval of a sorted array that holds a value, and
// the wrap of a value into a period.
#include <climits>
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// The two lines of the periodicity of a break array in the snap output.
void SnapForm(int prd_form) {
  BdgSnpLin(prd_form == YPERIODIC ? "prd_form : 周期的" : "prd_form : 非周期的");
}

// Snaps the break array of nbrk points (at least one is shown).
void SnapBrk(int nbrk, const double* brk_p) {
  Bdgsnp("*brk_p", "E", brk_p, nbrk > 0 ? nbrk : 1, 4);
}

// tin (not inside ts + eps .. te - eps) at an end of the range: 1 at ts,
// 2 at te. near_ts tells which end it lies at; the other end wins when
// term_flag asks for it and tin less (or plus) one period lies there.
int AtEnd(bool near_ts, double ts, double te, double tin, double period,
          int term_flag, double eps, double* tout) {
  if (near_ts) {
    if (term_flag == 2 && std::fabs(tin + period - te) < eps) {
      *tout = te;
      return 2;
    }
    *tout = ts;
    return 1;
  }
  if (term_flag == 1 && std::fabs(tin - period - ts) < eps) {
    *tout = ts;
    return 1;
  }
  *tout = te;
  return 2;
}

}  // namespace

int zbpr00(double ts, double te, double tin, double period, int term_flag,
           double eps, double* tout_p) {
  BDG_TRACE(60848, "zbpr00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("ts", "%26.20E", ts);
    BdgSnpVal("te", "%26.20E", te);
    BdgSnpVal("tin", "%26.20E", tin);
    BdgSnpVal("period", "%26.20E", period);
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  int status;
  double tout = tin;
  if (te < ts) {
    status = -1;
  } else if (eps <= 0.0) {
    status = -3;
  } else if (period < eps) {
    status = -2;
  } else if (ts + eps <= tin && tin <= te - eps) {
    status = 0;
  } else if (ts - eps <= tin && tin <= te + eps) {
    status = AtEnd(tin < ts + eps, ts, te, tin, period, term_flag, eps, &tout);
  } else {
    const double v = zqPrdFold(tin, ts, period);
    const double w = v - period;
    if (std::fabs(v - ts) < eps) {
      status = AtEnd(true, ts, te, v, period, term_flag, eps, &tout);
    } else if (std::fabs(w - ts) < eps) {
      status = AtEnd(true, ts, te, w, period, term_flag, eps, &tout);
    } else if (std::fabs(v - te) < eps) {
      status = 2;
      tout = te;
    } else if (v < te) {
      status = 0;
      tout = v;
    } else {
      status = 3;
      tout = std::fabs(v - te) > std::fabs(w - ts) ? w : v;
    }
  }
  if (snap) {
    BdgSnpVal("status", "%10d", status);
    if (status >= 0) BdgSnpVal("*tout_p", "%26.20E", tout);
  }
  if (status < 0) return BdgFail(status);
  *tout_p = tout;
  return status;
}

int zbpr01(int nbrk, const double* brk_p, double prm, int prd_form,
           int term_flag, double eps, int* no_sgm_p, double* rel_prm_p) {
  BDG_TRACE(60886, "zbpr01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("nbrk", "%d", nbrk);
    SnapBrk(nbrk, brk_p);
    BdgSnpVal("prm", "%26.20E", prm);
    SnapForm(prd_form);
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  if (nbrk < 2) {
    if (snap) BdgSnpVal("status", "%d", -1);
    BdgErrSts(-1);
    return -1;
  }
  const int n = nbrk - 1;
  double t = prm;
  if (prd_form == YPERIODIC) {
    double w;
    if (zbpr00(brk_p[0], brk_p[n], prm, brk_p[n] - brk_p[0], 0, eps, &w) >= 0) t = w;
  }

  int s = 0;
  if (n == 1 || t < brk_p[0] + eps) {
    s = 0;
  } else if (t > brk_p[n] - eps) {
    s = n - 1;
  } else {
    int lo = 0;
    int hi = n;
    int mid = n / 2;
    s = lo;
    for (int pass = 0; pass <= n; ++pass) {
      if (t < brk_p[mid] + eps) {
        if (mid - lo <= 1) {
          s = lo;
          break;
        }
        hi = mid;
      } else if (t > brk_p[mid] - eps) {
        if (hi - mid <= 1) {
          s = mid;
          break;
        }
        lo = mid;
      } else {
        s = brk_p[mid] >= t ? mid - 1 : mid;
        break;
      }
      mid = lo + (hi - lo) / 2;
      s = lo;
    }
  }

  int status = 0;
  double rel = 0.0;
  const double a = brk_p[s];
  const double b = brk_p[s + 1];
  if (std::fabs(b - a) > eps) {
    rel = (t - a) / (b - a);
    if (rel < 0.0) {
      if (rel >= -eps) {
        rel = 0.0;
      } else if (term_flag == 1) {
        rel = 0.0;
        status = 1;
      } else {
        status = 2;
      }
    } else if (rel > 1.0) {
      if (rel <= 1.0 + eps) {
        rel = 1.0;
      } else if (term_flag == 1) {
        rel = 1.0;
        status = 1;
      } else {
        status = 2;
      }
    }
  }
  *no_sgm_p = s + 1;
  *rel_prm_p = rel;
  if (snap) {
    BdgSnpVal("*no_sgm_p", "%d", s + 1);
    BdgSnpVal("*rel_prm_p", "%26.20E", rel);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zbpr02(int nbrk, const double* brk_p, int no_sgm, double rel_prm,
           int prd_form, int term_flag, double eps, double* prm_p) {
  BDG_TRACE(60887, "zbpr02");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("nbrk", "%d", nbrk);
    SnapBrk(nbrk, brk_p);
    BdgSnpVal("no_sgm", "%d", no_sgm);
    BdgSnpVal("rel_prm", "%26.20E", rel_prm);
    SnapForm(prd_form);
    BdgSnpVal("term_flag", "%d", term_flag);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  const int n = nbrk - 1;
  const bool periodic = prd_form == YPERIODIC;
  if (nbrk < 2 || (!periodic && (no_sgm < 1 || no_sgm > n))) {
    if (snap) BdgSnpVal("status", "%d", -1);
    BdgErrSts(-1);
    return -1;
  }
  int k = no_sgm;
  if (periodic) {
    if (no_sgm > n) {
      k = no_sgm % n;
      if (k == 0) k = n;
    } else if (no_sgm <= 0) {
      k = n + no_sgm % n;
    }
  }
  double prm = (1.0 - rel_prm) * brk_p[k - 1] + rel_prm * brk_p[k];
  int status = 0;
  if (!periodic) {
    if (prm < brk_p[0]) {
      if (prm >= brk_p[0] - eps) {
        prm = brk_p[0];
      } else if (term_flag == 1) {
        prm = brk_p[0];
        status = 1;
      } else {
        status = 2;
      }
    } else if (prm > brk_p[n]) {
      if (prm <= brk_p[n] + eps) {
        prm = brk_p[n];
      } else if (term_flag == 1) {
        prm = brk_p[n];
        status = 1;
      } else {
        status = 2;
      }
    }
  }
  *prm_p = prm;
  if (snap) {
    BdgSnpVal("*prm_p", "%26.20E", prm);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zbpr03(int num, const double* pary, double prm, double eps, int* idx_p) {
  BDG_TRACE(66121, "zbpr03");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("num", "%d", num);
    Bdgsnp("pary[]", "E", pary, num > 0 ? num : 1, 4);
    BdgSnpVal("prm", "%26.20E", prm);
    BdgSnpVal("eps", "%26.20E", eps);
  }
  *idx_p = 0;
  int status = 0;
  int idx = 0;
  if (num < 2) {
    if (snap) BdgSnpLin("num < 2でエラー");
    status = -1;
  } else if (eps < 0.0) {
    if (snap) BdgSnpLin("eps < 0.0でエラー");
    status = -2;
  } else if (prm <= pary[0] + eps) {
    idx = 0;
    status = prm >= pary[0] - eps ? 3 : 1;
  } else if (prm >= pary[num - 1] - eps) {
    idx = num - 1;
    status = prm <= pary[num - 1] + eps ? 3 : 2;
  } else if (num == 2) {
    idx = 1;
  } else {
    int lo = 0;
    int hi = num - 1;
    idx = -1;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (pary[mid] - eps > prm) {
        hi = mid;
      } else if (pary[mid] + eps < prm) {
        lo = mid;
      } else {
        idx = mid;
        status = 3;
        break;
      }
    }
    if (idx < 0) idx = hi;
  }
  if (snap) {
    BdgSnpVal("*idx_p", "%d", idx);
    BdgSnpVal("status", "%d", status);
  }
  if (status < 0) return BdgFail(status);
  *idx_p = idx;
  return status;
}

int zwtseprG0(double a, double b, double v, double* out_p, int* nper_p) {
  const double d = b - a;
  if (std::fabs(d) < 1e-18) return -1;
  const double n = std::floor((v - a) / d);
  // A count of periods that is not a number or does not fit an int.
  if (!(n >= static_cast<double>(INT_MIN) && n <= static_cast<double>(INT_MAX))) return -1;
  *out_p = v - d * n;
  *nper_p = static_cast<int>(n);
  return 0;
}

int zqPrdWrap(double a, double b, double t, double* w_p, int* k_p) {
  return zwtseprG0(a, b, t, w_p, k_p);
}
