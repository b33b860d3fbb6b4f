// Helpers of the finishing checks of clipped ranges (not part of the public
// header): the families of scan lines, coordinates along and across a line,
// the crossing lines' base position, the scan points between two range ends
// and the debug dumps of the region.
#pragma once

#include <cmath>
#include <cstdio>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/trs_common_internal.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"

namespace rck {

// The lines of family f (0 x lines, 1 y lines) and their count.
inline NSkvnfUnCutRng* Lines(NSkvnfUnCutRegion* u, int f) {
  return f == 0 ? u->xScnSP : u->yScnSP;
}
inline int Count(const NSkvnfUnCutRegion* u, int f) {
  const NSkvnfUnCutRng* l = f == 0 ? u->xScnSP : u->yScnSP;
  return l == nullptr ? 0 : f == 0 ? u->numScnX : u->numScnY;
}
// The coordinate that varies along a line of family f, and the other one.
inline double Along(int f, const double* p) { return p[f == 0 ? 0 : 1]; }
inline double Across(int f, const double* p) { return p[f == 0 ? 1 : 0]; }

// True when scan polyline points rest in the polyline store between uses.
inline bool PlyIoOn() {
  return NSkvnxPrmSet.slvPrmSP != nullptr && NSkvnxPrmSet.slvPrmSP->plyIo == 1;
}

inline bool Deleted(const NSkvnfScnRng& r) { return r.type == NSkvncRngDel; }
// An end made by a clip CL (clip code other than 0 and 1).
inline bool ByClip(const NSkvnfCLPtInf& e) { return e.clip != 0 && e.clip != 1; }

// Whether the num lines l lie in order of position, none before the one
// before it (then PairsNear may search them).
inline bool Ordered(const NSkvnfUnCutRng* l, int num) {
  for (int j = 0; j + 1 < num; ++j) {
    if (!(l[j].scnInf.pthPos <= l[j + 1].scnInf.pthPos)) return false;
  }
  return true;
}

// Of the num lines l in order of position, the pairs of neighbours (o,
// o + 1) that can bear on coordinate c: one of the two nearer to c than
// dist (above 0), or c between them. They are the o in [*lo, *hi), found by
// binary search: below *lo both lie at c - dist or before, from *hi on
// both at c + dist or after.
inline void PairsNear(const NSkvnfUnCutRng* l, int num, double c, double dist, int* lo, int* hi) {
  int a = 0, b = num - 1;  // the first o whose upper line lies past c - dist
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (l[m + 1].scnInf.pthPos <= c - dist) a = m + 1;
    else b = m;
  }
  *lo = a;
  b = num - 1;  // the first o whose lower line lies at c + dist or past it
  while (a < b) {
    const int m = a + (b - a) / 2;
    if (l[m].scnInf.pthPos < c + dist) a = m + 1;
    else b = m;
  }
  *hi = a;
}

// The position of crossing line 0 for the lines of family f: from the first
// crossing line with ranges, its first range's clipped start along the
// line less its index times the pitch. *okP false when no crossing line has
// ranges.
inline double Base(NSkvnfUnCutRegion* u, int f, bool* okP) {
  const int c = 1 - f;
  NSkvnfUnCutRng* cl = Lines(u, c);
  for (int j = 0; j < Count(u, c); ++j) {
    if (cl[j].numRng > 0 && cl[j].rngSP != nullptr) {
      *okP = true;
      return Along(f, cl[j].rngSP[0].clpStS.pntS) - j * NSkvnxScnPth;
    }
  }
  *okP = false;
  return 0.0;
}

// The scan points of line lin between running coordinates a and b (mode 1,
// tolerance 1e-10), freed by Free.
struct Pts {
  NSkvnfPntsLin line{};
  NSkvnfPntsLin tline{};
  int Get(NSscnfScnLin* lin, double a, double b) {
    double pos[2] = {a, b};
    return NSkvnClpGetPT(lin, pos, 0, 1, 1.0e-10, &line, &tline);
  }
  // Sum of the 3D segment lengths.
  double Length() const {
    double s = 0.0;
    for (int i = 0; i + 1 < line.numPnt; ++i) {
      double d = 0.0;
      for (int k = 0; k < 3; ++k) d += std::pow(line.pntsSP[i + 1][k] - line.pntsSP[i][k], 2);
      s += std::sqrt(d);
    }
    return s;
  }
  ~Pts() {
    mch::ClearPntsLin(&line);
    mch::ClearPntsLin(&tline);
  }
};

// Dump of the region into the debug path file stem + "v<ver>" + the ending
// chosen by the CL stage's offset flag and its S and C counters.
inline void DumpRegion(const char* stem, int ver, NSkvnfUnCutRegion* u, bool snap) {
  const char* end = "";
  switch (NSkvnxOffSetFlag) {
    case -60:
    case -50: end = NSkvnxDbgSCCnt[0] == 1 ? "L0C0" : "L0C1"; break;
    case -40: end = "HF"; break;
    case -30:
    case -20:
    case -10: end = NSkvnxDbgSCCnt[1] == 0 ? "L0AD" : "L1AD"; break;
    default: return;
  }
  char name[64];
  std::snprintf(name, sizeof name, "%sv%d%s", stem, ver, end);
  if (snap) BdgSnpLinF("%s DumpFile: ./path/%s", stem, name);
  (void)NSkvnDmpUcrFL(0, u, name);
}

// The first and last step lines of a check ("Given" before, "Return" with
// the status after).
inline void StepLine(const char* name, const char* text) {
  char pre[64];
  BdgSnpLinF("%s %s", trs::DbgPre(pre, name), text);
}
inline void ReturnLines(const char* name, int status) {
  char pre[64];
  trs::DbgPre(pre, name);
  BdgSnpLinF("%s Return Clipped Range", pre);
  BdgSnpLinF("%s Return Status: %d", pre, status);
}

// True while the step-by-step lines of the checks are written.
inline bool Debug(const BdgTrcGuard& g) { return NSkvnxDbgMode == 0 && trs::DbgOn(g); }

}  // namespace rck
