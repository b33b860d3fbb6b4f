// Parts of the nearest-point queries on surfaces that only kernel/surfacequery
// uses: the workers of each surface kind, the searches from control-net
// starts and the Newton steps on patches.
#pragma once

#include "kernel/surfacequery/ynearsurf.h"

// The dispatchers behind the two entries.  tolh is the tolerance of the
// net searches on the way; the entries pass kYnpsTolh.
constexpr double kYnpsTolh = 1.0e-4;
int ynps10D0(const double* point, const YBsrf* bsrf, const double* tol, double tolh,
             double* hpnt, double* huv, double* hdist, int* hstat);
int ynps11D0(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
             double tolh, double* hpnt, double* huv, double* hdist, int* hstat);
// Periods of the base surface per direction (u, v): period -1.0 and
// lower = upper = 0 for a direction that is not periodic.  0; -50 an
// unsupported kind; the status of the period inquiry of a curve.
int ynpsRo(const YBsrf* bsrf, double* period, double* lower, double* upper);

// Closed forms: uv of the nearest point; u in [0, 2pi] (global) or within
// pi of iuv[0] (from a start).  0; 1 on the axis; 3 at a sphere's centre.
int ynps10_02(const double* point, const YBsrf* bsrf, const double* tol, double* uv);
int ynps11_02(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv);
int ynps10_03(const double* point, const YBsrf* bsrf, const double* tol, double* uv);
int ynps11_03(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv);
int ynps10_04(const double* point, const YBsrf* bsrf, const double* tol, double* uv);
int ynps11_04(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
              double* uv);
// Solvers on a bare orthonormal frame (x, y, z): 0; 1 on the axis (at the
// centre).  Cone: v the signed position of the foot on the generating line
// through the vertex; s the slope of the radius along z.
int ynpsR2(const double* point, const double* origin, const double* x, const double* y,
           const double* z, double r, const double* tol, double* uv);
int ynpsR3(const double* point, const double* vertex, const double* x, const double* y,
           const double* z, double s, const double* tol, double* uv);
int ynpsR4(const double* point, const double* center, const double* x, const double* y,
           const double* z, const double* tol, double* uv);

// Methods of the other kinds, reached through the dispatchers.
int ynpsP12(const double* point, const YBsrf* bsrf, int flag, const double* iuv,
            const double* tol, double* uv);
int ynpsP13(const double* point, const YBsrf* bsrf, double* uv);
int ynpsR6(const double* point, const YBsrf* bsrf, const double* iuv, double* uv);
int ynpsD6(const double* point, const YBsrf* bsrf, int dist_flag, int bnd_flag,
           const double* tol, double tolh, double* hpnt, double* huv, double* hdist,
           int* hstat, double* hnrm);
int ynpsD7(const double* point, const YBsrf* bsrf, const double* iuv, int dist_flag,
           int bnd_flag, const double* tol, double tolh, double* hpnt, double* huv,
           double* hdist, int* hstat, double* hnrm);
int ynpsD8(const YBsrf* bsrf, const double* point, const double* tol, double tolh,
           double* hpnt, double* huv, double* hdist, int* hstat);
int ynpsD9(const YBsrf* bsrf, const double* point, const double* iuv, const double* tol,
           double tolh, double* hpnt, double* huv, double* hdist, int* hstat);

// Plain bicubic patch net (non-rational, open, Bezier form) without poles:
// the surfaces the patch walk takes.
bool YnpsPlainBicubic(const YSrfExp* e);
// The road surface of a free surface: for a non-rational net that is not
// Bezier-segmented, its Bezier form over the same breaks (same parameters,
// same points), made on first use and kept with the record until the record
// is freed or its net, knots or counts change; bsrf itself for every other
// surface or when the form cannot be made.
const YBsrf* YnpsBezierForm(const YBsrf* bsrf);
// A lower bound of the distance from point to any point of the convex hull
// of the n points pts (3 doubles each): the larger of the distance to their
// box and the distance to the plane, normal to the direction towards the
// nearest of them, beyond which they all lie.
double YnpsHullBound(const double* point, int n, const double* pts);
// The Bezier form kept with a free surface whose net is not
// Bezier-segmented (rational ones too), as a non-rational expression of the
// Cartesian points of its Bezier net over the same breaks, for the boxes of
// its patches; null when there is none.
const YSrfExp* YnpsBezierNet(const YBsrf* bsrf);
// Releases the Bezier form kept with e (for records that WmFreeSfC does not
// free, such as records built over arrays of their own).
void YnpsDropBezierForm(YSrfExp* e);

