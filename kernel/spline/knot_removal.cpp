// Knot removal from B-spline curves: copies of one interior break taken out
// with the control points recomputed in place, with a tolerance test that
// reports a removal which moves the curve but keeps it; and the lowering of
// the seam multiplicity of a closed or periodic curve. Nothing here
// allocates; the knots of zbbs17 are left to the caller.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

double* Pt(double* cp, int hdim, int i) { return cp + static_cast<long>(i) * hdim; }

double Dist(int hdim, const double* a, const double* b) {
  double s = 0.0;
  for (int c = 0; c < hdim; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
  return std::sqrt(s);
}

}  // namespace

int zbbsD2(int hdim, int m, int ncp, double* cp_p, const double* knot, int chk_flg, double told,
           int index, int mult, int ntime, double* wk_p) {
  BDG_TRACE(66294, "zbbsD2");
  if (hdim < 1 || m < 0 || ncp < 1) return -1;
  if (ntime <= 0) return 0;
  // Every point, knot and scratch entry the removal touches must exist: the
  // scratch holds 2m + 1 points.
  if (mult < 1 || index - m - ntime < 0 || index - mult + ntime > ncp - 1 ||
      m - mult + 2 * ntime > 2 * m) {
    return -1;
  }
  const int ord = m + 1;
  const double u = knot[index];
  int first = index - m;
  int last = index - mult;
  const int fout = (2 * index - mult - m) / 2;
  double* temp = wk_p;
  int status = 0;
  for (int t = 0; t < ntime; ++t) {
    const int off = first - 1;
    std::memcpy(Pt(temp, hdim, 0), Pt(cp_p, hdim, off), sizeof(double) * hdim);
    std::memcpy(Pt(temp, hdim, last + 1 - off), Pt(cp_p, hdim, last + 1), sizeof(double) * hdim);
    int i = first, j = last, ii = 1, jj = last - off;
    while (j - i > t) {
      const double di = knot[i + ord + t] - knot[i];
      const double dj = knot[j + ord] - knot[j - t];
      if (std::fabs(di) < 1e-10 || std::fabs(dj) < 1e-10) return -2;
      const double ai = (u - knot[i]) / di;
      const double aj = (u - knot[j - t]) / dj;
      if (std::fabs(ai) < 1e-10 || std::fabs(1.0 - aj) < 1e-10) return -2;
      double* ti = Pt(temp, hdim, ii);
      const double* tim = Pt(temp, hdim, ii - 1);
      const double* pi = Pt(cp_p, hdim, i);
      double* tj = Pt(temp, hdim, jj);
      const double* tjp = Pt(temp, hdim, jj + 1);
      const double* pj = Pt(cp_p, hdim, j);
      for (int c = 0; c < hdim; ++c) {
        ti[c] = (pi[c] - (1.0 - ai) * tim[c]) / ai;
        tj[c] = (pj[c] - aj * tjp[c]) / (1.0 - aj);
      }
      ++i, ++ii;
      --j, --jj;
    }
    if (chk_flg == 1) {
      const double d1 = Dist(hdim, Pt(temp, hdim, ii - 1), Pt(temp, hdim, jj + 1));
      if (d1 > told) {
        const double di = knot[i + ord + t] - knot[i];
        if (std::fabs(di) < 1e-10) return -2;
        const double ai = (u - knot[i]) / di;
        const double* a = Pt(temp, hdim, ii - 1);
        const double* b = Pt(temp, hdim, ii + t + 1);
        const double* p = Pt(cp_p, hdim, i);
        double s = 0.0;
        for (int c = 0; c < hdim; ++c) {
          const double e = (1.0 - ai) * a[c] + ai * b[c] - p[c];
          s += e * e;
        }
        if (std::sqrt(s) > told) status = 1;
      }
    }
    i = first;
    j = last;
    while (j - i > t) {
      std::memcpy(Pt(cp_p, hdim, i), Pt(temp, hdim, i - off), sizeof(double) * hdim);
      std::memcpy(Pt(cp_p, hdim, j), Pt(temp, hdim, j - off), sizeof(double) * hdim);
      ++i;
      --j;
    }
    --first;
    ++last;
  }
  // Close up the points behind the removed ones.
  int i = fout, j = fout;
  for (int k = 1; k <= ntime - 1; ++k) {
    if (k % 2 == 1) {
      ++i;
    } else {
      --j;
    }
  }
  for (int k = i + 1; k <= ncp - 1; ++k, ++j) {
    std::memmove(Pt(cp_p, hdim, j), Pt(cp_p, hdim, k), sizeof(double) * hdim);
  }
  return status;
}

