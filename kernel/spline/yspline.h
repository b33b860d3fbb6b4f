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
// The insertions that turn one break vector into the other, in increasing
// order. 0; -1 end breaks differ, a multiplicity would decrease or an old
// interior break is missing from the new vector.
int zbbs15D3(int nsgm, int periodic_inf, int unimlt, const double* brk,
             const std::int32_t* mlt, int nsgm_new, int unimlt_new, double* brk_new,
             const std::int32_t* mlt_new, int* nprm_p, double* prm, std::int32_t* ntime);
// Performs listed insertions on copies of the arrays (sized by the caller).
// 0; -1 a value outside the breaks or not increasing; -4 a multiplicity
// above m + 1; -2, -3 a count out of 0..m + 1 or a zero-length span; -9 a
// span out of range.
int zbbs15D0(int hdim, int m, int ncp, int nsgm, int periodic_inf, int unimlt,
             const double* cp_p, const double* brk, const double* knot,
             const std::int32_t* mlt, int nprm, const double* prm, const std::int32_t* ntime,
             int* ncp_new_p, double* cp_new_p, double* knot_new);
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
// The removal of ntime copies of knot[index] (multiplicity mult) in place.
// 0; 1 out of tolerance; -1 bad counts, or a removal that would reach
// outside the points, the knots or the 2m + 1 points of wk_p; -2 a zero
// knot difference or a vanishing blend factor.
int zbbsD2(int hdim, int m, int ncp, double* cp_p, const double* knot, int chk_flg, double told,
           int index, int mult, int ntime, double* wk_p);
// Lowers the seam multiplicity of a closed (prd_flg 0, clamped knots) or
// periodic curve to mlt_term. Work: wk_knot ncp + m + 1 + 2 sh doubles,
// wk_pnt ncp + 2 sh points, wk_rem 2m + 1 points (sh = seam multiplicity
// - mlt_term). 0; 1 out of tolerance; -2 a removal failed or mlt_term out of
// range.
int zbbs19(int hdim, int m, int ncp, int nsgm, int prd_flg, int unimlt, const double* cp_p,
           const double* brk, const double* knot, const std::int32_t* mult, int chk_flg,
           double told, int mlt_term, double* cp_new_p, double* knot_new, double* wk_knot,
           double* wk_pnt, double* wk_rem);

// Splits the free curve *crv_p at prm with a break of multiplicity m and
// puts the new curve in its place. 0; 1 a part at prm is not longer than
// tol[0]; -1 not a free curve; -2 tol[0] not above 0; -3 prm outside the
// breaks of a curve that is not periodic; -4 prm on a break that cannot be
// raised; -10 memory; -30 a step failed. On failure *crv_p is unchanged.
int ymfc00(YCrv** crv_p, double prm, const double tol[2]);
// The split of a curve that is not non-rational Bezier-segmented, by knot
// insertion; the contract of ymfc00.
int ymfc00_ymfcNur0(YCrv** crv_p, double prm, const double tol[2]);
// Splits one Bezier segment at u; cp_o gets the 2m + 1 points of the two
// halves (3 doubles each). Always 0.
int ymfc00_00(int dim, double u, int m, const double* cp_i, double* cp_o, double* appntl,
              double* appntr);
// De Casteljau subdivision of one Bezier segment of degree m at u: appntl
// the part 0..u, appntr the part u..1 (m + 1 points of 3 doubles each; z 0
// for dim 2). Any degree. Always 0.
int zdfca0(int dim, double u, int m, const double* cp, double* appntl, double* appntr);

