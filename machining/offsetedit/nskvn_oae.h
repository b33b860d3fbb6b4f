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
// Lists positions: form 0 one line each (numbered from first unless it is
// -1), form 1 a polyline block; any other form nothing. Returns 0.
int NSkvnDspPntLst(const char* label, int form, int first, int count, const double (*pnts)[3]);

// ---------------------------------------------------------------------------
// Distances to area lines and in/out of points against an area polyline
// ---------------------------------------------------------------------------
// An area polyline is an array of n points (x, y, z), closed: edge j runs
// from point j to point j + 1, the last edge back to point 0.

// Search mode (eflg not 1): the nearest point on the lines of the area's
// shapes (shpNo 0 all, else that shape; type 1 always all, type 4 never the
// first), *chkdist the distance (1.0e9 none), returns 0. Check mode (eflg
// 1): 1 for the first segment whose distance lies in [*chkdist - 2
// DISTANCE, *chkdist + DISTANCE], else 0. The nearest point and the area
// point starting its segment are written only for an accepted segment.
int NSkvnCalDstAr(NSkvnfArea* area, int shpNo, int eflg, const double* pnt, double* chkdist,
                  double* nearA, NSkvnfArePnt** nearPnt);
// 1 when an edge first .. end - 1 of the polygon (first below 0: 0; end
// below 0 or above n: n) lies at chkdist within chktol of pnt, in the plane
// (dim 2) or in space (3), its two ends (six doubles) in edge; 0 none; -1
// another dimension with an edge to test.
int NSkvnChkDstAr(const double* pnt, int dim, int n, const double (*pnts)[3], double chktol,
                  double chkdist, int first, int end, double* edge);
// 0 outside, 1 inside, 2 on an edge within tol (its two ends in edge, when
// edge is not null) in *answer, by the parity of ray crossings; corner is
// the polyline's largest x, y, z. Fewer than 3 points: 0. Returns 0.
int NSkvnJdgInOut(const double* pnt, int dim, int n, const double (*pnts)[3],
                  const double* corner, double tol, int* answer, double* edge);
// The judgement of the touch point of rec as seen along dir (x and y used),
// the polyline tilted about the point by an angle that shrinks with the
// point's height above the area line. 0 judged; 1 dir too steep (answer 2);
// -9, -6, -4 memory, judgement and free failures.
int NSkvnGetInOut(const NSplbfPlyLPnt* rec, const double* dir, double height, int dim, int n,
                  const double (*pnts)[3], const double* corner, double tol, int* answer,
                  double* edge);
// Writes at most 10,000 points as one path into the debug path file filNam.
// 0, or -1 when 10,000 or more points were given.
int NSkvnPutAreCL(int num, const double (*pnts)[3], const char* filNam);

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
// Grows the three crossing buffers by 1,000 entries. 0, or -1, -2, -3 when
// the first, second or third reallocation fails.
int kvnGTESub00(int dbg, double (**pntBuf)[3], int** idxBuf, double** prmBuf, int* capacity);
// 1 when the area's lines lie nearer to pnt, by DISTANCE at least, than the
// polygon's edges, else 0; -1 no point, -2 no polygon, -3/-4 a distance on
// an edge / the closing edge failed.
int kvnChkDstPt(NSkvnfArea* area, int n, const double (*pnts)[3], const double* pnt);
// Class corrections of the rows of a scan polyline's point table.
int NSkvnChkInOut(NSkvnfArea* area, int n, const double (*pnts)[3], const double* corner, int key,
                  int N, NSplbfPlyLPnt* rows, int* inOutP, int* onChkP, double* zDistP,
                  int* typeP);
// The re-judgement of undercut rows along the tool contact direction.
int NSkvnChkFkkPt(NSkvnfArea* area, int n, const double (*pnts)[3], const double* corner, int key,
                  int N, NSplbfPlyLPnt* rows, int* inOutP, int* onChkP, double* zDistP,
                  int* typeP);
