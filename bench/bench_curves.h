// The cubic free curve the model benchmarks run along: one Bezier segment
// over x 0 .. 30 whose control points rise and fall by the heights given.
#pragma once

#include <vector>

#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

// The kernel curve of control heights z[0..3] (control points kept in *cp,
// which must outlive the conversion); null when the conversion fails.
inline YCrv* BenchCubicCurve(const double* z, std::vector<double>* cp, const double* tol) {
  static double brk[2] = {0.0, 1.0};
  for (int i = 0; i < 4; ++i) cp->insert(cp->end(), {10.0 * i, 0.0, z[i]});
  NSatrFCrv a{};
  a.type = NSATR_FCRV;
  a.dgr = 3;
  a.numcp = 4;
  a.numseg = 1;
  a.urat = 2;
  a.homo = 2;
  a.form = 1;
  a.multi = 3;
  a.brkP = brk;
  a.cpP = cp->data();
  YCrv* c = nullptr;
  return NSiofChgSFcv(&a, tol, &c) == 0 ? c : nullptr;
}
