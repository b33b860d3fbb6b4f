// Internal to kernel/intersect: the workers of the crossing search (start
// pairs, crossing records, segment overlaps, closed forms, Newton
// refinement) and the root finders of the ray test against Bezier-segmented
// curves. Not for callers of the kernel.
#pragma once

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/yintersect.h"

// ---------------------------------------------------------------------------
// Crossing work record: 15 doubles, addressed by these indices. Lists of
// records are contiguous arrays with an int count.
// ---------------------------------------------------------------------------

using YXccInf = double[15];
static_assert(sizeof(YXccInf) == 120);

constexpr int IDX_X1 = 0;     // point on curve 1 (3 doubles)
constexpr int IDX_T1 = 3;     // its parameter on curve 1
constexpr int IDX_END1 = 4;   // end class on curve 1 (-10 start, 0 inside, +10 end)
constexpr int IDX_ACT1 = 5;   // 10.0 for a virtual (deemed) crossing, else 0.0
constexpr int IDX_DUP1 = 6;   // -10.0 opens a common range, +10.0 closes it
constexpr int IDX_X2 = 7;     // point on curve 2 (3 doubles)
constexpr int IDX_T2 = 10;
constexpr int IDX_END2 = 11;
constexpr int IDX_ACT2 = 12;
constexpr int IDX_DUP2 = 13;
constexpr int IDX_DST = 14;   // distance between the two points
constexpr int kXccInfLen = 15;

// ---------------------------------------------------------------------------
// Crossing records and result lists
// ---------------------------------------------------------------------------

// Chooses among the real (xinf1_p) and virtual (xinf2_p) crossings, sorts
// and thins them and builds a new YHICC list of at most max_num entries
// (ip_flag 1: the one crossing nearest ip). 0 list made; 1 both lists
// empty; -1 a negative count; -9, -10.
int yxccBz(int dim, YCrv* crv1, YCrv* crv2, int xpnum1, YXccInf xinf1_p[], int xpnum2,
           YXccInf xinf2_p[], int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p);
// Virtual crossings at the curves' ends; xinf_p has room for four records.
// 0 found (*xnum_p records); 1 none; -9, -10.
int yxccBy(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip_prm1, double ip_prm2,
           double tol[2], int max_num, int* xnum_p, YXccInf xinf_p[]);
// Whether an end point is the mutual nearest point (termflag 1 curve 1's
// end, 2 curve 2's, 3 both). 0 accept; 1 reject; -9, -10.
int yxccBx(int dim, YCrv* crv1, YCrv* crv2, double xpnt1[3], double xpnt2[3], int termflag,
           double tol[2]);
// Sorts the records ascending by IDX_T1 (selection, equal keys unordered).
// 0; -9.
int yxccCp(int xnum, YXccInf xinf_p[]);
// Removes duplicate records in place. 0; -9.
int yxccFq(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int xnum_in, YXccInf xinf_p[],
           int* xnum_out_p);
// The two lists one after the other in a new work area (free with
// WmFreeWk). 0; -10.
int yxccCn(int xnum1, YXccInf xinf1_p[], int xnum2, YXccInf xinf2_p[], int* xnum_p,
           YXccInf** xinf_p);
// Copies the record of least IDX_DST (the first of equal ones). 0.
int yxccCs(int dim, double tol[2], int xnum_in, YXccInf xinf_p[], YXccInf* xinf_out);
// A new YHICC list from the records. 0; -10.
int yxccCr(int dim, int xnum, YXccInf xinf_p[], double tol[2], YHead** head_p);
// A new YHICC list from point and parameter arrays. 0; -10.
int ywicccvA1(YCrv* crv1, YCrv* crv2, int num, double pnt1[][3], double pnt2[][3],
              double para1[], double para2[], int rng_f[], double tol, YHead** head_p);

// ---------------------------------------------------------------------------
// Nearest points and overlap of two 3D segments
// ---------------------------------------------------------------------------

// Two YLSEG curves: 0 real crossing (1 record); 1 deemed crossing (1
// record); 2 collinear within tol[0] (0 to 2 records); 5 no crossing; -2 a
// curve is not a segment. IDX_DST holds the squared distance.
int yxccU3(YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YXccInf inf_pp[4]);

