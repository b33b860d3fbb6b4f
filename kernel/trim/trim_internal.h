// Steps and helpers shared by the sources of the trimming layer and its tests.
#pragma once

#include <cstddef>

#include "kernel/base/ykernel.h"
#include "kernel/trim/ytrim.h"

// --- In/out test of a parameter point, uv form of the boundaries ----------
// One entry per segment of a regular loop: the uv point groups sampled from
// the segment near the ray. An entry with uv_num above 0 owns uv_ary and
// uv_grp (work areas).
struct YKioBndWk {
  std::int32_t uv_num;       // uv points; 0 when the segment gave none
  double* uv_ary;            // uv_num points (u, v)
  std::int32_t uv_grp_num;   // point groups
  std::int32_t* uv_grp;      // per group: offset in doubles, point count
  std::int32_t start_f;      // 1 the points begin at the segment's start
  std::int32_t end_f;        // 1 the points end at the segment's end
};
// Sweep polygon of one element along the ray, relative to the ray origin.
struct YKioSweep {
  std::int32_t n_upper, n_lower;
  std::int32_t upper[8], lower[8];
  double pnt[7][2];
};

// Sides of the parameter area (flag 2 v constant, 1 u constant, 0 a pole).
int yguvD1(YSrf* srf, const double* tol, int* num_pedge, int* pedge_flag, double* pedge_uv);
// Matches every segment to a side: 0 all matched; 1 some did not.
int yguvD2(YSrf* srf, int uv_form, const double* tol, int num_pedge, const int* pedge_flag,
           double* pedge_uv);
int yguvD2_01(YBsrf* bsrf, YSgm* sgm, YCrv* crv3, int rng_dir, int close_flag,
              const double* mid_pnt, const double* mid_der, int pedge_flag, const double* side_uv,
              YCrv* pedge_crv3, YCrv* pedge_crv2, int uv_form, const double* tol, int styp);
// Projection of every boundary onto the surface: 0; 2; negative.
int yguvD3(YSrf* srf, int uv_form, double apx_tol, const double* tol);

// In/out code of uv; ykio00 also hands out the boundary datum with code 1
// (a work area the caller frees with WmFreeWk). -1 a tolerance not above 0
// or not finite; -9 also for a uv that is not finite (or beyond YKRECMAX).
int ykioD0(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, YPoleInf* pole_inf_p, int bndinf_flag, const double* tol,
           YPcbData** pcb_data_p);
// Plane trimmed by one full circle: 0, 1, 2; 3 not such a surface.
int ykioD3(YSrf* srf, const double* uv, const double* tol, double* uvq);
// Boundary datum of a point on a boundary: 0; -10.
int ykioF1(int uv_effect, const double* xyz, const double* uv, int bnd_n, int seg_n,
           int ends_flag, double t_xyz, double t_uv, YPcbData** pcb_data_p);

// Parameter-area stage: 0 inside, 1 on the border, 2 outside, 3 outside
// but doubtful, 4 inside next to a pole; -9.
int ykioD1(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, YPoleInf* pole_inf_p, const double* tol, double eps,
           double* uvo, double* uvq, int* q_pos);
int ykioF0(YSrf* srf, const double* point, const double* uv, const int* st_prd,
           const double* period, const double* tol, double eps, double* uvo, double* pa_point,
           double* pa_uv, int* pa_pos);
int ykioF2(YBsrf* bsrf, double su, double eu, double sv, double ev, const double* point,
           const double* uvo, double* pa_uv, int pa_pos, double* pa_point, const double* tol);

// Ray crossing count: 0, 1, 2, 3 bi-periodic; negative.
int ykioD2(YSrf* srf, const double* point, const double* uvo, const double* uvq, int q_pos,
           int st_parea, const int* st_prd, const double* period, YPoleInf* pole_inf_p,
           int bndinf_flag, const double* tol, YPcbData** pcb_data_p);
int ykioE2s(YPoleInf* pole_inf_p, int* poleu, int* polev, int* num_sing, double* sing_pnt);
int ykioE20(YSrf* srf, const double* point, const double* uvo, const double* uvq, int q_pos,
            int st_parea, const int* st_prd, const double* period, YPoleInf* pole_inf_p,
            const double* tol, int* dir_prm, double* uv_org, double* ts, double* te);
