// Helpers shared by the sub-surface makers.
#pragma once

// A work area of 2 nsgm + 1 break points: two periods of brk[0..nsgm]
// placed so that the first period holds start (brk[0] + k span with
// k = floor((start - brk[0]) / span)). null when no memory.
double* SubPeriodBreaks(const double* brk, int nsgm, double start);
