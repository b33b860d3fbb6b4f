// Helpers shared by the sources of the spline layer.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/spline/yspline.h"

// Largest degree of the power-form operations and of their constant tables.
constexpr int YS_MAX_PDEG = 30;
// Degrees from this one up take zsBezPatchVal's buffers from work areas.
constexpr int YS_PATCH_STACK_DEG = 30;

// ---------------------------------------------------------------------------
// Parameters on break points
// ---------------------------------------------------------------------------

// v wrapped into [a, b): *out_p = v - (b - a) n, n = floor((v - a)/(b - a)).
// 0; -1 when |b - a| < 1e-18 or n is not a number or does not fit an int.
int zwtseprG0(double a, double b, double v, double* out_p, int* nper_p);

// ---------------------------------------------------------------------------
// Span evaluation of B-spline and Bezier curves (untraced, no allocation)
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// Surface patch evaluation (untraced)
// ---------------------------------------------------------------------------

// Quotient rule in two variables on the entries of a homogeneous patch;
// binom holds (nder + 1)(nder + 2) / 2 ints. 0; -1 weight below 1e-16.
int zsRatDivDer2(int dim, int nder, const double* src, double* dst,
                 std::int32_t* binom);
// The de Casteljau steps of zsBezPatchVal from the start and from the end of
// a row or column of degree n (points stride points apart).
int zsBezPatchVal_01(int n, const double* pts, int stride, double x,
                     double* out);
int zsBezPatchVal_02(int n, const double* pts, int stride, double x,
                     double* out);

// ---------------------------------------------------------------------------
// Power-form packets of free curves
// ---------------------------------------------------------------------------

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

// A non-rational Bezier-segmented curve (points of 3 doubles) at t, rows of
// 3 doubles. 0; -1 nder < 0, m < 0 or nsgm < 1, or a periodic curve whose
// period is not above 0 (or t not a number); -2 periodic not 0 or 1;
// -3 rl_flag not -1 or 1; -9 cubic power form failed; -10 no work area.
int zvfc00(int dim, int m, int nsgm, const double* cp, const double* brk,
           int periodic, int nder, double t, int rl_flag, double* val);
// Segment index (from 0) of t, searched from the nearer end. Always 0.
int zvfc00_01(int nsgm, const double* brk, int rl_flag, double t, int* seg_p);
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
// The removal of ntime copies of knot[index] (multiplicity mult) in place.
// 0; 1 out of tolerance; -1 bad counts, or a removal that would reach
// outside the points, the knots or the 2m + 1 points of wk_p; -2 a zero
// knot difference or a vanishing blend factor.
int zbbsD2(int hdim, int m, int ncp, double* cp_p, const double* knot, int chk_flg, double told,
           int index, int mult, int ntime, double* wk_p);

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

// The segment form of a base curve over a range settled against the curve
// (arrays without zero fill): 0; 1 a whole line asked (nothing made, counts
// untouched); 2 the range was clamped into the curve's range; -1 range of
// 1e-9 or less; -2 null input; -9 range test failed; -10 no memory; -50
// unsupported ctyp; a negative status of a converter. On a closed curve
// whose range was moved by whole periods the breaks come back in ts .. te.
int yksg01Y0(const YBcrv* bcrv_p, int rng_flag, double ts, double te, int make_flag, int option,
             int* m, int* ncp, int* nsgm, double** brk_p, double** cp_p);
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
// A new non-rational Bezier-segmented free surface equal to the free
// surface bsrfi_p. 0; -10 a work area; -30 knot insertion or the rebuild
// failed.
int ykpt01D0(const YBsrf* bsrfi_p, YSrf** srfo_pp);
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

// ---------------------------------------------------------------------------
// Power-form packet tables of free surfaces; curve packets through the
// curve's expression; point sequences of curves with priority marks
// ---------------------------------------------------------------------------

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
// Curvature and unit principal normal of a base curve at t (its point in
// pnt). 0; 1 a straight point (curvature 0); 2 no first derivative.
int yvcv01(int dim, const YBcrv* bcrv_p, double t, double* cvt_p,
           double* pnrm_vec, double* pnt);

// ---------------------------------------------------------------------------
// Bounded copies of Bezier-segmented free curves: segment extrapolation,
// short-range checks, segment lookup of a range, end reshaping, and the
// bounded copies with and without end reshaping
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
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

