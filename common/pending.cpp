// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "common/nscmn.h"

// Needs the temporary polylines of the scan module's sectioning.
int NScmnDbgPthPutTPlyL(NScmnfDbgPth*, int, NSscnfTmpPlyL*) {
  return BdgNotBuilt("NScmnDbgPthPutTPlyL", -1);
}
