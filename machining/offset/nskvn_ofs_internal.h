// What the offset sources share beyond the public headers: the steps of the
// 2D, 3D and MD offsets (region arrays, projection of areas and their
// points, work shapes, outline checks, LD division, base CL, partition
// lines, corner revision), the snap dumps and debug writers only they use,
// and the module settings of the projection of areas.
#pragma once

#include "machining/offset/nskvn_ofs.h"

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Region arrays of a machining area.
int NSkvnIniRgnAr(NSkvnfArea* area);
int NSkvnFreRgnAr(NSkvnfArea* area);
int NSkvnMakRgnDt(NSkvnfArea* area, NSkvnfShpAr* shp, int validChain);

// A shape as plain points (kind 4), a point line (5) or transit points (6).
int NSkvnCnvShpDt(int kind, NSkvnfShpAr* shp, int layout, int thin, NSscnfTrsPntHed* trsOut,
                  NSkvnfPntsLin* linOut, double (**pntsOut)[3], int* numOut);

// One curve set of the area model into shapes of the area record (shpNumP
// in and out, loops made out); NSkvnCreAre reads the file with it.
int NSkvnCreArePL(NSkvnfArea* area, int* shpNumP, std::int32_t crvSetId, int* loopNumP);
// The boundary-line part of the SCANDUMP file read from offset (*posP
// after the last byte read). 0 or negative.
int NSkvnRdBndDat(int h, NSkvnfBndLine** bndP, std::int32_t offset, std::int32_t* posP);

// ---------------------------------------------------------------------------
// Snap dumps (lines written only while the caller is traced)
// ---------------------------------------------------------------------------

int NSkvnDspScnIf(NSkvnfScnInf inf);
int NSkvnDspRngDt(int mode, int tag, int count, const NSkvnfScnRng* rng);
int NSkvnDspPntLN(const char* name, const char* msg, int indent, const NSkvnfPntsLin* line);
int NSkvnDspDivPT(const char* name, const char* msg, int indent, int count,
                  const NSkvnfDivPnt* pnt);
int NSkvnDspPlyLP(int count, const NSplbfPlyLPnt* pnt);
int NSkvnDspCLPnt(const NSkvnfCLPoint* pnt);

// ---------------------------------------------------------------------------
// Point and line operations shared by the machining stages
// ---------------------------------------------------------------------------

// Writes the uncut region to an open debug path file. 0; -1 no region.
int NSkvnPutUcrFL(NSkvnfCmnFL* file, NSkvnfUnCutRegion* ucr);

// ---------------------------------------------------------------------------
// Memory statistics (MEMCHK): the counters NSkvnxDbg.memStat of the run
// ---------------------------------------------------------------------------

// Widens the CL-area box by the ends (before clipping) of every range of
// the region; a null region changes nothing.
int NSkvnMemCLBox(const NSkvnfUnCutRegion* ucr);
// Counts one trace line and its points; -1 for a null record.
int NSkvnMemTrsLn(const NSkvnfCLData* dat);
// The CL-area and trace-line reports on standard output.
int NSkvnPrtMemCLA();
int NSkvnPrtMemTrs();

// ---------------------------------------------------------------------------
// Undercut checks
// ---------------------------------------------------------------------------

// The cosine between the xy direction from touch point T to tool centre C
// and that from T to outline point N, the point nrpt at T + f x (|N - T| x
// cosine) (T's z) and its xy distance from N. 0, or -1 (nothing written)
// when C lies closer than dist to T in xy or dist is below 1e-6.
int kvnCF1Sub00(const double* T, const double* C, const double* N, double dist, double* nrdist,
                double* nrpt, double* sclr);
// Judges every undercut point (D1 4) of the scan polylines against the
// outline (numPly points): D1 100 to 102 when no wall stands over it, 103
// far from the outline, 105 when the outline lies towards the tool (unless
// another accepted point shares its touch point). 0; 1 no point reached the
// direction test; negative on failure. The area is not read.
int NSkvnChkFkk01(NSkvnfArea* area, int numPly, const double (*pnts)[3]);
// Adds undercut points at the ends of the scan polylines that end near an
// outline of the area's shapes. 0, or -1 when a shape failed.
int NSkvnAddPlyFk(NSkvnfArea* area);
int kvnAPFSub00(int traced, NSkvnfShpAr* shape);

// ---------------------------------------------------------------------------
// Base lines: guide and loop headers, side corners and base-line points,
// range ends on the scan polylines, guide tables, base CL from guide lines
// ---------------------------------------------------------------------------

