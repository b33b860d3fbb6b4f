// Offset area editing and uncut regions: scan indexes of points on the scan
// lines, the projection of area lines, boundary lines and points onto the
// scan lines, clip positions of CL, the line projection with insertion
// checks, and the debug listings of points.
#pragma once

#include <cstdint>

#include "machining/offset/nskvn_mch.h"

struct NMdlDat;       // polyhedral model of a face (model/nsglb.h)
struct NSkvnfShpCrv;  // one curve of a shape (run/nskvn_run.h)

// ---------------------------------------------------------------------------
// Scan indexes
// ---------------------------------------------------------------------------
// A point of a scan line is addressed by the number of one of its polylines
// (lno) and a segment parameter (seg: point number plus fraction; a
// fraction below 1e-6 lies on the point). F1 is the point class (0 inside a
// segment, 1 plain, 2 coincident with a neighbour, 3 motion type 1 or 2, 4
// concave, 5 motion type 3) and F2 the segment class (the motion type on a
// point; inside a segment 0, 7 when an end has motion type above 3, 3 when
// the segment is steep). Points of polylines that rest in the polyline store
// are fetched, and freed again on leaving when PLY_IO is on.
// ---------------------------------------------------------------------------

// Key 1: (lno, seg) to pos, F1, F2 and the scan point (null inside a
// segment). Key 0: pos on the scan plane to (lno, seg) by its running
// coordinate, pos replaced by the foot (a vertical run is walked to the
// given z). 0; 1 (key 0) clamped to the first or last point of the chosen
// polyline (classes not written); -1 pos not on the plane; -2 no line, no
// polylines or no points; -3 index out of range; -4 key; -5 a fetch from
// the store failed; -6 freeing the point arrays failed.
int NSkvnGetScnPt(NSscnfScnLin* scnLin, int key, int* lno, double* seg, double* pos,
                  std::uint8_t* F1, std::uint8_t* F2, NSplbfPlyLPnt** scnPnt);
// As NSkvnGetScnPt, but key 0 takes the nearest foot in space within five
// TOLERANCE along the line, clamps only beyond a 1e-6 margin and needs two
// points on the chosen polyline.
int NSkvnGetScnP0(NSscnfScnLin* scnLin, int key, int* lno, double* seg, double* pos,
                  std::uint8_t* F1, std::uint8_t* F2, NSplbfPlyLPnt** scnPnt);
// The point of the scan line nearest to pnt in space: a later segment wins
// only when nearer by tol (mode 2 also prefers, beyond 10 DISTANCE, what is
// nearer in x and y); flag 1 passes over segments touching a point of motion
// type above 3 (else above 16). 0 found; 1 nothing; 2 no polylines; -1 no
// line; -2 a fetch failed; -3 freeing the point arrays failed.
int NSkvnCalScnPt(NSscnfScnLin* scnLin, int mode, int flag, double tol, const double* pnt,
                  int* lno, double* par, double* pos, double* mindist);

// ---------------------------------------------------------------------------
// Projection of area lines, boundary lines and points onto the scan lines
// ---------------------------------------------------------------------------
// Area points are made in the shape's page; the scan lines come from
// NSkvnxScnSetA and the grid from NSscnxCtPnSet.
// ---------------------------------------------------------------------------

// One area point on every scan line of both directions that the span from
// st to ed crosses, in order along the span, appended to the shape (cut
// marks tF of st and ed are consumed). A point whose line gives no scan
// index stays in the chain with pF 0. 0; 1 the span is shorter than 1e-3 in
// x and y; -2 no point could be taken from the page, or the points of a
// scan line could not be fetched from the store (-3 not freed again).
int NSkvnTrsPrjLn(NSkvnfShpAr* shp, NSkvnfArePnt* st, NSkvnfArePnt* ed);
// The area line about a boundary between st and ed (the offset circle about
// st's touch point) laid onto the scan lines. 0; 1 too short; -1 no point
// could be taken from the page.
int NSkvnTrsBndLn(NSkvnfShpAr* shp, NSkvnfArePnt* st, NSkvnfArePnt* ed);
// The start line and the window of lines, per direction, on which the
// offset point of an area point is expected. 0; -1 no trial projection
// found a point.
int NSkvnSrhPrjPt(NSkvnfArePnt* pnt, std::int32_t* stLinA, std::int32_t* loA, std::int32_t* hiA);
// Places the area point on the edge point near the boundary candidate that
// lies nearest to its touch point. 0; -1 the candidate's index fails.
int NSkvnCalBndPt(const NSkvnfArePnt* cand, NSkvnfArePnt* pnt);
// Drops prjPnt onto the scan line along the line (prjFlag 0 its height; 1
// and 2 also the nearest point when that is nearer; 2 gives 9 farther than
// tol). 0; 1 no polylines; 9; -1 input; -3 no polyline under the point; -5
// a fetch failed; -6 freeing the point arrays failed.
int NSkvnPrjScnPT(NSscnfScnLin* scnLin, double* prjPnt, int srhFlag, int prjFlag, double tol,
                  std::int32_t* prjScnBlkP, double* prjPosP);

