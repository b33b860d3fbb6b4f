// Helpers shared by the clipping of uncut ranges (not part of the public
// header): the run's tolerances, end tests and the empty range.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace clp {

using mch::Dist;
using mch::Tol;

// Two range ends coincide: parameters within 1e-4, points within 1e-3.
inline bool Coincide(const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b) {
  const double d = a.par - b.par;
  return d > -1.0e-4 && d < 1.0e-4 && zqDist2(3, a.pntS, b.pntS) < 1.0e-6;
}

// An unset end: clip code 1, use flag 1, parameter and point 1.0e9.
inline void EmptyEnd(NSkvnfCLPtInf* e) {
  std::memset(e, 0, sizeof *e);
  e->clip = 1;
  e->useFlg = 1;
  e->par = 1.0e9;
  for (int k = 0; k < 3; ++k) e->pntS[k] = 1.0e9;
}
// An empty range: type 0, inverted box, unset ends (made once, then copied
// byte for byte: ranges are made by the thousand).
inline void EmptyRange(NSkvnfScnRng* r) {
  static const NSkvnfScnRng empty = [] {
    NSkvnfScnRng e;
    std::memset(&e, 0, sizeof e);
    for (int k = 0; k < 3; ++k) {
      e.boxA[k] = 1.0e9;
      e.boxA[3 + k] = -1.0e9;
    }
    EmptyEnd(&e.rngStS);
    EmptyEnd(&e.rngEdS);
    EmptyEnd(&e.clpStS);
    EmptyEnd(&e.clpEdS);
    return e;
  }();
  std::memcpy(static_cast<void*>(r), &empty, sizeof *r);
}

// The block of a range: the scan block of its clipped start.
inline int Blk(const NSkvnfScnRng& r) { return r.clpStS.scnBlk; }

// The box (minimum and maximum interleaved per axis) of radius rad about
// the sphere at p1 (p2 null) or the cylinder from p1 to p2.
inline void ShapeBox(const double* p1, const double* p2, double rad, double* box) {
  for (int k = 0; k < 3; ++k) {
    double lo = p1[k], hi = p1[k];
    if (p2 != nullptr) {
      if (p2[k] < lo) lo = p2[k];
      if (p2[k] > hi) hi = p2[k];
    }
    box[2 * k] = lo - rad;
    box[2 * k + 1] = hi + rad;
  }
}

// NSkvnMakCSRng, made in line for arguments it takes while its trace
// would show nothing (a clip asks for a box for every shape).
inline int MakeShapeBox(int kind, const double* p1, const double* p2, double rad, double* box) {
  const bool fits = rad >= 0.0 && p1 != nullptr && box != nullptr &&
                    (kind == NSkvncSphKind || (kind == NSkvncCylKind && p2 != nullptr));
  if (!fits || !BdgTraceQuiet(BDG_ID_NSkvnMakCSRng)) return NSkvnMakCSRng(kind, p1, p2, rad, box);
  ShapeBox(p1, kind == NSkvncCylKind ? p2 : nullptr, rad, box);
  return 0;
}

}  // namespace clp

namespace clp {

// A work area that the clip of one CL keeps across the scan lines it clips
// and grows as asked, so that each line does not take and give back its own.
struct Scratch {
  void* p = nullptr;
  std::int64_t bytes = 0;
};
// Room for at least bytes in s (what it held is not kept); null when no
// memory is left.
void* ScratchRoom(Scratch* s, std::int64_t bytes);
// The same, the first keep bytes of what s held kept (keep at most what it
// holds); null (s unchanged) when no memory is left.
void* ScratchGrow(Scratch* s, std::int64_t bytes, std::int64_t keep);
void ScratchFree(Scratch* s);

// Closed intervals [lo, hi] with an id each, sorted by lo under a tree of
// the largest hi, so that the intervals meeting a query interval are found
// in log time per hit rather than by trying them all. Arrays from the
// memory manager; an empty set holds nothing.
struct IntervalSet {
  int n = 0;              // intervals
  int leaves = 0;         // leaves of the tree, a power of two >= n
  double* lo = nullptr;   // sorted ascending
  double* hi = nullptr;   // in the order of lo
  int* id = nullptr;      // in the order of lo
  double* top = nullptr;  // top[k]: largest hi below node k (root 1)
  bool lent = false;      // the arrays lie in a scratch area (not freed)
};

// Builds the set of n intervals (lo[i], hi[i], id[i]), its arrays in room
// when given (else an area of its own). 0, or -1 when no memory is left
// (the set is then empty).
int IvsMake(IntervalSet* s, int n, const double* lo, const double* hi, const int* id,
            Scratch* room = nullptr);
void IvsFree(IntervalSet* s);
// The ids of the intervals that meet [qlo, qhi], ascending, into out (room
// for s.n ids); their count.
int IvsFind(const IntervalSet& s, double qlo, double qhi, int* out);
// Whether some interval meets [qlo, qhi].
bool IvsAny(const IntervalSet& s, double qlo, double qhi);

}  // namespace clp

