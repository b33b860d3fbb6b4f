// Parts of the free-form surface makers and editors that only
// kernel/construct uses: the makers' workers and data checks, the break
// insertion and alignment steps, the knot removal of a control net and the
// parameter-area workers.
#pragma once

#include "kernel/construct/ysurface.h"

// ---------------------------------------------------------------------------
// Makers from control data
// ---------------------------------------------------------------------------

// Free surface of degrees degu, degv over the breaks brku, brkv with one
// multiplicity per break (mltu, mltv) and ncpu x ncpv control points;
// periodu/v 0 open, 1 periodic; poleu/v 0 none, 1 start, 2 end, 3 both; the
// parameter area and the default boundary loop span the break numbers
// su_brk_no..eu_brk_no, sv_brk_no..ev_brk_no. ygfs01 takes points of 3
// doubles, ygfs02 the same with the weights apart, ygfs03 homogeneous
// points of 4 doubles. 0; -2 degree; -3 segment count; -4 breaks not
// increasing; -5 multiplicities; -6 a count below 2; -7 a count that does
// not match the multiplicities; -8 a weight below 1e-10; -9 another step
// failed; -10 no memory; -11 period flag; -12 a periodic direction whose
// ends do not match; -13 pole flag; -31 tolerance.
int ygfs01(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, int periodu, int periodv, int poleu, int polev, int su_brk_no,
           int eu_brk_no, int sv_brk_no, int ev_brk_no, const double* tol, YSrf** srf_pp);
int ygfs02(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodu, int periodv, int poleu,
           int polev, int su_brk_no, int eu_brk_no, int sv_brk_no, int ev_brk_no,
           const double* tol, YSrf** srf_pp);
int ygfs03(int degu, int degv, int nsgmu, int nsgmv, const double* brku, const double* brkv,
           const std::int32_t* mltu, const std::int32_t* mltv, int ncpu, int ncpv,
           const double* cp_ary, int periodu, int periodv, int poleu, int polev, int su_brk_no,
           int eu_brk_no, int sv_brk_no, int ev_brk_no, const double* tol, YSrf** srf_pp);
// Fills the expression of a free base surface allocated with the same
// counts (weight_ary non-null: points of 3 doubles stored with the weight
// appended; otherwise hdim doubles as the block was made). 0; -9.
int ygfsD2(YBsrf* bsrf_p, int degu, int degv, int nsgmu, int nsgmv, const double* brku,
           const double* brkv, const std::int32_t* mltu, const std::int32_t* mltv, int ncpu,
           int ncpv, const double* cp_ary, const double* weight_ary, int pole_onoff,
           int poleu_code, int polev_code);
// Default boundary loop of the surface over the break range. 0; -9; -10.
int ygfsD3(YSrf* srf_p, int poleu_code, int polev_code, int su_brk_no, int eu_brk_no,
           int sv_brk_no, int ev_brk_no, const double* tol);

// ---------------------------------------------------------------------------
// Checks of free-form surface data
// ---------------------------------------------------------------------------

// trans_dir 1: period flag (0, 1) to form (YOPEN, YPERIODIC); otherwise the
// form to the flag (YCLOSE gives 0). 0; -1 a value outside the table.
int zwprdfgD0(int trans_dir, int* period_flag_p, int* form_p);
// trans_dir 1: pole flags (0..3) to YePole codes; otherwise backwards.
// 1 some pole set, 0 none; -1 a value outside the table.
int zwpolfgD0(int trans_dir, int* poleu_flag_p, int* polev_flag_p, int* poleu_code_p,
              int* polev_code_p);
// 0 when each of the nbp breaks exceeds its predecessor by more than 1e-8;
// -1 nbp below 2; -2 otherwise.
int zwbrkckD0(int nbp, const double* brk);
// Periodicity and closure of the u (D0) or v (D1) direction of a net of
// hdim-double points (weights apart when rat is YRAT and hdim 3). An open
// direction whose end points match sets *form_p to YCLOSE. 0; -1 a
// periodic direction whose ends do not match; -9 hdim.
int ygfsD0(int hdim, int rat, int deg, int nsgm, const std::int32_t* mlt, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodu, const double* tol,
           int* form_p);
int ygfsD1(int hdim, int rat, int deg, int nsgm, const std::int32_t* mlt, int ncpu, int ncpv,
           const double* cp_ary, const double* weight_ary, int periodv, const double* tol,
           int* form_p);

// ---------------------------------------------------------------------------
// Break insertion
// ---------------------------------------------------------------------------

// A new surface equal to srf_p with a break at divprm of direction divdir
// (0 u, 1 v). *incre 1 when a break was inserted or raised (at segment or
// break *incpos), 0 for a plain copy. 0; -1 divdir; -2 not a free surface;
// -3 tol[0]; -4 divprm outside a direction that is not periodic; -9 pole
// inquiry, box or reversal; -10 memory; -50 period inquiry, degree or
// evaluation; other negatives of the knot-insertion road. *srfo_p null on
// failure.
int ymfs00(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
           int* incre, int* incpos);
