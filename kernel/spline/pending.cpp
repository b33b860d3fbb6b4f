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
int yworicvJ3(YCrv*) { return BdgNotBuilt("yworicvJ3", -30); }
int yworicvJ4(YCrv*) { return BdgNotBuilt("yworicvJ4", -30); }
int yaac00(int, YCrv*, int, const double*, YCrv** out) { return NoCopy("yaac00", out); }
int yzacM0(int, YCrv*, int, const double*, YCrv** out) { return NoCopy("yzacM0", out); }
int yjcvJ0(YCrv*, YCrv*, int, int, int, const double*, YCrv** out) {
  return NoCopy("yjcvJ0", out);
}
int yncv01(int, const YBcrv*, double, double, const double*, double* length_p) {
  if (length_p != nullptr) *length_p = 0.0;
  return BdgNotBuilt("yncv01", -9);
}
