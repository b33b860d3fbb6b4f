// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "model/nsglb.h"

namespace {
int NotAvailable(const char* name) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return -1;
}
}  // namespace

int NSglbInt() { return NotAvailable("NSglbInt"); }
int NSglbTrm() { return NotAvailable("NSglbTrm"); }
