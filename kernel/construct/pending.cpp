// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/construct/ysurface.h"

int ygpa01(YSrf*, int) { return BdgNotBuilt("ygpa01", -9); }

#include "kernel/construct/yconstruct.h"

int yjcv00(YCrv*, YCrv*, const double*, YCrv** out_crv_p) {
  if (out_crv_p != nullptr) *out_crv_p = nullptr;
  return BdgNotBuilt("yjcv00", -1);
}
