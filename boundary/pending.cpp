// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "boundary/nsbnd.h"

int NSbndCrTBHdr(void*, const NSbndKukakuDef*, const NSscnfScnSet*, const NSscnfScnSet*,
                 NSbndfHekInf**, NSbndfKukInf**) {
  return BdgNotBuilt("NSbndCrTBHdr", -1);
}
int NSbndCrTTrcMn(void*, const NSscnfScnSet*, const NSscnfScnSet*, NSbndfHekInf*, NSbndfKukInf*,
                  const NSplbTol*, double, NSbndfTrcDat**, NSbndfPntTrcDat**) {
  return BdgNotBuilt("NSbndCrTTrcMn", -1);
}
int NSbndCrDMain(void*, NSkvnfCalCnd*, NSprmfTool*, NScmnfTarShp*, const NSbndKukakuDef*,
                 NSbndfHekInf*, NSbndfKukInf*, NSbndfPntTrcDat*, NSbndfTrcDat*, NSbndfRidLinMng**,
                 int*) {
  return BdgNotBuilt("NSbndCrDMain", -1);
}
