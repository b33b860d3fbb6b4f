// What the trace sources share beyond nskvn_trs.h (not part of the public
// header): clipping by the swept volume of earlier CL, the trace walk and
// its search meshes, clipping of uncut ranges by a clip CL, closing and
// reordering of trace lines, their crossings and direction, and the
// finishing checks of the clipped ranges.
#pragma once

#include "machining/trace/nskvn_trs.h"

// ---------------------------------------------------------------------------
// Clipping by the swept volume of earlier CL
// ---------------------------------------------------------------------------

// The clip cylinder of one CL segment: radius and the tool centres of the
// segment's two points (the axis ends).
struct NSkvnfCylFig {
  double rad;
  double spntS[3];
  double epntS[3];
};
// A clip sphere at one end of a CL segment.
struct NSkvnfSphFig {
  double rad;
  double orgS[3];
};
static_assert(sizeof(NSkvnfCylFig) == 56 && sizeof(NSkvnfSphFig) == 32);

// Shape kinds of the clipping.
constexpr int NSkvncCylKind = 340;
constexpr int NSkvncSphKind = 360;

// Segment linSptS-linEptS against the ball (centre, radius) and against the
// solid cylinder with flat ends (axis ends, radius); a band of +-tol about the
// surface counts as the surface. Status 0 the segment misses the solid, 1 it
// lies inside (no point), 2 it passes through the surface (1 or 2 points), 3
// it only touches (1 point), 4 it lies in the solid with an end or both on
// the surface (those ends); -1 bad input (count 0) or an answer that fails the
// parameter check. Points are in order of their parameters |X - S| / |E - S|.
int NSkvnXptSphln(const double* sphCptS, double sphRad, const double* linSptS,
                  const double* linEptS, double tol, int* numP, double (*ptsA)[3], double* parA);
int NSkvnXptCylln(const double* cylSptS, const double* cylEptS, double cylRad,
                  const double* linSptS, const double* linEptS, double tol, int* numcrs,
                  double (*crsptSA)[3], double* crspar);

// Axis-aligned box (x min, x max, y min, y max, z min, z max) of the cylinder
// p1-p2 (kind 340) or of the sphere about p1 (kind 360) of radius rad.
// 0; -1 a negative radius or another kind.
int NSkvnMakCSRng(int kind, const double* p1, const double* p2, double rad, double* boxA);
// Which shapes of the swept volume of cyl (its cylinder, start and end
// sphere, all boxed with 1.5 x rad) can touch the ranges of scn: 0 none, 1
// both spheres, 2 the start sphere, 3 the end sphere, 4 the cylinder only.
// 0; -1 no record; -4 the box failed.
int NSkvnChkCrsCS(const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, int* crsTypP);

// The stretches of a run of numpt scan points (parameters of the first and
// last in pntParA) that lie inside the cylinder (kind 340) or the sphere
// (360), as new ranges (clip codes 2 and 5) of scan block blk, allocated
// under the function's id. 0 (count 0, none when nothing lies inside); -1
// input; -2 adding or tidying ranges; -3 the shape box; -4/-5 the cylinder/
// sphere crossing; -6 a crossing without points; -7..-9 the inside, end or
// distance helpers; -10 start point set; -11 scan point reference.
int NSkvnClpScnCS(int numpt, const double (*pntsA)[3], const double* pntParA, int blk, int kind,
                  const NSkvnfCylFig* cyl, const NSkvnfSphFig* sph, int* numRngP,
                  NSkvnfScnRng** rngSPP);

// Folds the clip ranges of one scan block (sorted here along the scan line)
// that overlap or continue an earlier one of the same source range into it;
// flags 1 absorbed, 0 to apply. 0; -1 input.
int NSkvnMrgScnBD(NSkvnfUnCutRng* scn, int blk, int n, NSkvnfScnRng* rngA, std::int32_t* cntFlgP);
// Order of clip ranges by the parameter of the clipped start (within 1e-7
// equal): -1, 0, 1.
int NSkvnCmpClpPar(const NSkvnfScnRng* a, const NSkvnfScnRng* b);
// Order of ranges by the scan block of the clipped start, then its parameter
// (within 1e-7 equal): -1, 0, 1.
int NSkvnCmpBlkPar(const NSkvnfScnRng* a, const NSkvnfScnRng* b);

