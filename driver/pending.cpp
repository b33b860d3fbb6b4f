// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "driver/nskvn.h"

// The MD mid-guides of the machining area.
int NSkvnMakMidHd(NSkvnfArea*, NSkvnfMidGudHd**) { return BdgNotBuilt("NSkvnMakMidHd", -1); }

// The SET S_MODEL stage.
int NSkvnCreSPly(double*, int, NSscnfCtPnSet*, double, NSscnfScnSet**, NSkvnfBndLine**) {
  return BdgNotBuilt("NSkvnCreSPly", -1);
}

// Boundary lines of the scan dump.
int NSkvnWrBndDat(int, NSkvnfBndLine*) { return BdgNotBuilt("NSkvnWrBndDat", -1); }
