// Exact nearest point on a non-rational free curve of any knot form: each
// knot span of the range is turned into its Bezier points (blossoms of the
// span's ends) and searched by the exact segment search, so a curve stored
// with simple knots is answered as its Bezier-segmented form is, without a
// copy of the record. The span with the nearest control point goes first,
// then every span whose control box still comes within the best distance.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "kernel/base/yeval.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kMaxDeg = 30;

// One piece of the search range: x0..x1 (table parameters) inside span seg,
// reported shifted by sh.
struct Piece {
  int seg;
  int knot;
  double x0, x1, sh;
};

// Walks the pieces of ts..te; f(piece) returns false to stop. Periodic
// ranges are taken by whole periods into the break table and may wrap.
template <typename F>
int ForPieces(const YCrvExp* e, double ts, double te, F&& f) {
  const double* brk = e->bspl_ary_p->brk_p;
  const int nsgm = e->nsgm;
  double iv[2][3];  // x0, x1, shift
  int niv = 1;
  iv[0][0] = ts;
  iv[0][1] = te;
  iv[0][2] = 0.0;
  if (e->form == YPERIODIC) {
    const double period = brk[nsgm] - brk[0];
    double tsm = ts;
    if (zbpr00(brk[0], brk[nsgm], ts, period, 1, 1e-8, &tsm) < 0) return -9;
    const double width = std::fmin(te - ts, period);
    iv[0][0] = tsm;
    iv[0][2] = ts - tsm;
    if (tsm + width <= brk[nsgm]) {
      iv[0][1] = tsm + width;
    } else {
      iv[0][1] = brk[nsgm];
      iv[1][0] = brk[0];
      iv[1][1] = brk[0] + (tsm + width - brk[nsgm]);
      iv[1][2] = ts - tsm + period;
      niv = 2;
    }
  } else {
    iv[0][0] = std::fmax(ts, brk[0]);
    iv[0][1] = std::fmin(te, brk[nsgm]);
  }
  for (int k = 0; k < niv; ++k) {
    const double x0 = iv[k][0], x1 = iv[k][1];
    if (x1 < x0) continue;
    int idx = 0;
    int z = zbpr03(nsgm + 1, brk, x0, 0.0, &idx);
    if (z < 0) return -9;
    int s = z == 0 ? idx : (z == 1 ? 1 : (z == 2 ? nsgm : idx + 1));
    if (s > nsgm) s = nsgm;
    int knot = 0;
    if (zbbs95(e->m, nsgm, e->unimlt, e->bspl_ary_p->mlt_p, s, &knot) != 0) return -9;
    for (;; ++s) {
      const double a = std::fmax(x0, brk[s - 1]), b = std::fmin(x1, brk[s]);
      if (!f(Piece{s, knot, a, b, iv[k][2]})) return 0;
      if (s >= nsgm || brk[s] >= x1) break;
      knot += e->unimlt != 0 ? e->unimlt : e->bspl_ary_p->mlt_p[s];
    }
  }
  return 0;
}

// The m + 1 control points (three doubles) of the span that ends at knot
// index knot.
const double* SpanPoints(const YCrvExp* e, int knot) {
  return e->bspl_ary_p->bspl_cp_p + 3L * (knot - e->m - 1);
}

// Least squared distance from point to the control points of a span.
double NearPoint2(int dim, int m, const double* cp, const double* point) {
  double best = 1e300;
  for (int i = 0; i <= m; ++i) {
    double d = 0.0;
    for (int j = 0; j < dim; ++j) d += (cp[3 * i + j] - point[j]) * (cp[3 * i + j] - point[j]);
    best = d < best ? d : best;
  }
  return best;
}

// Squared distance from point to the box of the control points of a span.
double BoxDist2(int dim, int m, const double* cp, const double* point) {
  double s = 0.0;
  for (int j = 0; j < dim; ++j) {
    double lo = cp[j], hi = cp[j];
    for (int i = 1; i <= m; ++i) {
      const double c = cp[3 * i + j];
      lo = c < lo ? c : lo;
      hi = c > hi ? c : hi;
    }
    const double o = point[j] < lo ? lo - point[j] : (point[j] > hi ? point[j] - hi : 0.0);
    s += o * o;
  }
  return s;
}

// Squared distance from point to the Bezier segment bez of degree m at u.
double BezierDist2(int dim, int m, const double* bez, double u, const double* point) {
  double b[(kMaxDeg + 1) * 3];
  for (int i = 0; i < 3 * (m + 1); ++i) b[i] = bez[i];
  for (int r = 1; r <= m; ++r)
    for (int i = 0; i <= m - r; ++i)
      for (int c = 0; c < 3; ++c) b[3 * i + c] = (1.0 - u) * b[3 * i + c] + u * b[3 * (i + 1) + c];
  double s = 0.0;
  for (int j = 0; j < dim; ++j) s += (b[j] - point[j]) * (b[j] - point[j]);
  return s;
}

}  // namespace

bool YnpcSpanExact(const YCrvExp* e) { return e->rat != YRAT && e->m >= 1 && e->m <= kMaxDeg; }