int ykioE21(YSrf* srf, const double* point, const double* uvo, int dir_prm,
            const double* uv_org, double ts, double te, const double* tol, double* box);
int ykioE22(YSrf* srf, const double* uvo, int dir_prm, double ts, double te, const double* tol,
            double* utol, double* vtol, double* uvbox);
int ykioE23(YSrf* srf, int cbnd_no, YSgm* sgm, const double* point, const double* uvo,
            int dir_prm, const double* uv_org, double ts, double te, const double* box,
            YPoleInf* pole_inf_p, int poleu, int polev, int num_sing, const double* sing_pnt,
            int bndinf_flag, const double* tol, int* xnum, YPcbData** pcb_data_p);
int ykioE24(YSrf* srf, YCbnd* cbnd_p, int* st_prd, double* period, int num_sing,
            double* sing_pnt, int poleu, int polev, const double* box, const double* uvbox,
            const double* tol, YKioBndWk* wk_bnd_p);
int ykioE25(YSrf* srf, const double* point, const double* uv, YCbnd* cbnd_p, int cbnd_no,
            YKioBndWk* wk_bnd_p, int dir_prm, const double* uv_org, double ts, double te,
            int bndinf_flag, double tol_rough, const double* tol, int* xnum,
            YPcbData** pcb_data_p);
int ykioF25(YSrf* srf, const double* uv, const double* hpnt, const double* uv_org, int dir_prm,
            double ts, double te, int num_uva, const double* uva, double hsgt, const double* tol,
            int* xnum);

// Recovery of undecided results: 0 to 3; -1; -10; -30 or a callee's status.
int ykioP0(YSrf* srf, const double* uv, const double* tol, YPcbData* pcb);
// Nearest crossing of a ray with the elements and their period copies.
int ykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
              const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
              const double* prm_tol, const double* origin, const double* direc,
              YKioCross* cross);
// Parameter on the uv curve of a point found at t3 on the 3D curve: 0; 1
// not within tol[0]; negative.
int ykioRe_10(const double* point, YBsrf* bsrf, YBcrv* bcrv, double t0, double ts, double te,
              double* t, double* uv, double* dist);

// --- Boundary-box structure: records, builders and their workers ---------
// Loops are numbered from 1 in the order of the surface's loop ring, and
// segments from 1 within their loop (point segments included). Pole flags:
// 0 none, 1 start of u, 2 start of v, 3 end of u, 4 end of v.

// One zero-filled record: type 0 YGpaHead, 1 CBOUNDARY_DATA, else
// SEGMENT_DATA. Null when no work area can be had.
void* ygpaLcr(int type);
// Links a loop record into the head's ring at its end (opt 1: and makes it
// the first). 0; -1 a null head.
int ygpaLa1(YGpaHead* gpahd_p, int opt, CBOUNDARY_DATA* dt_p);
// The same for a segment record in a loop record's ring.
int ygpaLa2(CBOUNDARY_DATA* cbd_p, int opt, SEGMENT_DATA* dt_p);
// Builders for surfaces periodic in neither, one or both directions; they
// fill the fresh head gpahd_p. 0; negative on failure.
int ygpaJ01(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead* gpahd_p);
int ygpaJ02(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead* gpahd_p);
int ygpaJ04(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead* gpahd_p);
// Segment records of one loop, in the loop's segment order; base_p gets the
// records of smallest u and v minimum, omaxsgbox the box of all of them.
// 0; -1 bad arguments; -10 no record; -30 a callee failed.
int ygpaL0(YSrf* srf, YCbnd* cbnd, const double* tol, CBOUNDARY_DATA* cbd_p, int cbnd_no,
           SEGMENT_DATA** base_p, double* omaxsgbox);
// Whole-period shifts that chain the nsgm records from the base records in
// each periodic direction (st_prd 0). 0; -1 a null base or nsgm below 1.
int ygpaL1(SEGMENT_DATA** base_p, int nsgm, int srf_side, const int* st_prd,
           const double* period);