// ---------------------------------------------------------------------------
// Closed-form crossings of lines and circles
// ---------------------------------------------------------------------------

// Two lines (dim 2 or 3). 0 (*xnum_p 0 or 1); 1 the lines overlap; -2, -9.
int yxccBa(int dim, YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf[15]);
// A line and a circle in the plane, in either order. 0; -2, -9.
int yxccBd(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]);
// Two circles in the plane. 0; -2, -9.
int yxccBf(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]);
// A line and a circle in space (copln_flg 1: in one plane; nrm the unit
// normal of the circle's plane). 0; -2, -9.
int yxccEd(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int copln_flg, double nrm[3],
           int* xnum_p, double xinf1[15], double xinf2[15]);
// Two circles in space. 0; -2, -9.
int yxccEf(YCrv* crv1_p, YCrv* crv2_p, double tol[2], int copln_flg, double nrm1[3],
           double nrm2[3], int* xnum_p, double xinf1[15], double xinf2[15]);
// A line and a circle in the circle's plane (points and parameters only).
// 0; -1 no circle; -9.
int yxccEe(double lin_pnt[3], double lin_dir[3], YCirAtr* circle, double tol[2], int* xnum_p,
           double xinf1[15], double xinf2[15]);
// Two circles in one plane (points and parameters only). 0; 1 the circles
// lie on one another; -2, -9.
int yxccEg(YCirAtr* circle1, YCirAtr* circle2, double tol[2], int* xnum_p, double xinf1[15],
           double xinf2[15]);

// ---------------------------------------------------------------------------
// Newton refinement of crossing pairs
// ---------------------------------------------------------------------------

// A crossing of the two base curves near (prm1, prm2). 0 found; 1 none;
// -9, -10.
int yxccBp(int dim, YCrv* crv1, YCrv* crv2, double prm1, double prm2, double tol[2],
           double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p);
// Both parameters put into their curves' ranges. 0 both inside; 1 one
// outside; -1.
int yxccBq(YCrv* crv1_p, YCrv* crv2_p, double xprm1_in, double xprm2_in, double* xprm1_out_p,
           double* xprm2_out_p);
// Residuals, Jacobian and squared distance of a pair from the points and
// first two derivatives e1, e2 (9 doubles each); x is not read. 0.
int yxccCaX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double f[2]);
int yxccCbX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double jac[4]);
int yxccCcX(int dim, YCrv* crv1, YCrv* crv2, double x[2], double e1[9], double e2[9],
            double* dist2);

// ---------------------------------------------------------------------------
// 2D bounded line (origin + t direc, ts <= t <= te, direc of unit length)
// against a curve. Results: nt crossings, t1 the line parameters, t2 the
// curve parameters, uv three doubles a crossing (the first two written).
// ---------------------------------------------------------------------------

// Workers by curve kind; always 0. The line worker writes at most one
// crossing, the circle and ellipse workers at most two.
int yxccR11(double origin[2], double direc[2], double lb, double ub, double org[2],
            double drc[2], double ts, double te, double ptol, int* nt, double t1[],
            double t2[], double uv[]);
int yxccR12(double origin[2], double direc[2], double lb, double ub, double center[2],
            double radius, double x[2], double y[2], double ts, double te, double ptol,
            int* nt, double t1[], double t2[], double uv[]);
int yxccR13(double origin[2], double direc[2], double lb, double ub, double center[2],
            double a, double b, double x[2], double y[2], double ts, double te, double ptol,
            int* nt, double t1[], double t2[], double uv[]);
// Bezier-segmented non-rational free curve of degree ord (1 to 3); at most
// max_num crossings (none when max_num < 1).
int yxccR14(double origin[2], double direc[2], double lb, double ub, int ord, int nsgm,
            double brk[], double cp[], int form, double ts, double te, int max_num,
            double ptol, int* nt, double t1[], double t2[], double uv[]);

// ---------------------------------------------------------------------------
// General crossing search and its start pairs
// ---------------------------------------------------------------------------

// Start pair: point (3) and parameter on curve 1, point and parameter on
// curve 2.
using YXccPair = double[8];
static_assert(sizeof(YXccPair) == 64);

