// The fillets of the boundary module (internal): the classification of one
// surface behind NSbndChkFlt, and the fillet-axis test by which the
// concave-point marking finds fillet points.
#pragma once

#include <cstdint>

#include "boundary/nsbnd.h"
#include "kernel/base/ykernel.h"

// Classifies one surface: *isFlt 1 for fillet types 1 to 4, with the curves
// through the section's start and end (a vertical line where that lies on a
// pole) and at the middle (null when it cannot be made). 0; -1 the fillet
// check failed; -2 pole information; -3 a line failed.
int NSbndFltAxis0(YSrf* srf, const double* window, const double* tolA, int* isFlt, int* type,
                  int* fltuv, double* rad, YCrv** crvpA);
// ---------------------------------------------------------------------------
// Fillet-axis test
// ---------------------------------------------------------------------------
// Whether pntA is the centre of the fillet's section through its foot on
// srf (*center_flgP 1, radius *radP), whether the foot lies in the face
// (*inpnt_flgP 1), and the largest difference of the distances to the
// section's ends and a third section point (*distP; above distol rejects).
// crvpA[2], the fillet's middle curve, may be null; fltuv is the parameter
// the section holds constant. -1 when a result list cannot be freed, else
// 0 (a failing kernel call leaves the flags 0).
int NSbndFltAxis1(YSrf* srf, const double* pntA, double distol, YCrv* const* crvpA, int fltuv,
                  const double* tol, int* center_flgP, double* radP, int* inpnt_flgP,
                  double* distP);
