// Helpers the machining modules share: DISTANCE and TOLERANCE of the
// calculation conditions, the case values a stage puts back and their
// per-area rewrite, the release of point lines, the module's one stable
// sort and the distance of a point from an outline segment (the
// whole-tool drops are the tool touch's: projection/whole_tool_drop.h).
// Public within machining: offsetedit, clmake, trace and
// pathout use it beside nskvn_mch.h and nskvn_ofs.h.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/bm.h"
#include "machining/offset/nskvn_mch.h"
#include "run/nskvn_run.h"

namespace mch {

// DISTANCE and TOLERANCE of the calculation conditions (0.01 each while
// none are set).
double Dist();
double Tol();

// The plan radius by which the flat of a flat or bull-nose end reaches past
// the touch point of the ball the scan model is built on: the radius of its
// flat tip; 0 for a ball end (or no tool). *flatEnd, when given, tells
// whether the end is flat all over (a flat end, no corner radius).
double FlatTipRadius(bool* flatEnd = nullptr);

// The case values a stage changes per area (area type, cut way, offset
// side and its flag, guide loop numbers), as they were when it began; put
// back when the stage returns.
struct CaseValues {
  explicit CaseValues(NSkvnfSlvPrm* s);
  CaseValues(const CaseValues&) = delete;
  CaseValues& operator=(const CaseValues&) = delete;
  ~CaseValues();
  NSkvnfSlvPrm* slv;
  std::uint8_t areTyp;
  std::uint8_t cutWay;
  std::int32_t ofsSide;
  std::int32_t ofstSideFlg;
  std::int32_t gudLoopNumA[2];
};

// The per-area rewrite of the run settings, the one rule the 3D offset,
// MAKE KVN-CL and CRE PATH follow for each divided area: the case record's
// area type and NSkvnxGudLoopNumA become area a's. With turn, an area
// whose type differs from the case's own (caseTyp, 3 CLOSE, 2 RING) takes
// the values an area of its type needs: a RING area of a CLOSE case the
// offset side 2 (case record and NSkvnxOfstSideFlg; where the first switch
// is off instead no SMOOTH or SPIRAL pick feed, with a warning), a CLOSE
// area of a RING case the offset side 1 and a 1WAY cut for EX1WAY. The
// offset side, its flag and the cut way hold the case's own values when
// called. False where the area's type differs from the case's and no rule
// turns it.
bool SetAreaCase(NSkvnfSlvPrm* s, int caseTyp, const NSkvnfDivArea& a, bool turn);

// The box (minimum x, y, z, then maximum) of the points NSkvnGetClpPT
// gives for the same arguments, found without making them: the box of the
// clip taken from the points in place, in their order (minimum and maximum
// from 1.0e9 and -1.0e9), with the call's own effect on the first range's
// box done as it does it. False, with nothing changed, where only the call
// can tell or do it: arguments it refuses, a line it fetches from the
// polyline store or pages out again, or a traced call.
// With blocks (the boxes of the points of the record's line, numBlk of
// them, from ClpBoxesOf), the points between the stretch's ends are
// folded in through their boxes, in log time.
// With run, the points themselves are described in place too, as
// NSkvnGetClpPT would copy them (see PtRun).
struct PtBoxes;
struct PtRun;
bool ClpPtBox(int opMode, NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, double* box,
              PtBoxes* blocks = nullptr, int numBlk = 0, PtRun* run = nullptr);

// The np points of a stretch where they lie, read without a copy: point 0
// at first, point np - 1 at last, point k between at base + (s + k) *
// stride. par holds the parameters of the two ends. For a scan polyline
// ply is its line (null for a point line); boxes are the kept boxes of the
// n points of the line (null when none were given).
struct PtRun {
  int np = 0;
  const double* first = nullptr;
  const double* last = nullptr;
  const char* base = nullptr;
  std::int64_t stride = 0;
  int s = 0;
  double par[2] = {0.0, 0.0};
  const NSscnfScnPlyL* ply = nullptr;
  PtBoxes* boxes = nullptr;
  int n = 0;
  const double* at(int k) const {
    if (k == 0) return first;
    if (k == np - 1) return last;
    return reinterpret_cast<const double*>(base + stride * (s + k));
  }
};
// A run over the array of np points.
inline PtRun ArrayRun(int np, const double (*pts)[3], const double* par) {
  PtRun r;
  r.np = np;
  if (pts != nullptr && np > 0) r.first = pts[0], r.last = pts[np - 1];
  r.base = reinterpret_cast<const char*>(pts);
  r.stride = static_cast<std::int64_t>(sizeof(double[3]));
  if (par != nullptr) r.par[0] = par[0], r.par[1] = par[1];
  return r;
}

// The boxes of the stretches of one block's points (the tool centres of a
// scan polyline or the points of a point line), each found in log time:
// the points in runs of a fixed length under a tree of the runs' boxes.
// A box is the fold of fmin and fmax over points, which gives the same
// in any grouping, so a stretch's box is exactly what a loop over its
// points in order gives. Memory-manager arrays.
// Kept with them, made when first asked: how the steps from one point to
// the next go along one axis, counted from the first point, so that
// whether a stretch runs in order along it is known at once.
struct PtBoxes {
  const char* base;     // x of the first point indexed (null: not made)
  std::int64_t stride;  // bytes from one point to the next
  std::int32_t n;       // points
  std::int32_t leaves;  // leaves of the tree: the runs, padded to a power of two
  double* node;         // 6 per node (minimum x, y, z, then maximum), root 1
  std::int32_t stepAx;  // axis of the step counts
  std::int32_t* steps;  // 2 n: steps before point i that do not go up, then
                        // those that do not go down (null: not made)
};

// Whether the steps between points a..e of the same points go only up
// (*up: none goes below the point before along axis ax) and only down
// (*down), compared as a loop over the points compares them (a step with
// a coordinate that is not a number goes neither way). False without
// memory or for ax outside 0..2.
bool PtBoxesOrder(PtBoxes* x, const char* base, std::int64_t stride, int n, int ax, int a, int e,
                  bool* up, bool* down);

// The block boxes of line li of family fam (0 x, 1 y) of the uncut region,
// kept with the region; made empty at first ask, for numBlk blocks (again
// when the line's block count changed). Null without memory or for a line
// outside the region. A block's boxes are known by the address and count
// of its points: the points of a region's lines (the scan's polylines)
// stay as they are while the region lives, and whoever changed them in
// place would free the boxes first.
PtBoxes* ClpBoxesOf(NSkvnfUnCutRegion* ucr, int fam, int li, int numBlk);

// Frees the four arrays of a point line and leaves it empty.
void ClearPntsLin(NSkvnfPntsLin* l);
// Frees a point line record with its arrays.
void FreePntsLin(NSkvnfPntsLin* l);

// The order of items 0 .. n - 1 that the bottom-up merges of StableSort
// give, before(y, x) telling whether item y goes before item x (the pairs
// asked in the order StableSort asks them). p holds 0 .. n - 1 on entry, q
// is work of n; returns whichever of the two holds the order.
template <class Before>
int* MergeOrder(int* p, int* q, int n, Before before) {
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo < n; lo += 2 * width) {
      const int mid = lo + width < n ? lo + width : n;
      const int hi = lo + 2 * width < n ? lo + 2 * width : n;
      int x = lo, y = mid, k = lo;
      while (x < mid && y < hi) q[k++] = before(p[y], p[x]) ? p[y++] : p[x++];
      while (x < mid) q[k++] = p[x++];
      while (y < hi) q[k++] = p[y++];
    }
    int* t = p;
    p = q;
    q = t;
  }
  return p;
}

