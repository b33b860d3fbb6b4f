// The spline layer of the geometry kernel: knot vectors and knot spans,
// parameters on break points, de Boor and de Casteljau evaluation of curve
// spans and surface patches with derivatives (non-rational and rational),
// power-form packets of free curves, power-form surface patches and the
// evaluation entry points of lines, circles, ellipses and free curves.
//
// Conventions of the whole layer:
// - A curve travels as degree m, nsgm segments with nsgm + 1 break points,
//   ncp control points of dim doubles (the weight last for a rational curve,
//   premultiplied when homo is YYES), m + ncp + 1 knots, and either a uniform
//   interior multiplicity unimlt > 0 or per-break multiplicities mlt
//   (unimlt 0). Segment s (from 1) ends at knot index
//   k(s) = m + 1 + the interior multiplicities before it.
// - Evaluation rows: nder + 1 rows, row r the r-th derivative (row 0 the
//   point). Surface entries: (nder + 1)(nder + 2) / 2 entries, group J of
//   total order J, entry J(J + 1) / 2 + l of u-order J - l and v-order l.
// - rl_flag at a break point: above 0 the segment on the right, otherwise
//   the one on the left.
// - homo_out YNO divides the weight out of a rational result (the first
//   dim - 1 columns then hold the Cartesian derivatives, the last column the
//   weight's); any other value leaves homogeneous rows.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// Largest degree of the power-form operations and of their constant tables.
constexpr int YS_MAX_PDEG = 30;
// Degrees from this one up take zsBezPatchVal's buffers from work areas.
constexpr int YS_PATCH_STACK_DEG = 30;

// ---------------------------------------------------------------------------
// Knot vectors and knot spans
// ---------------------------------------------------------------------------

// Segment (1..n) of t among the break points brk[0..n]. Always 0.
int zsBrkSpan(int n, const double* brk, double t, int rl_flag, int* seg_p);
// Number of control points. Always 0; nothing is validated.
int zbbs94(int m, int nsgm, int unimlt, const std::int32_t* mlt, int* ncp_p);
// Segment of t (always written) and its knot index k(seg). 0; -1 when
// unimlt < 0 (knot index not written).
int zbbs90(int m, int nsgm, int unimlt, const double* brk,
           const std::int32_t* mlt, double t, int rl_flag, int* seg_p,
           int* knotno_p);
// The same operation under the name the kernel base uses.
int zsKnotCount2(int m, int nsgm, int unimlt, const double* brk,
                 const std::int32_t* mlt, double t, int rl_flag, int* seg_p,
                 int* knotno_p);
// Knot index k(segno). 0; -1 for a bad degree, count, multiplicity or segment.
int zbbs95(int m, int nsgm, int unimlt, const std::int32_t* mlt, int segno,
           int* knotno_p);
// Checks the per-break multiplicities mult[0..nsgm]: the uniform interior
// multiplicity (0 when not uniform) and the sum of the interior ones.
// 0; -1 m <= 0; -2 nsgm <= 0; -3 a multiplicity out of its limits.
int zbbs96(int m, int nsgm, const std::int32_t* mult, int period_flag,
           int* unimlt_p, int* mltsum_p);
// Knot vector of the break points (periodic only for form YPERIODIC) into
// knot[0..maxknot-1]. 0; -1 bad degree, count or multiplicities; -2 maxknot
// too small.
int zbbs91(int m, int nsgm, int form, int unimlt, const double* brk,
           const std::int32_t* mlt, int maxknot, double* knot, int* nknot_p);
// Knot vector for one uniform interior multiplicity (periodic 0 or 1; knot
// holds m + c + 1 knots, c = m + mult (nseg - 1) + 1). 0; -1 bad periodic;
// -2 nseg <= 0; -3 m <= 0; -4 mult <= 0; -5 a periodic vector that would
// need more break points than nseg + 1.
int zcfca0(const double* brk, int nseg, int m, int mult, int periodic,
           int nsnap, double* knot);

// ---------------------------------------------------------------------------
// Parameters on break points
// ---------------------------------------------------------------------------

// Brings tin into ts..te of a periodic curve. 0 inside, 1 at ts, 2 at te,
// 3 in the gap outside the range; -1 te < ts; -2 period < eps; -3 eps <= 0.
int zbpr00(double ts, double te, double tin, double period, int term_flag,
           double eps, double* tout_p);
