// Range ends on flat scan lines for the tests and benchmarks: x scan lines
// (direction 1) at y = pos and y scan lines (direction 3) at x = pos, a
// parameter being the coordinate along the line.
#pragma once

#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_mch.h"

namespace cliptest {

// The point of parameter p on scan line of direction dir (1 x line at y =
// pos, 3 y line at x = pos).
inline void LinePoint(int dir, double pos, double p, double* out) {
  out[0] = dir == 1 ? p : pos;
  out[1] = dir == 1 ? pos : p;
  out[2] = 0.0;
}

// A range end of the type (1 start, 2 end) at parameter p, clip code 1.
inline NSkvnfCLPtInf End(int dir, double pos, double p, int type) {
  NSkvnfCLPtInf e{};
  e.type = type;
  e.clip = 1;
  e.useFlg = 1;
  e.trcIdx = -1;
  e.par = p;
  LinePoint(dir, pos, p, e.pntS);
  return e;
}

}  // namespace cliptest
