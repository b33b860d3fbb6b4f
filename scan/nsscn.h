// Scan lines and scan paths.
#pragma once

#include <cstdint>

#include "store/nsplb.h"

// Scan settings of the run. Cut plane i of direction 0 is
// y = basPosA[1] + i * pitch, of direction 1 x = basPosA[0] + i * pitch.
struct NSscnfCtPnSet {
  double basPosA[2]; // x of plane 0 of direction 1, y of plane 0 of direction 0
  double pitch;      // distance between neighbouring cut planes
  std::int32_t
      numCtPlA[2]; // [0] planes y = const (direction 0), [1] planes x = const
};

// One cut plane, laid out as the head of an infinite-plane entity record.
struct NSscnfCtPln {
  std::int32_t entTyp; // always 311
  double orgA[3];      // origin
  double nrmA[3];      // unit normal
};

// One region polyline of a cut plane, in tool-centre positions.
struct NSscnfScnPlyL {
  NSplbfIofAdr adr;    // store address while filed in the polyline store
  std::int32_t NPNT;   // number of points
  NSplbfPlyLPnt *PNTP; // the points; null while filed and not fetched back
  double BOX[6]; // BOXMIN/BOXMAX of the tool centres: x min, x max, y min, y
                 // max, z min, z max
  double SPARA;  // signed scan coordinate of the first point
  double EPARA;  // signed scan coordinate of the last point
};

// The scan line of one cut plane: its region polylines sorted by SPARA.
struct NSscnfScnLin {
  std::int32_t index;  // the plane's global index
  std::uint8_t nrmAxs; // normal axis code: 4 (-Y) for direction 0, 1 (+X) for
                       // direction 1
  std::uint8_t
      linAxs; // line axis code: 1 (+X) for direction 0, 3 (+Y) for direction 1
  double
      min; // extent of the polylines along the line (unset without polylines)
  double max;
  double nrmA[3]; // (0, -1, 0) for direction 0, (1, 0, 0) for direction 1
  double dist;    // normal . origin
  double dirA[3]; // (1, 0, 0) for direction 0, (0, 1, 0) for direction 1
  std::int32_t numPly;
  NSscnfScnPlyL *plyA;
};

// The scan lines of one direction, one per cut plane in index order.
struct NSscnfScnSet {
  std::int32_t numScnLin;
  std::int32_t rsvA[2]; // always 0
  NSscnfScnLin *scnLinA;
};

// The region polylines of one direction while they are built: one entry per
// cut plane, indexed by the plane's global index.
struct NSscnfRgPlTbl {
  std::int32_t capacity; // polyline records allocated
  std::int32_t numPly;
  NSscnfScnPlyL *plyA;
};

// A transit point: where a line crosses a scan line. A point on an x scan
// line has stCutNoY == edCutNoY (its scan index), one on a y scan line
// stCutNoX == edCutNoX.
struct NSscnfTrsPnt {
  std::int32_t entid;  // origin mark
  std::uint8_t pntTyp; // 3 from an offset outline, 0 inserted
  std::uint8_t shoriflg;
  std::uint8_t flgA[3]; // the three flag bytes after shoriflg
  std::int32_t gidNo;   // guide-line number
  std::int32_t linNo;   // line number
  double para;          // parameter along the scan line
  std::int32_t stCutNoX, edCutNoX, stCutNoY, edCutNoY;
  double pntA[3];  // position
  double pnt2A[3]; // second position
};

// A list of transit points.
struct NSscnfTrsPntHed {
  NSscnfTrsPnt *trsPntSP;
  std::int32_t trsArea; // allocated count
  std::int32_t trsPos;  // count in use
  std::int32_t word;
};

// The run's scan settings, made by the scan model stage; null until then.
extern NSscnfCtPnSet *NSscnxCtPnSet;

// ---------------------------------------------------------------------------
// Scan polyline thinning
// ---------------------------------------------------------------------------
struct NSkvnfCalCnd;

// Chord test: 0 when every point strictly between positions i and j lies
// within tol of the chord of their tool centres, else 1. The 2D form works
// in (y, z) for plane 1 and in (x, z) for plane 0.
int scnChkThnTol(const NSplbfPlyLPnt *const *pntA, double tol, double angTol,
                 int i, int j);
int scnChkThnTol2(int plane, const NSplbfPlyLPnt *const *pntA, double tol,
                  double angTol, int i, int j);
// Pitch test of the tool centres at i and j: 1 closer than minPch, 2 farther
// than maxPch, else 0 (a bound of 1e-14 or less is off). The 2D form
// compares squares.
int scnChkThnPch(const NSplbfPlyLPnt *const *pntA, int i, int j, double minPch,
                 double maxPch);
int scnChkThnPch2(const NSplbfPlyLPnt *const *pntA, int i, int j, double minPch,
                  double maxPch);

// Thins a polyline run by run (runs end at concave points) and then as a
// whole into a new array (user id 76590). 0; 1 a spacing outside the pitch
// bounds was accepted; negative on failure (a line on standard output).
int NSscnThnPlyL(int numPlyPnt, const NSplbfPlyLPnt *plyPntSP, int dir,
                 const NSkvnfCalCnd *calCnd, int *numThnPntP,
                 NSplbfPlyLPnt **thnPntSPP);
int NSscnThnPly01(int n, const NSplbfPlyLPnt *const *pntA, double thinTol,
                  double angTol, double minPch, double maxPch, int *cntP,
                  int **posAP);
int NSscnThnPly02(const NSplbfPlyLPnt *const *pntA, int *cntP, int *posA,
                  double minPch, double maxPch);
// Thins the points of a record laid out as NSplbfIofPly (an element path) in
// place with the run's calculation conditions, then collapses them. 0; -1
// thinning failed; -4 the old array cannot be freed; -5 the collapsing
// failed (the record then keeps its old points).
int NSscnThnBPly(void *pthP);
// Thinning of a cut line in a plane of constant x (plane 1) or y (plane 0).
int NSscnThnP2D00(int plane, int n, const NSplbfPlyLPnt *plyPntSP, int dir,
                  const NSkvnfCalCnd *calCnd, int *numThnPntP,
                  NSplbfPlyLPnt **thnPntSPP);
int NSscnThnP2D01(int plane, int n, const NSplbfPlyLPnt *const *pntA,
                  double thinTol, double angTol, double minPch, double maxPch,
                  int *cntP, int **posAP);

// ---------------------------------------------------------------------------
// Partition of element paths
// ---------------------------------------------------------------------------
constexpr int NSSCN_PRT_MAXPNT = 5000;  // points of one portion at most

// Splits an element path of more than 5000 points into consecutive portions
// of at most 5000 points, each beginning with the last point of the one
// before, in one new array of element paths (user id 76548) whose point
// arrays are new as well; both belong to the caller. A portion is a copy of
// the element with its own count, points, start and end vectors, start and
// end points and box; its store address is cleared, since its points are
// not filed. *numP is 1 first; up to 5000 points nothing is allocated and
// *prtAP is not written. 0; -1 no element; -2 the portion array, -3 a
// portion's points, -4 the last portion's shrink failed (nothing is kept).
int NSscnPrtinPt(NSplbfEltPPts* elt, int* numP, NSplbfEltPPts** prtAP);
