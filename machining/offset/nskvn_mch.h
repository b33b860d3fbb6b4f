// The records the machining modules share: scan path data, ranges and the
// CL records they carry, uncut regions and offset area data, point lines,
// divided areas, boundary lines, mid-guide records of the MD mode, segment
// and crossing results, cut positions, and the settings the modules share.
// The offset module's operations on them are in nskvn_ofs.h.
#pragma once

#include <cstdint>

#include "common/nscmn.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

struct NSkvnfArea;      // machining area (run/nskvn_run.h)
struct NSkvnfShpAr;     // one shape of it
struct NSkvnfArePnt;    // one point of a shape
struct NSkvnfTrsIx;     // index of a region's range ends (machining/trace)
struct NSkvnfClpBx;     // boxes of a region's line points (mch_helpers.h)

// ---------------------------------------------------------------------------
// Scan path data, ranges and CL records
// ---------------------------------------------------------------------------

// Basic information of one scan path (also the scan infos of CL points).
struct NSkvnfScnInf {
  std::int32_t pthNo;   // index of the scan line in its direction
  std::uint8_t scnDir;  // 1 x scan line (y const), 3 y scan line, 7 not set
  std::uint8_t mltFlg;
  double pthPos;        // the constant coordinate; -1.0e9 not set
};
static_assert(sizeof(NSkvnfScnInf) == 16);

// Point information of a CL point and of a range end.
struct NSkvnfCLPoint;
struct NSkvnfCLPtInf {
  std::int32_t no;        // range index at whose end the point lies
  std::int32_t type;      // 0 none, 1 range start, 2 range end, ...
  std::int32_t clip;      // clip code
  std::int32_t koshi;     // grid flag
  std::int32_t trcIdx;    // trace index, -1 none
  std::uint8_t trcFlg;    // 1 traced
  std::uint8_t useFlg;
  std::int32_t scnBlk;    // scan polyline index on the scan line
  std::int32_t clipCLNo;  // clip CL or clipping line that made the end
  NSkvnfCLPoint* trsPntSP;
  double par;             // parameter on the scan block
  double pntS[3];
  double dblA[3];
  double clippar;
  std::int32_t lin;       // CL number of the trace line that traced the end
};

// One range on a scan line.
struct NSkvnfScnRng {
  std::int32_t type;    // 5 deleted
  std::int32_t clip;
  std::int32_t div;
  std::int32_t numCut;
  std::int32_t wrkFlg;
  std::int32_t word;
  double boxA[6];       // minimum x, y, z, then maximum x, y, z
  NSkvnfCLPtInf rngStS;  // start and end before clipping
  NSkvnfCLPtInf rngEdS;
  NSkvnfCLPtInf clpStS;  // start and end after clipping
  NSkvnfCLPtInf clpEdS;
};
constexpr std::int32_t NSkvncRngDel = 5;

// A point line; every array may be absent.
struct NSkvnfPntsLin {
  std::int32_t numPnt;
  std::int32_t* flgP;
  std::int32_t* iDatP;
  double* dDatP;
  double (*pntsSP)[3];
};

// Scan path data of one scan line of an uncut region or an area line.
struct NSkvnfUnCutRng {
  NSkvnfScnInf scnInf;
  std::int32_t numRng;     // ranges in rngSP (a deleted one stays counted)
  std::int32_t numLinDat;  // point lines in linDatSP
  std::int32_t wrk;
  double boxA[6];          // minimum x, y, z, then maximum x, y, z
  NSkvnfScnRng* rngSP;
  NSscnfScnLin* scnLinSP;  // the scan line of this path; null in an area line
  NSkvnfPntsLin* linDatSP;
};

