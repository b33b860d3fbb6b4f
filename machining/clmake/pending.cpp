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

// Set by the CL stage; defined here until it is built.
std::int32_t NSkvnxClipStatus = -99;
std::int32_t NSkvnxOffSetFlag = -99;
double NSkvnxSwpRadA[4] = {0.0, 0.0, 0.0, 0.0};
int NSkvnClrOffRG(NSkvnfOffAreaDat*) { return BdgNotBuilt("NSkvnClrOffRG", -1); }
int NSkvnClpTrsOP(NSplbfPthPts*, NSkvnfUnCutRegion*, NSkvnfOffAreaDat*, NSkvnfBndLine*,
                  NSkvnfCLInfHed**, int, int, int) {
  return BdgNotBuilt("NSkvnClpTrsOP", -1);
}
int NSkvnReMakUcr(int, NSkvnfUnCutRegion*, NSkvnfOffAreaDat*, NSkvnfBndLine*) {
  return BdgNotBuilt("NSkvnReMakUcr", -1);
}

// Debug writer of the boundary lines.
int NSkvnPutBndFL(const char*, int, NSkvnfBndLine*) { return BdgNotBuilt("NSkvnPutBndFL", -1); }