// Breaks and, for option 0, the conic control points of a line, circle or
// ellipse over t1 .. t2 in its nsgm segments and ncp points: the
// segment-form conversion of its kind.  Its status.
int yksgAnalytic(const YBcrv* bcrv_p, double t1, double t2, int ncp, int nsgm, int option,
                 double* brk, double* cp);

namespace yspl {

// Binomial coefficients C(n, k) for n, k = 0..30 (0 when k > n).
struct BinomTable {
  std::int32_t c[YS_MAX_PDEG + 1][YS_MAX_PDEG + 1];
};

constexpr BinomTable MakeBinomTable() {
  BinomTable t{};
  for (int n = 0; n <= YS_MAX_PDEG; ++n) {
    t.c[n][0] = 1;
    for (int k = 1; k <= n; ++k) t.c[n][k] = t.c[n - 1][k - 1] + (k < n ? t.c[n - 1][k] : 0);
  }
  return t;
}

inline constexpr BinomTable kBinom = MakeBinomTable();
static_assert(kBinom.c[30][15] == 155117520);
static_assert(kBinom.c[4][2] == 6 && kBinom.c[3][4] == 0);

// n! / (n - k)!, the factor of the k-th derivative of t^n.
inline double FallFact(int n, int k) {
  double f = 1.0;
  for (int i = 0; i < k; ++i) f *= static_cast<double>(n - i);
  return f;
}

// x to the power k (k >= 0) by repeated products.
inline double IntPow(double x, int k) {
  double p = 1.0;
  for (int i = 0; i < k; ++i) p *= x;
  return p;
}

// Index of the surface entry of u-order a and v-order b.
constexpr int TriIdx(int a, int b) { return (a + b) * (a + b + 1) / 2 + b; }

// Number of entries of the surface derivatives up to total order n.
constexpr int TriCount(int n) { return (n + 1) * (n + 2) / 2; }

// Where t lies on a Bezier-segmented curve: the segment (from 0) searched
// from the nearer end, the local parameter and the factor of the
// derivatives. A periodic t beyond the break range is first wrapped into
// it; a segment shorter than 1e-10 is taken at its start with factor 1.
struct BezLocal {
  int seg;
  double u;
  double scale;
  bool ok;  // false for a periodic curve whose period is not above 0 or t not finite
};
BezLocal LocateBezSeg(int nsgm, const double* brk, bool periodic, int rl_flag, double t);

// LocateBezSeg of a curve that is not periodic and has nsgm >= 1, inline for
// the packet roads: a t that is no number takes the first segment.
inline BezLocal LocateBezSegOpen(int nsgm, const double* brk, int rl_flag, double t) {
  BezLocal at{0, 0.0, 1.0, true};
  if (t == t) {
    int k;
    zsBrkSpan(nsgm, brk, t, rl_flag == 1 ? 1 : -1, &k);
    at.seg = k - 1;
  }
  const double span = brk[at.seg + 1] - brk[at.seg];
  if (span >= 1e-10) {
    at.u = (t - brk[at.seg]) / span;
    at.scale = 1.0 / span;
  }
  return at;
}

// Multiplies rows 1..n (3 doubles each) by scale to the row's order.
inline void ScaleRows3(int n, double scale, double* val) {
  double f = 1.0;
  for (int r = 1; r <= n; ++r) {
    f *= scale;
    for (int c = 0; c < 3; ++c) val[3 * r + c] *= f;
  }
}

// Hints from a packet table and a segment (seg, 0) or patch (segu, segv)
// to the place of its packet, direct-mapped by a hash of the three. The
// tables keep their packets in the order of use, so places shift: every
// move in a table writes the new places of the packets it moved
// (NotePacketPlace), and a hint is believed only when the packet at its
// place holds that segment. A hint lost to another key of the same slot
// costs a scan.
struct PacketHint {
  const void* tbl;
  std::int32_t a, b;
  std::int32_t place;
};
inline constexpr int kPacketHintBits = 8;
extern PacketHint g_packet_hints[1 << kPacketHintBits];

inline PacketHint& PacketHintOf(const void* tbl, int a, int b) {
  const auto t = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tbl) >> 4);
  const std::uint32_t h = t * 0x9E3779B1u + static_cast<std::uint32_t>(a) * 0x85EBCA77u +
                          static_cast<std::uint32_t>(b) * 0xC2B2AE3Du;
  return g_packet_hints[h >> (32 - kPacketHintBits)];
}