// ---- Free surfaces: control-net search and Newton iteration ----
// ynpsP13 (declared with the methods above): global nearest point on a
// non-rational free surface in Bezier form by a search over its patches,
// bounded by the control net, with Newton runs from several starts per
// patch, then the four boundary curves.  uv the pair found.  0; -10
// memory; -30 a failing step; -50 a surface that is rational or not in
// Bezier form, or a degree the boundary search refuses.
// ynpsR6 (declared there too): damped Newton iteration on
// f = |S(u, v) - point|^2 from iuv (clamped or folded into the range) to a
// local minimum uv; at most 40 steps.  0 (converged, stopped or out of
// steps); -50 a rational surface; -30 a failing evaluation; -10 and below
// passed up.
// ynpsF6: ynpsR6 evaluating through the packet table ipkt_p.
int ynpsF6(const double* point, const YBsrf* bsrf, YvfsPktTbl* ipkt_p, const double* iuv,
           double* uv);
// The same through the table (pkt_flag not 0) or the surface (0, ipkt_p
// not read), giving up with 1 when from the fourth step on the distance of
// the current point is above limit (uv the point that step started from).
int ynpsD10(const double* point, const YBsrf* bsrf, int pkt_flag, YvfsPktTbl* ipkt_p,
            const double* iuv, double limit, double* uv);
// Building blocks of the iteration (index 0 u, 1 v).  period: last break -
// first break for a periodic direction, else first break - last break.
// Start pair in the range and its segments (1-based).
int ynpsRs(const double* iuv, const int* nsgm, const double* const* brk, const double* period,
           int* sgm, double* uv);
// Gradient and second-derivative terms of f from diff = S - point and val
// (S, Su, Sv, Suu, Suv, Svv); q the determinant.
int ynpsR18(const double* diff, const double* val, double* fu, double* fv, double* fuu,
            double* fuv, double* fvv, double* q);
// Border rule: 1 no direction blocked (duv 0); 0 a direction blocked at
// the border of a direction that is not periodic, duv the step.
int ynpsR11(const int* nsgm, const double* const* brk, const double* period, const double* uv,
            double fu, double fv, double fuu, double fuv, double fvv, double* duv);
// Newton step, turned into a one-directional step at an exact border.
int ynpsR12(const int* nsgm, const double* const* brk, const double* period, const double* uv,
            double fu, double fv, double fuu, double fuv, double fvv, double q, double* duv);
// Eigenvalues (larger first), unit eigenvectors and the gradient along them.
int ynpsR19(double fu, double fv, double fuu, double fuv, double fvv, double* eval,
            double* evec, double* ef);
// Step along an eigenvector.
int ynpsR13(const double* eval, const double* evec, const double* ef, const double* period,
            double* duv);
// Step to the foot of point on the tangent plane at S.
int ynpsR14(const double* point, const double* val, const double* diff, double* duv);

// Tabulated cylinder: uv of the nearest point; isw above 0 keeps u near
// iuv[0].  0 or a positive status of the curve method used for u (1 a line
// along the sweep direction or a point on a circle's axis); -9, -10, -30,
// -50.
int ynpsP11(const double* point, const YBsrf* bsrf, int isw, const double* iuv,
            const double* tol, double* uv);
// Candidate parameters (n_p of them, 1 or 2) of the conic center + a cos t
// x + b sin t y nearest to point seen along norm_vec.  0; 1 a circle seen
// with the point on its axis.
int ynpsQ1(const double* point, const double* center, double a, double b, const double* x,
           const double* y, const double* norm_vec, const double* tol, int* n_p, double* t);
// Foot of point on the plane through origin spanned by the unit vectors x
// and y, in the (possibly oblique) coordinates along x and y.  0; 1 x and
// y parallel within tol[1] (uv untouched).
int yhpsR1(const double* point, const double* origin, const double* x, const double* y,
           const double* tol, double* uv);
// Closed-form feet, two (u, v) pairs each in uv[0..3]: 0; 1 on the axis
// (at the centre).  Cone: v measured from the vertex along z, slope s.
int yhpsR2(const double* point, const double* origin, const double* x, const double* y,
           const double* z, double r, const double* tol, double* uv);
int yhpsR3(const double* point, const double* vertex, const double* x, const double* y,
           const double* z, double s, const double* tol, double* uv);