int zbbs17(int hdim, int m, int ncp, int nsgm, int rat_flg, int unimlt, double* cp_p,
           const double* brk, const double* knot, const std::int32_t* mlt, int chk_flg,
           double told, int rem_brk, int ntime, int* ncp_new_p, int* nsgm_new_p, double* wk_p) {
  BDG_TRACE(66288, "zbbs17");
  (void)brk;
  if (hdim < 1 || m < 0 || nsgm < 1 || unimlt < 0 || ncp < 1 || rem_brk < 1 ||
      rem_brk > nsgm - 1) {
    return -1;
  }
  const int mult = unimlt > 0 ? unimlt : mlt[rem_brk];
  if (ntime < 0 || ntime > mult) return -1;
  int index = 0;
  if (unimlt > 0) {
    index = m + rem_brk * unimlt;
  } else {
    for (int i = 0; i <= rem_brk; ++i) index += mlt[i];
    index -= 1;
  }
  double tol = told;
  if (chk_flg == 1 && rat_flg != 0) {
    double wmin = 0.0;
    double dmax = 0.0;
    for (int i = 0; i < ncp; ++i) {
      const double* p = cp_p + static_cast<long>(i) * hdim;
      const double w = p[hdim - 1];
      if (std::fabs(w) < 1e-10) return -2;
      if (i == 0 || w < wmin) wmin = w;
      double s = 0.0;
      for (int c = 0; c < hdim - 1; ++c) s += (p[c] / w) * (p[c] / w);
      if (std::sqrt(s) > dmax) dmax = std::sqrt(s);
    }
    tol = told * wmin / (1.0 + dmax);
  }
  const int st = zbbsD2(hdim, m, ncp, cp_p, knot, chk_flg, tol, index, mult, ntime, wk_p);
  if (st < 0) return -3;
  int status = st == 1 ? 1 : 0;
  *ncp_new_p = ncp - ntime;
  *nsgm_new_p = ntime == mult ? nsgm - 1 : nsgm;
  if (rat_flg == 1) {
    for (int i = 0; i < *ncp_new_p; ++i) {
      if (cp_p[static_cast<long>(i) * hdim + hdim - 1] < 1e-10) {
        status = 2;
        break;
      }
    }
  }
  return status;
}

int zbbs19(int hdim, int m, int ncp, int nsgm, int prd_flg, int unimlt, const double* cp_p,
           const double* brk, const double* knot, const std::int32_t* mult, int chk_flg,
           double told, int mlt_term, double* cp_new_p, double* knot_new, double* wk_knot,
           double* wk_pnt, double* wk_rem) {
  BDG_TRACE(66289, "zbbs19");
  const double period = brk[nsgm] - brk[0];
  const int nk = ncp + m + 1;
  const int e = prd_flg == 0 ? m : (unimlt > 0 ? unimlt : mult[0]);
  const int sh = e - mlt_term;
  // The seam can only lose copies, and keeps at least one.
  if (hdim < 1 || m < 1 || ncp < 1 || sh < 0 || mlt_term < 1) return -2;
  double* K = wk_knot;
  double* W = wk_pnt;
  for (int i = 0; i < nk; ++i) K[sh + i] = knot[i];
  if (prd_flg == 0) {
    K[sh] = knot[ncp - 1] - period;
    K[sh + nk - 1] = knot[m + 1] + period;
  }
  for (int i = 0; i < sh; ++i) {
    K[i] = K[nk - 2 * m + e - 2 + i] - period;
    K[sh + nk + i] = K[2 * m + sh - e + 2 + i] + period;
  }
  std::memcpy(Pt(W, hdim, sh), cp_p, sizeof(double) * static_cast<long>(ncp) * hdim);
  const int u = m - e + 1;
  for (int i = 0; i < sh; ++i) {
    std::memcpy(Pt(W, hdim, i), Pt(W, hdim, ncp - u + i), sizeof(double) * hdim);
    std::memcpy(Pt(W, hdim, sh + ncp + i), Pt(W, hdim, u + sh + i), sizeof(double) * hdim);
  }
  int status = 0;
  if (sh > 0) {
    int st = zbbsD2(hdim, m, ncp + 2 * sh, W, K, chk_flg, told, sh + m, e, sh, wk_rem);
    if (st < 0) return -2;
    if (st == 1) status = 1;
    for (int i = sh + m + 1; i <= nk + 2 * sh - 1; ++i) K[i - sh] = K[i];
    const int idx = nk - m + e - 2;
    st = zbbsD2(hdim, m, ncp + sh, W, K, chk_flg, told, idx, e, sh, wk_rem);
    if (st < 0) return -2;
    if (st == 1) status = 1;
    for (int i = idx + 1; i <= nk + sh - 1; ++i) K[i - sh] = K[i];
  }
  const int us = m + 1 - mlt_term;
  for (int i = 0; i < us; ++i) {
    double* a = Pt(W, hdim, i);
    double* b = Pt(W, hdim, ncp - us + i);
    if (chk_flg == 1) {
      double s = 0.0;
      for (int c = 0; c < hdim; ++c) s += (b[c] - a[c]) * (b[c] - a[c]);
      if (s > told * told) status = 1;
    }
    for (int c = 0; c < hdim; ++c) {
      const double mid = a[c] + (b[c] - a[c]) * 0.5;
      a[c] = mid;
      b[c] = mid;
    }
  }
  std::memcpy(cp_new_p, W, sizeof(double) * static_cast<long>(ncp) * hdim);
  std::memcpy(knot_new, K, sizeof(double) * nk);
  return status;
}