// The shift in direction prd_dir (0 u, 1 v) that places next's start after
// prev's shifted end: opt 1 at or ahead, -1 at or behind, 0 nearest copy.
// *form 1 when a shift was made. 0.
int ygpaL1_01(const SEGMENT_DATA* prev, const SEGMENT_DATA* next, int prd_dir, double prd_leng,
              int opt, int* form, double* shift);
// The same between the first segment records of two loops (opt 0: within
// one whole period). 0.
int ygpaJ04_01(const CBOUNDARY_DATA* cbd1, const CBOUNDARY_DATA* cbd2, int prd_dir,
               double prd_leng, int opt, int* form, double* shift);
// Parameter box of a base surface: natural ranges cut to the finite ends
// of the effective ranges. 0; -30.
int ygpaL5(const YBsrf* bsrf, double* hu, double* hv);
// Pole flag of a point: 0 on a pole (poleflag, the pole's parameter in
// uv_p), 1 not on a pole or no pole information, -9 no pole information.
int yksfJ2(const YSrf* srf_p, const double* ixyz_p, const double* tol, double* xyz_p,
           double* uv_p, int* poleflag);
// Joint records that close the loop's shifted chain, walking along pole
// lines where a joint meets a pole. 0; -9; -10.
int ygpaL2(CBOUNDARY_DATA* cbd_p, int cbnd_no, int nseg, const YSrf* srf, const int* st_prd,
           const double* period, const double* tol);
// Kind of a loop by its total turning (ygpaL3 on the stored records,
// ygpaL4 on the shifted ones, which also finds seam loops). 0; -30.
int ygpaL3(const CBOUNDARY_DATA* cbd_p, const double* ptol, int* loop);
int ygpaL4(const CBOUNDARY_DATA* cbd_p, const double* ptol, int* loop);
// --- end of the boundary-box structure functions -------------------------

// --- Dissection list ---------------------------------------------------------
// One zero-filled record: type 0 YDscHead, 1 YDscData, else YDscSet. Null
// when no work area can be had.
void* ydscLcr(int type);
// Appends a set to the set ring. 0; -1 a null head.
int ydscLa1(YDscHead* dschd, YDscSet* st);
// Appends a record to the record ring (opt 1: and makes it the first).
// 0; -1 a null head.
int ydscLa2(YDscHead* dschd, int opt, YDscData* dt);
// Sorts the records by cs3prm in place (opt 0 ascending, else descending),
// moving contents, never links. 0.
int ydscLs2(YDscHead* dschd, int opt);
// Exchanges the contents of two records, links kept. 0.
int ydscLc2(YDscData* dt1, YDscData* dt2);
// Length of the run of records from startdt that lie at one place of the
// curve (within told in parameter and tol[0] in space) and the record after
// it. 0.
int ydscFg2(const YDscHead* dschd, YDscData* startdt, double told, const double* tol, int* num_p,
            YDscData** nextdt_p);
// Crossing type of a pair of states: 0 no change, 1 a stretch on the face
// starts, 2 it ends. 0; -1 a state outside 1..4 or the pair 4, 4.
int ydscLck(int cros_prev, int cros_post, int* type);
// Dump of a list into the snap output when the caller is traced. 0.
int ydscLpr(const YDscHead* dschd);
// Groups the sorted records of a list into sets of coincident crossings
// with their curve parameters. 0; -9 no parametric tolerance; -10.
int ydscK04(YDscHead* dschd, const double* tol);
// Extraction triggers of the sets from the states around their crossings;
// repairs a group split by the seam of a closed curve. 0; 1 a refused pair
// of states.
int ydscK06(YDscHead* dschd, const double* tol);
// Turns the list of a closed curve to begin at its first start trigger,
// moving the sets passed over one period on. 0; -9.
int ydscK07(YDscHead* dschd);
// Side of the curve crv3_p between its parameters t0 and t1 (1 inside,
// 2 outside, 3 undecided) by the side of the boundary curve crvb_p on which
// num - 1 inner samples lie (ydscL3), or by the in/out test of num samples
// from t0 on (ydscL4). -30 on failure.
int ydscL3(YSrf* srf, const YCrv* crv3_p, const YCrv* crvb_p, double t0, double t1, int num,
           const double* tol);