int yhpsR4(const double* point, const double* center, const double* x, const double* y,
           const double* z, const double* tol, double* uv);

// ---- Surfaces of revolution and trimmed surfaces ----
// Calculation range on the generatrix of a surface of revolution, bounded
// at its degenerate points. Always 0.
int ynpsP12_01(const YRvlAtr* rvl, YaPrmRange* range);
// A point on the axis (within tol[0]): uv = (0, parameter of the nearest
// generatrix point). 0 off the axis (uv untouched); 1; 2 the generatrix
// query left v undetermined; a negative status of that query.
int ynpsP12_02(const double* point, const double* origin, const double* rev_vec,
               const YBcrv* bcrv_p, const YaPrmRange* range, const double* tol, double* uv);
// *on_pln_flg_p 0 when every control point of the free curve lies within
// 1e-6 of one plane through the axis (or all lie on it), else 1. 0; -1 not
// a free curve; -10.
int ynpsE0(const YBcrv* bcrv_p, const double* org_axs, const double* dir_axs,
           const double* tol, int* on_pln_flg_p);
// Nearest point on a surface of revolution of a free curve lying in one
// plane through the axis; hpoint the surface point. 0; 1 on the axis (u
// undetermined); -10; -30.
int ynpsD11(const YBsrf* bsrf_p, const double* point, const double* tol, double tolh,
            double* hpoint, double* huv, double* hdist_p, int* hstat_p);
// The same for a free generatrix in no such plane. 0; -10; -30.
int ynpsD12(const YBsrf* bsrf_p, const double* point, const double* tol, double tolh,
            double* hpoint, double* huv, double* hdist_p, int* hstat_p);

// ---------------------------------------------------------------------------
// Free-form surfaces: patch walk on plain bicubic nets and area division
// ---------------------------------------------------------------------------

// Patch walk.  ipat (iu, iv) counted from 1; rel relative parameters in
// the patch (0..1 inside); pat_coef the 48-double power form of patch ipat;
// pat_hist (iu, iv) pairs of the patches a search has handled.  hdist is
// signed: negative when dvec = point - hpnt points against hnrm.
// Walk from ipat: 0 found; 1 the Newton solution leaves the net and is not
// projected; 2 failed; 3 entered a patch already handled; -9.
int ynpsE64(const double* point, const double* top_cp, int nsgmu, int nsgmv, const double* brku,
            const double* brkv, int* ipat, double* pat_coef, double* rel_iuv, int pon_flag,
            int bnd_flag, int max_hist, int* num_hist, int* pat_hist, const double* tol,
            double tolh, double* hpnt, double* hdist, double* hnrm, double* dvec);
// Decision after a Newton solution rel_huv outside patch ipat: 0 move (ipat
// the next patch); 1 no move; 2 solved on a border; 3 a corner taken; -9.
int ynpsF65(const double* point, int nsgmu, int nsgmv, const double* brku, const double* brkv,
            int* ipat, const double* pat_coef, int pon_flag, int bnd_flag, const double* tol,
            double tolh, double* hpnt, double* rel_huv, double* hdist, double* hnrm,
            double* dvec);
// Nearest point along border bnd_cond (0 u = 0, 1 u = 1, 2 v = 0, 3 v = 1)
// of a patch: 0 converged; 1 stopped at an end; 2 none (only rel_huv
// written); -9 a bad border.
int ynpsF64(const double* point, const double* pat_coef, int bnd_cond, int pon_flag,
            const double* tol, double tolh, double* hpnt, double* rel_huv, double* hdist,
            double* hnrm, double* dvec);
// Patch of relative parameters of patch ipat: 0 ipat moved; 1 no move; 2
// they leave the net across border *bnd_cond of ipat.
int ynpsF63(int bnd_flag, int nsgmu, int nsgmv, const double* brku, const double* brkv,
            const double* rel_iuv, int* ipat, int* bnd_cond);
// Start patch from the nearest control point (E61) or from iuv (E62): 0;
// 1 the point lies on the surface at a sample (results written); -9.
int ynpsE61(const double* point, const YBsrf* bsrf, double tolh, int* ipat, double* pat_coef,
            double* rel_iuv, double* hpnt, double* huv, double* hdist, double* hnrm,
            double* dvec);
int ynpsE62(const double* point, const YBsrf* bsrf, const double* iuv, double tolh, int* ipat,
            double* pat_coef, double* rel_iuv, double* hpnt, double* huv, double* hdist,
            double* hnrm, double* dvec);
