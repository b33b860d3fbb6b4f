// In/out tests of points against closed polylines in the XY plane, and the
// side change of a line where it crosses another.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "scan/guide_internal.h"
#include "scan/inout_index.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// 1 when cPntA lies within tol of the line through sPntA and ePntA (or
// within lengTol of sPntA), else 0.
int scnChkDist(const double* sPntA, const double* ePntA, const double* cPntA, double tol,
               double lengTol) {
  BDG_TRACE(BDG_ID_scnChkDistIO, "scnChkDist");
  const double ex = ePntA[0] - sPntA[0], ey = ePntA[1] - sPntA[1];
  const double cx = cPntA[0] - sPntA[0], cy = cPntA[1] - sPntA[1];
  const double leng1 = std::sqrt(ex * ex + ey * ey), leng2 = std::sqrt(cx * cx + cy * cy);
  int r = 1;
  if (leng2 > lengTol) {
    const double d = leng1 > lengTol ? std::fabs(ex * cy - ey * cx) / leng1 : leng2;
    r = d > tol ? 0 : 1;
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("sPntA = %lf %lf ePntA = %lf %lf cPntA = %lf %lf", sPntA[0], sPntA[1], ePntA[0],
               ePntA[1], cPntA[0], cPntA[1]);
    BdgSnpLinF("leng1 = %.16lf leng2 = %.16lf result = %d", leng1, leng2, r);
  }
  return r;
}

void dirXY(const double* from, const double* to, double* u) {
  u[0] = to[0] - from[0];
  u[1] = to[1] - from[1];
  const double l = std::sqrt(u[0] * u[0] + u[1] * u[1]);
  if (l > 0.0) {
    u[0] /= l;
    u[1] /= l;
  }
}

// Squared XY distance from p to the segment a-b.
double sqDistSeg(const double* p, const double* a, const double* b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double wx = p[0] - a[0], wy = p[1] - a[1];
  const double wd = wx * dx + wy * dy, dd = dx * dx + dy * dy;
  if (wd <= 0.0) return wx * wx + wy * wy;
  if (wd >= dd) {
    const double vx = p[0] - b[0], vy = p[1] - b[1];
    return vx * vx + vy * vy;
  }
  return wx * wx + wy * wy - wd * wd / dd;
}

bool between(double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); }

// Point k of a loop of the loop-line header.
struct LoopPts {
  const NSscnfLopHed* lop;
  const NSscnfLopLin* l;
  const double* operator[](int k) const { return lop->endA[lop->ordA[l->ordIdx + k]].pntSP->cpntA; }
};

// One axis-parallel ray of NSscnChkInOut from c: coordinate i held, running
// along j to end. Parity of its crossings, 2 when c lies on an edge along
// the ray's line, or -1 on a zero-length edge.
int rayParity(const double* c, const LoopPts& p, int n, int i, int j, double end) {
  int count = 0;
  bool pending = false;
  double arrDir = 0.0;
  if (p[0][i] == c[i]) {
    pending = true;
    for (int k = n - 1; k > 0; --k) {
      if (p[k][i] != c[i]) {
        arrDir = p[0][i] - p[k][i];
        break;
      }
    }
  }
  double r0[2] = {c[0], c[1]}, r1[2] = {c[0], c[1]};
  r1[j] = end;
  const bool forward = end >= c[j];
  for (int k = 0; k < n; ++k) {
    const double* a = p[k];
    const double* b = p[(k + 1) % n];
    if (std::fabs(b[0] - a[0]) < 1e-14 && std::fabs(b[1] - a[1]) < 1e-14) return -1;
    if (!between(c[i], a[i], b[i])) continue;
    if (a[i] == c[i] && b[i] == c[i]) {
      if (between(c[j], a[j], b[j])) return 2;
      continue;
    }
    if (pending) {
      pending = false;
      if ((b[i] - a[i]) * arrDir > 0.0) continue;
    }
    std::int32_t s1[2], s2[2];
    double q1[2], q2[2], uv[2][2];
    const int m = NSplbMrgCrsLN(a, b, r0, r1, 0.0, s1, q1, s2, q2, uv);
    const bool hit = (m == 1 || m == 2) && q1[0] >= 0.0 && q1[0] <= 1.0;
    double x[2];
    if (b[i] == c[i]) {
      pending = true;
      arrDir = b[i] - a[i];
      std::memcpy(x, hit ? uv[0] : b, sizeof x);
    } else if (a[i] == c[i]) {
      pending = false;
      std::memcpy(x, hit ? uv[0] : a, sizeof x);
    } else {
      pending = false;
      if (!hit) continue;
      std::memcpy(x, uv[0], sizeof x);
    }
    if (forward ? x[j] >= c[j] : x[j] <= c[j]) {
      ++count;
    } else {
      pending = false;
    }
  }
  return count % 2;
}

}  // namespace