// A header of one guide line through the input points of the shape (the
// shape's box). 0; -11 input or header memory; -12 to -14 memory.
int NSkvnCnvShpGd(NSkvnfShpAr* shp, NSscnfGidHed** gidP);
// A header whose one guide line is a single point (one segment of ends
// within 1e-7): the line becomes a circle of radius rad whose chords lie
// within tol of it. Any other header is left as it is. 0; -1 tol above
// rad (or a size not above 0); -13, -14 memory.
int NSkvnMakGidCr(double rad, double tol, NSscnfGidHed* gid);
// One counterclockwise loop from the shape: kind 1 its input points, kind
// 2 its valid points with the offset position as tool centre and the input
// position as touch point; coinciding neighbours and a closing point that
// repeats the first are left out. 0; -11 input or header memory; -12 to
// -15 memory.
int NSkvnCnvShpLp(int kind, NSkvnfShpAr* shp, NSscnfLopHed** lopP);
// Free a guide header (segments, guide lines, points) or a loop header
// with every block it holds. 0, or -1 a free failed. Null: 0.
int NSkvnFreGidHd(NSscnfGidHed* gid);
int NSkvnFreLopHd(NSscnfLopHed* lop);
// The direction code (0 forward, 1 backward, 2 whole loop, -1 degenerate
// side) and start cut point of every side of the area's projected outline,
// whose chain of cut points is turned to begin at the start cut point;
// for a RECT area the four corners. Both arrays hold max(numshp, 4)
// entries. 0; -2 no start point; -3 to -5 a corner not found; -6 no
// projected outline.
int NSkvnCreBas01(NSkvnfArea* area, int* ardir, NSkvnfArePnt** arpnt);
// The base-line points of one side: the cut points from stPnt to edPnt in
// direction dir (a walk that wraps at the chain's ends), laid onto the
// model with insertion points and thinned; box x min, x max, y min, y max,
// z min, z max of the start and the points before the end. 0; -1, -2
// memory; -3 to -8 thinning, projection or free failures; -9 input, or an
// end not met within one turn of the chain. With the area shape outl whose
// outline the cut points follow (the area inside it, or outside it with
// areaOutside: an island), a point is put in where the outline turns at a
// vertex between two neighbouring cut points (the tool touching just inside
// the area at the vertex), so that the line does not cut the corner between
// scan lines: at a convex corner of the area the tool would fall short of
// it, at a concave one the straight join would leave the area.
// With quad, the vertices of a RECT side (NSkvnRctQuad), the side's line
// runs from the point where the tool touches its start vertex to the one
// where it touches its end vertex, in place of the points of the rounded
// corners beyond its first and last cut point on the side.
int NSkvnCreBas02(NSkvnfShpAr* shp, int dir, NSkvnfArePnt* stPnt, NSkvnfArePnt* edPnt, int* numP,
                  NSplbfPlyLPnt** pntsP, double* box, const NSkvnfShpAr* outl = nullptr,
                  const double (*quad)[2] = nullptr, bool areaOutside = false);
// The plan vertices of side `side` of a RECT area's rectangle (0 base line,
// 1 assist line, 2 and 3 area assist lines 1 and 2), from the ends of its
// input shapes 0 and 1: the side's start and end, the vertex after its end
// and the one before its start. 0; -1 not a RECT area or a missing end.
int NSkvnRctQuad(const NSkvnfArea* area, int side, double (*quad)[2]);
// Marks in iDatP (made in mode 0) the ends of the offset point line and the
// points nearest to the division points (aF 2) of the input shape; mode 1
// admits only points whose flgP is 0, mode 2 those whose flgP is 1. 0; -1
// input; -2 memory; -3 a missing shape point.
int NSkvnCntOffPt(int mode, NSkvnfPntsLin* line, NSkvnfShpAr* shp);
// Fills a range end record (clip 1, useFlg 1, clippar -1.0e9, the rest 0)
// with the point, no and type; its scan block and parameter are scnBlk and
// par, or with scnBlk -1 those of the point placed on the scan line (no
// polylines: -1 and 0.0). 0; -1 input; -2 the placement failed (normal
// mode); -3 the nearest-polyline search failed (MD mode).
int NSkvnSetRngBD(NSkvnfCLPtInf* ptInf, double* point, int no, int type, NSscnfScnLin* slinSP,
                  int scnBlk, double par);
