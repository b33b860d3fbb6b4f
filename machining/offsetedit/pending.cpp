// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offsetedit/nskvn_oae.h"

int NSkvnMakUcrMD(NSkvnfPrjLin*, NSkvnfOffAreaDat*, NSkvnfMidGudHd*, NSkvnfUnCutRegion**) {
  return BdgNotBuilt("NSkvnMakUcrMD", -1);
}
