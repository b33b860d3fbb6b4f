// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "common/nscmn.h"

// Surface meshes of the target shape.
int NScmnCreSfMdl(NScmnfTarSrf*, std::uint8_t, NMdlDat**) { return BdgNotBuilt("NScmnCreSfMdl", -4); }

// Meshes of the whole target shape and their removal.
int NScmnCreMesh() { return BdgNotBuilt("NScmnCreMesh", -1); }
int NScmnDelMesh() { return BdgNotBuilt("NScmnDelMesh", -1); }