int ydscL4(YSrf* srf, const YCrv* crv3_p, double t0, double t1, int num, const double* tol);
// States before and after every crossing of the list not yet decided. 0;
// -30.
int ydscK05(YSrf* srf, const YCrv* crv3_p, const double* tol, YDscHead* dschd);
// Crossing records of the general path. uv is the period shift applied to
// the working copy of the dissected uv curve (cs_uv is given without it).
// ydscL0: a crossing from the general intersection (p1 on the segment's uv
// curve, p2 on the copy). ydscL2: two uv lines (xpint: point on the
// segment's line, its relative position, point on the copy, its relative
// position; b and s the lines' parameter ends). ydscL1: the ends of a
// common range. 0 and the record(s); 1 none; -9; -10; -30.
int ydscL0(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YPcData* p1,
           const YPcData* p2, double cb3prm, double cs3prm, const double* uv, const double* tol,
           YDscData** dt_p);
int ydscL2(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
           const double* xpint, const double* b, const double* s, const double* uv,
           const double* tol, const double* ptol, YDscData** dt_p);
int ydscL1(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
           const YaPrmRange* range1, const YaPrmRange* range2, const double* uv,
           const double* tol, const double* ptol, YDscData** dt1, YDscData** dt2);
// Surface points of two uv points: 0 within tol[0] of each other; 1 apart;
// -30.
int ydscL00(const YSrf* srf, const double* pnt1, const double* pnt2, const double* tol,
            double* xyz1, double* xyz2);
// Parameter of the 3D point xyz on crv (flag YSON / YEON: the curve's own
// end parameter). 0; -9; -30.
int ydscL01(const YCrv* crv, const double* xyz, int flag, const double* tol, double* prm);
// States before and after a crossing from the boundary tangent, the curve
// tangent and the surface normal at uv. 0; -9.
int ydscL02(const YSrf* srf, const YCrv* crvb, const YCrv* crvs, double prmb, double prms,
            const double* uv, const double* tol, int* cros_flag, int* cros_prev, int* cros_post);
// Parameter ends of a common range on both uv curves. 0; 1 no ends; -9.
int ydscL10(const YCrv* crvb, const YCrv* crvs, const YaPrmRange* range1,
            const YaPrmRange* range2, double* tb, double* ts);
// uv points and end flags at one end of a common range. 0; -9; -30.
int ydscL11(const YCrv* crvb, const YCrv* crvs, double prmb, double prms, int pflag,
            const double* ptol, double* pnt1, double* pnt2, int* flag1, int* flag2);
// Crossings of one boundary segment record with the working copy crv2_p
// of the dissected uv curve (ibox its uv box): as it lies (shifted by uv
// already), on every whole-period shift in one direction, or in both.
// Records are added to dschd. 0; -9; -10; -30.
int ydscK00(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, YCrv* crv2_p,
            const double* ibox, const double* uv, const double* tol, const double* ptol,
            YDscHead* dschd);
int ydscK01(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
            const double* ibox, int dir, double period, const double* tol, const double* ptol,
            YDscHead* dschd);
int ydscK02(const YSrf* srf, const SEGMENT_DATA* sgd, YCrv* crv3, const YCrv* crv2_p,
            const double* ibox, const double* period, const double* tol, const double* ptol,
            YDscHead* dschd);
// The two end records of the curve (the start one first in the ring).
// 0; -9; -10; -30.
int ydscK03(const YSrf* srf, YCrv* crv3, const YCrv* crv2_p, const double* tol, YDscHead* dschd);
// Every crossing of the curve with the trimming segments of gpahd in a new
// list sorted by cs3prm. 0; -9; -10; -30.
int ydscJ00(YSrf* srf, const YGpaHead* gpahd, YCrv* crv3, YCrv* crv2, const double* tol,
            const double* ptol, YDscHead** dschd_p);
// Sets, states and triggers of a crossing list. 0; 1 no stretch; -30.
int ydscJ01(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead* dschd);
// Adds the surface's point boundaries at the ends of csdata's curve. 0;
// -9; -10.
int ywconsfJ01(const YSrf* srf, const double* tol, YCsData* csdata);
// Crossings of the iso line with every boundary record (dschd1) and the
// stretches along the boundary (dschd2); *st_yxcc02_p 1 when the general
// intersection was needed. 0; -1; -9; -10; -30.
int ydscJ10(YSrf* srf, const YGpaHead* gpahd, YCrv* crv3, YCrv* crv2, int dir, double prm,
            const double* tol, const double* ptol, YDscHead** dschd1_p, YDscHead** dschd2_p,
            int* st_yxcc02_p);
