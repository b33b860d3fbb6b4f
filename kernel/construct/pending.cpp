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

int ymfsM00(const YSrf*, const double*, YSrf** srfo_p) {
  *srfo_p = nullptr;
  return NotAvailable("ymfsM00", -9);
}
int zhplG0(const double*, const double*, const double*, double, double*, double*, double*) {
  return NotAvailable("zhplG0", -1);
}
