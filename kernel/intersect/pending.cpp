// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/intersect/yintersect.h"

int ykcbNx(const YCrv*, int, double, double, double*) {
  std::printf("\n### %s ERROR: not available in this build\n", "ykcbNx");
  return -30;
}
