// Guide lines of the scan model (internal): the cuts by loop lines, the
// in/out tests against loop lines, the face points and the corrections of
// transit points.
#pragma once

#include <cstdint>

#include "scan/nsscn.h"
#include "store/nsplb.h"

// Transit points of guide lines.
int NSscnSetseVec(NSplbfEltPPts *elt);

// Guide lines cut by loop lines.
int NSscnDelGidPt(NSscnfGidHed *gid, double tol);
int NSscnCutCrvLp(int gidNo, const NSscnfLopHed *lop, NSscnfGidHed *gid, int *pntAreaP,
                  std::int32_t **crsFlgAP, std::int32_t (**segAP)[4], int *numSegP,
                  int *numStrP, int *numPntP);

// In/out tests against the loop lines: 0 outside, 1 inside, 2 on the
// boundary.
int NSscnChkInOut(const double *chkpntA, const NSscnfLopHed *lop, int lopNo, int *inoutP);
int NSscnChkCrPIO(const double *xPntA, const double *sPntA, const double *ePntA,
                  const double *basSPntA, const double *basEPntA, int *sidChgP);

// Face points: raises the tool centres of num points (x, y set; z -1.0e9
// first with reset 1) to where the calculation tool touches the faces of
// entity entid (a surface, both faces of a boundary, or a vertex). Every
// point gets figId entid and zchgflg 1 when raised, else 2. 1 some point
// was touched; 0 none; negative on failure.
int NSscnCalFacPt(int num, NSplbfPlyLPnt *pntA, int reset, int entid);

// Corrections of transit points.
// A side point above a wall: 0 unchanged (a copy in outA[0]); 1 both outA
// are to be used (the point kept just inside the guide, and lowered onto
// the wall's top); -1, -2 store failures.
int NSscnCorSidZt(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *sid, NSscnfTrsPnt outA[2]);
// The figure ids on the scan polylines around a point's cell (a new array).
int NSscnGetMshId(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *pnt, int *numP,
                  std::int32_t **idAP);
// The points between two points of one cell (a new array in *addAP). 0; 1
// nothing to do; negative on failure.
int NSscnGetCorPt(NSscnfScnSet *scnSetA[2], const NSscnfTrsPnt *p1, const NSscnfTrsPnt *p2,
                  int *numP, NSscnfTrsPnt **addAP);
// A ridge point on a side of a grid cell: a concave point of a scan
// polyline; two coinciding points of one polyline make one record.
struct NSscnfRidPnt {
  double pntA[3];  // tool centre
  double tch1A[3]; // first contact point
  double tch2A[3]; // second contact point (the first again for a single)
  std::int32_t id1, id2;
};
// The ridge points on the four sides of cell (cx, cy) whose box is
// x0, x1, y0, y1 (a new array in *ridAP, or null). 0 or -1 / -2 store,
// -3 memory failures.
int NSscnInqMshRd(const double boxA[4], const int cellA[2], NSscnfScnSet *scnSetA[2],
                  int *numP, NSscnfRidPnt **ridAP);
// The transit points of a cell from point cur on, in guide order (a new
// array of point numbers), listed only with list set; the states of the
// points in the box are set on the way. numPl: the numbers of x and y
// planes. 0; 1 fewer than two listed; -1, -2 memory failures.
int NSscnInqMshTr(int list, int cur, const double boxA[4], int num, const int numPlA[2],
                  NSscnfTrsPnt *trsA, int *numP, int **listAP);
// The ridge line of a cell: 0 with the line's two points when there are
// exactly two ridge points, else 1.
int NSscnCreRidLn(int numRid, const NSscnfRidPnt *ridA, int *numP, const NSscnfRidPnt *linA[2]);