// Edits of a range array held as a count and a pointer: operation 0
// allocate, 1 free, 2 make empty, 3 append (direction -1: in front), 4 split
// after pos1, 10 insert before (direction -1) or after pos1, 11 delete pos1,
// 12 swap pos1 and pos2, 13 sort by block and parameter, 14 reverse, 15
// overwrite from pos1. 0 (also for an unknown operation, nothing done); -1
// arguments refused; the operation's own failure status when memory fails.
int NSkvnSRGAryOP(int opType, int opPos1, int opPos2, int opDir, std::int32_t* arySizeP,
                  NSkvnfScnRng** arySPP, std::int32_t* numElmP, NSkvnfScnRng** elmDatSPP);

// ---------------------------------------------------------------------------
// Trace walk: search meshes of the scan grid, start point, marks of traced
// range ends, meshes of trace segments, choice among candidates, conversion
// of trace lines into CL
// ---------------------------------------------------------------------------

// One mesh of the scan grid: lower x line, upper x line, lower y line, upper
// y line. The byte mltFlg of a side is its side flag (exist flag).
struct NSkvnfSrhMesh {
  NSkvnfScnInf scnInfA[4];
};
static_assert(sizeof(NSkvnfSrhMesh) == 64);

// Point info of the start point of the trace line being walked.
extern NSkvnfCLPtInf* NSkvnxTrsStPtInf;
// 1 when the last mesh search met the start point of the line on a side.
extern std::int32_t NSkvnxTrsStExstFlg;

// Grid test of a point on a scan line. Mode 1 computes the two crossing lines
// that bracket it (brkA, two entries; read as given in any other mode).
// *kosP: 0 not at a crossing line, 1 grid point, 2 (x line) / 3 (y line) at a
// crossing line without crossing scan data; *scnNoP the crossing line number
// (-1 none). 0; -1 input; -2 not on a scan line; -4 the scan path distance.
int NSkvnJdgKosPT(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* pnt, int mode, NSkvnfScnInf* brkA,
                  int* kosP, int* scnNoP);
// The mesh across the last point's scan line from the given mesh (ngFlg 1 at
// the first point: the other one). 0; -1 input; -2 not on a scan line; -3
// the given mesh is no neighbour; -4 grid test.
int NSkvnGetSrhMS(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr, char ngFlg,
                  NSkvnfSrhMesh* mesh, NSkvnfSrhMesh* srhMesh);
// The four meshes around grid point (kosNoA: x line, y line). 0; -1 input.
int NSkvnSrhKosMS(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfSrhMesh* mesh, const int* kosNoA, NSkvnfSrhMesh* srhMeshA);
// Candidates on the four sides of one mesh within tol (numBndA, scnBndSPA:
// the mesh's four entries). 0 found; 1 none; -1 input; -2 mesh test; -3 list
// growth; -4 guide-line test.
int NSkvnSrhMsedg(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* lastP,
                  NSkvnfSrhMesh* mesh, double tol, int lastPass, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA);
// Candidates of the four meshes of a grid point in tolerance passes. 0 found;
// 1 none; -1 input; -2 a mesh search failed.
int NSkvnGetScnBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* lastP,
                  NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA, NSkvnfCLPtInf** scnBndSPA);
