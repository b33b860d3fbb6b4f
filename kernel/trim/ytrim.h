// Trimming boundaries: the boundary-box structure of a trimmed surface
// (loop and segment records with their uv boxes) and the uv form of the
// boundary segments.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"

// --- Boundary-box structure records ----------------------------------------
// A uv box is four doubles: u minimum, v minimum, u maximum, v maximum.
// Every record is zero-filled in a work area of its own (WmAllcWk); the
// structure owns its loop and segment records, not the surface, its loops
// or its segments.

struct SEGMENT_DATA;
struct CBOUNDARY_DATA;

// One segment of a loop; the records of a loop form a circular ring.
struct SEGMENT_DATA {
  SEGMENT_DATA* next_p;
  SEGMENT_DATA* prev_p;
  std::int32_t cbnd_no;      // loop number, from 1
  std::int32_t seg_no;       // segment number in its loop, from 1
  std::int32_t seg_form;     // 1 trimming segment, 3 joint, 4 pole line
  std::int32_t shift_form;   // 0 none, 1 in u, 2 in v, 3 both
  YSgm* seg_p;               // the trimming segment; null for pole lines
  double box[4];             // uv box in the stored position
  std::int32_t spnt_pole;    // 0 none; 1 start of u, 2 start of v, 3 end of u, 4 end of v
  std::int32_t epnt_pole;
  double spnt[3];            // uv start point (u, v, 0)
  double epnt[3];            // uv end point
  double shiftU;             // whole periods to add in u
  double shiftV;             // whole periods to add in v
};

// One loop; the loop records of a structure form a circular ring.
struct CBOUNDARY_DATA {
  CBOUNDARY_DATA* next_p;
  CBOUNDARY_DATA* prev_p;
  std::int32_t cbnd_no;      // number of the surface's loop, from 1
  std::int32_t bnd_form;     // 1 regular loop; 2 a point loop on a pole
  std::int32_t seg_n;        // segment records in the ring
  std::int32_t loop;         // kind: 0 no winding, 1..4 seam loops, 5 ccw, 6 cw
  double boxbase[4];         // box after the shifts
  double boxorg[4];          // box as stored
  SEGMENT_DATA* sgd_p;       // first segment record; null when none
};

// Head of the structure.
struct YGpaHead {
  std::int32_t srf_side;     // the surface's srf_side
  std::int32_t cbnd_n;       // loop records in the ring
  double boxbase[4];         // union of the loops' boxbase
  double boxorg[4];          // union of the loops' boxorg
  CBOUNDARY_DATA* cbd_p;     // first loop record; null when none
};
// --- end of the boundary-box structure records -----------------------------

// Gives the surface's boundary segments their uv form (uv_form 1 curves,
// 2 point arrays) and sets uv_effect, uv_form, apx_tol and para_contsist.
// 0 done; 1 nothing to do; negative failure.
int yguv00(YSrf* srf_p, int uv_form, double apx_tol, const double* tol);
// Builds the boundary-box structure of a trimmed surface from the uv form
// of its loops; *gpahd_p is null on failure. 0; -1 a negative option; -31 a
// tolerance not above 0; other negative statuses on failure.
int ygpaJ0(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead** gpahd_p);
// Frees the structure with all its records. 0; negative on failure.
int ygpaLdl(YGpaHead* gpahd_p);
// Writes the structure into the snap output when the caller is traced. 0.
int ygpaLpr(const YGpaHead* gpahd_p);

// --- In/out test of a parameter point, uv form of the boundaries ----------
#include "kernel/construct/ycylinder.h"

// In/out codes: 0 inside, 1 on a boundary (within tol[0] in space), 2
// outside, 3 undecided. yguv00 (above) also answers 2: done, the projection
// of some segment answered 2.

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

