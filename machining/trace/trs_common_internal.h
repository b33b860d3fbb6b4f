// Helpers of the clipping code (not part of the public header): the prefix
// of its step-by-step debug lines, and the machining module's one sort.
#pragma once

#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"

namespace trs {

using mch::StableSort;

// The debug lines are written while the function is traced and the CL
// stage's debug switch is on.
inline bool DbgOn(const BdgTrcGuard& g) { return g.snapping() && NSkvnxDbgFlg == 1; }

// "<S:%2d/C:%2d name>", the prefix of the debug lines, into out.
inline const char* DbgPre(char (&out)[64], const char* name) {
  std::snprintf(out, sizeof out, "<S:%2d/C:%2d %s>", NSkvnxDbgSCCnt[0], NSkvnxDbgSCCnt[1], name);
  return out;
}

// The grid tolerance of the trace: a point closer than it to a scan line
// lies on that line. It is 1.5 x TOLERANCE, held below half the scan pitch:
// at fine pitches a wider band puts every point on some line, often not on
// the nearest one, and the mesh searches refuse a band of a whole pitch.
inline double GridTol() {
  constexpr double kMaxPart = 0.35;  // of the scan pitch
  return std::fmin(NSkvnxKoshiTol, kMaxPart * NSkvnxScnPth);
}

}  // namespace trs