// Walk from the start and, unless it is trusted (iuv_flag 1) and settled,
// from every unhandled patch near enough: 0 found with huv in the range; 1
// found outside it; 2 none; a negative status of the walk.
int ynpsE63(const double* point, const YBsrf* bsrf, const double* top_cp, int nsgmu, int nsgmv,
            int iuv_flag, int* ipat, double* pat_coef, double* rel_iuv, int pon_flag,
            int bnd_flag, const double* tol, double tolh, double* hpnt, double* huv,
            double* hdist, double* hnrm, double* dvec);

// One area of the division of a free-form surface into patch areas; the
// grid is an array in which an area's position is its iseq (u fastest).
struct YNpsHist {
  std::int32_t iu;
  std::int32_t iv;
  std::int32_t iseq;
  std::int32_t hist;        // 1 once searched
  double umin, umax;
  double vmin, vmax;
  std::int32_t next_umin;   // neighbour across each side; -1 at the border
  std::int32_t next_umax;
  std::int32_t next_vmin;
  std::int32_t next_vmax;
};

// Grid of areas (a work area for the caller to free with WmFreeWk).  0; -10.
int ynpsE80(const YBsrf* bsrf, const double* tol, int* ndiv_p, YNpsHist** div_p);
// Area whose centre lies nearest to point.  0; -30; -9.
int ynpsE81(const double* point, const YBsrf* bsrf, const double* tol, int ndiv,
            const YNpsHist* div, int* init_area_p);
// Best of nine inner samples of area area_num.  0; -30; -9.
int ynpsE82(const double* point, const YBsrf* bsrf, const double* tol, int ndiv,
            const YNpsHist* div, int area_num, double* uv);
// Damped Newton search in the area uv_box (umin, vmin, umax, vmax) from
// uv_int.  *hst_p -1 given up (results untouched); 0 converged inside; 1
// to 4 converged beyond umin, umax, vmin, vmax.  0; -30.
int ynpsE83(const double* point, const YBsrf* bsrf, const double* tol, double tolh,
            int on_srf_flg, const double* uv_int, const double* uv_box, double limit,
            double* hpoint, double* huv, double* dist_p, int* hst_p);
// Marks prev_num searched and picks the next area.  0; 1 none left.
int ynpsE84(int ndiv, YNpsHist* div, int prev_num, int hstat, const double* tol,
            int* next_num_p);
// Nearest point on the four boundary iso-parameter curves.  0; -30; -10.
int ynpsE85(const double* point, const YBsrf* bsrf, const double* tol, double* hpoint,
            double* huv, double* dist_p, int* hst_p);
// Box of the control points of an area, widened by tol[0].  0; -30; -10.
int ynpsE86(const YBsrf* bsrf, const double* uv_box, const double* tol, double* box);
// The results at the surface point val[0..2] with its derivatives Su, Sv
// (val[3..8]): the point, the offset to point, the unit normal
// (unnormalised when tiny) and the distance, negative on the back side of
// the normal.
void YnpsTakeAt(const double* point, const double* val, double* hpnt, double* hdist,
                double* hnrm, double* dvec);
// Newton steps on the patch polynomial coef that complete a walk's answer
// rel to rounding, holding a direction that sits on a patch border while
// the step would leave through it.  1 rel moved (results rewritten at the
// new point); 0 unchanged.
int ynpsWalkComplete(const double* point, const double* coef, double* rel, double* hpnt,
                     double* hdist, double* hnrm, double* dvec);
// Grid of a surface of revolution: eighths of a turn in u, the segments of
// its free generatrix in v (a work area for the caller).  0; -10.
int ynpsE88(const YBsrf* bsrf, const double* tol, int* ndiv_p, YNpsHist** div_p);
// Nearest point on the two circles swept by the ends of the generatrix of
// a surface of revolution; the end circle unless it is farther.  *hst_p 0.
// 0; -30; -10.
int ynpsE89(const double* point, const YBsrf* bsrf, const double* tol, double* hpoint,
            double* huv, double* dist_p, int* hst_p);
// Iso-parameter curve u = prm (dir_prm 0) or v = prm (1), a new curve.  0;
// 1 from a non-rational Bezier-form surface; -1 not free-form; -2
// degenerate; -9; -10; -12 a blended weight too small.
int ynpsE87(const YBsrf* bsrf, int dir_prm, double prm, const double* tol, YCrv** crv_p);
