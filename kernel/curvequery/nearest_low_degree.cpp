// The nearest point on a non-rational Bezier-segmented free curve of
// degree up to 3 (exact searches up to degree 30 are accepted): segment by
// segment with the exact segment search, the segments next to the nearest
// joints first so that a small bound prunes the rest.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"

namespace {

constexpr int kMaxCand = 6;

int CheckCurve(const YCrvExp* e) {
  if (e->rat == YRAT || e->m > 30) {
    BdgErrSts(-50);
    return -50;
  }
  return 0;
}

bool FarPoint(int dim, const double* point) {
  for (int i = 0; i < dim; ++i)
    if (std::fabs(point[i]) >= 1e20) return true;
  return false;
}

// Searches segment seg against *best; the local parameter into *u.
void SearchSegment(int dim, const double* point, int m, const double* brk, const double* cp,
                   int seg, double* best, int* best_seg, double* ht_p, double* u, double* d) {
  *u = 0.0;
  ynpcR14(dim, point, m, cp + 3 * (seg - 1) * m, 0.0, 1.0, *best, d, u);
  if (*d < *best) {
    *best = *d;
    *best_seg = seg;
    *ht_p = (1.0 - *u) * brk[seg - 1] + *u * brk[seg];
  }
}

}  // namespace

void ynpcR91(int dim, int m, const double* brk, const double* cp, int seg, double t,
             double* pnt) {
  BDG_TRACE(BDG_ID_ynpcR91, "ynpcR91");
  const double s = (t - brk[seg - 1]) / (brk[seg] - brk[seg - 1]);
  const double* c = cp + 3 * (seg - 1) * m;
  double b[31];
  for (int j = 0; j < dim; ++j) {
    for (int h = 0; h <= m; ++h) b[h] = c[3 * h + j];
    for (int r = 1; r <= m; ++r)
      for (int h = m; h >= r; --h) b[h] -= b[h - 1];
    double v = b[m], cb = 1.0;
    for (int k = m - 1; k >= 0; --k) {
      cb = cb * (k + 1) / (m - k);
      v = cb * b[k] + v * s;
    }
    pnt[j] = v;
  }
}

int ynpc10_05(int dim, const double* point, int m, const double* brk, const double* cp, int seg,
              double best, int ncand, const int* cand, double* best_out, int* best_seg_out,
              double* ht_p) {
  BDG_TRACE(BDG_ID_ynpc10_05, "ynpc10_05");
  (void)ncand;
  (void)cand;
  double u = 0.0, d = 0.0;
  *best_out = best;
  SearchSegment(dim, point, m, brk, cp, seg, best_out, best_seg_out, ht_p, &u, &d);
  return 0;
}

