// Helpers of the choice of the next trace point (not part of the public
// header): the checks around the best point, the small operations of the
// choice and its set-or-keep decision, shared by the choice and its tests.
//
// A search result is sixteen search lines (four meshes of four lines: lower
// x, upper x, lower y, upper y), a candidate count and a candidate list per
// line; a candidate's trace flag is its done mark (1: not to be chosen).
#pragma once

#include <cstdint>

#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"

namespace trsb {

constexpr double kCos5 = 0.9961947;             // straight ahead
constexpr std::int32_t kWallIdx = -1000000000;  // trace index of vertical-wall ends

// The search line at index i (0..15) of the four meshes.
inline NSkvnfScnInf& LineInf(NSkvnfSrhMesh* srh, int i) { return srh[i / 4].scnInfA[i % 4]; }

// Takes the new point at once when the neighbourhood holds one distinct
// candidate: 1 the only candidate, 2 one point seen on several lines, 0
// otherwise (duplicates and vertical walls are then marked done; *several
// set); -1 a missing argument. *firstIdx is the first line with candidates
// (16 when none).
int kvnChkTrsPT(NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                NSkvnfCLPoint* newP, int* firstIdx, int* several);
// For a last point at a crossing line without crossing data (grid flag 2 or
// 3): the candidate of the crossing line's range that holds the last point
// (*exst 1), replaced by the other member of a pair across it when that is
// nearer along the boundary (*final 1). 0; -1 missing argument or end type;
// -2 crossing direction.
int kvnChkEstKs(int dbg, NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* last, NSkvnfCLPoint* pre,
                NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                const std::int32_t* skip, double tol, int* final, int* exst, NSkvnfCLPoint* newP,
                int* lineIdx);
// First step of a line: the free candidate nearest (3D) to the last point;
// squared distances closer than 0.02 are told apart by the XY distance.
// 0 (*lineIdx -1 when none); -1 missing argument.
int kvnSBTSub05(NSkvnfCLPoint* last, NSkvnfSrhMesh* srh, std::int32_t* num, NSkvnfCLPtInf** list,
                NSkvnfCLPoint* newP, int* lineIdx, double* minD2);
// Correction of the chosen mesh (first entry *setPos) around a grid last
// point. 0; -1 missing argument.
int kvnMovMesh(NSkvnfCLPoint* last, NSkvnfCLPoint* newP, int* setPos, std::int32_t* num,
               NSkvnfCLPtInf** list, NSkvnfSrhMesh* srh);
// Grid flag and crossing scan info of the new point in the current mesh.
// 0; -1 missing argument; -2 the grid test failed.
int kvnChkKosPT(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* newP, NSkvnfSrhMesh* mesh);

// Unit vector of the last step (previous to last point); without a previous
// point *noPre 1 and the direction of the last point's scan line.
int kvnSBTSub01(NSkvnfCLPoint* last, NSkvnfCLPoint* pre, double* vec, int* noPre);
// Grid flag of pnt and whether its line (or, at a grid point, its crossing
// line) has the direction and number of inf.
int kvnSBTSub02(NSkvnfCLPoint* pnt, NSkvnfScnInf inf, int* sameDir, int* sameNo, int* kos);

// State of the search for the best candidate.
struct BestState {
  double minSclrA[2];  // cosine of the best
  double minDistA[2];  // distance of the best; [1] squared distance of the fallback
  double trueMinDist;  // smallest distance of any best so far
  int setFlgA[2];      // [0] a candidate was judged; [1] a fallback was recorded
  int breakFlg;
  int meshNo;  // line index of the best
  int code;    // decision that set the best
};
// The candidate (line inf, info c, cosine s, distance d, line idx) becomes
// the best point. 0; -1 missing argument or a smallest distance of 0.
int kvnSBTSub03(NSkvnfCLPoint* best, BestState* st, NSkvnfScnInf inf, const NSkvnfCLPtInf* c,
                double s, double d, int idx, int code);
// Resets the best-search state.
int kvnSBTSub04(BestState* st);
// Current mesh from the four search lines at setPos; number, trace index and
// links of the new point.
int kvnSBTSub06(NSkvnfCLPoint* last, NSkvnfCLPoint* newP, NSkvnfSrhMesh* srh, NSkvnfSrhMesh* mesh,
                int setPos);
// 1 when c's height lies strictly between those of a and b, which differ by
// at least TOLERANCE.
int kvnSBTSub07(const double* a, const double* b, const double* c);
// Debug banner of step no (start 0, end 1).
void kvnSBTSub08(int no, int end, const char* pre);

// What the set-or-keep decision sees of a candidate against the best.
struct Judge {
  const double* last;  // last point
  const double* cand;  // candidate
  const double* best;  // current best point
  double s, d;         // candidate's cosine and distance
  double S, D;         // best's cosine and distance
  double T;            // trueMinDist
  double dp, dq;       // clip-parameter differences of candidate and best
  int sameScn;         // the best lies on the last point's own line
};
// 1 the candidate becomes the best, 0 the best stays.
int kvnSBTJudge(const Judge& j);

}  // namespace trsb
