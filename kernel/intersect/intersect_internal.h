// Internal to kernel/intersect: the root finders of the ray test against
// Bezier-segmented curves. Not for callers of the kernel.
#pragma once

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/yintersect.h"

// Reports a negative status through BdgErrSts and returns it.
inline int yxccFail(int status) {
  BdgErrSts(status);
  return status;
}

// Working curves of the general crossing case: in the plane (dim 2), a
// free curve stored with interior knots of lower multiplicity than its
// degree is searched and refined through a Bezier-segmented copy of the
// same shape, breaks, parameters and range (yzsb00), whose spans box
// tightly, so that the search does the same work whatever the knot form of
// the record. In space the curves are searched as stored: there the chords
// of two crossing curves need not cross, and the start pairs that the
// tight boxes of the copy leave were seen to miss crossings. A copy that
// cannot be made leaves the curve as stored. use[k] is the curve to work
// on, own[k] the copy to release with yxccFreeWork (null when the curve
// itself is used). 0; -10 no memory.
int yxccWorkCurves(int dim, YCrv* crv1, YCrv* crv2, YCrv* use[2], YCrv* own[2]);
void yxccFreeWork(YCrv* own[2]);

// The search of yxccBi without its caps on chords and candidates, for a
// pair whose capped search overflowed although nothing of the two curves
// lies along the other (many crossings): statuses as yxccBi, never 2.
int yxccBiAll(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* inum_p, YXccPair** ipair,
              int ends[4], int rev[2]);
// Whether a stretch of one curve lies along the other: a common range
// (ykcc00), or for segments and free curves a close range within tol[0]
// (ykcc05). 1 yes; 0 no; -9 a search failed.
int yxccLieAlong(int dim, YCrv* crv1, YCrv* crv2, double tol[2]);

// Roots in [0, 1], ascending, of the Bezier function with control values c
// of degree 1, 2 or 3; *ns receives the count (at most 3, so roots has room
// for three). All return 0.
int yxccR14_10(const double c[2], int* ns, double roots[]);
int yxccR14_20(const double c[3], int* ns, double roots[]);
int yxccR14_30(const double c[4], int* ns, double roots[]);
int yxccR14_31(const double c[4], int* ns, double roots[]);
int yxccR14_32(const double c[4], int* ns, double roots[]);
int yxccR14_33(const double c[4], int* ns, double roots[]);
int yxccR14_34(const double c[4], int* ns, double roots[]);
int yxccR14_35(const double c[4], int* ns, double roots[]);
// Real roots of a0 + a1 x + a2 x^2 with det = a1^2 - 4 a0 a2 (see the
// source for which roots are kept).
int yxccR14_02(const double a[3], double det, int* n, double x[]);
// One root of the cubic on [lb, ub] with f(lb) = fl, f(ub) = fu of
// opposite signs.
int yxccR14_38(const double c[4], double lb, double ub, double fl, double fu, double* root);
// Value and derivative of the cubic at t.
int yxccR14_39(const double c[4], double t, double* f0, double* f1);

// True when the innermost traced frame snaps (snap mode TRACE and the frame
// traced): the untraced workers snap under their caller's level.
bool yxccSnapping();

// The crossing records of the first common range rg1[0], rg2[0] of two
// curves: its end nearer ip (ip_flag not 0), its start alone (max_num 1 or a
// range shorter than tol[0]), else its start (YSTART) and end (YEND). Points
// of three doubles in p1/p2, parameters in t1/t2, range flags in rf; *n_p
// receives 1 or 2. 0; 1 an unbounded line (no records); -9 an evaluation
// failed (reported).
int yxccRangeEnds(int dim, const YCrv* crv1, const YCrv* crv2, const YaPrmRange* rg1,
                  const YaPrmRange* rg2, int ip_flag, const double* ip, const double* tol,
                  int max_num, double p1[2][3], double p2[2][3], double t1[2], double t2[2],
                  int rf[2], int* n_p);

// ---------------------------------------------------------------------------
// Stages of the general crossing search by sub-range boxes
// ---------------------------------------------------------------------------

// One sub-range of a curve with its box and its chords.
struct YXccSeg {
  int done;              // 1 once its chords exist
  int pos;               // 1 first of the range, 2 last, 3 the only one, 0 inside
  double ts, te;
  double box[6];         // min x, y, z, max x, y, z
  const double* cp;      // control points of a whole Bezier span, else null
  int nchord;
  int first_chord;
};

// One chord: end tag (+-1, 3 on curve 1; +-2, 4 on curve 2; 0 inside),
// parameters and points of its ends.
struct YXccChord {
  int tag;
  double t0, t1;
  double p0[3];
  double p1[3];
};

int yxccC0(int dim, YCrv* crv1, YCrv* crv2, double tol[2], double ts[2], double te[2],
           int rev[2]);
int yxccC1(YCrv* crv, double ts, double te, int* nseg_p, int start_brk[2], int end_brk[2],
           int* period_brk_p);
int yxccC2(int dim, YCrv* crv1, YCrv* crv2, int nseg1, int nseg2, double ts[2], double te[2],
           int start_brk[4], int end_brk[4], int period_brk[2], double tol[2],
           YXccSeg seg1[], YXccSeg seg2[], int* npair_p, int pairs[100][2],
           int (**ovf_p)[2]);
int yxccC9(YCrv* crv, int nseg, double ts, double te, double tol[2], YXccSeg seg[]);
int yxccC8(YCrv* crv, int nseg, double ts, double te, int start_brk[2], int end_brk[2],
           int period_brk, double tol[2], YXccSeg seg[]);
int yxccC3(int dim, YCrv* crv, int which, YXccSeg* seg, double chord_tol[2], int* nchord_p,
           YXccChord** chords_p, int* cap_p);
int yxccC4(int dim, YCrv* crv1, YCrv* crv2, int npair, int pairs[100][2], int ovf[][2],
           YXccSeg seg1[], YXccSeg seg2[], YXccChord chords[], double margin, int* ncand_p,
           int (**cand_p)[2], int ends[4]);
int yxccC5(int dim, int dim1, int dim2, int ncand, int cand[][2], YXccChord chords[],
           double tol[2], int* inum_p, YXccPair** ipair);

// ---------------------------------------------------------------------------
// Choice and thinning of crossings written into the crossing arrays
// ---------------------------------------------------------------------------

// Deletion rule of one crossing record: cumulative polyline lengths of the
// points on each curve, effect (0 not chosen, 1 kept, -1 deleted) and the
// range flag of a kept record.
struct YXDelInf {
  double add_len1;
  double add_len2;
  int effect;
  int rng_f;
};

int yxcc02Fq(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], int type,
             double tol[2], int max_num, int* xnum_out_p, YXDelInf delinf_p[]);
int yxcc02Fq1(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], double tol[2],
              int max_num, int* xnum_out_p, YXDelInf delinf_p[]);
int yxcc02Fq2(int dim, YCrv* crv1, YCrv* crv2, int xnum_in, YXccInf xinf_p[], double tol[2],
              int* xnum_out_p, YXDelInf delinf_p[]);
int yxcc02Cr(int dim, int xnum, YXccInf xinf_p[], int del_flag, YXDelInf delinf_p[],
             double tol[2], int max_num, int* num_p, double xpnt1[][3], double xt1[],
             int xendf1[], double xpnt2[][3], double xt2[], int xendf2[], int rng_f[]);
