// Segment-wise nearest point search on a free curve: a Newton-type walk
// along the curve that may cross from segment to segment, the start
// segment from the break points, and the walks of one segment.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kMaxSteps = 50;

const double* Brk(const YCrvExp* e) { return e->bspl_ary_p->brk_p; }

int KnotNo(const YCrvExp* e, int seg, int* knotno) {
  return zbbs95(e->m, e->nsgm, e->unimlt, e->bspl_ary_p->mlt_p, seg, knotno);
}

// Point and n derivatives in segment seg (rows of three doubles).
int EvalSeg(const YCrvExp* e, double t, int seg, int knotno, int n, double* val,
            YnpcWork* work) {
  return yvfcDy(e, t, seg, knotno, n, val, work->eval);
}

// The same through the packet table where the curve qualifies.
int EvalStep(const YCrvExp* e, double t, int seg, int knotno, int n, double* val,
             YnpcWork* work) {
  if (work->pkt != nullptr) {
    const double* b = Brk(e);
    const int side = t < 0.5 * (b[seg - 1] + b[seg]) ? 1 : -1;
    const int st = yvfcE1(e, work->pkt, t, n, side, val);
    return st < 0 ? st : 0;
  }
  return EvalSeg(e, t, seg, knotno, n, val, work);
}

double Dist(int dim, const double* point, const double* c, double* dvec) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) {
    dvec[i] = point[i] - c[i];
    s += dvec[i] * dvec[i];
  }
  return std::sqrt(s);
}

int Fail(int status, const char* text) {
  BdgSnpLin(text);
  BdgErrSts(status);
  return status;
}

}  // namespace

int ynpcEx1(int dim, const double* point, const YCrvExp* crv_exp_p, const double* tol, double tolh,
            int* segno_p, int* knotno_p, double* hpnt, double* ht_p, double* hdist_p,
            double* dvec, YnpcWork* work) {
  BDG_TRACE(66201, "ynpcEx1");
  (void)tol;
  const YCrvExp* e = crv_exp_p;
  const double* brk = Brk(e);
  const int nsgm = e->nsgm;
  double val[9], dv[3];
  int knot = 0;
  if (KnotNo(e, 1, &knot) != 0 || EvalSeg(e, brk[0], 1, knot, 1, val, work) != 0)
    return Fail(-9, "yvfcDy error status");
  double best = Dist(dim, point, val, dv);
  int best_k = 0;
  double best_s = zqDot(dim, dv, val + 3);
  auto answer = [&](int k, int seg, int kn, const double* v) {
    for (int i = 0; i < e->dim; ++i) hpnt[i] = v[i];
    *ht_p = brk[k];
    *hdist_p = Dist(dim, point, v, dvec);
    *segno_p = seg;
    *knotno_p = kn;
    if (bdg_trc.snapping()) BdgSnpLin("指示点が線上点");
    return 1;
  };
  if (best <= tolh) return answer(0, 1, knot, val);
  for (int k = 1; k <= nsgm; ++k) {
    if (KnotNo(e, k, &knot) != 0 || EvalSeg(e, brk[k], k, knot, 1, val, work) != 0)
      return Fail(-9, "yvfcDy error status");
    const double d = Dist(dim, point, val, dv);
    if (d <= tolh) return answer(k, k, knot, val);
    if (d < best) {
      best = d;
      best_k = k;
      best_s = zqDot(dim, dv, val + 3);
    }
  }
  int seg = 1;
  const bool open = e->form == YOPEN;
  if (best_k == 0) {
    seg = (!open && best_s < 0.0) ? nsgm : 1;
  } else if (best_k == nsgm) {
    seg = (!open && best_s >= 0.0) ? 1 : nsgm;
  } else {
    seg = best_s >= 0.0 ? best_k + 1 : best_k;
  }
  *segno_p = seg;
  if (KnotNo(e, seg, knotno_p) != 0) return Fail(-9, "zbbs95 error status");
  return 0;
}

