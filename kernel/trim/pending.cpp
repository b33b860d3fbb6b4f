// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/trim/ytrim.h"

int yguv00(YSrf*, int, double, const double*) { return BdgNotBuilt("yguv00", -9); }
int ykio10(YSrf*, const double*, const double*) { return BdgNotBuilt("ykio10", -30); }
