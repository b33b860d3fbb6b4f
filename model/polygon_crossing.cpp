// Where a closed polygon in a plane meets itself: the one search behind the
// faces' loop check (in the faces' parameters) and the machining area's
// loop check (in plan). Corners that coincide within rounding are one
// corner, so that a loop whose curves meet at a vertex only up to the
// precision of their ends is not taken for a loop touching itself there.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm_array.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

namespace {

// Corners nearer each other than this part of the polygon's size are one
// corner. The ends of a loop's curves are known no better than this: an
// arc's sweep is taken as the arccosine of its end vectors' cosine, which
// near a half turn is good to about sqrt(2 DBL_EPSILON), 2e-8, of a turn,
// so that the end of a half circle lies up to about 2e-8 of its radius off
// the vertex where the next curve starts (the more so as the arc's frame is
// turned or scaled, which moves the rounding of that cosine).
constexpr double kRound = 1.0e-6;
// Two sides meet where they come within this part of the polygon's size.
constexpr double kMeet = 1.0e-9;

void pgTakeBox(double* box, const double* p) {
  box[0] = std::fmin(box[0], p[0]);
  box[1] = std::fmin(box[1], p[1]);
  box[2] = std::fmax(box[2], p[0]);
  box[3] = std::fmax(box[3], p[1]);
}

// The polygon's corners by number, taken round the loop (k from -1 to
// 2 n - 1).
struct PgRing {
  const double* const* pts;
  const BmArray<std::int64_t>* at;
  std::int64_t n;
  const double* operator()(std::int64_t k) const {
    if (k < 0) k += n;
    if (k >= n) k -= n;
    return pts[(*at)[k]];
  }
};

double pgSide(const double* p, const double* q, const double* r) {
  return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
}

// Where p lies along p0-p1 (0 to 1), when it lies on it within eps: also
// just beyond an end, where two sides' ends meet only up to rounding.
bool pgOn(const double* p0, const double* p1, const double* p, double eps, double* at) {
  const double dx = p1[0] - p0[0], dy = p1[1] - p0[1];
  const double ll = dx * dx + dy * dy;
  if (!(ll > 0.0)) return false;
  const double w = std::fmin(std::fmax(((p[0] - p0[0]) * dx + (p[1] - p0[1]) * dy) / ll, 0.0), 1.0);
  const double ex = p0[0] + w * dx - p[0], ey = p0[1] + w * dy - p[1];
  if (!(ex * ex + ey * ey <= eps * eps)) return false;
  *at = w;
  return true;
}

// The loop's pass through the point x of side k (corners k, k + 1): the
// directions from x back to where it comes from and on to where it goes,
// through the side's corner when x is one (within eps).
void pgPass(const PgRing& ring, std::int64_t k, const double* x, double eps, double* in,
            double* out) {
  const double* p0 = ring(k);
  const double* p1 = ring(k + 1);
  const double* from = std::hypot(x[0] - p0[0], x[1] - p0[1]) <= eps ? ring(k - 1) : p0;
  const double* to = std::hypot(x[0] - p1[0], x[1] - p1[1]) <= eps ? ring(k + 2) : p1;
  for (int c = 0; c < 2; ++c) {
    in[c] = from[c] - x[c];
    out[c] = to[c] - x[c];
  }
}

// Whether the direction d lies strictly within the turn counter-clockwise
// from u to v: 1 inside, 0 outside, -1 along u or v (the two passes run
// along each other there, and no side is taken).
int pgWithin(const double* u, const double* v, const double* d) {
  auto turn = [](const double* a, const double* b) {
    const double t = std::atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]);
    return t < 0.0 ? t + kZ2Pi : t;
  };
  const double tv = turn(u, v), td = turn(u, d);
  constexpr double kSame = 1.0e-9;  // directions that agree within rounding
  if (td < kSame || td > kZ2Pi - kSame || std::fabs(td - tv) < kSame) return -1;
  return td < tv ? 1 : 0;
}

// Whether the loop crosses itself at the point x where its sides a and b
// touch: its two passes through x cross when the directions of the one lie
// on either side of the other's.
bool pgCrossesAt(const PgRing& ring, std::int64_t a, std::int64_t b, const double* x, double eps) {
  double ain[2], aout[2], bin[2], bout[2];
  pgPass(ring, a, x, eps, ain, aout);
  pgPass(ring, b, x, eps, bin, bout);
  const int i = pgWithin(ain, aout, bin), o = pgWithin(ain, aout, bout);
  return i >= 0 && o >= 0 && i != o;
}

