// Point sequences of free curves: the break points between two parameters
// with their positions, and the thinning of a sequence to a given count.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/spline/yspline.h"

namespace {

// First break within 1e-10 of x, or -1.
int MatchBreak(int nsgm, const double* brk, double x) {
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(brk[i] - x) <= 1e-10) return i;
  }
  return -1;
}

// Removes entry i of the n points (3 doubles) and parameters.
void RemoveAt(int n, int i, double* pnt, double* prm) {
  std::memmove(pnt + 3 * i, pnt + 3 * (i + 1), sizeof(double) * 3 * static_cast<size_t>(n - i - 1));
  std::memmove(prm + i, prm + i + 1, sizeof(double) * static_cast<size_t>(n - i - 1));
}

// Removes cnt entries from i on.
void RemoveRun(int n, int i, int cnt, double* pnt, double* prm) {
  std::memmove(pnt + 3 * i, pnt + 3 * (i + cnt), sizeof(double) * 3 * static_cast<size_t>(n - i - cnt));
  std::memmove(prm + i, prm + i + cnt, sizeof(double) * static_cast<size_t>(n - i - cnt));
}

}  // namespace

int ywfcpbkE0(const YCrv* crv_p, const double* range, const double* tol, const double* tolt,
              int* num_pnt, double** pnt_p, double** prm_p) {
  BDG_TRACE(60508, "ywfcpbkE0");
  const bool snap = bdg_trc.snapping();
  static_cast<void>(tol);
  static_cast<void>(tolt);
  *pnt_p = nullptr;
  *prm_p = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (snap) BdgSnpVal("status", "%d", status);
    BdgErrSts(status);
    return status;
  };
  if (snap) Bdgsnp("range", "E", range, 2, 2);
  const YBcrv* b = crv_p == nullptr ? nullptr : crv_p->bcrv_p;
  const YCrvExp* e = b == nullptr ? nullptr : b->crv_exp_p;
  if (e == nullptr || b->ctyp != YBFCRV || e->nsgm < 1) return fail(-9, "ywfcpbkE0 system error");
  const int nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const bool periodic = e->form == YPERIODIC;
  const double ts = range[0], te = range[1];
  const double tsp = ts < te ? ts : te;
  const double tep = ts < te ? te : ts;
  const double P = brk[nsgm] - brk[0];
  double D = tep - tsp;
  if (periodic && D > P) D = P;

  // Start: normalised, its whole periods, its break.
  double tsn;
  int st = yibc07(b, tsp, &tsn);
  if (st < 0) return fail(st == -1 ? -30 : st, nullptr);
  long ks = 0;
  if (st == 1 && P > 0.0) ks = std::lround((tsp - tsn) / P);
  int sb = MatchBreak(nsgm, brk, tsn);
  const bool sflg = sb >= 0;
  if (sflg) {
    // On a periodic curve the last break is the first of the next period.
    if (periodic && sb == nsgm) {
      sb = 0;
      ++ks;
    }
    tsn = brk[sb];
  }
  double ten = tep;
  if (std::fabs(tsn - tsp) > 1e-10) ten = tsn + D;
  // End: normalised and its break, counted in the next period when the
  // end had to be brought back.
  double tenn;
  st = yibc07(b, ten, &tenn);
  if (st < 0) return fail(st == -1 ? -30 : st, nullptr);
  const bool emoved = periodic && st == 1;
  int eb = MatchBreak(nsgm, brk, tenn);
  if (eb >= 0 && emoved) eb += nsgm;
  if (!sflg) {
    if (tsn >= brk[nsgm]) return fail(-9, "ywfcpbkE0 system error");
    sb = 0;
    for (int i = 0; i < nsgm; ++i) {
      if (brk[i] <= tsn) sb = i;
    }
  }
  if (eb < 0) {
    if (tenn < brk[0]) return fail(-9, "ywfcpbkE0 system error");
    eb = nsgm;
    for (int i = nsgm; i >= 0; --i) {
      if (brk[i] >= tenn) eb = i;
    }
    if (emoved) eb += nsgm;
  }
  int num = eb - sb + 1;
  if (num <= 0) return fail(-9, "ywfcpbkE0 system error");
  if (num == 1) {
    // A sequence has two points: the next break, or the one before at the
    // end of an open curve.
    if (!periodic && eb + 1 > nsgm) {
      --sb;
    } else {
      ++eb;
    }
    num = 2;
  }
  auto* blk = static_cast<double*>(WmAllcWk(WmSizAry(4 * static_cast<std::int64_t>(num), sizeof(double))));
  if (blk == nullptr) return fail(-10, "MALLOC  error");
  double* pnt = blk;
  double* prm = blk + 3 * num;
  int k = 0;
  if (eb <= nsgm) {
    for (int i = sb; i <= eb; ++i) prm[k++] = brk[i] + static_cast<double>(ks) * P;
  } else {
    for (int i = sb; i < nsgm; ++i) prm[k++] = brk[i] + static_cast<double>(ks) * P;
    for (int i = 0; i <= eb - nsgm; ++i) prm[k++] = brk[i] + static_cast<double>(ks + 1) * P;
  }
  // A descending range lists the same breaks from the end.
  if (!(te > ts)) {
    for (int i = 0, j = num - 1; i < j; ++i, --j) {
      const double x = prm[i];
      prm[i] = prm[j];
      prm[j] = x;
    }
  }
  for (int i = 0; i < num; ++i) {
    const int vs = yvcv00(b, prm[i], 0, pnt + 3 * i);
    if (vs < 0) {
      WmFreeWk(blk);
      return fail(vs, "ywfcpbkE0 - yvcv00 error");
    }
  }
  *num_pnt = num;
  *pnt_p = pnt;
  *prm_p = prm;
  if (snap) {
    BdgSnpVal("num_pnt", "%d", num);
    Bdgsnp("prm", "E", prm, num, 4);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int ywivscvE0(int num, int maxpnt, double* pnt, double* prm) {
  BDG_TRACE(60505, "ywivscvE0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("num", "%d", num);
    BdgSnpVal("maxpnt", "%d", maxpnt);
  }
  if (maxpnt < 2) {
    if (snap) BdgSnpVal("status", "%d", -1);
    BdgErrSts(-1);
    return -1;
  }
  if (maxpnt >= num) {
    if (snap) BdgSnpVal("status", "%d", 0);
    return 0;
  }
  int n = num;        // points in the current sequence
  int r = num - maxpnt;  // points still to remove
  if (maxpnt == 2) {
    std::memcpy(pnt + 3, pnt + 3 * (num - 1), sizeof(double) * 3);
    prm[1] = prm[num - 1];
  } else if (r < maxpnt) {
    const int k = num / (r + 1);
    for (int j = 1; r > 0; ++j) {
      int at = k * j;
      if (at < 1) at = 1;
      if (at > n - 2) at = n - 2;
      RemoveAt(n--, at, pnt, prm);
      --r;
      if (r > 0) {
        at = n - 1 - k * j;
        if (at < 1) at = 1;
        if (at > n - 2) at = n - 2;
        RemoveAt(n--, at, pnt, prm);
        --r;
      }
    }
  } else {
    int k = num / (maxpnt + 1);
    if (k < 1) k = 1;
    for (int j = 1; r > 0; ++j) {
      if (r < k) k = r;
      // The k points after the first j, kept clear of the last point.
      int at = j < n - 1 ? j : n - 2;
      int cnt = k < n - 1 - at ? k : n - 1 - at;
      RemoveRun(n, at, cnt, pnt, prm);
      n -= cnt;
      r -= cnt;
      if (r > 0) {
        if (r < k) k = r;
        // The k points before the last j, kept clear of the first point.
        int end = n - j;  // one past the last removed
        if (end < 2) end = 2;
        cnt = k < end - 1 ? k : end - 1;
        RemoveRun(n, end - cnt, cnt, pnt, prm);
        n -= cnt;
        r -= cnt;
      }
    }
  }
  if (snap) {
    Bdgsnp("prm", "E", prm, maxpnt, 4);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
