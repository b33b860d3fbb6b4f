// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "machining/offset/nskvn_ofs.h"

int NSkvnCreTchAr(NSkvnfShpAr*, NSkvnfShpAr*) { return BdgNotBuilt("NSkvnCreTchAr", -1); }
int NSkvnOffAstPt(NSkvnfMidGudHd*) { return BdgNotBuilt("NSkvnOffAstPt", -1); }
int NSkvnClpAreDv(NSkvnfMidGudHd*) { return BdgNotBuilt("NSkvnClpAreDv", -1); }
int NSkvnChkInvDv(NSkvnfMidGudHd*, NSkvnfDivAreaHd*) { return BdgNotBuilt("NSkvnChkInvDv", -1); }
