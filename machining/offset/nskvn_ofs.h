// Machining-area offsets: the 3D, 2D and MD offsets of a machining area into
// divided areas, the makers of the records the machining modules share
// (nskvn_mch.h), the shape arrays of a machining area, the
// machining area read from the area file and the scan dump, and the snap
// dumps of these records.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/nscmn.h"
#include "machining/offset/nskvn_mch.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Offsets of the machining area. NSkvnOffAre2D: 0; 999 the area is not on
// the machining surfaces (the run stops); negative on failure.
// NSkvnOffAre, the 3D offset: the area laid onto the scan model and divided;
// in the normal mode the list of divided areas (each with its uncut region,
// offset lines and offset area data) in *divAreaHdOut and the area freed;
// in the MD mode (NSkvnxMDFlg 1) the uncut region of the one area in
// *cutRngOut, the side of its first line in midGudHd->rgnside for a
// machining area. 0; 1 the area cannot be offset; 2 an island that cannot
// be offset; -999 the debug stop; other negatives a step failed. AREA_TYPE,
// OFS_SIDE and the guide loop counts are restored on every return.
int NSkvnOffAre(NSkvnfArea* area, NSkvnfUnCutRegion** cutRngOut, NSkvnfMidGudHd* midGudHd,
                NSkvnfDivAreaHd** divAreaHdOut);
int NSkvnOffAre2D(NSkvnfArea* area, NSkvnfUnCutRegion** ucrP, NSplbfEltPPts** ofsPthP,
                  NSkvnfOffAreaDat** ofsDatP);
// NSkvnOffAreMD, the MD offset: the list of divided areas in *listP. 0; 1
// the tool cannot keep its contacts in the area (its line printed);
// negative on failure.
int NSkvnOffAreMD(NSkvnfArea* area, NSkvnfMidGudHd* midHd, NSkvnfDivAreaHd** listP);

// An uncut region over x scan lines xNoA[0]..xNoA[1] and y scan lines
// yNoA[0]..yNoA[1] (a negative first: none of that direction), without
// ranges. 0; -1 input; -2 memory (nothing is left allocated).
int NSkvnMakUcr00(std::int32_t id, const std::int32_t* xNoA, const std::int32_t* yNoA,
                  NSkvnfUnCutRegion** ucrP);
// Empty offset area data of (arType, numLine), with an empty point line, or
// for a GUIDE area an empty guide table. 0; -1 input; -2 memory (*datP
// null, nothing left allocated).
int NSkvnMakIniOA(std::int32_t arType, std::int32_t numLine, NSkvnfOffAreaDat** datP);
// Frees an uncut region made by NSkvnMakUcr00 with its scan path data,
// ranges, point lines and the trace walks' index (not linked into a list). 0, or -2 a free failed.
int NSkvnFreUcr00(NSkvnfUnCutRegion* ucr);

// Shapes and region arrays of a machining area.
int NSkvnIniShpAr(NSkvnfShpAr* shp, int sid);
int NSkvnFreShpAr(NSkvnfShpAr* shp);
// The next free point segment of the shape's page (numpnt grows), or null.
NSkvnfArePnt* NSkvnGetShpPt(NSkvnfShpAr* shp);

// Grows a mid-guide entry array by add initialised entries. 0; -1 the
// count and the array disagree; -2 memory or no entries at all.
int NSkvnIniMidAr(NSkvnfMidAr** arP, std::int32_t* numP, int add);

// Writes the points of a shape to a debug path file (debug only).
int NSkvnPutPntFL(NSkvnfShpAr* shp, int kind, const char* filNam);

// Machining areas read from the area file: the curve sets of the area model
// become shapes (0 or a negative status, the area record made so far in
// *areaP); one curve set into shapes of the record (shpNumP in and out,
// loops made out); the check of the shapes by area type (0 or negative).
int NSkvnCreAre(NSkvnfArea** areaP);
int NSkvnChkAre(NSkvnfArea* area);
// The SCANDUMP file: the scan sets of the run (and the boundary lines)
// written, or read back in place of the sectioning. 0 or negative.
int NSkvnWrScnDat(NSkvnfBndLine* bndLine);
int NSkvnGetScn(NSkvnfBndLine** bndLineP);
// The boundary-line part of the file: appended at its end, or read from
// offset (*posP after the last byte read). 0 or negative.
int NSkvnWrBndDat(int h, const NSkvnfBndLine* bnd);

// ---------------------------------------------------------------------------
// Snap dumps (lines written only while the caller is traced)
// ---------------------------------------------------------------------------

