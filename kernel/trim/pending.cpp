// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/trim/ytrim.h"

// Workers of the dissection along iso-parameter curves.
int ydscK10(YSrf*, const SEGMENT_DATA*, int, double, const double*, const double*, YDscHead*,
            YDscHead*, YDscData**, YDscData**, int*, int*, int*) {
  return BdgNotBuilt("ydscK10", -30);
}
int ydscK11(const SEGMENT_DATA*, const int*, const double*, int, double, const double*, int*,
            int*) {
  return BdgNotBuilt("ydscK11", -9);
}
int ydscK12(YDscData*, int, const double*, const int*, const double*, int, double,
            const double*) {
  return BdgNotBuilt("ydscK12", -9);
}
int ydscK13(YSrf*, const double*, const int*, const double*, int, double, YCrv*, YCrv*,
            const double*, YDscHead*) {
  return BdgNotBuilt("ydscK13", -9);
}
int ydscK15(YSrf*, const double*, YDscHead*) { return BdgNotBuilt("ydscK15", -30); }
int ydscK16(YDscHead*) { return BdgNotBuilt("ydscK16", -1); }
int ydscK17(YDscHead*) { return BdgNotBuilt("ydscK17", -9); }