// Raises the free curve *crv_pp to degree d and puts the new curve in its
// place. 0; 1 already of degree d; 2 of a higher degree (both unchanged);
// -1 not a free curve; -2 parts missing; -9 a step failed; -10 memory;
// -50 an unsupported expression or a periodic curve of one segment.
int ymfc01(YCrv** crv_pp, int d);
// The general path of ymfc01: the new curve in *crv_new_pp (null on
// failure). 0 or the positive status of its last removal; -9, -10.
int ymfc01_00(YCrv** crv_pp, int d, YCrv** crv_new_pp);
// Raises a Bezier-segmented polygon of nsgm segments (dimp doubles a point)
// from degree m by t: cp_new gets (m + t) nsgm + 1 points. 0; 1 t is 0
// (copied); 2 t < 0 (nothing written); -1 dimp < 1, m < 1 or nsgm < 1.
int zbbz21(int dimp, int m, int t, int nsgm, const double* cp_old, double* cp_new);

// A new non-rational Bezier-segmented copy of a free base curve (points of
// 3 doubles; weights of a rational source are dropped) with breaks at ts and
// te unless whole_flag is not 0. 0; 1 a part made at te is not longer than
// tol[0]; 2 no break was needed at te; -9 a step failed; -10 memory.
int yzbcM0(const YBcrv* bcrv_p, double ts, double te, int whole_flag, const double tol[2],
           YCrv** crv_p);
