// Workers shared by the sources of this directory.
#pragma once

#include "kernel/base/ykernel.h"

// Iso curves of free surfaces: Bezier patches without weights, and every
// other free surface. Statuses as yspr00's; *crv_p set only on success.
int yspr00J0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p);
int yspr00D0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p);