// Guide-line test of the candidates of one mesh: use flag 0 for those whose
// segment from the last point crosses the guide line. 0 some usable or none
// tested; 1 none usable; -1 input; -2/-3 x/y cell out of the table; -4 a
// candidate already unusable; -5 crossing failed.
int NSkvnChkGidDv(NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* mesh, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, NSkvnfCLPoint* lastP);
// Search mesh and candidates of one trace step (mode 1: the mesh beyond the
// line first, the other only when nothing is found; mode 0: the other one).
// srhMeshA four meshes; numBndA and scnBndSPA sixteen entries, the lists the
// caller's to free. 0 found; 1 none; -1 input; -2 mesh; -3 search; -4 free.
int NSkvnGetTrsDv(int mode, NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* mesh, NSkvnfSrhMesh* srhMeshA,
                  std::int32_t* numBndA, NSkvnfCLPtInf** scnBndSPA);

// Start point of a trace line: the untraced candidate nearest in XY to the
// base point, and the first mesh. 0; 1 no candidate; -1 input; -2 memory;
// -4 grid test (the point stays in *spP).
int NSkvnGetTrsSP(double x, double y, double z, NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh,
                  NSkvnfCLPoint** spP);

// Marks (mode 1, with trace index) or releases (mode 0) the range end of a
// CL point. 0; -1 input; -2 scan direction; -3 not a range end.
int NSkvnChkTrsFg(int mode, NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* pnt, int trcIdx);
// Extends both ends of an open trace line to the nearest untraced range end
// of the area lines within two pitches. 0; -1 input; -2 no first point; -3
// memory; -4 linking; -5 mesh correction.
int NSkvnSetAreBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLData** trsP);

// Mesh of the segment st-ed and its class: 0 within one mesh, 1 coinciding
// points, 2 not within one mesh, 3 same grid crossing, 4 along one scan line;
// -1 input; -3 collecting traced ends (mode 1).
int NSkvnSetMshSA(int runMode, NSkvnfCLPoint* stP, NSkvnfCLPoint* edP, NSkvnfUnCutRegion* ucr,
                  double tol, NSkvnfSrhMesh* chkMesh);
// Traced range ends in the box of lines noA (lower x, upper x, lower y, upper
// y) widened by tol, those of points a and b left out; the list is the
// caller's. 0; 1 not a box; -1..-4 input; -5..-8 list growth.
int NSkvnGetTrsPT(NSkvnfUnCutRegion* ucr, const int* noA, NSkvnfCLPoint* aP, NSkvnfCLPoint* bP,
                  double tol, int* numP, NSkvnfCLPtInf** aryP);

// The candidate of one search line in the walking direction, with its cosine
// to the trace vector and its distance. 0; 1 none; -1 input; -2/-3 selection.
int NSkvnSltTrsPT(NSkvnfCLPoint* lastP, int ownIdx, const double* trsVec, NSkvnfScnInf jdgInf,
                  int jdgIdx, int num, NSkvnfCLPtInf* list, int* idxP, double* cosP,
                  double* distP);
// Around a grid point, sets the skip flags (16) of grid lines whose two
// meshes both offer other candidates. 0; -1 input; -3 pair test.
int NSkvnSltBstPr(NSkvnfCLPoint* lastP, NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, int* newIdxP, int lineIdx, std::int32_t* skipA,
                  int* finalP);
// Whether the walk could go on from the proposed point (*progP 1). 0; -1
// input; -2 mesh search; -9 judgement.
int NSkvnChkTrsPr(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfCLPoint* propP,
                  NSkvnfSrhMesh* mesh, NSkvnfCLPoint* lastP, int* progP);

// Marks the range ends of point infos rngA[0]..rngA[1] on scan line inf. 0;
// 1 one already marked (marking stops); 2 no scan line and type 5; -1 input;
// -2 direction.
int NSkvnSetTrsFg(NSkvnfUnCutRegion* ucr, NSkvnfScnInf inf, int num, NSkvnfCLPtInf* infA,
                  const int* rngA, int trcIdx);

// ---------------------------------------------------------------------------
// Clipping of uncut ranges by a clip CL, and the give-back pass
// ---------------------------------------------------------------------------

