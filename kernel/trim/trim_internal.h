// Steps of the trimming layer shared between its files and its tests.
#pragma once

#include "kernel/base/ykernel.h"

// Decision of the recovery when no ray decided: votes[k] counts the targets
// that answered k (3 undecided, 4 doubtful inside, 6 doubtful outside); the
// answer k - 4 of the first k of 4, 5, 6 that holds more than 80 % of all
// votes, else 3.
int ykioP0_03(const int* votes);

// Fills a boundary datum: xyz, uv (third value 0.0), the loop and segment
// numbers from 1, the ends flag and both parameters.
void ykioP1_03(YPcbData* pcb, const double* xyz, const double* uv, int bnd_n, int seg_n,
               int ends_flag, double t_xyz, double t_uv);
