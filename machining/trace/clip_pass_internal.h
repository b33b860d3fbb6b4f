// What a pass of clip CLs keeps from one CL to the next (not part of the
// public header): the region and lines it is bound to, a mark per line of
// what the clip left there, and the lines that the tidying before the next
// CL has to look at again.
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"

// A scan line's mark in the pass (range_clip_holders.cpp).
struct NSkvnfClpMark;

namespace trs {

// The region, clip status and line arrays the pass is bound to, and per
// line of either family its mark and whether it is due.
struct ClipPass {
  NSkvnfUnCutRegion* ucr;
  std::int32_t status;
  std::int32_t serial;  // CLs clipped so far
  NSkvnfUnCutRng* lines[2];
  std::int32_t num[2];
  NSkvnfClpMark* mark[2];
  // The lines due for the next clean: those the CLs since the last clean
  // changed and those the last clean may still reorder. Known (dueOk) once
  // a clean of the bound lines recorded them; until then every line is due.
  std::uint8_t* due[2];    // per line: 1 when listed in dueAt
  std::int32_t* dueAt[2];  // the lines due, numDue[d] of them
  std::int32_t numDue[2];
  std::int32_t dueOk;
  // The lines a CL looks at besides those it reaches: every line while
  // whole is set (none settled yet, or a clean of every line since the
  // last CL), else those of loose, which the last CL left unsettled or due
  // (the only lines that may have changed since). The others are settled
  // and are passed by unless the CL reaches them. A CL looks at every line
  // of a family that is not ordered.
  std::int32_t whole;
  std::int32_t ordered[2];  // one check axis, scan positions never going down
  double* pos[2];           // per line: its scan position
  std::int32_t* loose[2];   // ascending, numLoose[d] of them
  std::int32_t numLoose[2];
  std::int32_t* visit[2];   // the lines the CL looks at, ascending
};

// The pass for the clean before a CL of a pass over ucr: made when *passP
// is null, bound to ucr's lines (afresh, nothing known due, when it was
// bound to others). Null without memory.
ClipPass* PassForClean(ClipPass** passP, NSkvnfUnCutRegion* ucr);
// Line li of family d becomes due (once).
void PassDue(ClipPass* p, int d, int li);

}  // namespace trs