// Elements of the boundary in uv for the nearest-crossing search; element
// kinds 0 curve, 1 point, 2 gap.
struct YKioBndCrv {
  YCrv* crv_p;               // the segment's uv curve (not owned)
  double ts, te;             // its range (te < ts when it runs backwards)
  YCrvCyl cyl;               // enclosing capsule of the uv curve
  std::int32_t slit;         // the segment's slit flag
};
struct YKioBndPnt {
  double uv[3];              // u, v, 0
};
struct YKioBndGap {
  std::int32_t flag;         // 0 closed (ends coincide), 1 open
  double ps[3];              // end of the previous segment
  double pe[3];              // start of the next segment
};
// The nearest crossing along one ray and the distance to the next one.
struct YKioCross {
  std::int32_t typ;          // element kind; -1 none yet
  std::int32_t n;            // index in its array, from 0
  double t;                  // uv-curve parameter; 0 for points and gaps
  double dist;               // nearest distance; on entry the search limit
  double dist_2;             // next distance; on entry the second limit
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
int ykio00(const YSrf* srf, const double* uv, const double* tol, YPcbData** pcb_data_p);
int ykio10(const YSrf* srf, const double* uv, const double* tol);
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
int ykioP1(YSrf* srf, const double* prm, const double* tol, const double* prm_tol,
           double* new_prm, double* period, YPoleInf** pole_inf_p, int* n_crv, YKioBndCrv** crv,
           int* n_pnt, YKioBndPnt** pnt, int* n_gap, YKioBndGap** gap, YPcbData* pcb);
// Nearest crossing of a ray with the elements and their period copies.
int ykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
              const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
              const double* prm_tol, const double* origin, const double* direc,
              YKioCross* cross);
int ykioP2(int typ, int n, const double* origin, const double* direc, const double* cyl,
           YCrv* crv, const double* period, const double* prm_tol, YKioCross* cross);
// Parameter on the uv curve of a point found at t3 on the 3D curve: 0; 1
// not within tol[0]; negative.
int ykioRe(const YSrf* srf, const YCrv* crv3, double t3, const YCrv* crv2, const double* tol,
           double* t2, double* uv);
int ykioRe_10(const double* point, YBsrf* bsrf, YBcrv* bcrv, double t0, double ts, double te,
              double* t, double* uv, double* dist);
// --- end of the in/out test ------------------------------------------------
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
// How one curve on a trimmed surface (its 3D curve and its uv curve) meets
// the boundary: crossing records in a ring sorted by the 3D-curve parameter,
// grouped into sets that carry the start and end triggers of the stretches
// on the face. Every record is zero-filled in a work area of its own.
// States around a crossing: 0 not decided, 1 inside, 2 outside, 3 along the
// boundary or undecided, 4 beyond the end of the curve.

struct YDscData;

// One crossing of the curve with a boundary segment, or one end of the curve.
struct YDscData {
  YDscData* next_p;
  YDscData* prev_p;
  YSgm* sgm_p;               // boundary segment met; null for curve ends and joints
  YCrv* crv_p;               // uv curve of that segment
  std::int32_t bndno;        // loop number, from 1
  std::int32_t sgmno;        // segment number in the loop, from 1
  std::int32_t data_type;    // 1 crossing; 0 an end (or seam) of the curve
  std::int32_t cros_flag;    // 1 states decided; 0 still to decide
  std::int32_t cros_prev;    // state just before the crossing
  std::int32_t cros_post;    // state just after it
  double cb_xyz[3];          // point on the boundary curve
  double cs_xyz[3];          // point on the dissected curve
  double cb_uv[2];           // uv on the boundary
  double cs_uv[2];           // uv on the dissected uv curve, in its own plane
  std::int32_t cbends_flag;  // YSON, YEON, YOFF on the boundary curve
  std::int32_t csends_flag;  // the same on the dissected curve; later the trigger
  double cb2prm;             // parameter on the boundary's uv curve
  double cs2prm;             // parameter on the dissected uv curve
  double cb3prm;             // parameter on the boundary's 3D curve
  double cs3prm;             // parameter on the dissected 3D curve (sort key)
};