namespace {

// One edge a-b of the judgement of p: 2 p lies on it within tol, 1 the
// upward ray from p crosses it, else 0. Edges that lie wholly farther than
// tol from p in x give 0.
[[gnu::always_inline]] inline int edgeStep(const double* p, const double* a, const double* b,
                                          double tol) {
  const double x = p[0], y = p[1];
  if ((a[0] < x - tol && b[0] < x - tol) || (a[0] > x + tol && b[0] > x + tol) ||
      (a[1] < y - tol && b[1] < y - tol))
    return 0;
  const bool above = a[1] > y + tol && b[1] > y + tol;
  if (!above && sqDistSeg(p, a, b) < tol * tol) return 2;
  if (!(a[1] >= y || b[1] >= y)) return 0;
  if (!((a[0] <= x && x < b[0]) || (b[0] <= x && x < a[0]))) return 0;
  if (a[1] > y && b[1] > y) return 1;
  const double* l = a[0] < b[0] ? a : b;
  const double* o = a[0] < b[0] ? b : a;
  const double dx = o[0] - l[0], dy = o[1] - l[1], wx = x - l[0], wy = y - l[1];
  return (wx == 0.0 ? wy <= 0.0 : wy / wx < dy / dx) ? 1 : 0;
}

}  // namespace

int NSscnfJdgIdx::Make(int numPnt, const double (*pntsA)[3], double tolA) {
  n = numPnt;
  pts = pntsA;
  tol = tolA;
  auto clear = [this] {
    start.Clear();
    edges.Clear();
    spanStart.Clear();
    spans.Clear();
  };
  clear();
  plain = true;
  if (numPnt < 2 || pntsA == nullptr) return 0;
  double lo = pntsA[0][0], hi = lo;
  for (int k = 0; k < numPnt; ++k) {
    // A point off the number line: the plain walk judges as it always has.
    if (!std::isfinite(pntsA[k][0]) || !std::isfinite(pntsA[k][1])) return 0;
    lo = std::fmin(lo, pntsA[k][0]);
    hi = std::fmax(hi, pntsA[k][0]);
  }
  x0 = lo - tol;
  const double span = hi + tol - x0;
  nb = numPnt;
  // Buckets no narrower than twice the tolerance: an edge reaches tol
  // beyond its ends, and narrower buckets would each hold the edges of
  // many buckets around them.
  if (tol > 0.0 && span / nb < 2.0 * tol) nb = std::max(1, static_cast<int>(span / (2.0 * tol)));
  w = span / nb;
  if (!(w > 0.0)) return 0;
  // Edge k answers for the x of every bucket of [min x - tol, max x + tol],
  // [b0, b1]; of those it spans the ones strictly between the buckets of
  // its ends' own x, [s0, s1].
  auto floorOf = [&](double x) {
    const double f = std::floor((x - x0) / w);
    return f < -1.0 ? -1 : (f > nb ? nb : static_cast<int>(f));
  };
  auto clamp = [&](int q) { return q < 0 ? 0 : (q >= nb ? nb - 1 : q); };
  struct Reach {
    int b0, b1, s0, s1;
  };
  auto reach = [&](int k) {
    const double* a = pntsA[k];
    const double* b = pntsA[(k + 1) % numPnt];
    const double mn = std::fmin(a[0], b[0]), mx = std::fmax(a[0], b[0]);
    const int b0 = clamp(floorOf(mn - tol)), b1 = clamp(floorOf(mx + tol));
    return Reach{b0, b1, std::max(b0, floorOf(mn) + 1), std::min(b1, floorOf(mx) - 1)};
  };
  // The counts of each bucket q at q + 1, then their running sums: the
  // first entry of each bucket.
  if (!start.Assign(static_cast<std::int64_t>(nb) + 1, 0) ||
      !spanStart.Assign(static_cast<std::int64_t>(nb) + 1, 0)) {
    clear();
    return -1;
  }
  // Each edge's reach, worked out once for both passes.
  BmArray<Reach> reaches(BDG_ID_NSscnJdgInOut);
  if (!reaches.Reserve(numPnt)) {
    clear();
    return -1;
  }
  std::int64_t total = 0, spanning = 0;
  for (int k = 0; k < numPnt; ++k) {
    reaches.Push(reach(k));
    const Reach& r = reaches[k];
    for (int q = r.b0; q <= r.b1; ++q) {
      if (q >= r.s0 && q <= r.s1) {
        ++spanStart[q + 1];
        ++spanning;
      } else {
        ++start[q + 1];
      }
    }
    total += r.b1 - r.b0 + 1;
    // Many edges across the whole width: the plain walk is as good.
    if (total > 16 * static_cast<std::int64_t>(numPnt) + 1024) {
      clear();
      return 0;
    }
  }
  for (int q = 0; q < nb; ++q) {
    start[q + 1] += start[q];
    spanStart[q + 1] += spanStart[q];
  }
  // The next free entries of each bucket while the edges are put in.
  BmArray<int> next(BDG_ID_NSscnJdgInOut);
  if (!next.Reserve(2 * static_cast<std::int64_t>(nb)) || !edges.Assign(total - spanning, 0) ||
      !spans.Assign(spanning, Span{0.0, 0})) {
    clear();
    return -1;
  }
  for (int q = 0; q < nb; ++q) {
    next.Push(start[q]);
    next.Push(spanStart[q]);
  }
  for (int k = 0; k < numPnt; ++k) {
    const Reach& r = reaches[k];
    const double low = std::fmin(pntsA[k][1], pntsA[(k + 1) % numPnt][1]);
    for (int q = r.b0; q <= r.b1; ++q) {
      if (q >= r.s0 && q <= r.s1) {
        spans[next[2 * q + 1]++] = Span{low, k};
      } else {
        edges[next[2 * q]++] = k;
      }
    }
  }
  for (int q = 0; q < nb; ++q) {
    if (spanStart[q + 1] - spanStart[q] < 2) continue;
    std::sort(spans.begin() + spanStart[q], spans.begin() + spanStart[q + 1],
              [](const Span& a, const Span& b) { return a.low < b.low || (a.low == b.low && a.k < b.k); });
  }
  plain = false;
  return 0;
}

