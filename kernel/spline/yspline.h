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
// One non-rational Bezier patch: net of n + 1 rows of m + 1 points of 3
// doubles, uv in 0..1. 0; -1 a negative degree or order; -10 no work area.
int zsBezPatchVal(int m, int n, const double* net, const double* uv, int nder,
                  double* val);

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
// The same operation under the name the kernel base uses.
int zsBezCrvVal3(int dim, int m, int nsgm, const double* cp,
                 const double* brk, int periodic, int nder, double t,
                 int rl_flag, double* val);
// Line, circle and ellipse: nder + 1 rows of 3 doubles. 0; -1 nder < 0.
int zvLinVal(int dim, const double* pnt, const double* drc, double t, int nder,
             double* val);
int zvCirVal(int dim, const double* center, const double* base_x,
             double radius, const double* base_y, double t, int nder,
             double* val);
int zvElpVal(int dim, const double* center, const double* base_x,
             double lradius, double sradius, const double* base_y, double t,
             int nder, double* val);

// ---------------------------------------------------------------------------
// Knot insertion and removal, splitting, degree elevation and Bezier copies
// with breaks (free curves; the array operations allocate nothing)
// ---------------------------------------------------------------------------

// Knot insertion into a curve up to the wanted break vector (nsgm_new,
// unimlt_new or mlt_new, brk_new: in/out, matched values made exact). The
// output arrays hold ncp_new points (hdim doubles), ncp_new + m + 1 knots and
// nsgm_new + 1 listed insertions (value, count). 0; -1 a count out of range;
// -2 the break vectors do not fit; -3 more than ncp_new points would result
// (nothing written past them); -9 an insertion failed.
int zbbs15(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
           const double* cp_p, const double* brk, const double* knot,
           const std::int32_t* mlt, int ncp_new, int nsgm_new, int unimlt_new, double* brk_new,
           const std::int32_t* mlt_new, int* ncp_new_p, double* cp_new_p, double* knot_new,
           int* nprm_p, double* prm, std::int32_t* ntime);
// Knot insertion into a surface, v direction first, then u. The net holds
// nvp rows of nup points (u fastest), as does the result; cp_new_p and wk_p
// each hold hdim * nup_new * nvp_new doubles. 0 or the status of zbbs15
// (-3 also for a net wider than nup_new).
int zbbs16(int hdim, int mu, int mv, int nup, int nvp, int nsgmu, int nsgmv,
           int periodic_infu, int periodic_infv, int unimltu, int unimltv, const double* cp_p,
           const double* brku, const double* brkv, const double* knotu, const double* knotv,
           const std::int32_t* multu, const std::int32_t* multv, int nup_new, int nvp_new,
           int nsgmu_new, int nsgmv_new, int unimltu_new, int unimltv_new, double* brku_new,
           double* brkv_new, const std::int32_t* multu_new, const std::int32_t* multv_new,
           int* nup_new_p, int* nvp_new_p, double* cp_new_p, double* knotu_new,
           double* knotv_new, int* nprmu_p, int* nprmv_p, double* prmu, double* prmv,
           std::int32_t* ntimeu, std::int32_t* ntimev, double* wk_p);

// Removes ntime copies of the interior break brk[rem_brk]; the first
// ncp - ntime points of cp_p are the new ones (knots left to the caller).
// wk_p holds 2m + 1 points. 0; 1 removed but moved by more than told;
// 2 removed, a weight below 1e-10; -1 counts, break or ntime out of range;
// -2 a weight below 1e-10 while the rational tolerance is formed; -3 the
// removal failed.
int zbbs17(int hdim, int m, int ncp, int nsgm, int rat_flg, int unimlt, double* cp_p,
           const double* brk, const double* knot, const std::int32_t* mlt, int chk_flg,
           double told, int rem_brk, int ntime, int* ncp_new_p, int* nsgm_new_p, double* wk_p);
// Lowers the seam multiplicity of a closed (prd_flg 0, clamped knots) or
// periodic curve to mlt_term. Work: wk_knot ncp + m + 1 + 2 sh doubles,
// wk_pnt ncp + 2 sh points, wk_rem 2m + 1 points (sh = seam multiplicity
// - mlt_term). 0; 1 out of tolerance; -2 a removal failed or mlt_term out of
// range.
int zbbs19(int hdim, int m, int ncp, int nsgm, int prd_flg, int unimlt, const double* cp_p,
           const double* brk, const double* knot, const std::int32_t* mult, int chk_flg,
           double told, int mlt_term, double* cp_new_p, double* knot_new, double* wk_knot,
           double* wk_pnt, double* wk_rem);

