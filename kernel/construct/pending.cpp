// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"

int ymfsM00(const YSrf*, const double*, YSrf** srfo_p) {
  *srfo_p = nullptr;
  return BdgNotBuilt("ymfsM00", -9);
}
int zhplG0(const double*, const double*, const double*, double, double*, double*, double*) {
  return BdgNotBuilt("zhplG0", -1);
}
