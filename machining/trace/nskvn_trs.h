// Trace CL and clipping.
#pragma once

#include "machining/offset/nskvn_mch.h"

// The range end that a CL point stands for: the start (point type 1) or end
// (type 2) after clipping of range clptS.no on the point's scan line in the
// uncut region. 0; -1 input, -2/-3 x/y line outside the region, -4 scan
// direction, -5 range index, -6 not a range end. *rngBDP is null on failure
// (left alone for -1).
int NSkvnGetRngBD(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* clPntSP, NSkvnfCLPtInf** rngBDP);

// ---------------------------------------------------------------------------
// Trace walk: search meshes of the scan grid, start point, marks of traced
// range ends, meshes of trace segments, choice among candidates, conversion
// of trace lines into CL
// ---------------------------------------------------------------------------

// Turns each trace line of the list into a CL (element path appended to the
// CL path list, CL info entry in run mode 0); a line collapsing to two
// coinciding points is dropped and its range ends marked. 0; -1 input; -5..-9
// a step failed.
int NSkvnCnvTrsCL(int runMode, NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, int level, int clType,
                  NSkvnfCLInfHed** clInfP, NSkvnfCLData** headP, NSplbfEltPPts** lastEltP);
// Frees a trace line with its points. 0; -1 no line.
int NSkvnFreTrsLn(NSkvnfCLData* trs);

// ---------------------------------------------------------------------------
// Clipping of uncut ranges by a clip CL, and the give-back pass
// ---------------------------------------------------------------------------

namespace trs {
// What a pass of clip CLs keeps from one CL to the next (opaque).
struct ClipPass;
// NSkvnMakScnBD for one CL of a pass: CL after CL clipping one region that
// nothing but the clip and the tidying of NSkvnChkUcr01 changes between
// them. *passP (null before the first CL) keeps which scan lines hold the
// boxes the clip gives their ranges and have not changed since: a CL that
// reaches no point of such a line passes it by, with the same results. It
// also keeps which lines the CL changed, for trs::ChkUcr01.
// ClipPassFree releases it after the pass.
int MakScnBD(NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP, NSkvnfCLInfHed* clInf,
             ClipPass** passP);
void ClipPassFree(ClipPass** passP);
}  // namespace trs
// The clip CL elt cut out of the ranges of the area lines 1..n-1 (moved ends get type 4). 0 some line
// keeps ranges; 1 none; -1 input; -4 clip ranges; -5 cut.
int NSkvnMakAreBD(NSplbfEltPPts* elt, NSkvnfOffAreaDat** oadP);
// The same on the boundary lines (moved ends get type 9). 0; -1 input; -4
// clip ranges; -5 cut.
int NSkvnMakBndBD(NSplbfEltPPts* elt, NSkvnfBndLine* bnd);

// ---------------------------------------------------------------------------
// Group ids of the trace CL of one offset level
// ---------------------------------------------------------------------------

// Gives the CL info entries of level `level` their group ids: the trace CL at
// the start and end (after clipping) of one range of ucr share one id; other
// trace CL reached by a range get new ids, numbered on from the largest grpId
// of level - 1 (from 1 when there is none). Entries no range reaches keep
// their grpId; an empty list changes nothing. 0; -1 a missing region or list;
// -2 the work table cannot be allocated (nothing changed).
int NSkvnSetGrpID(int level, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* clInf);

// ---------------------------------------------------------------------------
// Crossings, touching points and direction of trace lines
// ---------------------------------------------------------------------------

// Removes the trace CL that lie inside another, related trace CL of the list
// (from the CL data list, the CL path list and the CL info list) and merges
// back the ranges they separated. 0; -1 input; -2..-4 a step failed.
int NSkvnChkTrsCL(NSkvnfCLData** headP, NSkvnfUnCutRegion* ucr, NSplbfPthPts** pthP,
                  NSplbfEltPPts** lastEltP, NSkvnfCLInfHed* inf);

// ---------------------------------------------------------------------------
// The trace walk: one trace line over the scan grid, its steps and the
// choice of each next point
// ---------------------------------------------------------------------------

