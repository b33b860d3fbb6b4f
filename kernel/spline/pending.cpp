// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include "base/bdg.h"
#include "kernel/spline/yspline.h"

// The classification reports its failures and answers 0.
int ywrngcvJ3(const YCrv*, double, double) { return BdgNotBuilt("ywrngcvJ3", 0); }
int ymfcJ0(const YCrv*, YCrv*, int, int) { return BdgNotBuilt("ymfcJ0", -1); }
int yjcvJ1(const YCrv*, const YCrv*, int, const double*, YCrv** out_crv_p) {
  *out_crv_p = nullptr;
  return BdgNotBuilt("yjcvJ1", -30);
}
int yaac01(int, const YCrv*, int, int, const double*, YCrv** ocrv_p) {
  *ocrv_p = nullptr;
  return BdgNotBuilt("yaac01", -30);
}
int yzcl00(int, const YCirAtr*, double, double, int, int, const double*, YCrv** crv_pp) {
  *crv_pp = nullptr;
  return BdgNotBuilt("yzcl00", -9);
}
int yzel00(int, const YElpAtr*, double, double, int, int, const double*, YCrv** crv_pp) {
  *crv_pp = nullptr;
  return BdgNotBuilt("yzel00", -9);
}
int yzcl01(int, const YCirAtr*, double, double, double, double, int, int, const double*, int*,
           YCrv**) {
  return BdgNotBuilt("yzcl01", -9);
}
int yzel01(int, const YElpAtr*, double, double, double, double, int, int, const double*, int*,
           YCrv**) {
  return BdgNotBuilt("yzel01", -9);
}
