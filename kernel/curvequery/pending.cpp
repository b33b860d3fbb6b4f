// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"

int ynpc00(int, const double*, const YCrv*, const double*, double*, int*, YHead** pc_head_p) {
  if (pc_head_p != nullptr) *pc_head_p = nullptr;
  return BdgNotBuilt("ynpc00", -1);
}
int ywponseA1(const YCrv*, const double*, double) { return BdgNotBuilt("ywponseA1", YOFF); }
int yvcpDc(int, const YCirAtr*, const double*, const double*, double*, double*) {
  return BdgNotBuilt("yvcpDc", -1);
}
int yhpcBd(int, const double*, const YBcrv*, const double*, double, int, const double*, double*,
           double*) {
  return BdgNotBuilt("yhpcBd", -9);
}
int yhpcCx(int, const YBcrv*, const double*, double, const double*, double* f, double*,
           double*) {
  if (f != nullptr) *f = 1e10;
  return BdgNotBuilt("yhpcCx", -9);
}