// Places the clipped start and end of every range of the region on their
// scan lines and copies their scan blocks and parameters to the ends before
// clipping. 0; -1 a null region; -2 a start, -3 an end failed.
int NSkvnSetPrmBD(NSkvnfUnCutRegion* cutRngSP);
// Marks in the guide table the cells of the scan grid around every
// transit point of pntTyp 3 and shoriflg 2 (row, column and gudpassPP
// made anew: rows = x scan lines + 1, columns = y scan lines + 1; the base
// CL points left as they are). 0; -1 no header; -2 no table; -3 the dump;
// -4 no whole-grid region; -5, -6 memory; -7 a point's scan area; -8 a
// point off the grid; -9 the region's release.
int NSkvnMakGudTB(NSscnfTrsPntHed* hed, NSkvnfGudCrs* gud);
// Base CL from guide lines. 3D GUIDE area: the first input shape as a
// guide (a point guide as a circle of half the path pitch), cut by the
// second projected shape as a loop and crossed with the scan lines; the
// first element path's points, the box of all (x min, x max, y min, y max,
// z min, z max) and, for AREA_TYPE GUIDE, the guide table. MD mode (the
// header only): every guide of dim 1, extended by the tool radius, gives
// partition lines appended to the header. 0 or a negative status (-17
// input, -11 the guide lies outside the area, -12 no base CL, -14 a guide
// that does not reach the area or reaches it more than once).
int NSkvnCreBas03(NSkvnfArea* area, NSkvnfMidGudHd* midHd, int* numP, NSplbfPlyLPnt** pntsP,
                  double* box, NSkvnfGudCrs* gud);
// Element path ends that stand above a segment of the outline's offset
// chain come down onto it with one more point straight below (start vector
// (0, 0, 1), end vector (0, 0, -1)); a closed path gets only its end. 0;
// -1 to -3 memory.
int NSkvnHsiSidCL(NSkvnfShpAr* shp, NSplbfPthPts* pth);

// ---------------------------------------------------------------------------
// The 2D offset
// ---------------------------------------------------------------------------

// The projected lines of a 2D area: per group (base, assist, area lines 1
// and 2) a count and an array of that many transit-point headers, one per
// line (input shapes taken in order over the groups).
struct NSkvnfPrjLin {
  std::int32_t arType;              // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::int32_t linNumA[4];
  NSscnfTrsPntHed* trsHedSPA[4];
};

namespace mch {

// The four line groups of a line set in the form the scan maps take.
inline NSkvnfDivTrsLn DivLinesOf(const NSkvnfPrjLin* set) {
  NSkvnfDivTrsLn l{};
  l.kind = set->arType;
  for (int g = 0; g < 4; ++g) l.grpA[g] = {set->linNumA[g], set->trsHedSPA[g]};
  return l;
}
}  // namespace mch

// Signed XY area of a closed point line (last point equal to the first):
// 1 counterclockwise, 2 clockwise, 0 degenerate; -1 not closed (*area 0).
int NSkvnGetRotDr(int numPnt, const double (*pnts)[3], double* area);
// Crosses every line of the 2D area with the scan lines into prj. 0; 990 a
// line crosses no scan line, 991 a line lies off the machining surfaces
// (warning block printed); negative on failure.
int NSkvnPrjAre2D(NSkvnfArea* area, NSkvnfPrjLin* prj);
// Joins the four lines of a RECT area into the first work shape (line 1,
// line 4, then lines 2 and 3 reversed). 0 or negative.
int NSkvnMakWkShp(NSkvnfArea* area);
// The uncut region of a 2D area from its projected lines. 0 or negative.
int NSkvnMakUcr2D(NSkvnfPrjLin* prj, NSkvnfUnCutRegion** ucrP);
// The offset area data of a 2D area: one area line per line group. 0 or
// negative.
int NSkvnMakOfL2D(NSkvnfArea* area, NSkvnfPrjLin* prj, NSkvnfOffAreaDat** datP);
// Converts the transit points of one line into thinned element paths under
// pth (cleared first). 0; 1 no element path; negative on failure.
int NSkvnCnvPrjCL(NSscnfTrsPntHed* hed, NSplbfPthPts* pth);
// Offset line paths, offset area data and uncut region of a 2D area. 0 or
// negative; the outputs keep what was made.
int NSkvnCreDat2D(NSkvnfArea* area, NSkvnfPrjLin* prj, void* unused, NSplbfEltPPts** pthP,
                  NSkvnfUnCutRegion** ucrP, NSkvnfOffAreaDat** datP);
// Frees the transit-point headers of the four groups and their arrays.
void NSkvnFrePrjLn(NSkvnfPrjLin* prj);

// ---------------------------------------------------------------------------
// Region step
// ---------------------------------------------------------------------------

