// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "projection/nsprj.h"

int NSprjSetCalTl(NSkvnfCalCnd*) {
  std::printf("\n### %s ERROR: not available in this build\n", "NSprjSetCalTl");
  return -1;
}
