// Scan lines and scan paths.
#pragma once

#include <cstdint>

// Scan settings of the run.
struct NSscnfCtPnSet {
  double basX;
  double basY;
  double pitch;
  std::int32_t num0;  // cut planes of direction 0 (y = const)
  std::int32_t num1;  // cut planes of direction 1 (x = const)
};

// The scan lines of one direction.
struct NSscnfScnSet;

// One scan polyline.
struct NSscnfScnPlyL;

// One scan line: its scan polylines in order along the line.
struct NSscnfScnLin {
  std::uint8_t dirKnd;  // direction kind: 1 or 2 on an x scan line
  std::int32_t numPly;
  NSscnfScnPlyL* plySP;
};

// The scan lines of one direction, one record per scan index.
struct NSscnfScnSet {
  std::int32_t numLin;
  NSscnfScnLin* linSP;
};

// A transit point: where a line crosses a scan line. A point on an x scan
// line has stCutNoY == edCutNoY (its scan index), one on a y scan line
// stCutNoX == edCutNoX.
struct NSscnfTrsPnt {
  std::int32_t entid;      // origin mark
  std::uint8_t pntTyp;     // 3 from an offset outline, 0 inserted
  std::uint8_t shoriflg;
  std::uint8_t flgA[3];    // the three flag bytes after shoriflg
  std::int32_t gidNo;      // guide-line number
  std::int32_t linNo;      // line number
  double para;             // parameter along the scan line
  std::int32_t stCutNoX, edCutNoX, stCutNoY, edCutNoY;
  double pntA[3];          // position
  double pnt2A[3];         // second position
};

// A list of transit points.
struct NSscnfTrsPntHed {
  NSscnfTrsPnt* trsPntSP;
  std::int32_t trsArea;  // allocated count
  std::int32_t trsPos;   // count in use
  std::int32_t word;
};

// The run's scan settings, made by the scan model stage; null until then.
extern NSscnfCtPnSet* NSscnxCtPnSet;

// ---------------------------------------------------------------------------
// Scan polyline thinning
// ---------------------------------------------------------------------------
struct NSplbfPlyLPnt;
struct NSkvnfCalCnd;

// Chord test: 0 when every point strictly between positions i and j lies
// within tol of the chord of their tool centres, else 1. The 2D form works
// in (y, z) for plane 1 and in (x, z) for plane 0.
int scnChkThnTol(const NSplbfPlyLPnt* const* pntA, double tol, double angTol, int i, int j);
int scnChkThnTol2(int plane, const NSplbfPlyLPnt* const* pntA, double tol, double angTol, int i,
                  int j);
// Pitch test of the tool centres at i and j: 1 closer than minPch, 2 farther
// than maxPch, else 0 (a bound of 1e-14 or less is off). The 2D form
// compares squares.
int scnChkThnPch(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch);
int scnChkThnPch2(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch);

// Thins a polyline run by run (runs end at concave points) and then as a
// whole into a new array (user id 76590). 0; 1 a spacing outside the pitch
// bounds was accepted; negative on failure (a line on standard output).
int NSscnThnPlyL(int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir, const NSkvnfCalCnd* calCnd,
                 int* numThnPntP, NSplbfPlyLPnt** thnPntSPP);
int NSscnThnPly01(int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double angTol,
                  double minPch, double maxPch, int* cntP, int** posAP);
int NSscnThnPly02(const NSplbfPlyLPnt* const* pntA, int* cntP, int* posA, double minPch,
                  double maxPch);
// Thins the points of a record laid out as NSplbfIofPly (an element path) in
// place with the run's calculation conditions, then collapses them. 0; -1
// thinning failed; -4 the old array cannot be freed; -5 the collapsing
// failed (the record then keeps its old points).
int NSscnThnBPly(void* pthP);
// Thinning of a cut line in a plane of constant x (plane 1) or y (plane 0).
int NSscnThnP2D00(int plane, int n, const NSplbfPlyLPnt* plyPntSP, int dir,
                  const NSkvnfCalCnd* calCnd, int* numThnPntP, NSplbfPlyLPnt** thnPntSPP);
int NSscnThnP2D01(int plane, int n, const NSplbfPlyLPnt* const* pntA, double thinTol,
                  double angTol, double minPch, double maxPch, int* cntP, int** posAP);
