// Helpers shared by the crossing checks of trace lines (not part of the
// public header).
#pragma once

#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"

namespace trsx {

// The offset level worked lies in the debug range of DBGOFSLVL (all levels
// unless RNG a b was given).
inline bool DbgLevel() {
  if (NSkvnxDbgOfsLvl.mod != 1) return true;
  return NSkvnxOffLvl >= NSkvnxDbgOfsLvl.lvlA[0] && NSkvnxOffLvl <= NSkvnxDbgOfsLvl.lvlA[1];
}

// Folds the travel direction out of a direction code: 2 to 1, 4 to 3.
inline int Fold(int code) { return code == 2 ? 1 : (code == 4 ? 3 : code); }

// A scan info names a line of the run's scan model: code 1 to 4 and a
// number below the count of its family.
bool ValidInf(const NSkvnfScnInf& s);

}  // namespace trsx
