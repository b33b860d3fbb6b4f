// What the offset-edit sources share beyond nskvn_oae.h (not part of the
// public header): debug listings, distances to area polylines and in/out
// of points, type and extent judgement, scan-line crossings of segments,
// smoothing of work shapes, cut points per scan line, the area dump file,
// the face-boundary correction, and line ends and MD uncut regions of
// divided areas.
#pragma once

#include "machining/offsetedit/nskvn_oae.h"

// ---------------------------------------------------------------------------
// Debug listings
// ---------------------------------------------------------------------------

// Lists positions: form 0 one line each (numbered from first unless it is
// -1), form 1 a polyline block; any other form nothing. Returns 0.
int NSkvnDspPntLst(const char* label, int form, int first, int count, const double (*pnts)[3]);

// ---------------------------------------------------------------------------
// Distances to area lines and in/out of points against an area polyline
// ---------------------------------------------------------------------------
// An area polyline is an array of n points (x, y, z), closed: edge j runs
// from point j to point j + 1, the last edge back to point 0.
// ---------------------------------------------------------------------------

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
// ---------------------------------------------------------------------------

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
// Smoothing of the work shapes of an offset area
// ---------------------------------------------------------------------------
// A work shape's points form its edit chain (nxvSP, prvSP), open, from its
// first to its last point; C of a point is ofp. tF is the keep mark of the
// thinning and mflg marks a point that must not be moved. fsno (two ints)
// is the scan-number memory of NSkvnOfAEdt04, {Nx + 1, Ny + 1} at the start
// of a smoothing pass.
// ---------------------------------------------------------------------------

// The lighter loop (at most three passes, no corner marks, no check, no
// final numbering): the same statuses but -6 and -7.
int NSkvnOfAEdt00(NSkvnfArea* area, NSkvnfShpAr* shp);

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

// ---------------------------------------------------------------------------
// Cut points per scan line
// ---------------------------------------------------------------------------

// Drops the crossings of shape shp on line j of direction d where the
// outline only touches the line. Returns 0.
int kvnCRDSub00(NSkvnfShpAr* shp, int d, int j);
// Moves the ends s and e (either may be null) of a range of direction d
// inward while the section runs at the offset distance. 0 kept; 1 deleted;
// -1 both ends missing; -2 fetching section points failed; -3 freeing them
// failed.
int NSkvnChkEdg(NSkvnfArea* area, int d, NSkvnfArePnt* s, NSkvnfArePnt* e);

// ---------------------------------------------------------------------------
// Area dump file
// ---------------------------------------------------------------------------

// A 144-byte shape record, then one 160-byte record per point of the
// shape's list (NSKVN_AREPNT_STORED), little-endian; address words are 0 in
// the file.
constexpr int NSKVN_AREDMP_HDR = 144;

// "./path/AreaFile<sid>.<case name>" with the case name made safe. 0, or
// -1 without a case record or room.
int NSkvnAreDatNam(int sid, char* out, int size);

// ---------------------------------------------------------------------------
// Face-boundary correction of an offset area
// ---------------------------------------------------------------------------
// posA holds, per point of the shape's edit chain (in chain order), the
// index of the reference shape's curve nearest to its touch point, -1 for
// none; numarpos is the number of curves named in it.
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// Line ends of divided areas, range judgement and MD uncut regions
// ---------------------------------------------------------------------------

// Transit point mark of the MD offset's area lines (the others are public).
constexpr std::int32_t NSKVN_MARK_KEPT = 999999996;  // kept or on the old line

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
// Where the straight continuation chk -> base meets the n base points: the
// point and its parameter (segment + fraction). Returns 0.
int kvnGetNrPnt(int dbg, double pitch, const double* chkPnt, const double* basePnt, int n,
                const double (*basPnts)[3], double* addPnt, double* addPar);
