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

// --- In/out test of a parameter point ---------------------------------------
// Class of uv against the trimming loops: 0 inside, 1 on a boundary (with
// *pcb_data_p a boundary datum in a work area the caller frees with
// WmFreeWk; null otherwise), 2 outside, 3 undecided; negative on failure.
int ykio00(const YSrf* srf, const double* uv, const double* tol, YPcbData** pcb_data_p);
// The same class without the datum.
int ykio10(const YSrf* srf, const double* uv, const double* tol);
// Parameter *t2 on the uv curve crv2 and its uv point whose surface point is
// nearest to the point at t3 of the 3D curve crv3. 0 within tol[0]; 1 not
// (best found); -30 or a callee's status of -9 and below.
int ykioRe(const YSrf* srf, const YCrv* crv3, double t3, const YCrv* crv2, const double* tol,
           double* t2, double* uv);
