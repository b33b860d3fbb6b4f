// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "driver/nskvn.h"

// Machining areas read from the area file, their check and the MD mid-guides.
int NSkvnCreAre(NSkvnfArea**) { return BdgNotBuilt("NSkvnCreAre", -1); }
int NSkvnChkAre(NSkvnfArea*) { return BdgNotBuilt("NSkvnChkAre", -1); }
int NSkvnMakMidHd(NSkvnfArea*, NSkvnfMidGudHd**) { return BdgNotBuilt("NSkvnMakMidHd", -1); }

// The SET S_MODEL stage.
int NSkvnCreSPly(double*, int, NSscnfCtPnSet*, double, NSscnfScnSet**, NSkvnfBndLine**) {
  return BdgNotBuilt("NSkvnCreSPly", -1);
}
