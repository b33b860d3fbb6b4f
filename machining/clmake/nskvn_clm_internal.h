// What the CL making sources share beyond nskvn_clm.h (not part of the
// public header): CL records, boundary points, the scan-mesh correction,
// clipping and removal of CL, check regions and half-pitch CL, cutting
// planes and guide sections, the point-line work file, cut lines and their
// division, level and trace CL, and the module values of the CL stage.
#pragma once

#include "machining/clmake/nskvn_clm.h"

// ---------------------------------------------------------------------------
// CL records
// ---------------------------------------------------------------------------

// Mode 7: deletes the work CL (type 7) of the level, relinking their
// children's parents; mode 1: keeps only the CL of the level, as level 1
// without parents; other modes do nothing. Deleted element paths leave the
// CL paths and are released. 0; -1 input; -4/-5 an element path not found.
int NSkvnDelCLLst(int mode, NSplbfPthPts* pth, NSkvnfCLInfHed* inf, int level);

// ---------------------------------------------------------------------------
// Boundary points
// ---------------------------------------------------------------------------

// Doubles every boundary point (concave byte 1) of the polyline.
// 0; -1 input; -2 memory.
int NSkvnAddBndPT(int* numAddPntP, NSplbfPlyLPnt** pntsPP);
// The nearest pair of points of two point lines (segments at least DISTANCE
// long, boxes within tol in the plane). nearA: point on A, its parameter in
// its segment, point on B, its parameter, distance. 0 found; 1 none;
// -1 null; -2 fewer than 2 points; -3 negative tol.
int NSkvnGetNerPL(double tol, int numA, const double (*pntA)[3], int numB,
                  const double (*pntB)[3], int* nearPos1P, int* nearPos2P, int* seflg1P,
                  int* seflg2P, double* nearA);
// The nearest point of the neighbouring scan lines of a point, with its tool
// centre and touch point. 0; 2 outside the scan lines; -1 input; -3/-4 a
// scan line failed.
int NSkvnMakNrmPT(const double* pnt, int* scnDirP, int* scnNoP, int* linNoP, double* scnPrmP,
                  double* minDistP, double* cpntA, double* tpntA);
// Inserts boundary points (type 9) into the CL data where the boundary lines
// meet it. 0; -1 input; -2 memory; -4 nearest pair; -5 insertion.
int NSkvnInsBnd02(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl);
// Inserts boundary points into the offset lines of a divided area and writes
// the changed lines back. 0; -1 input; -3..-9 a step failed.
int NSkvnInsBnd00(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* pth,
                  NSkvnfOffAreaDat* oad);

// ---------------------------------------------------------------------------
// CL conversion and scan-mesh correction
// ---------------------------------------------------------------------------

// Checks the CL data against the scan mesh, projects and thins it into a
// new element path. 0; -1 input; -4, -5, -11 a step failed.
int NSkvnCvtPntCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSplbfEltPPts** eltP);
// The scan cell (x first, x last, y first, y last) a segment touches.
// 0; -1 input; -4 the scan range of an end point.
int NSkvnSrhMshNO(const NSkvnfUnCutRegion* ucr, const double* stPnt, const double* edPnt,
                  double tol, int* cell);
// Divides the segment at the scan lines of the cell it crosses: mesh points
// (type 8) inserted after stPnt, one cell per sub-segment in *divAP (the
// caller's to release). 0 (no crossing: *numDivP 0); -1 input; -5, -7, -8.
int NSkvnDivLinMS(const NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSkvnfCLPoint* stPnt,
                  NSkvnfCLPoint* edPnt, const int* cell, int* numDivP, int** divAP);
// Checks and corrects the segments of a level CL against the scan mesh.
int NSkvnChkItfCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, int* flgP);

// ---------------------------------------------------------------------------
// Divided CL helpers, clipping of CL at area polylines, CL removal
// ---------------------------------------------------------------------------

// Final judgement of an area's CL info list: division flags, level of
// added uncut-region CL, parents that name no CL, renumbering 1...
// 0; -1 no list; -4/-5/-6 a step failed.
int NSkvnJdgDivCL(NSkvnfCLInfHed* hed);

