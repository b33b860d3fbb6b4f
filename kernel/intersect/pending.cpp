// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/intersect/yintersect.h"

int yxcc00(int, YCrv*, YCrv*, int, const double*, const double*, int, YHead** head_p) {
  *head_p = nullptr;
  return BdgNotBuilt("yxcc00", -30);
}