// ymfs00 without the box of a result with an inserted break.
int ymfsMb(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
           int* incre, int* incpos);
// The knot-insertion road: a break of full multiplicity at divprm.
// 0; -2; -3; -9 divdir, weight, graft; -10; -30 evaluation, count or
// insertion; -50 box.
int ymfsN0(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfout_p,
           int* incre, int* incpos);
int ymfsNb(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfout_p,
           int* incre, int* incpos);
// Splits one Bezier polygon of m + 1 points at t: 0 for t in 0..1, 1 below,
// 2 above; -1 m not above 0; -10 no memory.
int zdfcI0(const double* cp_in, int m, double t, double* cp_out1, double* cp_out2);
// A copy of fsrf_p carrying the loops and parameter area of asrf_p.
// 0; -1 a null surface; -9 a point loop without a point segment; -10
// memory; -30 the copy (ymfs00M0 also: release of the copy's loops).
int ymfs00M0(const YSrf* fsrf_p, const YSrf* asrf_p, YSrf** srfo_p);
int ymfsNc(const YSrf* fsrf_p, const YSrf* asrf_p, YSrf** srfo_p);

// ---------------------------------------------------------------------------
// Knot removal in one direction of a control net
// ---------------------------------------------------------------------------

// Knot removal with shift in direction uvc_flg (0 u, 1 v): the clamped ends
// become ends of multiplicity mlt_term. *cp_p is replaced, *knot_new_p
// receives the new knot vector. 0; -1 not a free surface; -2 srf_p null;
// -3 told or tol; -10 memory; -30 the removal failed.
int ymfsM04(const YSrf* srf_p, int uvc_flg, int mlt_term, int nup, int nvp, int unimltu_new,
            int unimltv_new, int form, const double* knot_p, const std::int32_t* mlt_p,
            int chk_flg, double told, const double* tol, double** cp_p, double** knot_new_p);
// Removes break rem_brk of direction uv_flg ntime times (fewer when refused).
// rat_flg goes to the curve routine as it is: 1 rational, 0 not (not YRAT).
// *cp_p is replaced; the new count, segment count, uniform multiplicity,
// multiplicities and knots are handed out. 0; -1 told, tol or ntime; -9 a
// weight below 1e-10; -10 memory; -30 removal, multiplicities or knots.
int ymfsM17(int hdim, int uv_flg, int m, int nup, int nvp, int nsgm, int homo, int rat_flg,
            int unimltu, int unimltv, double** cp_p, const double* brk_p, const double* knot_p,
            const std::int32_t* mlt_p, int chk_flg, double told, const double* tol,
            int rem_brk, int ntime, int* ncp_new_p, int* nsgm_new_p, int* unimlt_new_p,
            std::int32_t** mlt_new_p, double** knot_new_p);

// ---------------------------------------------------------------------------
// Reversal
// ---------------------------------------------------------------------------

// Flips srf_side and runs every curve loop the other way, in place.
// 0; -1 null surface; -2 loops missing or a curve reversal failed; -9 the
// base surface is refused.
int yrsf05(YSrf* srf_p);

// ---------------------------------------------------------------------------
// Sub-surface over a parameter rectangle
// ---------------------------------------------------------------------------

// The rectangle ordered per direction, cut to one period in a periodic
// direction and clamped into a bounded one. 0; 1 clamped; -1 outside the
// range; -50, -9.
int ydsf10M0(const YSrf* srf_p, const double* minuv, const double* maxuv, const int* st_prd,
             const double* period, double* minpuv, double* maxpuv);
// A tabulated cylinder or surface of revolution rebuilt from the segments
// of its free generating curve covering the rectangle. 0; -9; -10.
int ydsf10M3(const YSrf* srf_p, const double* minpuv, const double* maxpuv, const int* st_prd,
             const double* period, const double* tol, YSrf** out_srf_p);
// The boundary curves (out_crv_p[4], *crvnum_p of them, in loop order) and
// pole points (out_point_p[2], work areas of 3 doubles) of the rectangle
// on srf_p, with the collapse flags. 0; 2 a side collapsed; 3 a curve not
// longer than tol[0]; -9; -10; -50. Nothing is handed out on failure.
int ydsf10M1(YSrf* srf_p, const double* minpuv, const double* maxpuv, const int* st_prd,
             const double* period, const double* tol, int* upole_p, int* vpole_p,
             int* crvnum_p, int* pntnum_p, YCrv** out_crv_p, double** out_point_p);
// Replaces the loops of srf_p by those of the curves and points (the
// surface takes the curves). 0; -9 counts that form no layout; -10.
int ydsf10M4(int upole, int vpole, int crvnum, int pntnum, YCrv** out_crv_p,
             double** out_point_p, const double* tol, YSrf* srf_p);