int ynpc10_04(int dim, const double* point, const YCrvExp* crv_exp_p, double* hdist_p,
              double* ht_p, double* hpnt) {
  BDG_TRACE(BDG_ID_ynpc10_04, "ynpc10_04");
  const int st = CheckCurve(crv_exp_p);
  if (st != 0) return st;
  const int m = crv_exp_p->m, nsgm = crv_exp_p->nsgm;
  const double* brk = crv_exp_p->bspl_ary_p->brk_p;
  const double* cp = crv_exp_p->bspl_ary_p->bspl_cp_p;
  if (FarPoint(dim, point)) {
    *ht_p = brk[0];
    return 0;
  }
  // The joints nearest to the point, sorted by distance (at most six).
  int cand[kMaxCand];
  double cdist[kMaxCand];
  int ncand = 0;
  for (int g = 0; g <= nsgm; ++g) {
    double d = 0.0;
    for (int j = 0; j < dim; ++j) {
      const double e = cp[3 * g * m + j] - point[j];
      d += e * e;
    }
    if (ncand == kMaxCand && d >= cdist[kMaxCand - 1]) continue;
    int pos = ncand < kMaxCand ? ncand : kMaxCand - 1;
    while (pos > 0 && cdist[pos - 1] > d) {
      cand[pos] = cand[pos - 1];
      cdist[pos] = cdist[pos - 1];
      --pos;
    }
    cand[pos] = g;
    cdist[pos] = d;
    if (ncand < kMaxCand) ++ncand;
  }
  if (bdg_trc.snapping()) {
    BdgSnpVal("ncand", "d", ncand);
    Bdgsnp("cand ", "d", cand, ncand, ncand);
    Bdgsnp("leng ", "E", cdist, ncand, ncand);
  }
  int best_seg = 1;
  *ht_p = brk[0];
  double best = 1e50;
  auto adjacent = [&](int s, int upto) {
    for (int i = 0; i < upto; ++i)
      if (s == cand[i] || s == cand[i] + 1) return true;
    return false;
  };
  for (int i = 0; i < ncand; ++i) {
    const int c = cand[i];
    if (c > 0 && !adjacent(c, i)) {
      ynpc10_05(dim, point, m, brk, cp, c, best, ncand, cand, &best, &best_seg, ht_p);
    }
    if (c < nsgm && !adjacent(c + 1, i)) {
      ynpc10_05(dim, point, m, brk, cp, c + 1, best, ncand, cand, &best, &best_seg, ht_p);
    }
  }
  for (int s = 1; s <= nsgm; ++s) {
    if (adjacent(s, ncand)) continue;
    ynpc10_05(dim, point, m, brk, cp, s, best, ncand, cand, &best, &best_seg, ht_p);
  }
  *hdist_p = std::sqrt(best);
  ynpcR91(dim, m, brk, cp, best_seg, *ht_p, hpnt);
  return 0;
}

int ynpc11_04(int dim, const double* point, const YCrvExp* crv_exp_p, double it, double* hdist_p,
              double* ht_p, double* hpnt, double* period_p) {
  BDG_TRACE(BDG_ID_ynpc11_04, "ynpc11_04");
  const int st = CheckCurve(crv_exp_p);
  if (st != 0) return st;
  const int m = crv_exp_p->m, nsgm = crv_exp_p->nsgm;
  const double* brk = crv_exp_p->bspl_ary_p->brk_p;
  const double* cp = crv_exp_p->bspl_ary_p->bspl_cp_p;
  const bool periodic = crv_exp_p->form == YPERIODIC;
  *period_p = -1.0;
  if (FarPoint(dim, point)) {
    *ht_p = brk[0];
    return 0;
  }
  if (periodic) {
    *period_p = brk[nsgm] - brk[0];
    ynpcRn(it, brk[0], brk[nsgm], *period_p, &it);
  }
  int s = nsgm;
  for (int k = 1; k <= nsgm; ++k)
    if (brk[k] >= it) {
      s = k;
      break;
    }
  int best_seg = 1;
  *ht_p = brk[0];
  double best = 1e50;
  int dir = 0;
  // Each step needs a strictly smaller distance, so the walk ends; the
  // count only guards against a loop of exactly equal values.
  for (int steps = 0; steps <= 2 * nsgm + 2; ++steps) {
    double u = 0.0, d = 0.0;
    const double before = best;
    SearchSegment(dim, point, m, brk, cp, s, &best, &best_seg, ht_p, &u, &d);
    if (!(d < before)) break;
    if (u > 0.0 && u < 1.0) break;
    if (u >= 1.0) {
      if (dir < 0) break;
      if (s < nsgm) {
        ++s;
      } else if (periodic) {
        s = 1;
      } else {
        break;
      }
      dir = 1;
    } else {
      if (dir > 0) break;
      if (s > 1) {
        --s;
      } else if (periodic) {
        s = nsgm;
      } else {
        break;
      }
      dir = -1;
    }
  }
  *hdist_p = std::sqrt(best);
  ynpcR91(dim, m, brk, cp, best_seg, *ht_p, hpnt);
  return 0;
}
