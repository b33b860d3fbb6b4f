// A shape built point by point for the machining tests: the input chain
// (nxtSP/preSP) of every point and the chain of valid points (nxvSP/prvSP),
// input position pnt and offset position ofp given separately.
#pragma once

#include <gtest/gtest.h>

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"

namespace mchtest {

struct ShapeBuilder {
  NSkvnfShpAr shp{};
  NSkvnfArePnt* last = nullptr;
  NSkvnfArePnt* lastValid = nullptr;
  void Init(int sid) { EXPECT_EQ(NSkvnIniShpAr(&shp, sid), 0); }
  void Free() { EXPECT_EQ(NSkvnFreShpAr(&shp), 0); }
  // Appends a point at input position p and offset position o.
  NSkvnfArePnt* Add(const double* p, const double* o, bool valid = true) {
    NSkvnfArePnt* q = NSkvnGetShpPt(&shp);
    EXPECT_NE(q, nullptr);
    for (int k = 0; k < 3; ++k) {
      q->pnt[k] = p[k];
      q->ofp[k] = o[k];
    }
    q->pF = valid ? 1 : 0;
    if (shp.pntFstSP == nullptr) shp.pntFstSP = q;
    q->preSP = last;
    if (last != nullptr) last->nxtSP = q;
    last = q;
    if (valid) {
      q->prvSP = lastValid;
      if (lastValid != nullptr) lastValid->nxvSP = q;
      lastValid = q;
    }
    shp.pntLstSP = q;
    for (int k = 0; k < 3; ++k) {
      if (p[k] < shp.arbox[2 * k]) shp.arbox[2 * k] = p[k];
      if (p[k] > shp.arbox[2 * k + 1]) shp.arbox[2 * k + 1] = p[k];
    }
    return q;
  }
  NSkvnfArePnt* Add(double x, double y, double z, bool valid = true) {
    const double p[3] = {x, y, z};
    return Add(p, p, valid);
  }
};

}  // namespace mchtest