int NSkvnDspShpAr(int layout, int count, const NSkvnfShpAr* shp);
int NSkvnDspStr00(const NSkvnfUnCutRegion* ucr);
int NSkvnDspScnRg(int tag, const NSkvnfUnCutRng* scn);
int NSkvnDspStr09(const NSkvnfOffAreaDat* dat);
void NSkvnFmtVct3D(const char* label, int width, const double* xyz, char* out, int size);
int NSkvnDspEltPP(const NSplbfEltPPts* path);
int NSkvnDspCLInf(const NSkvnfCLInfHed* hed);
int NSkvnDspCLDat(const NSkvnfCLData* dat);

// ---------------------------------------------------------------------------
// Point and line operations shared by the machining stages
// ---------------------------------------------------------------------------

// Foot of pnt on the segment lin0-lin1, clamped: 0 inside, 1 at or before the
// start, 2 at or beyond the end; -1 the segment is shorter than tol or tol is
// below 1e-6 (nothing written).
int NSkvnNptLinpt(const double* linsptA, const double* lineptA, const double* pntptA, double tol,
                  double* distance, double* nearptA, double* nearprm);
// Nearest points of segment 1 (s1-e1) and segment 2 (s2-e2); segment 2 may be
// exceeded by endAlw. 0 inside both; 1/2 segment 2's start/end taken; -1 the
// kernel failed; -2 no result.
int NSkvnLLNerPnt(const double* tolA, double endAlw, const double* s1, const double* e1,
                  const double* s2, const double* e2, NSkvnfLLNerInf* inf);
// Nearest point of StPntA on a point line of kind 1 or 2 (points) or 3
// (NSplbfPlyLPnt tool centres). 0 (NearCntP -1: no segment); -1 input; -2 a
// segment call failed.
int NSkvnGetNerPt(const double* StPntA, int kind, const double (*pnts1)[3],
                  const NSplbfPlyLPnt* pnts3, const double (*pnts2)[3], int numpnt,
                  double* NrPntA, int* NearCntP, double* nearPrmP, double stopDist,
                  int* sameFlgP, double* minDistP);
// Crossing of two segments within tol: 2 an overlap (two ends), 1 one
// crossing, 0 none; -1/-2 segment 1/2 shorter than tol; -4 the kernel failed.
int NSrztLinCrsPT(const double* spPnt1A, const double* edPnt1A, const double* spPnt2A,
                  const double* edPnt2A, double tol, int* stat1A, double* par1A, int* stat2A,
                  double* par2A, double (*crsPntA)[3]);
// Crossings of two polylines: dim 2 in the plane (tol2), 3 in space (tol3), 4
// in the plane and then spatial near approaches. The array is the caller's.
int NSkvnPlyCrsPT(int numply1, const double (*ply1)[3], int numply2, const double (*ply2)[3],
                  int dim, double tol2, double tol3, int* numCrsP, NSkvnfCrsPnt** crsPP);

// Points along a stretch of a point line: type 1 by width, 2 into a number.
int NSkvnDivPntLN(int divType, int divNum, double divWidth, NSkvnfPntsLin* line, std::int32_t i0,
                  std::int32_t i1, const double* stPnt, const double* edPnt, double* divRngLng,
                  int* divPntNumP, NSkvnfDivPnt** divPntSPP);
// The part of a shape (kind 3) or of transit points (kind 6) between two
// positions, appended to the output.
int NSkvnDivPlyLn(int kind, int getDir, int range, NSkvnfShpAr* shp, NSscnfTrsPntHed* trs,
                  double stPar, double edPar, double* stPntA, double* edPntA, double tol,
                  NSkvnfShpAr** outShpP, NSscnfTrsPntHed** outTrsP);
// Reverses an element path (kind 1) or a CL (kind 2) in place.
int NSkvnRevDirDt(int kind, NSplbfEltPPts* elt, NSkvnfCLData* cl);

// Projects a point line onto the model with the offset: 1 the given points
// are kept; 0 or above a new array in *newPntsP; negative on failure.
int NSkvnPrjLin00(int mode, double offset, int numPnt, NSplbfPlyLPnt* pnts, int* newNumP,
                  NSplbfPlyLPnt** newPntsP);
// Corrects the step from lstPnt to newPnt of a trace line inside the scan
// cell mshA (lower and upper x scan line, lower and upper y scan line):
// check points on the step are moved onto the surface of the cell's scan
// lines and the accepted ones linked after (dir 1) or before (-1) *prePntP,
// which follows them; where two of them lie on either face of a concave
// crease of that surface (a floor meeting a wall), the point of the crease
// between them goes in too. 0 corrected (possibly no point added); 1 a rise below
// DISTANCE; 2 too long; 3 neither steep nor of a length to correct; 4 a
// degenerate cell or no check point; 5 a step to leave alone (on concave
// points, tiny, or going on straight); 100 a cell side is not available;
// 999 two opposite sides too unequal; -1 input; -3, -4, -6, -7, -9 a step
// failed (points already linked stay).
int NSkvnHsiTrsLN(NSkvnfCLData* cl, int dir, NSkvnfCLPoint** prePntP, NSkvnfCLPoint* lstPnt,
                  NSkvnfCLPoint* newPnt, NSkvnfUnCutRegion* ucr, const NSkvnfScnInf* mshA);