// The uncut region (id 1) of a projected area from the cut points in its
// region arrays; ranges end at start/end pairs, and the range ends of base
// lines (sid below basLinNum) vote into sideP[sid]. 0; -1 no work page; -2 /
// -3 an x / y line inside the region has an odd number of cut points; -4
// the region could not be made; -5 splitting failed; -6 the cut point check
// failed; -7 / -8 no memory for the ranges of an x / y line; -9 / -10 an x
// range start / end vote failed; -11 / -12 the same for y. The region made
// so far stays in *cutRngSPP. The points added by the split are unlinked
// from the region lists before their page is freed.
int NSkvnCreRgnAr(NSkvnfArea* area, NSkvnfUnCutRegion** cutRngSPP, int basLinNum, int* sideP);
// Splits every inside interval that runs over several scan polylines at the
// polyline ends, with points taken from workPage. 0; -1 / -3 fetching the
// points of the first / second polyline of a split failed; -2 / -4
// releasing them failed; -5 the work page is exhausted.
int NSkvnAddRgnSc(NSkvnfArea* area, NSkvnfShpAr* workPage);
// Repairs odd counts of cut points per shape and scan line and gives every
// valid cut point its role aF: 1 range start, 2 range end, 3 and 4 crossings
// that bound no range. 0; -1 no area; -2 no memory; -3 the outer shape of a
// RING area could not be found; -4 / -5 a cut point of an x / y line whose
// sid exceeds numshp.
int NSkvnChkRgnPt(NSkvnfArea* area);
// The outer shape of a RING area: the sid most often first on the x scan
// lines (lowest on equal counts, 1 when none). 0; -1 no area; -2 no out
// pointer; -3 no memory; -4 a sid beyond numshp.
int kvnChkOut(NSkvnfArea* area, int* outsidOut);
// The side vote of one range end: side 1 raises *vote, side 2 lowers it. 0;
// 1 no next valid point; 2 side left unjudged; -1 the judgement failed.
int kvnMTLSub00(int traced, const NSkvnfArePnt* pnt, int dir, int* vote);

// ---------------------------------------------------------------------------
// Projection of area points
// ---------------------------------------------------------------------------

// Gives every point of the area's shapes (the guide line of a GUIDE area
// left alone) its offset point C on the scan lines and its distance |T - C|
// in of. 0, or -1 when a point could not be projected (the points already
// handled keep their offset points).
int NSkvnPrjPnt(NSkvnfArea* area);
// The offset point of one area point: on the nearer of the nearest x and y
// scan positions, or through a boundary point of a scan polyline near the
// expected offset. 0; -1 no scan position in either direction; -2 the
// boundary calculation failed; -3 a scan position could not be read; -4
// the window of scan lines could not be found. The shape is not read.
int NSkvnCalPrjPt(NSkvnfShpAr* shape, NSkvnfArePnt* point);

// ---------------------------------------------------------------------------
// Work shapes from projected area points
// ---------------------------------------------------------------------------

// Joins the four lines of a RECT area into wkshp[0] (shptyp 11, closed):
// line 1, line 4, line 2 backwards, line 3 backwards, each turned again
// when its dirflg is set. 0; -101 no page; -102 no curve array; -103 to
// -106 appending the first to fourth line failed.
int kvnPRASub00(NSkvnfArea* area);
// Appends the curves and points of from to to (backwards when exactly one
// of from's dirflg and reverse is set; then first and last point marks
// change places); the copies are numbered on from 1 in to's order. 0, or
// -201 / -202 (forwards / backwards) when to's page has no segment left.
int kvnPRASub01(NSkvnfShpAr* to, NSkvnfShpAr* from, int reverse);
// Drops doubled offset points of a shape and marks in tF the points at
// which the outline crosses the scan line it lies on (1 an x line, 2 a y
// line); the trailing points of a closed shape that repeat its head go.
// Always 0; the area is not read.
int NSkvnChkPrjPt(NSkvnfArea* area, NSkvnfShpAr* shape);
// Appends to wkshp the cut points of every segment between consecutive
// valid points of shape (and the closing one of a closed shape); a gap of
// more than one pitch between the end of a curve and the start of the next
// follows the boundary. 0, or -1 when a segment could not be projected.
int NSkvnPrjShp(NSkvnfShpAr* shape, NSkvnfShpAr* wkshp);

// ---------------------------------------------------------------------------
// Projection of areas onto the scan lines
// ---------------------------------------------------------------------------

// The fallback projection of the 3D offset, after NSkvnPrjPnt: work shapes
// of cut points from the area's shapes, their region data, each work
// shape's cut points ordered into one chain and edited, and the region data
// made again from the chains. 0; -1 the RECT lines could not be joined; -4
// / -8 a work shape could not be emptied; -5 / -9 a shape could not be
// projected; -13 the region step failed; -14 a work shape has no valid cut
// point; -15 the editing failed; -16 / -17 the region arrays could not be
// freed / made; -18 the region data could not be made.
int NSkvnPrjAre(NSkvnfArea* area);
// The region step of the projected work shapes, with the choice of the
// outer shape of a RING area. 0; -1 the region arrays; -2 / -7 the region
// data of the outer / other shapes; -4 splitting; -5 the cut point check;
// -6 the edge editing.
int NSkvnEdtRgn(NSkvnfArea* area);
// Of two RING shapes equally large, sid2 when more than five of its cut
// points lie before sid1's on the ten middle scan lines across sid1's
// longer side (kept within the scan set), else sid1.
int kvnERGSub00(NSkvnfArea* area, int sid1, int sid2);
// Orders the valid cut points of a work shape into one chain (next and
// previous valid links) along the outline: the points of the direction
// with more points, in list order, with each point of the other direction
// put in after the nearest link. Numbers the points in ptnum. 0, or -1
// when the shape has no valid cut point.
int NSkvnTrsArePt(NSkvnfShpAr* wkshp);
// Edits the chain of a work shape as OFFSET_OP chooses. 0; 1 the editing
// cannot be done; negative on failure.
int NSkvnEdtAreP0(NSkvnfArea* area, NSkvnfShpAr* wkshp);