// The clip ranges that the volume swept along clip CL elt (radius and loop
// count of NSkvnxClipStatus) covers on the ranges of scan block blk of scn,
// allocated under the function's id (the caller frees them). 0 (count 0 and
// no array when nothing lies inside); -1 input; -4 clip judgement; -6 shape
// clipping; -7 crossing type; -8 growing the array; -9 a one-block scan line
// without ranges; -10 the coarse test.
int NSkvnClpRngCL(NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int blk, int* numRngP,
                  NSkvnfScnRng** rngSPP);
// Cuts the unmerged clip ranges of block blk out of the record's ranges:
// start side, end side, a middle split (two parts marked divided) or the
// whole range (deleted). 0; -1 input; -2 memory (cuts made so far stay).
int NSkvnClpUcrOP(NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA,
                  const std::int32_t* cntFlgP);
// The give-back pass: widens, joins, restores or inserts ranges of block blk
// by the unmerged clip ranges. 0; -1 input; -4/-5/-6 gap, deleted range or
// one side failed (changes made before stay).
int NSkvnExpUcrOP(NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA,
                  const std::int32_t* cntFlgP);
// Merges the n clip ranges of block blk, then cuts them out of the record
// (or gives them back in the -30 pass) and tidies the record: coinciding
// deleted ranges dropped, ranges renumbered, divided marks and end codes
// refreshed. 0; -1 input; -2 memory; -4 merge; -5 cut; -6 give-back; -7 tidy.
int NSkvnClpExpRG(int clipStatus, NSkvnfUnCutRng** scnP, int blk, int n, NSkvnfScnRng* rngA);
// Clip CL elt cut out of the ranges of the uncut region. 0 ranges remain;
// 1 none remain; -1 input; -2 clip ranges; -3 cut.
int NSkvnMakScnBD(NSplbfEltPPts* elt, NSkvnfUnCutRegion** ucrP, NSkvnfCLInfHed* clInf);

// ---------------------------------------------------------------------------
// Closing and reordering of trace lines
// ---------------------------------------------------------------------------

// Closes the trace line whose last point (tail for addDir 1, head for -1)
// came back within reach of its start point: appends a copy of the start and,
// for a closing segment across two cells, moves the line's point on the
// middle line next to it. 1 closed; 0 left open (boundary start or out of
// reach); -1 input; -2 memory; -3 linking; -4 the two-cell move.
int NSkvnHsiClsTL(NSkvnfUnCutRegion* ucr, NSkvnfCLData** trsP, NSkvnfCLPoint* stP,
                  NSkvnfCLPoint* lastP, int addDir);
// Reorders a closed trace line (last point repeating the first) to begin at
// newStP, a point of the line, and renumbers its points from 1. 0; -1 input
// (also a point not on the line); -2 relinking; -3 the count changed.
int NSkvnSrtTrsLn(NSkvnfCLData** trsP, NSkvnfCLPoint* newStP);

// ---------------------------------------------------------------------------
// Crossings, touching points and direction of trace lines
// ---------------------------------------------------------------------------

// Whether segments S1-E1 and S2-E2 in one mesh cross there: *jdgP 0 no, 1
// yes, 2 cannot be told. 0; -1 input; -2..-15 a step failed.
int NSkvnChkCrsTL(const NSkvnfSrhMesh* mesh, const NSkvnfCLPoint* S1, const NSkvnfCLPoint* E1,
                  const NSkvnfCLPoint* S2, const NSkvnfCLPoint* E2, int* jdgP);
// Two node points p1, p2 of line t on one grid node: their neighbours off
// the node moved onto the border of the 2 x 2 block around it, as segment 1
// (s1Out, e1Out) and segment 2 (s2Out, e2Out), and the block. 0; 1/2 the
// walk from p1/p2 met the other's range end or found no point off the node;
// 3 a neighbour outside the block; 4 one that cannot be moved; -1 input;
// -3..-5 a step failed.
int NSkvnChkCrsKs(NSkvnfCLData* t, const NSkvnfCLPoint* p1, const NSkvnfCLPoint* p2,
                  NSkvnfCLPoint* s1Out, NSkvnfCLPoint* e1Out, NSkvnfCLPoint* s2Out,
                  NSkvnfCLPoint* e2Out, NSkvnfSrhMesh* blkOut);
