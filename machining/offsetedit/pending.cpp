// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offsetedit/nskvn_oae.h"

int NSkvnOfAEdt10(NSkvnfArea*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnOfAEdt10", -1); }
int NSkvnOfAEdt09(const double*, const double*, int, NSkvnfShpAr*, const int*, int*, int*, int*,
                  int*, NSkvnfArePnt**) {
  return BdgNotBuilt("NSkvnOfAEdt09", 1);
}
// LD division of an area and the area dump file, used by the shape
// projection of the 3D offset.
int NSkvnChkDivLD(int, NSkvnfOfPnt*, int, const double (*)[3], int*, NSkvnfDivRngHd**) {
  return BdgNotBuilt("NSkvnChkDivLD", -1);
}
int NSkvnDivAreLD(int, NSkvnfDivRngHd*, int, NSkvnfOfPnt*, int*, NSkvnfArea**) {
  return BdgNotBuilt("NSkvnDivAreLD", -1);
}
int NSkvnWrAreDat(NSkvnfShpAr*, const char*) { return BdgNotBuilt("NSkvnWrAreDat", -1); }
int NSkvnRdAreDat(const char*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnRdAreDat", -2); }
