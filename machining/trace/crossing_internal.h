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

// The scan lines a point lies on, codes folded: its own, and for a grid
// point its crossing line (its second scan info, or when that is unset the
// nearest line across computed from its coordinates). 0; -2 a grid point
// whose own code names no line when its crossing line must be computed.
inline int PointLines(const NSkvnfCLPoint* p, int* cnt, int* no, int* code) {
  *cnt = 1;
  no[0] = p->scnInfS.pthNo;
  code[0] = Fold(p->scnInfS.scnDir);
  if (p->clptS.koshi == 0) return 0;
  if (p->scnInf2S.scnDir != 7) {
    no[1] = p->scnInf2S.pthNo;
    code[1] = Fold(p->scnInf2S.scnDir);
  } else if (code[0] == 1) {
    no[1] = static_cast<int>((p->clptS.pntS[0] - NSkvnxScnBasS[0]) / NSkvnxScnPth + 0.5);
    code[1] = 3;
  } else if (code[0] == 3) {
    no[1] = static_cast<int>((p->clptS.pntS[1] - NSkvnxScnBasS[1]) / NSkvnxScnPth + 0.5);
    code[1] = 1;
  } else {
    return -2;
  }
  *cnt = 2;
  return 0;
}

}  // namespace trsx
