// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"

int ykcb00(const YCrv*, const double*, double*) { return BdgNotBuilt("ykcb00", -30); }
int zkcbB0(int, int, const double*, double, int, double*) {
  return BdgNotBuilt("zkcbB0", -1);
}
int zkcbB1(int, int, int, const double*, int, int, int, double*) {
  return BdgNotBuilt("zkcbB1", -1);
}
int ygpa01(YSrf*, int) { return BdgNotBuilt("ygpa01", -9); }
int zhplG0(const double*, const double*, const double*, double, double*, double*, double*) {
  return BdgNotBuilt("zhplG0", -1);
}