// Narrows the kept parameter ranges (numpath pairs in *pathPrmAP) of a point
// line against one closed area polyline: parts inside are dropped (loopFlg
// and rngFlg 0 invert the XY and the uncut-region judgement), kept
// neighbours joined, short parts dropped. tolA: distance, angle. A part
// lying along the polyline counts as inside, unless alongIn is 0: then it
// is kept (a CL running along a removal area's edge touches the area's
// faces beside it, not the removal area).
// 0; negative on failure (ranges left consistent).
int NSkvnClpArePL(int numPnt, const double (*pnts)[3], int numAre, const double (*arePnts)[3],
                  std::uint8_t clsFlg, const double* tolA, double minLen, int crsMode,
                  int areKind, int loopFlg, int rngFlg, NSkvnfUnCutRegion* ucr,
                  int* numpathP, double** pathPrmAP, int alongIn = 1);
// The part of an element path between parameters s and e: type 1 a new
// element path (*newEltP), type 4 a new array of positions (*pntsP,
// *numP). The caller frees what it gets. 0; -1 input; -2 no range; -3
// memory; -4 output type.
int NSkvnClpPlyLn(int outType, const NSplbfEltPPts* elt, double s, double e,
                  const double* stPnt, const double* edPnt, double tol,
                  NSplbfEltPPts** newEltP, double (**pntsP)[3], int* numP);
// Removes the parts of an area's CL that lie in the removal areas of the MD
// data and rebuilds the CL paths and CL info list from what is left.
int NSkvnRmvAreCL(NSkvnfMidGudHd* midHd, NSkvnfDivArea* area, NSplbfPthPts** pthP,
                  NSkvnfCLInfHed** infP);
// Rebuilds the CL paths and CL info list from the kept ranges of every CL.
int NSkvnRmkRltCL(NSplbfPthPts* pth, NSkvnfCLInfHed* inf);

// ---------------------------------------------------------------------------
// Module values of the CL stage (set per area by NSkvnMakMclmn)
// ---------------------------------------------------------------------------

extern std::int32_t NSkvnxOpId;        // operation in progress (the OP_STOP check)
extern std::int32_t NSkvnxAreaNo;      // index of the area in process
extern std::int32_t NSkvnxDbgPrt;      // debug dumps of the CL code (DBGMODE ON)
// The CL code's names of the CORNER value and the offset level.
inline double& NSkvnxCrnVal = NSkvnxCSmoothVal;
inline std::int32_t& NSkvnxOfsLvl = NSkvnxOffLvl;

// Clips the boundary lines to the clip loops of a divided area (BOND_HOLD
// ON); the kept parts become each line's ranges. 0; negative on failure.
int NSkvnClpBndBD(NSkvnfBndLine* bnd, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth,
                  NSkvnfOffAreaDat* oad);
// Trace CL of one divided area (PITCH). 0; 999 stopped at CLSTOP; negative.
int NSkvnMakTrsCL(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSplbfPthPts** pthP, NSkvnfCLInfHed** infP);
// Divided CL of one divided area (NUM). The uncut region and the offset
// area data given are released whatever the status. 0; 999 stop; negative.
int NSkvnMakDivCL(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSplbfPthPts** pthP, NSkvnfCLInfHed** infP);
// Debug data file of one area: written by the CL makers, read back by the
// stage in place of the area's inputs.
int NSkvnWrDbgDat(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed* inf, int stopLvl, const char* filNam);
int NSkvnRdDbgDat(const char* filNam, NSkvnfUnCutRegion** ucrP, NSplbfEltPPts** ofsPthP,
                  NSkvnfOffAreaDat** oadP, NSkvnfBndLine** bndP);

struct NSkvnfGudRng;  // guide sections of a divided area (below)
// The CL make lines of a NUM area, their point lines in the work file.
int NSkvnMakCutLN(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int* numCutP, NSkvnfCutPos** cutP,
                  int* sideFlgP);
// The CL of a NUM area from its CL make lines (which it releases).
int NSkvnArgDivPT(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int numCut, NSkvnfCutPos* cut,
                  int sideFlg, NSplbfPthPts** pthP, NSkvnfCLInfHed** infP);

