// Evaluation and inquiry of the kernel's curves and surfaces: points and
// derivatives of base curves and base surfaces, unit normals (also at
// poles and degenerate points), base ranges and periods of base curves,
// the parameter ranges of bounded curves, parametric tolerances, the
// parameter space of surfaces and the length of curves.
//
// Conventions:
// - A curve evaluated to order n gives n + 1 vectors of three doubles (the
//   point, then the derivatives in the curve's own parameter); for a curve
//   of dimension 2 the third coordinate of every vector is 0.
// - A surface evaluated to order n gives (n + 1)(n + 2) / 2 vectors: S; Su,
//   Sv; Suu, Suv, Svv; ... each row running from the pure u derivative to
//   the pure v derivative.
// - Side flags (rlflag, uflag, vflag): at a break point of a free curve or
//   surface 1 takes the segment that begins there, -1 (any value below 1)
//   the one that ends there.
// - A tolerance pair tol holds a distance tol[0] and an angle tol[1].
// - Range flags are those of YeRangeFlag: YALL and YRALL the whole base
//   curve forward and reversed, YBND ts..te, YUBND open below up to te,
//   YRUBND down from ts open below, YLBND from ts open above, YRLBND down to
//   te from above.
#pragma once

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Base curves: support, base range, period, parameter mapping, out ranges
// ---------------------------------------------------------------------------

// 0 when the kernel supports the base curve; -1 null base or expression;
// -50 an unsupported free-curve expression or ctyp.
int yibc00(const YBcrv* bcrv_p);
// Base range: 0 with (0, 2 pi) or (brk[0], brk[nsgm]); 1 for a line (0, 0).
int yibc01(const YBcrv* bcrv_p, double* tbs_p, double* tbe_p);
// 1 for a line or a free curve that is not periodic; 0 otherwise.
int yibc02(const YBcrv* bcrv_p);
// 0 periodic with the period; 1 not periodic (period 0).
int yibc03(const YBcrv* bcrv_p, double* period_p);
// prm mapped onto the closed base range of a periodic curve (unchanged
// otherwise); 1 when a non-periodic free curve's prm lies outside its
// break range by more than 1e-10.
int yibc05(const YBcrv* bcrv_p, double prm, double* prmo_p);
// 1 when a non-periodic free curve's prm lies outside its break range by
// more than 1e-10; 0 otherwise.
int yibc06(const YBcrv* bcrv_p, double prm);
// prm mapped onto the half-open base range of a periodic curve: 0
// unchanged, 1 moved.
int yibc07(const YBcrv* bcrv_p, double prm, double* prmo_p);
// Out range of range_flag, ts, te on the base (direct 0 forward, 1
// reversed, used for YBND on a periodic curve): 0; 1 degenerate; 2 a
// parameter outside a non-periodic free curve (nothing written).
int yibc11Y0(const YBcrv* bcrv_p, int range_flag, double ts, double te,
             int direct, YaPrmRange* out_p);
// Out range with the direction taken from tm, a parameter between the ends.
int yibc12(const YBcrv* bcrv_p, int range_flag, double ts, double te,
           double tm, YaPrmRange* out_p);
// 1 when prm lies outside the range (start, end) that wraps past the seam
// of a periodic base; 0 otherwise; -9 a mapping failed.
int ywrngchkA0(const YBcrv* bcrv_p, const double* range, double tol,
               double prm);
// Length of one turn: 1 with plen for a circle, an ellipse or a closed or
// periodic free curve; 0 with plen 0 otherwise.
int ywrngcvJ6(const YBcrv* bcrv_p, double* plen);
// 0 for a non-rational Bezier-segmented expression; -50 otherwise.
int ykfcH0(const YCrvExp* crv_exp_p);

// ---------------------------------------------------------------------------
// Curve evaluation
// ---------------------------------------------------------------------------

// Point and n derivatives of a base curve at t (left side at breaks).
int yvcv00(const YBcrv* bcrv_p, double t, int n, double* val);
// The same with the side flag rlflag (-1 or +1).
int yvcvB0(const YBcrv* bcrv_p, double t, int n, int rlflag, double* val);
// A free-curve expression at t, n 0..2, with the caller's work area of at
// least m + 1 points of four doubles; no periodic mapping except on the
// non-rational Bezier road.
int yvfcDx(const YCrvExp* crv_exp_p, double t, int n, int rlflag, double* val,
           double* work);
