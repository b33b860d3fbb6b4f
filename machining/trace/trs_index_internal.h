// The index of an uncut region's range ends that the trace walks of one
// level keep between their calls (not part of the public header). It holds
// the ends of each line in order along the line, so that the mesh searches
// and the search of passed ends find them by position; which ranges still
// hold an untraced candidate end, so that the walk counts them without a
// pass over the region; and the ranges that the next search of passed ends
// must look at: those with an end near an end traced since, or released.
// Whatever changes a trace flag while the index is held reports it with
// Flagged; NSkvnMakTrsIx and NSkvnFreTrsIx (nskvn_trs.h) make and drop it.
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"

struct NSkvnfTrsIx {
  std::int32_t numLinA[2];  // lines of each family as indexed
  std::int32_t numRng;      // ranges of all lines, numbered family by family, line by line
  std::int32_t numDirty;    // entries of dirtyA
  std::int32_t numHeap;     // entries of heapA while a search of passed ends runs
  std::int32_t passOrd;     // the range that search is at; -1 outside it
  std::int64_t numOpen;     // ranges not deleted holding an untraced candidate end
  double tol;               // search tolerance of passed ends, a quarter of the scan pitch
  std::int32_t* baseA[2];   // per family numLin + 1: number of each line's first range
  NSkvnfScnRng** rngA[2];   // per line: the range array indexed
  std::int32_t* numEndA[2]; // per line: its ends in endA
  std::uint8_t* stateA;     // per range: kOpen, kDirty, kQueued
  std::int32_t* dirtyA;     // ranges for the next search, in no order
  std::int32_t* heapA;      // ranges of the running search, a heap on their number
  std::int32_t* endA;       // per line from 2 x its first range's number: its ends
                            // (2 x range + 0 start, 1 end) in order along it
};

namespace trsix {

constexpr std::uint8_t kOpen = 1;    // holds an untraced candidate end
constexpr std::uint8_t kDirty = 2;   // in dirtyA
constexpr std::uint8_t kQueued = 4;  // in heapA

// The index the region holds, or null.
inline NSkvnfTrsIx* Held(const NSkvnfUnCutRegion* u) { return u != nullptr ? u->trsIxSP : nullptr; }

// Coordinate along a line of family fam, and across it.
inline double Along(int fam, const double* p) { return p[fam == 0 ? 0 : 1]; }
inline double Across(int fam, const double* p) { return p[fam == 0 ? 1 : 0]; }

// An end lies within this share of the scan pitch of its own line (the
// index is not made otherwise), so that the lines near a point that can
// hold an end near it are found by their number.
constexpr double kLineBand = 0.05;

// The indexes [*lo, *hi] of the lines of family fam whose ends can lie
// within reach (below half a pitch less twice the band) of a point at
// coordinate across; *lo > *hi when none can.
void LinesNear(const NSkvnfUnCutRegion* u, int fam, double across, double reach, int* lo, int* hi);

// True when line li of family fam is still as indexed (its range array and
// count), so that its ends may be found through the index.
bool LineOk(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, int fam, int li);

// The ends of line li of family fam whose coordinate along it lies in
// [lo, hi], as references 2 x range + side in order along the line; the
// line must be as indexed.
struct Ends {
  const std::int32_t* ref;
  int num;
};
Ends EndsIn(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u, int fam, int li, double lo,
            double hi);

// After a trace flag of an end of range i of line li of family fam was set
// or cleared: keeps the count of open ranges and, for a traced end, puts the
// ranges with a candidate end near it (same clip CL) up for the search of
// passed ends; a released end puts its own range up. Nothing without an
// index or for a line not as indexed.
void Flagged(NSkvnfUnCutRegion* u, int fam, int li, int i, const NSkvnfCLPtInf* end);

// The search of passed ends takes the ranges put up, in their numbering
// order (the order of a pass over the region); Next gives the family, line
// and range of the next one and false when none is left. Ranges put up
// while it runs beyond the one it is at join it; others wait for the next.
void PassBegin(NSkvnfTrsIx* ix);
bool PassNext(NSkvnfTrsIx* ix, int* fam, int* li, int* i);

}  // namespace trsix
