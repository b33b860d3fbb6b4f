// Shared pieces of the scan-line services of the offset editing: the axes of
// a scan line, fetching and releasing the point arrays of its polylines, and
// the point and segment classes of a scan index.
#pragma once

#include <cstdint>

#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace oae {

// Running coordinate of a line (0 x for a line along x, 1 y) and the fixed one.
inline int RunAxis(const NSscnfScnLin* lin) { return lin->linAxs <= 2 ? 0 : 1; }
inline int FixAxis(const NSscnfScnLin* lin) { return 1 - RunAxis(lin); }

// True when the points of scan polylines rest in the polyline store between
// uses (PLY_IO of the case record).
bool PlyIoOn();

// Fetches the points of every polyline of the line that has points but no
// array. 0, or the status of the first fetch that failed (the others are
// still tried when all is true, else the walk stops there).
int FetchLine(NSscnfScnLin* lin, bool all = false);
// In PLY_IO mode frees every point array of the line and sets it to null;
// 0, or -1 when a free fails (the loop stops there). Without PLY_IO nothing.
int ReleaseLine(NSscnfScnLin* lin);

// Point class F1 of point i of a polyline.
std::uint8_t PointClass(const NSscnfScnPlyL* ply, int i);
// Segment class F2 of the segment from point i to i + 1 of a polyline along
// running coordinate r.
std::uint8_t SegmentClass(const NSscnfScnPlyL* ply, int i, int r);

// The point of index seg on the polyline with its classes and scan point
// (null inside a segment). seg must lie in 0 .. NPNT - 1.
void IndexPoint(const NSscnfScnPlyL* ply, double seg, int r, double* pos, std::uint8_t* f1,
                std::uint8_t* f2, NSplbfPlyLPnt** scnPnt);

// The scan grid of direction dir (0: lines y = const, 1: x = const): the
// coordinate across its lines (y for 0, x for 1), line 0, pitch and count.
struct Grid {
  int c;
  double base;
  double pitch;
  int num;
};
// False when the run has no scan settings or scan lines of that direction.
bool GridOf(int dir, Grid* g);
// Scan line k of direction dir, or null outside the scan set.
NSscnfScnLin* ScanLine(int dir, int k);

// The scan lines of grid g that a span from cross coordinate cs to ce
// crosses: first and last line in the span's order, leaving out a line
// within margin of an end and the line an end lies on (onst, oned; -99
// none), unless a cut mark (cutst, cuted; -99 none) names it. Returns the
// count less one (last - first in the span's direction; below 0 none), or
// -1 when cs equals ce. Not clamped to the grid.
int CrossedLines(const Grid& g, double cs, double ce, int onst, int oned, int cutst, int cuted,
                 double margin, int* first, int* last);

// Distance of p from the segment a-b (NSkvnNptLinpt with tol); when the
// segment is too short to have a direction, the distance from a.
double SegDist(const double* a, const double* b, const double* p, double tol);

}  // namespace oae
