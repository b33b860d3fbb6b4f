// Knot insertion into B-spline curves and surfaces: the wanted break vector
// is compared with the present one, and every missing knot copy is inserted
// by Boehm's rule, each value r times in one pass. Periodic knot vectors
// stay periodic: an insertion is repeated at its images beyond both ends of
// the domain. Nothing here allocates; the caller supplies every array.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Internal status: an insertion would grow the points past the capacity.
constexpr int kOverCapacity = -100;

double* Pt(double* cp, int hdim, int i) { return cp + static_cast<long>(i) * hdim; }

// Point i moves to index i + by (hdim doubles).
void MovePoint(double* cp, int hdim, int i, int by) {
  std::memmove(Pt(cp, hdim, i + by), Pt(cp, hdim, i), sizeof(double) * hdim);
}

// P[a] += alpha (P[b] - P[a]).
void Blend(double* cp, int hdim, int a, int b, double alpha) {
  double* pa = Pt(cp, hdim, a);
  const double* pb = Pt(cp, hdim, b);
  for (int c = 0; c < hdim; ++c) pa[c] += alpha * (pb[c] - pa[c]);
}

// The first seg in 0..nsgm-2 whose end lies beyond t (side >= 1) or at or
// beyond t (side < 1); nsgm - 1 when none. Always 0.
int zbbs15D0_06(int nsgm, const double* brk, double t, int side, int* seg_p) {
  int seg = 0;
  while (seg < nsgm - 1 && !(side >= 1 ? brk[seg + 1] > t : brk[seg + 1] >= t)) ++seg;
  *seg_p = seg;
  return 0;
}

// Segment of t and the knot index of the last copy of brk[seg]. 0; -1 when
// unimlt < 0.
int zbbs15D0_02(int m, int nsgm, int unimlt, const double* brk, const std::int32_t* mlt,
                double t, int side, int* seg_p, int* kidx_p) {
  if (unimlt < 0) return -1;
  int seg = 0;
  zbbs15D0_06(nsgm, brk, t, side, &seg);
  int k = m;
  if (unimlt > 0) {
    k += seg * unimlt;
  } else {
    for (int i = 1; i <= seg; ++i) k += mlt[i];
  }
  *seg_p = seg;
  *kidx_p = k;
  return 0;
}

// Left form: x at or before the start of the domain; no point is added.
int zbbs15D0_05(int hdim, int m, int k, double x, int r, double* cp, double* knot) {
  const int steps = k < r ? k : r;
  for (int i = k; i >= k - steps + 1; --i) {
    for (int j = 0; j <= i - 1; ++j) {
      const double a = (x - knot[k + 1 - i + j]) / (knot[m + 1 + j] - knot[k + 1 - i + j]);
      Blend(cp, hdim, j, j + 1, a);
    }
  }
  // knot[r..k] move to the front and the copies of x fill up to index k.
  const int copies = (k + 1) < r ? (k + 1) : r;
  for (int i = r; i <= k; ++i) knot[i - r] = knot[i];
  for (int i = k + 1 - copies; i <= k; ++i) knot[i] = x;
  return 0;
}

// Right form: x at or past the end of the domain; no point is added.
int zbbs15D0_04(int hdim, int m, int n, int k, double x, int r, double* cp, double* knot) {
  const int c = n + m - k;
  const int steps = (c - 1) < r ? (c - 1) : r;
  for (int i = c - 1; i >= c - steps; --i) {
    for (int j = 0; j <= i - 1; ++j) {
      const double a = (knot[k + i - j] - x) / (knot[k + i - j] - knot[n - 1 - j]);
      Blend(cp, hdim, n - 1 - j, n - 2 - j, a);
    }
  }
  const int cc = c < r ? c : r;
  for (int i = n + m; i >= k + 1 + cc; --i) knot[i] = knot[i - cc];
  for (int i = k + 1; i <= k + cc; ++i) knot[i] = x;
  return 0;
}

// Interior form: r new points; all blends use the old knots.
int zbbs15D0_03(int hdim, int m, int n, int k, double x, int r, double* cp, double* knot) {
  for (int i = n - 1; i >= k + 1; --i) MovePoint(cp, hdim, i, r);
  const int steps = r < m ? r : m;
  for (int i = m; i >= m - steps + 1; --i) {
    for (int p = k + m - i; p >= k; --p) MovePoint(cp, hdim, p, 1);
    for (int j = 0; j <= i - 1; ++j) {
      const double a = (knot[k + i - j] - x) / (knot[k + i - j] - knot[k - j]);
      Blend(cp, hdim, k - j, k - j - 1, a);
    }
  }
  if (r == m + 1) {
    for (int p = k + m; p >= k; --p) MovePoint(cp, hdim, p, 1);
  }
  for (int i = n + m; i >= k + 1; --i) knot[i + r] = knot[i];
  for (int i = k + 1; i <= k + r; ++i) knot[i] = x;
  return 0;
}