// The working copy of yzbcM0 with breaks of full multiplicity at ts and te.
// 0, 1, 2 as yzbcM0; -9, -10.
int yzbcM0_00(const YBcrv* bcrv_p, double ts, double te, const double tol[2], YCrv** tcrv_p);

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
// The segment form of a base curve over a range settled against the curve
// (arrays without zero fill): 0; 1 a whole line asked (nothing made, counts
// untouched); 2 the range was clamped into the curve's range; -1 range of
// 1e-9 or less; -2 null input; -9 range test failed; -10 no memory; -50
// unsupported ctyp; a negative status of a converter. On a closed curve
// whose range was moved by whole periods the breaks come back in ts .. te.
int yksg01Y0(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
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
// The workers of ykpt01 over the rectangle make_area_p, one per kind:
// plane, tabulated cylinder, cylinder, cone, surface of revolution, sphere
// and non-rational Bezier-segmented free surface.
int ykptD0(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD1(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD2(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD3(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD4(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD5(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
int ykptD6(const YBsrf* bsrf_p, const YParea* make_area_p, int option, int* mu, int* mv,
           int* nup, int* nvp, int* nsgmu, int* nsgmv, double** brku_p, double** brkv_p,
           double** cp_p);
// Copies rows x cols points of hdim doubles from row r0, column c0 of a
// net of nup x nvp points (rows of constant v) into out, rows outermost.
// An index past the last point of a direction wraps by nup - 1 (nvp - 1):
// the last point of a closed direction repeats the first. wrapped[0]
// (wrapped[1]) is set when a column (row) index wrapped.
void zsNetWindow(const double* cp, int nup, int nvp, int hdim, int r0, int rows, int c0,
                 int cols, double* out, bool* wrapped);
// A new non-rational Bezier-segmented free surface equal to the free
// surface bsrfi_p. 0; -10 a work area; -30 knot insertion or the rebuild
// failed.
int ykpt01D0(const YBsrf* bsrfi_p, YSrf** srfo_pp);

// A new free surface from patch data (grid of nup x nvp points of 3
// doubles, rows of constant v). periodu/periodv 0 or 1; poleu/polev 0 none,
// 1 start edge, 2 end edge, 3 both collapse; tol distance and angle. 0;
// -2 degree; -3 patch count; -4 a periodic direction does not close or a
// degenerate edge does not collapse; -6 period flag; -7 pole flag; -10
// memory; -30 knot vector; -31 tol; a status of the boundary makers.
int ygfs00(int degu, int degv, int nsgmu, int nsgmv, const double* cp, const double* brku,
           const double* brkv, int periodu, int periodv, int poleu, int polev,
           const double* tol, YSrf** osrf_p);
// Boundary loops of a new surface periodic in neither direction (J0: one
// loop of the edge curves that are not poles, counter-clockwise from the v
// start row), in u only (J1: the v start and v end sides), in v only (J2:
// the u end and u start sides; a pole side is a point loop). Edge curves
// hold their row or column in increasing index, flagged YRALL where the
// loop runs against it, each in a page of its own. poleu, polev are YePole
// values; tol is not used. 0; -10 memory; -30 a knot vector could not be
// made (the caller releases the surface).
int ygfs00J0(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double* brku, const double* brkv, int formu, int formv, int poleu, int polev,
             const double* tol);
int ygfs00J1(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double* brku, const double* brkv, int formu, int formv, int poleu, int polev,
             const double* tol);
int ygfs00J2(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double* brku, const double* brkv, int formu, int formv, int poleu, int polev,
             const double* tol);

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
// Curvature classes 60, 70, 80 and the upper-side curvatures. 0; -30.
int yccvBb(const YCrv* crv_p, int num_pnt, const double* prm_in,
           double* right_ct, std::int32_t* pri_mb);
// Curvature jumps (mark 50) and the lower-side curvatures, by the curvature
// of Bezier segments (yccvBc) or of the curve evaluator (yccvMc). 0; -30.
int yccvBc(const YCrv* crv_p, int num_pnt, const double* prm_in,
           const double* right_ct, double* left_ct, std::int32_t* pri_mb);
int yccvMc(const YCrv* crv_p, int num_pnt, const double* prm_in,
           const double* right_ct, double* left_ct, std::int32_t* pri_mb);
// Chord runs over groups of equal marks (marks 20, 30, 40, 90, 100). 0; -30.
int yccvBd(const YCrv* crv_p, int num_pnt, const double* xyz,
           const double* prm_in, double tol_mdf, const double* tol,
           std::int32_t* pri_mb);
// Spacing step: +1, +2 or +3 on the interior marks. 0; -30.
int yccvBa(int dim, int num_pnt, const double* xyz, std::int32_t* pri_mb);
// The group of equal marks that starts at st_no: its end and mark. 0; 1 no
// group starts there; 2 st_no outside 0..num_pnt-2.
int yccvCc(int num_pnt, int st_no, const std::int32_t* pri_mb, int* end_no,
           int* grp_no);
// The longest run from st_no (dir_flag 0) or to end_no (otherwise) whose
// interior points lie within told_fig of its chord. 0; 1 fewer than two
// interior points; -30 a distance failed.
int yccvCd(int dim, int st_no, int end_no, int dir_flag, const double* xyz,
           double told_fig, const double* tol, int* new_stno, int* new_edno);
// Ends of a flat run: 30 tangent along the chord, else 20. 0; -30.
int yccvCe(const YCrv* crv_p, int num_pnt, const double* xyz,
           const double* prm_in, int st_no, int end_no, std::int32_t* pri_mb);
// Interior of a flat run: 100 tangent along the chord, else 90. 0; -30.
int yccvCf(const YCrv* crv_p, const double* xyz, const double* prm_in,
           int st_no, int end_no, std::int32_t* pri_mb);
// Ends of a curved run: 40 where the curve's tangent leaves the three-point
// tangent. 0; -30.
int yccvCg(const YCrv* crv_p, int num_pnt, const double* xyz,
           const double* prm_in, int st_no, int end_no, const double* tol,
           std::int32_t* pri_mb);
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
// Curvature and unit principal normal of a base curve at t (its point in
// pnt). 0; 1 a straight point (curvature 0); 2 no first derivative.
int yvcv01(int dim, const YBcrv* bcrv_p, double t, double* cvt_p,
           double* pnrm_vec, double* pnt);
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

// The segment cpi_p extrapolated to the relative parameter t_ext: over
// t_ext .. 1 when t_ext < 0, over 0 .. t_ext when t_ext > 1, else copied.
// 0; -9 m < 0 or cpo_p null (nothing written).
int zefcM0(int dim, int m, const double* cpi_p, double t_ext, double* cpo_p);
// The same, extrapolating only when t_ext lies below -eps or above 1 + eps.
// 0 extrapolated; 1 copied unchanged; -9 as zefcM0.
int zefc00(int dim, int m, const double* cpi_p, double t_ext, double eps, double* cpo_p);

// Estimated length of the base curve between t1 and t2 against tol[0]
// (flag not 0 on a free curve: the chords of all its segments). 0 long
// enough; 2 (flag not 0) a segment chord below tol[0]; 3 shorter than
// tol[0]; -4 shorter than 1e-15; -30 a point or distance failed.
int ydcvA5(const YBcrv* bcrv_p, int flag, double t1, double t2, const double tol[2]);
// Chord length of a free curve between its break points. 0; 2 (flag 0)
// the first or last segment chord is at most tol[0]; 3 the whole is at
// most tol[0]; -4 below 1e-15; -30 not a free curve, or a point or
// distance failed.
int ydcvD1(const YBcrv* bcrv_p, int flag, const double tol[2]);

// Bounded copy t1 .. t2 of a non-rational Bezier-segmented free curve as a
// new curve (flag 1 or 2 snaps an end onto the neighbouring break when the
// part left there is within tol[0]). 0; 1 the range was cut to the curve;
// 2 (flag 0) a first or last segment chord at most tol[0]; 3 the copy is
// at most tol[0] long; -4 an empty range; -10 memory; -30 a step failed or
// the curve is rational. *out_crv_p is null on failure.
int ydcvD4(const YCrv* crv_p, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p);
// Bounded copy t1 .. t2 of a non-rational Bezier-segmented free curve of
// degree 3 or more without end parts within tol[0]: short ends are taken
// up by extending the neighbouring segment and moving its end onto the
// curve. 0; 1 a periodic range cut to one period; 3 the copy is at most
// tol[0] long; -4 empty or too short a range; -5 a junction leg without
// length; -9 no segment covered or not such a curve; -10 memory; -30 a
// step failed. *out_crv_p is null on failure.
int ydcvD5(const YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p);

// The segments holding t1 and t2 (t1 < t2; on an open curve inside its
// breaks), their break intervals, control points and points, and the
// number of segments the range covers. t1, t2 come back snapped onto
// breaks within eps (and folded into the base period). 0; 1 a periodic
// range cut to one period; -9 t1 on the last break, t2 on the first, or a
// parameter outside the breaks; -30 a fold or an evaluation failed.
int ydcvF50(const YCrv* crv_p, double* t1_p, double* t2_p, double eps, double* p1, double* p2,
            int* seg1_p, int* seg2_p, double* brk1, double* brk2, double* cp1, double* cp2,
            int* ext_num_p);
// The segment after (flag 0) or before (flag 1) segment seg, wrapping on a
// periodic curve. 0; -9 no such segment or a bad argument.
int ydcvF51(const YCrv* crv_p, int seg, int flag, int* seg_p, double* brk, double* cp);
// Break values sbrk .. ebrk that make the control polygon (nsgm deg + 1
// points) continuous in first derivative at every junction. 0; 1 (period
// 1) the closing junction is not; -1 deg; -2 nsgm; -3 ebrk - sbrk <= eps;
// -4 eps <= 0; -9 dim, or a leg shorter than eps.
int zcfc20(int dim, int deg, int nsgm, const double* cp_ary, int period, double sbrk,
           double ebrk, double eps, double* brk_ary);

// New neighbour control point for moving the end (term_flag 0 start, 1
// end) of the segment over brk0 .. brk1 onto term_pnt with derivative
// term_vec, and the largest displacement of the segment. 0; -1 m < 3;
// -9 term_flag.
int zmfcD0(int dim, int m, const double* cp_p, double brk0, double brk1, int term_flag,
           const double* term_pnt, const double* term_vec, double* mod_cp, double* mod_max_p);
// The part t[0] .. t[1] of one segment (range brk, end points p1, p2);
// work holds 2 S doubles. 0; -4 the part is at most tol[0] long; -30.
int ydcvE50(const YCrv* crv_p, const double* icp_p, const double* brk, const double* p1,
            const double* p2, const double* t, double* work, const double tol[2],
            double* ocp_p);
// The segment icp_p (range brk) extended at its end term_flag to t, that
// end moved onto p. 0; 1 nothing to extend (the end moved all the same);
// -9 an interval shorter than 1e-8; -30 a step failed.
int ydcvE51(const YCrv* crv_p, int term_flag, double t, const double* p, const double* brk,
            const double* icp_p, double eps, double* ocp_p, double* disp_p);
// The segment icp_p (range ibrk) as two segments (2 S - 3 doubles, breaks
// obrk), the second (flag 1) or first (flag 0) a short part reshaped to
// end at ip at parameter it with derivative iv[3..5]; work holds S doubles.
// 0; -9 chord within 1e-8 of 0; -30 a step failed.
int ydcvE52(const YCrv* crv_p, int flag, double chord, const double* icp_p, const double* ip,
            double it, const double* iv, const double* ibrk, const double tol[2], double* work,
            double* obrk, double* ocp_p, double* disp_p);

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

// Integrand of the integrators: the caller's attribute pointer passed
// through unchanged, and the parameter.
using YbsmFunc = double (*)(void* out_atr_p, double t);
// n-node Gauss-Legendre value of the integral of F from ts to te (signed).
// 0; -1 n outside 2..16 (*integ_p 0, F not called).
int ybsm00(YbsmFunc F, void* out_atr_p, double ts, double te, int n, double* integ_p);
// Simpson value of the integral of F from ts to te, halved until the
// relative change is at most eps (at most 65,536 intervals). Always 0.
int ybsm02(YbsmFunc F, void* out_atr_p, double ts, double te, double eps, double* integ_p);

// What the length integrands read: the measuring dimension, the curve and,
// for the power-form integrand, the packet table. eval_sts is set to -9 by
// an integrand whose evaluation failed, so that the length fails.
struct YLenAtr {
  std::int32_t dim;
  const YBcrv* bcrv_p;
  YvfcPktTbl* ipkt_p;
  std::int32_t eval_sts;
};

// Signed length of a base curve from s_prm to e_prm, in space (dim 3) or
// projected onto the XY plane (dim 2). 0; 1 a part of the range lies
// outside an open free curve's break range; -1 dim or a null curve; -9 an
// integration or evaluation failed, a parameter beyond YKRECMAX or a length
// that is not finite; -31 a tolerance not above 0; -40 dim 3 for a plane
// curve.
int yncv01(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* tol,
           double* length_p);
// The dispatch by curve type: 0, 1, 2 (longer than a turn or a period),
// -1 an unknown type, -9.
int yncv01Y0(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* tol,
             double* length_p);
// Free curves, segment by segment: 0, 1, 2 or -9. Adds to *length_p.
int yncv01D0(int dim, const YBcrv* bcrv_p, double s_prm, double e_prm, const double* tol,
             double* length_p);
// Speed |C'(t)| from the general evaluator (yncv01F0) or from the packets.
double yncv01F0(YLenAtr* out_atr_p, double t);
double yncv01F1(YLenAtr* out_atr_p, double t);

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

// Bounded copy of a general free curve (rational, or not Bezier-segmented)
// with end extension: set-up and plain extraction, periodic unwrapping and
// closing, segment extension with end deformation, and the merge of a
// deformed end segment by knot removal
// ---------------------------------------------------------------------------
// w = 4 for a rational curve (homogeneous points, weight last), else 3;
// a segment is m + 1 points of w doubles (v = (m + 1) w doubles).

// Bounded copy t1 .. t2 of a free curve as a new curve. flag 0 cuts the
// range out unchanged; 1 takes up an end part within tol[0] by extending
// the neighbouring segment and moving its end onto the curve point; 2 moves
// such a range end onto the nearest break inside the range. A whole period
// of a periodic curve comes back periodic. 0; 1 a range end outside the
// curve, the whole curve taken; 3 the copy is not longer than tol[0]; -1 a
// null or non-free curve or a flag outside 0..2; -4 too short a range; -9 no
// segment in the range; -10 memory; -30 a step failed. *out_crv_p is the
// copy on 0, 1 and 3, null otherwise.
int ydcvD6(const YCrv* crv, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p);
// Set-up of ydcvD6 on the work curve *crv_p (replaced when a break is
// raised or the curve unwrapped): the range ends snapped (within eps),
// wrapped and possibly moved (flag 2), the segments holding them with their
// outer breaks raised to multiplicity m, the end points p1, p2 (w values,
// Cartesian with the weight), the end part chords dist1, dist2 with the
// short-part marks short_end (1 start, 2 end, 3 both), the Bezier points
// cp1, cp2 of a short end's segment, and for a whole period periodic_full
// and end_mlt. wp1, wp2 are 3-double work points. 0; 1 the range was taken
// as the whole curve; -1 the ends of a range shorter than a period met;
// -9 t1 on the last or t2 on the first break; -30 a step failed.
int ydcvF60(YCrv** crv_p, double* t1_p, double* t2_p, int flag, double eps, const double tol[2],
            int* short_end, int* periodic_full, int* end_mlt, double* p1, double* p2, double* wp1,
            double* wp2, int* seg1, int* seg2, double* brk1, double* brk2, int* nocp1,
            int* nocp2, double* cp1, double* cp2, int* ext_num, double* dist1, double* dist2);
// The part t1 .. t2 (ext_num segments) of a non-periodic curve: breaks,
// control points (as stored) and multiplicities (m + 1 at both ends). The
// curve is not changed. 0; -1 periodic; -9 t1 on the last or t2 on the
// first break; -10 memory; -30 a split failed.
int ydcvD61(const YCrv* crv, double t1, double t2, double eps, const double tol[2], int seg1,
            int nocp1, int nocp2, int ext_num, double* brk_out, double* cp_out,
            std::int32_t* mlt_out);
// A periodic work curve as the open curve over the segments the range
// touches, unwrapped across the seam (*t2_p moved on by one period then);
// for a whole period the knots the set-up inserted (ntime1 at the start
// break of t1's segment, ntime2 at the end break of t2's) come out again
// where the end parts allow it. t1_flag, t2_flag: the multiplicity of the
// break an end lies on (0 inside a segment). 0; 1 a range end outside the
// curve, the whole curve taken; -1 not periodic; -10 memory; -30 a step
// failed. *crv_p is replaced on success only.
int ydcvE64(YCrv** crv_p, double* t1_p, double* t2_p, double eps, int flag, double dist1,
            double dist2, int t1_flag, int t2_flag, int ntime1, int ntime2,
            const double tol[2]);
// An open curve of one whole period closed into a periodic curve joined at
// its start with the seam multiplicity mlt_term. 0; 1 the seam could not be
// lowered within told; -10 memory; -30 a step failed. *crv_p is replaced on
// success only.
int ydcvE65(YCrv** crv_p, int mlt_term, int chk_f, double told, const double tol[2]);
// The deformed end segment cp_p (m + 1 points) assembled with the rest of
// the work curve (term_flag 1: it comes first, nocp is the index of its
// first point in crv and seg the segments before it; term_flag 0: it comes
// last, nocp the index of its first point and seg the number of the
// segment after it), then up to ntime knots removed at their junction.
// Out: cp_p, the counts, breaks and multiplicities (sized for crv plus four
// segments). 0; -10 memory; -30 periodic curve or a step failed.
int ydcvE63(const YCrv* crv, double t, double t_other, int term_flag, int nocp, int seg,
            int ntime, double* cp_p, int* ncp_new_p, int* nsgm_new_p, double* brk_new_p,
            std::int32_t* mlt_new_p);
// The segment icp over brk extended to the curve parameter t, its end
// term_flag (0 start, 1 end) moved onto p_p (w values, Cartesian with the
// weight) with the curve's derivative at t; *disp_p the largest move.
// 0; 1 nothing to extend (the end moved all the same); -9 |brk[1] - brk[0]|
// below eps; -10 memory; -30 a step failed.
int ydcvE61(const YCrv* crv, int term_flag, double t, const double* p_p, const double* brk,
            const double* icp, double eps, double* ocp, double* disp_p);
// The part t[0] .. t[1] of the segment icp over brk; work holds 2v doubles.
// 0; -4 the chord |p1 - p2| is not above tol[0]; -30 a step failed.
int ydcvE60(const YCrv* crv, const double* icp, const double* brk, const double* p1,
            const double* p2, const double* t, double* work, const double tol[2], double* ocp);
// De Casteljau subdivision of a segment of hdim (3 or 4) doubles a point at
// t: f_cp the part 0 .. t, b_cp the part t .. 1. 0; 1 t within 1e-15 of an
// end (nothing written); -1 null cp, bad hdim or m <= 0.
int ydfcE10(int hdim, int m, const double* cp, double t, double* f_cp, double* b_cp);
// The segment extrapolated to t_ext (over t_ext .. 1 below 0, over 0 ..
// t_ext above 1). 0; 1 t_ext within -eps .. 1 + eps (copied); -9 no points
// or null cpo.
int zefcE00(int hdim, int m, const double* cpi, double t_ext, double eps, double* cpo);
// The new neighbour point mod_cp (Cartesian, weight fourth for hdim 4) that
// moves the end term_flag of the segment over brk0 .. brk1 onto term_pnt
// with the derivative term_vec, and the largest displacement *mod_max;
// work holds (m + 1) hdim doubles. 0; -1 m < 3; -9 a weight conversion or
// term_flag.
int zmfcE0(int dim, int hdim, int m, const double* cp, double brk0, double brk1, int term_flag,
           const double* term_pnt, const double* term_vec, double* work, double* mod_cp,
           double* mod_max);
// Point and nder derivatives of a rational free curve in 4D: mode 1
// homogeneous, 2 Cartesian with the weight; side -1 the segment on the left
// of a break. 0 (also for a base curve that is not a free curve, nothing
// written); -50 not rational; -10 memory; an evaluator's status.
int yvcvM03(const YBcrv* bcrv, double t, int nder, int side, int mode, double* out);
// Rational arcs, circles and ellipses as rational B-splines, lines and arcs
// as cubic free curves, and the workers of the curve join
// ---------------------------------------------------------------------------
// Arc polygons are laid out in the circle's frame (x along base_x, y along
// base_y, z 0), points of 3 doubles with the weights apart (not multiplied
// in). tol is accepted and not used by the layout functions.

// One rational quadratic (3 points) or quartic (5 points) segment of the
// arc of radius rad from angle s_ang over theta. Always 0.
int yzclE0(double s_ang, double theta, double rad, const double* tol, double* cp_ary,
           double* weight_ary);
int yzclE1(double s_ang, double theta, double rad, const double* tol, double* cp_ary,
           double* weight_ary);
// The arc cut into nsgm equal segments: degree 2 (ncp = 2 nsgm + 1, for
// interior multiplicity 2) or degree 4 (ncp = 3 nsgm + 2, for interior
// multiplicity 3). 0; -9 the segment failed.
int yzclD0(double s_ang, double theta, double rad, int nsgm, int ncp, const double* tol,
           double* cp_ary, double* weight_ary);
int yzclD1(double s_ang, double theta, double rad, int nsgm, int ncp, const double* tol,
           double* cp_ary, double* weight_ary);
// The ncp points carried in place from the frame into world coordinates.
// 0; -9 no normal of the frame (dim 3, base vectors parallel or zero) or
// no frame matrix (points untouched).
int yzclD2(int dim, const double* center, const double* base_x, const double* base_y, int ncp,
           double* cp_ary_p, const double* tol);

// The whole circle or ellipse as a periodic rational curve over sbrk ..
// ebrk: rep_type 1 degree 2 in nsgm (> 2) segments, 2 degree 2 in four
// quarter segments, 3 degree 3 in two halves, 4 degree 4 in nsgm (> 1)
// segments. 0; -1 dim; -2 null attribute; -3 radius; -4 ebrk not above
// sbrk + 1e-10; -5 rep_type; -6 segment count; -9 layout, placement or
// constructor failed; -10 memory. *crv_pp is null on failure.
int yzcl00(int dim, const YCirAtr* cir_atr_p, double sbrk, double ebrk, int rep_type, int nsgm,
           const double* tol, YCrv** crv_pp);
int yzel00(int dim, const YElpAtr* elp_atr_p, double sbrk, double ebrk, int rep_type, int nsgm,
           const double* tol, YCrv** crv_pp);
// The arc between the angles ts and te (either order) as an open rational
// curve of degree deg (2 or 4) over sbrk .. ebrk; nsgm below 1 chooses the
// count, a given count grows while a segment would sweep too far. The count
// used goes to *nsgm_out_p on success. 0; -1; -2; -3; -4 sweep below 1e-10
// or above 2 pi + 1e-10; -5 ebrk not above sbrk + 1e-10; -6 deg; -9; -10.
int yzcl01(int dim, const YCirAtr* cir_atr_p, double ts, double te, double sbrk, double ebrk,
           int deg, int nsgm, const double* tol, int* nsgm_out_p, YCrv** crv_pp);
int yzel01(int dim, const YElpAtr* elp_atr_p, double ts, double te, double sbrk, double ebrk,
           int deg, int nsgm, const double* tol, int* nsgm_out_p, YCrv** crv_pp);

// A bounded line, circle or ellipse as a non-rational cubic Bezier-segmented
// free curve of nsgm segments, in the input's direction (dir 1) or against
// it (dir 2); the breaks carry the input's parameter. 0; -2 kind, range not
// bounded or end points; -3 dir; -9 period inquiry or reversal; -30 the
// builder failed; -31 tol; -40 dim.
int yaac01(int dim, const YCrv* crv_p, int dir, int nsgm, const double tol[2], YCrv** ocrv_p);
// The line of crv_p from ts to te as an exact cubic (prm_mode 1: breaks by
// length from ts). 0; -2 not a line; -9 length; -10 memory; -30 knots or
// nsgm below 1; -40 dim.
int yaacJ0(int dim, const YCrv* crv_p, double ts, double te, int nsgm, int prm_mode,
           YCrv** ocrv_p);
// The arc center + ra cos t base_x + rb sin t base_y from ts to te in cubic
// segments of form `form` (prm_mode 1: breaks t ra). 0; -10 memory; -30
// knots or nsgm below 1; -40 dim.
int yaacJ1(int dim, const double* center, const double* base_x, const double* base_y, double ra,
           double rb, int form, double ts, double te, int nsgm, int prm_mode, YCrv** ocrv_p);

// The m + 1 control points of the first (opt 0) or last segment of a
// non-rational Bezier-segmented free curve. 0; -1 not a free curve.
int ywgetCPJ0(const YCrv* crv_p, int opt, double* pt);
// Two-digit class of prm on crv against the break points (tens) and the
// range (units): 0 inside, 1 at the start, 2 at the end within tol, 3
// outside; -9 when a point cannot be evaluated.
int ywrngcvJ3(const YCrv* crv, double prm, double tol);
// Reparametrises crv2_p in place (breaks, range, knots) so that its
// parameter continues crv1_p's at the joined ends (cont 1 start, 2 end) at
// the same speed. 0; -1.
int ymfcJ0(const YCrv* crv1_p, YCrv* crv2_p, int cont1, int cont2);
// A new free curve: fcrv1_p followed by fcrv2_p (same degree and
// dimension, fcrv2_p's first control point taking the place of fcrv1_p's
// last) of form `form`. 0; -1 range inquiry; -10 memory; -30 knots or a
// weight below 1e-10. *out_crv_p is null on failure.
int yjcvJ1(const YCrv* fcrv1_p, const YCrv* fcrv2_p, int form, const double tol[2],
           YCrv** out_crv_p);

