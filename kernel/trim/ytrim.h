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

// In/out code of uv; ykio00 also hands out the boundary datum with code 1
// (a work area the caller frees with WmFreeWk). -1 a tolerance not above 0
// or not finite; -9 also for a uv that is not finite (or beyond YKRECMAX).
int ykio00(const YSrf* srf, const double* uv, const double* tol, YPcbData** pcb_data_p);
int ykio10(const YSrf* srf, const double* uv, const double* tol);

// Recovery of undecided results: 0 to 3; -1; -10; -30 or a callee's status.
int ykioP1(YSrf* srf, const double* prm, const double* tol, const double* prm_tol,
           double* new_prm, double* period, YPoleInf** pole_inf_p, int* n_crv, YKioBndCrv** crv,
           int* n_pnt, YKioBndPnt** pnt, int* n_gap, YKioBndGap** gap, YPcbData* pcb);
// Nearest crossing of a ray with the elements and their period copies.
int ykioP2(int typ, int n, const double* origin, const double* direc, const double* cyl,
           YCrv* crv, const double* period, const double* prm_tol, YKioCross* cross);
// Parameter on the uv curve of a point found at t3 on the 3D curve: 0; 1
// not within tol[0]; negative.
int ykioRe(const YSrf* srf, const YCrv* crv3, double t3, const YCrv* crv2, const double* tol,
           double* t2, double* uv);
// --- end of the in/out test ------------------------------------------------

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
// Frees the list with its records and sets. 0; -9 a release failed.
int ydscLdl(YDscHead* dschd);
// Dissection of the iso-parameter curve crv3 / crv2 (dir 0: u = prm held,
// else v = prm) on a surface bounded by the plain border of its parameter
// area: one start set and one end set, the ends on their boundary
// segments. 0 and the list; 1 and no list when the surface has not exactly
// one regular loop; the box status of a segment without a box; -9; -10;
// -30.
int ydscJ3(YSrf* srf, YCrv* crv3, YCrv* crv2, int dir, double prm, const double* tol,
           YDscHead** dschd_p);
// General dissection of the curve pair crv3 / crv2 on a trimmed surface:
// 0 a list with at least one trigger; 1 no stretch (a list without
// triggers may be handed out); -30.
int ydscJ0(YSrf* srf, YCrv* crv3, YCrv* crv2, const double* tol, YDscHead** dschd_p);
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
// --- end of the dissection list ----------------------------------------------