// Segment (from 1) and relative parameter of prm. 0 in the curve; 1 beyond
// an end and clamped; 2 beyond an end and kept; -1 fewer than 2 break points.
int zbpr01(int nbrk, const double* brk_p, double prm, int prd_form,
           int term_flag, double eps, int* no_sgm_p, double* rel_prm_p);
// Parameter of a segment and relative parameter. 0, 1, 2 as zbpr01; -1 fewer
// than 2 break points, or a segment outside 1..nbrk-1 of an open curve.
int zbpr02(int nbrk, const double* brk_p, int no_sgm, double rel_prm,
           int prd_form, int term_flag, double eps, double* prm_p);
// Interval of the sorted array pary[0..num-1] that holds prm. 0 between two
// elements (the upper index); 1 before the first; 2 after the last; 3 on an
// element; -1 num < 2; -2 eps < 0.
int zbpr03(int num, const double* pary, double prm, double eps, int* idx_p);
// v wrapped into [a, b): *out_p = v - (b - a) n, n = floor((v - a)/(b - a)).
// 0; -1 when |b - a| < 1e-18 or n is not a number or does not fit an int.
int zwtseprG0(double a, double b, double v, double* out_p, int* nper_p);
// The same operation under the name the kernel base uses.
int zqPrdWrap(double a, double b, double t, double* w_p, int* k_p);

// ---------------------------------------------------------------------------
// Span evaluation of B-spline and Bezier curves (untraced, no allocation)
// ---------------------------------------------------------------------------

// Span knotno ([knot[knotno-1], knot[knotno]]) of the curve. work holds
// max(m, nder) + 1 points of dim doubles. 0; -2 span shorter than 1e-16;
// -3 weight at the point below 1e-16 (val holds the homogeneous rows).
int zsDeBoorSpan(int dim, int m, int rat, int homo, const double* cp,
                 const double* knot, double t, int nder, int knotno,
                 int homo_out, double* val, double* work);
// Segment segno (from 1) of a Bezier-segmented curve; statuses and work as
// zsDeBoorSpan. A parameter outside the segment is extrapolated.
int zsBezSpanVal(int dim, int m, int rat, int homo, const double* cp,
                 const double* brk, double t, int nder, int segno,
                 int homo_out, double* val, double* work);
// De Boor on one span: w points at the first of the 2m + 2 knots of the
// window, pts holds the m + 1 control points (overwritten). Always 0.
int zsDeBoorDer(int dim, int m, const double* w, double t, int nder,
                double* pts, double* val);
// De Casteljau on one Bezier segment at u (0..1), derivatives in u; pts
// holds the m + 1 control points (overwritten). Always 0.
int zsBezDer(int dim, int m, double u, int nder, double* pts, double* val);
// Quotient rule on nder + 1 homogeneous rows; binom holds nder + 1 ints.
// 0; -1 when the weight of row 0 is below 1e-16 (nothing written).
int zsRatDivDer(int dim, int nder, const double* src, double* dst,
                std::int32_t* binom);
// Premultiplies npts points by their weights (mode 1 copies a point whose
// weight is below 1e-16). 0; -1 mode not 0 or 1, or dim < 1.
int zbbs92(int mode, int dim, int npts, const double* src, double* dst);
// Divides npts points by their weights (a weight below 1e-16 is copied
// unchanged). 0; -1 when dim < 1.
int zbbs93(int dim, int npts, const double* src, double* dst);
// The same two operations under the names the kernel base uses.
int zsRatMulW(int mode, int hdim, int count, const double* in, double* out);
int zsRatDivW(int hdim, int count, const double* in, double* out);

// ---------------------------------------------------------------------------
// Surface patch evaluation (untraced)
// ---------------------------------------------------------------------------

// Doubles of the work area of zsDeBoorPatch and zsBezPatchSpan.
constexpr int zsPatchWorkSize(int dim, int mu, int mv, int nder) {
  return dim * (((mu > mv ? mu : mv) + 1) * (nder + 2) +
                (nder + 1) * (nder + 2) / 2);
}
// General B-spline patch in the knot spans knotnou, knotnov. 0; -2 a
// degenerate u span; -3 weight at the point below 1e-16.
int zsDeBoorPatch(int dim, int mu, int mv, int nup, int nvp, int rat,
                  int homo, const double* cp, const double* knotu,
                  const double* knotv, double u, double v, int nder,
                  int knotnou, int knotnov, int homo_out, double* val,
                  double* work);