int NSscnfJdgIdx::InOut(const double* pntA, int* inoutP) const {
  if (plain || !std::isfinite(pntA[0]) || !std::isfinite(pntA[1]))
    return NSscnJdgInOut(pntA, 3, n, pts, tol, inoutP, nullptr);
  *inoutP = 0;
  const double f = std::floor((pntA[0] - x0) / w);
  if (f < -1.0 || f > nb) return 0;  // beyond every edge's reach in x
  const int q = f < 0.0 ? 0 : (f >= nb ? nb - 1 : static_cast<int>(f));
  const Span* first = spans.data() + spanStart[q];
  const Span* last = spans.data() + spanStart[q + 1];
  // Within the bucket (not beyond its ends) a spanning edge has min x <
  // x < max x: with both ends above y + tol it crosses the upward ray once.
  // The others are judged one by one.
  const Span* above = last;
  if (first != last && f >= 0.0 && f < nb && tol >= 0.0) {
    above = std::upper_bound(first, last, pntA[1] + tol,
                             [](double t, const Span& s) { return t < s.low; });
  }
  int count = static_cast<int>(last - above);
  for (int i = start[q]; i < start[q + 1]; ++i) {
    const int k = edges[i];
    const int e = edgeStep(pntA, pts[k], pts[(k + 1) % n], tol);
    if (e == 2) {
      *inoutP = 2;
      return 0;
    }
    count += e;
  }
  for (const Span* sp = first; sp != above; ++sp) {
    const int k = sp->k;
    const int e = edgeStep(pntA, pts[k], pts[(k + 1) % n], tol);
    if (e == 2) {
      *inoutP = 2;
      return 0;
    }
    count += e;
  }
  *inoutP = count % 2;
  return 0;
}