// ---------------------------------------------------------------------------
// Segment forms of curves, sub-surfaces and surfaces from patch data
// ---------------------------------------------------------------------------

// A segment form is degree m, nsgm segments, nsgm + 1 increasing break
// points and ncp = m nsgm + 1 control points of 3 doubles (no weights),
// segment k (from 1) using points (k-1) m .. k m. Patch data of a surface:
// degrees mu, mv, nsgmu x nsgmv patches, break points per direction and
// nup x nvp control points (nup = mu nsgmu + 1) in rows of constant v.
// The arrays are work areas the caller frees with WmFreeWk; the output
// pointers are nulled on entry and null again after a failure. option: 0
// counts, break points and control points; 1 counts only; 2 counts and
// break points.

// Splits one Bezier segment of degree m at the relative parameter t into
// the part over 0 .. t (f_cp) and over t .. 1 (b_cp). 0; 1 t within 1e-15 of
// an end (nothing written); -1 dim not 2 or 3, or m < 1; -10 no work area.
int zdfc10(int dim, int m, const double* cp, double t, double* f_cp, double* b_cp);
// Segment form of a bounded curve over its own range (rng_flag not 1) or
// ts .. te (rng_flag 1). make_flag 0 cuts a free curve's end segments at
// the range ends. 0; 1 not bounded at both ends (nothing made); 2 the range
// was pulled into the break range; -1 range of 1e-9 or less; -2 null input;
// -9 range inquiry failed; a negative status of yksg01.
int yksg00(const YCrv* crv_p, int rng_flag, double ts, double te, int make_flag, int option,
           int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p);
// Segment form of a base curve, whole (rng_flag 0) or over ts .. te. 0; 1 a
// whole line asked (nothing made); 2 the range was pulled into the curve's
// range; -1; -2; -9; -10 no memory; -30 break points not brought back into
// ts .. te; -50 unsupported ctyp; a negative status of yksgA0 or of the
// line, circle and ellipse makers.
int yksg01(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
           int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p);
// Segment form of a free base curve: all segments (all_flag 1), one period
// from ts (2) or the segments ts .. te touches (0); eps is the coincidence
// tolerance. 0; -2 no expression; -9 a segment step or split failed; -10 no
// memory; a negative status of the conversion yzbcM0.
int yksgA0(const YBcrv* bcrv_p, int all_flag, double ts, double te, int make_flag, int option,
           double eps, int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p);
// Parameter of control point index of a segment form: the points of a
// segment spread evenly over its span. 0; -2 m <= 0; -3 ncp != m nsgm + 1;
// -4 index outside 0 .. ncp-1; a negative status of yibc00.
int ywchpcvD0(const YBcrv* bcrv_p, int index, int m, int nsgm, int ncp, const double* brk_p,
              double* prm_p);

// Patch data of a base surface over area_p (rng_flag 1) or its own range.
// 0; 1 no rectangle could be settled (nothing made); 2 made over a
// rectangle other than area_p, or a curve range was pulled in; -9 null
// surface or failed inquiry; -10 the converted surface could not be freed;
// -30 conversion or extraction of a free surface failed; -50 unsupported
// kind or expression; a worker's negative status.
int ykpt01(const YBsrf* bsrf_p, int rng_flag, const YParea* area_p, int option, int* mu,
           int* mv, int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p,
           double** brkv_p, double** cp_p);
// Copies rows x cols points of hdim doubles from row r0, column c0 of a
// net of nup x nvp points (rows of constant v) into out, rows outermost.
// An index past the last point of a direction wraps by nup - 1 (nvp - 1):
// the last point of a closed direction repeats the first. wrapped[0]
// (wrapped[1]) is set when a column (row) index wrapped.
void zsNetWindow(const double* cp, int nup, int nvp, int hdim, int r0, int rows, int c0,
                 int cols, double* out, bool* wrapped);

// A new free surface from patch data (grid of nup x nvp points of 3
// doubles, rows of constant v). periodu/periodv 0 or 1; poleu/polev 0 none,
// 1 start edge, 2 end edge, 3 both collapse; tol distance and angle. 0;
// -2 degree; -3 patch count; -4 a periodic direction does not close or a
// degenerate edge does not collapse; -6 period flag; -7 pole flag; -10
// memory; -30 knot vector; -31 tol; a status of the boundary makers.
int ygfs00(int degu, int degv, int nsgmu, int nsgmv, const double* cp, const double* brku,
           const double* brkv, int periodu, int periodv, int poleu, int polev,
           const double* tol, YSrf** osrf_p);