// Whether a point lies on a range of scan line chkPos (direction 0 x, 1 y).
int NSkvnChkOnUcr(const NSkvnfUnCutRegion* ucr, const double* jdgPntS, double jdgPntPar,
                  int scnDir, int chkPos, int* jdgFlagP, int* onRngP, int* onEndP);
// The x and y scan line pairs of the region around a point.
int NSkvnGetRefSA(const NSkvnfUnCutRegion* ucr, const double* jdgPntS, double tol,
                  std::int32_t* scnAreaA);

// Points of a scan path between range ends chosen by opMode (1..8).
int NSkvnGetClpPT(int opMode, NSkvnfUnCutRng* scn, int areaNo1, int areaNo2, int* numPntP,
                  double (**pntsPP)[3], double* parA);
// A boundary line record with numLin empty lines.
int NSkvnMakBnd00(int numLin, NSkvnfBndLine** bndPP);

// Debug path files. The name is put under "./path/" with every character
// outside [A-Za-z0-9_-] replaced by "_", so that no name leaves it.
int NSkvnOpnCmnFL(NSkvnfCmnFL* file, const char* name, double radius);
int NSkvnPutCmnFL(NSkvnfCmnFL* file, int n, const double (*points)[3]);
int NSkvnClsCmnFL(NSkvnfCmnFL* file);
// The path under "./path/" that the debug files use for name. 0, or -1 for
// a null name or a buffer too small.
int NSkvnDbgSafePath(const char* name, char* out, int size);
// A debug file name from the case name: its first three characters replaced
// by tag (when tag is not null), cut after cut characters, then suffix.
int NSkvnDbgFlNam(const char* tag, int cut, const char* suffix, char* out, int size);
int NSkvnDmpUcrFL(int tag, NSkvnfUnCutRegion* ucr, const char* name);
int NSkvnPutDbgFL(const char* name, int mode, int numLine, NSkvnfCutPos* lines,
                  NSkvnfOffAreaDat* offdat, NSplbfPthPts* pth, NSkvnfCLInfHed* clinf);
// Writes the tool centres of every scan polyline of the scan model (x then
// y scan set, polylines of two points or more) to the debug path file named
// by NSkvnxDbg.flNam. 0; -1 the file or its work storage cannot be had; -2 a
// parked polyline cannot be fetched; -3 a point array cannot be released.
int NSkvnPutScnCL();

extern std::int32_t NSkvnxWrkFileIDA[4];  // work files of the CL stage; [0] point lines

// ---------------------------------------------------------------------------
// Memory statistics (MEMCHK): the counters NSkvnxDbg.memStat of the run
// ---------------------------------------------------------------------------

// Resets the counters (INIT).
void NSkvnIniMemStat();
int NSkvnMemScnNum(int dir, int n);
int NSkvnMemScnPnt(int dir, int n);
// The three reports on standard output.
int NSkvnPrtMemScn();

// ---------------------------------------------------------------------------
// Undercut checks
// ---------------------------------------------------------------------------

// Distance of pnt from the closed outline pnts (n points; the last segment
// joins the last point to the first) over segments first .. last - 1
// (first below 0: 0; last below 0 or above n: n), in the plane (mode 2) or
// in space (3): *dist (1.0e9 when no segment is measured), the segment's two
// ends and the nearest point; a tie keeps the earlier segment. chktol is
// only snapped. 0, or -1 for another mode.
int NSkvnGetDstAr(const double* pnt, int mode, int n, const double (*pnts)[3], double chktol,
                  double* dist, int first, int last, double (*seg)[3], double* nearA);

// ---------------------------------------------------------------------------
// Base lines: guide and loop headers, side corners and base-line points,
// range ends on the scan polylines, guide tables, base CL from guide lines
// ---------------------------------------------------------------------------

// Frees a guide table with its rows and base CL points. 0, or -1 a free
// failed. Null: 0.
int NSkvnFreGudTB(NSkvnfGudCrs* gud);

// ---------------------------------------------------------------------------
// The 2D offset
// ---------------------------------------------------------------------------