// In/out of a touch point on the area line (height zd above it) by a
// vertical section of the model: 0 outside, 1 inside, 2 not decided.
int NSkvnJdg2onIO(const double* pnt, double zd, int key, int n, const double (*pnts)[3]);
// Joins section polylines into one new point array from polyline start,
// entered at side (0 start, 1 end), following the links of conTbl (three
// ints per polyline: linked at its start, at its end, used mark). 1, or -1
// without memory.
int NSkvnConPly(int start, int side, int* conTbl, NSscnfTmpPlyL* plys, int* numOut,
                NSplbfPlyLPnt** out);

// ---------------------------------------------------------------------------
// Scan-line crossings of a segment
// ---------------------------------------------------------------------------
// fsno (two ints) remembers per direction the last scan line given a point
// (magnitude) and the direction of travel (sign); the direction's line
// count plus one means none.

// An area point on every scan line of both directions that the segment s-e
// crosses, placed on the line's section, merged in order along the segment
// and appended to the shape's chain. 0; -1 no point could be taken from the
// shape's page; 2 a crossing found no place on its scan line; -3 the merge
// failed. On -1 and 2 the points made stay in the page, outside the chain.
// fsno is updated for every direction whose range was found.
int NSkvnOfAEdt04(NSkvnfShpAr* shp, const double* s, const double* e, int* fsno);
// The lines st to ed (by step) of direction i that the segment s-e is to
// get points on, continuing from fsno; a first line that already has a
// point from a segment going the other way gives that point as coincidence
// point (flag 1). 0; 1 no line in this direction. st, ed and step are
// always written (all 0 for a segment along the lines).
int NSkvnOfAEd109(const double* s, const double* e, int i, NSkvnfShpAr* shp, const int* fsno,
                  int* st, int* ed, int* step, int* coinFlg, NSkvnfArePnt** coinPnt);
// Merges the chains of both directions by distance along coordinate k0 from
// s towards e (direction 0 first on ties; sF and cF set by the chain) and
// appends the result to the shape's chain. Returns 0.
int NSkvnOfAEdt05(NSkvnfShpAr* shp, NSkvnfArePnt* chain0, NSkvnfArePnt* chain1, int k0,
                  const double* s, const double* e);

// ---------------------------------------------------------------------------
// Offset point thinning and gap check
// ---------------------------------------------------------------------------
// ofp holds the n offset-point records of one closed area shape in order
// along its polyline; distances are taken between the tool centres (ofp) of
// their area points. A record is dropped when a skip flag is 1; a flag of 2
// is a verdict that was overruled.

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

// Smooths the shape in passes (at most five), each building a new point
// sequence that replaces the old one. 0 done; 1 no valid point; -1 the new
// shape could not be made; -2 thinning; -3, -4, -5 the corner cut in the
// first, a middle or the last window; -6 corner marks; -7 the check.
int NSkvnOfAEd100(NSkvnfArea* area, NSkvnfShpAr* shp);
// The lighter loop (at most three passes, no corner marks, no check, no
// final numbering): the same statuses but -6 and -7.
int NSkvnOfAEdt00(NSkvnfArea* area, NSkvnfShpAr* shp);
// Face-boundary correction, then NSkvnOfAEdt00. 0; 1 no valid point; -1
// the smoothing failed; -2 the correction failed.
int NSkvnEdtArePt(NSkvnfArea* area, NSkvnfShpAr* shp);

// Unlinks the invalid points from the edit chain and sets the keep mark on
// the corners of a polyline that covers every point within TOLERANCE with
// pieces between LINE_MIN and LINE_MAX long. 0; 1 no valid point left.
int NSkvnMabArePt(NSkvnfShpAr* shp);
// 1 when C(p) and C(q) lie closer than lineMin, 2 farther than lineMax (a
// limit not above 1e-14 is off), else 0.
int kvnMAPSub00(const NSkvnfArePnt* p, const NSkvnfArePnt* q, double lineMin, double lineMax);
// 0 when every point strictly between anchor and current lies within tol
// of the chord between them, else 1 (angle is not used).
int kvnMAPSub01(double tol, double angle, const NSkvnfArePnt* anchor, const NSkvnfArePnt* current);

// Keep marks and mflg on the work shape's points next to the sharp corners
// of its area outline. 0; -20 no memory for the corner table; -4 freeing
// it failed.
int NSkvnChkArePt(NSkvnfArea* area, NSkvnfShpAr* shp);