// A free-curve expression inside the span the caller names: segment segno
// (Bezier-segmented) or knot index knotno (otherwise).
int yvfcDy(const YCrvExp* crv_exp_p, double t, int segno, int knotno, int n,
           double* val, double* work);
// The m + 1 control points (three doubles each) of the span that ends at
// knot index knotno.
int yksgDx(const YCrvExp* crv_exp_p, int segno, int knotno, int* num_cp_p,
           double* cpary);
// Point of the start (end 0) or end (end 1) of a bounded curve: 0 a bound
// end; 1 the open end of a periodic curve or a whole circle or ellipse; 2
// an infinite line's open end (point not written).
int yvtp00(const YCrv* crv_p, int end, double* pnt);
// Start and end parameters in the curve's own direction; *status tells the
// kind of the ends (lines: 0 bound, 1 end open, 2 start open, 3 both, each
// negative when reversed).
int yvtp01(const YCrv* crv_p, double* par, int* status);

// ---------------------------------------------------------------------------
// Parameter ranges of bounded curves
// ---------------------------------------------------------------------------

// 0 supported; -1 a missing part; -50 unsupported.
int yicv00(const YCrv* crv_p);
// 0 forward, 1 reversed; -1 no direction.
int yicv01(const YCrv* crv_p);
// Period: 0 periodic over the whole range, 1 a bounded part of a periodic
// curve, 2 not periodic (period 0).
int yicv02(const YCrv* crv_p, double* period_p);
// Lower and upper bound; the status is the bound state: 0 both, 1 only the
// lower, 2 only the upper, 3 neither.
int yicv03(const YCrv* crv_p, double* si, double* ei);
// prm mapped onto the range: 0, or 1 outside (output 0 for a curve that is
// not periodic).
int yicv04(const YCrv* crv_p, double prm, double* prmo_p);
// Start (yicv05) and end (yicv06) parameter in the curve's direction: 0; 1
// open below; 2 open above (output not written).
int yicv05(const YCrv* crv_p, double* sp_p);
int yicv06(const YCrv* crv_p, double* ep_p);
// Both ends: 0 both written, 1 only the start, 2 only the end, 3 neither.
int yicv07(const YCrv* crv_p, double* ts_p, double* te_p);
// Sets ltyp from ctyp and range_flag: 0, or 1 for an arc longer than a turn.
int yicv09(YCrv* crv_p);
// Whether the curve closes on itself within tol: yicv00, then yicv15.
int yicv14(const YCrv* crv_p, const double* tol);
// Reverses the range in place: 0; -60 a missing range or a bad flag.
int yrcv05(YCrv* crv_p);
// Gives the curve the bounded range ts..te: 0; 1 a bound was moved; -60.
int ywrngcvSetBnd(YCrv* crv_p, double ts, double te);
// A periodic curve's parameter shifted by whole periods into its range: 0
// inside, 1 still outside, 2 not periodic; -9 an inquiry failed; -1 a
// period that is not above 0.
int ywrngcvJ5(const YCrv* crv_p, double inprm, double* outprm);
// 100 w + 10 a + b for a pair of parameters (a, b from ywrngcvJ2; w 1 when
// they lie more than one turn apart on a periodic curve).
int ywrngcvJ1(const YCrv* crv_p, double s_prm, double e_prm);

// ---------------------------------------------------------------------------
// Curve length
// ---------------------------------------------------------------------------

// Length over the range, measured in dim (2: x and y): 0; 1 unbounded; -1
// also when the length is not finite.
int yicv10(int dim, const YCrv* crv_p, double* length);
// 0 a closed loop over its whole range; 1 not closed.
int yicv08(const YCrv* crv_p);

// ---------------------------------------------------------------------------
// Parametric tolerances of curves
// ---------------------------------------------------------------------------

// The parameter step that moves the point at t by about tol[0].
int ybcv00(const YBcrv* bcrv_p, double t, const double* tol, double* prmtol_p);
// The smallest such step over the base curve.
int ybcv01(const YCrv* crv_p, const double* tol, double* prmtol_p);
// t pulled onto the base's break range: 0 moved within the parametric
// tolerance, 1 unchanged, 2 moved farther.
int ybcv02(const YBcrv* bcrv_p, double t, const double* tol, double* tout);
// t pulled onto the curve's range; statuses as ybcv02.
int ybcv03(const YCrv* crv_p, double t, const double* tol, double* tout);

// ---------------------------------------------------------------------------
// Surface evaluation
// ---------------------------------------------------------------------------