namespace clp {

// The segments of a clip CL by the band of scan positions each can reach
// (its extent in the check axis widened by 1.5 r): made once for a clip CL
// and asked for every scan line it clips, rather than trying every segment
// on every line. One set per check axis (y for x lines, x for y lines),
// made at first use.
// The work areas of its lines' clips live here too.
//
// The segments by scan line of one family of lines (one array, lines in
// order of scan position under one check axis): for each line the segments
// whose band holds its position and which pass the coarse test of the line,
// ascending, so that a line's clip takes its reaching segments as they lie
// instead of searching the bands and testing them again. Made for the
// whole family at the first line that asks, in one sweep of the segments
// over the lines their bands reach. With them, each segment's extent along
// the lines widened by the reach of its shapes (what the candidates of a
// range are found by).
struct LineSegs {
  const NSkvnfUnCutRng* lines = nullptr;  // the family's lines, num of them
  int num = 0;
  bool made = false;    // tried to make
  bool usable = false;  // made
  int* start = nullptr;  // num + 1 of them: line r's segments are seg[start[r] .. start[r + 1])
  int* seg = nullptr;
  int along = 0;            // the axis along the lines
  double R = 0.0, pad = 0.0;  // the shapes' reach and the position tests' pad
  double* alo = nullptr;    // per segment of the CL: its extent along the lines, widened
  double* ahi = nullptr;
};
struct SegBands {
  const NSplbfEltPPts* elt = nullptr;  // the CL and the radius and DISTANCE
  double rad = 0.0, dist = 0.0;         // the sets were made for
  bool made[2] = {false, false};        // tried to make
  bool usable[2] = {false, false};      // made
  IntervalSet axis[2];
  LineSegs family[2];  // the x lines and the y lines of the region, when given
  // The reaching segments, their bounds along the line, the candidates of
  // a range, the set of the bounds, the box tree and the ranges to try of
  // one line's clip; the ranges one shape clips from a run, those they
  // narrow to, and (for the caller) the clip ranges of a block; the ranges
  // a sphere found in a run, kept for the next segment.
  Scratch work[10];
};
void FreeBands(SegBands* b);
// The region's two families of lines (x lines, then y lines; null for none)
// whose lines the bands' CL clips: a line of either then takes its reaching
// segments from the family's segments by line.
void BandFamilies(SegBands* b, const NSkvnfUnCutRng* xLines, int numX, const NSkvnfUnCutRng* yLines,
                  int numY);

// Whether a segment of the CL elt can reach the scan line of scn under the
// clip status: 0 none can (its band set holds no segment there), 1 some
// may, -1 the bands cannot tell (no bands, another CL, direction or radius,
// a traced coarse test, no memory).
int BandsReach(SegBands* bands, const NSkvnfUnCutRng* scn, const NSplbfEltPPts* elt);
// The band set BandsReach asks for the line scn (those of every line of the
// same check axis are the same), null when the bands cannot tell.
const IntervalSet* BandsOf(SegBands* bands, const NSkvnfUnCutRng* scn, const NSplbfEltPPts* elt);
// The check axis of a line's scan direction (y for 1 and 2, x for 3 and 4),
// -1 for another direction.
int CheckAxis(const NSkvnfUnCutRng* scn);

// What a clip of a block tells its caller besides the clip ranges: whether
// every range took the box of its points without their being fetched for
// it (a clip that fetched none for the box alone gives every range the
// same box again while the ranges and their lines stay as they are).
struct ClipNote {
  bool boxed = true;
};

// NSkvnChkCrsCS with the box of the record's ranges (minimum x, y, z, then
// maximum) given, as the caller keeps it.
int CrossType(const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, const double* rbox, int* crsTypP);

// NSkvnClpRngCL, the CL's segments taken from bands (null: found for this
// call alone), and the boxes of the record's points taken from the numBoxes
// block boxes its region keeps for the line (null: from the points).
// note, when given, is told what the call saw. settled, when given, is the
// box of all the record's ranges as SettledLine gives it, for a record
// whose ranges hold the boxes of their points and follow each other along
// the line: only the ranges whose boxes the CL's segments can reach are
// tried then, the others keeping their boxes as the clip would give them.
// With out, the clip ranges lie in it (*rngSPP is out's, not the
// caller's, until out is next asked for more).
int ClpRngCL(SegBands* bands, mch::PtBoxes* boxes, int numBoxes, NSplbfEltPPts* elt,
             NSkvnfUnCutRng* scn, int blk, int* numRngP, NSkvnfScnRng** rngSPP,
             ClipNote* note = nullptr, const double* settled = nullptr, Scratch* out = nullptr);
// The box of all the record's ranges into root (minimum x, y, z, then
// maximum; an empty record's is the empty box), as the crossing type of the
// clip takes it, and whether their boxes follow each other along the line
// (neither their minimum nor their maximum along it ever goes down), so
// that the ranges a stretch of the line meets are found by halving.
bool SettledLine(const NSkvnfUnCutRng* scn, double* root);

}  // namespace clp

namespace clp {

// The order of a run's points along axis ax: dir 1 when no point lies
// below the one before it along the axis, -1 when none lies above, 0 (and
// ax -1) otherwise.
struct RunOrder {
  int ax = -1;
  int dir = 0;
};
RunOrder OrderOf(int np, const double (*pts)[3], int ax);

// NSkvnClpScnCS of a run in the given order (found by OrderOf): the
// segments that can reach the shape are found by position.
int ClpScnCS(int numpt, const double (*pntsA)[3], const double* pntParA, int blk, int kind,
             const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph, int* numRngP,
             NSkvnfScnRng** rngSPP, const RunOrder& order);
// The same of a run read where its points lie (its parameters in run.par).
// With room, the ranges lie in it (*rngSPP is the room's, not the
// caller's, and stays valid until the room is next asked for more).
int ClpScnCS(const mch::PtRun& run, int blk, int kind, const NSkvnfCylFig* cyl,
             const NSkvnfSphFig* sph, int* numRngP, NSkvnfScnRng** rngSPP, const RunOrder& order,
             Scratch* room = nullptr);

}  // namespace clp