// Breaks sbrk < ebrk of the list brk[0..nsgm] enclosing sprm..eprm; the n
// form ignores breaks within 1e-8 inside the range ends. 0; -9.
int ydsf10M5(const double* brk_p, int nsgm, double sprm, double eprm, int* sbrk_p, int* ebrk_p);
int ydsf10M5n(const double* brk_p, int nsgm, double sprm, double eprm, int* sbrk_p,
              int* ebrk_p);
// The free surface over the patches covering the rectangle (all patches of
// a direction when the other one has poles): M2 for non-rational
// Bezier-segmented surfaces, M6 for the others. upole, vpole are YePole
// values. 0; -9; -10.
int ydsf10M2(const YSrf* srf_p, const double* minpuv, const double* maxpuv, int upole, int vpole,
             const int* st_prd, const double* period, const double* tol, YSrf** out_srf_p);
int ydsf10M6(const YSrf* srf_p, const double* minpuv, const double* maxpuv, int upole, int vpole,
             const int* st_prd, const double* period, const double* tol, YSrf** out_srf_p);
// A reversed copy of the surface (side flag flipped, loops run the other
// way) in the page of srf_p. 0; -10 no copy; -50 a range the reversal
// refuses.
int yrsfM0(const YSrf* srf_p, YSrf** out_srf_p);
// Reverses the range of the curve in place. 0; -50 a flag outside the table.
int yrsfM1(YCrv* crv_p);

// ---------------------------------------------------------------------------
// Bezier-segmented copies
// ---------------------------------------------------------------------------

// A new copy of the free surface with every interior break raised to the
// degree in both directions (same shape, breaks and parametrisation); the
// loops come along, their free curves in the same form (yzsb00). A surface
// without loops gives a copy without loops. *srfo_pp is null first.
// 0 converted; 1 already Bezier-segmented (a plain copy); -1 not a free
// surface; -9 the insertion or a loop curve failed; -10 no memory.
int yzsb01(const YSrf* srfi_p, YSrf** srfo_pp);

// ---------------------------------------------------------------------------
// Parameter area of a trimmed surface
// ---------------------------------------------------------------------------

// The non-plane road of ygpa00; the area is linked already. 0; -9; -10;
// -30 (the area is unlinked on failure).
int ygpaD2(YSrf* srf);
// The plane road: the union of the boxes of loop 1 (first_only 1) or of all
// loops, in the plane's frame. 0; -9; -10 (the area is unlinked on failure).
int ygpaM0(YSrf* srf, int first_only, const double* tol);
// uv box (umin, vmin, umax, vmax) of one loop of a plane with frame pnt,
// base_x, base_y: the 3D curves mapped into the frame, or the boxes of the
// uv curves when uv_effect is YEFFECT. 0; 1 a point segment was skipped
// without uv curves; -30.
int ygpaM01(int uv_effect, int uv_form, const double* pnt, const double* base_x,
            const double* base_y, const YCbnd* cbnd, const double* tol, double* maxcbbox);
// uv box of one 3D curve in the frame: line segment ends, the true extent
// of circles and ellipses, the Bezier control points of a free curve. 0;
// -30.
int ykuvM0(const YCrv* crv, const double* pnt, const double* base_x, const double* base_y,
           double told, double* segbox);

// ---------------------------------------------------------------------------
// Parameter area from the loops (used by the break alignment)
// ---------------------------------------------------------------------------

// Gives srf the uv box of its loops (first_only 1: the first loop only) as
// its parameter area (pareaf YNCONS), boxing the uv form of every segment;
// loops through a pole of a periodic surface are aligned across the period;
// rational or non-Bezier free surfaces are worked on through a Bezier copy.
// 0; 1 an area was there already; -1 an infinite plane; -9 null surface,
// base surface refused or a step failed; -10 no memory. A refused surface
// is left as it was; after a later failure it has no parameter area.
int ygpa01(YSrf* srf, int first_only);
// The non-plane road of ygpa01: the union of the loop boxes clamped to the
// base range and linked as the area. 0; -9; -10 (area unlinked on failure).
int ygpaM1(YSrf* srf, int first_only, const double* tol);
// uv box of loop cbnd_no (from 1) of a surface periodic in neither
// direction, limited to a tabulated cylinder's generating-curve range or a
// free surface's breaks. 0; 1 the loop starts with a point segment (box
// empty); -30.
int ygpaM11(YSrf* srf, int cbnd_no, const double* tol, double* maxcbbox);
// The same on a surface periodic in at least one direction (st_prd 0),
// with the pole alignment, the cut at a cone's apex and the span cut to one
// period. 0; 1 as above; -9 the loop reaches the pole but no segment ends
// at the pole point; -10 no memory; -30 a callee failed.
int ygpaM12(YSrf* srf, int cbnd_no, const int* st_prd, const double* period, const double* tol,
            double* maxcbbox);
