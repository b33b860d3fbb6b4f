// Curve/curve intersection: the crossing work record and the result lists
// made from it, the nearest points and overlap of two segments, the closed
// forms for lines and circles, the Newton refinement of crossing pairs, the
// 2D ray tests against lines, circles, ellipses and Bezier-segmented free
// curves, and the boxes of general free curves.
//
// Conventions:
// - A tolerance pair tol holds a distance tol[0] and an angle tol[1].
// - Every public traced function reports its own negative status with
//   BdgErrSts; positive statuses are outcomes (1 as a rule: nothing found).
// - End classes of a crossing record are -10.0 (at the curve's start), 0.0
//   (inside) and +10.0 (at its end); readers look at the sign only.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

struct YvfcPktTbl;

// ---------------------------------------------------------------------------
// 2D bounded line (origin + t direc, ts <= t <= te, direc of unit length)
// against a curve. Results: nt crossings, t1 the line parameters, t2 the
// curve parameters, uv three doubles a crossing (the first two written).
// ---------------------------------------------------------------------------

// 0 done; 1 curve kind not handled; -1 ptol < 0; -2 not a plane curve; -3
// a free curve with max_num < 0; -30 the range inquiry failed. At most
// max_num crossings are written.
int yxcc00P1(double origin[2], double direc[2], double ts, double te, YCrv* curve, int max_num,
             double ptol, int* nt, double t1[], double t2[], double uv[]);
// t folded by whole periods into ts..te: 1 inside or folded in; 0 not
// (t_out then the shifted value nearest the range).
int yxccRn(double t, double ts, double te, double period, double* t_out);

// ---------------------------------------------------------------------------
// Boxes of general free curves
// ---------------------------------------------------------------------------

// Box (min x, y, z, max x, y, z) of a general free curve over its range
// (range_flag 0) or over ts..te (1). 0; negative on failure.
int ykcbNx(const YCrv* crv_p, int range_flag, double ts, double te, double* box);

// ---------------------------------------------------------------------------
// Crossing arrays: xpnt1 (3 doubles), xt1, xendf1 (YeEndsf), xpnt2, xt2,
// xendf2 and rng_f (YSTART opens a common stretch, YEND otherwise), each
// with room for max_num entries.
// ---------------------------------------------------------------------------

// Crossings of two curves into the arrays (type 0 points only; other
// values let common stretches come out as ranges; box_flag 1 tries the
// cached boxes first). 0 entries written; 1 none; -1, -9, -10, -30.
int yxcc02(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], int type, int box_flag,
           double tol[2], int max_num, int* num_p, double xpnt1[][3], double xt1[],
           int xendf1[], double xpnt2[][3], double xt2[], int xendf2[], int rng_f[]);

// ---------------------------------------------------------------------------
// One crossing near start parameters
// ---------------------------------------------------------------------------

// Bounded curves: Newton from (iprm1, iprm2); a crossing outside a range is
// replaced by the nearest end-point crossing unless vir_flag is set. 0
// found; 1 none; -1, -4, -9, -40, -50.
int yxcc10(int dim, YCrv* crv1, YCrv* crv2, double iprm1, double iprm2, int vir_flag,
           double tol[2], double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p);
// Base curves with optional ranges (range_flag bit 1 range1, bit 2
// range2); *xio_p bit 1 (2) when the crossing lies beyond the defined span
// of curve 1 (2). 0 found; 1 none; -1, -4, -5, -30, -40, -50.
int yxcc11(int dim, YBcrv* bcrv1, YBcrv* bcrv2, double iprm1, double iprm2, int range_flag,
           double range1[2], double range2[2], double tol[2], double xpnt1[3],
           double* xprm1_p, double xpnt2[3], double* xprm2_p, int* xio_p);

// Crossings of two bounded curves within tol, in the plane (dim 2) or in
// space (dim 3), at most max_num of them (ip_flag 1: the one nearest ip):
// 0 with a new YHICC list in *head_p (the caller frees it with WmFreeCn),
// 1 the curves are apart; negative on failure (*head_p null).
int yxcc00(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, const double* ip, const double* tol,
           int max_num, YHead** head_p);
