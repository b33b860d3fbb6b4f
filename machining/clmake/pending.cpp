// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "machining/clmake/nskvn_clm.h"

int NSkvnMakMclmn(int, NSkvnfBndLine*, NSkvnfMidGudHd*, NSkvnfDivAreaHd*) {
  std::printf("\n### %s ERROR: not available in this build\n", "NSkvnMakMclmn");
  return -1;
}
