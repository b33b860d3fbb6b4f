// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "store/nsplb.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

// The start of the store and the opening of its path types succeed, so that
// a run goes on to INIT; nothing is ever filed in this build.
int NSplbIofInt() { return NotAvailable("NSplbIofInt", 0); }
int NSplbIofPlIoI(int, int*) { return NotAvailable("NSplbIofPlIoI", 0); }
int NSplbIofPlIoT() { return NotAvailable("NSplbIofPlIoT", -121); }
int NSplbIofTrm() { return NotAvailable("NSplbIofTrm", -121); }
