// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/curvequery/ycurvequery.h"

int ynpc00(int, const double*, const YCrv*, const double*, double*, int*, YHead** pc_head_p) {
  if (pc_head_p != nullptr) *pc_head_p = nullptr;
  return BdgNotBuilt("ynpc00", -1);
}
int ywponseA1(const YCrv*, const double*, double) { return BdgNotBuilt("ywponseA1", YOFF); }
int yvcpDc(int, const YCirAtr*, const double*, const double*, double*, double*) {
  return BdgNotBuilt("yvcpDc", -1);
}
int yhpc11(int, const double*, const YBcrv*, double, int, const double*, const double*,
           double*, double*, double*, int*) {
  return BdgNotBuilt("yhpc11", -9);
}
