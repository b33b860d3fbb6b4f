// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/clmake/nskvn_clm.h"

int NSkvnRedPntLN(int, int, int, NSkvnfPntsLin*, int*) { return BdgNotBuilt("NSkvnRedPntLN", -1); }
int NSkvnChkItfCL(NSkvnfUnCutRegion*, NSkvnfCLData*, int*) {
  return BdgNotBuilt("NSkvnChkItfCL", -1);
}

// Cut lines and arrangement of the divided CL.
int NSkvnMakCutLN(NSkvnfUnCutRegion*, NSkvnfOffAreaDat*, NSkvnfBndLine*, int, double (*)[3],
                  NSkvnfGudRng*, int*, NSkvnfCutPos**, int*) {
  return BdgNotBuilt("NSkvnMakCutLN", -1);
}
int NSkvnArgDivPT(NSkvnfUnCutRegion*, NSkvnfOffAreaDat*, NSkvnfBndLine*, int, double (*)[3],
                  NSkvnfGudRng*, int, NSkvnfCutPos*, int, NSplbfPthPts**, NSkvnfCLInfHed**) {
  return BdgNotBuilt("NSkvnArgDivPT", -1);
}
