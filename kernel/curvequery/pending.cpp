// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/curvequery/ybounded.h"

int yhpcAa(int, const double*, const YCrv*, int, const double*, const double*, int,
           YHead** head_p) {
  if (head_p != nullptr) *head_p = nullptr;
  return BdgNotBuilt("yhpcAa", -9);
}
int yhpcAb(int, const double*, const YCrv*, int, const double*, const double*, int,
           YHead** head_p) {
  if (head_p != nullptr) *head_p = nullptr;
  return BdgNotBuilt("yhpcAb", -9);
}
int yhpcAz(int, const double*, const YCrv*, int, const double*, const double*, int,
           YHead** head_p) {
  if (head_p != nullptr) *head_p = nullptr;
  return BdgNotBuilt("yhpcAz", -9);
}
int ynpcB0(int, const YCrv*, double*, double*, double*, double*) {
  return BdgNotBuilt("ynpcB0", -9);
}
int ynpcDy(int, const double*, const YCrvExp*, double, double, const double*, double*, double*,
           double*, double*, int*, int*) {
  return BdgNotBuilt("ynpcDy", -30);
}
int ywponcvA1(const YCrv*, int, const double*, const double*, double, YHead** head_p) {
  if (head_p != nullptr) *head_p = nullptr;
  return BdgNotBuilt("ywponcvA1", -10);
}
