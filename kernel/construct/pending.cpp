// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"

int ymfsM00(const YSrf*, const double*, YSrf** srfo_p) {
  *srfo_p = nullptr;
  return BdgNotBuilt("ymfsM00", -9);
}
