// CL making and cut lines.
#pragma once

#include "machining/offset/nskvn_mch.h"

int NSkvnMakMclmn(int kind, NSkvnfBndLine* bndLine, NSkvnfMidGudHd* midHd,
                  NSkvnfDivAreaHd* list);
// Unlinks the region from its list and frees it with everything it holds.
int NSkvnDelRmnRG(NSkvnfUnCutRegion** headP, NSkvnfUnCutRegion* ucr);

// Point-line work file of the CL stage (NSkvnxWrkFileIDA[0]): reads the
// record at pos into line. 0; -1 input or negative position; -3 seek or a
// position past the end; -4 header missing or invalid; -2 memory; -5..-8
// an array missing or running past the end of the file; -9 tell. Fresh
// arrays are allocated; those the line held before are the caller's.
int NSkvnRedPntLN(int idx, int handle, int pos, NSkvnfPntsLin* line, int* nextPos);

// ---------------------------------------------------------------------------
// CL records
// ---------------------------------------------------------------------------

// Appends the entry of element path elt to the CL info list (made on first
// use with room for 100, grown by 100): number, level, type, parents from
// the clip-CL numbers of the trace line, group; sets elt's closed flag.
// 0; -1 input; -2/-3 memory (nothing added); -4/-6 parents/group; -5 the
// parent of a half-pitch CL is missing.
int NSkvnMkCLInfo(NSkvnfCLInfHed** listP, int level, int clType, NSkvnfCLData* trs,
                  NSplbfEltPPts* elt);
// Links newP after (addDir 1) or before (-1) *basP in the trace line, made on
// first use with CL number clno; *basP becomes newP. 0; -1 input; -2 memory;
// -3 newP already linked; -4 direction; -5 scan direction (newP stays linked).
int NSkvnAddTrpCL(int clno, NSkvnfCLData** trsP, int addDir, NSkvnfCLPoint** basP,
                  NSkvnfCLPoint* newP);
// Appends an empty range to the scan path data (0; -1 input; -2 memory).
int NSkvnGetMemRG(NSkvnfUnCutRng* scn);
// A new element path of the trace line's points projected onto the model.
// 0; -1 input; -2 memory; -4 projection.
int NSkvnPrjLinCL(NSkvnfCLData* trs, int clno, int reladr, NSplbfEltPPts** eltP);
// Thins the element path's points in place, its boundary points kept.
// 0; -1 input; -4 thinning; -5 doubling of the boundary points.
int NSkvnMbkCldat(NSplbfEltPPts* elt);

// ---------------------------------------------------------------------------
// Boundary points
// ---------------------------------------------------------------------------

// Whether insPnt may be inserted into the segment chk1-chk2 (chk3 before,
// chk4 after) and the mean growth of its turning angles (radians).
// 0 insert; 1 segment too short; 2 point too far; 3 point on an end; 5 no
// normals or wrong side; 6 segment along the boundary; -1 input.
int NSkvnJdgInsPT(int jdgMode, const double* insPnt, const double* chk1, const double* chk2,
                  const double* chk3, const double* chk4, NSkvnfUnCutRegion* ucr,
                  const double* bndPnt1, const double* bndPnt2, double* jdgAngP);

// ---------------------------------------------------------------------------
// CL conversion and scan-mesh correction
// ---------------------------------------------------------------------------

// Unlinks a point from the CL data's chain. 0; -1 input; -4 not in it.
int NSkvnDelTrpCL(NSkvnfCLData* cl, NSkvnfCLPoint* del);
// Scan-mesh correction of the segment stPnt-edPnt; *flgP becomes 1 when a
// sub-segment was corrected. 0; -1 input; -4, -5 a step failed.
int NSkvnLinHsiOP(NSkvnfUnCutRegion* ucr, NSkvnfCLData* cl, NSkvnfCLPoint* stPnt,
                  NSkvnfCLPoint* edPnt, int* flgP);

// ---------------------------------------------------------------------------
// Divided CL helpers, clipping of CL at area polylines, CL removal
// ---------------------------------------------------------------------------

// The closed outline of a RECT area (base line, area assist line 2, assist
// line backwards, area assist line 1 backwards; repeated points merged);
// empty for the other kinds. The array is the caller's.
// 0; -1 no data; -2/-3 memory.
int NSkvnCnvMacAr(NSkvnfOffAreaDat* oad, int* numPntP, double (**pntsPP)[3]);
// Releases offset area data and everything it owns. 0; -1 none given.
int NSkvnClrOffRG(NSkvnfOffAreaDat* oad);

// ---------------------------------------------------------------------------
// Module values of the CL stage (set per area by NSkvnMakMclmn)
// ---------------------------------------------------------------------------

// Swept radii of the trace CL: path pitch, CORNER + pitch, CORNER, half
// the pitch (one per clip status -10, -20, -30, -40).
extern double NSkvnxClpRad[4];
inline double (&NSkvnxSwpRadA)[4] = NSkvnxClpRad;
extern std::int32_t NSkvnxClipStatus;  // making mode of the CL pass; -99 before an area
extern std::int32_t NSkvnxOffSetFlag;
extern double NSkvnxCSmoothVal;  // CORNER value, 0 when off (run global)
extern double NSkvnxPthPit;  // path pitch (run global)
inline double& NSkvnxPthPch = NSkvnxPthPit;

// Writes boundary lines to a debug path file under ./path/: type 0 their
// points, 1 the points between the clip ends of each range, 2 their points
// in model coordinates. No file when nothing is written. 0; negative.
int NSkvnPutBndFL(const char* filNam, int type, NSkvnfBndLine* bnd);

// ---------------------------------------------------------------------------
// Check regions, additional and half-pitch CL
// ---------------------------------------------------------------------------

// What the clipping cut away on side (0 start, 1 end) of range rngNo in
// block blk: 1 nothing; 0 with the clip type in *typP (2/3 start/end of an
// undivided range, 4 deleted, 5/6 outer start/end of a divided run, 7
// between two parts); -1 input; -4/-5 neighbour tests.
int NSkvnJdgClpOP(NSkvnfUnCutRng* scn, int blk, int rngNo, int side, int* typP);

// ---------------------------------------------------------------------------
// Cutting planes, cross points of cuts, guide sections and guide division
// ---------------------------------------------------------------------------

// A cutting plane: origin (the cut's start point), unit cut direction (u),
// unit second direction (v) and the unit normal u x v.
struct NSkvnfCutPln {
  double orgS[3];
  double udirS[3];
  double vdirS[3];
  double nrmVctS[3];
};
static_assert(sizeof(NSkvnfCutPln) == 96);

// Crossings of a polyline (kind 1/2 points, 3 tool centres of path points)
// with the plane over segments chkPosA[0]..chkPosA[1], with the ends
// replaced by chkPntSA. Modes 10-13 answer whether it crosses, 20 collects
// every cross point into *crsPntSPP (grown by 10; the caller's to free).
// UParRng > 0 bounds u. 0; -1 input; -2 memory; -4/-5/-6 a step failed.
int NSkvnCrsPlyPL(int pntType, int numPnt, const double (*pnts1)[3], const double (*pnts2)[3],
                  const NSplbfPlyLPnt* pnts3, const NSkvnfCutPln* pln, int chkMode,
                  const int* chkPosA, const double (*chkPntSA)[3], double UParRng, int* crsNumP,
                  int* crsPntSizP, NSkvnfDivPnt** crsPntSPP);
