// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"

int ykcb00(const YCrv*, const double*, double*) { return BdgNotBuilt("ykcb00", -30); }
int zkcbB0(int, int, const double*, double, int, double*) {
  return BdgNotBuilt("zkcbB0", -1);
}
int zkcbB1(int, int, int, const double*, int, int, int, double*) {
  return BdgNotBuilt("zkcbB1", -1);
}
int ymfsM00(const YSrf*, const double*, YSrf** srfo_p) {
  *srfo_p = nullptr;
  return BdgNotBuilt("ymfsM00", -9);
}
