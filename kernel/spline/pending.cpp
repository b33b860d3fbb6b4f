// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/spline/yspline.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

int yvcv01(int, const YBcrv*, double, double*, double*, double*) {
  return NotAvailable("yvcv01", -9);
}
