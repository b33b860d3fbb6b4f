// The steps of the boundary-edge polyline (sampling, refinements, clean-up)
// and the helpers shared by its files: small vector arithmetic, the start
// box, and the point arrays (one spare point) that every step makes and
// links.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

// Steps of the boundary-edge polyline (model/nsglb.h, NSglbMdlBndLn): faces
// of an edge (lrflg) 1 left only, 2 right only, 3 both; offset kinds
// (ofsdir) 1 none, 2 ofsval along the face normals, 3 against them, 4 both
// sides. None of them prints; the status alone tells the caller.

// One point at the curve parameter prm: position and unit tangent (vecflg 1
// and a zero tangent when the derivative is too short), and per face named
// by lrflg the (u, v) of the position (from the start (u, v) when its guess
// flag is 1, else by a global search), folded and clamped into the face's
// parameter area, with the face normal there. 0; -2 a face lrflg names has
// no surface (nothing written); -3 a kernel step failed (fields written up
// to then stay).
int NSglbPlyDiv(double prm, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                int lgss, const double* luv, int rgss, const double* ruv, int addflg,
                const double* tolA, PLinData* pnt);
// uv folded by one period into the parameter area in each periodic
// parameter (within tolA[0] of an end: onto the end). 0; 1 nothing periodic
// to fold (nuv = uv).
int NSglbPlyDiv_01(const YSrf* srf, const double* uv, const double* tolA, double* nuv);

// First sampling of an edge into ply (npnt, plinP, box, rsv4 set): the
// curve within apxtol, outer-section boundaries merged in and marked, the
// offset refinements, too-short segments marked, missing tangents taken
// from neighbours. 0; -1 memory; -2 no parameter tolerance of a face, or a
// free curve that does not span its whole range; -3 the approximation, the
// end points or a point failed, or no point has a tangent and the edge is
// closed; -4 a refinement failed; -6 the sections could not be asked for;
// -7 to -13 work lists could not be allocated or released. The header is
// untouched on a failure before the final array is made.
int NSglbMdlBndPt(std::int32_t bndid, const YCrv* crv, int lrflg, const YSrf* lsrf,
                  const YSrf* rsrf, int ofsdir, double ofsval, double chktol, double dsttol,
                  double apxtol, const double* tolA, PlyLin* ply);

// Refinements: for each segment a count of points from a test at its
// middle, then the points inserted at equal parameter steps. BndCk: the
// points moved by the offset along the face normals against the offset face
// at the mean (u, v); BndDv: the points moved sideways (horizontally, across
// the edge) by ofsval against the moved curve middle; BndUVChk: the (u, v)
// of the ends against that of the curve middle, per face. 0; -1 memory
// (unchanged); -2 fewer than 2 points (BndCk, BndDv), or bad ofsdir, lrflg,
// surfaces or parameter tolerances (BndUVChk); -3 a kernel step failed
// (BndCk, BndDv; unchanged). BndUVChk leaves out a point it cannot make and
// widens the box by the points it inserts.
int NSglbMdlBndCk(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, int ofsdir,
                  double ofsval, double chktol, const double* tolA, PlyLin* ply);
int NSglbMdlBndDv(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, double ofsval,
                  double chktol, const double* tolA, PlyLin* ply);
int NSglbBndUVChk(PlyLin* ply, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                  int ofsdir, double ofsval, double chktol, double dsttol, const double* tolA);
// Points wanted between A and B for the middle point M against the
// tolerance x: 0 when M lies within x of the line AB, else
// trunc(sqrt((|AB x u1| + |AB x u2|) / 8x)) + 1, u1 and u2 the unit vectors
// A to M and M to B; in space limited to 1..15, in the (u, v) plane at
// least 1. Always 0.
int NSglbMdlBndDv_01(const double* A, const double* M, const double* B, double x, int* cnt);
int NSglbBndUVChk_01(const double* A, const double* M, const double* B, double x, int* cnt);

// Clean-up. BndReMak: points on a pole of a face take the free parameter
// from their predecessor (always 0). BndFr: thinning of points on the chord
// of their neighbours next to a short segment. BndAs: removal of points
// whose tangent or face parameters step backwards (the few are removed when
// most would go). Fr and As: 0; -2 fewer than 2 points; -1 memory (ply
// unchanged).
int NSglbBndReMak(int lrflg, const YSrf* lsrf, const YSrf* rsrf, PlyLin* ply);
int NSglbMdlBndFr(PlyLin* ply, const double* tolA);
int NSglbMdlBndAs(PlyLin* ply, const double* tolA);

namespace eply {


// The polyline's box at its start values.
inline void BoxStart(PlyLin* ply) {
  for (int i = 0; i < 3; ++i) {
    ply->boxmin[i] = DBL_MAX;
    ply->boxmax[i] = -DBL_MAX;
  }
}
inline void BoxTake(PlyLin* ply, const double* p) {
  for (int i = 0; i < 3; ++i) {
    ply->boxmin[i] = std::fmin(ply->boxmin[i], p[i]);
    ply->boxmax[i] = std::fmax(ply->boxmax[i], p[i]);
  }
}

// A zero-filled point array with room for n + 1 points; null when the
// memory manager has none (or n is out of reach).
PLinData* NewPoints(std::int32_t uid, std::int64_t n);
// Links points 0 .. n - 1 of a to their neighbours.
void Link(PLinData* a, std::int32_t n);
// The kept points (keep[i] 1) copied in order into a new array that
// replaces the polyline's, which is released. 0; -1 memory (unchanged).
int Rebuild(std::int32_t uid, const std::int32_t* keep, PlyLin* ply);

// The faces named by lrflg.
inline bool HasLeft(int lrflg) { return lrflg == 1 || lrflg == 3; }
inline bool HasRight(int lrflg) { return lrflg == 2 || lrflg == 3; }

// The offset flag of the parameter tolerances for an edge's offset kind.
inline int PrmOfs(int ofsdir) { return ofsdir == 1 ? 0 : ofsdir == 2 ? 1 : ofsdir == 3 ? 2 : 3; }

}  // namespace eply
