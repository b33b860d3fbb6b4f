// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/intersect/yintersect.h"

int ykcbNx(const YCrv*, int, double, double, double*) {
  std::printf("\n### %s ERROR: not available in this build\n", "ykcbNx");
  return -30;
}
int yxcc00(int, YCrv*, YCrv*, int, const double*, const double*, int, YHead** head_p) {
  *head_p = nullptr;
  std::printf("\n### %s ERROR: not available in this build\n", "yxcc00");
  return -30;
}
