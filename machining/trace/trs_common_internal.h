// Helpers of the clipping code (not part of the public header): the prefix
// of its step-by-step debug lines, and the machining module's one sort.
#pragma once

#include <cstdio>

#include "base/bdg.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"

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

}  // namespace trs
