// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/spline/yspline.h"

namespace {
int NotAvailable(const char* name, YCrv** out_crv_p) {
  if (out_crv_p != nullptr) *out_crv_p = nullptr;
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return -30;
}
}  // namespace

int ydcvA0(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NotAvailable("ydcvA0", out_crv_p);
}
int ydcvA1(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NotAvailable("ydcvA1", out_crv_p);
}
int ydcvA2(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NotAvailable("ydcvA2", out_crv_p);
}
int ydcvA3(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NotAvailable("ydcvA3", out_crv_p);
}
int ydcvA4(YCrv*, int, double, double, const double*, YCrv** out_crv_p) {
  return NotAvailable("ydcvA4", out_crv_p);
}