int ynpcFx1(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
            int knotno_in, int pon_flag, const double* tol, double* t_delta_p, YnpcWork* work) {
  BDG_TRACE(66204, "ynpcFx1");
  (void)tol;
  const YCrvExp* e = crv_exp_p;
  *t_delta_p = 0.0;
  double val[9];
  if (EvalStep(e, t_in, segno_in, knotno_in, pon_flag == 1 ? 1 : 2, val, work) != 0) return 0;
  double len = 0.0, T[3];
  if (zqvt04(dim, val + 3, &len, T) != 0 || len < 1e-6) return 0;
  double r[3];
  for (int i = 0; i < dim; ++i) r[i] = point[i] - val[i];
  const double rt = zqDot(dim, r, T);
  double delta = rt / len;
  if (pon_flag == 0) {
    const double ct = zqDot(dim, val + 6, T);
    double nr = 0.0;
    for (int i = 0; i < dim; ++i) nr += (val[6 + i] - T[i] * ct) / (len * len) * r[i];
    const double q = std::fabs(1.0 - nr);
    if (q > 1e-6) delta /= q;
  }
  // Damping: halve the step until the tangent residual falls enough.
  const double r0 = std::fabs(rt);
  double f = 1.0;
  for (int k = 0; k < 10; ++k) {
    double v2[9], l2 = 0.0, T2[3], r2[3];
    if (EvalStep(e, t_in + f * delta, segno_in, knotno_in, 1, v2, work) != 0) break;
    if (zqvt04(dim, v2 + 3, &l2, T2) != 0) break;
    for (int i = 0; i < dim; ++i) r2[i] = point[i] - v2[i];
    if ((1.0 - f / 2.0) * r0 > std::fabs(zqDot(dim, T2, r2))) break;
    f /= 2.0;
  }
  if (f < 1.0) delta *= f;
  const double width = Brk(e)[segno_in] - Brk(e)[segno_in - 1];
  if (std::fabs(delta) > 10.0 * width) {
    delta = delta > 0.0 ? width : -width;
    if (bdg_trc.snapping()) BdgSnpLin("** 異常増分値補正 **");
  }
  *t_delta_p = delta;
  return 0;
}

int ynpcFx2(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
            double t_delta, int range_flag, double range_ts, double range_te, int exp_flag,
            const std::int32_t* seg_hist, const double* tol, double* t_next_p,
            int* segno_next_p, YnpcWork* work) {
  BDG_TRACE(66205, "ynpcFx2");
  (void)tol;
  const YCrvExp* e = crv_exp_p;
  const double* brk = Brk(e);
  const int nsgm = e->nsgm;
  const bool periodic = e->form == YPERIODIC;
  const bool open = e->form == YOPEN;
  const double period = brk[nsgm] - brk[0];
  double t = t_in + t_delta;
  bool out_mark = false, end_mark = false;
  if (range_flag == 1) {
    double tt = t;
    if (periodic && zbpr00(range_ts, range_te, t, period, 0, kYnpcPrmEps, &tt) < 0)
      return Fail(-9, "zbpr00 error status");
    out_mark = tt < range_ts - 0.1 || tt > range_te + 0.1;
  }
  if (periodic && zbpr00(brk[0], brk[nsgm], t, period, t_delta >= 0.0 ? 2 : 1, kYnpcPrmEps, &t) < 0)
    return Fail(-9, "zbpr00 error status");
  int idx = 0;
  const int loc = zbpr03(nsgm + 1, brk, t, kYnpcPrmEps, &idx);
  int seg = segno_in;
  switch (loc) {
    case 0:
      seg = idx;
      break;
    case 1:
      if (open) {
        seg = 1;
        if (exp_flag == 1) {
          t = brk[0];
          end_mark = true;
        }
      } else {
        seg = nsgm;
        t = brk[nsgm];
        end_mark = true;
      }
      break;
    case 2:
      if (open) {
        seg = nsgm;
        if (exp_flag == 1) {
          t = brk[nsgm];
          end_mark = true;
        }
      } else {
        seg = 1;
        t = brk[0];
        end_mark = true;
      }
      break;
    case 3: {
      const int i = idx;
      if (i == 0) {
        if (open) {
          seg = 1;
          t = brk[0];
        } else if (t < brk[0]) {
          seg = nsgm;
          t += period;
        } else {
          seg = 1;
        }
      } else if (i == nsgm) {
        if (open) {
          seg = nsgm;
          t = brk[nsgm];
        } else if (t > brk[nsgm]) {
          seg = 1;
          t -= period;
        } else {
          seg = nsgm;
        }
      } else if (brk[i] > t) {
        seg = i;
      } else if (brk[i] < t) {
        seg = i + 1;
      } else if (segno_in == i || segno_in == i + 1) {
        seg = segno_in;
      } else {
        double vl[6], vr[6], r[3];
        if (yvfcDx(e, t, 1, -1, vl, work->eval) != 0 || yvfcDx(e, t, 1, 1, vr, work->eval) != 0)
          return Fail(-9, "yvfcDx error status");
        for (int k = 0; k < dim; ++k) r[k] = point[k] - vl[k];
        const double a = zqDot(dim, r, vl + 3), b = zqDot(dim, r, vr + 3);
        if (a < 0.0) {
          seg = i;
        } else if (b > 0.0) {
          seg = i + 1;
        } else {
          seg = std::fabs(a) <= std::fabs(b) ? i : i + 1;
        }
      }
      break;
    }
    default:
      return Fail(-9, "zbpr03 error status");
  }
  *t_next_p = t;
  *segno_next_p = seg;
  int status = 0;
  if (seg_hist[seg - 1] == 1) {
    status = 2;
  } else if (out_mark) {
    status = 4;
  } else if (end_mark) {
    status = 3;
  } else if (seg != segno_in) {
    status = 1;
  }
  return status;
}

