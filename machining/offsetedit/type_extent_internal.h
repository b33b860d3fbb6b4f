// The point table of the type and extent judgement of a scan polyline and
// the shared pieces of its two halves and of the class corrections.
#pragma once

#include <cstdint>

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
};
TpTol TpTolerances();

// The area polyline of a judgement.
struct TpArea {
  int n;
  const double (*pnts)[3];
  const double* corner;
  int key;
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
