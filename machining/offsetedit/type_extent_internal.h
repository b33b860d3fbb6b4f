// The point table of the type and extent judgement of a scan polyline and
// the shared pieces of its two halves and of the class corrections.
#pragma once

#include <cstdint>

#include "base/bm_area_set.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace oae {

// Entity types of the region model's boundaries and vertices.
constexpr int kTypBnd = 2200;
constexpr int kTypVtx = 2300;
inline bool IsBndVtx(int typ) { return typ == kTypBnd || typ == kTypVtx; }

// Tolerances of one judgement, taken from the case records.
struct TpTol {
  double D;      // DISTANCE
  double cut;    // TOLERANCE
  double distol; // model surface diameter
  double vttol;  // 1.0e-5
  double t;      // min(DISTANCE, TOLERANCE)
  double R;      // offset radius
  double ang;    // ANGLE
  bool flatTip;  // a flat or bull-nose end: its flat reaches past the ball's touch
};
TpTol TpTolerances();

// The segments of a closed area polyline by equal cells of its extent
// along each plan axis: cell k of axis c covers [lo + k step, lo + (k + 1)
// step) (the first and last cells reach on without end), and lists in
// polyline order the segments whose span along c reaches it. A ray's
// in/out count then looks only at the segments of the cell its band lies
// in. No cells: every segment is looked at.
struct IoIndex {
  int cells;
  double lo[2];
  double step[2];
  int* first[2];  // cells + 1 starts into seg, per axis
  int* seg[2];
  double minX;  // the polyline's least x
};
// The index of the polyline of n points, its arrays taken from set (none
// for fewer than 3 points or an extent without width). 0, or -2 when memory
// runs out.
int IoIndexMake(BmAreaSet* set, int n, const double (*pnts)[3], IoIndex* ix);
// The segments whose span along axis c meets [cp - t, cp + t] and maybe a
// few more, in polyline order (*m of them), when the band lies within one
// cell of ix; else null (no index, or the band spreads over two cells).
const int* IoBand(const IoIndex* ix, int c, double cp, double t, int* m);
// NSkvnJdgInOut, looking at the segments through ix (made from the same
// polyline) when it is not null; the same answer and edge.
int JudgeInOut(const IoIndex* ix, const double* pnt, int n, const double (*pnts)[3],
               const double* corner, double tol, int* answer, double* edge);

// The area polyline of a judgement; io, when not null, its segment index.
struct TpArea {
  int n;
  const double (*pnts)[3];
  const double* corner;
  int key;
  const IoIndex* io = nullptr;
};

// The classified rows of one scan polyline, column by column.
struct TpTable {
  int num;
  NSplbfPlyLPnt* pnt;
  int* inOut;
  int* onChk;
  double* zDist;
  int* typ;
  double* prm;  // two per row: scan and area parameter (-1.0 for a scan point)
};

// Height of p above the edge (s, e): p.z minus the edge's z at p, weighted
// by the plane distances of p to the two ends.
double HeightAbove(const double* p, const double* edge);
// The judgement of p in the plane: 2 on an edge (its ends in edge), else
// 0 or 1 with key 1 swapping them. Negative on a failed distance check.
int PlaneClass(const TpArea& ar, const double* p, double D, int first, int end, double* edge);

// The second half: the extents of the classified table. Statuses as
// NSkvnGetTpExr.
int TpExtents(NSkvnfArea* area1, const TpArea& ar, const TpTol& tl, const NSscnfScnPlyL* ply,
              const TpTable& tb, int* numExt, NSscnfScnPlyL** extents, int* scnEdgFlg,
              double* endPrm);

// The judgement after the figure types are known (one per scan point), on a
// loaded scan polyline: the area segments near the scan line and the scan
// points near them, the crossings of the near scan segments with the area
// segments sorted along the line, a table of the scan points and crossings
// each classified against the area, and the extents of that table.
int TpJudge(NSkvnfArea* area1, NSkvnfArea* area2, const TpArea& ar, int sdir,
            NSscnfScnPlyL* ply, const int* types, int* numExt, NSscnfScnPlyL** extents,
            int* scnEdgFlg, double* endPrm);

// Most extents one scan polyline gives (the size of the caller's tables).
constexpr int kMaxExt = 250;

}  // namespace oae