// Untangles self-crossings of the closed lines made wholly of range ends
// among numLin lines from first. 0; -1 input; -2, -5..-7 a step failed.
int NSkvnChkCrsCL(NSkvnfUnCutRegion* ucr, int numLin, NSkvnfCLData* first);
// Deletes the points at which a line touches itself within TOLERANCE; their
// range ends become untraced. 0; -1, -2 input; -3..-6 a step failed.
int NSkvnDelTchPT(NSkvnfUnCutRegion* ucr, NSplbfPthPts* bndPth, int numLin, NSkvnfCLData* first);
// Turns line t so that the uncut region lies on side basrgnsd (1 right, 2
// left) for a line of kind basisland (1 island, 2 lake), on the other side
// for the other kind. 0; -1 input; -3/-4/-5 a judgement or the reversal
// failed.
int NSkvnArgDirCL(int basisland, int basrgnsd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t);
// Kind of a closed line: 1 island, 2 lake, 0 not decided (and open lines).
int NSkvnJdgIsLnd(NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, int* kindP);
// Side of the uncut region by a vote of the line's range-end points: 1
// right, 2 left, 0 not decided. 0; -1 input; -2 the side test failed.
int NSkvnJdgRgnSd(NSkvnfUnCutRegion* ucr, NSkvnfCLData* t, int* sideP);

// One change point: a clipped range end that no trace line took. From an
// uncut region: its scan line number, direction code (1 or 3) and kind (1
// clipped start, 2 clipped end); from the boundary lines: the line's index,
// the range index and kind 0 (start) or 1 (end).
struct NSkvnfHekPnt {
  std::int32_t no;
  std::int32_t sub;
  std::int32_t kind;
  NSkvnfCLPtInf* endSP;
};
// Inserts the change points of the uncut region (opMode 1, no boundary
// lines) or of the boundary lines (opMode 0, under BOND_HOLD: boundary
// points of type 9) into line t, then numbers its points 1, 2, ... 0; -1..-3
// input; -4..-12 a step failed.
int NSkvnInsBnd01(int opMode, NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t);
// The change points of the boundary lines (a new array, null when none). 0;
// -1 input; -2..-4 memory.
int NSkvnSrhHekPT(NSkvnfBndLine* bnd, int* numP, NSkvnfHekPnt** aryP);
// Whether lines t1 and t2 (or two parts of one line) descend from different
// CL of the previous level and must stay apart: *jdgP 1 apart, 0 together.
// 0; -1 input; -2 memory; -3/-4 the island test failed.
int NSkvnJdgCntTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, NSkvnfCLData* t1, NSkvnfCLData* t2,
                  int* jdgP);
// The point c of line lineNo (mode 0 another line, numbered below p's; mode
// 1 p's own line) whose segment c' to c is to be exchanged with p' to p;
// *targetP null when there is none. 0; -1..-14 input or a step failed.
int NSkvnGetTrsLN(int mode, int lineNo, NSkvnfCLPoint* p, NSkvnfUnCutRegion* ucr,
                  NSkvnfCLPoint** targetP);
// Merges closed line A into closed line B by exchanging the segments ending
// at q (of B) and t (of A); A's record is unlinked and freed. 0; -1..-11
// input.
int NSkvnCntTrsLn(NSkvnfCLData* B, NSkvnfCLData* A, NSkvnfCLPoint* q, NSkvnfCLPoint* t,
                  NSkvnfUnCutRegion* ucr);