// First and last segment numbers (sgm_num[0] at ts, sgm_num[1] at te) of a
// range; on a periodic curve (period 1) a number past nsgm is a segment one
// period on. 0; -1 nsgm <= 0; -2 bad period; -4 a periodic range longer
// than the period; -5 the wrap into the period failed.
int zwrngfcH0(double ts, double te, const double* brk, int nsgm, int period,
              std::int32_t* sgm_num);
// Break points bounding segments sgm1 .. sgm2 in increasing order, one past
// nsgm continuing one period on. 0; -1 bad segment numbers or more than
// nsgm segments; -2 nsgm <= 0.
int zwrefprG0(int sgm1, int sgm2, int nsgm, const double* brk_in, double* brk_out);

// ---------------------------------------------------------------------------
// Power-form packet tables of free surfaces; curve packets through the
// curve's expression; point sequences of curves with priority marks
// ---------------------------------------------------------------------------

// One surface packet: patch (segu, segv) (from 1; -1 while empty) and its
// coefficient block, four corner power forms of (mu + 1)(mv + 1) rows of
// 3 doubles (a work area of its own).
struct YvfsPkt {
  std::int32_t segu;
  std::int32_t segv;
  double* coef_p;
};

// Packet table of one surface, most recently used packet first. Made with
// maxpch packets (the array runs on past its declared length). blkdbl, in
// what would otherwise be padding, is the number of doubles each
// coefficient block holds, so a surface of larger degrees is refused.
struct YvfsPktTbl {
  std::int32_t maxpch;
  std::int32_t blkdbl;
  YvfsPkt packets[1];
};
static_assert(sizeof(YvfsPkt) == 16 && sizeof(YvfsPktTbl) == 24);

// A new table of maxpch empty packets for surfaces of degrees mu, mv.
// 0; -1 dim < 1, a degree outside 0..30 or maxpch < 1; -10 no work area.
int yvfsD0(int dim, int mu, int mv, int maxpch, YvfsPktTbl** ipkt_pp);
// Frees the table. 0; -10 when a work area cannot be freed.
int yvfsD2(YvfsPktTbl* ipkt_p);
// Point and derivatives up to order n of the non-rational Bezier-segmented
// free surface at uv through the table (uflag, vflag 1 the patch that
// begins at a break). 0; -3 a patch of zero width; -30 the coefficients
// cannot be computed or evaluated (also a surface the table cannot serve).
int yvfsD1(const YBsrf* bsrf_p, YvfsPktTbl* ipkt_p, const double* uv, int n,
           int uflag, int vflag, double* val);
// yvfsD1 on the lower side and, for n >= 1, the unit normal. 0; 3 the
// normal of a degenerate point; yvfsD1's failure; -30 no normal.
int yvfsD3(const YBsrf* bsrf_p, YvfsPktTbl* ipkt_p, const double* uv, int n,
           double* val, double* nrm);
// Point and n derivatives of the non-rational Bezier-segmented free curve
// expression at t through a curve table. 0; 1 the local parameter lies
// outside 0..1 (values stand); -30 the coefficients cannot be computed or
// evaluated (also a curve the table cannot serve).
int yvfcE1(const YCrvExp* crv_exp_p, YvfcPktTbl* ipkt_p, double t, int n,
           int flag, double* val);

// Priority marks of a point sequence on a free curve: xyz (3 doubles a
// point), prm_in ascending parameters, kpt_f key-point flags, right_ct and
// left_ct curvature work arrays, pri_mb the marks (small is important).
// 0; -30 a tolerance, curvature, distance or tangent failed.
int yccvAc(const YCrv* crv_p, int num_pnt, double tol_mdf, const double* xyz,
           const double* prm_in, const std::int32_t* kpt_f, double* right_ct,
           double* left_ct, const double* tol, std::int32_t* pri_mb);
// Break points of a free curve between range[0] and range[1] in the
// range's direction, with their points: one work area of num_pnt points
// (3 doubles) then num_pnt parameters. 0; -9 no break range (or not a free
// curve); -10 no memory; -30 the parameter mapping failed; an evaluation's
// status.
int ywfcpbkE0(const YCrv* crv_p, const double* range, const double* tol,
              const double* tolt, int* num_pnt, double** pnt_p,
              double** prm_p);
