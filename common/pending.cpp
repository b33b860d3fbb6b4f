// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "common/nscmn.h"

// The debug path files have no failure at their opening, and closing an
// empty table succeeds, so every run keeps its own exit status.
int NScmnDbgPthIni() { return BdgNotBuilt("NScmnDbgPthIni", 0); }
int NScmnDbgPthTrm() { return BdgNotBuilt("NScmnDbgPthTrm", 0); }

// Surface meshes of the target shape.
int NScmnCreSfMdl(NScmnfTarSrf*, std::uint8_t, NMdlDat**) { return BdgNotBuilt("NScmnCreSfMdl", -4); }