// Sets and triggers of an iso-line crossing list. 0; -30.
int ydscJ11(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead* dschd);
// Leaves the result of the two lists of ydscJ10 in *dschd1_p. 0; -1; -30.
int ydscJc(YSrf* srf, const double* tol, YDscHead** dschd1_p, YDscHead** dschd2_p);
// Workers of the iso-line path.
int ydscK10(YSrf* srf, const SEGMENT_DATA* sgd, int dir, double prm, const double* tol,
            const double* ptol, YDscHead* dschd1, YDscHead* dschd2, YDscData** first1,
            YDscData** first2, int* num1, int* num2, int* st_yxcc02);
int ydscK11(const SEGMENT_DATA* sgd, const int* st_prd, const double* period, int dir, double prm,
            const double* ptol, int* shiftN1, int* shiftN2);
int ydscK12(YDscData* first, int num, const double* boxbase, const int* st_prd,
            const double* period, int dir, double prm, const double* ptol);
int ydscK13(YSrf* srf, const double* boxbase, const int* st_prd, const double* period, int dir,
            double prm, YCrv* crv3_p, YCrv* crv2_p, const double* tol, YDscHead* dschd);
int ydscK15(YSrf* srf, const double* tol, YDscHead* dschd);
int ydscK16(YDscHead* dschd);
int ydscK17(YDscHead* dschd);

// --- Dissection along iso-parameter lines ----------------------------------
// dir 0: the iso line is u = prm (the iso curve runs in v); dir 1: v = prm.
// Crossing arrays: uv points of three doubles (u, v, 0) and parameters.

// Alternating states of an iso-line list: open curves in pairs (enter,
// leave), closed curves by the phase of the first decided stretch. 0; -30.
int ydscK15_01(YSrf* srf, const double* tol, YDscHead* dschd);
int ydscK15_02(YSrf* srf, const double* tol, YDscHead* dschd);
// Crossing record of one iso-line crossing (not linked). 0; -9; -10; -30.
int ydscL5(YSrf* srf, const SEGMENT_DATA* sgd, const YDscHead* dschd1, const double* cbuv,
           const double* csuv, double cbprm, double csprm, const double* tol,
           const double* ptol, YDscData** dt_p);
// Improves num crossings of the 3D boundary curve crvb with the iso circle
// crvs of a cylinder (3D points and parameters). 1 some improved; 0.
int ydscM0(YSrf* srf, const YCrv* crvb, const YCrv* crvs, const double* tol, const int* num,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt);
// Common range of a segment lying along the iso line, as two records in
// dschd2. 0 registered; 1 none; -9.
int ykccK0(const SEGMENT_DATA* sgd, int dir, double prm, const double* tol, const double* ptol,
           YDscHead* dschd2, YDscData** first2, int* num2);
// The boundary point at t3 against the iso curve; types 1 (start) and 2
// (end) also make the record. 0 on the curve; 1 not; -9; -10.
int ykccK0_01(const SEGMENT_DATA* sgd, const YCrv* crvb3, const YCrv* crvb2, const YCrv* crvs3,
              const YCrv* crvs2, double t3, double t2, int type, const double* tol,
              YDscData** dt_p);
// Crossing of the straight uv stretch spnt..epnt with the iso line (the
// larger end included, the smaller excluded): uvpnt (u, v), num 0 or 1. 0.
int yxccK0(const double* spnt, const double* epnt, int dir, double prm, double* uvpnt,
           int* num);
// Line, circle and ellipse uv boundaries: up to two crossings. 0; -9.
int yxccK1(const YCrv* crv, const double* spnt, const double* epnt, int dir, double prm,
           double* uvpnt, double* tt, int* num);
int yxccK2(const YCrv* crv, const double* box, int dir, double prm, double (*uvpnt)[3],
           double* tt, int* num);
int yxccK2_01(double radius, const YCirAtr* cir, const double* base_x, const double* base_y,
              int dir, double prm, double* tt, int* num);
