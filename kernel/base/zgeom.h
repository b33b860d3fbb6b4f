// Elementary numerics of the geometry kernel: vectors, angles, boxes,
// curvature, matrices and frames, transforms of point records, local
// coordinates on planes, cylinders and spheres, small equation solvers,
// sorting, the reverse-communication Newton solver and Bezier segments in
// power form.
//
// Conventions: vectors are arrays of doubles; 3D points and vectors are 3
// doubles; a box is 6 doubles (min x, y, z, max x, y, z); a transformation
// matrix is 16 doubles, row by row, mapping a point as the column
// (x, y, z, 1). Every operation returns an int status (0 success).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

// ---- Constants shared by the numerics ----
constexpr double kZPi = std::numbers::pi;
constexpr double kZ2Pi = 2.0 * std::numbers::pi;
constexpr double kZHalfPi = 0.5 * std::numbers::pi;

// ===================================================================
// Vector arithmetic (untraced; an output may share storage with an input)
// ===================================================================

// out = a - b.  0; -1 when n <= 0.
int zqvt01(int n, const double* a, const double* b, double* out);
// *dot = a . b.  0; -1 when n <= 0.
int zqvt02(int n, const double* a, const double* b, double* dot);
// |v| without overflow or underflow on the way (the components are scaled by
// the largest one when the plain sum of squares would leave the safe range):
// a finite vector always has a finite length.  Untraced; n <= 0 gives 0.
double zqVecNorm(int n, const double* v);
// *len = |v|.  0; -1 when n <= 0.
int zqvt06(int n, const double* v, double* len);
// *len = |v|, unit = v / |v|.  0; -2 when |v|^2 < 1e-18 (len 0, unit = v);
// -1 when n <= 0.
int zqvt04(int n, const double* v, double* len, double* unit);
// out = s v.  0; -1 when n <= 0.
int zqVecScale(int n, double s, const double* v, double* out);
// out = (a + b) / 2.  0; -1 when n <= 0.
int zqVecMid(int n, const double* a, const double* b, double* out);
// out = s u + t v.  0; -1 when n <= 0.
int zqVecLinCmb(int n, double s, const double* u, double t, const double* v, double* out);
// *dist = |a - b|, unit = (a - b) / dist.  0; 1 when dist < 1e-18 (unit holds
// a - b); -1 when n < 1.
int zqvt09(int n, const double* a, const double* b, double* dist, double* unit);
// *dist = distance of the points p and q in dim 2 (x, y) or 3.  0; -1 when
// dim is neither 2 nor 3.
int znpp00(int dim, const double* p, const double* q, double* dist);

// out = a x b (3D).  Always 0.
int zqVecCross(const double* a, const double* b, double* out);
// c = a x b; *len = |c|, unit = c / |c|.  0; 1 when c is too short (len 0,
// unit = c).
int zqUnitCross(const double* a, const double* b, double* len, double* unit);

// ---- Angles (radians; *angle is 0 on every failure) ----
// Angle between a and b in 0..pi.  0; -1 when n <= 0; -2 when a length or
// the product of the lengths is not above the smallest normal double.
int zqvt05(int n, const double* a, const double* b, double* angle);
// Angle from a to b in 0..2 pi about axis (3D).  0; 1 when zqvt05 fails.
int zqvt13(const double* a, const double* b, const double* axis, double* angle);
// Signed angle from a to b in -pi..pi about axis (3D).  0; 1 when zqvt05 fails.
int zqVecAngleSgn(const double* a, const double* b, const double* axis, double* angle);
// Counter-clockwise angle from a to b in 0..2 pi (2D).  0; 1 when zqvt05 fails.
int zqvt12(const double* a, const double* b, double* angle);
// Signed angle from intv1 to intv2 in -pi..pi (2D).  0; 1 when zqvt05 fails
// (then the line "zqvt14: intv1 or intv2 error" goes to the snap output when
// the calling function is traced).
int zqvt14(const double* intv1, const double* intv2, double* angle);

// ---- Boxes and proximity (the answer is the result) ----
// 1 when the boxes overlap within 2e-10 on every axis whose skip flag is 0.
int zqBoxOverlap(const double* box_a, const double* box_b, int skip_x, int skip_y,
                 int skip_z);