namespace mch {
// Sets up a CL element path over n points (taken over): motion type 3; the
// feed, output, open/closed, island/pond and point-order bytes 1; the two
// output doubles 1.0 and 0.0; start and end at the first and last tool
// centre. Numbers, box and links are the caller's.
inline void InitCLPath(NSplbfEltPPts* e, int n, NSplbfPlyLPnt* pts) {
  e->numPnt = n;
  e->pntsSP = pts;
  e->movtyp = 3;
  e->fedflg = 1;
  e->outflg = 1;
  e->opnflg = 1;
  e->islflg = 1;
  e->pntdir = 1;
  e->outval = 1.0;
  e->hosval = 0.0;
  for (int k = 0; k < 3; ++k) {
    e->stPntA[k] = pts[0].cpntA[k];
    e->edPntA[k] = pts[n - 1].cpntA[k];
  }
}
// Start point, end point and box of an element path from its n >= 1 tool
// centres.
inline void EltEnds(NSplbfEltPPts* e) {
  const int n = e->numPnt;
  for (int a = 0; a < 3; ++a) {
    e->stPntA[a] = e->pntsSP[0].cpntA[a];
    e->edPntA[a] = e->pntsSP[n - 1].cpntA[a];
    e->boxAA[a][0] = 1.0e9;
    e->boxAA[a][1] = -1.0e9;
  }
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) {
      e->boxAA[a][0] = std::fmin(e->boxAA[a][0], e->pntsSP[i].cpntA[a]);
      e->boxAA[a][1] = std::fmax(e->boxAA[a][1], e->pntsSP[i].cpntA[a]);
    }
}
}  // namespace mch

// ---------------------------------------------------------------------------
// Region step
// ---------------------------------------------------------------------------

// The side of the scan polyline at parameter par on which the region lies,
// looking from pnt towards nxtPnt, judged at the first polyline point at
// least DISTANCE from pnt after par (dir 1) or at or before it (dir 2):
// 0 with *sideOut 1 or 2; 1 par lies outside the polyline; 2 no point lies
// far enough; -1 a missing argument; -2 fetching the points failed; -3
// releasing them failed.
// Side of the uncut region seen from a range end at pnt walking towards
// nxtPnt, by the first point of its region polyline (from parameter par
// forward for a range start, dir 1, backward for an end, dir 2) at least
// DISTANCE away: *sideOut 1 right, 2 left. 0; 1 par outside the polyline; 2
// no such point; -1 input; -2/-3 fetching/releasing the points failed.
int NSkvnChkRgnSd(const double* pnt, const double* nxtPnt, NSscnfScnPlyL* ply, double par, int dir,
                  int* sideOut);

// ---------------------------------------------------------------------------
// Projection of area shapes with offset points
// ---------------------------------------------------------------------------

// Order of offset points for the module's stable sort: ascending par, then
// ascending second key (pntNo), each equal when closer than 1e-6.
int NSkvnCmpOfPnt(const NSkvnfOfPnt* a, const NSkvnfOfPnt* b);

// ---------------------------------------------------------------------------
// MD mode: guide lines clipped at the area, touch areas, assist points
// ---------------------------------------------------------------------------

// Snaps count assist points (index, point, position, offset point, offset
// index, search position). 0.
int NSkvnDspAstPt(int count, const NSkvnfAstPnt* ast);

// ---------------------------------------------------------------------------
// Corner revision of the uncut regions of MD divided areas
// ---------------------------------------------------------------------------

struct NSkvnfCutPln;  // cutting plane (machining/clmake/nskvn_clm.h)

// ---------------------------------------------------------------------------
// Ranges of scan paths made from scan maps (shared by the uncut regions
// of the 2D and MD offsets).
// ---------------------------------------------------------------------------

// Splits every range of the scan path whose clipped ends lie on different
// polylines s < e of its scan line into one range per polyline s .. e, cut
// at the polylines' first and last points (those ends untraced, the ends
// before clipping copies of the clipped ones). Points of a parked polyline
// are fetched, and released again when release is 1. 0; -2 memory; -3 a
// fetch failed; -4 a release failed.
int NSkvnSplRngPL(NSkvnfUnCutRng* scn, int release);
// Judges the candidate between neighbouring map entries a and b: *io 1
// makes a range. 0 or a failure status.
using NSkvnfRngJdg = int (*)(void* ctx, const NSscnfTrsPnt* a, const NSscnfTrsPnt* b, int* io);
// Called after scan path k got its ranges. 0 or a failure status.
using NSkvnfPthDone = int (*)(void* ctx, int k, NSkvnfUnCutRng* scn);
// The ranges of every scan path of direction dir (0 x, 1 y) of the region
// from a map sorted by scan line: each path takes the run of entries on
// its own scan line (a line without entries gets no range); every two
// neighbours of the run that judge accepts make a range of type 3 whose
// clipped ends are placed on the scan line with their set flag 1 (the
// ends before clipping copies of them); done follows each path. Ranges
// are tagged id. 0; -3 memory; -4 a range end; else the non-zero status
// of judge or done.
int NSkvnMakPthRg(int dir, NSkvnfUnCutRegion* ucr, const NSscnfTrsPnt* map, int num,
                  std::int32_t id, NSkvnfRngJdg judge, NSkvnfPthDone done, void* ctx);