// Quadrant 1..4 of a uv point about the circle's centre.
int yxccK2_02(const YCirAtr* cir, const double* pnt);
int yxccK3(const YCrv* crv, const double* box, int dir, double prm, double (*uvpnt)[3],
           double* tt, int* num);
int yxccK3_01(double lradius, double sradius, const YElpAtr* elp, const double* base_x,
              const double* base_y, int dir, double prm, double* tt, int* num);
// Free-curve uv boundaries: up to 20 crossings (boundary point, iso point,
// boundary parameter, iso parameter). 0; -9; -30 (yxccK4).
int yxccK4(YCrv* cbcrv, YCrv* cscrv, const double* box, int dir, double prm, const double* ptol,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt, int* num);
int yxccK40(YCrv* cbcrv, YCrv* cscrv, const double* ptol, double (*cbpnt)[3],
            double (*cspnt)[3], double* cbtt, double* cstt, int* num);
int yxccK41(YCrv* cbcrv, YCrv* cscrv, const double* box, int dir, double prm,
            const double* ptol, double (*cbpnt)[3], double (*cspnt)[3], double* cbtt,
            double* cstt, int* num);
// One Bezier segment (m + 1 control points cp over ts..te) of a curve whose
// own range runs from startPRM to endPRM: crossings from index inum on. 0
// some added (*num of them); 1 none.
int yxccL0(int m, int dir, double prm, double startPRM, double endPRM, const double* startPT,
           const double* endPT, double ts, double te, int inum, const double* cp,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt, int* num);
// Control-polygon edges crossing the iso line (the ends replaced by the
// curve's exact ends where the segment holds them). 0.
int yxccL0_01(int m, int dir, double prm, double startPRM, double endPRM, const double* startPT,
              const double* endPT, double ts, double te, const double* cp, int* count);
// Power form of the fixed coordinate minus prm, highest power first. 0.
int yxccL0_02(int m, int dir, double prm, const double* cp, double* coef);
// Segment parameters of the extremes of that coordinate inside 0..1. 0.
int yxccL0_03(int m, const double* coef, double ts, double te, double* val, int* nval);
// 0 the segment's crossing lies within the curve's range; 1 it does not.
int yxccL1(int m, int dir, double prm, const double* cp, double ts, double te, double startPRM,
           double endPRM, const double* startPT, const double* endPT);
// --- end of the dissection along iso-parameter lines ----------------------

// Decision of the recovery when no ray decided: votes[k] counts the targets
// that answered k (3 undecided, 4 doubtful inside, 6 doubtful outside); the
// answer k - 4 of the first k of 4, 5, 6 that holds more than 80 % of all
// votes, else 3.
int ykioP0_03(const int* votes);

// Fills a boundary datum: xyz, uv (third value 0.0), the loop and segment
// numbers from 1, the ends flag and both parameters.
void ykioP1_03(YPcbData* pcb, const double* xyz, const double* uv, int bnd_n, int seg_n,
               int ends_flag, double t_xyz, double t_uv);

namespace trim {

constexpr double kBoxOpen = 1.0e50;

// Empty uv box: minima 1.0e50, maxima -1.0e50.
inline void EmptyUv(double* box) {
  box[0] = box[1] = kBoxOpen;
  box[2] = box[3] = -kBoxOpen;
}
// box grows by add (both uv boxes).
inline void UnionUv(double* box, const double* add) {
  for (int k = 0; k < 2; ++k) {
    if (add[k] < box[k]) box[k] = add[k];
    if (add[k + 2] > box[k + 2]) box[k + 2] = add[k + 2];
  }
}
// box of the two uv points a and b.
inline void PairUv(const double* a, const double* b, double* box) {
  for (int k = 0; k < 2; ++k) {
    box[k] = a[k] < b[k] ? a[k] : b[k];
    box[k + 2] = a[k] < b[k] ? b[k] : a[k];
  }
}

// One zero-filled work area of size bytes; null (with msg snapped when
// snap and the failure reported) when none can be had.
void* NewRecord(std::size_t size, bool snap, const char* msg);

// Frees one loop record with its segment ring. 0; -9 a release failed.
int FreeLoopRecord(CBOUNDARY_DATA* cbd);

}  // namespace trim
