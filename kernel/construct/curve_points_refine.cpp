// Refinement of a free curve's point sequence: every unsettled interval is
// judged against samples of the curve and gets a point to insert, then a
// longer sequence is built with the points inserted, up to maxpnt points.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/approx_internal.h"
#include "kernel/construct/yapprox.h"
#include "kernel/spline/yspline.h"

namespace {

// t moved by whole periods p into [a, a + p).
double FromStart(double t, double a, double p) {
  double x = t - std::floor((t - a) / p) * p;
  if (x >= a + p) x -= p;
  if (x < a) x += p;
  return x;
}

// t moved by whole periods p into (b - p, b].
double ToEnd(double t, double b, double p) {
  return b - FromStart(b - t, 0.0, p);
}

double Clamp01(double g) { return g < 0.0 ? 0.0 : (g > 1.0 ? 1.0 : g); }

// The number of samples F of the interval tA..tB of the free curve: 2m - 3
// (at least 1) per covered segment and one more per break crossed. A
// periodic curve's interval is counted on the segments it covers, across
// the seam too. chp_flag becomes 0 when one sample suffices. 0; -9.
int ykprI0_01(const YCrv* crv, double ta, double tb, int* F, std::int32_t* chp_flag,
              bool snap) {
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const int nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const bool periodic = e->form == YPERIODIC;
  const double P = brk[nsgm] - brk[0];
  std::int32_t sg[2];
  if (zwrngfcH0(ta, tb, brk, nsgm, periodic ? 1 : 0, sg) != 0) {
    if (snap) BdgSnpLin("ykprI0_01 - zwrngfcH0 error");
    return -9;
  }
  // Break j of the numbering that runs on past nsgm into the next period.
  auto bx = [&](int j) { return j > nsgm ? brk[j - nsgm] + P : brk[j]; };
  const int s1 = sg[0], s2 = sg[1];
  const double v = 2 * e->m - 3 > 1 ? 2.0 * e->m - 3.0 : 1.0;
  const int f = s2 > s1 ? s2 - s1 : s1 - s2;
  double cnt;
  if (f == 0) {
    const double len = bx(s2) - bx(s2 - 1);
    if (len < 1e-18) return -9;
    cnt = std::trunc(std::fabs(tb - ta) / len * v);
    if (cnt <= 1.0) {
      cnt = 1.0;
      *chp_flag = 0;
    }
  } else {
    const double len1 = bx(s1) - bx(s1 - 1);
    const double len2 = bx(s2) - bx(s2 - 1);
    if (len1 < 1e-18 || len2 < 1e-18) return -9;
    const bool up = tb > ta;
    double xa = ta, xb = tb;
    if (periodic) {
      xa = up ? FromStart(ta, bx(s1 - 1), P) : ToEnd(ta, bx(s1), P);
      xb = up ? ToEnd(tb, bx(s2), P) : FromStart(tb, bx(s2 - 1), P);
    }
    const double g1 = Clamp01(up ? (bx(s1) - xa) / len1 : (xa - bx(s1 - 1)) / len1);
    const double g2 = Clamp01(up ? (xb - bx(s2 - 1)) / len2 : (bx(s2) - xb) / len2);
    cnt = std::trunc((f - 1 + g1 + g2) * v + f);
    if (cnt < 1.0) {
      cnt = 1.0;
      *chp_flag = 0;
    }
  }
  *F = static_cast<int>(cnt);
  return 0;
}

// Index (1 .. F) of the k-th sample (k from 0): from the middle outward.
int ykprI0_02(int k, int F) {
  const int c = F / 2 + 1;
  return k % 2 == 1 ? c - (k + 1) / 2 : c + k / 2;
}

}  // namespace

