// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "driver/nskvn.h"

namespace {
int NotAvailable(const char* name) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return -1;
}
}  // namespace

// Machining areas read from the area file, their check and the MD mid-guides.
int NSkvnCreAre(NSkvnfArea**) { return NotAvailable("NSkvnCreAre"); }
int NSkvnChkAre(NSkvnfArea*) { return NotAvailable("NSkvnChkAre"); }
int NSkvnMakMidHd(NSkvnfArea*, NSkvnfMidGudHd**) { return NotAvailable("NSkvnMakMidHd"); }

// The SET S_MODEL stage.
int NSkvnCreSPly(double*, int, NSscnfCtPnSet*, double, NSscnfScnSet**, NSkvnfBndLine**) {
  return NotAvailable("NSkvnCreSPly");
}