// Whether the sides a and b of the loop meet: their insides cross (each
// one's ends more than eps on either side of the other), or an end of one
// lies on the other within eps and, unless touch is set, the loop crosses
// itself there; *t is the place on side a.
bool pgMeet(const PgRing& ring, std::int64_t a, std::int64_t b, double eps, bool touch,
            double* t) {
  const double* a0 = ring(a);
  const double* a1 = ring(a + 1);
  const double* b0 = ring(b);
  const double* b1 = ring(b + 1);
  // Sides whose boxes lie apart by more than eps do not meet.
  for (int c = 0; c < 2; ++c) {
    if (std::fmax(a0[c], a1[c]) + eps < std::fmin(b0[c], b1[c]) ||
        std::fmax(b0[c], b1[c]) + eps < std::fmin(a0[c], a1[c]))
      return false;
  }
  const double ax = a1[0] - a0[0], ay = a1[1] - a0[1], bx = b1[0] - b0[0], by = b1[1] - b0[1];
  const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  const double s1 = pgSide(a0, a1, b0), s2 = pgSide(a0, a1, b1);
  const double s3 = pgSide(b0, b1, a0), s4 = pgSide(b0, b1, a1);
  const double ea = eps * la, eb = eps * lb;
  if (((s1 > ea && s2 < -ea) || (s1 < -ea && s2 > ea)) &&
      ((s3 > eb && s4 < -eb) || (s3 < -eb && s4 > eb))) {
    *t = s3 / (s3 - s4);
    return true;
  }
  // The ends that lie on the other side, each with its place on side a.
  const double* x[4];
  double at[4];
  int m = 0;
  double w = 0.0;
  auto take = [&](const double* p, double place) {
    x[m] = p;
    at[m++] = place;
  };
  for (const double* p : {b0, b1}) {
    if (pgOn(a0, a1, p, eps, &w)) take(p, w);
  }
  if (pgOn(b0, b1, a0, eps, &w)) take(a0, 0.0);
  if (pgOn(b0, b1, a1, eps, &w)) take(a1, 1.0);
  for (int k = 0; k < m; ++k) {
    if (touch || pgCrossesAt(ring, a, b, x[k], eps)) {
      *t = at[k];
      return true;
    }
  }
  return false;
}

// A grid over the polygon's box, each cell listing the sides (k: corners
// k, k + 1) that pass within eps of it: two sides can meet only where they
// share a cell. The cell's side is the median side length, made larger so
// that there are at most about 12 cells a side; a side is listed in the
// cells it runs through, column by column, so that a polygon of n sides
// fills O(n) places (plus the long sides' length in cells) whatever way
// its sides run.
struct PgGrid {
  explicit PgGrid(std::int32_t uid) : first(uid), segs(uid), lens(uid) {}
  double u0 = 0.0, v0 = 0.0, h = 1.0;
  std::int64_t nu = 1, nv = 1;
  BmArray<std::int64_t> first;  // cell c's sides: segs[first[c] .. first[c + 1])
  BmArray<std::int64_t> segs;
  BmArray<double> lens;
};

// Calls fn(cell) for each cell the side p-q comes within eps of.
template <typename Fn>
void pgCells(const PgGrid& g, const double* p, const double* q, double eps, Fn fn) {
  auto col = [&](double u) {
    const double c = std::floor((u - g.u0) / g.h);
    return static_cast<std::int64_t>(std::fmin(std::fmax(c, 0.0), static_cast<double>(g.nu - 1)));
  };
  auto row = [&](double v) {
    const double r = std::floor((v - g.v0) / g.h);
    return static_cast<std::int64_t>(std::fmin(std::fmax(r, 0.0), static_cast<double>(g.nv - 1)));
  };
  const double ulo = std::fmin(p[0], q[0]) - eps, uhi = std::fmax(p[0], q[0]) + eps;
  const double du = q[0] - p[0], dv = q[1] - p[1];
  const std::int64_t c1 = col(uhi);
  for (std::int64_t c = col(ulo); c <= c1; ++c) {
    // The side's v over the column's part of its u range.
    const double a = std::fmax(ulo, g.u0 + static_cast<double>(c) * g.h);
    const double b = std::fmin(uhi, g.u0 + static_cast<double>(c + 1) * g.h);
    double vlo = std::fmin(p[1], q[1]), vhi = std::fmax(p[1], q[1]);
    if (std::fabs(du) > 0.0) {
      const double wa = std::fmin(std::fmax((a - p[0]) / du, 0.0), 1.0);
      const double wb = std::fmin(std::fmax((b - p[0]) / du, 0.0), 1.0);
      vlo = std::fmin(p[1] + wa * dv, p[1] + wb * dv);
      vhi = std::fmax(p[1] + wa * dv, p[1] + wb * dv);
    }
    const std::int64_t r1 = row(vhi + eps);
    for (std::int64_t r = row(vlo - eps); r <= r1; ++r) fn(c * g.nv + r);
  }
}