// 1 when the boxes of segments a0-a1 and b0-b1, each widened by margin,
// overlap strictly in x and y and, for dim 3, in z; else 0.
int zqSegBoxOvl(int dim, double margin, const double* a0, const double* a1,
                const double* b0, const double* b1);
// Box of n 3D points widened by margin on every side.  0; -1 (box not
// written) when n < 1.
int zqBoxMargin(int n, const double* pnts, double margin, double* box);

// ---- Curvature ----
// Curvature and principal normal from the first and second derivatives d1,
// d2 of a curve (dim 2 or 3).  0 principal normal in nrm; 1 curvature not
// above crv_min, nrm a fixed perpendicular of d1; 2 d1 too short (nothing
// written).  unit_flag 1 normalises nrm.
int zqCurvNrm(int dim, const double* d1, const double* d2, int unit_flag, double crv_min,
              double* curv, double* nrm);

// ===================================================================
// Matrices (untraced)
// ===================================================================

// ainv = inverse of the n x n matrix a (ainv may be a itself).  0; -2
// singular (ainv then holds a partly inverted matrix); -10 no work area (n
// above 10).
int zfMtxApply(int n, const double* a, double* ainv);

// ===================================================================
// Frames and transforms (traced)
// ===================================================================

// Local frame with origin point and z axis nvec: matrix maps world to local
// coordinates, matinv back.  0; -1 nvec too short; -9 inversion failed.
int zfmx00(const double* point, const double* nvec, double* matrix, double* matinv);
// Rotation by rad about the axis through point along nvec (dim 2: about z).
// 0; -1 bad dim; -2 nvec too short or inversion failed.
int zfmx01(int dim, const double* point, const double* nvec, double rad, double* matrix,
           double* matinv);
// Change of coordinates from frame E (axes e1, e2, e3, origin p1) to frame F
// (f1, f2, f3, p2).  0; 1 when the frames have opposite handedness; -1 bad
// dim; -2 an inversion failed.
int zfmx02(int dim, const double* e1, const double* e2, const double* e3, const double* p1,
           const double* f1, const double* f2, const double* f3, const double* p2,
           double* matrix, double* matinv);
// Local frame with origin point, x axis base_x and z axis nvec (base_x is
// not made perpendicular to nvec).  0; -1 on any failure.
int zfmx03(const double* point, const double* nvec, const double* base_x, double* matrix,
           double* matinv);

// Records of rec_size doubles whose first dim doubles are a point (zfpt00,
// zfpt05) or a vector (zfvt00); the rest of a record is copied unchanged.
// The output may be the input array.  0; -1 bad dim; -2 count not above 0;
// -3 rec_size below dim.
int zfpt00(int dim, int num_vct, int rec_size, const double* pnti, const double* t_mtr,
           double* pnto);
int zfpt05(int dim, int num_pnti, int rec_size, const double* vec, const double* pnti,
           double* pnto);

// Unit x and y axes perpendicular to the unit normal nvect.  0; -30 when a
// normalisation fails.
int zwcrcdA0(const double* nvect, double* xvect, double* yvect);

// ===================================================================
// Equations, polynomial roots and sorting
// ===================================================================

// 2 x 2 system, equ = (a11, a12, b1, a21, a22, b2).  0; 1 singular (solv
// not written).
int zbeq00(const double* equ, double* solv);
// Least-squares coefficients of vec in base_u and base_v.  0; 1 when the
// base vectors are (nearly) parallel (coefficients 0).
int zbuv00(const double* vec, const double* base_u, const double* base_v, double* coef_u,
           double* coef_v);
// Roots of c0 + c1 x + c2 x^2, coef = (c0, c1, c2).  0 two real roots; 1 one
// (double or linear) root in both entries; 2 complex pair (real, imaginary);
// -1 no equation (val = 0, 0).
int zbeq10(const double* coef, double* val);
// As zbeq10 with the caller's eps for the degree tests and, with mode 1,
// D <= eps taken as a double root.
int zbeq11(const double* coef, double* val, double eps, int mode);

// Statuses of zxccL0.
constexpr int kZxccRoot = 0;      // xx is a root (or the last iterate)
                                  // with the smaller |p|, not a root
// Root of the polynomial aa[0] x^deg + ... + aa[deg] in x1..x2 by false
// position with a bisection fallback; work holds deg + 1 doubles.
int zxccL0(int deg, const double* aa, double x1, double x2, double tol, double* work,
           double* xx, int* loop);