// ---------------------------------------------------------------------------
// Checks of the offset outline of a projected area
// ---------------------------------------------------------------------------

// Cleans the offset outline of every projected work shape (type 10) of the
// area: fold-backs removed, and every step of the outline inside one scan
// cell that rises or falls by DISTANCE or more corrected against the cell's
// scan lines, the correction points inserted as new cut points. 0; -2 the
// shape's page gave no segment (the points inserted before stay).
int NSkvnChkOffAr(NSkvnfArea* area, NSkvnfUnCutRegion* ucr);
// Checks the contacts of the tool at the ends of the ranges of an offset
// area's uncut region against the area (the loop of a RECT area's sides, a
// GUIDE area's outline, the closed shapes of the others), when the tool is
// wider than the area is across: 0 when none lies outside the area by more
// than TOLERANCE and DISTANCE (and the radius of a flat tip); 1, with a
// warning line naming the worst contact and its distance, when one does
// (the tool cannot be kept in the area); -1 when the points of a parked
// polyline could not be fetched, -2 no memory.
int NSkvnChkTchAr(const NSkvnfArea* area, const NSkvnfUnCutRegion* ucr);
// The same for the MD offset's machining area and removal areas, whose
// uncut regions the header holds: their contacts against the outline less
// the removal areas kept.
int NSkvnChkTchMD(const NSkvnfMidGudHd* hdr);
// Removes or exchanges the cut points at which the valid chain of shp turns
// back by more than about 150 degrees. 1 when a fold-back was found and the
// walk reached its end, else 0.
int NSkvnChkOfA01(NSkvnfArea* area, NSkvnfShpAr* shp);

// ---------------------------------------------------------------------------
// LD division of the loops of a 3D offset
// ---------------------------------------------------------------------------

// The relations of one loop: the loops that contain it (numRel -1 once the
// loop is placed in an area) and, while they are made, its own region.
struct NSkvnfLopRelInf {
  std::int32_t numRel;
  std::int32_t* relIdP;
  NSkvnfUnCutRegion* cutRngSP;
};

// Regroups the loops (one area record each) into machining areas, an outer
// loop with the loops directly inside it as islands, and makes the list of
// divided areas. 0; -1 input; -2 no list header; -3 relations or the
// divided areas failed; -4 regrouping failed. The list is made first and
// stays in *divAreHdSPP on -3 and -4.
int NSkvnMakDivLD(int* numAreaP, NSkvnfArea** areaSPP, NSkvnfDivAreaHd** divAreHdSPP);
// Which loops contain which (a loop inside another when more of its range
// ends lie on the other's region than off it). 0; -1 input; -2 memory; -3 a
// loop's region failed; -4 a relation test failed; -5 freeing a region
// failed. Nothing is left allocated on a failure.
int NSkvnSetRltLD(int numArea, NSkvnfArea* areas, NSkvnfLopRelInf** lopRelInfSPP);
// Regroups the loops by their relations into new area records that take
// over the loops' shapes; the old records' region arrays, shape arrays and
// array are freed. 0; -1 input; -2/-3 work arrays; -3/-4 relation updates or
// shape arrays; -5 freeing old region arrays; -6 new region arrays.
int NSkvnMakRltLD(int* numAreaP, NSkvnfArea** areaSPP, NSkvnfLopRelInf* lopRelInfSP);

// ---------------------------------------------------------------------------
// Projection of area shapes with offset points
// ---------------------------------------------------------------------------

// Of the shapes sid1 and sid2 of a RING area, sid2 is the outer one when on
// more than five of the scan lines stno .. edno of direction sdir (those
// that exist, at most ten; mid is not used) its touch runs begin before
// sid1's (the running minimum of the scan parameters of the run ends over
// the lines so far). *outsidP: the outer sid, sid1 when undecided or on
// failure. 0; -9 the outline cannot be had; -22 the undercut check, -10
// the touch runs, -11 the place of a run end on its scan line failed; -4
// freeing failed.
int NSkvnChkOutId(NSkvnfArea* area, int key, int mid, int stno, int edno, int sdir, int sid1,
                  int sid2, int* outsidP);
