// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/surfacequery/ysurfacequery.h"

int yvsp01(const YBsrf*, const double*, const double*, double*, int*) {
  return BdgNotBuilt("yvsp01", -9);
}
