// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/intersect/yintersect.h"

int ykcbNx(const YCrv*, int, double, double, double*) {
  return BdgNotBuilt("ykcbNx", -30);
}
