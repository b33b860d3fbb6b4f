// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/spline/yspline.h"

namespace {
// The bounded-copy workers hand out no copy on failure.
int NoCopy(const char* name, YCrv** out_crv_p) {
  if (out_crv_p != nullptr) *out_crv_p = nullptr;
  return BdgNotBuilt(name, -30);
}
}  // namespace

int ydcvA0(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NoCopy("ydcvA0", out_crv_p);
}
int ydcvA1(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NoCopy("ydcvA1", out_crv_p);
}
int ydcvA2(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NoCopy("ydcvA2", out_crv_p);
}
int ydcvA3(YCrv*, double, double, const double*, YCrv** out_crv_p) {
  return NoCopy("ydcvA3", out_crv_p);
}
int ydcvA4(YCrv*, int, double, double, const double*, YCrv** out_crv_p) {
  return NoCopy("ydcvA4", out_crv_p);
}