// Selection sort of no_of_rec records of rec_size doubles by the double at
// key_word (from 1), ascending (ad_flag 0) or descending (1), into sort_p
// (which may be rec_p).  0; -1 .. -6 bad argument.
int zwrecSTG1(int rec_size, int no_of_rec, int key_word, int ad_flag, const double* rec_p,
              double* sort_p);
// Counts of the flags -2, -1, 1, 2 among the *n_p - 1 flags of *flags_pp.
// 0; -1 when *n_p < 2.
int zwcntatI0(const int* n_p, int* const* flags_pp, int* counts);

// ===================================================================
// Newton solver (reverse communication)
// ===================================================================

// State record. The caller provides room for these 16 fields followed by n
// int32 row interchanges (ipiv), e.g. as zwitrNRWkN<n>. Offsets count
// doubles from the start of the work array.
struct zwitrNRWk {
  std::int32_t n;      // variables and equations
  std::int32_t itr;    // iterations (current points taken in)
  std::int32_t nhalf;  // step halvings in the current step
  std::int32_t state;  // 0 start, 1 f at xc, 2 Jacobian at xc, 3 f at xt, -1 failed
  std::int32_t ox;     // x: where the caller evaluates
  std::int32_t of;     // f: values handed in
  std::int32_t ojac;   // J: Jacobian handed in, by rows
  std::int32_t oxc;    // current point
  std::int32_t ofc;    // f at xc
  std::int32_t odx;    // Newton step
  std::int32_t oxt;    // trial point
  std::int32_t oft;    // f at xt
  std::int32_t oxp;    // previous current point
  std::int32_t ofp;    // f at xp
  std::int32_t olu;    // factorised Jacobian
  std::int32_t oy;     // forward-substitution scratch
};
static_assert(sizeof(zwitrNRWk) == 64, "zwitrNRWk is 16 int32");

// A state record with room for N row interchanges.
template <int N>
struct zwitrNRWkN {
  zwitrNRWk hd;
  std::int32_t ipiv[N];
};
static_assert(offsetof(zwitrNRWkN<2>, ipiv) == sizeof(zwitrNRWk));

// Doubles the work array needs for n variables.
constexpr int zwitrNRWorkLen(int n) { return 2 * n * n + 10 * n + 4; }

// Requests of zwitrNRA2.
constexpr int kZwitrEvalF = 0;    // evaluate f at zwitrNRGetX, hand it in
constexpr int kZwitrEvalJac = 1;  // evaluate the Jacobian there, hand it in
constexpr int kZwitrFailed = 2;   // singular Jacobian or bad state; final

// 0; -1 when n <= 0 (nothing written).
int zwitrNRIni(int n, const double* x0, double xtol, double ftol, double tol3, zwitrNRWk* wk,
               double* work);
// Advances the solver by one step and answers the next request;
// *conv_p is 1 when this call took in f at a new current point with every
// |f_i| <= ftol.
int zwitrNRA2(zwitrNRWk* wk, double* work, int* conv_p);
int zwitrNRSetF(const double* f, zwitrNRWk* wk, double* work);
int zwitrNRSetJ(const double* jac, zwitrNRWk* wk, double* work);
int zwitrNRGetX(zwitrNRWk* wk, double* work, double* x);
int zwitrNRItr(const zwitrNRWk* wk);

// ===================================================================
// Bezier segments in power form (untraced)
// ===================================================================

// Point and derivatives 1..nder of a Bezier segment of degree deg at u by de
// Casteljau from the nearer end; out holds nder + 1 vectors of 3 doubles.
// 0; -1 when deg or nder is negative; -10 when the scratch for deg >= 30
// cannot be had.
int zqPolyPnt(int dim, int deg, const double* cp, double u, int nder, double* out);
// Power form a0, a1, a2, a3 (12 doubles) of segment k (from 1) of a
// Bezier-segmented cubic.  0; -1 when k < 1.
int zsCubBezPow(int dim, const double* cp, int k, double* coef);
// Point and derivatives of a cubic power form at u.  0 when 0 <= u <= 1; 1
// otherwise (values written all the same).
int zsCubPowVal(int dim, const double* coef, double u, int nder, double* out);

// ===================================================================
// The same operations under the names other kernel families use
// (untraced, like the operations they stand for)
// ===================================================================

