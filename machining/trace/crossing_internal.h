// Helpers shared by the repair steps of trace lines (not part of the
// public header).
#pragma once

#include "kernel/base/zgrid.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "run/nskvn_run.h"

// Writes numLin trace lines, from first on along their next links, into the
// debug path file name, one element path of the points of each. 0; -1 no
// name or line; -2 the file cannot be opened; -3 memory; -4 a path cannot
// be written; -5 the file cannot be closed.
int kvnCCCSub07(const char* name, int numLin, NSkvnfCLData* first);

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
    no[1] = zqIdxIn((p->clptS.pntS[0] - NSkvnxScnBasS[0]) / NSkvnxScnPth + 0.5, -kZIdxFar,
                    kZIdxFar);
    code[1] = 3;
  } else if (code[0] == 3) {
    no[1] = zqIdxIn((p->clptS.pntS[1] - NSkvnxScnBasS[1]) / NSkvnxScnPth + 0.5, -kZIdxFar,
                    kZIdxFar);
    code[1] = 1;
  } else {
    return -2;
  }
  *cnt = 2;
  return 0;
}

// The four side flags of a point's mesh folded into its first side's flag:
// a 0 takes a later flag, a 1 or a 2 becomes 3 with a later flag of the
// other kind; for the flags 0 to 3 their union.
inline void FoldSideFlags(NSkvnfCLPoint* p) {
  int f = p->meshA[0].mltFlg;
  for (int s = 1; s < 4; ++s) {
    const int g = p->meshA[s].mltFlg;
    if (f == 0) {
      f = g;
    } else if ((f == 1 && (g == 2 || g == 3)) || (f == 2 && (g == 1 || g == 3))) {
      f = 3;
    }
  }
  p->meshA[0].mltFlg = static_cast<std::uint8_t>(f);
}

// A point takes the mesh of the segment that ends at it.
inline void PutMesh(NSkvnfCLPoint* p, const NSkvnfSrhMesh& m) {
  for (int a = 0; a < 4; ++a) p->meshA[a] = m.scnInfA[a];
}

// Where the search for traced ends in a mesh may start on each scan line of
// a region whose ranges stay as they are while it is held: per line, made
// when the line is first asked about, the running maxima over the ranges
// not deleted of their clipped start and end along the line. Every range
// before the first whose maxima reach the mesh is one the search passes
// over without a look, so it starts there, found by bisection, in place of
// walking a line's ranges from its first for every segment.
struct RangeSkip {
  NSkvnfUnCutRegion* ucr = nullptr;
  double** maxA[2] = {nullptr, nullptr};  // per line: 2 x (ranges + 1) maxima, or null
  int numA[2] = {0, 0};                   // lines of each family
};
void FreeRangeSkip(RangeSkip* k);
// The first range of line li of family fam (its line record s) that the
// search with bounds [lo, hi] along coordinate c must look at; 0 when the
// line cannot be indexed.
int SkipTo(RangeSkip* k, int fam, int li, const NSkvnfUnCutRng* s, int c, double lo, double hi);

// NSkvnGetTrsPT and NSkvnSetMshSA with the search of each line starting
// where skip says (skip null: at the line's first range).
int GetTrsPT(NSkvnfUnCutRegion* ucr, const int* noA, NSkvnfCLPoint* aP, NSkvnfCLPoint* bP,
             double tol, int* numP, NSkvnfCLPtInf** aryP, RangeSkip* skip);
int SetMshSA(int runMode, NSkvnfCLPoint* stP, NSkvnfCLPoint* edP, NSkvnfUnCutRegion* ucr,
             double tol, NSkvnfSrhMesh* chkMesh, RangeSkip* skip);

// Every point but the first of the num lines from first (only the closed
// ones when closedOnly) takes the mesh of its incoming segment with the
// traced ends on its sides; with fold every point's side flags are then
// folded (FoldSideFlags) in the same walk, the first point's as they
// stand. The walk changes no range, so one RangeSkip serves all its
// segments. 0, or the negative status of NSkvnSetMshSA.
inline int SetLineMeshes(bool closedOnly, NSkvnfUnCutRegion* ucr, int num, NSkvnfCLData* first,
                         bool fold = false) {
  RangeSkip skip;
  skip.ucr = ucr;
  int st = 0;
  NSkvnfCLData* t = first;
  for (int k = 0; k < num && t != nullptr && st >= 0; ++k, t = t->nxtSP) {
    if (closedOnly && t->clsflg != 1) continue;
    if (fold && t->clPntSP != nullptr) FoldSideFlags(t->clPntSP);
    for (NSkvnfCLPoint* p = t->clPntSP; p != nullptr && p->nxtSP != nullptr; p = p->nxtSP) {
      NSkvnfSrhMesh m{};
      st = SetMshSA(1, p, p->nxtSP, ucr, trs::GridTol(), &m, &skip);
      if (st < 0) break;
      PutMesh(p->nxtSP, m);
      if (fold) FoldSideFlags(p->nxtSP);
    }
  }
  FreeRangeSkip(&skip);
  return st < 0 ? st : 0;
}

// The change points of one step of the repair, collected by its first call
// of InsBnd01 and kept for its calls on the other lines: between those
// calls the step's ends change only by being marked traced, which takes
// them out of the set, so a later line skips the kept ends no longer
// candidates instead of collecting them from the whole region again.
struct HekKeep {
  int num = 0;
  NSkvnfHekPnt* ary = nullptr;
  bool made = false;
};
void FreeHekKeep(HekKeep* keep);

// NSkvnInsBnd01 with the change points kept in *keep (collected into it
// when it holds none yet); keep null: collected for this line alone.
int InsBnd01(int opMode, NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t,
             HekKeep* keep);

// Two points stand on the same range end: the same scan line, range index
// and end type.
inline bool SameRangeEnd(const NSkvnfCLPoint* a, const NSkvnfCLPoint* b) {
  return a->scnInfS.pthNo == b->scnInfS.pthNo && a->scnInfS.scnDir == b->scnInfS.scnDir &&
         a->clptS.no == b->clptS.no && a->clptS.type == b->clptS.type;
}

}  // namespace trsx
