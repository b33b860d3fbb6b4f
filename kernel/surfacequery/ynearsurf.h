// Nearest point on a base surface: the entries and their dispatch by
// surface kind, and the closed forms of cylinders, cones and spheres.
//
// Results: hpnt (3 doubles) the surface point, huv its (u, v), hdist the
// distance, hstat 0 when hpnt is a perpendicular foot of point within the
// angle tolerance (or within tol[0] of it), 1 otherwise.  Statuses: 0;
// a positive status of the method with complete results (1 on an axis,
// 3 at the centre of a sphere); -1 a tolerance not above 0; -10 memory
// exhausted; -30 a failing method or evaluation, a point beyond YKRECMAX
// or an answer that is not finite (ynps10, ynps11); -50 an unsupported kind.
#pragma once

#include "kernel/base/ykernel.h"

// Global nearest point on the whole base surface.
int ynps10(const double* point, const YBsrf* bsrf, const double* tol, double* hpnt,
           double* huv, double* hdist, int* hstat);
// Nearest point from the start iuv, within half a period of iuv in every
// periodic direction.
int ynps11(const double* point, const YBsrf* bsrf, const double* iuv, const double* tol,
           double* hpnt, double* huv, double* hdist, int* hstat);

// ---- Free surfaces: control-net search and Newton iteration ----
struct YvfsPktTbl;

// Perpendicular foot from the start iuv, kept inside range_uv (umin, vmin,
// umax, vmax) when range_flag is above 0; *hio 1 when huv lies outside the
// surface's own parameter range.  0 a foot; 1 none (results untouched when
// no candidate lies in the range, else at the pair reached); 2 not unique
// in u; 3 not unique in u nor v; -1 tol; -2 inverted range; -10; -30; -50.
int yhps11(const double* point, const YBsrf* bsrf, const double* iuv, int range_flag,
           const double* range_uv, const double* tol, double* hpnt, double* huv,
           double* hdist, int* hio);

// ---- Surfaces of revolution and trimmed surfaces ----
// Nearest point on the trimmed surface: *head_p a new YHPS list with one
// YPsData (the caller frees it with WmFreeCn; null after an early failure),
// *distance_p and *status_p as hdist and hstat. 0; -1 a tolerance not above
// 0; -2 no parameter area; -10; -30.
int ynps00(const double* point, const YSrf* srf, const double* tol, double* distance_p,
           int* status_p, YHead** head_p);