int NSscnJdgInOut(const double* pntA, int dim, int numPnt, const double (*pntsA)[3], double tol,
                  int* inoutP, double* edgA) {
  BDG_TRACE(BDG_ID_NSscnJdgInOut, "NSscnJdgInOut");
  static_cast<void>(dim);  // the points are triples whatever the caller's dimension
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpLinF("numPnt = %d,pntA = %lf %lf,tol = %lf", numPnt, pntA[0], pntA[1], tol);
  *inoutP = -1;
  if (numPnt < 2 || pntsA == nullptr) {
    if (snap) BdgSnpLinF("status=%d *inoutP=%d", -1, *inoutP);
    return BdgFail(-1);
  }
  int count = 0;
  for (int k = 0; k < numPnt; ++k) {
    const double* a = pntsA[k];
    const double* b = pntsA[(k + 1) % numPnt];
    const int e = edgeStep(pntA, a, b, tol);
    if (e == 2) {
      *inoutP = 2;
      if (edgA != nullptr) {
        std::memcpy(edgA, a, 3 * sizeof(double));
        std::memcpy(edgA + 3, b, 3 * sizeof(double));
      }
      if (snap) BdgSnpLinF("status=%d *inoutP=%d", 0, *inoutP);
      return 0;
    }
    count += e;
  }
  *inoutP = count % 2;
  if (snap) BdgSnpLinF("status=%d *inoutP=%d", 0, *inoutP);
  return 0;
}

int NSscnChkInOut(const double* chkpntA, const NSscnfLopHed* lop, int lopNo, int* inoutP) {
  BDG_TRACE(BDG_ID_NSscnChkInOut, "NSscnChkInOut");
  const bool snap = bdg_trc.snapping();
  *inoutP = 0;
  const NSscnfLopLin& l = lop->lopA[lopNo];
  const int n = l.numPnt;
  if (snap) BdgSnpLinF("chkpntA = %lf %lf lopNo = %d numPnt = %d", chkpntA[0], chkpntA[1], lopNo, n);
  if (n < 3) return 0;
  const LoopPts p{lop, &l};
  double xmax = chkpntA[0], ymax = chkpntA[1], xmin = chkpntA[0];
  for (int k = 0; k < n; ++k) {
    xmax = std::fmax(xmax, p[k][0]);
    ymax = std::fmax(ymax, p[k][1]);
    xmin = std::fmin(xmin, p[k][0]);
  }
  int res = rayParity(chkpntA, p, n, 1, 0, xmax + 10.0);
  if (res == 0 || res == 1) {
    const int r2 = rayParity(chkpntA, p, n, 0, 1, ymax + 10.0);
    if (r2 == res) {
      // Both rays agree.
    } else if (r2 == 0 || r2 == 1) {
      res = rayParity(chkpntA, p, n, 1, 0, xmin - 10.0);
    } else {
      res = r2;
    }
  }
  if (res < 0) return BdgFailLine("NSscnChkInOut", -1, "Length ZERO");
  *inoutP = res;
  if (snap) BdgSnpLinF("inout = %d status = %d", *inoutP, 0);
  return 0;
}

int NSscnChkCrPIO(const double* xPntA, const double* sPntA, const double* ePntA,
                  const double* basSPntA, const double* basEPntA, int* sidChgP) {
  BDG_TRACE(BDG_ID_NSscnChkCrPIO, "NSscnChkCrPIO");
  const bool snap = bdg_trc.snapping();
  double t[2], f[2], nx[2];
  dirXY(basSPntA, basEPntA, t);
  dirXY(xPntA, sPntA, f);
  dirXY(xPntA, ePntA, nx);
  const int fchk = scnChkDist(basSPntA, basEPntA, sPntA, 1e-14, 1e-14);
  const int nchk = scnChkDist(basSPntA, basEPntA, ePntA, 1e-14, 1e-14);
  if (snap) {
    BdgSnpLinF("xPntA = %lf %lf t = %lf %lf f = %lf %lf n = %lf %lf", xPntA[0], xPntA[1], t[0],
               t[1], f[0], f[1], nx[0], nx[1]);
    BdgSnpLinF("fchkflg = %d nchkflg = %d", fchk, nchk);
  }
  if (fchk == 1 || nchk == 1) return 1;
  const int fside = f[0] * t[1] - f[1] * t[0] > 0.0 ? 1 : 2;
  const int nside = nx[0] * t[1] - nx[1] * t[0] > 0.0 ? 1 : 2;
  if (fside == 2 && nside == 1) *sidChgP = 1;
  if (fside == 1 && nside == 2) *sidChgP = 2;
  if (snap) BdgSnpLinF("fside = %d nside = %d sidChg = %d", fside, nside, *sidChgP);
  return 0;
}
