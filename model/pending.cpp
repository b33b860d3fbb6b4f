// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "model/nsglb.h"

// Polyhedral models of surfaces and their offset copies.
int NSglbNMdlSrf(void*, std::int32_t, NSglbMdlTol*, int, int, NMdlDat**, int*, std::int32_t*) {
  return BdgNotBuilt("NSglbNMdlSrf", -1);
}

// Boundary-edge polyhedra.
int NSglbBdMdlCre(PlyLin*, int, double, int, int, int, int, double, double, double, double, NMdlDat**) {
  return BdgNotBuilt("NSglbBdMdlCre", -1);
}
int NSglbMdlErMsg(int, std::int32_t, std::int32_t) { return BdgNotBuilt("NSglbMdlErMsg", 1); }
