// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/clmake/nskvn_clm.h"

int NSkvnMakMclmn(int, NSkvnfBndLine*, NSkvnfMidGudHd*, NSkvnfDivAreaHd*) {
  return BdgNotBuilt("NSkvnMakMclmn", -1);
}
int NSkvnDelRmnRG(NSkvnfUnCutRegion**, NSkvnfUnCutRegion*) {
  return BdgNotBuilt("NSkvnDelRmnRG", -1);
}
int NSkvnRedPntLN(int, int, int, NSkvnfPntsLin*, int*) { return BdgNotBuilt("NSkvnRedPntLN", -1); }
int NSkvnChkItfCL(NSkvnfUnCutRegion*, NSkvnfCLData*, int*) {
  return BdgNotBuilt("NSkvnChkItfCL", -1);
}
// Needs the scan polyline record of the scan model.
int NSkvnMakNrmPT(const double*, int*, int*, int*, double*, double*, double*, double*) {
  return BdgNotBuilt("NSkvnMakNrmPT", -1);
}
