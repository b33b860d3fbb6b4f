// Curves on curves and surfaces: division and point approximation of curve
// ranges, iso-parameter curves and uv forms of curves on surfaces.
#pragma once

#include "kernel/base/ykernel.h"

// The space curve of srf with one parameter held at prm: dir_flag 1 holds
// v = prm (the curve runs along u), 0 holds u = prm (the curve runs along
// v). *ocrv_p is null first and the new curve on success (WmFreeCvC).
// 0; -2 the curve collapses to a point; -10 no memory; -50 an unsupported
// kind; other negatives on failure.
int yspr00(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** ocrv_p);

// The uv curve of a 3D curve lying on the surface, starting at (su, sv)
// when suv_flag is 1 and continued across the periods that st_prd marks
// periodic (0); uv_form 1 a curve, 2 a point array. The caller frees the
// uv curve. 0; negative on failure.
int ysuv00D0(const YCrv* crv, YSrf* srf, int suv_flag, double su, double sv, int uv_form,
             double apx_tol, const double* tol, const int* st_prd, YPoleInf* pole_inf_p,
             int* pr_status_p, YCrv** uvcrv_p);
// 1 when xyz lies within tol[0] of a pole point of the pole information
// (those of u when v has none, else those of v); 0 otherwise.
int ysuvPolPt(const YPoleInf* pi, const double* xyz, const double* tol);
// Whole-period shifts of the n uv pieces of one loop (piece k: start and
// end sp, ep, 2 doubles each; box u min, v min, u max, v max; pole[k] 1
// when it starts on a pole) in each direction that st_prd marks periodic
// (0, with its period above 0): within each run of pieces that starts at a
// pole (the whole loop from piece 0 when none does) a piece that starts a
// whole number of periods from where the one before it ends is moved onto
// it, and the run is then moved, as one, by the whole periods that leave
// the least of its box outside range (u min, v min, u max, v max; null:
// not moved). shift: 2 doubles a piece. 0; -1 n below 0.
int ysuvLpPrd(int n, const double* sp, const double* ep, const double* box, const int* pole,
              const int* st_prd, const double* period, const double* range, double* shift);

// ---------------------------------------------------------------------------
// Division points of a curve range
// ---------------------------------------------------------------------------

// Points of crv from ts to te whose chords keep within tol[0] of the curve,
// at most maxdiv of them (a free curve of degree m is cut into m / 2 arcs
// of equal parameter length, each with room for (maxdiv - arcs - 1) / arcs
// inner points). cp, when not null, holds the m + 1 control points of the
// one Bezier span ts..te. prm and pnt (3 doubles a point) receive *ndiv_p
// entries from ts to te. 0; -9 tol[0] below 1e-16 or an evaluation failed.
int yacpD0(int dim, YCrv* crv, double ts, double te, const double* cp, const double* tol,
           int maxdiv, int* ndiv_p, double* prm, double* pnt);
// Curve pieces over parameter ranges and the box of a uv curve.
// A copy of crv bounded to [t2s, t2e] (a uv curve) or [t3s, t3e] (any other
// dimension); on a closed curve a span of a whole turn gives the whole curve
// and a span across the seam starts a turn early. 0; -30.
int ywgcvJ0(YCrv* crv, double t3s, double t3e, double t2s, double t2e, const double* tol,
            YCrv** ocrv_p);
// The section [ts, te] of crv; on an open curve a section past an end runs
// on into a copy of the curve moved by its chord. 0; -30.
int ywmcvJ1(YCrv* crv, double ts, double te, const double* tol, YCrv** ocrv_p);
// uv box (min u, min v, max u, max v) of a uv curve; an unbounded line is
// first cut in place to the limiting box maxbox. 0; -1 maxbox without
// width; -30.
int ywboxcvJ1(YCrv* crv, const double* maxbox, const double* tol, double* mbox);

// uv point arrays of trimming boundaries for the in/out test. The boundary
// curve is given in Bezier-segmented form (degree m, nsgm segments, breaks
// brk_p, ncp control points of 3 doubles); segments count from 1.
// Picks the segments whose control-point boxes, widened by tol[0] (space,
// E1) or uvtol (uv, E3; on other kinds than a plane the first and the last
// segment always), meet box. 0; -9.
int yspr11E1(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, const double* tol, int* num_xsgm_p, int* xsgm_p);
int yspr11E3(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, double uvtol, int* num_xsgm_p, int* xsgm_p);
// uv polylines of the picked segments of a space curve (E2) or a uv curve
// (E4): a new work area of *uv_num_p points (u, v) owned by the caller
// (WmFreeWk), grouped by runs of consecutive segments in uv_grp_p (offset
// in doubles, count). wk_uv_p and wk_uv_num_p are the caller's scratch of
// num_xsgm entries, empty again on return. 0; -9; -10.
int yspr11E2(YSrf* srf_p, int* st_prd, double* period, int num_sing, double* sing_pnt, int poleu,
             int polev, YCrv* crv_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             int num_xsgm, int* xsgm_p, double apx_tol, const double* tol, int* uv_num_p,
             double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, double** wk_uv_p,
             int* wk_uv_num_p);
int yspr11E4(YSrf* srf_p, int* st_prd, double* period, int num_sing, double* sing_pnt, int poleu,
             int polev, YCrv* crv_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             int num_xsgm, int* xsgm_p, double apx_tol, const double* tol, int* uv_num_p,
             double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, double** wk_uv_p,
             int* wk_uv_num_p);
// One iso curve cut to the parameter area of srf: the 3D curve and, with
// pc_flag 1, its uv line, both reversed with rev_flag 1; *short_p 1 when
// the curve is shorter than tol. 0; 1 nothing to return; -1, -2, -3 bad
// dir_prm, pc_flag, rev_flag; -30; -31; -50.
int yspr12(YSrf* srf, int pc_flag, int dir_prm, double prm, int rev_flag, const double* tol,
           YCrv** ocrv3_p, YCrv** ocrv2_p, int* short_p);
// The pieces of the iso curve of srf (dir_prm 0: u = prm held, 1: v) that
// lie inside the trimmed surface: a new YHCS list of YCS nodes with the 3D
// pieces and, with pc_flag 1, their uv curves; the caller frees it whole.
// 0; 1 nothing to return (prm outside, a degenerate curve or nothing
// inside); -1 dir_prm; -2 pc_flag; -10; -30; -31 tol; -50.
int yspr01(YSrf* srf, int pc_flag, int dir_prm, double prm, const double* tol, YHead** ohead_p);