// Replaces each open line of a RECT area (shape type 5 or 6, becoming 3 or
// 4) by its projection onto the model, refined for at most ten passes and
// thinned. 0; -1 a header, a line or the thinning failed; -5 a segment
// could not be projected; -4, -6 .. -9 freeing failed.
int NSkvnCreSubAr(NSkvnfArea* area);
// Projects the area shape arshp onto the scan model: the ends of the touch
// runs of every scan polyline in the area become cut points of the work
// shape wkshp, ordered along the outline and chained. key 1 for an inner
// shape of a RING area; ringArea the machining area of a RING case. An
// area whose valid points fall into pieces is divided (CLOSE outside the
// MD mode; *areaPP and *numAreaP then hold the divided areas) or refused
// with 100. 0; warnings 1 no cut point, 3 no valid point chained, 5 too
// many points skipped, 6 the points cannot be traced, 7 no offset point
// within the tolerances, 8 a divided area without points; negative on
// failure (-34 the offset-point check failed).
int NSkvnPrjShp00(int* numAreaP, NSkvnfArea** areaPP, NSkvnfShpAr* arshp, NSkvnfShpAr* wkshp,
                  int key, NSkvnfArea* ringArea);
// Removes the CLOSE area at index from the array of count areas (count at
// least 2): frees its shape, work shape, header arrays and region arrays
// and moves the later areas down. 0; -1 bad arguments, -2 / -3 / -4 freeing
// the shape / work shape / region arrays failed.
int kvnPS0Sub00(int index, int count, NSkvnfArea* areas);
// The first projection of the 3D offset: on entry *numAreaP is 1 and
// *areaPP the machining area. 0: *areaPP the array of *numAreaP areas, each
// with projected work shapes, chained cut points and region data; 1 the
// projection does not serve the area (the caller takes the fallback
// projection); 2 a shape would fall apart where that is not allowed;
// negative on failure.
int NSkvnPrjAre00(int* numAreaP, NSkvnfArea** areaPP);
// Of two RING shapes with equally large boxes, the outer one (sid1 when
// undecided), judged on the ten scan lines around the middle of sid1.
int kvnPA0Sub00(NSkvnfArea* area, int sid1, int sid2);
// Links the valid cut points of a work shape in list order into its valid
// chain and numbers those of direction 0 and 1. 0; -1 none of them.
int NSkvnTrsAreP0(NSkvnfShpAr* wkshp);
// The region step of the first projection: region data of the outer work
// shape, split and checked, then of the inner shapes of a RING area. 0 or
// a negative status.
int NSkvnEdtRgn00(NSkvnfArea* area);

// ---------------------------------------------------------------------------
// Base CL of a 3D area and the rebuild of the area record
// ---------------------------------------------------------------------------

// The offset lines (element paths of tool centres, chained, the first in
// *baseClP) and the offset area data of one projected area: per area type
// its base, assist and area assist lines, one range and one point line per
// projected loop or side. 0; -1 input; -2 to -4, -7, -9 to -14, -16 memory;
// -5 the corners; -6, -18 the guide's base CL; -8 a line's points; -15 the
// counting points. What was made stays in the outputs.
int NSkvnCreBasCL(NSkvnfArea* area, NSplbfEltPPts** baseClP, NSkvnfOffAreaDat** offDatP);
// Debug only: the tool centres of pts as one path of the debug path file
// name. Always 0.
int kvnCBCSub00(int n, const NSplbfPlyLPnt* pts, const char* name);
// Empties the area record and gives it one area shape made from an entry of
// the mid-guide header: type 1 the machining area, 4 removal area elmtId,
// 2 the divided part that starts at partition line elmtId (runMode 1: the
// chain of partition lines alone, without work shape). 0; -1 input; -2 the
// shape could not be built; -3 to -5 freeing the old shapes or regions.
int NSkvnSetOffAr(int runMode, NSkvnfMidGudHd* hdr, int type, int elmtId, NSkvnfArea* area);
// The two builds of NSkvnSetOffAr: one entry's whole shape, and a divided
// part walked along the partition lines and the outline. 0 or negative.
int kvnSOASub00(int dbg, NSkvnfMidAr* ent, NSkvnfArea* area);
int kvnSOASub01(int dbg, int runMode, NSkvnfMidGudHd* hdr, int elmtId, NSkvnfArea* area);
// The static steps of NSkvnOffAre. kvnOA0Sub03: the side array of an area
// (basLinNum ints zeroed; none for GUIDE). kvnOA0Sub01: which clipped end
// of a range on the scan line through the shape's first point lies on the
// shape's loop (*out 1 start, 2 end, 0 none; 1 the line is outside the
// region). kvnOA0Sub02: clears those transit line numbers. kvnOA0Sub04:
// reverses line datum revID of the offset area data. kvnOA0Sub00: island
// flags and directions of the offset lines of one area.
int kvnOA0Sub03(int traced, const NSkvnfArea* area, const std::int32_t* gudLoopNumA,
                int* basLinNum, int** sideP);