// ---------------------------------------------------------------------------
// Check regions, additional and half-pitch CL
// ---------------------------------------------------------------------------

// What the check regions use of the trace CL by level: one pass of one
// level (0 new CL; 1 none; negative failure) and the re-making of the uncut
// regions for the next level (flag 1 also rebases the ranges).
int NSkvnClpTrsOP(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level1, int level2,
                  int clType);
int NSkvnReMakUcr(int flag, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd);

// Check region of what the clipping cut away (ranges of type 3). 0; -1
// input; -4 uncut region; -5 offset area data; -6 boundary lines.
int NSkvnMkChkUcr(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSkvnfUnCutRegion** chkUcrP, NSkvnfOffAreaDat** chkOadP,
                  NSkvnfBndLine** chkBndP);
// Marks (clip mark -40) the CL that no later CL names as parent, each CL
// examined once. 0 some chosen; 1 none; -1 input.
int NSkvnSrhHfpCL(int level, NSplbfPthPts* pth, NSkvnfCLInfHed* clInf);
// Half-pitch CL of the level in the check region, which it releases.
int NSkvnMakHfpCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* chkUcr, NSkvnfOffAreaDat* chkOad,
                  NSkvnfBndLine* chkBnd, NSkvnfCLInfHed** clInfP, int level);
// Half-pitch CL in what the level's clipping cut away and no CL comes
// within half the pitch of, beside the CL examined at this level (cand[k]
// not 0 for entry k below firstNew, the first entry the level made) that
// later CL name as parent or that are open in a RECT or RING area. Runs
// only when there are such CL. 0; -1 input; -4 check region; -5 clipping or
// trace; -8 reset.
int NSkvnMakGapHfp(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                   NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int firstNew,
                   const std::uint8_t* cand);
// Additional and offset CL of the level (CORNER ON); the check region goes
// to the caller.
int NSkvnMakHknCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level,
                  NSkvnfUnCutRegion** chkUcrP, NSkvnfOffAreaDat** chkOadP,
                  NSkvnfBndLine** chkBndP);
// Releases a boundary-line record with its ranges and line data. 0; -1 none.
int NSkvnDelBndRG(NSkvnfBndLine* bnd);

// ---------------------------------------------------------------------------
// Cutting planes, cross points of cuts, guide sections and guide division
// ---------------------------------------------------------------------------

// One guide section: the stretch of the leading guide line between two bend
// points, bounded by a start and an end boundary (cut positions from the
// leading line to the other line).
struct NSkvnfGudKkn {
  std::int32_t no;
  std::uint8_t divCrvFlg;  // 1 longer along the leading line
  std::uint8_t useFlg;     // 0 the section is given up
  std::int32_t sykFlg;     // 1 shares its start with the previous section, 2 collapsed
  std::int32_t divNum;     // cut positions, both boundaries counted
  double gudLngA[2];       // length along the leading and the other line
  NSkvnfCutPos stLinS;
  NSkvnfCutPos edLinS;
};

// The guide sections of one divided area.
struct NSkvnfGudRng {
  std::int32_t baseCrv;  // 1 the base line leads, 2 the assist line
  std::int32_t numArea;
  NSkvnfGudKkn* areaSP;
};

// Cutting plane of a cut position: a vertical plane through the cut, or a
// wall plane spanned by the cut and an end point's surface normal.
// 0; -1 no cut position or plane; -5/-6/-7 a step failed; -8 the cut
// position gives no plane (coincident ends, zero normal, normal along the
// cut).
int NSkvnMakCutPL(const NSkvnfCutPos* cut, NSkvnfCutPln* pln);
// Plane coordinates (u, v) of a point; a coordinate below tol in magnitude
// reads 0. 0; -1 input.
int NSkvnCalPlnUV(const NSkvnfCutPln* pln, const double* pnt, double tol, double* plnParA);
// Crossing of segment S-E with the plane (pntType 1: the pointers, 2: the
// values). crsFlg 0 none, 1 inside, 10 start on the plane, 20 end on the
// plane, 30 both. 0; -1 input; -4/-5/-6 a step failed.
int NSkvnCrsLinPL(int pntType, const double* stPntP, const double* edPntP, const double* stPntV,
                  const double* edPntV, const NSkvnfCutPln* pln, double tol, int* crsFlg,
                  double* crsPrmA, double (*crsUvAA)[2], double (*crsPntAA)[3]);
