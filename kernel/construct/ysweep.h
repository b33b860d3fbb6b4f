// Swept surfaces: the surface of revolution with its pole record and
// boundary loops, the tabulated cylinder with its loops, and the in-place
// turning of a curve's parameter range forward or backward. The foot of a
// point on a line (zhplG0) is declared in kernel/construct/yconstruct.h.
//
// Conventions as in yconstruct.h: a maker sets its output to null first,
// hands out a new surface (freed by the caller with WmFreeSfC) only on
// status 0, and frees everything it made on failure.
#pragma once

#include "kernel/base/ykernel.h"

// ---------------------------------------------------------------------------
// Surface of revolution
// ---------------------------------------------------------------------------

// The profile crv_p turned about the axis through center along nvec: flag 1
// a full turn (u 0..2 pi), flag 2 the turn between rad1 and rad2 (either
// order); v is the profile's parameter. 0; -1 profile unusable (not bounded,
// crossing the axis between its ends, an end not available); -2 nvec
// without length; -3 flag; -4 the part sweep not above tol[1] or not below
// 2 pi - tol[1]; -9 a kernel call failed; -10 no memory; -31 tol.
int ygrv01(const YCrv* crv_p, const double* center, const double* nvec, int flag, double rad1,
           double rad2, const double* tol, YSrf** revsrf_p);

// ---------------------------------------------------------------------------
// Tabulated cylinder
// ---------------------------------------------------------------------------

// The 3D curve crv_P swept along nvec between the distances d1 and d2 (either
// order): u the curve's parameter, v the distance. 0; -1 the curve is not
// 3D or has no period or range; -2 nvec without length, not longer than
// tol[0], or a line parallel to it; -3 d1 and d2 within tol[0]; -9 the curve
// is refused or cannot be copied; -10 no memory; -30 the loops failed.
int ygtb01(const YCrv* crv_P, const double* nvec, double d1, double d2, const double* tol,
           YSrf** tbcsrf_p);