// ---------------------------------------------------------------------------
// Clip positions and line projection
// ---------------------------------------------------------------------------

// The part of the scan polyline holding clipPosA[0] up to clipPosA[1]
// (running coordinates; out: their positions on the polyline) as a point
// line; mode 1 also fills flags (9 concave), ids, doubles and the touch
// points in tline; thin 1 drops points closer than tol to the one before.
// 0; 1 nothing to take; -1 input; -2 memory; -3 no polyline holds the
// start; -5 thinning failed; -6 freeing the point arrays failed. On a
// status other than 0 the outputs are empty.
int NSkvnClpGetPT(NSscnfScnLin* scnLin, double* clipPosA, int thin, int mode, double tol,
                  NSkvnfPntsLin* line, NSkvnfPntsLin* tline);
// Inserts up to 8 points along each long segment, drops them onto the
// region with a needle tool (radius 0.001, DISTANCE / 10, both restored)
// and returns the line with them when one leaves its straight segment. 0
// the new array (the caller's); 1 nothing to insert; 2 all on the straight
// line; -1, -2, -3, -6, -11 memory; -5 the drop failed.
int NSkvnPrjLin01(int mode, double unused, int numPnt, const NSplbfPlyLPnt* pnts, int* outNumP,
                  NSplbfPlyLPnt** outPntsP);

// ---------------------------------------------------------------------------
// Debug listings
// ---------------------------------------------------------------------------

// Lists a CL point info (four snap lines while the caller is traced); -1
// for a null record, else 0.
int NSkvnDspCLPtInf(const NSkvnfCLPtInf* inf);

// ---------------------------------------------------------------------------
// Type and extent judgement of scan polylines against an offset area
// ---------------------------------------------------------------------------

// The stretches (extents) of the scan polyline ply that lie inside the area
// polyline (n points, maximum corner; key 1 swaps inside and outside), ply
// running along x (sdir 0) or y (1). area1 (may be null) serves the border
// test of the extent ends, area2 the class corrections. Out: the count and
// an array of polyline records (the caller frees them and their points),
// per extent two edge flags in scnEdgFlg and four end parameters in endPrm
// (scan and area parameter of the start, then of the end; -1.0 not a
// crossing); both tables hold 250 extents and are cleared first. 0, or a
// negative status; -101 more than 250 extents (nothing written past the
// tables).
int NSkvnGetTpExr(NSkvnfArea* area1, NSkvnfArea* area2, int n, const double (*pnts)[3],
                  const double* corner, int key, int sdir, NSscnfScnPlyL* ply, int* numExt,
                  NSscnfScnPlyL** extents, int* scnEdgFlg, double* endPrm);

// ---------------------------------------------------------------------------
// Offset point thinning and gap check
// ---------------------------------------------------------------------------
// ofp holds the n offset-point records of one closed area shape in order
// along its polyline; distances are taken between the tool centres (ofp) of
// their area points. A record is dropped when a skip flag is 1; a flag of 2
// is a verdict that was overruled.
// ---------------------------------------------------------------------------

// Drops the records inside loops and knots of the offset line (forward and
// backward verdicts, the weaker one overruled), clearing the valid byte of
// their area points. 0; 1 when n is 0. skippnt: the records dropped.
int NSkvnMbkOfPnt(int n, NSkvnfOfPnt* ofp, int* skippnt);
// Brings dropped records back, nearest first, where the kept records around
// a run lie farther apart than the gap limit (valid byte 1, counted in
// addpnt) and writes into order (filled with 0 .. n - 1 by the caller) the
// order in which each run's records are to be linked. 0; 1 more than half
// of the records dropped (nothing changed); -2 memory or the link list
// overflowed; -3 the link list overflowed; -4 freeing memory failed.
int NSkvnChkOfPnt(int n, NSkvnfOfPnt* ofp, int* order, int* addpnt);

// ---------------------------------------------------------------------------
// Smoothing of the work shapes of an offset area
// ---------------------------------------------------------------------------
// A work shape's points form its edit chain (nxvSP, prvSP), open, from its
// first to its last point; C of a point is ofp. tF is the keep mark of the
// thinning and mflg marks a point that must not be moved. fsno (two ints)
// is the scan-number memory of NSkvnOfAEdt04, {Nx + 1, Ny + 1} at the start
// of a smoothing pass.
// ---------------------------------------------------------------------------