// Writes a cutting plane to the snap output: origin, u, v and normal, and a
// polyline block of its four corners around the origin (debug only).
int NSkvnDspCutPln(const char* name, const char* msg, const NSkvnfCutPln* pln);

// Appends n cross points of the given kind (crvID) to a growing array
// (room for 10, grown by 10). 0; -1 count or capacity missing; -2/-3 memory.
int NSkvnStkCrsPT(int* cntP, int* capP, NSkvnfDivPnt** arrP, int n, const NSkvnfDivPnt* pnts,
                  int kind);
// Crossings of the plane with the area lines (refCrv 1 base, 2 assist, 3/4
// area assist lines; range mode 10 only the area assist lines); none in a
// RING area. 0; -1 input; -4/-9 a step failed.
int NSkvnCrsPlnAL(const NSkvnfOffAreaDat* oad, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  int rngMode, int* cntP, int* capP, NSkvnfDivPnt** arrP);
// Crossings of the plane with the uncut ranges of the scan lines of scnRng
// (x first, x last, y first, y last), kind 6. 0; -1 input; -4..-7 a step
// failed.
int NSkvnCalCrs00(NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln, const std::int32_t* scnRng,
                  int* cntP, int* capP, NSkvnfDivPnt** arrP, int* wrkCapP,
                  NSkvnfDivPnt** wrkP);
// Crossings of the plane with the boundary lines within the cut, kind 9.
// 0; -1 input; -4/-5 a step failed.
int NSkvnCutBndLn(const NSkvnfBndLine* bnd, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  int* cntP, int* capP, NSkvnfDivPnt** arrP);
// Orders the cross points along the cut, thins them, and makes the cut's
// point line (mkFlg 1) or returns the ordered points (0). 0; negative a
// step failed.
int NSkvnSrtCrsPT(NSkvnfUnCutRegion* ucr, const NSkvnfBndLine* bnd, NSkvnfCutPos* cut,
                  const NSkvnfCutPln* pln, int* cntP, NSkvnfDivPnt** crsP, int, int, int,
                  int mkFlg, int lngFlg, int thinFlg, int* outCntP, NSkvnfDivPnt** outP);
// The scan range (x first, x last, y first, y last) of the uncut region
// about the cut's two ends. 0; -1 input; -5 an end point failed.
int NSkvnCrsChk00(const NSkvnfUnCutRegion* ucr, const NSkvnfCutPln* pln, const NSkvnfCutPos* cut,
                  std::int32_t* scnRng);
// Removes the points of a cut (kind 2: its point line; 4: cross points)
// that leave its course. 0; 1 the points cannot be followed; -1 input; -4
// base point not found; -5/-6 a step failed.
int NSkvnHsiCutLN(int kind, const double* basPnt, const NSkvnfCutPos* cut, int numPnt,
                  int* numKeepP, NSkvnfPntsLin* line, NSkvnfDivPnt* crs);

// The unit surface normal at a point from the nearest path point of the
// scan lines about it (touch point to tool centre). 0; 1 no path point
// near the point (normal left zero); -1 input; -4/-5/-6 a step failed.
int NSkvnNrmVctMK(NSkvnfUnCutRegion* ucr, NSkvnfDivPnt* pnt);

// Guide sections of the leading guide line and their corrections.
int NSkvnMakGudAR(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, int baseCrv,
                  const std::int32_t* numOrePntA, NSkvnfGudRng* gud);
// Initial sections between the bend points; -3 fewer than two bend points.
int NSkvnIntGudAR(const NSkvnfPntsLin* lead, NSkvnfGudRng* gud, int numOre);
int NSkvnPrjPntGL(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud);
int NSkvnHsiGAr00(NSkvnfGudRng* gud);
int NSkvnHsiGAr01(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud);
int NSkvnHsiGAr02(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud);
int NSkvnSetBasAR(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud);

// Guide-line division of a NUM area into cut positions (the caller's to
// free, with gud->areaSP). 0; 999 stop; negative a step failed.
int NSkvnDivGudLN(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int* numP,
                  NSkvnfCutPos** cutP);