// Start pairs of two curves without a closed form. *ipair points at the
// caller's array of 100 pairs on entry; with more it points at a work area
// the caller frees with WmFreeWk. ends (cleared by the caller) marks the
// curve ends taking part; rev is 1 for a curve searched in reversed order.
// 0; 1 apart; 2 capacity exceeded (curves running along each other); -9,
// -10.
int yxccBi(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int max_num, int* inum_p,
           YXccPair** ipair, int ends[4], int rev[2]);
// Crossing records from start pairs by Newton, repeats dropped; xary has
// room for inum records. 0; -1 inum negative; -9.
int yxccBj(int dim, YCrv* crv1, YCrv* crv2, int inum, YXccPair ipair[], double tol[2],
           int* xnum_p, YXccInf xary[]);
// Moves the start pair nearest pnt to the front and copies it to
// nst_ipair. 0; -9 no start pair.
int yxccCm(int dim, int inum, YXccPair ipair[], double pnt[3], double tol[2],
           YXccPair* nst_ipair);

// ---------------------------------------------------------------------------
// Curve/curve intersection entry and its cases
// ---------------------------------------------------------------------------

int yxccAb(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p);
int yxccAx(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p);
int yxccAc(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p);
int yxccAd(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p);
int yxccDc(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           int copln_flg, double nrm[3], YHead** head_p);
int yxccDd(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           int copln_flg, double nrm1[3], double nrm2[3], YHead** head_p);
// A line and a circle (either order) in one plane within tol: 1 coplanar,
// 0 not (nrm the circle's unit normal); -1 not a line and a circle; -9.
int ykcpD1(YBcrv* bcrv1, YBcrv* bcrv2, double tol[2], double nrm[3]);
// Two circles in one plane within tol: 1, 0; -9.
int ykcpD2(YBcrv* bcrv1, YBcrv* bcrv2, double tol[2], double nrm1[3], double nrm2[3]);

// Coincident or closely running curves: the ends of their first common
// range (or of close stretches) as a YHICC list. 0; 1 none; negative.
int yxccBc(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p);

// Common and close ranges of two curves (ykcc00, ykcc05): kernel/intersect/ycommon.h.

// ---------------------------------------------------------------------------
// Crossing arrays: xpnt1 (3 doubles), xt1, xendf1 (YeEndsf), xpnt2, xt2,
// xendf2 and rng_f (YSTART opens a common stretch, YEND otherwise), each
// with room for max_num entries.
// ---------------------------------------------------------------------------

// Real and virtual crossing records chosen, thinned and written into the
// arrays. 0; 1 nothing written; negative on failure.
int yxcc02Bz(int dim, YCrv* crv1, YCrv* crv2, int xpnum1, YXccInf xinf1_p[], int xpnum2,
             YXccInf xinf2_p[], int ip_flag, double ip[3], int type, double tol[2], int max_num,
             int* num_p, double xpnt1[][3], double xt1[], int xendf1[], double xpnt2[][3],
             double xt2[], int xendf2[], int rng_f[]);
// Common ranges (else an end-point crossing, else close stretches) into
// the arrays. 0; 1 none; -9.
int yxcc02Bc(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
             int max_num, int* num_p, double xpnt1[][3], double xt1[], int xendf1[],
             double xpnt2[][3], double xt2[], int xendf2[], int rng_f[]);
// Point pairs into the arrays with their end flags. 0.
int ywicccvM0(YCrv* crv1, YCrv* crv2, int num, double pnt1[][3], double pnt2[][3],
              double para1[], double para2[], int rng_f[], double tol, int* num_p,
              double xpnt1[][3], double xt1[], int xendf1[], double xpnt2[][3], double xt2[],
              int xendf2[], int orng_f[]);

// ---------------------------------------------------------------------------
// One crossing near start parameters
// ---------------------------------------------------------------------------

// Newton search for the least distance of two base curves. 0; 1; -9.
int yxccBp2(int dim, YBcrv* bcrv1, YBcrv* bcrv2, double iprm1, double iprm2, double tol[2],
            double xpnt1[3], double* xprm1_p, double xpnt2[3], double* xprm2_p);
int yxccCc2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double* value_p);
int yxccCa2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double func[2]);
int yxccCb2(int dim, YBcrv* bcrv1, int pkt1_flag, YvfcPktTbl* pkt1, YBcrv* bcrv2,
            int pkt2_flag, YvfcPktTbl* pkt2, double x[2], double jmtx[2][2]);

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
