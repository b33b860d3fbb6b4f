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
// (a work area the caller frees with WmFreeWk).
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
