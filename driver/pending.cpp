// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "driver/nskvn.h"

// The MD mid-guides of the machining area.
int NSkvnMakMidHd(NSkvnfArea*, NSkvnfMidGudHd**) { return BdgNotBuilt("NSkvnMakMidHd", -1); }