// Smooths the shape in passes (at most five), each building a new point
// sequence that replaces the old one. 0 done; 1 no valid point; -1 the new
// shape could not be made; -2 thinning; -3, -4, -5 the corner cut in the
// first, a middle or the last window; -6 corner marks; -7 the check.
int NSkvnOfAEd100(NSkvnfArea* area, NSkvnfShpAr* shp);
// Face-boundary correction, then NSkvnOfAEdt00. 0; 1 no valid point; -1
// the smoothing failed; -2 the correction failed.
int NSkvnEdtArePt(NSkvnfArea* area, NSkvnfShpAr* shp);

// Places the gap point w between p and q (segment s-e). 1 a shape point
// already marks the crossing (copied into w); 0 placed; -1, -2 no place.
int kvnCOASub00(NSkvnfArea* area, NSkvnfArePnt* w, NSkvnfShpAr* shp, NSkvnfArePnt* p,
                NSkvnfArePnt* q, const double* s, const double* e);

// ---------------------------------------------------------------------------
// Cut points per scan line
// ---------------------------------------------------------------------------

// Makes the valid crossings of every shape on every scan line even in
// number. Returns 0.
int NSkvnChkRgnDt(NSkvnfArea* area);
// Pairs the cut points of every scan line into ranges and shortens them
// along the area edges. 0; -3 some line is left with an odd count.
int NSkvnEdtRgnEg(NSkvnfArea* area);

// ---------------------------------------------------------------------------
// Scan maps of ranges
// ---------------------------------------------------------------------------

// Sorts the kind-3 transit points of the lines (group 0 left out when the
// kind word is 4) into an x map (points on x scan lines) and a y map (on y
// scan lines), each by scan index and then along the line. Mode 2 places
// every point on its scan line's nearest polyline first; in a 2D run the
// end points of every scan polyline are added. setPosA gets the numbers of
// x and y scan lines. An empty map is one entry with scan indexes -1. 0; -1
// input; -2 memory; -3 growth; -4 nearest point; -5 scan line number out of
// range; -6 polyline store; -7 over array. The caller frees both maps.
int NSkvnDivRngPT(int mode, NSkvnfDivTrsLn* lines, int* countsA, NSscnfTrsPnt** xMapP,
                  NSscnfTrsPnt** yMapP, int* setPosA);

// ---------------------------------------------------------------------------
// Area dump file
// ---------------------------------------------------------------------------

// Writes the shape and the points of its list (created anew). 0; -1 no
// shape or name; -2 open; -3 a write failed; -4 close.
int NSkvnWrAreDat(NSkvnfShpAr* shp, const char* filNam);
// Appends the points of the file to the shape's list (next, previous and
// last point rebuilt, the other links cleared); only the record count of the
// shape record is used. 0; -1 no shape or name; -2 open; -3 the file is
// short or its count does not match its size (nothing appended then), or
// the shape's page gave no segment; -4 close.
int NSkvnRdAreDat(const char* filNam, NSkvnfShpAr* shp);

// ---------------------------------------------------------------------------
// LD division of an area
// ---------------------------------------------------------------------------
// Positions on the closed area polyline (numAreaPly points, edge k from
// point k to point k + 1, the last back to point 0) are a point index plus
// a fraction, 0 .. numAreaPly.
// ---------------------------------------------------------------------------

// A stretch of the area polyline from par0 to par1 with the offset points
// at its ends: a no-touch range (set 0), or a division range with its
// connection set (-1 until chained).
struct NSkvnfNoTchRng {
  double par0;
  double par1;
  double stPntA[3];
  double edPntA[3];
  std::int32_t cntFlg;
};
static_assert(sizeof(NSkvnfNoTchRng) == 72);

// The division ranges of one connection set.
struct NSkvnfDivRngHd {
  std::int32_t numRng;
  NSkvnfNoTchRng* rngSP;
};

// The connection sets of the offset-point records (sorted by par) of an
// area: stretches where the offset points leave the area line untouched
// over at least the island distance of the case record cut the polyline,
// and the pieces between them are chained end to nearest start. 0 with
// *numDivRng 1 and no table when there are fewer than two such stretches or
// one set, else with the table (one entry per set, each with its own range
// array; the caller's); 0 and nothing written when n < 2 or numAreaPly < 3;
// -1 a null pointer; -5 the records are not sorted; -2, -3, -4 a step
// failed.
int NSkvnChkDivLD(int n, NSkvnfOfPnt* ofp, int numAreaPly, const double (*areaPly)[3],
                  int* numDivRng, NSkvnfDivRngHd** divRng);
