// Workers shared by the sources of this directory.
#pragma once

#include "kernel/base/ykernel.h"
#include "kernel/oncurve/yoncurve.h"

// ---------------------------------------------------------------------------
// Division points of a curve range
// ---------------------------------------------------------------------------

// Iso curves with their uv lines.
// The iso curve of srf (yspr00) and its uv line: through (prm, 0) along v
// for dir_prm 0, through (0, prm) along u for 1, bounded as the running
// direction of the base surface is. 0; -1; -2 degenerate (no report); -30;
// -31 tol not above 0; yspr00's failures.
int yspr02(YSrf* srf, int dir_prm, double prm, const double* tol, YCrv** ocrv2_p,
           YCrv** ocrv3_p);
// Parameters ts <= te of the uv points suv and euv on the uv curve crv.
// 0; -9 a point farther than tol[0]; -30.
int yxss00Jc(YCrv* crv, const double* suv, const double* euv, const double* tol, double* ts,
             double* te);
// A new YHCS list of one YCS node per pair crv3_p[i], crv2_p[i] (the uv
// curve only with pc_flag 1); the list owns the curves on success. 0; -1
// a null curve or pc_flag; -10 no memory (the caller keeps its curves).
int ysprT1(int crv_num, YCrv** crv3_p, YCrv** crv2_p, int pc_flag, YHead** head_p);
// Range [*ts, *te] of the 3D iso curve crv3 inside the parameter area of
// srf, with the uv and space end points. 0; 1 prm outside the area; 2 the
// closed curve lies wholly inside; -9 no area or an invalid cone; -30.
int yxss00Ja(YSrf* srf, YCrv* crv2, YCrv* crv3, int uv_flag, double prm, const double* tol,
             double* ts, double* te, double* suv, double* euv, double* sxyz, double* exyz);

// Iso curves of free surfaces: Bezier patches without weights, and every
// other free surface. Statuses as yspr00's; *crv_p set only on success.
int yspr00J0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p);
int yspr00D0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p);