// Inserts x r times into span k of a curve of n points, in place. cap is
// the number of points the arrays hold; an insertion that would add points
// beyond it writes nothing and gives kOverCapacity.
int zbbs15D0_01(int hdim, int m, int n, double x, int r, int k, double* cp, double* knot,
                int cap, int* k_out, int* l_out, int* added) {
  if (r < 0 || r > m + 1) return -2;
  if (k < 0 || k >= n + m) return -1;
  if (knot[k + 1] - knot[k] < 1e-10) return -3;
  if (k < m || std::fabs(x - knot[m]) < 1e-10) {
    zbbs15D0_05(hdim, m, k, x, r, cp, knot);
    *k_out = k - r;
    *l_out = k + 1;
    *added = 0;
  } else if (k >= n || std::fabs(x - knot[n]) < 1e-10) {
    zbbs15D0_04(hdim, m, n, k, x, r, cp, knot);
    *k_out = k;
    *l_out = k + r + 1;
    *added = 0;
  } else {
    if (static_cast<long>(n) + r > cap) return kOverCapacity;
    zbbs15D0_03(hdim, m, n, k, x, r, cp, knot);
    *k_out = k;
    *l_out = k + r + 1;
    *added = r;
  }
  return 0;
}

// One insertion of the periodic images: a status of zbbs15D0_01 mapped.
int MapInsert(int st) { return st == -1 ? -9 : st; }

// The listed insertions on copies of the arrays, the point count held to
// cap (kOverCapacity beyond it).
int PerformInsertions(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
                      const double* cp_p, const double* brk, const double* knot,
                      const std::int32_t* mlt, int nprm, const double* prm,
                      const std::int32_t* ntime, int cap, int* ncp_new_p, double* cp_new_p,
                      double* knot_new) {
  const bool periodic = periodic_inf == YPERIODIC;
  *ncp_new_p = ncp;
  std::memcpy(knot_new, knot, sizeof(double) * (static_cast<long>(ncp) + m + 1));
  std::memcpy(cp_new_p, cp_p, sizeof(double) * static_cast<long>(ncp) * hdim);
  const double period = knot[ncp] - knot[m];
  double prev = brk[0] - 1.0;
  int inserted = 0;
  int g = 0;
  if (unimlt > 0) {
    g = nsgm * unimlt;
  } else {
    for (int i = 0; i < nsgm; ++i) g += mlt[i];
  }
  for (int j = 0; j < nprm; ++j) {
    double t = prm[j];
    const int r = ntime[j];
    if (t < brk[0] || t > brk[nsgm]) return -1;
    int seg = 0;
    int kidx = 0;
    if (zbbs15D0_02(m, nsgm, unimlt, brk, mlt, t, 1, &seg, &kidx) != 0) return -1;
    if (t - brk[seg] < 1e-10) {
      const int s = (!periodic && seg == 0) ? m + 1 : (unimlt > 0 ? unimlt : mlt[seg]);
      if (r + s > m + 1) return -4;
      t = brk[seg];
    } else if (brk[seg + 1] - t < 1e-10) {
      const int s = (!periodic && seg + 1 == nsgm) ? m + 1 : (unimlt > 0 ? unimlt : mlt[seg + 1]);
      if (r + s > m + 1) return -4;
      t = brk[seg + 1];
    }
    if (t - prev < 1e-10) return -1;
    const int k = kidx + inserted;
    int k_out = 0;
    int l_out = 0;
    int added = 0;
    int st = zbbs15D0_01(hdim, m, *ncp_new_p, t, r, k, cp_new_p, knot_new, cap, &k_out, &l_out,
                         &added);
    if (st < 0) return MapInsert(st);
    *ncp_new_p += added;
    inserted += added;
    if (periodic) {
      // Images below the domain.
      double tp = t - period;
      int i = k_out - g;
      while (i >= 0) {
        if (std::fabs(tp - knot_new[i]) < 1e-10) {
          tp = knot_new[i];
        } else if (std::fabs(tp - knot_new[i + 1]) < 1e-10) {
          tp = knot_new[i + 1];
        }
        int ko = 0, lo = 0, ad = 0;
        st = zbbs15D0_01(hdim, m, *ncp_new_p, tp, r, i, cp_new_p, knot_new, cap, &ko, &lo, &ad);
        if (st < 0) return MapInsert(st);
        tp -= period;
        i = ko - g;
      }
      // Images above the domain.
      tp = t + period;
      i = k + added + g;
      while (i < *ncp_new_p + m) {
        if (std::fabs(tp - knot_new[i]) < 1e-10) {
          tp = knot_new[i];
        } else if (std::fabs(tp - knot_new[i + 1]) < 1e-10) {
          tp = knot_new[i + 1];
        }
        int ko = 0, lo = 0, ad = 0;
        st = zbbs15D0_01(hdim, m, *ncp_new_p, tp, r, i, cp_new_p, knot_new, cap, &ko, &lo, &ad);
        if (st < 0) return MapInsert(st);
        tp += period;
        i = g + lo - 1;
      }
    }
    g += r;
    prev = t;
  }
  return 0;
}

