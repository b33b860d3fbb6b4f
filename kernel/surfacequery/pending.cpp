// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/surfacequery/ysurfacequery.h"

int yvsp01(const YBsrf*, const double*, const double*, double*, int*) {
  std::printf("\n### %s ERROR: not available in this build\n", "yvsp01");
  return -9;
}
