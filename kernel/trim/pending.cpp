// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/trim/ytrim.h"

int ygpaJ0(YSrf*, int, int, int, const double*, YGpaHead** gpahd_p) {
  if (gpahd_p != nullptr) *gpahd_p = nullptr;
  return BdgNotBuilt("ygpaJ0", -30);
}
int ygpaLdl(YGpaHead*) { return BdgNotBuilt("ygpaLdl", -9); }
int ygpaLpr(const YGpaHead*) { return BdgNotBuilt("ygpaLpr", 0); }