// Splits the one area of type 3 in *areaP into numDivRng areas, one per
// set: each has a copy of the area shape (curves included) and a work
// shape of the offset points of the records of its set (trsflg set to the
// set; each record then refers to its copy). *areaP is replaced by the new
// array (the old one stays with the caller). 0 (also when n < 2); -1 input;
// -2 a record in no set, or memory; -3/-4 the area/work shape failed
// (nothing of the division is left then).
int NSkvnDivAreLD(int numDivRng, NSkvnfDivRngHd* divRng, int n, NSkvnfOfPnt* ofp, int* numArea,
                  NSkvnfArea** areaP);

// ---------------------------------------------------------------------------
// Face-boundary correction of an offset area
// ---------------------------------------------------------------------------
// posA holds, per point of the shape's edit chain (in chain order), the
// index of the reference shape's curve nearest to its touch point, -1 for
// none; numarpos is the number of curves named in it.
// ---------------------------------------------------------------------------

// One stretch of an area curve: the face (menid, 0 none) whose boundary it
// follows, the face's model, the boundary lines bno[0]..bno[1] of the model
// followed (0-based) with their first and last boundary point, the
// direction along them (+1 their own, -1 against), the area points of the
// reference shape where it starts and ends, the offset points of the shape
// being corrected that belong to them, and the start and end position.
struct NSkvnfFacBnd {
  std::int32_t menid;
  NMdlDat* mdlSP;
  std::int32_t bno[2];
  std::int32_t sbpt;
  std::int32_t ebpt;
  std::int32_t bdir;
  std::int32_t cnt;
  NSkvnfArePnt* spntSP;
  NSkvnfArePnt* epntSP;
  NSkvnfArePnt* apntSP;
  NSkvnfArePnt* bpntSP;
  double sposA[3];
  double eposA[3];
};

// The face-boundary correction of shape shp of the area (its edit chain of
// offset points): the curves of the reference shape that follow face
// boundaries get the offset points of the face's boundary offset by the
// tool, the rest keeps the shape's own points; the shape takes the result
// (keeping its id) when the offset line's length changes by 30 percent at
// most. 0 (also when off by NSkvnxBndCorFlg, refused, or given up); -1 the
// new shape could not be set up; -2/-3 memory for the stretch buffer or
// posA / for the curve flags; -4 freeing them failed; -5 a step ran out of
// memory or a file (the shape then stays as it was, its chain started at
// the point nearest to the area's start).
int NSkvnOfAEdt10(NSkvnfArea* area, NSkvnfShpAr* shp);

// ---------------------------------------------------------------------------
// Line ends of divided areas, range judgement and MD uncut regions
// ---------------------------------------------------------------------------

struct NSkvnfCutPln;  // cutting plane (machining/clmake/nskvn_clm.h)

// Transit point marks of the MD offset's area lines.
constexpr std::int32_t NSKVN_MARK_MADE = 999999997;  // made by an end correction
constexpr std::int32_t NSKVN_MARK_CUT = 999999998;   // cut off at a corner
constexpr std::int32_t NSKVN_MARK_NONE = 999999999;  // of no guide

// Corrects the start (side 0) or end (side 1) of a divided-area line that
// runs along the base shape: the points along it are dropped, the straight
// continuation of the rest meets the base line at a new end point, and the
// gap is filled with transit points on the scan lines. *spara / *epara get
// the new end's parameter on the base line (segment + fraction), -1.0
// when nothing was corrected. 0; 1 the gap could not be cut (line
// unchanged); -1 input; -2 / -6 memory; -3 the base chain is short; -4 /
// -5 the nearest-point search (side 0 / 1).
int NSkvnModLinEg(const NSkvnfUnCutRegion* ucr, NSkvnfShpAr* basShp, NSscnfTrsPntHed* line,
                  double* spara, double* epara, int side, NSkvnfShpAr* plnShp, NSkvnfCutPln* pln);
// Whether the candidate range between transit points st and ed of one scan
// line lies inside the divided area (*ioflg 1) or not (0), judged on the
// own uncut region, in XY on the polygon and the area region, or on the
// side of the cutting plane, as the points' marks ask. 0; -1 input; -2 /
// -3 / -4 a judgement failed.
int NSkvnJdgRngIO(const NSkvnfUnCutRegion* areaUcr, const NSkvnfUnCutRegion* ownUcr,
                  const double (*poly)[3], int numPoly, const NSkvnfCutPln* pln, int inFlg,
                  const NSscnfTrsPnt* st, const NSscnfTrsPnt* ed, int* ioflg);
// The uncut region of one MD divided area from its lines, its offset area
// data and the MD data. 0; -1 input; -2 scan maps; -3 the ranges; -5 the
// machining area polygon.
int NSkvnMakUcrMD(NSkvnfDivTrsLn* lines, NSkvnfOffAreaDat* oad, NSkvnfMidGudHd* hdr,
                  NSkvnfUnCutRegion** ucrP);