// Joins the closed lines of the chain that an island split but that belong
// together. 0; -1..-12 input or a step failed.
int NSkvnCntDivTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, int* numP, NSkvnfCLData** firstP);
// Splits closed lines that run between range ends of CL of different
// parents where the parts must stay apart (RING areas with several guide
// loops or both sides only); the chain is renumbered. 0; -1 input; -3..-5 a
// step failed.
int NSkvnDivCntTL(NSkvnfCLInfHed* inf, NSkvnfUnCutRegion* ucr, int* numP, NSkvnfCLData** firstP);

// ---------------------------------------------------------------------------
// The trace walk: one trace line over the scan grid, its steps and the
// choice of each next point
// ---------------------------------------------------------------------------

// Chooses the next trace point among the candidates of the search result
// (srhMeshA: sixteen search lines; numBndA, scnBndSPA their candidates) from
// lastP (preP the point before, may be null); on success *newPP is the new
// point (the caller's) and mesh the mesh of the next search. *flgP 1 when
// the only distinct candidate was taken and no line carries an exist mark.
// 0; 1 the only choice has no way on; -1 input; -2 memory; -3 line choice;
// -4 no candidate; -5 grid test; -6 crossing check; -7 progress check; -8
// pair exclusion; -9 sixteen attempts. On failure *newPP may hold the made
// point, which the caller frees.
int NSkvnSltBstTP(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfSrhMesh* srhMeshA, std::int32_t* numBndA,
                  NSkvnfCLPtInf** scnBndSPA, NSkvnfSrhMesh* mesh, NSkvnfCLPoint** newPP,
                  int* flgP);
// One step of the walk: the candidates around mesh, the best of them as
// *newPP (the caller's) with its range end marked traced. 0; -1 input; -4 no
// direction; -5 no point; -6 marking; -7 freeing; -8 mesh search.
int NSkvnMakTrsPT(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfOffAreaDat* oad,
                  NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh, NSkvnfCLPoint** newPP, int* flgP);
// The index of the region's range ends that the walks of one level keep
// between their calls (held by the region): each line's ends in order along
// it, the ranges still holding an untraced candidate end, the ranges the
// next search of passed ends must look at, and for the start search the
// ends in order of distance from the walks' base point. NSkvnTrsScnPT
// makes it and drops it when no candidate is left; the maker of a level's
// trace lines drops it when its walks end. While it is held, the marking functions of
// this module are the only ones to change the region's trace flags, and its
// lines keep their ranges (a line given other ranges is searched plainly
// and the index made again by the next walk). NSkvnMakTrsIx: 0 held (made,
// or made before for the lines as they are); 1 not indexed (no scan pitch,
// an end off its line, or no candidate end); -1 no region; -2 memory.
// (NSkvnFreTrsIx drops it.)
int NSkvnMakTrsIx(NSkvnfUnCutRegion* ucr);

// ---------------------------------------------------------------------------
// Finishing checks of the clipped ranges of an offset level
// ---------------------------------------------------------------------------

// Marks as divided (div 1) the neighbouring ranges whose starts before
// clipping coincide within 1e-5 per axis; all others get div 0. 0; -1 no
// line.
int NSkvnSetDivFg(NSkvnfUnCutRng* scn);
// Joins range k with range k + 1 (k's clipped end taken from k + 1, work
// flag 1 when k + 1's was 1, else 2); later ranges move down and every
// range is renumbered. 0; -1 no line or no range k + 1.
int NSkvnAddScnRG(NSkvnfUnCutRng* scn, int k);
// Moves the clipped start (kind 0) or end (kind 1) of rng to position v
// (kind 0) or w (kind 1) along the scan line, or makes rng span v..w (kind
// 2), the points taken from the line's scan polylines (clipPos = {v, w}).
// 0 done; 1 no polyline covers the positions; 2 v and w closer than
// DISTANCE; 3 the range would be shorter than DISTANCE; -1 input; -2 a
// polyline could not be read; -3 freeing the polylines failed.
int NSkvnExpScnLN(NSscnfScnLin* lin, const double* clipPos, int kind, NSkvnfScnRng* rng);