// zbbs15D0 as zbbs15 runs it: the points held to the capacity of the
// caller's arrays.
int CappedInsertions(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
                     const double* cp_p, const double* brk, const double* knot,
                     const std::int32_t* mlt, int nprm, const double* prm,
                     const std::int32_t* ntime, int cap, int* ncp_new_p, double* cp_new_p,
                     double* knot_new) {
  BDG_TRACE(60528, "zbbs15D0");
  return PerformInsertions(hdim, m, ncp, nsgm, periodic_inf, unimlt, cp_p, brk, knot, mlt, nprm,
                           prm, ntime, cap, ncp_new_p, cp_new_p, knot_new);
}

}  // namespace

int zbbs15D3(int nsgm, int periodic_inf, int unimlt, const double* brk,
             const std::int32_t* mlt, int nsgm_new, int unimlt_new, double* brk_new,
             const std::int32_t* mlt_new, int* nprm_p, double* prm, std::int32_t* ntime) {
  BDG_TRACE(60533, "zbbs15D3");
  *nprm_p = 0;
  if (std::fabs(brk_new[0] - brk[0]) > 1e-15 || std::fabs(brk_new[nsgm_new] - brk[nsgm]) > 1e-15) {
    return -1;
  }
  brk_new[0] = brk[0];
  int n = 0;
  if (periodic_inf == YPERIODIC) {
    const int s_old = unimlt > 0 ? unimlt : mlt[0];
    const int s_new = unimlt_new > 0 ? unimlt_new : mlt_new[0];
    if (s_new < s_old) return -1;
    if (s_new > s_old) {
      prm[n] = brk[0];
      ntime[n++] = s_new - s_old;
    }
  }
  int next = 1;      // first old break still to be matched
  int matched = 0;   // old interior breaks found among the new ones
  for (int i = 1; i <= nsgm_new - 1; ++i) {
    const int s_new = unimlt_new > 0 ? unimlt_new : mlt_new[i];
    int found = -1;
    for (int d = next; d <= nsgm - 1; ++d) {
      if (std::fabs(brk_new[i] - brk[d]) < 1e-15) {
        found = d;
        break;
      }
    }
    if (found >= 0) {
      brk_new[i] = brk[found];
      const int s_old = unimlt > 0 ? unimlt : mlt[found];
      if (s_new < s_old) return -1;
      if (s_new > s_old) {
        prm[n] = brk[found];
        ntime[n++] = s_new - s_old;
      }
      next = found + 1;
      ++matched;
    } else {
      prm[n] = brk_new[i];
      ntime[n++] = s_new;
    }
  }
  // A wanted vector that drops an old break cannot be reached by insertion
  // (a value within 1e-10 of it is inserted at the break and stands for it).
  if (matched != nsgm - 1) {
    for (int d = 1; d <= nsgm - 1; ++d) {
      bool near = false;
      for (int i = 1; i <= nsgm_new - 1 && !near; ++i) near = std::fabs(brk_new[i] - brk[d]) < 1e-10;
      if (!near) return -1;
    }
  }
  brk_new[nsgm_new] = brk[nsgm];
  *nprm_p = n;
  return 0;
}

int zbbs15D0(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
             const double* cp_p, const double* brk, const double* knot,
             const std::int32_t* mlt, int nprm, const double* prm, const std::int32_t* ntime,
             int* ncp_new_p, double* cp_new_p, double* knot_new) {
  BDG_TRACE(60528, "zbbs15D0");
  return PerformInsertions(hdim, m, ncp, nsgm, periodic_inf, unimlt, cp_p, brk, knot, mlt, nprm,
                           prm, ntime, INT_MAX, ncp_new_p, cp_new_p, knot_new);
}

