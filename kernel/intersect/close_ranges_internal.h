// Internal to kernel/intersect: the workers of the common ranges and of the
// close ranges, and the range walk shared by the close-range workers and
// their snap helpers.
#pragma once

#include "kernel/intersect/ycommon.h"

// ---------------------------------------------------------------------------
// Common ranges
// ---------------------------------------------------------------------------

// Coincidence records of the general method, all in the caller's frame.
// One point of a curve: an end point (YCoinEndInf) or the nearest point on
// this curve of an end of the other curve (YCoinNearInf, same fields).
using YCoinNearInf = YCoinEndInf;
struct YCoinData {
  YCrv* crv_p;
  std::int32_t end_type;   // 0 both ends, 1 start, 2 end, 3 unbounded line, 4 whole closed curve
  std::int32_t end_num;
  YCoinEndInf* end_inf_p;  // [0] start, [1] end
  std::int32_t near_num;
  YCoinNearInf* near_inf_p;  // [j] the foot on this curve of end j of the other
};
struct YCoinHead {
  YCoinData* crv1_data_p;
  YCoinData* crv2_data_p;
  std::int32_t pair_num;
};

// Steps of the general method: end points and their pairing; candidate
// ranges between paired points (at most 6); verification by check points;
// merging (ykcc00M3 below). 0, or -30.
int ykcc00M0(int dim, YCrv* crv1, YCrv* crv2, double tol[2], YCoinHead* head);
int ykcc00M1(int dim, YCoinHead* head, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]);
int ykcc00N0(int dim, YCrv* crv1, YCrv* crv2, int num_data, YCoinEndInf* own[],
             YCoinEndInf* partner[], double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]);
int ykcc00M2(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]);
// Snap dumps of the records (only in TRACE mode under a traced caller).
// 0; -9 a missing record.
int ykcc00Lpr(const YCoinHead* head);
int ykcc00Epr(const YCoinEndInf* inf);
// The classification method: same arguments and results as ykcc00.
int ykcc00Old(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
              YaPrmRange range2[]);

// Steps of the classification method. ykccA0: the class code (1 to 6 by
// the end counts) and whether to swap the curves (1). ykccA1: candidates,
// verification, joining and the ranges on the second curve. ykccA2: the
// candidate spans by class; ykccB0: the common parameters on the first
// curve (at most 4, ascending); ykccA3: validity flags by check points;
// ykccA4: joins valid spans that touch; ykccA6: the ranges on the second
// curve; ykccA5: orients a pair alike (-2 a zero tangent).
int ykccA0(YCrv* crv1, YCrv* crv2, int* class_p);
int ykccA1(int dim, YCrv* first, YCrv* second, int cls, double tol[2], int* num_p,
           YaPrmRange r_first[], YaPrmRange r_second[]);
int ykccA2(int dim, YCrv* first, YCrv* second, int cls, double tol[2], int* count,
           YaPrmRange cand[3]);
int ykccB0(int dim, YCrv* first, YCrv* second, double tol[2], int* count, double para[4]);
int ykccA3(int dim, YCrv* first, YCrv* second, double tol[2], int count, YaPrmRange cand[],
           int flags[]);
int ykccA4(int count, YaPrmRange cand[], int flags[], int* num_p, YaPrmRange out[]);
int ykccA6(int dim, YCrv* first, YCrv* second, double tol[2], int count, YaPrmRange r_first[],
           YaPrmRange r_second[]);
int ykccA5(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int swap, YaPrmRange* r1,
           YaPrmRange* r2);

// Two unbounded lines (infinite or half-infinite): their common stretch as
// one pair of ranges in range1[0], range2[0]. A half-bounded range writes
// only the field its flag uses. 0 with *num_p 1; 1 with *num_p 0; -30 a
// failing callee.
int ykcc00Mi(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]);
// Two 3D line segments in closed form: 0 with the common stretch in
// *range1_p (forward) and *range2_p (the matching parameters); 1 none.
int ykcc00Ns3(YCrv* crv1, YCrv* crv2, double tol[2], YaPrmRange* range1_p,
              YaPrmRange* range2_p);
// Merges consecutive candidate ranges that meet (also across the seam of
// whole closed curves) and marks a full turn YALL/YRALL. *num_p in/out.
// 0; -9 more than three ranges; -30 a failing period inquiry.
int ykcc00M3(YCrv* crv1, YCrv* crv2, int* num_p, YaPrmRange range1[], YaPrmRange range2[]);

// ---------------------------------------------------------------------------
// Close ranges
// ---------------------------------------------------------------------------

// Check-point record of the close-range search: t1, t2, P (3), Q (3), mark.
using YChkPnt = double[9];
static_assert(sizeof(YChkPnt) == 72);

// Stretches along which crv1 and crv2 (line segments and free curves) run
// within chk_dist of each other: *num_p pairs {start, end}, range1 on crv1
// (never downwards, in increasing order), range2 the matching parameters on
// crv2. 0 ranges found; 1 none; -1 dim; -2 chk_dist <= 0; -3 max_num <= 0;
// -31 a tolerance <= 0; -99 a null curve or an unsupported pair (the
// latter not reported); a worker's failure (-9, -30).
int ykcc05(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
           int* num_p, double range1[][2], double range2[][2]);
// Workers by curve kinds, same arguments and results.
int ykcc05D0(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]);
int ykcc05D1(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]);
int ykcc05D1h(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
              int* num_p, double range1[][2], double range2[][2]);
int ykcc05D2(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]);
int ykcc05D2h(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
              int* num_p, double range1[][2], double range2[][2]);
// Marks the records of segment seg of curve A against the candidate
// segments list[0..cnt-1] of curve B; slot index (1 or 0) of A's records
// receives B's parameters. 0; -30.
int ykcc05E2(int dim, YCrv* crvA, YCrv* crvB, int seg, YChkPnt recsA[], int cnt, int list[],
             YChkPnt recsB[], double chk_dist, double tol[2], int index);
// Removes duplicates (equal t1) from sorted records. 0.
int ykcc05E3(int* cnt_p, YChkPnt recs[]);

// Acceptance rule of a run of marked check points.
enum class YkccRule { kSegments, kLine, kFree };

// Whether the run from record s to record e is long enough.
bool ykcc05Accept(YkccRule rule, int dim, double tol0, const double* s, const double* e);
// Runs of marked records (sorted by slot k1) into range pairs: range1 from
// slot k1, range2 from slot k2. 0 with *num_p ranges; 1 none.
int ykcc05Walk(int cnt, const YChkPnt recs[], int k1, int k2, YkccRule rule, int dim,
               double tol0, int max_num, int* num_p, double range1[][2], double range2[][2]);
// Snap dumps of the results and of a record array.
void ykcc05SnpOut(int status, int num, double range1[][2], double range2[][2]);
void ykcc05SnpRecs(const char* title, int cnt, const YChkPnt recs[]);
// Sorts records ascending by slot key, keeping equal keys in their order.
void ykcc05SortStable(int cnt, YChkPnt recs[], int key);