// The place of key (a, b) in a table from its hint, -1 when the hint does
// not hold; match(i) tells whether packet i holds the key.
template <typename Match>
inline int HintedPlace(const void* tbl, int a, int b, int n, Match match) {
  const PacketHint& h = PacketHintOf(tbl, a, b);
  if (h.tbl == tbl && h.a == a && h.b == b && h.place > 0 && h.place < n && match(h.place)) {
    return h.place;
  }
  return -1;
}

inline void NotePacketPlace(const void* tbl, int a, int b, int place) {
  if (a < 1) return;  // an empty packet is never looked up
  PacketHint& h = PacketHintOf(tbl, a, b);
  h.tbl = tbl;
  h.a = a;
  h.b = b;
  h.place = place;
}

// Place (from 0) of the packet of segment seg in a curve packet table, -1
// when none holds it. The front packet (the last one used) is compared
// first, so coherent parameters find theirs with one comparison; then the
// hint; a table order scan only when neither holds. A table that holds
// each segment once, as the kernel's tables do, gives the place a scan
// gives; one that holds a segment twice gives a place that holds it.
inline int FindCurvePacket(const YvfcPktTbl* tbl, int seg) {
  const int n = tbl->maxsgm;
  const YvfcPkt* p = tbl->packets;
  if (n > 0 && p[0].seg == seg) return 0;
  const int h = HintedPlace(tbl, seg, 0, n, [&](int i) { return p[i].seg == seg; });
  if (h > 0) return h;
  for (int i = 1; i < n; ++i) {
    if (p[i].seg == seg) return i;
  }
  return -1;
}

// Place (from 0) of the packet of patch (segu, segv) in a surface packet
// table, -1 when none holds it; looked up as FindCurvePacket looks.
inline int FindSurfacePacket(const YvfsPktTbl* tbl, int segu, int segv) {
  const int n = tbl->maxpch;
  const YvfsPkt* p = tbl->packets;
  if (n > 0 && p[0].segu == segu && p[0].segv == segv) return 0;
  const int h = HintedPlace(tbl, segu, segv, n,
                            [&](int i) { return p[i].segu == segu && p[i].segv == segv; });
  if (h > 0) return h;
  for (int i = 1; i < n; ++i) {
    if (p[i].segu == segu && p[i].segv == segv) return i;
  }
  return -1;
}

// Moves packet i of a table to the front, the packets before it one place
// back, and writes the hints of the packets moved.
inline void CurvePacketToFront(YvfcPktTbl* tbl, int i) {
  YvfcPkt* p = tbl->packets;
  const YvfcPkt front = p[i];
  for (int k = i; k > 0; --k) {
    p[k] = p[k - 1];
    NotePacketPlace(tbl, p[k].seg, 0, k);
  }
  p[0] = front;
}

inline void SurfacePacketToFront(YvfsPktTbl* tbl, int i) {
  YvfsPkt* p = tbl->packets;
  const YvfsPkt front = p[i];
  for (int k = i; k > 0; --k) {
    p[k] = p[k - 1];
    NotePacketPlace(tbl, p[k].segu, p[k].segv, k);
  }
  p[0] = front;
}

// Multiplicity of break i of a free curve's expression (the clamped ends
// of an open curve count m + 1).
inline int MultOf(const YCrvExp* e, int i) {
  if (e->unimlt == 0) return e->bspl_ary_p->mlt_p[i];
  if (e->form != YPERIODIC && (i == 0 || i == e->nsgm)) return e->m + 1;
  return e->unimlt;
}

// Index of the first control point of segment s (from 1).
inline int FirstCp(const YCrvExp* e, int s) {
  int n = 0;
  for (int i = 1; i <= s - 1; ++i) n += MultOf(e, i);
  return n;
}

}  // namespace yspl

