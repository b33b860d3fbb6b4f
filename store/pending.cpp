// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "store/nsplb.h"

// The start of the store and the opening of its path types succeed, so that
// a run goes on to INIT; nothing is ever filed in this build.
int NSplbIofInt() { return BdgNotBuilt("NSplbIofInt", 0); }
int NSplbIofPlIoI(int, int*) { return BdgNotBuilt("NSplbIofPlIoI", 0); }
int NSplbIofPlIoT() { return BdgNotBuilt("NSplbIofPlIoT", -121); }
int NSplbIofTrm() { return BdgNotBuilt("NSplbIofTrm", -121); }
