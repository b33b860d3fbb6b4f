// Shared pieces of the projection of area shapes (not part of the public
// header).
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"

namespace prj {

// The outer shape of a RING area: of the shapes in arshp (shptyp not 0) the
// one whose plan box has the largest squared diagonal, the search starting
// at sid 1 with a best of 0; a shape within 1e-6 of the best is a tie that
// tie(area, the sid so far, its sid) settles. Traced, "sid=%d :%f" is
// snapped per shape and "outsid = %d" once.
int OuterByBox(NSkvnfArea* area, bool traced, int (*tie)(NSkvnfArea*, int, int));

// The closed outline of a shape: its valid points in list order, a point
// within 1e-14 of the previous kept one on every coordinate left out, and
// the last one left out when it repeats the first. *pts is a new array
// (user id uid; null when the shape has no valid point), corner the
// componentwise maximum. 0, or -1 when the array cannot be had.
int AreaOutline(const NSkvnfShpAr* shp, std::int32_t uid, double (**pts)[3], int* n,
                double corner[3]);

// One offset point per cut point of the work shape, in list order, measured
// against the outline (n points): position par, 3D distance dist and xy
// distance (wrk) of the touch point; pflg 0 when farther than the on-area
// tolerance t, or than 0.7 t in xy. *out a new array of *num (none when
// there is no cut point). The number of valid points; -20 memory.
int OffsetPoints(NSkvnfShpAr* wkshp, int n, const double (*pts)[3], double t, bool traced,
                 NSkvnfOfPnt** out, int* num);
// Takes back a rejected point within t of the outline in xy that sits on a
// concave point of its scan polyline. 0; -25 the polyline's points could
// not be fetched.
int ConcaveRescue(NSkvnfOfPnt* of, int cnt, double t);
// Orders a sorted selection along the outline: points at one place (par
// within 1e-6, or touch points within dist) share one position, those
// closing onto the first point take its position, and in each group of
// one position the nearest to the neighbouring position comes first, the
// rest by their distance from it. 0; -20 memory.
int OrderSelection(NSkvnfOfPnt* sel, int cnt, double dist, bool traced);
// Orders, thins and chains a selection into the work shape's point list.
// 0; 3 no valid point chained, 5 too many points skipped, 6 the points
// cannot be traced; -20 / -23 memory, -34 the offset-point check failed
// (*ret its result). counts, when given, receives the number of points
// the thinning skipped and the number the check added.
int AreaChain(NSkvnfShpAr* wkshp, NSkvnfOfPnt* sel, int cnt, double dist, bool traced, int* ret,
              int* counts = nullptr);
// Debug writer of offset points: one element path of their touch points
// (even mode) or tool centres (odd mode), from mode 2 on without the points
// a skip flag marks, into the debug path file name. 0; -1 the file could
// not be had, or its 50000 points were reached and the path ends there.
int kvnPS0Sub01(int num, const NSkvnfOfPnt* pts, int mode, const char* name);
// The debug path files of area number area of a projection (its shape, its
// chained work shape and, when the thinning skipped or the check added
// points, the offset points), named with NSkvnxDbgRNo and NSkvnxDbgLNo.
void AreaDbgFiles(int area, NSkvnfShpAr* arshp, NSkvnfShpAr* wkshp, const NSkvnfOfPnt* sel,
                  int cnt, int skip, int add);

}  // namespace prj
