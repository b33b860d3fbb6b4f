// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "driver/nskvn_svc.h"

int zfmx02(int, const double*, const double*, const double*, const double*, const double*,
           const double*, const double*, const double*, double*, double*) {
  std::printf("\n### %s ERROR: not available in this build\n", "zfmx02");
  return -1;
}
