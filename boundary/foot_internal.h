// The perpendicular feet of a point on a trimmed surface and the in/out test
// by ray voting (internal): the searches by surface kind, their closed forms
// and numeric steps, and the helpers the foot files share.
#pragma once

#include "kernel/base/ykernel.h"

// Boundary elements of the ray vote (kernel/trim/ytrim.h).
struct YKioBndCrv;
struct YKioBndPnt;
struct YKioBndGap;
struct YKioCross;
struct YvfsPktTbl;

// ---------------------------------------------------------------------------
// Perpendicular feet of a point on a trimmed surface
// ---------------------------------------------------------------------------
// Statuses of the searches: 0; 1 no foot (the list freed, *ps_head_p null);
// -1 a tolerance is 0; -2 ip_flag not 0 or 1; -3 max_num below 1 with
// ip_flag 0; -4 a surface of revolution whose straight profile lies on its
// axis; -9 the frame or foot of an infinite plane failed; -10 memory; -30
// the uv form of the boundaries or a search failed; -50 an unsupported
// surface kind. A negative status can come with the feet found before it.
// With ip_flag 1 only the foot nearest to ip stays; with 0 up to max_num
// distinct feet (closer than tol[0] counts as the same).
int NSbndyhps00(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead** ps_head_p);
// Adapters by surface kind: plane, cylinder, cone, sphere, tabulated
// cylinder, surface of revolution. 0 or a negative status.
int NSbndyhps00_01(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_02(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_03(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_04(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_05(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_06(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
// The foot on an infinite plane, always registered (no in/out test).
int NSbndyhpsT0(const double* point, YSrf* surface, const double* tol, double* dist,
                YHead* list);
// Registers the candidate uv: 0 handled (kept or dropped); 1 kept and the
// list now holds max_num feet (ip_flag 0 only); negative on failure.
int NSbndyhpsP4(const double* uv, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
// Fills one foot: its folded uv, its point and, with in/out result 1, a
// copy of the boundary datum. 0; -10.
int NSbndyhpsP4_01(const double* uv, const double* xyz, const YPcbData* pcb, int inout,
                   YPsData* datum);
// Closed forms: candidate parameters (near foot first, far foot second).
// R1 plane: 0, 1 the axes are parallel. R2 cylinder, R3 cone (slope s),
// R4 sphere: 0, 1 on the axis or at the centre.
int NSbndyhpsR1(const double* point, const double* o, const double* x, const double* y,
                const double* tol, double* uv);
int NSbndyhpsR2(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, double radius, const double* tol, double uv[2][2]);
int NSbndyhpsR3(const double* point, const double* q, const double* bx, const double* by,
                const double* bz, double slope, const double* tol, double uv[2][2]);
int NSbndyhpsR4(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, const double* tol, double uv[2][2]);
// Searches over the analytic kinds; 0 or a negative status.
int NSbndyhpsP11(const double* point, const double* o, const double* x, const double* y,
                 YSrf* surface, int ip_flag, const double* ip, const double* tol, int max_num,
                 YHead* list);
int NSbndyhpsP12(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, double radius, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list);
int NSbndyhpsP13(const double* point, const double* q, const double* bx, const double* by,
                 const double* bz, double slope, double scale, double offset, YSrf* surface,
                 int ip_flag, const double* ip, const double* tol, int max_num, YHead* list);
int NSbndyhpsP14(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list);
// One foot on the circle of an axis point (v given, u set): 0, 1 on a
// boundary, negative on failure.
int NSbndyhpsQ1(YSrf* surface, int ip_flag, double angle, const double* tol, double* uv);
// One foot on a sphere seen from its centre. 0 or negative.
int NSbndyhpsQ2(YSrf* surface, int ip_flag, const double* ip, const double* tol, double* uv);
// Newton searches on tabulated cylinders, surfaces of revolution and free
// surfaces. Drivers: 0 or negative; one interval or patch: 0, 1 stop (the
// list is full), negative; one search: 0 converged, 1 no foot, negative.
int NSbndyhpsP1(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
int NSbndyhpsP1_01(const double* point, double tl, double th, const YTbcAtr* atr, int ip_flag,
                   const double* ip, const double* tol, int max_num, YSrf* surface,
                   YHead* list);
int NSbndyhpsP1_02(const double* point, const YTbcAtr* atr, double t0, double tl, double th,
                   double eps, double* uv);
int NSbndyhpsP1_03(const double* point, const YBcrv* bcrv, const double* n, double t, double* f,
                   double* df, double* v);
int NSbndyhpsP2(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
int NSbndyhpsP2_01(double rp, double zp, const double* e, double tl, double th,
                   const YRvlAtr* atr, int ip_flag, const double* ip, const double* tol,
                   int max_num, YSrf* surface, YHead* list);
int NSbndyhpsP2_02(double rp, double zp, const double* e, const YRvlAtr* atr, double t0,
                   double tl, double th, double eps, double* uv);
int NSbndyhpsP2_03(double rp, double zp, const YBcrv* bcrv, const double* a, const double* axis,
                   double t, double* f, double* df, double* c);
int NSbndyhpsP3(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
// One Bezier patch [ul, uh] x [vl, vh] of the free surface, searched from
// its centre and its converged foot registered: NSbndyhpsP3_01 an ordinary
// patch (bounds a rounding step inside it), NSbndyhpsP3_03 a patch on a
// pole edge. tbl_flag 1 evaluates through the packet table. 0; 1 the list
// is full; negative on failure.
int NSbndyhpsP3_01(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list);
int NSbndyhpsP3_03(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list);
// The Newton search for a foot of point from start within [lo, hi]: on an
// ordinary patch (NSbndyhpsP3_02; a step leaving the bounds is clamped,
// the third exit in a row gives up) and next to a pole with normalised
// derivatives (NSbndyhpsP3_04; the sixth exit in a row gives up). 0
// converged (*uv; within half the distance tolerance of the point, a step
// below eps, or S - point along the normal within the angle tolerance); 1
// no foot in 20 iterations; negative from the evaluation.
int NSbndyhpsP3_02(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv);
int NSbndyhpsP3_04(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv);
// ---------------------------------------------------------------------------
// In/out test of a parameter point by ray voting, and a bounded 2D line
// against a 2D curve
// ---------------------------------------------------------------------------
// 0 inside, 1 on a boundary, 2 outside, 3 undecided; -1 a tolerance not
// above 0; other negative statuses on failure. pcb, when given, receives
// the boundary datum of result 1 and is not cleared otherwise.
int NSbndykio00P0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb);
int NSbndykioP0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb);
// One ray of the vote from origin towards target over the boundary data of
// ykioP1: 0 inside or 2 outside (decided by a clear crossing of a curve),
// 0 also when a point segment or a slit is met first; 4 inside or 6
// outside (a crossing nearly along the ray, or closely followed by the
// next: a vote only), 3 no crossing nearer than 1.1 times the target's
// distance, or no side to tell (a vote); -30 a callee failed.
int NSbndykioP0_01(const double* period, const double* origin, YSrf* surface, const double* tol,
                   const double* prm_tol, int n_crv, const YKioBndCrv* crv, int n_pnt,
                   const YKioBndPnt* pnt, int n_gap, const YKioBndGap* gap, const double* target);
// The nearest and the second-nearest crossing of the ray origin + s direc
// with the boundary points, the open gaps and the curves (all but the
// element t_off, n_off; -1, -1 none) into cross_p, whose dist and dist_2
// bound the search on entry. 0; -30 a crossing search failed.
int NSbndykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
                   const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
                   const double* prm_tol, const double* origin, const double* direc,
                   YKioCross* cross_p);
// Crossings of origin + s direc, s in [lb, ub], with a 2D curve: 0; 1 the
// curve kind is not handled; for a free curve with max_num 0 the bound
// state of its range (0 bounded, 1 open above, 2 open below, 3 both); -1 a
// negative tolerance; -2 not a plane curve; -3 max_num below 0; -30.
int NSbndyxcc00P1(const double* origin, const double* direc, double lb, double ub, YCrv* curve,
                  int max_num, double ptol, int* nt, double* t1, double* t2, double* pnt);

namespace bndfoot {

// A callee's failure as the searches report it: -8 and above become -30
// (with the trace line msg), lower statuses pass unchanged.
int Fail(bool snap, const char* msg, int st);
// The foot kept first in a YHPS list; null when the list is empty.
YPsData* FirstFoot(const YHead* list);

}  // namespace bndfoot