// Moves or drops the kept points where the outline turns back by more than
// 150 degrees. 0 nothing changed; 1 changed; -1, -2, -3 the correction of
// the first, a middle or the last window failed.
int NSkvnOfAEdt06(NSkvnfArea* area, NSkvnfShpAr* shp);
// Moves b onto its crossing of the bridge a-c, or drops it. 1 moved or
// dropped; 0 left alone; -1 no temporary shape; -3 the crossings failed.
int NSkvnOfAEdt07(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt* c);

// Keeps the corner at b: copies to the new shape the shape's points along
// the half sides from the middle of a-b to b and from b to the middle of
// b-c. 0; -1, -2 the first or the second half side failed.
int NSkvnOfAEd203(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno);
// Moves pos onto the outline between s and e when the outline passes within
// TOLERANCE of it. Returns 0.
int kvnMA0Sub00(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e,
                double* pos);
// Copies the valid points between s and e that lie along the half side
// start-end to the new shape, in order along it. 0; 1 start and end
// coincide; -20 no memory for the entries; -1 no segment of the new shape's
// page; -4 freeing the entries failed.
int kvnOE2Sub00(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* s,
                NSkvnfArePnt* e, const double* start, const double* end, int* fsno);
// As NSkvnOfAEd203, the half sides made as new crossings of the straight
// half sides. 0; -1, -2.
int NSkvnOfAEdt03(NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt* c, int* fsno);
// The crossings of start-end, each taken from a shape point between a and c
// on its line near the segment or placed on its scan line. 0; -1 no segment
// of the new shape's page.
int kvnOE3Sub00(NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* c,
                const double* start, const double* end, int* fsno);
// Places the crossing pnt (its cF, sno and C set). 0 placed; -1 no place.
int kvnOE3Sub01(NSkvnfArePnt* pnt, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* c,
                const double* start, const double* end);

// Cuts the corner at b by a chamfer half a pitch from b and appends the
// crossings to the new shape when each keeps the offset distance; else
// keeps the corner. 1 cut; 0 kept; -1 no temporary shape or no segment of
// the new shape's page; -2 the candidates failed; -3 the keep step failed.
int NSkvnMdfAreP0(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno);
// The crossings of the chords m1-x, x-y, y-m2 of the chamfer into the
// temporary shape. 0; -4, -5, -6 the first, second or third chord failed.
int NSkvnOfAEd104(NSkvnfShpAr* tmp, const double* m1, const double* m2, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno);
// As NSkvnMdfAreP0 with the single chord between the side middles.
int NSkvnMdfArePt(NSkvnfArea* area, NSkvnfShpAr* nshp, NSkvnfShpAr* shp, NSkvnfArePnt* a,
                  NSkvnfArePnt* b, NSkvnfArePnt* c, int* fsno);

// Repairs the new shape of a smoothing pass into proper scan-line
// crossings. 0 nothing changed; 1 points dropped or added; -20, -21 no
// memory; -4 freeing failed; -1 a gap point or a page segment not had.
int NSkvnChkOfA02(NSkvnfArea* area, NSkvnfShpAr* shp, int pass);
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
// Drops the crossings of shape shp on line j of direction d where the
// outline only touches the line. Returns 0.
int kvnCRDSub00(NSkvnfShpAr* shp, int d, int j);
// Pairs the cut points of every scan line into ranges and shortens them
// along the area edges. 0; -3 some line is left with an odd count.
int NSkvnEdtRgnEg(NSkvnfArea* area);
// Moves the ends s and e (either may be null) of a range of direction d
// inward while the section runs at the offset distance. 0 kept; 1 deleted;
// -1 both ends missing; -2 fetching section points failed; -3 freeing them
// failed.
int NSkvnChkEdg(NSkvnfArea* area, int d, NSkvnfArePnt* s, NSkvnfArePnt* e);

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
// Area dump file
// ---------------------------------------------------------------------------
// A 144-byte shape record, then one 160-byte record per point of the
// shape's list (NSKVN_AREPNT_STORED), little-endian; address words are 0 in
// the file.
constexpr int NSKVN_AREDMP_HDR = 144;

