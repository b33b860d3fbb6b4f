// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/intersect/yintersect.h"

int ykcbNx(const YCrv*, int, double, double, double*) {
  return BdgNotBuilt("ykcbNx", -30);
}
int ykcc00(int, YCrv*, YCrv*, double[2], int* num_p, YaPrmRange[], YaPrmRange[]) {
  *num_p = 0;
  return BdgNotBuilt("ykcc00", -9);
}
int ykcc05(int, YCrv*, YCrv*, double, double[2], int, int* num_p, double[][2], double[][2]) {
  *num_p = 0;
  return BdgNotBuilt("ykcc05", -9);
}