int ynpcEx21(int dim, const double* point, const YCrvExp* crv_exp_p, double t_in, int segno_in,
             int knotno_in, int it_flag, int range_flag, double range_ts, double range_te,
             int pon_flag, int exp_flag, const std::int32_t* seg_hist, int stop_flag,
             double upper_dist, const double* tol, double tolh, double* hpnt, double* ht_p,
             double* hdist_p, double* dvec, YnpcWork* work) {
  BDG_TRACE(66203, "ynpcEx21");
  (void)it_flag;
  const YCrvExp* e = crv_exp_p;
  const double* brk = Brk(e);
  int hist[kMaxSteps];
  int seg = segno_in, knot = knotno_in;
  bool end_mark = false;
  *ht_p = t_in;
  *hdist_p = 1e50;
  for (int n = 0; n < kMaxSteps; ++n) {
    hist[n] = seg;
    double val[6];
    if (EvalSeg(e, *ht_p, seg, knot, 1, val, work) != 0) return Fail(-9, "yvfcDy error status");
    for (int i = 0; i < e->dim; ++i) hpnt[i] = val[i];
    *hdist_p = Dist(dim, point, val, dvec);
    double len = 0.0, T[3];
    if (zqvt04(dim, val + 3, &len, T) != 0)
      for (int i = 0; i < dim; ++i) T[i] = val[3 + i];
    const double p = zqDot(dim, dvec, T);
    if (*hdist_p < 1e-8 || std::fabs(p) < tolh) return 0;
    if (stop_flag == 1 && n >= 10 && *hdist_p > upper_dist) {
      if (bdg_trc.snapping()) BdgSnpLin("収束打ち切り hdist_p");
      return 2;
    }
    double step = 0.0;
    if (ynpcFx1(dim, point, e, *ht_p, seg, knot, pon_flag, tol, &step, work) < 0)
      return Fail(-30, "ynpcFx1 error status");
    if (std::fabs(step) < 1e-8) return 0;
    if (n == kMaxSteps - 1) break;
    double tn = 0.0;
    int sn = seg;
    const int st = ynpcFx2(dim, point, e, *ht_p, seg, step, range_flag, range_ts, range_te,
                           exp_flag, seg_hist, tol, &tn, &sn, work);
    if (st < 0) return Fail(-9, "ynpcFx2 error status");
    switch (st) {
      case 0:
        *ht_p = tn;
        end_mark = false;
        break;
      case 1:
        *ht_p = tn;
        end_mark = false;
        break;
      case 2:
        return 3;
      case 3:
        if (end_mark) return 0;
        *ht_p = tn;
        end_mark = true;
        break;
      case 4:
        if (n >= 6) return 3;
        *ht_p = tn;
        end_mark = false;
        break;
      default:
        return Fail(-9, "stat_next is illegal");
    }
    if (sn != seg) {
      seg = sn;
      if (KnotNo(e, seg, &knot) != 0) return Fail(-9, "zbbs95 error status");
    }
  }
  // No decision within the steps: the nearest break of the visited segments.
  double best = 1e50, bt = 0.0, bp[3] = {0.0, 0.0, 0.0};
  auto consider = [&](int s, int k) -> int {
    int kn = 0;
    double v[3], dv[3];
    if (KnotNo(e, s, &kn) != 0 || EvalSeg(e, brk[k], s, kn, 0, v, work) != 0) return -9;
    const double d = Dist(dim, point, v, dv);
    if (d < best) {
      best = d;
      bt = brk[k];
      for (int i = 0; i < 3; ++i) bp[i] = v[i];
    }
    return 0;
  };
  int st = consider(seg, seg - 1);
  if (st == 0) st = consider(seg, seg);
  int seen[kMaxSteps], nseen = 0;
  for (int n = 0; n < kMaxSteps && st == 0; ++n) {
    bool known = false;
    for (int k = 0; k < nseen; ++k) known = known || seen[k] == hist[n];
    if (known) continue;
    seen[nseen++] = hist[n];
    if (nseen == 1) continue;
    st = consider(hist[n], hist[n] - 1);
    if (st == 0) st = consider(hist[n], hist[n]);
  }
  if (st != 0) return Fail(-9, "yvfcDy error status");
  for (int i = 0; i < e->dim; ++i) hpnt[i] = bp[i];
  *ht_p = bt;
  *hdist_p = Dist(dim, point, bp, dvec);
  return 1;
}