// "./path/AreaFile<sid>.<case name>" with the case name made safe. 0, or
// -1 without a case record or room.
int NSkvnAreDatNam(int sid, char* out, int size);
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

// NSkvnCalDstAr over the one shape that the correction of shape sid follows
// (no shape box test); crvIdx: the curve of the accepted segment in search
// mode, else -1.
int NSkvnCalDstA0(NSkvnfArea* area, int sid, int eflg, const double* pnt, double* chkdist,
                  double* nearA, NSkvnfArePnt** nearPnt, int* crvIdx);
// The valid point of the shape's edit chain whose offset point lies nearest
// to pos (a later one within TOLERANCE squared wins), among the points
// nearest to a window of curves about curve cid (numcrv curves; the window
// widens with numarpos); all valid points when none is in it. Returns 0;
// *pntP null when the shape has no valid point.
int NSkvnOfAEd111(NSkvnfArea* area, NSkvnfShpAr* shp, const double* pos, NSkvnfArePnt** pntP,
                  double* dist, int cid, int numcrv, int numarpos, const int* posA);
// The same over all valid points of the edit chain. Returns 0.
int NSkvnOfAEdt11(NSkvnfShpAr* shp, const double* pos, NSkvnfArePnt** pntP, double* dist);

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

// The cut of a face boundary by the scan lines: NSkvnOfAEd109 with the ends
// counted for a boundary walked segment by segment (no 1e-6 margin; the
// outputs are not written for a segment along the lines).
int NSkvnOfAEdt09(const double* s, const double* e, int i, NSkvnfShpAr* shp, const int* fsno,
                  int* st, int* ed, int* step, int* coinFlg, NSkvnfArePnt** coinPnt);
// NSkvnOfAEdt04 over the lines of NSkvnOfAEdt09; a crossing that finds no
// place on its line keeps the origin and a scan distance of 1.0e9 (a cut
// point off the scan model). 0; -1 no point from the page; -2 placing a
// point failed; -3 the merge failed.
int NSkvnOfAEdt16(NSkvnfShpAr* shp, const double* s, const double* e, int* fsno);

// The shape being corrected is walked along its edit chain, going on at its
// first point after its last; its points carry their running number tid.
// Copies go to the end of the new shape's edit chain with pid and shape id
// of the new shape and no links.

// The point of the shape from s to e (null: first and last point) nearest
// to p among those on p's scan line, unless a point elsewhere is nearer by
// more than two pitches. 0; 1 when it lies farther than five pitches (*x
// written either way, null when there is no point).
int NSkvnOfAEdt17(NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e, NSkvnfArePnt* p,
                  NSkvnfArePnt** x);
// Carries the shape's points from a to b (null: first and last point) into
// the new shape after the last carried point *cpnt, joining from *cpnt when
// the gap is at least 1.5 pitches; a b behind a or behind *cpnt (by more
// than 90 percent of the shape) copies nothing of that part. *cpnt and fsno
// follow. 0; -2 the new shape's page gave no point.
int NSkvnOfAEdt14(NSkvnfShpAr* newShp, NSkvnfShpAr* shp, NSkvnfArePnt* a, NSkvnfArePnt* b,
                  NSkvnfArePnt** cpnt, std::int32_t* fsno);
// A run of cut points off the scan model from *cur: of two or more points
// spanning at least two pitches, replaced by the shape's own points between
// the points nearest to its two ends (or kept when there are none); a
// shorter run is dropped. *cur becomes the cut point after the run. 0; -2
// the new shape's page gave no point.
int NSkvnOfAEdt19(NSkvnfShpAr* shp, NSkvnfArePnt* s, NSkvnfArePnt* e, NSkvnfShpAr* newShp,
                  NSkvnfArePnt** last, NSkvnfArePnt** cur);
// Appends the points of one curve of the reference shape to the new shape:
// along its face-boundary stretches the cut of the face's boundary offset
// by the tool, where it lies on the scan model, between the shape's own
// points; elsewhere the shape's own points. *cpnt and fsno follow. 0; -1
// the work shape could not be set up; -2 memory ran out on the way (the
// new shape then holds what was appended before).
int NSkvnOfAEdt15(NSkvnfShpAr* newShp, NSkvnfShpAr* shp, NSkvnfShpCrv* crv, NSkvnfArePnt** cpnt,
                  std::int32_t* fsno);