// Patch (segnou, segnov) of a Bezier-segmented surface. 0; -2 a degenerate
// u or v segment; -3 weight at the point below 1e-16.
int zsBezPatchSpan(int dim, int mu, int mv, int nsgmu, int nsgmv, int rat,
                   int homo, const double* cp, const double* brku,
                   const double* brkv, double u, double v, int nder,
                   int segnou, int segnov, int homo_out, double* val,
                   double* work);
// Quotient rule in two variables on the entries of a homogeneous patch;
// binom holds (nder + 1)(nder + 2) / 2 ints. 0; -1 weight below 1e-16.
int zsRatDivDer2(int dim, int nder, const double* src, double* dst,
                 std::int32_t* binom);
// One non-rational Bezier patch: net of n + 1 rows of m + 1 points of 3
// doubles, uv in 0..1. 0; -1 a negative degree or order; -10 no work area.
int zsBezPatchVal(int m, int n, const double* net, const double* uv, int nder,
                  double* val);
// The de Casteljau steps of zsBezPatchVal from the start and from the end of
// a row or column of degree n (points stride points apart).
int zsBezPatchVal_01(int n, const double* pts, int stride, double x,
                     double* out);
int zsBezPatchVal_02(int n, const double* pts, int stride, double x,
                     double* out);

// ---------------------------------------------------------------------------
// Power-form packets of free curves
// ---------------------------------------------------------------------------

// One packet: the power form of one segment about its start (coef1) and its
// end (coef2), deg + 1 rows of 3 doubles each, one after the other.
struct YvfcPkt {
  std::int32_t seg;          // segment number (from 1); -1 when empty
  double* coef_p;            // coefficient block (a work area of its own)
};

// Packet table of one curve, most recently used packet first. Made with
// maxsgm packets (the array runs on past its declared length). maxdeg is
// the largest degree its coefficient blocks hold; it sits in what would
// otherwise be padding, so the layout is that of a count and the packets.
struct YvfcPktTbl {
  std::int32_t maxsgm;
  std::int32_t maxdeg;
  YvfcPkt packets[1];
};
static_assert(sizeof(YvfcPkt) == 16 && sizeof(YvfcPktTbl) == 24);

// A new table of maxsgm empty packets for curves of degree deg. 0; -1
// dim < 1, deg outside 0..30 or maxsgm < 1; -10 no work area.
int yvfcD0(int dim, int deg, int maxsgm, YvfcPktTbl** ipkt_pp);
// The point and n derivatives of the non-rational Bezier-segmented curve of
// bcrv at t through the table. 0; -30 the coefficients cannot be computed
// or evaluated (also a curve the table cannot serve: rational, not
// Bezier-segmented, or of a degree above the table's maxdeg).
int yvfcD1(const YBcrv* bcrv, YvfcPktTbl* ipkt_p, double t, int n,
           int rlflag, double* val);
// Frees the table. 0; -10 when a work area cannot be freed.
int yvfcD2(YvfcPktTbl* ipkt_p);
// Power forms of segment isgm about its start and its end. 0; -1 dim not 2
// or 3, m < 0 or isgm <= 0; -2 m > 30.
int zzfc55(int dim, int m, const double* cp, int isgm, double* coef1,
           double* coef2);
// Value and n derivatives of the power forms at the local parameter u.
// 0; 1 when u lies outside 0..1; -2 m > 30.
int zvfc55(int dim, int m, const double* coef1, const double* coef2, double u,
           int n, double* val);

// ---------------------------------------------------------------------------
// Power-form surface patches
// ---------------------------------------------------------------------------

// Power form (16 vectors, a(k, l) of u^k v^l at 4k + l) of bicubic patch
// (iu, iv) of a net with rows of 3 nu + 1 points. 0; -1 bad patch index.
int zsPatchEval(const double* net, int nu, int nv, int iu, int iv,
                double* coef);
// Point and derivatives up to order 3 of a bicubic power form (entries of
// higher order zero). 0; 1 when u or v lies outside 0..1.
int zsPatchEval2(const double* coef, double u, double v, int order,
                 double* val);
