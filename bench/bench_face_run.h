// Runs of the benchmarks on the tests' bicubic face case (tests/support
// face_case): the wave face over 100 x 100, INIT and SET S_MODEL of a case
// in the calling process, and the triangles SET S_MODEL parks, counted by
// wrapping NSapiPutMsh1 (the program links with
// "LINKER:--wrap=_Z12NSapiPutMsh1iPK7NMdlDat"). Include it in one source
// file of a program.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"
#include "tests/support/face_case.h"

inline long long g_faceTriangles = 0;

// Control heights -10 to 30: a wave across the square.
inline smcase::Face WaveFace() {
  smcase::Face f;
  static const double w[4] = {0.0, 1.0, -1.0, 0.0};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) f.z[j][i] = 10.0 * (w[i] + w[j]) + 10.0 * w[i] * w[j];
  return f;
}

// The stores, INIT with the parameter file prm and SET S_MODEL, then the
// constants of the offsets. 0; -100 the stores; -2 INIT; -3 SET S_MODEL.
inline int FaceRunInit(const std::string& prm, NSkvnfArea** area, NSkvnfMidGudHd** mid) {
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (BmInit(4096) != 0 || Bfini() != 0 || NSplbIofInt() < 0 || NSplbIofPlIoI(10, groups) < 0)
    return -100;
  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  *area = nullptr;
  *mid = nullptr;
  NSkvnfBndLine* bnd = nullptr;
  if (NSkvnSlvIni(prm.c_str(), area, mid) < 0 || *area == nullptr) return -2;
  if (NSkvnCreSPly((*area)->areabox, 0, NSkvnxScnSetA, &bnd) < 0) return -3;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSkvnSetCnst(cal->tol, cal->toolSetSP->toolSP->diamet * 0.5 + cal->thick);
  NSkvnxPrmSet.slvPrmSP->islDist = 1.0e9;
  return 0;
}

int RealPutMsh1(std::int32_t, const NMdlDat*) __asm__("__real__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t, const NMdlDat*) __asm__("__wrap__Z12NSapiPutMsh1iPK7NMdlDat");
int WrapPutMsh1(std::int32_t id, const NMdlDat* mdl) {
  if (mdl != nullptr) g_faceTriangles += mdl->facnum;
  return RealPutMsh1(id, mdl);
}
