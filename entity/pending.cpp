// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "entity/nsatr.h"

int NSfigDmpEnt(const char*, const NSentRec*) {
  std::printf("\n### NSfigDmpEnt ERROR: not available in this build\n");
  return -1;
}