// One uncut region, linked into its area's list.
struct NSkvnfUnCutRegion {
  std::int32_t id;
  std::int32_t level;
  std::int32_t numScnX;
  std::int32_t numScnY;
  std::int32_t xScnNoA[2];  // first and last x scan index
  std::int32_t yScnNoA[2];
  NSkvnfUnCutRng* xScnSP;   // element k: x scan index first + k
  NSkvnfUnCutRng* yScnSP;
  NSkvnfUnCutRegion* preSP;
  NSkvnfUnCutRegion* nxtSP;
  std::int32_t clpPntNum;   // points of the last clip CL (set by the clipping)
  // Index of the range ends that the trace walks of one level keep between
  // their calls: one memory-manager area, null outside those walks, freed
  // with the region.
  NSkvnfTrsIx* trsIxSP;
  // Boxes of the points of the region's lines that the clipping asks for
  // the box of a range's points: made at first use, kept with the region
  // (each block's checked against its points when asked) and freed with it.
  NSkvnfClpBx* clpBxSP;
};

// The guide table of a GUIDE area: one row per band between neighbouring
// x scan lines and one column per band between neighbouring y scan lines
// (each one more than the scan lines), a cell 1 where the guide passes;
// and the base CL points of the guide (tool centres).
struct NSkvnfGudCrs {
  std::int32_t row;
  std::int32_t column;
  std::int32_t** gudpassPP;  // row pointers to column cells each
  std::int32_t numGudPnt;
  double (*gudPntSP)[3];
};

// Offset area data of one divided area. The four line slots are filled in
// order. The last slot holds the area's point line, or, in a GUIDE area
// (arType 4), its guide table in place of it: exactly one of the two
// pointers is set, as arType says, and each is freed as its own kind.
struct NSkvnfOffAreaDat {
  std::int32_t arType;   // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::int32_t numLine;
  NSkvnfUnCutRng* basLinSP;
  NSkvnfUnCutRng* astLinSP;
  NSkvnfUnCutRng* arAstLinSA[2];
  NSkvnfPntsLin* offPntsSP;  // arType 1 to 3
  NSkvnfGudCrs* gudCrsSP;    // arType 4
};

// Transit-point lines of a divided area of the MD offset.
struct NSkvnfDivTrsGrp {
  std::int32_t num;
  NSscnfTrsPntHed* hedSP;
};
struct NSkvnfDivTrsLn {
  std::int32_t kind;          // 4 leaves out the first group
  NSkvnfDivTrsGrp grpA[4];    // base, assist, area assist 1 and 2
};

// An offset-point record of the 3D projection.
struct NSkvnfOfPnt {
  NSkvnfArePnt* pntSP;
  double par;       // line parameter on the area polyline
  double dist;
  double wrk;
  double pntNo;     // point number
  std::int32_t skipA;
  std::int32_t skipB;
  std::int32_t pflg;    // 1 taken
  std::int32_t trsflg;  // insert mark and connection set
};

// One CL point.
struct NSkvnfCLPoint {
  std::int32_t no;
  std::int32_t word;
  NSkvnfScnInf scnInfS;    // the scan line the point lies on
  NSkvnfScnInf scnInf2S;   // the crossing scan line of a grid point
  NSkvnfScnInf meshA[4];   // lower and upper x line, lower and upper y line
  NSkvnfCLPtInf clptS;
  NSkvnfCLPoint* preSP;
  NSkvnfCLPoint* nxtSP;
};

// One CL being made (a trace line).
struct NSkvnfCLData {
  std::int32_t clno;
  std::int32_t numclp;
  std::int32_t clsflg;      // 1 closed, 0 open, -1 not decided
  std::int32_t xScnA[2];    // first and last x scan line touched
  std::int32_t yScnA[2];
  double minA[3];
  double maxA[3];
  NSkvnfCLPoint* clPntSP;   // first point
  NSkvnfCLData* preSP;
  NSkvnfCLData* nxtSP;
};

