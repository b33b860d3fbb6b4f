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

int ykpt01(const YBsrf*, int, const YParea*, int, int*, int*, int*, int*, int*, int*,
           double** brku_p, double** brkv_p, double** cp_p) {
  *brku_p = nullptr;
  *brkv_p = nullptr;
  *cp_p = nullptr;
  return NotAvailable("ykpt01", -9);
}
int yksg01(const YBcrv*, int, double, double, int, int, int*, int*, int*, double** brk_p,
           double** cp_p) {
  *brk_p = nullptr;
  *cp_p = nullptr;
  return NotAvailable("yksg01", -9);
}
int zwrngfcH0(double, double, const double*, int, int, int*) {
  return NotAvailable("zwrngfcH0", -1);
}
int zwrefprG0(int, int, int, const double*, double*) { return NotAvailable("zwrefprG0", -1); }
