// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ysurfacequery.h"

int yvspD2(const YBsrf*, const double*, const double*, int, int*, double*) {
  return BdgNotBuilt("yvspD2", -9);
}

// Nearest-point methods of the kinds whose searches are not built yet.
#include "kernel/surfacequery/ynearsurf.h"

int ynpsP12(const double*, const YBsrf*, int, const double*, const double*, double*) {
  return BdgNotBuilt("ynpsP12", -9);
}
int ynpsP13(const double*, const YBsrf*, double*) { return BdgNotBuilt("ynpsP13", -9); }
int ynpsR6(const double*, const YBsrf*, const double*, double*) {
  return BdgNotBuilt("ynpsR6", -9);
}
int ynpsD6(const double*, const YBsrf*, int, int, const double*, double, double*, double*,
           double*, int*, double*) {
  return BdgNotBuilt("ynpsD6", -9);
}
int ynpsD7(const double*, const YBsrf*, const double*, int, int, const double*, double, double*,
           double*, double*, int*, double*) {
  return BdgNotBuilt("ynpsD7", -9);
}
int ynpsD8(const YBsrf*, const double*, const double*, double, double*, double*, double*, int*) {
  return BdgNotBuilt("ynpsD8", -9);
}
int ynpsD9(const YBsrf*, const double*, const double*, const double*, double, double*, double*,
           double*, int*) {
  return BdgNotBuilt("ynpsD9", -9);
}

int yvsp00(const YSrf*, const double*, const double*, double*) { return BdgNotBuilt("yvsp00", -9); }