// The module's one sort: a stable bottom-up merge sort driven by a
// three-way comparator. The module's comparators treat keys within a
// tolerance as equal, which is not a strict order; a merge never reads
// outside the array whatever the comparator says, and equal keys keep their
// order, so runs are reproducible. Sorts a[0..n) by cmp (negative: first
// before second). 0; -1 when the work area (taken under userId) cannot be
// had, the array then unchanged.
template <class T, class Cmp>
int StableSort(T* a, int n, std::int32_t userId, Cmp cmp) {
  if (a == nullptr || n < 2) return 0;
  if constexpr (sizeof(T) <= 4 * sizeof(int)) {
    auto* w = static_cast<T*>(BmAllocAry(userId, n, sizeof(T)));
    if (w == nullptr) return -1;
    for (int width = 1; width < n; width *= 2) {
      for (int lo = 0; lo < n; lo += 2 * width) {
        const int mid = lo + width < n ? lo + width : n;
        const int hi = lo + 2 * width < n ? lo + 2 * width : n;
        int x = lo, y = mid, k = lo;
        while (x < mid && y < hi) w[k++] = cmp(&a[y], &a[x]) < 0 ? a[y++] : a[x++];
        while (x < mid) w[k++] = a[x++];
        while (y < hi) w[k++] = a[y++];
      }
      std::memcpy(static_cast<void*>(a), w, static_cast<std::size_t>(n) * sizeof(T));
    }
    BmFreeArea(w);
  } else {
    // Large records: the same merges order their indices (the comparator
    // meets the same records in the same order, so the order found is the
    // same), and each record moves once.
    const std::size_t idxBytes = 2 * static_cast<std::size_t>(n) * sizeof(int);
    const std::size_t recBytes = static_cast<std::size_t>(n) * sizeof(T);
    auto* buf = static_cast<char*>(
        BmAllocAry(userId, static_cast<std::int64_t>(recBytes + idxBytes), 1));
    if (buf == nullptr) return -1;
    T* w = reinterpret_cast<T*>(buf);
    int* p = reinterpret_cast<int*>(buf + recBytes);
    int* q = p + n;
    for (int i = 0; i < n; ++i) p[i] = i;
    p = MergeOrder(p, q, n, [&](int y, int x) { return cmp(&a[y], &a[x]) < 0; });
    bool moved = false;
    for (int i = 0; i < n && !moved; ++i) moved = p[i] != i;
    if (moved) {
      for (int i = 0; i < n; ++i) std::memcpy(static_cast<void*>(&w[i]), &a[p[i]], sizeof(T));
      std::memcpy(static_cast<void*>(a), w, recBytes);
    }
    BmFreeArea(buf);
  }
  return 0;
}