int ykprI0(const YCrv* crv, const double* tol, double ptol, int dstflg, double maxdst,
           int maxpnt, int* dim_p, int* num_p, double** pnt, double** prm,
           std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt, double** insprm) {
  BDG_TRACE(62318, "ykprI0");
  const bool snap = bdg_trc.snapping();
  static_cast<void>(maxpnt);
  const YBcrv* b = crv->bcrv_p;
  const int n = *num_p;
  const bool plane = *dim_p == 2;
  const double tol2 = tol[0] * tol[0];
  double* P = *pnt;
  double* T = *prm;
  std::int32_t* pf = *p_flag;
  std::int32_t* cf = *chp_flag;
  double* IP = *inspnt;
  double* IT = *insprm;
  for (int i = 0; i + 1 < n; ++i) {
    if (pf[i] == 1) continue;
    const double* A = P + 3 * i;
    const double* B = P + 3 * (i + 1);
    const double ta = T[i], tb = T[i + 1];
    int F = 1;
    if (cf[i] == 1 && ykprI0_01(crv, ta, tb, &F, &cf[i], snap) != 0) {
      return BdgFailSts(snap, "ykprI0 - ykprI0_01 error", -9);
    }
    const double step = (tb - ta) / (F + 1);
    const double ab[3] = {B[0] - A[0], B[1] - A[1], plane ? 0.0 : B[2] - A[2]};
    const double H = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    double* ip = IP + 3 * i;
    bool within = true;
    if (H < 1e-18) {
      // A chord without length: its middle is the point to insert.
      IT[i] = (ta + tb) * 0.5;
      const int st = yvcv00(b, IT[i], 0, ip);
      if (st < 0) return BdgFailSts(snap, "ykprI0 - yvcv00(2) error", st);
      within = false;
    } else {
      // Squared distance of the curve point at t from the chord (0 when
      // the evaluation fails: *est holds its status).
      auto dist2 = [&](double t, double* p, int* est) {
        *est = yvcv00(b, t, 0, p);
        if (*est < 0) return 0.0;
        const double ap[3] = {p[0] - A[0], p[1] - A[1], plane ? 0.0 : p[2] - A[2]};
        const double N = ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2];
        const double aa = ap[0] * ap[0] + ap[1] * ap[1] + ap[2] * ap[2];
        if (N < 0.0) return aa;
        if (N > H) {
          const double bp[3] = {p[0] - B[0], p[1] - B[1], plane ? 0.0 : p[2] - B[2]};
          return bp[0] * bp[0] + bp[1] * bp[1] + bp[2] * bp[2];
        }
        return aa - N * N / H;
      };
      int est = 0;
      for (int k = 0; k < F; ++k) {
        const double t = ta + ykprI0_02(k, F) * step;
        double p[3];
        const double d2 = dist2(t, p, &est);
        if (est < 0) return BdgFailSts(snap, "ykprI0 - yvcv00(1) error", est);
        if (d2 >= tol2) {
          std::memcpy(ip, p, sizeof p);
          IT[i] = t;
          within = false;
          break;
        }
      }
      if (within) {
        // The samples can miss the farthest point of the curve from the
        // chord; look for it between evenly spaced probes before the
        // interval counts as within tolerance.
        const int K = F > 8 ? F : 8;
        const double h = (tb - ta) / (K + 1);
        double best_t = ta, best_d = -1.0;
        for (int k = 1; k <= K; ++k) {
          double p[3];
          const double t = ta + k * h;
          const double d2 = dist2(t, p, &est);
          if (est < 0) return BdgFailSts(snap, "ykprI0 - yvcv00(1) error", est);
          if (d2 > best_d) {
            best_d = d2;
            best_t = t;
          }
        }
        constexpr double kGold = 0.6180339887498949;
        double lo = best_t - h, hi = best_t + h;
        double x1 = hi - kGold * (hi - lo), x2 = lo + kGold * (hi - lo);
        double p1[3], p2[3];
        double f1 = dist2(x1, p1, &est);
        if (est >= 0) {
          double f2 = dist2(x2, p2, &est);
          for (int it = 0; it < 40 && est >= 0; ++it) {
            if (f1 < f2) {
              lo = x1;
              x1 = x2;
              f1 = f2;
              std::memcpy(p1, p2, sizeof p1);
              x2 = lo + kGold * (hi - lo);
              f2 = dist2(x2, p2, &est);
            } else {
              hi = x2;
              x2 = x1;
              f2 = f1;
              std::memcpy(p2, p1, sizeof p2);
              x1 = hi - kGold * (hi - lo);
              f1 = dist2(x1, p1, &est);
            }
          }
          if (est >= 0 && f2 > f1) {
            f1 = f2;
            x1 = x2;
            std::memcpy(p1, p2, sizeof p1);
          }
        }
        if (est < 0) return BdgFailSts(snap, "ykprI0 - yvcv00(1) error", est);
        if (f1 >= tol2) {
          std::memcpy(ip, p1, sizeof p1);
          IT[i] = x1;
          within = false;
        }
      }
    }
    if (dstflg == 1) {
      const bool shrt = maxdst * maxdst > H;
      if (within && shrt) {
        pf[i] = 1;
      } else if (within) {
        pf[i] = 2;
        IT[i] = (ta + tb) * 0.5;
        const int st = yvcv00(b, IT[i], 0, ip);
        if (st < 0) return BdgFailSts(snap, "ykprI0 - yvcv00(3) error", st);
      } else {
        pf[i] = shrt ? -1 : -2;
      }
    } else {
      pf[i] = within ? 1 : -1;
    }
    if (F <= 1 && pf[i] != 1) {
      // An insertion that is one of the ends leaves nothing to insert.
      int st = zwcchpcG0(IT[i], ip, ta, A, ptol, tol[0]);
      if (st == 1) st = zwcchpcG0(IT[i], ip, tb, B, ptol, tol[0]);
      if (st < 0) return BdgFailSts(snap, "ykprI0 - zwcchpcG0 error", st);
      if (st == 0) pf[i] = 1;
    }
  }
  return 0;
}

