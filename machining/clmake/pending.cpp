// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/clmake/nskvn_clm.h"

int NSkvnMakMclmn(int, NSkvnfBndLine*, NSkvnfMidGudHd*, NSkvnfDivAreaHd*) {
  return BdgNotBuilt("NSkvnMakMclmn", -1);
}
int NSkvnRedPntLN(int, int, int, NSkvnfPntsLin*, int*) { return BdgNotBuilt("NSkvnRedPntLN", -1); }
int NSkvnChkItfCL(NSkvnfUnCutRegion*, NSkvnfCLData*, int*) {
  return BdgNotBuilt("NSkvnChkItfCL", -1);
}