int kvnOA0Sub01(int traced, NSkvnfUnCutRegion* ucr, const NSkvnfShpAr* shp, int* out);
int kvnOA0Sub02(int traced, NSkvnfUnCutRegion* ucr);
int kvnOA0Sub04(int traced, const NSplbfEltPPts* elt, int revID, NSkvnfOffAreaDat* offLin);
int kvnOA0Sub00(int traced, NSkvnfArea* area, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* first,
                int basLinNum, int* sideP, NSkvnfOffAreaDat* offLin);

// ---------------------------------------------------------------------------
// Non-reaching partition lines: near points on the scan paths and the check
// of divided areas
// ---------------------------------------------------------------------------

// One divided point of a partition line and the nearest touch point of the
// scan paths found for it.
struct NSkvnfNerPnt {
  double minDst;        // squared distance found so far; 1.0e9 none
  double cntA[3];       // tool centre of the touch point found
  double divA[3];       // the divided point
  std::int32_t scnDir;  // 0 x, 1 y scan lines
  std::int32_t scnNo;   // path number of the scan path
  double pos;           // position on its scan polyline
  std::int32_t areaNo;  // divided area holding it, -1 none
};
static_assert(sizeof(NSkvnfNerPnt) == 80);
// The near points of one partition line.
struct NSkvnfNerLst {
  NSkvnfNerPnt* pntSP;
  std::int32_t num;
};

// Fills, for every partition line of dim 2 that does not reach, lies inside
// and has its near flag set, its list (lists: one per partition line, given
// zeroed) with points one scan pitch apart along the line and the nearest
// touch point of the machining area's scan paths found for each. The lists
// are the caller's to free. 0; -1 input; -3 the division; -5 the search.
int NSkvnSrhNerTh(NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list, NSkvnfNerLst* lists);
// Clears efctFlg of every divided area that a non-reaching partition line
// runs through (no area is switched on). 0; -1 input; -2 to -8 a step
// failed (the flags cleared before stay cleared).
int NSkvnChkInvDv(NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list);

// ---------------------------------------------------------------------------
// MD mode: guide lines clipped at the area, touch areas, assist points
// ---------------------------------------------------------------------------

// Cuts every guide line with heights where it crosses the outline of the
// machining area; each section inside the outline (or on it, leaving it
// somewhere) is appended to the partition lines (org the guide's index,
// reachFlg 1 when both ends are crossings, ioflg, bfrpar the ends'
// positions on the outline), then partition lines that cross in the plane
// get crsFlg 1. 0; -1 no header; -3 a shape conversion failed; -4 a
// crossing failed; -5 a guide line of type 2 crosses the outline fewer than
// twice; -6 a section could not be registered; -8 more than one effective
// line of type 2, or the crossing check failed. Lines registered before a
// failure stay.
int NSkvnClpAreDv(NSkvnfMidGudHd* hdr);
// For every point of the offset outline offShape (chain order): its touch
// point on its scan line, and the nearest point of the outline shape to it
// as the point's input point, its position on that outline in parOutl.
// 0; -1 input; -2 memory or a scan direction other than 0 and 1; -3 a
// parked polyline could not be fetched; -4 the touch calculation failed;
// -5 a polyline's points could not be released; -6 the nearest-point
// search failed. The points handled before a failure keep their values.
int NSkvnCreTchAr(NSkvnfShpAr* shape, NSkvnfShpAr* offShape);
// Every assist point of the header that lies within DISTANCE of the
// machining area's outline gets its position on it and the point of the
// offset outline (within the offset radius along the outline, else the
// nearest of all) with its index; a point farther away gets -1.0 for
// both. 0; -1 input; -2 memory; -3 the nearest-point search failed; -4
// the work array could not be freed.
int NSkvnOffAstPt(NSkvnfMidGudHd* hdr);

// ---------------------------------------------------------------------------
// MD offset: partition lines ordered and offset, parts clipped, divided areas
// ---------------------------------------------------------------------------

// One section of an offset part's outline between two changes of its in/out
// mark: ends on the area's offset outline, with their positions on the part
// outline (point index) and on the area outline (segment + parameter).
struct NSkvnfDivTerm {
  double stPntA[3];
  double stPrtPar;
  double stArePar;
  double edPntA[3];
  double edPrtPar;
  double edArePar;
  double inOut;  // +1.0 on the uncut region, -1.0 off it
  double use;    // 1.0 free, -1.0 taken by a partition line
};
static_assert(sizeof(NSkvnfDivTerm) == 96);