// Whether two sides of the closed polygon of the corners pts[at[k]] meet,
// other than neighbours at their shared corner: 1 with the lowest such side
// a (the pair with the lowest other side for it) and the place t on it; 0;
// -1 when the grid cannot be had.
int pgSelfMeet(const double* const* pts, const BmArray<std::int64_t>& at, const double* box,
               bool touch, PgGrid* g, std::int64_t* aP, double* tP) {
  const std::int64_t n = at.size();
  const PgRing ring{pts, &at, n};
  auto pt = [&](std::int64_t k) { return ring(k); };
  const double w = box[2] - box[0], hgt = box[3] - box[1];
  const double eps = kMeet * std::fmax(w, hgt);
  if (!g->lens.SetSize(n)) return -1;
  for (std::int64_t k = 0; k < n; ++k) {
    g->lens[k] = std::hypot(pt(k + 1)[0] - pt(k)[0], pt(k + 1)[1] - pt(k)[1]);
  }
  std::nth_element(g->lens.begin(), g->lens.begin() + n / 2, g->lens.end());
  const double cells = 4.0 * static_cast<double>(n);
  g->h = std::fmax(std::fmax(g->lens[n / 2], std::sqrt(w * hgt / cells)),
                   std::fmax(w, hgt) / cells);
  if (!(g->h > 0.0)) g->h = 1.0;
  g->u0 = box[0];
  g->v0 = box[1];
  g->nu = static_cast<std::int64_t>(w / g->h) + 1;
  g->nv = static_cast<std::int64_t>(hgt / g->h) + 1;
  const std::int64_t ncell = g->nu * g->nv;
  // Counts, then their running sums, then the lists.
  if (!g->first.Assign(ncell + 1, 0)) return -1;
  std::int64_t total = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    pgCells(*g, pt(k), pt(k + 1), eps, [&](std::int64_t c) {
      ++g->first[c + 1];
      ++total;
    });
  }
  for (std::int64_t c = 0; c < ncell; ++c) g->first[c + 1] += g->first[c];
  if (!g->segs.SetSize(total)) return -1;
  for (std::int64_t k = 0; k < n; ++k) {
    pgCells(*g, pt(k), pt(k + 1), eps, [&](std::int64_t c) { g->segs[g->first[c]++] = k; });
  }
  for (std::int64_t c = ncell; c > 0; --c) g->first[c] = g->first[c - 1];
  g->first[0] = 0;
  // Every pair that shares a cell; the lowest pair is kept, so that the
  // answer does not hang on the grid.
  std::int64_t bestA = -1, bestB = -1;
  double bestT = 0.0;
  for (std::int64_t c = 0; c < ncell; ++c) {
    for (std::int64_t i = g->first[c]; i < g->first[c + 1]; ++i) {
      for (std::int64_t j = i + 1; j < g->first[c + 1]; ++j) {
        const std::int64_t a = std::min(g->segs[i], g->segs[j]);
        const std::int64_t b = std::max(g->segs[i], g->segs[j]);
        if (b - a == 1 || b - a == n - 1) continue;  // neighbours share their corner
        if (bestA >= 0 && (a > bestA || (a == bestA && b >= bestB))) continue;
        double t = 0.0;
        if (!pgMeet(ring, a, b, eps, touch, &t)) continue;
        bestA = a;
        bestB = b;
        bestT = t;
      }
    }
  }
  if (bestA < 0) return 0;
  *aP = bestA;
  *tP = bestT;
  return 1;
}

}  // namespace

int NSglbPlgCrs(std::int64_t n, const double* const* pts, int touch, std::int64_t* fromP,
                std::int64_t* toP, double* tP) {
  BDG_TRACE(BDG_ID_NSglbPlgCrs, "NSglbPlgCrs");
  *fromP = *toP = 0;
  *tP = 0.0;
  if (n < 4) return 0;
  double box[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (std::int64_t i = 0; i < n; ++i) pgTakeBox(box, pts[i]);
  const double size = std::fmax(box[2] - box[0], box[3] - box[1]);
  if (!(size > 0.0) || !std::isfinite(size)) return 0;
  // The corners kept: each one farther than the rounding from the one kept
  // before it, and the last one from the first.
  const double round2 = kRound * size * kRound * size;
  auto apart = [&](const double* p, const double* q) {
    const double dx = p[0] - q[0], dy = p[1] - q[1];
    return dx * dx + dy * dy > round2;
  };
  BmArray<std::int64_t> at(bdg_trc.id());
  for (std::int64_t i = 0; i < n; ++i) {
    if (!at.empty() && !apart(pts[at.back()], pts[i])) continue;
    if (!at.Push(i)) return -1;
  }
  while (at.size() > 1 && !apart(pts[at.back()], pts[at[0]])) at.Truncate(at.size() - 1);
  if (at.size() < 4) return 0;
  PgGrid grid(bdg_trc.id());
  std::int64_t a = 0;
  double t = 0.0;
  const int met = pgSelfMeet(pts, at, box, touch != 0, &grid, &a, &t);
  if (met <= 0) return met;
  *fromP = at[a];
  *toP = at[(a + 1) % at.size()];
  *tP = t;
  return 1;
}
