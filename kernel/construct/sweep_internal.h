// Parts of the swept-surface makers that only kernel/construct uses: the
// workers of the surface of revolution and of the tabulated cylinder, and
// the steps of the range turning.
#pragma once

#include "kernel/construct/ysweep.h"

// ---------------------------------------------------------------------------
// Range direction
// ---------------------------------------------------------------------------

// Turns the range forward in place: 1 already forward, 0 turned (or a
// bounded range with equal ends); -50 the curve is not supported.
int ymcv02(YCrv* crv_p);
// Turns the range backward in place: 1 already backward, 0 turned; -50.
int ymcv03(YCrv* crv_p);

// ---------------------------------------------------------------------------
// Surface of revolution
// ---------------------------------------------------------------------------

// The same over u from -radm to radp; -5 when -radm is not below radp.
int ygrv00(const YCrv* crv_p, const double* center, const double* nvec, int flag, double radp,
           double radm, const double* tol, YSrf** revsrf_p);
// Poles of a forward profile on the axis ln_pnt + s ln_vec: p_flag 0 none,
// 1 start side, 2 end side, 3 both; prm and pnt of the start side [0] and
// the end side [1]. 0; -1 the profile crosses the axis away from its ends;
// -9 a kernel call failed.
int ygrv01J0(YCrv* crv_p, const double* ln_pnt, const double* ln_vec, const double* tol,
             int* p_flag, double* prm, double pnt[2][3]);

// Boundary loops of a new surface of revolution from its working profile
// (forward). Full turns (point, unvec the unit axis, stPnt and etPnt the
// profile's ends): J1 neither end on the axis, J2 both, J3 the start, J4
// the end. Part turns (center, nvec unit, rads < rage): J5 neither end on
// the axis, J6 both, J7 the start, J8 the end, J9 a closed profile taken
// whole. 0; -1 (full turns) the profile has no ends; -2 the axis has no
// length; -9 a copy, turn, circle or end point failed; -10 no memory.
int ygrv01J1(YSrf* srf_p, const YCrv* crv_p, const double* point, const double* unvec,
             const double* stPnt, const double* etPnt, const double* tol);
int ygrv01J2(YSrf* srf_p, const YCrv* crv_p, const double* point, const double* unvec,
             const double* stPnt, const double* etPnt, const double* tol);
int ygrv01J3(YSrf* srf_p, const YCrv* crv_p, const double* point, const double* unvec,
             const double* stPnt, const double* etPnt, const double* tol);
int ygrv01J4(YSrf* srf_p, const YCrv* crv_p, const double* point, const double* unvec,
             const double* stPnt, const double* etPnt, const double* tol);
int ygrv01J5(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,
             double rads, double rage, const double* tol);
int ygrv01J6(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,
             double rads, double rage, const double* tol);
int ygrv01J7(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,
             double rads, double rage, const double* tol);
int ygrv01J8(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,
             double rads, double rage, const double* tol);
int ygrv01J9(YSrf* srf_p, const YCrv* crv_p, const double* center, const double* nvec,
             double rads, double rage, const double* tol);

// ---------------------------------------------------------------------------
// Tabulated cylinder
// ---------------------------------------------------------------------------

// The same over v from -dstm to dstp. -31 tol; -3 dstp below 0; -4 dstm
// below 0 or dstp + dstm not above tol[0].
int ygtb00(const YCrv* crv_P, const double* nvec, double dstp, double dstm, const double* tol,
           YSrf** tbcsrf_p);
// Loops of a new tabulated cylinder: J0 one loop of four segments for a
// curve with ends, J1 two loops of one closed curve each.
int ygtb01J0(const YCrv* crv_p, const double* unvec, double dmin, double dmax,
             const double* tol, YSrf* srf_p);
int ygtb01J1(const YCrv* crv_p, const double* unvec, double dmin, double dmax, double ts,
             double te, const double* tol, YSrf* srf_p);
