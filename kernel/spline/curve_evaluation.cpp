// Curve evaluation entry points: the point and derivatives of a line, a
// circle, an ellipse, a general B-spline curve, a Bezier-segmented curve
// and a non-rational Bezier-segmented curve, with the choice of segment or
// knot span, the side flag at break points and the periodic wrap.
#include <cmath>

#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Coordinates an evaluator computes for a curve of dimension dim; rows are
// always 3 doubles wide and the rest of a row is 0.
int Coords(int dim) { return dim == 2 ? 2 : 3; }

// The conic C(t) = center + a cos t base_x + b sin t base_y and its
// derivatives, which repeat with period 4.
int ConicVal(int dim, const double* center, const double* base_x, double a,
             double b, const double* base_y, double t, int nder, double* val) {
  if (nder < 0) return -1;
  double c;
  double s;
  zqAngSinCos(t, &s, &c);
  const int nc = Coords(dim);
  for (int k = 0; k < 3; ++k) {
    const double A = k < nc ? a * base_x[k] : 0.0;
    const double B = k < nc ? b * base_y[k] : 0.0;
    const double rows[4] = {c * A + s * B, c * B - s * A, -(c * A + s * B), s * A - c * B};
    for (int r = 0; r <= nder; ++r) val[3 * r + k] = rows[r % 4];
    if (k < nc) val[k] += center[k];
  }
  return 0;
}

}  // namespace

namespace yspl {

BezLocal LocateBezSeg(int nsgm, const double* brk, bool periodic, int rl_flag, double t) {
  if (periodic) {
    const double b0 = brk[0];
    const double bn = brk[nsgm];
    const double T = bn - b0;
    // A period of 0 (or a parameter that is no number) cannot be folded.
    if (!(T > 0.0) || !std::isfinite(t)) return BezLocal{0, 0.0, 1.0, false};
    t = zqPrdFoldEnds(t, b0, bn);
  }
  BezLocal at{0, 0.0, 1.0, true};
  zvfc00_01(nsgm, brk, rl_flag, t, &at.seg);
  const double span = brk[at.seg + 1] - brk[at.seg];
  if (span >= 1e-10) {
    at.u = (t - brk[at.seg]) / span;
    at.scale = 1.0 / span;
  }
  return at;
}

}  // namespace yspl

int zvfc00_01(int nsgm, const double* brk, int rl_flag, double t, int* seg_p) {
  if (t == t && nsgm >= 1) {
    // The span lookup gives the segment the searches below give.
    int seg;
    zsBrkSpan(nsgm, brk, t, rl_flag == 1 ? 1 : -1, &seg);
    *seg_p = seg - 1;
    return 0;
  }
  const double mid2 = brk[nsgm] + brk[0];
  int s;
  if (rl_flag == 1) {
    if (2.0 * t >= mid2) {
      s = nsgm - 1;
      while (s > 0 && t < brk[s]) --s;
    } else {
      s = 0;
      while (s < nsgm - 1 && t >= brk[s + 1]) ++s;
    }
  } else {
    if (2.0 * t > mid2) {
      s = nsgm - 1;
      while (s > 0 && t <= brk[s]) --s;
    } else {
      s = 0;
      while (s < nsgm - 1 && t > brk[s + 1]) ++s;
    }
  }
  *seg_p = s;
  return 0;
}

int zvfc00(int dim, int m, int nsgm, const double* cp, const double* brk,
           int periodic, int nder, double t, int rl_flag, double* val) {
  if (nder < 0 || m < 0 || nsgm < 1) return -1;
  if (periodic != 0 && periodic != 1) return -2;
  if (rl_flag != -1 && rl_flag != 1) return -3;
  const yspl::BezLocal at = yspl::LocateBezSeg(nsgm, brk, periodic == 1, rl_flag, t);
  if (!at.ok) return -1;
  const int s = at.seg;
  const double u = at.u;
  if (m == 3) {
    double coef[12];
    if (zsCubBezPow(dim, cp, s + 1, coef) < 0) return -9;
    if (zsCubPowVal(dim, coef, u, nder, val) < 0) return -9;
  } else {
    if (zqPolyPnt(dim, m, cp + 3L * m * s, u, nder, val) != 0) return -10;
  }
  yspl::ScaleRows3(nder, at.scale, val);
  return 0;
}

int zsBezCrvVal3(int dim, int m, int nsgm, const double* cp,
                 const double* brk, int periodic, int nder, double t,
                 int rl_flag, double* val) {
  return zvfc00(dim, m, nsgm, cp, brk, periodic, nder, t, rl_flag, val);
}

int zsBezCrvVal(int dim, int m, int nsgm, int rat, int homo, const double* cp,
                const double* brk, double t, int nder, int rl_flag,
                int homo_out, int* seg_p, double* val, double* work) {
  if (dim <= 0 || m <= 0 || nsgm <= 0 || nder < 0) return -1;
  int seg;
  zsBrkSpan(nsgm, brk, t, rl_flag, &seg);
  *seg_p = seg;
  return zsBezSpanVal(dim, m, rat, homo, cp, brk, t, nder, seg, homo_out, val, work);
}

int zsCrvEval(int dim, int m, int ncp, int nsgm, int rat, int homo,
              int unimlt, const double* cp, const double* brk,
              const double* knot, const std::int32_t* mlt, double t,
              int nder, int rl_flag, int homo_out, int* seg_p, int* knotno_p,
              double* val, double* work) {
  if (unimlt == m) {
    const int st = zsBezCrvVal(dim, m, nsgm, rat, homo, cp, brk, t, nder, rl_flag, homo_out,
                               seg_p, val, work);
    if (st != -1) *knotno_p = m * *seg_p + 1;
    return st;
  }
  if (dim <= 0 || m <= 0 || ncp <= 0 || nsgm <= 0 || unimlt < 0 || nder < 0) return -1;
  int seg;
  int knotno;
  if (zbbs90(m, nsgm, unimlt, brk, mlt, t, rl_flag, &seg, &knotno) != 0) return -1;
  *seg_p = seg;
  *knotno_p = knotno;
  return zsDeBoorSpan(dim, m, rat, homo, cp, knot, t, nder, knotno, homo_out, val, work);
}

int zvLinVal(int dim, const double* pnt, const double* drc, double t, int nder,
             double* val) {
  if (nder < 0) return -1;
  const int nc = Coords(dim);
  for (int k = 0; k < 3; ++k) {
    val[k] = k < nc ? pnt[k] + t * drc[k] : 0.0;
    if (nder >= 1) val[3 + k] = k < nc ? drc[k] : 0.0;
  }
  for (int r = 2; r <= nder; ++r) {
    for (int k = 0; k < 3; ++k) val[3 * r + k] = 0.0;
  }
  return 0;
}

int zvCirVal(int dim, const double* center, const double* base_x,
             double radius, const double* base_y, double t, int nder,
             double* val) {
  return ConicVal(dim, center, base_x, radius, radius, base_y, t, nder, val);
}

int zvElpVal(int dim, const double* center, const double* base_x,
             double lradius, double sradius, const double* base_y, double t,
             int nder, double* val) {
  return ConicVal(dim, center, base_x, lradius, sradius, base_y, t, nder, val);
}
