// Counts of the interval flags -2, -1, 1 and 2.
#include "kernel/base/zgeom.h"

int zwcntatI0(const int* n_p, int* const* flags_pp, int* counts) {
  const int n = *n_p;
  if (n < 2) return -1;
  counts[0] = counts[1] = counts[2] = counts[3] = 0;
  const int* flags = *flags_pp;
  for (int i = 0; i < n - 1; ++i) {
    switch (flags[i]) {
      case -2: ++counts[0]; break;
      case -1: ++counts[1]; break;
      case 1: ++counts[2]; break;
      case 2: ++counts[3]; break;
      default: break;
    }
  }
  return 0;
}