// Point and derivatives up to order nder of a base surface at uv.
int yvsf13(const YBsrf* bsrf_p, const double* uv, int nder, int uflag,
           int vflag, double* val);
// The same and the unit normal (nder at least 1): 0; 3 the normal at a
// pole; -30 the degenerate normal failed.
int yvsfN0(const YBsrf* bsrf_p, const double* uv, int nder, int uflag,
           int vflag, double* val, double* nrm);
// yvsfN0 with both side flags -1.
int yvsf00(const YBsrf* bsrf_p, const double* uv, int nder, double* val,
           double* nrm);

// ---------------------------------------------------------------------------
// Base surface inquiry, parameter checks and tolerances
// ---------------------------------------------------------------------------

int yibs00(const YBsrf* bsrf_p);
// Natural ranges; *st 0 bounded (range written), 1 unbounded.
int yibs01(const YBsrf* bsrf_p, double* hu, double* hv, int* st_u_p,
           int* st_v_p);
// The natural ranges as a box {u0, v0, u1, v1}, open (-1e300 .. 1e300)
// in a direction without bounds; false when yibs01 fails.
bool yibsBox(const YBsrf* bsrf_p, double* range);
// Periods (-1.0 where not periodic); st_prd 1 where not periodic.
int yibs02(const YBsrf* bsrf_p, double* period, int* st_prd);
// 0 with the pole information; 1 none (null).
int yibs03(const YBsrf* bsrf_p, YPoleInf** pole_inf_pp);
// Effective ranges with open ends (-1e50, 1e50) and pole ends; *st 0 both
// ends closed, 1 no upper, 2 no lower, 3 neither.
int yibs05(const YBsrf* bsrf_p, double* tu, double* tv, int* st_u_p,
           int* st_v_p);
// valid[i] 1 when prm[i] lies outside the range; prmo with the periodic
// directions brought into one period.
int yibs06(const YBsrf* bsrf_p, const double* prm, int* valid, double* prmo);
int yisf01(const YSrf* srf_p, const double* prm, int* valid, double* prmo);
// 1 when (u, v) lies on a pole; 0 otherwise.
int ykppG1(const YPoleInf* pole_inf_p, double u, double v);
// Parametric tolerances at uv and over a trimmed surface.
int ybsf00(const YBsrf* bsrf_p, const double* uv, const double* tol,
           double* utol, double* vtol);
int ybsf01(const YSrf* srf_p, const double* tol, double* utol_p,
           double* vtol_p);

// ---------------------------------------------------------------------------
// Surface normals at degenerate points
// ---------------------------------------------------------------------------

// The normal where Su x Sv degenerates; *nrm_inf_p 1 the stored pole
// normal, 2 computed at a pole, 3 the limit direction.
int yvnv00(const YBsrf* bsrf_p, const double* uv, int uflag, int vflag,
           const double* val, double* nrm, int* nrm_inf_p);

// ---------------------------------------------------------------------------
// Record check of curves and surfaces entering the kernel
// ---------------------------------------------------------------------------

// Largest magnitude of any number of a sound record (coordinates, breaks,
// knots, weights, radii, ranges): products of a few of them stay finite.
constexpr double YKRECMAX = 1e50;
// Checks a curve (ykrcCrv) or a surface with its boundary curves (ykrcSrf):
// degree, counts, multiplicities (1 to degree + 1, open ends clamped),
// breaks and knots agree; breaks increase by more than the minimum
// span; weights at least 1e-10; every number used is finite and within
// YKRECMAX (range ends only where the range flag reads them, boxes only
// when valid). 0 sound, else a YeRecCheck status, reported through
// BdgErrSts with the cause snapped when traced.
int ykrcCrv(const YCrv* crv_p);
int ykrcSrf(const YSrf* srf_p);
// Guards of the public query entries, which answer with a failure status
// instead of NaN, inf or an overflowed result: ykrcIn true when the n input
// values are finite and within YKRECMAX, ykrcFin when the n results are
// finite.
bool ykrcIn(const double* v, int n);
bool ykrcFin(const double* v, int n);
// Status of a constructor whose new record the check refuses.
constexpr int YKREC_REFUSED = -14;
// The hand-out of a constructor: 0 with *out_p = the new record when the
// check passes it; else the record is freed, *out_p is null and
// YKREC_REFUSED is returned.
int ykrcCrvOut(YCrv* crv_p, YCrv** out_p);
int ykrcSrfOut(YSrf* srf_p, YSrf** out_p);
