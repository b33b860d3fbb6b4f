// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/curvequery/ycurvequery.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

int ynpc00(int, const double*, const YCrv*, const double*, double*, int*, YHead** pc_head_p) {
  if (pc_head_p != nullptr) *pc_head_p = nullptr;
  return NotAvailable("ynpc00", -1);
}
int ynpc10(int, const double*, const YBcrv*, const double*, double*, double*, double*, int*) {
  return NotAvailable("ynpc10", -1);
}
int ynpc11(int, const double*, const YBcrv*, double, const double*, double*, double*, double*,
           int*) {
  return NotAvailable("ynpc11", -1);
}
int ywponseA1(const YCrv*, const double*, double) { return NotAvailable("ywponseA1", YOFF); }
int yvcpDc(int, const YCirAtr*, const double*, const double*, double*, double*) {
  return NotAvailable("yvcpDc", -1);
}
