// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/trim/ytrim.h"

int yguv00(YSrf*, int, double, const double*) { return BdgNotBuilt("yguv00", -9); }
int ygpaJ0(YSrf*, int, int, int, const double*, YGpaHead** gpahd_p) {
  if (gpahd_p != nullptr) *gpahd_p = nullptr;
  return BdgNotBuilt("ygpaJ0", -30);
}
int ygpaLdl(YGpaHead*) { return BdgNotBuilt("ygpaLdl", -9); }
int ygpaLpr(const YGpaHead*) { return BdgNotBuilt("ygpaLpr", 0); }

// In/out test of a parameter point and the uv parameter of a boundary point.
int ykio00(const YSrf*, const double*, const double*, YPcbData** pcb_data_p) {
  if (pcb_data_p != nullptr) *pcb_data_p = nullptr;
  return BdgNotBuilt("ykio00", -9);
}
int ykio10(const YSrf*, const double*, const double*) { return BdgNotBuilt("ykio10", -9); }
int ykioRe(const YSrf*, const YCrv*, double, const YCrv*, const double*, double*, double*) {
  return BdgNotBuilt("ykioRe", -30);
}