// One CL info entry and the CL info list of an area.
struct NSkvnfCLInf {
  std::int32_t No;         // CL number
  std::int32_t Id;
  std::int32_t Lvl;        // offset level
  std::int32_t preId;      // parent CL number
  std::int32_t* parentP;   // a count, then that many parent CL numbers
  std::uint8_t divFlg;
  std::uint8_t mark;
  std::int32_t clType;     // NSkvncCLPitch .. NSkvncCLWork
  std::int32_t clGrp;
  std::int32_t grpId;
  std::int32_t basGrpNo;
  std::int32_t argGrpNo;
  std::int32_t numpath;    // kept parameter ranges during the CL removal
  double* pathPrmAP;       // numpath pairs (start, end)
  NSplbfEltPPts* clPtrSP;
};
struct NSkvnfCLInfHed {
  std::int32_t word;
  std::int32_t numCL;
  std::int32_t maxCL;      // allocated entries
  NSkvnfCLInf* clInfA;
};

// CL types.
constexpr std::int32_t NSkvncCLPitch = 1;
constexpr std::int32_t NSkvncCLSeq = 2;
constexpr std::int32_t NSkvncCLSmooth = 3;
constexpr std::int32_t NSkvncAddUcrCL = 4;
constexpr std::int32_t NSkvncOfsUcrCL = 5;
constexpr std::int32_t NSkvncCLHalfP = 6;
constexpr std::int32_t NSkvncCLWork = 7;

// A divided point of a curve.
struct NSkvnfDivPnt {
  std::int32_t id;
  std::int32_t crvID;
  std::int32_t refCrv;
  std::uint8_t useFlg;
  double tPar;
  double uvParA[2];
  double pntS[3];
  double nrmVctS[3];
  double tngVctS[3];
};
static_assert(sizeof(NSkvnfDivPnt) == 112);

// ---------------------------------------------------------------------------
// Divided areas
// ---------------------------------------------------------------------------

struct NSkvnfDivArea {
  std::int32_t areaId;
  std::int32_t basId;
  std::int32_t areaLvl;
  std::int32_t revFlg;
  std::int32_t efctFlg;    // 0: the area gets no CL
  std::int32_t chkFlg;
  std::int32_t rootFlg;
  std::int32_t sideFlg;
  std::int32_t preareaId;
  std::int32_t divFlg;
  std::int32_t broNo;
  std::int32_t cutNo;
  std::int32_t mdFlg;
  std::int32_t gudLoopNumA[2];  // base and assist guide loops
  std::uint8_t areaTyp;
  std::int32_t fstRmvFlg;       // first-CL removal flag of the CL stage
  NSkvnfUnCutRegion* cutRngSP;  // uncut regions
  NSplbfEltPPts* baseClSP;      // offset lines, chained by nextSP
  NSkvnfOffAreaDat* offLinSP;   // offset area data
  NSplbfPthPts* pthpntSP;       // CL paths
  NSkvnfCLInfHed* clInfHedSP;   // CL info list
};

// Closed loops and open runs of points in plan that bound an area's
// contacts, in one memory-manager area: loop k from pts[first[k]] to
// pts[first[k + 1] - 1], walked round where closed[k] (mch_helpers.h).
struct NSkvnfCntBnd {
  std::int32_t numLoop;
  std::int32_t* first;   // numLoop + 1 entries
  std::uint8_t* closed;  // numLoop entries
  double (*pts)[2];
};

// The list of divided areas.
struct NSkvnfDivAreaHd {
  std::int32_t numarea;
  NSkvnfDivArea* divAreaSP;
  double areaStA[3];  // start point of the machining area
  // The bounds of the contacts in plan of the 3D offset's divided areas:
  // the machining area's as given (mch::AreaBounds, copied: the offset
  // releases the area's shapes); null where none were taken.
  NSkvnfCntBnd* cntBndSP;
};

// The boundary lines of the machining area.
struct NSkvnfBndLine {
  std::int32_t numLin;
  NSkvnfUnCutRng* linSP;
};

// ---------------------------------------------------------------------------
// Mid-guide records of the MD mode
// ---------------------------------------------------------------------------