// Power forms of patch (isgmu, isgmv) about its four corners. 0; -1 a
// negative degree or a patch number outside the surface; -2 a degree > 30.
int zzfs55(const double* cp, int mu, int mv, int nsgmu, int nsgmv, int isgmu,
           int isgmv, double* coef1, double* coef2, double* coef3,
           double* coef4);
// Evaluation of the corner power forms from the nearest corner. 0; 1 when u
// or v lies outside 0..1; -1 a negative degree; -2 a degree > 30.
int zvfs55(int mu, int mv, const double* coef1, const double* coef2,
           const double* coef3, const double* coef4, double u, double v,
           int n, double* val);

// ---------------------------------------------------------------------------
// Curve evaluation entry points
// ---------------------------------------------------------------------------

// A B-spline curve at t. 0; -1 bad counts; -2, -3 as zsDeBoorSpan.
int zsCrvEval(int dim, int m, int ncp, int nsgm, int rat, int homo,
              int unimlt, const double* cp, const double* brk,
              const double* knot, const std::int32_t* mlt, double t,
              int nder, int rl_flag, int homo_out, int* seg_p, int* knotno_p,
              double* val, double* work);
// A Bezier-segmented curve at t. 0; -1 bad counts; -2, -3.
int zsBezCrvVal(int dim, int m, int nsgm, int rat, int homo, const double* cp,
                const double* brk, double t, int nder, int rl_flag,
                int homo_out, int* seg_p, double* val, double* work);
// A non-rational Bezier-segmented curve (points of 3 doubles) at t, rows of
// 3 doubles. 0; -1 nder < 0, m < 0 or nsgm < 1, or a periodic curve whose
// period is not above 0 (or t not a number); -2 periodic not 0 or 1;
// -3 rl_flag not -1 or 1; -9 cubic power form failed; -10 no work area.
int zvfc00(int dim, int m, int nsgm, const double* cp, const double* brk,
           int periodic, int nder, double t, int rl_flag, double* val);
// The same operation under the name the kernel base uses.
int zsBezCrvVal3(int dim, int m, int nsgm, const double* cp,
                 const double* brk, int periodic, int nder, double t,
                 int rl_flag, double* val);
// Segment index (from 0) of t, searched from the nearer end. Always 0.
int zvfc00_01(int nsgm, const double* brk, int rl_flag, double t, int* seg_p);
// Line, circle and ellipse: nder + 1 rows of 3 doubles. 0; -1 nder < 0.
int zvLinVal(int dim, const double* pnt, const double* drc, double t, int nder,
             double* val);
int zvCirVal(int dim, const double* center, const double* base_x,
             double radius, const double* base_y, double t, int nder,
             double* val);
int zvElpVal(int dim, const double* center, const double* base_x,
             double lradius, double sradius, const double* base_y, double t,
             int nder, double* val);
// Curvature and unit principal normal of a zvfc00 curve at prm. 0; 2 the
// first derivative vanishes (no curvature); -1 dim; -2 deg; -4 period;
// -5 rl_flag; -9 evaluation failed.
int zvfc01(int dim, int deg, int nsgm, const double* cp_ary,
           const double* brk_ary, int period, double prm, int rl_flag,
           double tol_val, double tol_prm, double* cur_p, double* nrm);

// ---------------------------------------------------------------------------
// Segment forms, sub-surfaces and segment ranges (placeholders until built)
// ---------------------------------------------------------------------------

// Bezier patch data of a base surface over its own range (rng_flag 0) or
// over area_p (rng_flag 1): degrees, counts, breaks and the control net of
// three doubles a point, in work areas the caller frees (WmFreeWk).
// 0; 1 no rectangle; 2 made over a different rectangle; negative failure.
int ykpt01(const YBsrf* bsrf_p, int rng_flag, const YParea* area_p, int option, int* mu,
           int* mv, int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p,
           double** brkv_p, double** cp_p);
// Non-rational Bezier segment form of a base curve (work areas the caller
// frees). 0 on success; non-zero on failure.
int yksg01(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
           int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p);
// First and last segment (from 1) that ts..te covers; with period 1 the last
// may exceed nsgm. 0; negative failure.
int zwrngfcH0(double ts, double te, const double* brk, int nsgm, int period, int* sgm_num);
// The |sgm2 - sgm1| + 2 break values bounding segments sgm1..sgm2 (numbers
// above nsgm wrap). 0; negative failure.
int zwrefprG0(int sgm1, int sgm2, int nsgm, const double* brk_in, double* brk_out);