// Walks trace line clno from the candidate range end nearest to the base
// point (bx, by, bz) over the ranges of ucr, forward and then back from the
// start, closing it when it returns; *trsP the new line (null when no
// candidate is left), *moreP 1 while untraced candidates remain. bondHold
// must be given while BOND_HOLD is on; unused is not read. 0; -1 input; -2
// start point; -3 trace marks; -4 linking; -5 step; -6 area boundary; -7
// search of traced ends; -8 closing; -10 reordering; -14 line check. What
// is linked into *trsP stays the caller's.
int NSkvnTrsScnPT(int clno, double bx, double by, double bz, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfBndLine* bondHold, char* moreP,
                  NSkvnfCLData** trsP, void* unused);
// Drops the index of the region's range ends that the trace walks of one
// level keep. 0; -1 no region; -2 a failed free.
int NSkvnFreTrsIx(NSkvnfUnCutRegion* ucr);
// Repairs the trace lines of one offset level (runMode 0; 1 without the
// direction of the boundary path and the island-split steps): meshes,
// crossings, touching points, direction, change points, joins and splits,
// and the correction of every step against the scan mesh. The count and
// the first line are updated. 0; -1..-5 input; -10..-30 a step failed.
int NSkvnRepTrsLN(int runMode, NSplbfPthPts* bndPth, NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr,
                  NSkvnfBndLine* bnd, int* numP, NSkvnfCLData** firstP);

// ---------------------------------------------------------------------------
// Finishing checks of the clipped ranges of an offset level
// ---------------------------------------------------------------------------

// The argument record of the clipping of one offset level; the checks use
// only its first member, the uncut region.
struct NSkvnfOfsClpArg {
  NSkvnfUnCutRegion* ucrSP;
  NSplbfPthPts* pthSP;
  NSkvnfOffAreaDat* oadSP;
  NSkvnfBndLine* bndSP;
  NSkvnfCLInfHed* clInfSP;
  std::int32_t level;
  std::int32_t clType;
};

// The finishing checks that the clipping of an offset level runs, in this
// order, after its last clip CL: NSkvnChkUcr01, NSkvnChkUcr00,
// NSkvnChkUcr02, NSkvnChkUcr03 and NSkvnChkUcr01 again.
//
// Cleans the ranges of every line: sorted by parameter within runs of one
// scan block; empty, duplicate (both ends within DISTANCE) and reversed
// ranges removed; renumbered, end types 1 and 2, divided marks renewed.
// Deleted ranges (type 5) stay. 0; -1 no record or region; -2 a removal or
// the renumbering failed (lines already cleaned stay cleaned).
int NSkvnChkUcr01(NSkvnfOfsClpArg* arg);
namespace trs {
// NSkvnChkUcr01 before a CL of a pass (*passP as in trs::MakScnBD, made
// here when null), with the same result: a clean line stays as it is when
// cleaned again, so only the lines that the pass's CLs changed since the
// last clean, and those a clean may still reorder, are cleaned; every line
// when the pass knows of none (its first CL, or a clip it did not follow).
int ChkUcr01(NSkvnfOfsClpArg* arg, ClipPass** passP);
}  // namespace trs
// Joins again the neighbouring ranges of a line whose facing ends (both made
// by a clip CL, one scan block) lie within one mesh cell of the scan grid,
// close in the plane and without a wall or pit between; deletes a short
// range between two of its block cut by one CL segment on a steep ridge or
// trough. 0; -1 no record or region; -2 mesh test; -3 join; -4 divided
// marks; -5 the steep-range test failed.
int NSkvnChkUcr00(NSkvnfOfsClpArg* arg);
// Two passes over the pairs of divided fragments whose facing ends a clip
// CL made: a cut narrower than the swept diameter at one end, with material
// beside it and one fragment rising where the other falls, is joined again
// when the crossing line inside it carries material, else its first
// fragment gets work flag 1. 0; -1 no record, region or CL info list; -3
// join; -5 divided marks.
int NSkvnChkUcr02(NSkvnfOfsClpArg* arg, NSkvnfCLInfHed* clInf);
// Repairs the gaps of every line from the crossing lines that pass through
// them: with material on all of them (a joined cover among it) the gap is
// closed; otherwise the neighbouring ranges are lengthened up to the last
// crossing line with material, and an island of two or more covered lines
// in a long open stretch becomes a new range. 0; -1 no record or region;
// -2 join; -3 moving an end; -4 joining on the crossing lines; -5
// lengthening; -7 divided marks; -8 ends of an inserted range; -9 memory.
int NSkvnChkUcr03(NSkvnfOfsClpArg* arg);