// Thins num points and parameters in place to the first maxpnt entries,
// keeping both ends. 0; -1 maxpnt < 2.
int ywivscvE0(int num, int maxpnt, double* pnt, double* prm);
// Parameters of the deg num_seg + 1 control points of a Bezier-segmented
// curve, equally spaced inside each segment. 0; -1 deg or num_seg <= 0.
int zwepccpG0(int deg, int num_seg, const double* bp_ary, double* cp_eprm);
// Distance tolerance tol as a parameter distance: tol times the parameter
// length over the control-polygon length of the longest segment. 0; -1 deg
// or nsgm <= 0, or a polygon of length 0.
int zwcptfcG0(int deg, int nsgm, const double* bp_ary, const double* cp_ary,
              double tol, double* tolp);

// ---------------------------------------------------------------------------
// Bounded copies of Bezier-segmented free curves: segment extrapolation,
// short-range checks, segment lookup of a range, end reshaping, and the
// bounded copies with and without end reshaping
// ---------------------------------------------------------------------------

// A segment is m + 1 control points of 3 doubles (S = 3 (m + 1) doubles);
// only the first dim coordinates of a point are computed.

// Bounded copies of lines (segment), circles and ellipses (arcs) and free
// curves (plain cut, or through the end-treatment workers with flag).
int ydcvA0(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p);
int ydcvA1(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p);
int ydcvA2(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p);
int ydcvA3(YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p);
int ydcvA4(YCrv* crv_p, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p);

// ---------------------------------------------------------------------------
// Numerical integration, curve length, range and shape inquiries
// ---------------------------------------------------------------------------

// Ends of a curve: 0 both finite (ts, te the start and end in the curve's
// direction); 1 a line open at its end; 2 open at its start; 3 open at
// both; 4 a closed curve running whole; -1, -50 a rejected curve.
int yicv13(const YCrv* crv_p, double* ts_p, double* te_p);
// Free curve: start and end parameters, the break at or before the start,
// the break at or after the end (beyond nsgm when the end passes the seam
// of a periodic curve), the whole periods the start was moved and the
// period. 0; 1 the range runs backwards; -9 no break found; other
// negatives from the range or wrap inquiries.
int yifcD0(const YCrv* crv_p, double* ts_p, int* sbrkn_p, double* te_p, int* ebrkn_p,
           int* sftnum_p, double* period_p);
// 0 for a non-rational Bezier-segmented expression; -50 otherwise.
int ykfcD0(const YCrvExp* crv_exp_p);
// First and last chords of the curve's chord polygon in the XY plane and
// the sum of its signed turning angles. tol is not used. 0; -30.
int ywangcvJ1(const YCrv* crv_p, const double* tol, double* vecTS, double* vecTE, double* ang);

// ---------------------------------------------------------------------------
// Joining free curves; lines, circles and ellipses as free curves; turning
// a curve's direction
// ---------------------------------------------------------------------------

// Joins end cont1 of fcrv1_p (1 its start, else its end) to end cont2 of
// fcrv2_p into a new free curve of form (YeForm): the curve of lower degree
// raised, each curve cut to its range where the joined end is not an end of
// the B-spline itself, the second reparametrised to the first's speed at
// the joint and the gap closed by moving the following curve's first two
// control points. 0; -1 not two free curves of one dimension, a range
// inquiry or a bounded copy failed; -9 the degree raise or an end point
// failed; -10 memory, or a working copy could not be released; -30 the
// reparametrisation, the join or a range clamp failed. *out_crv_p is null
// on failure; the inputs are not changed.
int yjcvJ0(YCrv* fcrv1_p, YCrv* fcrv2_p, int cont1, int cont2, int form, const double tol[2],
           YCrv** out_crv_p);

// A bounded line, circle or ellipse as a new free curve of dimension dim
// running with crv_p (dir 1) or against it (dir 2): rational exact forms
// for circles and ellipses (yzacM0), cubic Bezier segments (yaac00). 0;
// -2 not a line, circle or ellipse, or no bounded range; -3 dir; -9
// (yzacM0) a range flag the conversion does not take; -30 the conversion
// or the reversal failed; -31 a tolerance not above 0; -40 dim.
int yzacM0(int dim, const YCrv* crv_p, int dir, const double tol[2], YCrv** out_crv_p);
int yaac00(int dim, const YCrv* crv_p, int dir, const double tol[2], YCrv** out_crv_p);

// Reverses the direction of the curve's range in place (the base curve is
// not touched). Always 0.
int yworicvJ3(YCrv* crv_p);
// Turns a curve whose range runs against its base's parameter into an
// equal curve with a forward range by reversing the base curve in place.
// 0; -30 no direction, a work area or the knot rebuild failed (the curve
// is then unchanged).
int yworicvJ4(YCrv* crv_p);