// One entry of the face vote: face id and the votes it had.
struct NSkvnfFacCnt {
  std::int32_t fid;
  std::int32_t cnt;
};

// The stretch of curve crvIdx of the reference shape ref from its start
// (its record taken from ref's stretch buffer, or the curve's record of an
// earlier correction, which then stays without face). 0 the curve follows a
// face boundary; 1 it does not (a stretch without face over the whole
// curve, also when its start point has no successor); -1 NSkvnOfAEdt18
// failed (vote or memory), or no record was left.
int NSkvnOfAEdt13(NSkvnfArea* area, NSkvnfShpAr* ref, NSkvnfShpAr* shp, int crvIdx, int numarpos,
                  const int* posA);
// The face and boundary line at the start of the stretch rec from the
// target shape's vertices within 2 TOLERANCE of its start: lines that run
// off along the area line and lie on it; of several faces, the one the
// offset points vote for (the models of the others given back). 0 found;
// 1 none; -1 the vote failed or the entity store ran out of memory; -2 the
// start point has no successor.
int NSkvnOfAEdt18(NSkvnfArea* area, NSkvnfShpAr* shp, void* unused, NSkvnfFacBnd* rec);
// The vote of the offset points from apnt up to bpnt along the edit chain:
// each valid range end votes with the figure of the first concave scan
// point among the next three of its scan polyline (in the direction its
// kind gives). 0; 1 a point missing; -1 fetching points failed; -2
// freeing them failed.
int NSkvnOfAEdt12(NSkvnfArea* area, NSkvnfShpAr* shp, NSkvnfArePnt* apnt, NSkvnfArePnt* bpnt,
                  NSkvnfFacCnt* tbl);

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
constexpr std::int32_t NSKVN_MARK_KEPT = 999999996;  // kept or on the old line
constexpr std::int32_t NSKVN_MARK_MADE = 999999997;  // made by an end correction
constexpr std::int32_t NSKVN_MARK_CUT = 999999998;   // cut off at a corner
constexpr std::int32_t NSKVN_MARK_NONE = 999999999;  // of no guide

// The scan lines that the span a-b crosses (inside its box, or with a plane
// the box widened by half the span along vdir, by more than 1e-6 pitch):
// rng = first and last x scan line, then first and last y scan line; a
// direction crossing none has first above last. Returns how many
// directions cross none (0 to 2), 2 at once for a span below TOLERANCE.
int kvnCS0Sub00(int dbg, const double* a, const double* b, const NSkvnfCutPln* pln,
                std::int32_t* rng);
// The transit points of the straight span st-ed: crossings of a cutting
// plane through it (tilted towards the touch points of shp, else vertical)
// with the scan polylines, kept where they lie on ucr, chained from ed back
// to st (the list's array replaced). 0 (the list may be empty); 2 the
// tilted span crosses no scan line; -1 input; -5 the plane; -6 no chain in
// either plane; -7 the crossings failed.
int NSkvnCutScn00(const NSkvnfUnCutRegion* ucr, const double* st, const double* ed,
                  NSkvnfShpAr* shp, NSkvnfCutPln* pln, NSscnfTrsPntHed* list);
// Crossings of the plane with the scan polylines of the lines in rng
// (between st and ed along the plane), those on ucr appended to the list.
// 0; -1 input or a bound of a non-empty range off the grid; -2 / -3 memory;
// -4 the crossing search; -6 / -7 fetching / releasing points; -8 the
// judgement on ucr.
int NSkvnCutScn01(const NSkvnfUnCutRegion* ucr, const double* st, const double* ed,
                  const NSkvnfCutPln* pln, const std::int32_t* rng, NSscnfTrsPntHed* list);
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
// Where the straight continuation chk -> base meets the n base points: the
// point and its parameter (segment + fraction). Returns 0.
int kvnGetNrPnt(int dbg, double pitch, const double* chkPnt, const double* basePnt, int n,
                const double (*basPnts)[3], double* addPnt, double* addPar);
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
