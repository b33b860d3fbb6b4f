// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/clmake/nskvn_clm.h"

// Trace CL by offset level.
int NSkvnMakTrsCL(NSkvnfUnCutRegion*, NSplbfEltPPts*, NSkvnfOffAreaDat*, NSkvnfBndLine*,
                  NSplbfPthPts**, NSkvnfCLInfHed**) {
  return BdgNotBuilt("NSkvnMakTrsCL", -1);
}
// Trace CL by level: one pass.
int NSkvnClpTrsOP(NSplbfPthPts*, NSkvnfUnCutRegion*, NSkvnfOffAreaDat*, NSkvnfBndLine*,
                  NSkvnfCLInfHed**, int, int, int) {
  return BdgNotBuilt("NSkvnClpTrsOP", -1);
}