// Distance in plan of p from the segment a-b, and the fraction of its
// foot along it (in *t when given).
inline double PlanSegDist(const double* a, const double* b, const double* p, double* t = nullptr) {
  const double ex = b[0] - a[0], ey = b[1] - a[1], l2 = ex * ex + ey * ey;
  double u = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
  u = std::fmin(1.0, std::fmax(0.0, u));
  if (t != nullptr) *t = u;
  return std::hypot(a[0] + u * ex - p[0], a[1] + u * ey - p[1]);
}

// One shape bounding an area's contacts in plan: walked round (closed) or
// only along its points (a side of a RECT area, whose four sides join into
// one loop).
struct AreaBound {
  const NSkvnfShpAr* shp;
  bool closed;
};

// The shapes that bound the contacts of an MD area in plan: its outline and
// the removal areas kept (one too small to offset is machined over), into
// out (room for hdr->numRmv + 1). False when the outline is missing, not
// closed or has no segment.
bool MdAreaBounds(const NSkvnfMidGudHd* hdr, AreaBound* out, int* num);

// The points in plan of the bounds, copied into one memory-manager area
// (released with BmFreeArea) under uid; null when there are none or no
// memory.
NSkvnfCntBnd* CopyBounds(std::int32_t uid, const AreaBound* bounds, int num);

// The bounds of an area as given (the shapes its type bounds its contacts
// with, or its centres with for the 2D types), copied as CopyBounds copies
// them; null where the area names none or no memory is left.
NSkvnfCntBnd* CopyAreaBounds(std::int32_t uid, const NSkvnfArea* area);

// Distance in plan of p from the area the bounds enclose, outside it (0
// inside): the bounds' segments taken even-odd, so that islands count as
// outside and the sides of a RECT area close into one loop.
double OutsideBounds(const NSkvnfCntBnd& bounds, const double* p);

// Distance of p from one segment s-e of an outline, in the plane (dim 2)
// or in space (dim 3), as the undercut checks and the area distance
// services measure it: lengths below 1e-14 count as 0, and the foot is
// clamped to the segment's ends. near gets the nearest point (all three
// coordinates; in the plane its z follows the segment's slope).
double SegDist(const double* s, const double* e, const double* p, int dim, double* near);

// q made a plain cutting point at p: no flags but the cutting ones, its
// tool centre, touch point and plan position all at p.
void PlainCutPoint(const double* p, NSplbfPlyLPnt* q);

}  // namespace mch
