// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "machining/offset/nskvn_ofs.h"

namespace {
int NotAvailable(const char* name) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return -1;
}
}  // namespace

int NSkvnOffAre(NSkvnfArea*, void*, void*, NSkvnfDivAreaHd**) { return NotAvailable("NSkvnOffAre"); }
int NSkvnOffAre2D(NSkvnfArea*, void**, void**, void**) { return NotAvailable("NSkvnOffAre2D"); }
int NSkvnOffAreMD(NSkvnfArea*, NSkvnfMidGudHd*, NSkvnfDivAreaHd**) {
  return NotAvailable("NSkvnOffAreMD");
}
