// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

int ykcb00(const YCrv*, const double*, double*) { return NotAvailable("ykcb00", -30); }
int zkcbB0(int, int, const double*, double, int, double*) {
  return NotAvailable("zkcbB0", -1);
}
int zkcbB1(int, int, int, const double*, int, int, int, double*) {
  return NotAvailable("zkcbB1", -1);
}
int ymfsM00(const YSrf*, const double*, YSrf** srfo_p) {
  *srfo_p = nullptr;
  return NotAvailable("ymfsM00", -9);
}