// One entry: the machining area, a guide line, a partition line or a
// removal area; an entry whose id is -1 is ignored.
struct NSkvnfMidAr {
  std::int32_t id;
  std::int32_t type;      // 1 area, 2 guide, 3 mid-guide, 5 line between assist points
  std::int32_t dim;       // 1 without heights, 2 with
  std::int32_t side;
  std::int32_t org;
  std::int32_t chkFlg;
  std::int32_t reachFlg;
  std::int32_t crsFlg;
  std::int32_t ioflg;
  std::int32_t word1;
  double bfrpar[2];       // positions on the outline before the offset
  double aftpr[2];        // the same on the offset outline
  double srhpar[2];
  std::int32_t revFlg;
  std::int32_t nxtId;
  std::int32_t basLinId;  // base line of the chain of the line
  std::int32_t broNo;
  NSkvnfShpAr* bfrshp;
  NSkvnfShpAr* aftshp;
  std::int32_t wordA[2];
  std::int32_t nearFlg;
  NSscnfTrsPntHed* afttrsSP;
  std::int32_t word2;
  NSkvnfUnCutRegion* ucrSP;
};

// One assist point.
struct NSkvnfAstPnt {
  double pntA[3];
  double outPar;   // position on the outline; -1.0 not on it
  double ofsA[3];  // chosen point of the offset outline
  double ofsIdx;   // its index; -1.0 not on the outline
  double srhPar;
};
static_assert(sizeof(NSkvnfAstPnt) == 72);

// The mid-guide header.
struct NSkvnfMidGudHd {
  NSkvnfMidAr* areSP;     // the machining area (type 1)
  std::int32_t rgnside;
  NSkvnfMidAr* gudSP;     // guide lines
  std::int32_t numGud;
  NSkvnfMidAr* prtSP;     // partition lines
  std::int32_t numPrt;
  std::int32_t guidId;
  std::int32_t curEle;    // entry the next offset builds its area from
  NSkvnfMidAr* rmvSP;     // removal areas
  std::int32_t numRmv;
  NSkvnfAstPnt* astSP;    // assist points
  std::int32_t numAst;
};

// ---------------------------------------------------------------------------
// Module settings
// ---------------------------------------------------------------------------

extern double NSkvnxScnBasS[3];    // scan base point
extern std::int32_t NSkvnxCLNo;    // CL being made (set by the CL stage)
extern std::int32_t NSkvnxOffLvl;  // offset level worked by the CL stage
extern std::int32_t NSkvnxDbgFlg;  // step-by-step debug lines of the CL stage
extern std::int32_t NSkvnxDbgSCCnt[2];

// ---------------------------------------------------------------------------
// Segment and crossing results, cut positions
// ---------------------------------------------------------------------------

// Nearest points of two segments: the point on segment 1 and its parameter
// (0..1), the point on segment 2 and its parameter, the squared distance.
struct NSkvnfLLNerInf {
  double pnt1A[3];
  double par1;
  double pnt2A[3];
  double par2;
  double dist2;
};
static_assert(sizeof(NSkvnfLLNerInf) == 72);

// One crossing of two polylines: the point and position (segment index plus
// fraction) on each, and a distance value (0 for a plane crossing, the plane
// distance at a vertical segment, the squared distance in space).
struct NSkvnfCrsPnt {
  double pnt1A[3];
  double par1;
  double pnt2A[3];
  double par2;
  double dist;
};
static_assert(sizeof(NSkvnfCrsPnt) == 72);

// A CL make line (cut position) of the CL stage: its point line is kept in
// the point-line work file at fp (-1 none) or in pntsLinSP.
struct NSkvnfCutPos {
  std::int32_t id;
  std::int32_t rngID;
  std::int32_t fp;
  std::int32_t useTngVct;
  std::int32_t type;     // 5 a line divided without end handling
  double crvLng;
  NSkvnfDivPnt stPntS;
  NSkvnfDivPnt edPntS;
  NSkvnfPntsLin* pntsLinSP;
};

// The open state of a debug path file (the common block layer's record).
using NSkvnfCmnFL = NScmnfPthFil;
