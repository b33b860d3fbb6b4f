// Shared pieces of the scan-line services of the offset editing: the axes of
// a scan line, fetching and releasing the point arrays of its polylines, and
// the point and segment classes of a scan index.
#pragma once

#include <cstdint>

#include "machining/offset/mch_helpers.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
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
// -1 when cs equals ce. Not clamped to the grid, but bounded: an end
// beyond it counts as lying two lines past the grid's end on its side, so
// first and last lie within -3 .. num + 3 however far the ends lie.
int CrossedLines(const Grid& g, double cs, double ce, int onst, int oned, int cutst, int cuted,
                 double margin, int* first, int* last);

// The scan marks of a span's ends for direction dir: the line each end
// lies on by its scan kind (onA: start, end; -99 none) and the line of its
// cut mark (cutA), whose bit is cleared in the end as it is taken.
void EndMarks(int dir, NSkvnfArePnt* st, NSkvnfArePnt* ed, int* onA, int* cutA);

// The area line in plan about a span from st to ed: the touch points of
// the valid point before st, of st, of ed and of the valid point after ed
// (the list of a closed shape wraps round), as a polyline of n points.
struct AreaLine {
  const double* pt[4];
  int n;
};
AreaLine AreaLineAbout(const NSkvnfArePnt* st, const NSkvnfArePnt* ed);

// A tool centre placed on a scan line near where the centres' path crosses
// it touches up to half a scan pitch off the area line. When the touch
// point of N (on line lin of direction dir) lies farther than slack from
// the area line, N moves along its polyline to the centre whose touch point
// lies on it (the crossing nearest to N within reach of its centre along
// the line) and takes that point of the area line as its own. 0 N touches
// the area line already; 1 N was moved; -1 N touches off the area line and
// no centre of its polyline within reach touches it.
int PutOnAreaLine(NSscnfScnLin* lin, int dir, const AreaLine& line, double reach, double slack,
                  NSkvnfArePnt* N);

// DISTANCE of the calculation conditions (0.01 without them).
inline double Distance() { return mch::Dist(); }

// Distance of p from the segment a-b (NSkvnNptLinpt with tol); when the
// segment is too short to have a direction, the distance from a.
double SegDist(const double* a, const double* b, const double* p, double tol);

// A kept candidate point of a scan line: its number and two distances, the
// first deciding and the second breaking near ties.
struct CandSlot {
  bool set = false;
  double no = 0.0;
  double d1 = 1.0e9;
  double d2 = 1.0e9;
};
// True when a candidate (d1, d2) replaces what the slot holds: the slot is
// empty, d1 is nearer by 0.01, or d1 lies within 0.01 and d2 is smaller;
// with equalD2 also when d2 is the same and d1 smaller.
bool Replaces(const CandSlot& s, double d1, double d2, bool equalD2);
// The point number chosen: that of slot pick (-1 none) when it is set, else
// of the best of slots 1 to last by the same rule; -1 when none is set.
double ChooseSlot(const CandSlot* slot, int pick, int last, bool equalD2);

// A copy of point seg (a point index) of polyline lno of the line. The
// points of a parked polyline are fetched for the copy and released again,
// since NSkvnGetScnPt releases them before its scan point could be read.
// False when the index is outside the polyline or the fetch failed.
bool CopyScanPoint(NSscnfScnLin* lin, int lno, double seg, NSplbfPlyLPnt* out);

// Looks at the points s0, s0 + 1, s0 - 1, s0 + 2, s0 - 2, ... of polyline
// lno of the line by their indexes (key 1). visit(seg, pos, f1, f2, a copy
// of the scan point) returns true when that candidate ends its side; a point that does
// not exist ends its side too (from step 1 on). The walk stops at the first
// step of 1 or more after which both sides have ended.
template <typename Visit>
void WalkAbout(NSscnfScnLin* lin, int lno, int s0, Visit visit);

// Merges two chains of new area points (linked by nxtSP) by ascending key,
// direction 0 first on equal keys, sets each point's scan kind and direction
// by its chain, and appends the result to the shape's chain: the area chain
// (nxtSP, preSP) for the projection, the edit chain (nxvSP, prvSP, the area
// links then cleared) for the points of the smoothing.
template <class Key>
void AppendMerged(NSkvnfShpAr* shp, NSkvnfArePnt* c0, NSkvnfArePnt* c1, Key key,
                  bool edit = false) {
  NSkvnfArePnt* tail = shp->pntLstSP;
  while (c0 != nullptr || c1 != nullptr) {
    NSkvnfArePnt* t = nullptr;
    // An empty chain never wins, however large the other's keys.
    if (c0 != nullptr && (c1 == nullptr || key(c0) <= key(c1))) {
      t = c0;
      c0 = c0->nxtSP;
      t->sF = 1;
      t->cF = 0;
    } else {
      t = c1;
      c1 = c1->nxtSP;
      t->sF = 2;
      t->cF = 1;
    }
    NSkvnfArePnt*& nxt = edit ? t->nxvSP : t->nxtSP;
    nxt = nullptr;
    (edit ? t->prvSP : t->preSP) = tail;
    if (edit) t->nxtSP = t->preSP = nullptr;
    if (tail == nullptr) {
      shp->pntFstSP = t;
    } else {
      (edit ? tail->nxvSP : tail->nxtSP) = t;
    }
    tail = t;
  }
  shp->pntLstSP = tail;
}

}  // namespace oae

template <typename Visit>
void oae::WalkAbout(NSscnfScnLin* lin, int lno, int s0, Visit visit) {
  bool ended[2] = {false, false};
  for (int i = 0;; ++i) {
    for (int side = 0; side < (i == 0 ? 1 : 2); ++side) {
      if (ended[side]) continue;
      int l = lno;
      double seg = side == 0 ? s0 + i : s0 - i;
      double c[3];
      std::uint8_t f1 = 0, f2 = 0;
      NSplbfPlyLPnt* sp = nullptr;
      NSplbfPlyLPnt copy{};
      const bool there = seg >= 0.0 && NSkvnGetScnPt(lin, 1, &l, &seg, c, &f1, &f2, &sp) == 0 &&
                         sp != nullptr && CopyScanPoint(lin, l, seg, &copy);
      const bool end = there ? visit(seg, c, f1, f2, &copy) : true;
      if (end && i > 0) ended[side] = true;
    }
    if (i >= 1 && ended[0] && ended[1]) break;
  }
}