// One group of crossings at the same place of the curve.
struct YDscSet {
  YDscSet* next_p;
  YDscSet* prev_p;
  std::int32_t detect_trig;  // 0 none, 1 a stretch on the face starts, 2 it ends
  std::int32_t num;          // records in the group
  YDscData* start_p;         // first record of the group
  YDscData* end_p;           // last record of the group
  double cs2prm;             // uv-curve parameter of the group
  double cs3prm;             // 3D-curve parameter of the group
};

// Head of one list.
struct YDscHead {
  YCrv* crv3_p;              // the dissected 3D curve (not owned)
  YCrv* crv2_p;              // its uv curve (not owned)
  std::int32_t prm_consis;   // kept 0
  std::int32_t st_prd3;      // 0 periodic over the whole period, 1 periodic bounded, 2 not
  std::int32_t st_prd2;
  double period3;            // 0 when not periodic
  double period2;
  std::int32_t set_num;
  YDscSet* set_p;            // first set; null when none
  std::int32_t data_num;
  YDscData* data_p;          // first record; null when none
};

// One zero-filled record: type 0 YDscHead, 1 YDscData, else YDscSet. Null
// when no work area can be had.
void* ydscLcr(int type);
// Frees the list with its records and sets. 0; -9 a release failed.
int ydscLdl(YDscHead* dschd);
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
// Dissection of the iso-parameter curve crv3 / crv2 (dir 0: u = prm held,
// else v = prm) on a surface bounded by the plain border of its parameter
// area: one start set and one end set, the ends on their boundary
// segments. 0 and the list; 1 and no list when the surface has not exactly
// one regular loop; the box status of a segment without a box; -9; -10;
// -30.
int ydscJ3(YSrf* srf, YCrv* crv3, YCrv* crv2, int dir, double prm, const double* tol,
           YDscHead** dschd_p);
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
// General dissection of the curve pair crv3 / crv2 on a trimmed surface:
// 0 a list with at least one trigger; 1 no stretch (a list without
// triggers may be handed out); -30.
int ydscJ0(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead** dschd_p);
// Every crossing of the curve with the trimming segments of gpahd in a new
// list sorted by cs3prm. 0; -9; -10; -30.
int ydscJ00(YSrf* srf, const YGpaHead* gpahd, YCrv* crv3, YCrv* crv2, const double* tol,
            const double* ptol, YDscHead** dschd_p);
// Sets, states and triggers of a crossing list. 0; 1 no stretch; -30.
int ydscJ01(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead* dschd);
// Curves on the surface from a dissection list: one YCsData of the YHCS
// list *ohead_p (made at the first stretch) per stretch between a start and
// the next end; pc_flag 1 adds the uv curves. 0 a list is held; 1 none;
// -2; -10; -30 (the list released).
int ywconsfJ0(const YSrf* srf, const YDscHead* dschd, int pc_flag, const double* tol,
              YHead** ohead_p);
// One YCsData with copies of crv3 (and crv2) and the boundary points of
// the sets stS..stE at the curve's ends. 0; 1 a null set; -1; -10; -30.
int ywconsfJ5(const YSrf* srf, YHead* ohead, const YCrv* crv3, const YCrv* crv2, int pc_flag,
              YDscSet* stS, YDscSet* stE, const double* tol);
// Adds the surface's point boundaries at the ends of csdata's curve. 0;
// -9; -10.
int ywconsfJ01(const YSrf* srf, const double* tol, YCsData* csdata);
// Fits the ends of the curves on the surface in the first list of *head_p
// (scv_cls 2; other classes do nothing) to the boundary of srf1. 0; -9;
// -10; the box status of a curve without a box.
int ywtmfitM7(int scv_cls, const YSrf* srf1, const YSrf* srf2, const double* tol,
              YHead** head_p);
// Dissection of the iso-parameter curve (dir 0: u = prm held, 1: v):
// 0 the triggers pair up; 1 no trigger and an even number of crossings;
// 2 to be done by the general path; -30. The list is handed out for 0, 1
// and 2.
int ydscJ1(YSrf* srf, YCrv* crv3, YCrv* crv2, int dir, double prm, const double* tol,
           YDscHead** dschd_p);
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
// --- end of the dissection list ----------------------------------------------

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
