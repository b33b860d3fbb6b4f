// Helpers shared by the break insertion roads of free surfaces.
#pragma once

#include "kernel/base/ykernel.h"

// Cross-direction value of the line on which segment lengths of a split in
// direction divdir are measured, chosen by the cross direction's poles.
double EvalLineCross(const YSrfExp* x, int divdir);
// Boxes srf with tol and caches the box. 0; -9, -10 or -50 on failure.
int SurfaceBox(YSrf* srf, const double* tol);
// The break insertion, with or without the box of a split result.
int BreakInsert(const YSrf* srf_p, int divdir, double divprm, const double* tol, YSrf** srfo_p,
                int* incre, int* incpos, bool with_box);
