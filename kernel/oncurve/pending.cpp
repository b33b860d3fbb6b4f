// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/oncurve/yoncurve.h"

int yspr00(YSrf*, int, double, const double*, YCrv** ocrv_p) {
  if (ocrv_p != nullptr) *ocrv_p = nullptr;
  return BdgNotBuilt("yspr00", -1);
}

int ysuv00D0(const YCrv*, YSrf*, int, double, double, int, double, const double*, const int*,
             YPoleInf*, int*, YCrv** uvcrv_p) {
  if (uvcrv_p != nullptr) *uvcrv_p = nullptr;
  return BdgNotBuilt("ysuv00D0", -9);
}
