// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"

int yvspD2(const YBsrf*, const double*, const double*, int, int*, double*) {
  return BdgNotBuilt("yvspD2", -9);
}
int ynps10(const double*, const YBsrf*, const double*, double*, double*, double*, int*) {
  return BdgNotBuilt("ynps10", -30);
}
int ynps11(const double*, const YBsrf*, const double*, const double*, double*, double*,
           double*, int*) {
  return BdgNotBuilt("ynps11", -30);
}