namespace yspl {

// Largest degree of the closed basis-function roads of the span and patch
// evaluators (dimension 3, non-rational); higher degrees take de Boor.
constexpr int kFastDeg = 3;

// Reciprocals of the knot differences w[M + r + 1] - w[M + 1 - j + r]
// (j = 1..M, r = 0..j-1) of a knot window, kept for the last windows seen
// so that coherent parameters divide nothing. Only a memo: an entry is used
// when its knots equal the window's.
template <int M>
struct KnotInverses {
  double knots[2 * M];
  double inv[M + 1][M + 1];
  bool used;
};

template <int M>
inline const double (*WindowInverses(const double* w))[M + 1] {
  static KnotInverses<M> memo[2] = {};
  static int next = 0;
  for (KnotInverses<M>& e : memo) {
    bool same = e.used;
    for (int i = 0; same && i < 2 * M; ++i) same = e.knots[i] == w[i + 1];
    if (same) return e.inv;
  }
  KnotInverses<M>& e = memo[next];
  next ^= 1;
  for (int i = 0; i < 2 * M; ++i) e.knots[i] = w[i + 1];
  for (int j = 1; j <= M; ++j) {
    for (int r = 0; r < j; ++r) e.inv[j][r] = 1.0 / (w[M + r + 1] - w[M + 1 - j + r]);
  }
  e.used = true;
  return e.inv;
}

// The M + 1 basis functions of degree M (1..kFastDeg) that do not vanish on
// the span [w[M], w[M + 1]] of the knot window w (2M + 2 knots), at t, with
// their derivatives up to order K (K <= M): N[k][i].
template <int M>
inline void SpanBasis(const double* w, double t, int K, double N[M + 1][M + 1]) {
  const double (*inv)[M + 1] = WindowInverses<M>(w);
  double left[M + 1], right[M + 1], ndu[M + 1][M + 1];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= M; ++j) {
    left[j] = t - w[M + 1 - j];
    right[j] = w[M + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double tmp = ndu[r][j - 1] * inv[j][r];
      ndu[r][j] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= M; ++j) N[0][j] = ndu[j][M];
  if (K <= 0) return;
  double a[2][M + 1];
  for (int r = 0; r <= M; ++r) {
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    for (int k = 1; k <= K; ++k) {
      double d = 0.0;
      const int rk = r - k, pk = M - k;
      if (r >= k) {
        a[s2][0] = a[s1][0] * inv[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      const int j1 = rk >= -1 ? 1 : -rk;
      const int j2 = (r - 1 <= pk) ? k - 1 : M - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = (a[s1][j] - a[s1][j - 1]) * inv[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = -a[s1][k - 1] * inv[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      N[k][r] = d;
      const int sw = s1;
      s1 = s2;
      s2 = sw;
    }
  }
  double f = M;
  for (int k = 1; k <= K; ++k) {
    for (int j = 0; j <= M; ++j) N[k][j] *= f;
    f *= M - k;
  }
}

// The cubic case of SpanBasis written out: the triangle of the basis
// functions of degrees 1, 2 and 3, and the derivatives from the lower
// degrees' functions and the same knot reciprocals.
template <>
inline void SpanBasis<3>(const double* w, double t, int K, double N[4][4]) {
  const double (*inv)[4] = WindowInverses<3>(w);
  const double i10 = inv[1][0], i20 = inv[2][0], i21 = inv[2][1];
  const double i30 = inv[3][0], i31 = inv[3][1], i32 = inv[3][2];
  const double l1 = t - w[3], l2 = t - w[2], l3 = t - w[1];
  const double r1 = w[4] - t, r2 = w[5] - t, r3 = w[6] - t;
  // Degree 1.
  const double a0 = r1 * i10, a1 = l1 * i10;
  // Degree 2.
  const double p0 = a0 * i20, p1 = a1 * i21;
  const double b0 = r1 * p0, b1 = l2 * p0 + r2 * p1, b2 = l1 * p1;
  // Degree 3.
  const double q0 = b0 * i30, q1 = b1 * i31, q2 = b2 * i32;
  N[0][0] = r1 * q0;
  N[0][1] = l3 * q0 + r2 * q1;
  N[0][2] = l2 * q1 + r3 * q2;
  N[0][3] = l1 * q2;
  if (K <= 0) return;
  N[1][0] = -3.0 * q0;
  N[1][1] = 3.0 * (q0 - q1);
  N[1][2] = 3.0 * (q1 - q2);
  N[1][3] = 3.0 * q2;
  if (K <= 1) return;
  // First derivatives of the quadratics, each over its cubic's knot span.
  const double d0 = -2.0 * p0 * i30, d1 = 2.0 * (p0 - p1) * i31, d2 = 2.0 * p1 * i32;
  N[2][0] = -3.0 * d0;
  N[2][1] = 3.0 * (d0 - d1);
  N[2][2] = 3.0 * (d1 - d2);
  N[2][3] = 3.0 * d2;
  if (K <= 2) return;
  // Second derivatives of the quadratics (from the linear ones' slopes).
  const double s0 = 2.0 * i10 * i20 * i30, s1 = -2.0 * i10 * (i20 + i21) * i31;
  const double s2 = 2.0 * i10 * i21 * i32;
  N[3][0] = -3.0 * s0;
  N[3][1] = 3.0 * (s0 - s1);
  N[3][2] = 3.0 * (s1 - s2);
  N[3][3] = 3.0 * s2;
}

// Largest displacement between a Bezier segment of degree m and its copy
// whose end point moves from end to term_pnt and whose neighbour point moves
// from nb to mod_cp (nc coordinates): the larger of the end shift and the
// maximum of the blended displacement over the segment.
double EndDisplacement(const double* term_pnt, const double* end, const double* mod_cp,
                       const double* nb, int nc, int m);

}  // namespace yspl

namespace yspl {

// ---------------------------------------------------------------------------
// The written-out bicubic road of the patch packets
// ---------------------------------------------------------------------------

// Two doubles under one instruction: x and y of a point side by side (z
// goes alone). Lane arithmetic is the scalar arithmetic, so results are
// bit for bit those of the three scalar loops, at -O2 as at -O3.
using Lane2 = double __attribute__((vector_size(16)));

inline Lane2 LoadLane2(const double* p) {
  Lane2 r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

inline void StoreLane2(double* p, Lane2 v) { std::memcpy(p, &v, sizeof v); }

// Holds v in a register at this point: the compiler may not move the work
// that makes v below it, nor the work that uses v above it. The bicubic
// rows are taken in this order so that few values are live at a time and
// none goes through the stack.
[[gnu::always_inline]] inline void KeepLane2(Lane2& v) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(v));
#else
  (void)v;
#endif
}

// Row k of a bicubic corner form in y (r) and, with kFirst, its slope in y
// (rv), for the two coordinates at e.
template <bool kFirst>
struct BicubicRow {
  Lane2 r, rv;
};

template <bool kFirst>
[[gnu::always_inline]] inline BicubicRow<kFirst> BicubicRowOf(Lane2 e0, Lane2 e1, Lane2 e2,
                                                              Lane2 e3, Lane2 y, Lane2 y2,
                                                              Lane2 ty, Lane2 hy) {
  BicubicRow<kFirst> w{};
  w.r = (e0 + e1 * y) + (e2 + e3 * y) * y2;
  KeepLane2(w.r);
  if constexpr (kFirst) {
    w.rv = e1 + (e2 * ty + e3 * hy);
    KeepLane2(w.rv);
  }
  return w;
}

template <bool kFirst>
[[gnu::always_inline]] inline BicubicRow<kFirst> BicubicRowAt(const double* e, Lane2 y, Lane2 y2,
                                                              Lane2 ty, Lane2 hy) {
  return BicubicRowOf<kFirst>(LoadLane2(e), LoadLane2(e + 3), LoadLane2(e + 6), LoadLane2(e + 9),
                              y, y2, ty, hy);
}

// The first two coordinates of BicubicRows: the point in s and, with
// kFirst, the derivatives in su and sv.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicLanes(const double* a, Lane2 x, Lane2 y, Lane2* s,
                                                Lane2* su, Lane2* sv) {
  const Lane2 y2 = y * y, x2 = x * x;
  const Lane2 ty = 2.0 * y, hy = 3.0 * y2;
  const BicubicRow<kFirst> r0 = BicubicRowAt<kFirst>(a, y, y2, ty, hy);
  const BicubicRow<kFirst> r1 = BicubicRowAt<kFirst>(a + 12, y, y2, ty, hy);
  const Lane2 lo = r0.r + r1.r * x;
  Lane2 lov = {0.0, 0.0};
  if constexpr (kFirst) lov = r0.rv + r1.rv * x;
  const BicubicRow<kFirst> r2 = BicubicRowAt<kFirst>(a + 24, y, y2, ty, hy);
  const BicubicRow<kFirst> r3 = BicubicRowAt<kFirst>(a + 36, y, y2, ty, hy);
  *s = lo + (r2.r + r3.r * x) * x2;
  if constexpr (kFirst) {
    const Lane2 tx = 2.0 * x, hx = 3.0 * x2;
    *su = r1.r + (r2.r * tx + r3.r * hx);
    *sv = lov + (r2.rv + r3.rv * x) * x2;
  }
}

// The third coordinate of BicubicRows: rows 0 and 2 side by side, rows 1
// and 3 side by side, each lane the scalar road's arithmetic.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicThird(const double* a, Lane2 x, Lane2 y, double* val) {
  const Lane2 y2 = y * y, x2 = x * x;
  const Lane2 ty = 2.0 * y, hy = 3.0 * y2;
  // Coefficients l of rows k and k + 2 (z at 12 k + 3 l + 2).
  auto pair = [a](int k, int l) {
    const Lane2 p = {a[12 * k + 3 * l + 2], a[12 * (k + 2) + 3 * l + 2]};
    return p;
  };
  const BicubicRow<kFirst> r02 =
      BicubicRowOf<kFirst>(pair(0, 0), pair(0, 1), pair(0, 2), pair(0, 3), y, y2, ty, hy);
  const BicubicRow<kFirst> r13 =
      BicubicRowOf<kFirst>(pair(1, 0), pair(1, 1), pair(1, 2), pair(1, 3), y, y2, ty, hy);
  // (R0 + R1 x, R2 + R3 x), then the first plus the second times x^2.
  const Lane2 t = r02.r + r13.r * x;
  val[2] = t[0] + t[1] * x2[0];
  if constexpr (kFirst) {
    const double tx = 2.0 * x[0], hx = 3.0 * x2[0];
    val[5] = r13.r[0] + (r02.r[1] * tx + r13.r[1] * hx);
    const Lane2 tv = r02.rv + r13.rv * x;
    val[8] = tv[0] + tv[1] * x2[0];
  }
}

// The point and, with kFirst, the first derivatives (rows of 3 doubles) of
// a bicubic corner form a (coefficient (k, l) of x^k y^l at 3 (4k + l)) at
// local arguments x, y: in y for each power of x, then in x, each cubic
// as (c0 + c1 t) + (c2 + c3 t) t^2, whose chains of dependent operations
// are shorter than nested Horner's. x and y side by side, then z with two
// rows side by side, so that all the work but the last few steps of z is
// lane work on few live values.
template <bool kFirst>
[[gnu::always_inline]] inline void BicubicRows(const double* a, double x, double y, double* val) {
  const Lane2 xx = {x, x}, yy = {y, y};
  Lane2 s, su = {0.0, 0.0}, sv = {0.0, 0.0};
  BicubicLanes<kFirst>(a, xx, yy, &s, &su, &sv);
  StoreLane2(val, s);
  if constexpr (kFirst) {
    StoreLane2(val + 3, su);
    StoreLane2(val + 6, sv);
  }
  BicubicThird<kFirst>(a, xx, yy, val);
}

[[gnu::always_inline]] inline void BicubicFirst(const double* a, double x, double y, double* val) {
  BicubicRows<true>(a, x, y, val);
}

// Which of the four corner forms of a patch evaluates (u, v), and the
// local arguments measured from that corner. Chosen without branches: the
// half a point lies in is as likely one as the other.
struct PatchCorner {
  int form;  // 0 about (0, 0), 1 about (1, 0), 2 about (0, 1), 3 about (1, 1)
  bool bu, bv;  // the upper half in u, in v: the first derivative there turns sign
  double su, sv;  // -1 on the upper half, else 1
  double x, y;
};

[[gnu::always_inline]] inline PatchCorner NearestCorner(double u, double v) {
  static constexpr double kSign[2] = {1.0, -1.0};
  PatchCorner c;
  c.bu = u >= 0.5;
  c.bv = v >= 0.5;
  c.su = kSign[c.bu ? 1 : 0];
  c.sv = kSign[c.bv ? 1 : 0];
  // From 0.5 up 1 - u is not above u (and exact up to 2), below 0.5 it is
  // above u: the smaller of the two is u's distance from the corner of its
  // half, picked without a branch (u itself when u is no number).
  const double ru = 1.0 - u, rv = 1.0 - v;
  c.x = ru < u ? ru : u;
  c.y = rv < v ? rv : v;
  c.form = (c.bu ? 1 : 0) + (c.bv ? 2 : 0);
  return c;
}

}  // namespace yspl
