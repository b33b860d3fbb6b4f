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

int yzbcM0(const YBcrv*, double, double, int, const double*, YCrv** crv_pp) {
  if (crv_pp != nullptr) *crv_pp = nullptr;
  return NotAvailable("yzbcM0", -9);
}

int zbbs16(int, int, int, int, int, int, int, int, int, int, int, const double*, const double*,
           const double*, const double*, const double*, const std::int32_t*, const std::int32_t*,
           int, int, int, int, int, int, const double*, const double*, const std::int32_t*,
           const std::int32_t*, int*, int*, double*, double*, double*, int*, int*, double*,
           double*, std::int32_t*, std::int32_t*, double*) {
  return NotAvailable("zbbs16", -1);
}
