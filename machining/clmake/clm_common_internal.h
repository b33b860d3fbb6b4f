// Small helpers shared by the CL making sources (not part of the public
// header): the case's DISTANCE and TOLERANCE and an empty scan info.
#pragma once

#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace clm {

using mch::Dist;
using mch::Tol;

// A scan info that names no scan line (direction 7).
inline void EmptyScn(NSkvnfScnInf* s) {
  s->pthNo = 0;
  s->scnDir = 7;
  s->mltFlg = 0;
  s->pthPos = 0.0;
}

// Length of a point line between parameters s <= e (parameter t on
// segment floor(t) at the fraction t - floor(t)); point(i) gives point i.
// A segment beyond the last point counts 0; the sum stops once above limit.
template <class PointAt>
double ParamLength(int n, PointAt point, double s, double e, double limit) {
  auto seg = [&](int i) {
    if (i < 0 || i + 1 >= n) return 0.0;
    const double* a = point(i);
    const double* b = point(i + 1);
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                     (b[2] - a[2]) * (b[2] - a[2]));
  };
  const int i = static_cast<int>(std::floor(s));
  const int j = static_cast<int>(std::floor(e));
  const double fs = s - i, fe = e - j;
  if (i == j) return (fe - fs) * seg(i);
  double sum = (1.0 - fs) * seg(i);
  for (int k = i + 1; k < j; ++k) {
    if (sum > limit) return sum;
    sum += seg(k);
  }
  return sum > limit ? sum : sum + fe * seg(j);
}

// Start point, end point and box of an element path from its tool centres.
inline void EltEnds(NSplbfEltPPts* e) {
  const int n = e->numPnt;
  std::memcpy(e->stPntA, e->pntsSP[0].cpntA, sizeof(double[3]));
  std::memcpy(e->edPntA, e->pntsSP[n - 1].cpntA, sizeof(double[3]));
  for (int a = 0; a < 3; ++a) {
    e->boxAA[a][0] = 1.0e9;
    e->boxAA[a][1] = -1.0e9;
  }
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) {
      e->boxAA[a][0] = std::fmin(e->boxAA[a][0], e->pntsSP[i].cpntA[a]);
      e->boxAA[a][1] = std::fmax(e->boxAA[a][1], e->pntsSP[i].cpntA[a]);
    }
}

using mch::ClearPntsLin;
using mch::FreePntsLin;

// The CL debug range of DBGCL a b selects level L: every level when a is 0,
// else a to b.
inline bool DbgCLLevel(int L) {
  return NSkvnxDbgCLA[0] == 0 || (L >= NSkvnxDbgCLA[0] && L <= NSkvnxDbgCLA[1]);
}

// The cut-line debug of DBGCLMK selects line i of a division: -1 no
// selection given (mode 0), else 1 for every line ("ALL") or for the lines
// lo to hi ("PART"), 0 for the others.
inline int DbgClmkLine(int i) {
  if (NSkvnxDbgClmkMod == 0) return -1;
  return NSkvnxDbgClmkMod == 1 || (i >= NSkvnxDbgClmkRngA[0] && i <= NSkvnxDbgClmkRngA[1]) ? 1 : 0;
}

// Traced: lists the CL make lines in the snap output and writes them, all
// their points, to the debug path file name.
inline void DbgCutLines(const char* name, int num, NSkvnfCutPos* cut) {
  if (cut == nullptr || num < 1) return;
  for (int i = 0; i < num; ++i) {
    const NSkvnfCutPos& c = cut[i];
    BdgSnpLinF("(%4d)th CL Make Line = id %d rngID %d fp %d useTngVct %d type %d crvLng %f", i,
               c.id, c.rngID, c.fp, c.useTngVct, c.type, c.crvLng);
  }
  (void)NSkvnPutDbgFL(name, 1, num, cut, nullptr, nullptr, nullptr);
}

// Frees an array of n cut positions with their point lines.
inline void FreeCutPos(int n, NSkvnfCutPos* cut) {
  if (cut == nullptr) return;
  for (int i = 0; i < n; ++i) FreePntsLin(cut[i].pntsLinSP);
  BmFreeArea(cut);
}

}  // namespace clm
