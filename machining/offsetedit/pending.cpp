// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offsetedit/nskvn_oae.h"

int NSkvnOfAEdt10(NSkvnfArea*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnOfAEdt10", -1); }
int NSkvnOfAEdt09(const double*, const double*, int, NSkvnfShpAr*, const int*, int*, int*, int*,
                  int*, NSkvnfArePnt**) {
  return BdgNotBuilt("NSkvnOfAEdt09", 1);
}
