// The current coordinate system of the run: the frame whose z axis is the
// tool direction, handed to the entity store as the solver matrix unless it
// is the model frame itself.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "kernel/base/zgeom.h"

namespace {

// Axes X, Y, Z of the frame of each VECTOR code 1 to 6.
constexpr double kFrames[6][3][3] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},   // POSX
    {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},  // NEGX
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   // POSY
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // NEGY
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // POSZ
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // NEGZ
};

// Normalises v in place; false when its length is below lo.
bool Unit(double* v, double lo = 1.0e-14) {
  double len = zqVecNorm(3, v);
  if (!(len >= lo) || !(len > 0.0)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= len;
  return true;
}

// The frame of a FREE tool axis: Z the axis, X = Z x (1, 0, 0) or, when that
// vanishes, Z x (0, 1, 0), Y = Z x X.
bool mtxFreeAxisFrame(const double* axis, double* x, double* y, double* z) {
  for (int i = 0; i < 3; ++i) z[i] = axis[i];
  if (!Unit(z, 0.0)) return false;
  x[0] = 0.0;
  x[1] = z[2];
  x[2] = -z[1];
  if (!Unit(x)) {
    x[0] = -z[2];
    x[1] = 0.0;
    x[2] = z[0];
    if (!Unit(x)) return false;
  }
  y[0] = z[1] * x[2] - z[2] * x[1];
  y[1] = z[2] * x[0] - z[0] * x[2];
  y[2] = z[0] * x[1] - z[1] * x[0];
  return Unit(y);
}

}  // namespace

int NSkvnSetMtx() {
  BDG_TRACE(BDG_ID_NSkvnSetMtx, "NSkvnSetMtx");
  const NSprmfTool* ts = NSkvnxPrmSet.calCndSP->toolSetSP;
  double x[3], y[3], z[3];
  int code = ts->vecKnd;
  if (code >= 1 && code <= 6) {
    for (int i = 0; i < 3; ++i) {
      x[i] = kFrames[code - 1][0][i];
      y[i] = kFrames[code - 1][1][i];
      z[i] = kFrames[code - 1][2][i];
    }
  } else if (code == 7) {
    if (!mtxFreeAxisFrame(ts->vecA, x, y, z)) {
      BdgErrSts(-8);
      std::printf("\n### NSkvnSetMtx ERROR(%d): Tool Vector\n", -8);
      return -8;
    }
  } else {
    BdgErrSts(-2);
    std::printf("\n### NSkvnSetMtx ERROR(%d): Tool Direction\n", -2);
    return -2;
  }
  double o[3] = {0.0, 0.0, 0.0};
  double e1[3] = {1.0, 0.0, 0.0};
  double e2[3] = {0.0, 1.0, 0.0};
  double e3[3] = {0.0, 0.0, 1.0};
  double mtx[16], inv[16];
  int st = zfmx02(3, x, y, z, o, e1, e2, e3, o, mtx, inv);
  if (st != 0) {
    BdgErrSts(-6);
    std::printf("\n### NSkvnSetMtx ERROR(%d): zfmx02() status = %d\n", -6, st);
    return -6;
  }
  bool ident = true;
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(inv[i] - (i % 5 == 0 ? 1.0 : 0.0)) <= 1.0e-14)) ident = false;
  if (ident) return 0;
  if (NSapiSetMtx02(inv) != 0) {
    BdgErrSts(-7);
    std::printf("\n### NSkvnSetMtx ERROR(%d): Genzai_Zahyoukei set\n", -7);
    return -7;
  }
  return 0;
}