int NSkvnJdgBasGL(const NSkvnfPntsLin* bas, const NSkvnfPntsLin* ast, int* divBasFlg,
                  std::int32_t* numOrePntA);
int NSkvnSrtAstLn(NSkvnfUnCutRng* first, NSkvnfUnCutRng* second, int idx1, int idx2);
int NSkvnMakCutPS(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP);
int NSkvnSumCutPS(const NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP, int* maxDivP);
int NSkvnDivGudAR(NSkvnfOffAreaDat* oad, NSkvnfGudRng* gud, int k, int* nxtP, NSkvnfCutPos* cut);

// Re-making of the uncut regions for the next level: NSkvnReMakUcr drops
// the deleted ranges of the uncut region, of the area lines after the base
// line (RECT, RING) and of the boundary lines (BOND_HOLD), and with flag 1
// rebases them through NSkvnChgUcrBD, which makes the clipped ends of every
// range its ends. 0; -1 input; -4..-7 a step failed (what was done stays).
int NSkvnChgUcrBD(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd);

// ---------------------------------------------------------------------------
// Point-line work file and cut-line editing
// ---------------------------------------------------------------------------

// Appends the point line as one record at the end of the work file; *fpP
// is the record's first byte. 0; -1 input; -2 seek (or a position beyond
// int32); -4 header; -5..-8 flgP, iDatP, dDatP, points not written.
int NSkvnWrtPntLN(int handle, NSkvnfPntsLin* line, int* fpP);
// (NSkvnRedPntLN, nskvn_clm.h, reads a record back.)

// Segment lengths into a new dDatP (0 at the last point) and their sum.
// 0; -1 input; -2 memory.
int NSkvnCalLngLN(NSkvnfPntsLin* line, double* lngP);
// Reverses the cut line and swaps its end points. 0; -1 no line or a
// single point.
int NSkvnRevDirLN(NSkvnfCutPos* cut);
// Thins the inside stretches of the cut line (from a point of kind 4 with
// flag 1 to the next point of kind 4). 0; -1 input; -4 a stretch without
// an end; -5/-6 thinning or removal failed.
int NSkvnMbkCutLN(NSkvnfCutPos* cut);

// ---------------------------------------------------------------------------
// Cut lines
// ---------------------------------------------------------------------------

// The cut line of one cut position, written to the work file (fp, crvLng
// set, its point line left empty), or type 4 when it has none.
// 0; -1 input; -3..-15 a step failed.
int NSkvnCutAre00(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, NSkvnfCutPos* cut);
// Retries every run of positions without a cut line that some position
// follows: the run is doubled and re-aimed at its neighbours. 0; -1 input;
// -5/-6 growing or re-aiming failed; -7 a memory or work-file failure of a
// retried position.
int NSkvnCutAre01(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd, int numOut,
                  double (*outPnts)[3], NSkvnfGudRng* gud, int* numP, NSkvnfCutPos** cutP);
// RECT areas: removes the positions at either end whose cut lines cross the
// cutting plane of the first (last) position with a line; *sideFlgP 1
// start, 2 end, 3 both (untouched when nothing goes). 0; -1 input; -2
// plane; -3 crossing; -4 memory; -5 reading a cut line.
int NSkvnDelCrsML(int* numP, NSkvnfCutPos** cutP, int* sideFlgP);
// The cut-position file: int32 N, then N records of 264 bytes.
// Put: 0; -1 input; -2 open/seek; -3/-4 writing. Get: 0; -1 input; -2
// open/seek; -3 no count; -4 count 0; -5 memory; -6 records missing (the
// count is checked against the file's size first).
int NSkvnPutDbgNM(const char* name, int num, NSkvnfCutPos* cut);
int NSkvnGetDbgNM(const char* name, int* numP, NSkvnfCutPos** cutP);

// ---------------------------------------------------------------------------
// Division of cut lines
// ---------------------------------------------------------------------------

