// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"

// Region and editing steps called by the projection of areas onto the scan
// lines.
int NSkvnChkRgnDt(NSkvnfArea*) { return BdgNotBuilt("NSkvnChkRgnDt", 0); }
int NSkvnEdtRgnEg(NSkvnfArea*) { return BdgNotBuilt("NSkvnEdtRgnEg", -3); }
int NSkvnOfAEdt10(NSkvnfArea*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnOfAEdt10", -1); }
int NSkvnOfAEd100(NSkvnfArea*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnOfAEd100", -1); }
int NSkvnEdtArePt(NSkvnfArea*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnEdtArePt", -1); }