// Orders the partition lines around the first guide line and walks them:
// run 0 offsets every divided part, run 1 makes one divided area per
// bounding line into list. 0; -1 no header; -2 / -3 the walk of run 0 / 1
// failed; -4 run 1 without a first guide line.
int NSkvnSrtPrtLn(int runmode, NSkvnfMidGudHd* hdr, NSkvnfDivAreaHd* list);
// Gives the lines of the part of partition line entNo their sections of the
// part's offset outline (shapes, the first one used). 0; -1 no header; -2
// conversion; -3 the cut; -4 a section; -5 a second guide line got a
// section; -6 memory; -7 division; -8 nearest point.
int NSkvnClpOfPrt(NSkvnfMidGudHd* hdr, NSkvnfShpAr* shapes, int entNo);
// Cuts the closed part outline where its points change between on and off
// the uncut region; *termsP (the caller's to free) holds *countP sections.
// 0; 1 no change (no array); -1 input; -2 the region test; -3 memory; -4 /
// -5 no crossing with the area outline.
int NSkvnCrsPlyMS(NSkvnfUnCutRegion* ucr, NSscnfTrsPntHed* areOut, NSscnfTrsPntHed* prtOut,
                  NSkvnfDivTerm** termsP, int* countP);
// Appends one divided area for base line baslineId and side sideFlg to list
// and gives it its four lines, uncut region and offset area data. 0 or a
// negative status; after a failure past the append the area stays with
// efctFlg 0.
int NSkvnMakDivAr(NSkvnfMidGudHd* hdr, int baslineId, int sideFlg, int sortFlg, int crsFlg,
                  NSkvnfDivAreaHd* list);

// ---------------------------------------------------------------------------
// Corner revision of the uncut regions of MD divided areas
// ---------------------------------------------------------------------------

// The four corners of an MD divided area: 0 and 1 the start and end of
// the base line, 2 the start of the first and 3 the end of the last line
// of the chain; each a point and its position on the machining area's
// offset outline (-1.0 when the corner does not exist).
struct NSkvnfMdCrn {
  double pntAA[4][3];
  double parA[4];
};

// Mode 0: the target's four line groups are replaced by a deep copy of the
// source's (the target is left as it was when the copy fails); mode 1: the
// target's groups are freed. 0; -1 input; -2 / -3 memory.
int kvnMDASub07(int dbg, int mode, const NSkvnfPrjLin* src, NSkvnfPrjLin* dst);
// Rebuilds the area assist line next to corner crn (the assist line when
// the area has no chain corners) as the section of the offset outline
// between the working corners, and joins the neighbouring line's end to
// it. 0; -1 input; -2 the slot holds no line; -3 the section failed (the
// slot is then empty).
int kvnMDASub06(int dbg, int crn, double (*crnPnt)[3], double* crnPar, NSscnfTrsPntHed* outline,
                int areadir, NSkvnfPrjLin* set);
// A new uncut region of the area from its lines after a corner of type
// crnType (1 base line, 2 chain) and side crnSide (0 start, 1 end) moved:
// points cut off at the corner are marked, and each pair of neighbouring
// crossings of a scan line judged inside makes a range. crnPar is not
// read. 0; -1 input; -2 marks or scan maps; -3 the in/out loop; -5 the new
// region; -6 it failed and could not be released.
int NSkvnRevUcrMD(NSkvnfPrjLin* set, NSkvnfUnCutRegion* ucr, const double* crnPnt, double crnPar,
                  NSkvnfMidGudHd* hdr, NSkvnfCutPln* pln, int sideFlg, int crnType, int crnSide,
                  NSkvnfUnCutRegion** newP);
// The corner revision of one divided area: for each corner that exists
// (only 0 and 1 when astBetween is set) and whose guide line gudA[i] has
// heights, the work line's end is corrected, the neighbouring line rebuilt
// and a new region made, which replaces *ucrP. A corner that fails at any
// step gets its lines and working values back from a saved copy. 0; -1
// input; -11 saving or restoring the lines; -12 releasing the old region.
int NSkvnRevCrnMD(NSkvnfMidGudHd* hdr, NSkvnfPrjLin* set, NSkvnfUnCutRegion** ucrP,
                  const NSkvnfMdCrn* ini, NSkvnfMidAr* const* gudA, int astBetween, int areadir,
                  NSscnfTrsPntHed* outline, int sideFlg, int baslineId);

// ---------------------------------------------------------------------------
// Module settings
// ---------------------------------------------------------------------------

extern std::int32_t NSkvnxPrjPrt;  // print level of the projection of areas
extern std::int32_t NSkvnxPrjChk;
extern std::int32_t NSkvnxPrjCnt;
extern std::int32_t NSkvnxPrjHit;
extern std::int32_t NSkvnxDbgRNo;  // R and L numbers of debug file names
extern std::int32_t NSkvnxDbgLNo;