// The number of CL of an area from its longest cut line (type 3 lines not
// measured) and the pitch of PITCH_TYPE NUM: CUSP (from the offset radius)
// and DIST ceil(L / pitch) + 1, or the count given. 0; -1 no lines; -4 no
// line to measure; -5 the pitch gives no count (no pitch, a cusp of the
// tool's diameter or more, fewer than two CL).
int NSkvnCalCLNum(int numLine, NSkvnfCutPos* lines, int* numP);
// Divides every cut line (divType 1 by width, 2 by number) into the records
// setCnt[1].. of *recsP (setCnt[0] records, made when *recsP is null);
// lines of type 3 are divided after the next divided line, with its values.
// 0; -1 input; -2 memory; -4 division type; -5/-6 a line failed.
int NSkvnDivCutLN(int divType, int num, double width, int numLine, NSkvnfCutPos* lines,
                  int* setCnt, NSkvnfCLData** recsP, int* maxNumP);
// Divides one cut line (read back from the work file) into the chain of
// CL points of rec. 0; -1 input; -4 division type; -5..-9 a step failed.
int NSkvnMakDivPT(int divType, int* numP, double* widthP, NSkvnfCutPos* line, NSkvnfCLData* rec,
                  int* wcapP, double (**wrkP)[3]);
// Divides a cut line (its point line in pntsLinSP) into num points, short
// end portions (within a scan pitch) by width first. 0; -1 input; -2/-3
// memory; -4 no end of a portion; -5..-7 a step failed.
int NSkvnDivNctLN(int num, double width, NSkvnfCutPos* line, int* capP, NSkvnfDivPnt** pntsP,
                  int* wcapP, double (**wrkP)[3]);
// useFlg 3 (inside) or 7 of each division point from the segment flags.
int NSkvnJdgDivPT(NSkvnfPntsLin* pl, int num, NSkvnfDivPnt* pnts);
// The division points as the chain of CL points of rec (made empty first).
// 0; -1 input; -2 memory; -4 the append failed.
int NSkvnChgDivPT(int num, NSkvnfDivPnt* pnts, NSkvnfCLData* rec, NSkvnfCutPos* line);

// ---------------------------------------------------------------------------
// Level CL of the divided CL
// ---------------------------------------------------------------------------

// The level CL (*lvlP, numLvl records numbered 1..): level k takes the
// first remaining point of every line record. 0; -1 input; -2 memory; -5
// a point could not be moved (the levels made stay in *lvlP).
int NSkvnPicDivPT(int numLine, NSkvnfCLData* recs, int numLvl, NSkvnfCLData** lvlP);
// Finds where a middle level CL of a RECT area leaves the machining region
// and inserts the boundary points (type 4) and the points leading there.
// 0; -1 input; -3, -7..-13 a step failed.
int NSkvnHldAreOP(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSkvnfCLData* lvl);
// The CL of one level: its clip ranges become element paths of the CL paths
// and entries (level, type 2) of the CL info list, numbered on from *lastP.
// The level's points are released. 0; -1 input; -4..-9 a step failed.
int NSkvnMakRvlCL(NSkvnfUnCutRegion* ucr, NSkvnfCLData* lvl, int level, int hsiFlg,
                  NSplbfPthPts** pthP, NSplbfEltPPts** lastP, NSkvnfCLInfHed** infP);

// ---------------------------------------------------------------------------
// Trace CL by offset level (NSkvnMakTrsCL and NSkvnClpTrsOP above)
// ---------------------------------------------------------------------------

// Clips the uncut regions by the CL that the making mode (clip status) and
// the CL type choose for level, then runs the finishing checks of the
// clipped ranges. 0; -1 input; -4, -5, -7..-11 a step failed (-5: the clip
// of the area lines).
int NSkvnOffSetCL(NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int clType);
// Traces the new CL of a level through the uncut regions: short lines set
// aside (more than 1000 in a row: -4), the others repaired, converted into
// CL of clType (element paths appended, CL info entries added), grouped
// and freed of nested CL. runMode goes to the repair and the conversion.
// 0; -1 input; -4..-7, -9, -11 (no trace base point), -12 a step failed.
int NSkvnMakTrsLN(int runMode, NSplbfPthPts* pth, NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad,
                  NSkvnfBndLine* bnd, NSkvnfCLInfHed** clInfP, int level, int clType);
