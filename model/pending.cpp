// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "model/nsglb.h"

// Boundary-edge polyhedra.
int NSglbBdMdlCre(PlyLin*, int, double, int, int, int, int, double, double, double, double, NMdlDat**) {
  return BdgNotBuilt("NSglbBdMdlCre", -1);
}
