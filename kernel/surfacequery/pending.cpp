// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"

// Nearest-point methods of the kinds whose searches are not built yet.
#include "kernel/surfacequery/ynearsurf.h"

// Drivers of the area-division search and the patch walk for revolutions
// of non-planar free curves and for inversion.
int ynpsD12(const YBsrf*, const double*, const double*, double, double*, double*, double*,
            int*) {
  return BdgNotBuilt("ynpsD12", -30);
}
int yvspD8(const YBsrf*, const double*, const double*, double, double*, double*, double*, int*) {
  return BdgNotBuilt("yvspD8", -30);
}
int yvspD9(const YBsrf*, const double*, const double*, const double*, double, double*, double*,
           double*, int*) {
  return BdgNotBuilt("yvspD9", -30);
}
