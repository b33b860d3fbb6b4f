// Approximation of curves by point sequences: the points and parameters of
// a stretch of a curve such that the polyline through them stays within the
// distance tolerance of the curve (optionally with no chord longer than a
// maximum distance), with the drivers per curve kind, the initial sequence
// of a free curve from its break points and its refinement in passes.
//
// Conventions:
// - rngflg 1 the curve's own range, 2 that range reversed, 3 ts to te (te
//   below ts runs backwards).
// - dstflg 0 only the distance tolerance tol[0]; 1 also no chord longer
//   than maxdst.
// - pntflg 0 or 1: circles step at most half a turn (0) or a quarter turn
//   (1); free curves start from the break points that the point marks keep
//   (0) or from every break point (1).
// - Output arrays are two work areas (WmAllcWk) that the caller frees with
//   WmFreeWk: num points of three doubles and num parameters.
// - The work sequence of a free curve: one work area of 72 n - 40 bytes
//   holding, for n points, pnt (n x 3 doubles), prm (n), p_flag (n - 1
//   int32: -2 not judged or out of tolerance and too long, -1 out of
//   tolerance, 1 settled, 2 within tolerance but too long), chp_flag (n - 1
//   int32: 1 the sample count is to be computed, 0 one sample), inspnt
//   (n - 1 points) and insprm (n - 1 doubles); freed through pnt.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// Points and parameters of a stretch of crv. 0 complete; 1 a free curve
// with more characteristic points than maxpnt (thinned, not refined); 2
// stopped at maxpnt with the tolerance not met; 3 stopped at maxpnt with
// chords longer than maxdst left; 4 rngflg 1 or 2 on an infinite or
// half-infinite line; 5 a free-curve stretch (pntflg 0) that begins and
// ends at one point. Statuses 0 to 3 return both arrays, 4, 5 and failures
// none. Failures: -1 null curve; -2 rngflg; -3 ts or te outside the range;
// -4 dstflg; -5 maxdst not above tol[0]; -6 pntflg; -7 tol[0] not above 0;
// -8 maxpnt below 2; -10 no memory; -50 an unsupported base curve; the
// status of a failing evaluation or tolerance.
int yacp02(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
// The drivers of yacp02 for lines, circles and ellipses, and free curves
// (ts and te already fitted onto the range); statuses as yacp02.
int yacpI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
int yacpI1(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
int yacpI2(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt, int* dim_p, int* num_p, double** pnt_p,
           double** prm_p);
// Argument check of the drivers: 0 or the first failure (-1 .. -8 as
// yacp02).
int ykiaI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
           int pntflg, const double* tol, int maxpnt);
// tol[0] as a parameter distance: a line's tol[0], tol[0] over a circle's
// radius or an ellipse's larger radius, or from the longest segment of a
// Bezier-segmented free curve. 0; -1 a radius not above 0 or a polygon of
// length 0; -50 an unsupported curve or free-curve expression.
int ywcptcvG0(const YCrv* crv, const double* tol, double* tolp);

// Initial work sequence of a free-curve stretch from its break points: the
// marked ones (pntflg 0, ywivscvD1) or all (pntflg 1, ywivscvD2); first and
// last point at the stretch's ends. ptol is the curve's parametric
// tolerance. 0; 1 thinned to maxpnt; negative on failure (all six pointers
// null).
int ywivscvI0(const YCrv* crv, int rngflg, double ts, double te, int dstflg, double maxdst,
              int pntflg, const double* tol, double ptol, int maxpnt, int* dim_p, int* num_p,
              double** pnt, double** prm, std::int32_t** p_flag, std::int32_t** chp_flag,
              double** inspnt, double** insprm);
int ywivscvD1(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);
int ywivscvD2(const YCrv* crv, int rngflg, double ts, double te, const double* tol,
              double ptol, int maxpnt, int* num_p, double** pnt, double** prm,
              std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);

// Judges every unsettled interval of the work sequence against samples of
// the curve and picks its insertion (p_flag, chp_flag, inspnt, insprm
// rewritten). 0; -9 a sample count; an evaluation's or comparison's status.
int ykprI0(const YCrv* crv, const double* tol, double ptol, int dstflg, double maxdst,
           int maxpnt, int* dim_p, int* num_p, double** pnt, double** prm,
           std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt, double** insprm);
// Replaces the work sequence by one with the picked points inserted. 0 all
// settled (unchanged); 1 inserted; 2 stopped at maxpnt with the tolerance
// not met; 3 stopped at maxpnt with only over-long intervals; -1 fewer than
// 2 points; -10 no memory.
int ywvrecvI0(const YCrv* crv, int maxpnt, int dstflg, int pntflg, int* num_p, double** pnt,
              double** prm, std::int32_t** p_flag, std::int32_t** chp_flag, double** inspnt,
              double** insprm);