int zbbs15(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
           const double* cp_p, const double* brk, const double* knot,
           const std::int32_t* mlt, int ncp_new, int nsgm_new, int unimlt_new, double* brk_new,
           const std::int32_t* mlt_new, int* ncp_new_p, double* cp_new_p, double* knot_new,
           int* nprm_p, double* prm, std::int32_t* ntime) {
  BDG_TRACE(60527, "zbbs15");
  *ncp_new_p = 0;
  *nprm_p = 0;
  if (hdim < 1 || m < 0 || nsgm < 1 || nsgm_new < 1 || unimlt < 0 || unimlt_new < 0 || ncp < 1) {
    return -1;
  }
  if (zbbs15D3(nsgm, periodic_inf, unimlt, brk, mlt, nsgm_new, unimlt_new, brk_new, mlt_new,
               nprm_p, prm, ntime) != 0) {
    return -2;
  }
  // The copies of the input must fit before anything is written.
  if (ncp > ncp_new) return -3;
  const int st = CappedInsertions(hdim, m, ncp, nsgm, periodic_inf, unimlt, cp_p, brk, knot, mlt,
                                  *nprm_p, prm, ntime, ncp_new, ncp_new_p, cp_new_p, knot_new);
  if (st == kOverCapacity) return -3;
  if (st != 0) return -9;
  return 0;
}

int zbbs16(int hdim, int mu, int mv, int nup, int nvp, int nsgmu, int nsgmv,
           int periodic_infu, int periodic_infv, int unimltu, int unimltv, const double* cp_p,
           const double* brku, const double* brkv, const double* knotu, const double* knotv,
           const std::int32_t* multu, const std::int32_t* multv, int nup_new, int nvp_new,
           int nsgmu_new, int nsgmv_new, int unimltu_new, int unimltv_new, double* brku_new,
           double* brkv_new, const std::int32_t* multu_new, const std::int32_t* multv_new,
           int* nup_new_p, int* nvp_new_p, double* cp_new_p, double* knotu_new,
           double* knotv_new, int* nprmu_p, int* nprmv_p, double* prmu, double* prmv,
           std::int32_t* ntimeu, std::int32_t* ntimev, double* wk_p) {
  BDG_TRACE(66421, "zbbs16");
  *nup_new_p = 0;
  *nvp_new_p = 0;
  // The v pass writes rows of nup points into wk_p, which holds rows of
  // nup_new points: a net wider than that is refused before any write.
  if (nup > nup_new) {
    BdgErrSts(-3);
    return -3;
  }
  // v direction: a row of nup points is one point.
  int st = zbbs15(hdim * nup, mv, nvp, nsgmv, periodic_infv, unimltv, cp_p, brkv, knotv, multv,
                  nvp_new, nsgmv_new, unimltv_new, brkv_new, multv_new, nvp_new_p, wk_p,
                  knotv_new, nprmv_p, prmv, ntimev);
  if (st != 0) {
    BdgErrSts(st);
    return st;
  }
  const int nv = *nvp_new_p;
  // wk_p (nv rows of nup points) into cp_new_p as nup rows of nv points.
  for (int v = 0; v < nv; ++v) {
    for (int u = 0; u < nup; ++u) {
      std::memcpy(cp_new_p + (static_cast<long>(u) * nv + v) * hdim,
                  wk_p + (static_cast<long>(v) * nup + u) * hdim, sizeof(double) * hdim);
    }
  }
  // u direction: a column of nv points is one point.
  st = zbbs15(hdim * nv, mu, nup, nsgmu, periodic_infu, unimltu, cp_new_p, brku, knotu, multu,
              nup_new, nsgmu_new, unimltu_new, brku_new, multu_new, nup_new_p, wk_p, knotu_new,
              nprmu_p, prmu, ntimeu);
  if (st != 0) {
    BdgErrSts(st);
    return st;
  }
  const int nu = *nup_new_p;
  for (int u = 0; u < nu; ++u) {
    for (int v = 0; v < nv; ++v) {
      std::memcpy(cp_new_p + (static_cast<long>(v) * nu + u) * hdim,
                  wk_p + (static_cast<long>(u) * nv + v) * hdim, sizeof(double) * hdim);
    }
  }
  return 0;
}