int ynpcEx2(int dim, const double* point, const YCrvExp* crv_exp_p, int segno_in, int knotno_in,
            int it_flag, double it, int range_flag, double range_ts, double range_te,
            int pon_flag, int exp_flag, const std::int32_t* seg_hist, int stop_flag,
            double upper_dist, const double* tol, double tolh, double* hpnt, double* ht_p,
            double* hdist_p, double* dvec, YnpcWork* work) {
  BDG_TRACE(66202, "ynpcEx2");
  const YCrvExp* e = crv_exp_p;
  const double* brk = Brk(e);
  const int b = e->m > 2 ? e->m : 2;
  const int nstart = it_flag != 0 ? 1 : b - 1;
  double bound = stop_flag == 1 ? upper_dist : 1e50;
  int found = -1, counted = 0;
  double best = 1e50;
  for (int j = 1; j <= nstart; ++j) {
    const double t0 = it_flag != 0 ? it
                                   : brk[segno_in - 1] +
                                         j * (brk[segno_in] - brk[segno_in - 1]) / b;
    double p[3] = {0.0, 0.0, 0.0}, t = 0.0, d = 0.0, dv[3] = {0.0, 0.0, 0.0};
    const int st = ynpcEx21(dim, point, e, t0, segno_in, knotno_in, it_flag, range_flag,
                            range_ts, range_te, pon_flag, exp_flag, seg_hist, 1, bound, tol, tolh,
                            p, &t, &d, dv, work);
    if (st < 0) return Fail(-30, "ynpcEx21 error status");
    if (st == 0 || st == 1) {
      if (found < 0 || d < best) {
        found = st;
        best = d;
        for (int i = 0; i < 3; ++i) {
          hpnt[i] = p[i];
          dvec[i] = dv[i];
        }
        *ht_p = t;
        *hdist_p = d;
        bound = best;
        if (d <= tolh) {
          found = 0;
          break;
        }
      }
    } else if (st == 3) {
      ++counted;
    }
  }
  if (found >= 0) return found;
  return counted > 0 ? 3 : 2;
}
