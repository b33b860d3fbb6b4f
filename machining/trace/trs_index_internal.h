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
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

struct NSkvnfTrsNear;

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
  double askA[2];           // base point of the last start search (x, y)
  std::int32_t numAsk;      // 1 once a start search has asked from askA
  std::int64_t nearAt;      // bytes into the index's area of the room for
                            // the order below, made the first time; 0 none
  NSkvnfTrsNear* nearSP;    // the ends by distance from askA (in that room), or null
  NSkvnfUnCutRng* linA[2];  // the region's line arrays as indexed
  std::int64_t edits;       // the count of Edited when the lines last fitted
};

// The ends of the ranges not deleted when it was made (all ends the index
// holds), per family in order of their squared distance in the plane from
// the base point, of equal distance by their reference, which is the order
// of a pass over the lines, their ranges and start before end. Their marks
// (a candidate of a range not deleted) are bits in that order, 64 to a
// word, with levels above of one bit per word below that is not 0, up to a
// level of one word: the first candidate is found, and a mark changed, in a
// step per level.
constexpr int kNearLevels = 6;  // enough for 2^36 ends
struct NSkvnfTrsNear {
  double base[2];                       // the base point (x, y)
  std::int32_t numA[2];                 // ends ordered per family
  std::int32_t numLvlA[2];              // levels of each family's marks (0 without ends)
  std::int64_t lvlAtA[2][kNearLevels];  // per family and level: its first word in bitA
  std::int32_t* ordA[2];                // per family: end references (2 x range + side) in order
  std::uint64_t* bitA[2];               // per family: the marks' levels, the order's first
  std::int32_t* rankA;                  // per end reference: its place in its family's order; -1 none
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

// True when the index was made for the region's lines as they are now and
// for the scan pitch in use. The lines are looked at one by one only when
// a range array or count was edited since they last fitted.
bool Fits(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u);

// Told by every writer of a scan line's range array or range count in this
// module (of any region or line) before it writes, so that a held index is
// checked against its lines again. The index lives through the walks of
// one level, in which only this module's steps run on the region; the
// debug build checks every held index against its lines all the same and
// stops the program on a line changed untold.
void Edited();
// The count of Edited so far.
std::int64_t Edits();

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

// The candidate end of each family nearest in the plane to base (squared
// distance below limit; of equal distance the first in the order of a
// pass), found through the ends' order by distance from base: out[fam].end
// is null when there is none. The order is made when a search asks from
// the base point of the search before (the walks of a level all start from
// one), and kept while the flags change through Flagged. False, out left
// as it is, when the index cannot tell: no index, lines not as indexed, a
// base point new or not finite, or no memory for the order; the caller then
// searches the lines.
struct Nearest {
  const NSkvnfCLPtInf* end;
  int li;     // the end's line in its family
  double d2;  // its squared distance in the plane from base
};
// fitted: the caller has just made or checked the index against the
// region's lines (NSkvnMakTrsIx returned 0) and nothing has changed them
// since, so that the pass over every line that checks it is not repeated.
bool NearestOpen(NSkvnfUnCutRegion* u, const double* base, double limit, Nearest* out,
                 bool fitted = false);

// The start search of NSkvnGetTrsSP (its trace frame and results), with
// fitted passed to NearestOpen.
int StartPoint(double x, double y, double z, NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh,
               NSkvnfCLPoint** spP, bool fitted);

}  // namespace trsix