int ywvrecvI0(const YCrv* crv, int maxpnt, int dstflg, int pntflg, int* num_p, double** pnt,
              double** prm, std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm) {
  BDG_TRACE(62319, "ywvrecvI0");
  const bool snap = bdg_trc.snapping();
  static_cast<void>(crv);
  static_cast<void>(pntflg);
  const int n = *num_p;
  if (n < 2) return BdgFailSts(snap, "num_p error", -1);
  int c[4];
  int st = zwcntatI0(num_p, p_flag, c);
  if (st != 0) return BdgFailSts(snap, "ywvrecvI0 - zwcntatI0 error", st);
  if (c[2] == n - 1) return 0;
  // Counts in 64 bits: n + the intervals to split, clipped to maxpnt.
  long long want = n + static_cast<long long>(c[1]) + c[0];
  if (dstflg == 1) want += c[3];
  int status = 1;
  if (want > maxpnt) {
    want = maxpnt;
    status = (dstflg == 1 && c[0] + c[1] == 0) ? 3 : 2;
  }
  const int m = static_cast<int>(want);
  yapprox::WorkSeq w;
  if (m < n || !yapprox::NewWorkSeq(m, &w)) {
    return BdgFailSts(snap, "ywvrecvI0 - WmAllcWk memori alloc eroor", -10);
  }
  const std::int32_t* pf = *p_flag;
  const int room = m - n;
  int q = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const int j = i + q;
    std::memcpy(w.pnt + 3 * j, *pnt + 3 * i, 3 * sizeof(double));
    w.prm[j] = (*prm)[i];
    w.p_flag[j] = pf[i];
    w.chp_flag[j] = (*chp_flag)[i];
    const bool open = dstflg == 1 ? pf[i] != 1 : pf[i] < 0;
    if (open && q < room) {
      std::memcpy(w.pnt + 3 * (j + 1), *inspnt + 3 * i, 3 * sizeof(double));
      w.prm[j + 1] = (*insprm)[i];
      w.p_flag[j + 1] = pf[i];
      w.chp_flag[j + 1] = (*chp_flag)[i];
      ++q;
    }
  }
  std::memcpy(w.pnt + 3 * (m - 1), *pnt + 3 * (n - 1), 3 * sizeof(double));
  w.prm[m - 1] = (*prm)[n - 1];
  WmFreeWk(*pnt);
  *pnt = w.pnt;
  *prm = w.prm;
  *p_flag = w.p_flag;
  *chp_flag = w.chp_flag;
  *inspnt = w.inspnt;
  *insprm = w.insprm;
  *num_p = m;
  if (snap) {
    BdgSnpVal("num", "%d", m);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
