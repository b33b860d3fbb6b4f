// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offset/nskvn_ofs.h"

int NSkvnOffAre(NSkvnfArea*, void*, void*, NSkvnfDivAreaHd**) {
  return BdgNotBuilt("NSkvnOffAre", -1);
}
int NSkvnOffAreMD(NSkvnfArea*, NSkvnfMidGudHd*, NSkvnfDivAreaHd**) {
  return BdgNotBuilt("NSkvnOffAreMD", -1);
}
int NSkvnHsiTrsLN(NSkvnfCLData*, int, NSkvnfCLPoint**, NSkvnfCLPoint*, NSkvnfCLPoint*,
                  NSkvnfUnCutRegion*, const NSkvnfScnInf*) {
  return BdgNotBuilt("NSkvnHsiTrsLN", -1);
}
int NSkvnPrjLin00(int, double, int, NSplbfPlyLPnt*, int*, NSplbfPlyLPnt**) {
  return BdgNotBuilt("NSkvnPrjLin00", -1);
}
// Guide and loop headers, guide table, range ends and counting points, used
// by the 2D offset.
int NSkvnCnvShpGd(NSkvnfShpAr*, NSscnfGidHed**) { return BdgNotBuilt("NSkvnCnvShpGd", -11); }
int NSkvnMakGidCr(double, double, NSscnfGidHed*) { return BdgNotBuilt("NSkvnMakGidCr", -1); }
int NSkvnCnvShpLp(int, NSkvnfShpAr*, NSscnfLopHed**) { return BdgNotBuilt("NSkvnCnvShpLp", -11); }
int NSkvnMakGudTB(NSscnfTrsPntHed*, NSkvnfOffAreaDat*) { return BdgNotBuilt("NSkvnMakGudTB", -1); }
int NSkvnSetRngBD(NSkvnfCLPtInf*, double*, int, int, NSscnfScnLin*, int, double) {
  return BdgNotBuilt("NSkvnSetRngBD", -1);
}
int NSkvnCntOffPt(int, NSkvnfPntsLin*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnCntOffPt", -1); }