void YnpcSpanBezier(const YCrvExp* e, int knot, double* bez) {
  const int m = e->m;
  const double* cp = SpanPoints(e, knot);
  if (e->unimlt == m) {
    for (int i = 0; i < 3 * (m + 1); ++i) bez[i] = cp[i];
    return;
  }
  // w[m - 1] and w[m] are the span's ends a and b; Bezier point i is the
  // blossom at (a, ..., a, b, ..., b) with i arguments b.
  const double* w = e->bspl_ary_p->knot_p + (knot - m);
  const double a = w[m - 1], b = w[m];
  double d[(kMaxDeg + 1) * 3];
  for (int i = 0; i <= m; ++i) {
    for (int k = 0; k < 3 * (m + 1); ++k) d[k] = cp[k];
    for (int r = 1; r <= m; ++r) {
      const double t = r <= m - i ? a : b;
      for (int j = m; j >= r; --j) {
        const double lo = w[j - 1], den = w[j + m - r] - lo;
        const double al = den > 0.0 ? (t - lo) / den : 0.0;
        for (int c = 0; c < 3; ++c) d[3 * j + c] = (1.0 - al) * d[3 * (j - 1) + c] + al * d[3 * j + c];
      }
    }
    for (int c = 0; c < 3; ++c) bez[3 * i + c] = d[3 * m + c];
  }
}

int YnpcSpanSearch(const YCrvExp* e, int dim, const double* point, double ts, double te,
                   double bound2, double* d2_p, double* ht_p, double* hx_p) {
  const int m = e->m;
  const double* brk = e->bspl_ary_p->brk_p;
  // The segment search is handed the best so far, never a bound below it:
  // its branch and bound does not settle within a bound near zero (a point
  // on the curve with a limit of 0).
  double best = 1e300;
  *d2_p = 1e50;
  double bez[(kMaxDeg + 1) * 3];
  auto search = [&](const Piece& p) {
    const double w = brk[p.seg] - brk[p.seg - 1];
    if (!(w > 0.0)) return;
    YnpcSpanBezier(e, p.knot, bez);
    const double lb = std::fmin(1.0, std::fmax(0.0, (p.x0 - brk[p.seg - 1]) / w));
    const double ub = std::fmin(1.0, std::fmax(lb, (p.x1 - brk[p.seg - 1]) / w));
    // The piece's ends bound the segment search from above: its branch and
    // bound loses interior minima of higher degrees when it starts from no
    // bound at all.
    double d = 1e50, u = 0.0;
    for (const double x : {lb, ub}) {
      const double dx = BezierDist2(dim, m, bez, x, point);
      if (dx < d) {
        d = dx;
        u = x;
      }
    }
    double di = 0.0, ui = 0.0;
    ynpcR14(dim, point, m, bez, lb, ub, d < best ? d : best, &di, &ui);
    if (di < d) {
      d = di;
      u = ui;
    }
    if (d < best) {
      best = d;
      if (!(d < bound2)) return;
      *d2_p = d;
      const double x = u == 0.0 ? brk[p.seg - 1] : (u == 1.0 ? brk[p.seg] : brk[p.seg - 1] + u * w);
      *hx_p = std::fmin(p.x1, std::fmax(p.x0, x));
      *ht_p = *hx_p + p.sh;
    }
  };
  // The piece with the nearest control point first: its answer bounds the rest.
  Piece lead{0, 0, 0.0, 0.0, 0.0};
  double lead2 = 1e300;
  int st = ForPieces(e, ts, te, [&](const Piece& p) {
    const double n2 = NearPoint2(dim, m, SpanPoints(e, p.knot), point);
    if (n2 < lead2) {
      lead2 = n2;
      lead = p;
    }
    return true;
  });
  if (st != 0) return st;
  if (lead.seg == 0) return 0;
  search(lead);
  st = ForPieces(e, ts, te, [&](const Piece& p) {
    if (p.seg == lead.seg && p.x0 == lead.x0 && p.sh == lead.sh) return true;
    const double lim = best < bound2 ? best : bound2;
    if (!(BoxDist2(dim, m, SpanPoints(e, p.knot), point) > lim)) search(p);
    return true;
  });
  return st;
}

int YnpcSpanTake(const YCrvExp* e, int dim, const double* point, double ts, double te,
                 double bound2, double* work, double* hpnt, double* ht_p, double* hdist_p,
                 double* dvec, int* termstat_p) {
  double d2 = 0.0, t = 0.0, x = 0.0;
  if (YnpcSpanSearch(e, dim, point, ts, te, bound2, &d2, &t, &x) != 0) return -9;
  if (!(d2 < bound2)) return 0;
  double val[3];
  if (yvfcDx(e, x, 0, -1, val, work) != 0) return -9;
  double s = 0.0;
  for (int i = 0; i < 3; ++i) {
    hpnt[i] = i < e->dim ? val[i] : 0.0;
    dvec[i] = i < dim ? point[i] - hpnt[i] : 0.0;
    if (i < dim) s += dvec[i] * dvec[i];
  }
  *ht_p = t;
  *hdist_p = std::sqrt(s);
  *termstat_p = 0;
  return 0;
}