// Angle between a and b in 0..pi: zqvt05.
int zqVecAngle(int dim, const double* a, const double* b, double* angle);
// Angle from a to b in 0..2 pi about axis (3D): zqvt13.
int zqVecAngle2Pi(const double* a, const double* b, const double* axis, double* angle);
// Box of n points widened by margin: zqBoxMargin.
int zkpb00(int n, const double* pts, double margin, double* box);
// Whether two curve points are one point: zqPntPrmNear.
int zwcchpcG0(double t1, const double* p1, double t2, const double* p2, double ptol,
              double dtol);

// ---- Angles and periods ----
// Sine and cosine of an angle parameter: of the value itself up to a
// magnitude of 1e8, of its remainder modulo 2 pi up to 1e15, and 0 and 1
// beyond.
inline void zqAngSinCos(double x, double* s, double* c) {
  if (std::fabs(x) <= 1e8) {
    *s = std::sin(x);
    *c = std::cos(x);
  } else if (x >= -1e15 && x <= 1e15) {
    const double r = std::fmod(x, kZ2Pi);
    *s = std::sin(r);
    *c = std::cos(r);
  } else {
    *s = 0.0;
    *c = 1.0;
  }
}

// Dot product of a and b over their first n coordinates (untraced).
inline double zqDot(int n, const double* a, const double* b) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// Squared distance of a and b over their first n coordinates (untraced).
inline double zqDist2(int n, const double* a, const double* b) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

// The 3D and XY forms of the above, written out (untraced): the dot product
// a.b, the length |v|, the distance |a - b| and the distance in XY.
inline double zqDot3(const double* a, const double* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double zqDotXY(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1]; }
// z of the cross product a x b of two XY vectors: a.x b.y - a.y b.x.
inline double zqCrossXY(const double* a, const double* b) { return a[0] * b[1] - a[1] * b[0]; }
inline double zqLen3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
inline double zqDist3(const double* a, const double* b) { return std::sqrt(zqDist2(3, a, b)); }
inline double zqDistXY(const double* a, const double* b) { return std::sqrt(zqDist2(2, a, b)); }
// The distance |p - q| in 3D by the scaled norm of znpp00 (untraced).
inline double zqDistNorm3(const double* p, const double* q) {
  double d = 0.0;
  znpp00(3, p, q, &d);
  return d;
}

// t folded into [start, start + period): start + fmod(t - start, period),
// one period higher when that lies below start.
inline double zqPrdFold(double t, double start, double period) {
  const double w = start + std::fmod(t - start, period);
  return w < start ? w + period : w;
}

// The whole periods to add to the range [a, b] so that the least of it lies
// outside [lo, hi]: 0 unless a shift leaves less of it outside (by more
// than a billionth of the period), so that a range that fits, or one that
// sticks out as far whichever way it is moved, stays where it is.
inline double zqPrdFit(double a, double b, double lo, double hi, double period) {
  auto outside = [&](double s) {
    return std::fmax(0.0, lo - (a + s)) + std::fmax(0.0, (b + s) - hi);
  };
  const double k0 = std::round(((lo + hi) - (a + b)) / (2.0 * period));
  double best = 0.0, least = outside(0.0);
  for (double k = k0 - 1.0; k <= k0 + 1.0; k += 1.0) {
    if (k == 0.0) continue;
    const double o = outside(k * period);
    if (o < least - 1.0e-9 * period) {
      best = k * period;
      least = o;
    }
  }
  return best;
}

// uv moved by whole periods, in each direction d where st_prd[d] is 0 (the
// surface is periodic) and period[d] is above 0, to within half a period of
// ref: a point found over the whole surface may lie a period away from its
// neighbour across the seam.
inline void zqUvNearPeriod(const int* st_prd, const double* period, const double* ref,
                           double* uv) {
  for (int d = 0; d < 2; ++d)
    if (st_prd[d] == 0 && period[d] > 0.0)
      uv[d] = zqPrdFold(uv[d], ref[d] - period[d] / 2.0, period[d]);
}

// t above bn or below b0 brought back into [b0, bn] from the end it left:
// b0 + fmod(t - b0, T) above, bn - fmod(b0 - t, T) below (T = bn - b0).
inline double zqPrdFoldEnds(double t, double b0, double bn) {
  if (t > bn) return b0 + std::fmod(t - b0, bn - b0);
  if (t < b0) return bn - std::fmod(b0 - t, bn - b0);
  return t;
}
