// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "model/nsglb.h"

// Outer edges of the surface groups (reached only with OUTBND on).
int NSglbSetEdgOt(std::int32_t, std::int32_t, const std::uint8_t*, const double*, double, double,
                  double, double, std::int32_t, NSglbfOutEdg**) {
  return BdgNotBuilt("NSglbSetEdgOt", -3);
}
int NSglbGetEdgSc(std::int32_t, std::uint8_t*, std::int32_t*, double**) {
  return BdgNotBuilt("NSglbGetEdgSc", -1);
}

// Polyhedral models of surfaces and their offset copies.
int NSglbNMdlSrf(void*, std::int32_t, NSglbMdlTol*, int, int, NMdlDat**, int*, std::int32_t*) {
  return BdgNotBuilt("NSglbNMdlSrf", -1);
}
int NSglbOfsMsh(const NMdlDat*, double, NMdlDat**) { return BdgNotBuilt("NSglbOfsMsh", -1); }
